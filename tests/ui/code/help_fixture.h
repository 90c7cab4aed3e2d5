// Help pages for the editor's tests: Markdown texts by slug, parsed once,
// installed as the help store while a test runs.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "support/markdown/markdown.h"
#include "ui/code/help_pages.h"

namespace klu::code::testing {

class FixturePages : public HelpPages {
 public:
  std::map<std::string, std::vector<MarkdownBlock>> pages;
  std::map<std::string, std::string> references;  // "module.name" to a reference
  std::vector<HelpContentsEntry> toc;
  // Each fixture's own, so that what was read of an earlier one is never taken for it.
  int generationNumber = [] {
    static int counter = 1;
    return ++counter;
  }();

  FixturePages() { installHelpPages(this); }
  ~FixturePages() override { installHelpPages(nullptr); }

  // A heading line may end in " {#anchor}" to set its anchor.
  void add(const std::string& slug, const std::string& markdown) {
    std::string text;
    std::vector<std::string> anchors;
    size_t from = 0;
    while (from < markdown.size()) {
      size_t end = markdown.find('\n', from);
      if (end == std::string::npos) end = markdown.size();
      std::string line = markdown.substr(from, end - from);
      if (!line.empty() && line[0] == '#') {
        size_t open = line.rfind(" {#");
        anchors.push_back(open != std::string::npos && line.back() == '}' ? line.substr(open + 3, line.size() - open - 4)
                                                                          : std::string());
        if (open != std::string::npos && line.back() == '}') line.resize(open);
      }
      text += line + "\n";
      from = end + 1;
    }
    std::vector<MarkdownBlock> blocks = parseMarkdown(text).blocks;
    size_t heading = 0;
    for (MarkdownBlock& b : blocks)
      if (b.kind == MarkdownBlock::Heading && heading < anchors.size() && !anchors[heading++].empty())
        b.anchor = anchors[heading - 1];
    pages[slug] = std::move(blocks);
  }
  const std::vector<MarkdownBlock>* page(const std::string& slug) const override {
    auto it = pages.find(slug);
    return it == pages.end() ? nullptr : &it->second;
  }
  std::string symbolDoc(std::string_view module, std::string_view name) const override {
    auto it = references.find(std::string(module) + "." + std::string(name));
    return it == references.end() ? std::string() : it->second;
  }
  int generation() const override { return generationNumber; }
  std::vector<HelpContentsEntry> contents() const override { return toc; }
};

}  // namespace klu::code::testing
