// One parameter's description for signature help, read from the help page
// section a reference points to: a parameter table's row, or a heading that
// names the parameter followed by a paragraph.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "support/markdown/markdown.h"

namespace klu::code {

struct HelpSection {
  const std::vector<MarkdownBlock>* page = nullptr;  // the help store's
  size_t first = 0;
  size_t end = 0;
};

HelpSection helpSection(const std::string& reference);
// Identifiers written as code among the runs (leading stars dropped).
std::vector<std::string> codeNames(const std::vector<MarkdownRun>& runs);
// The function a heading documents ("draw.rect(x, y)" gives "rect"), or empty.
std::string headingFunctionName(const MarkdownBlock& block);
// True when a non-empty description was found; both outputs are cleared first.
bool paramHelp(const std::string& reference, std::string_view parameter, std::string& description,
               std::string& detail);

}  // namespace klu::code
