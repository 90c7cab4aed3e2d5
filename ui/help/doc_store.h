// The help document store: every help file the shell hands over, the help
// language, and what is derived from them (parsed pages, the contents, the
// symbol index and the search index), each rebuilt when the generation moves.
// Everything that shows or searches help reads from the one shared store.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "support/markdown/markdown.h"

namespace klu::help {

struct HelpPage {
  std::string slug;
  std::string title;
  std::string symbol;    // "kelto." + module and member path; may be empty
  std::string language;  // the folder the page file came from
  std::vector<MarkdownBlock> blocks;
  std::vector<std::string> links;
};

struct TocItem {
  std::string title;
  std::string slug;  // "docs/..." or "reference/..."
  bool child = false;
};

struct TocEntry {
  std::string title;
  bool reference = false;
  std::vector<TocItem> items;
};

struct HeadingMark {
  uint64_t offset = 0;  // where the heading's text begins in the entry's text
  std::string anchor;
};

struct SearchEntry {
  std::string slug;
  std::string title;
  std::string section;
  std::string text;
  std::string foldedText;  // same length as text
  std::vector<HeadingMark> headings;
};

struct SearchHit {
  std::string slug;
  std::string title;
  std::string section;
  std::string snippet;
  std::string anchor;
  int32_t score = 0;
};

// What resolveLink finds a link leads to.
enum LinkKind : int { LinkNowhere = 0, LinkPage = 1, LinkOutside = 2 };

using HelpBytes = std::vector<uint8_t>;

class DocStore {
 public:
  static DocStore& shared();

  // Null bytes remove the file. Paths lose leading "/" and one "Help/";
  // "__MACOSX/" paths and paths left empty are ignored.
  void addFile(std::string_view path, const uint8_t* bytes, uint32_t size);
  void clear();
  size_t fileCount() const { return files_.size(); }
  void setLanguage(const char* code);
  const std::string& language() const { return language_; }
  int32_t generation() const { return generation_; }

  const HelpBytes* fileBytes(const std::string& path) const;
  // In the help language, else in English.
  const HelpBytes* localizedFile(const std::string& path) const;
  // A file a page refers to (its pictures), or null.
  const HelpBytes* pageFile(std::string_view slug, std::string_view source) const;
  // Null for net topics and missing pages; valid until files or language change.
  const HelpPage* page(std::string_view slug);

  const std::vector<TocEntry>& contents();
  std::vector<const TocItem*> allItems();
  void rebuildSymbols();
  const std::map<std::string, std::string>& symbols() const { return symbols_; }

  std::vector<SearchHit> search(std::string_view query, size_t limit);
  // "slug" or "slug#anchor" of the page documenting the symbol; empty when none.
  std::string symbolDoc(std::string_view owner, std::string_view name);
  // LinkKind; slug and anchor receive where the link goes.
  int resolveLink(std::string_view current, std::string_view target, std::string& slug,
                  std::string& anchor);

 private:
  void changed();
  void rebuildSearchIndex();

  std::map<std::string, HelpBytes> files_;
  std::string language_ = "en";
  int32_t generation_ = 1;
  std::map<std::string, std::unique_ptr<HelpPage>, std::less<>> pages_;
  std::vector<TocEntry> contents_;
  int32_t contentsGeneration_ = 0;
  std::map<std::string, std::string> symbols_;
  int32_t symbolsGeneration_ = 0;
  std::vector<SearchEntry> searchIndex_;
  int32_t searchGeneration_ = 0;
};

// The help language for a language code: "en" unless one of the seven.
std::string helpLanguage(const char* code);
std::string lowerAscii(const char* text, size_t length);
// A built-in section title in the language, any other title unchanged.
std::string categoryTitle(const std::string& language, const std::string& title);
// "http://", "https://" and "mailto:" links leave the help.
bool isOutsideAddress(std::string_view link);
// Runs of ASCII letters, digits and "_".
std::vector<std::string> identifierWords(std::string_view text);

}  // namespace klu::help
