// The Markdown block reader on arbitrary text, and the inline reader on the
// same text as one block's: every run's link names one of the document's
// links and every heading has a level from 1 to 6.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "support/markdown/markdown.h"

namespace {

void checkRuns(const klu::MarkdownDocument& document, const std::vector<klu::MarkdownRun>& runs) {
  for (const klu::MarkdownRun& run : runs) {
    if (run.link < -1 || (run.link >= 0 && size_t(run.link) >= document.links.size())) abort();
  }
  klu::markdownPlainText(runs);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const klu::MarkdownDocument document = klu::parseMarkdown(text);
  for (const klu::MarkdownBlock& block : document.blocks) {
    if (block.kind > klu::MarkdownBlock::Image) abort();
    if (block.kind == klu::MarkdownBlock::Heading && (block.level < 1 || block.level > 6)) abort();
    checkRuns(document, block.runs);
    for (const auto& row : block.rows)
      for (const auto& cell : row) checkRuns(document, cell);
  }
  klu::MarkdownDocument inlineDocument;
  std::vector<klu::MarkdownRun> runs;
  klu::parseMarkdownRuns(inlineDocument, text, runs);
  checkRuns(inlineDocument, runs);
  return 0;
}
