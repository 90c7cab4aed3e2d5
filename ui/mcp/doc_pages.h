// The help pages as the docs tools read them: the help store serves them in
// its current language, with the search it ranks. A server without one
// finds no help pages.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace klu::mcp {

struct DocPage {
  std::string title;
  std::string language;  // the language whose file the page came from
};

struct DocHit {
  std::string slug;
  std::string title;
  std::string line;  // a one-line excerpt around the first match
};

class DocPages {
 public:
  virtual ~DocPages() = default;
  // "en", "fr", "de", "es", "ja", "ko" or "zh-Hans".
  virtual std::string language() const = 0;
  // False for net topics and unknown slugs.
  virtual bool page(const std::string& slug, DocPage* out) = 0;
  // One help file ("en/docs/start.md"), null when absent.
  virtual const std::vector<uint8_t>* fileBytes(const std::string& path) = 0;
  // Hits in the store's ranking order, at most `limit`.
  virtual std::vector<DocHit> search(const std::string& query, size_t limit) = 0;
};

struct Snippet;

// The snippet's README in the help's language when it has one, else README.md.
std::string snippetExplanation(const Snippet& snippet, const std::string& language);
// main.py, then each other script under a "# ---- name" line.
std::string snippetSource(const Snippet& snippet);
// The help slugs a Markdown text links to ("](/reference/...)"), first seen first.
std::vector<std::string> docLinks(const std::string& markdown);

}  // namespace klu::mcp
