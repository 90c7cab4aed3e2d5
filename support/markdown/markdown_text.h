// What the documentation readers use around the Markdown reader: front
// matter values, flag sections, a document's plain text for search, heading
// anchor slugs and the line helpers of the block reader.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "support/text/line_trim.h"
#include "support/markdown/markdown.h"

namespace klu {

// The value of `key` in the front matter between two "---" lines, empty when
// absent; `body`, when given, receives the text after the front matter.
std::string markdownFrontMatter(std::string_view text, const char* key,
                                std::string_view* body = nullptr);
// The text without the lines of sections between "<!-- flag:NAME -->" (or
// "!NAME") and "<!-- /flag -->" whose flag is off; marker lines never stay.
std::string filterFlaggedText(std::string_view text,
                              const std::function<bool(std::string_view)>& enabled);
// Every flag is on except "net".
bool flagEnabled(std::string_view flag);
// One block's plain text and its newline; nothing for a rule.
std::string markdownBlockText(const MarkdownBlock& block);
std::string markdownDocumentText(const MarkdownDocument& document);
std::string markdownSlug(std::string_view text);

bool isDelimiterRow(std::string_view line);
std::vector<std::string_view> splitTableRow(std::string_view line);

}  // namespace klu
