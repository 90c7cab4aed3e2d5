// The parsed form of the Markdown dialect of the help pages, the Guide, the
// Read Me view and What's New: blocks of styled inline runs with links. The
// views draw blocks and runs and never see Markdown syntax.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace klu {

struct MarkdownRun {
  enum Style : uint8_t { Bold = 1, Italic = 2, Code = 4, Strike = 8 };
  std::string text;
  uint8_t style = 0;
  int32_t link = -1;  // index into the document's links, -1 for none
};

struct MarkdownBlock {
  enum Kind : uint8_t {
    Heading = 0, Paragraph = 1, ListItem = 2, Code = 3, Table = 4, Rule = 5, Quote = 6, Image = 7
  };
  uint8_t kind = Paragraph;
  // A heading's level 1 to 6, a list item's depth (0 outermost), or the
  // number of list levels open when a code block began.
  uint8_t level = 0;
  uint8_t ordered = 0;
  int32_t number = 0;
  std::vector<MarkdownRun> runs;
  std::string language;  // a code block's first word after its fence
  std::string code;
  std::vector<std::vector<std::vector<MarkdownRun>>> rows;  // row 0 is the header
  std::vector<uint8_t> columnAlign;  // 0 none or left, 1 centred, 2 right
  std::string image;
  std::string alt;
  std::string anchor;
};

struct MarkdownDocument {
  std::vector<MarkdownBlock> blocks;
  std::vector<std::string> links;  // in the order the reader met them
};

// What the inline reader appends to, and how many constructs are open
// around the text it reads.
struct MarkdownInlineContext {
  MarkdownDocument& document;
  std::vector<MarkdownRun>& runs;
  int depth = 0;
};

// Inline runs of one block's text, without line breaks at their end.
void parseMarkdownRuns(MarkdownDocument& document, std::string_view text,
                       std::vector<MarkdownRun>& runs);
// Reads the text with the style and link of its enclosing construct.
void parseMarkdownInline(MarkdownInlineContext& context, std::string_view text, uint8_t style,
                         int32_t link);
// Appends the text to the last run when style and link agree, else as a new run;
// a line break ("\n", style 0, no link) is never merged.
void addMarkdownRun(std::vector<MarkdownRun>& runs, std::string_view text, uint8_t style,
                    int32_t link);
// The runs' texts, each line break giving one space.
std::string markdownPlainText(const std::vector<MarkdownRun>& runs);

MarkdownDocument parseMarkdown(std::string_view text);

}  // namespace klu
