/*
 * Decides whether a help path concerns networking by testing the borders of each "net" found in
 * it.
 */
#include "support/net_topic.h"

#include <string>

namespace klu::help {

bool isNetTopic(std::string_view path) {
  std::string lowered(path.substr(0, path.find('#')));
  for (char& c : lowered) {
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  }
  const auto edge = [&](size_t at) { return lowered[at] == '.' || lowered[at] == '/'; };
  for (size_t at = lowered.find("net"); at != std::string::npos; at = lowered.find("net", at + 1)) {
    const size_t after = at + 3;
    // In "internet/net" the first hit follows an "r" and is passed over; the second matches.
    if ((at == 0 || edge(at - 1)) && (after == lowered.size() || edge(after))) return true;
  }
  return false;
}

}  // namespace klu::help
