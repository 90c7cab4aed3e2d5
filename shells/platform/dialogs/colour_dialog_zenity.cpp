// The colour chooser through zenity.
#include "shells/platform/dialogs/colour_dialog_zenity.h"

#include <cctype>
#include <cstdio>

#include "shells/platform/dialogs/zenity_run.h"

namespace klshell {

// The program name comes first because runZenity hands this list on as the whole command line.
std::vector<std::string> zenityColourArguments(uint32_t startRgb) {
  char colour[32];
  // The mask drops a set top byte, so %06X yields exactly six digits: 0x1FF8000 becomes
  // "--color=#FF8000".
  std::snprintf(colour, sizeof colour, "--color=#%06X", unsigned(startRgb & 0xFFFFFF));
  return {"zenity", "--color-selection", colour};
}

// Leaves rgba untouched unless the whole answer parses, so a caller's earlier colour survives a
// false.
bool parseZenityColour(std::string_view s, uint32_t& rgba) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  if (s.size() == 7 && s[0] == '#') {
    uint32_t v = 0;
    for (char c : s.substr(1)) {
      if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
      // Each digit shifts the earlier ones up by four bits: "1A" gives 1, then 1 * 16 + 10 = 26.
      v = v * 16 + uint32_t(std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::tolower(c) - 'a' + 10);
    }
    rgba = v << 8 | 0xFF;
    return true;
  }
  const size_t open = s.find('(');
  // An empty answer has no '(' and returns here before back() is evaluated.
  if (open == std::string_view::npos || s.back() != ')') return false;
  const std::string_view head = s.substr(0, open);
  if (head != "rgb" && head != "rgba") return false;
  // For "rgb(1,2,3)" open is 3 and the size 10, so the five characters "1,2,3" remain.
  std::string_view inner = s.substr(open + 1, s.size() - open - 2);
  uint32_t channels[3];
  for (int i = 0; i < 3; ++i) {
    size_t n = 0;
    uint32_t v = 0;
    while (n < inner.size() && std::isdigit(static_cast<unsigned char>(inner[n])) && v <= 255) v = v * 10 + uint32_t(inner[n++] - '0');
    // The digit loop stops once v passes 255, so a long number cannot overflow: "999999" stops at
    // 999 and is refused.
    if (n == 0 || v > 255) return false;
    channels[i] = v;
    inner.remove_prefix(n);
    if (i < 2) {
      if (inner.empty() || inner[0] != ',') return false;
      inner.remove_prefix(1);
    }
  }
  // The alpha zenity may add is not the literal's: the colour alone is taken.
  if (!inner.empty() && (head != "rgba" || inner[0] != ',')) return false;
  rgba = channels[0] << 24 | channels[1] << 16 | channels[2] << 8 | 0xFF;
  return true;
}

bool askZenityColour(uint32_t startRgb, uint32_t& rgba) {
  const ProgramRun run = runZenity(zenityColourArguments(startRgb));
  return run.started && run.exitCode == 0 && parseZenityColour(run.out, rgba);
}

}  // namespace klshell
