// What the MCP file tools say about a file's content: its short version text,
// which names the bytes an AI app last read, and how many lines a write added
// and removed.
#pragma once

#include <string>

namespace klu::mcp {

// The first 16 characters of the lower-case hexadecimal SHA-256 of the bytes.
std::string fileVersion(const std::string& bytes);

// Lines cut at line feeds without them (a final line feed adds no empty
// line), counted as a multiset: `added` sums, over the distinct lines of the
// new text, how many more times each occurs there than in the old one, and
// `removed` likewise the other way. Either pointer may be null.
void lineChangeCounts(const std::string& oldText, const std::string& newText, int* added, int* removed);

}  // namespace klu::mcp
