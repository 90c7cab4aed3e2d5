// What the code editor reads of the help: pages as parsed Markdown by slug,
// the reference of an API symbol, the contents with their reference section,
// and a generation that moves when pages change. The help store implements it and installs itself; until one is
// installed the editor has no pages and no references.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "support/markdown/markdown.h"

namespace klu::code {

// One line of the help's contents: a page and whether it is a child of the
// item before it.
struct HelpContentsItem {
  std::string title;
  std::string page;  // "reference/..." for the reference section's items
  bool child = false;
};

struct HelpContentsEntry {
  std::string title;
  bool reference = false;  // the entries of the reference section
  std::vector<HelpContentsItem> items;
};

class HelpPages {
 public:
  virtual ~HelpPages() = default;
  // The page's blocks in the current language, else in English; null when none.
  virtual const std::vector<MarkdownBlock>* page(const std::string& slug) const = 0;
  // "slug#anchor" of the page documenting the symbol; empty when none.
  virtual std::string symbolDoc(std::string_view module, std::string_view name) const = 0;
  virtual int generation() const = 0;
  // The contents in order; items whose page is a net topic or missing are left out.
  virtual std::vector<HelpContentsEntry> contents() const { return {}; }
};

// The store in force, or null. The caller keeps `pages` alive while installed.
void installHelpPages(const HelpPages* pages);
const HelpPages* helpPages();

}  // namespace klu::code
