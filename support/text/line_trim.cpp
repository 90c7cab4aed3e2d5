/*
 * Both trims only narrow the view they are given, so a result points into the caller's bytes and
 * must not outlive them.
 */
#include "support/text/line_trim.h"

namespace klu {

std::string_view trimLine(std::string_view line) {
  size_t begin = 0;
  while (begin < line.size() && (line[begin] == ' ' || line[begin] == '\t')) ++begin;
  return trimTrailing(line.substr(begin), " \t\r");
}

std::string_view trimTrailing(std::string_view text, std::string_view bytes) {
  while (!text.empty() && bytes.find(text.back()) != std::string_view::npos) text.remove_suffix(1);
  return text;
}

}  // namespace klu
