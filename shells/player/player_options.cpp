/*
 * Fills a PlayerOptions from the arguments, left to right, stopping at the first bad one, and
 * names the picture files. Values read before the failure stay in the options.
 */
#include "shells/player/player_options.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>

namespace klshell {
namespace {

// "1,60": frame numbers from 1 up, separated by commas.
bool parseFrames(const char* text, std::vector<unsigned>& frames) {
  const char* at = text;
  const char* end = text + std::strlen(text);
  while (at < end) {
    unsigned frame = 0;
    auto [next, ec] = std::from_chars(at, end, frame);
    // from_chars takes no sign or leading space for an unsigned number and reports overflow
    // through ec.
    if (ec != std::errc() || frame == 0 || frame > 10000000) return false;
    frames.push_back(frame);
    at = next;
    if (at == end) break;
    if (*at != ',') return false;
    ++at;
    if (at == end) return false;
  }
  // runPlayer() compares each frame with the next entry only, so order and uniqueness matter:
  // "60,1,60" becomes 1, 60. A repeated --capture adds to the same list and is merged here.
  std::sort(frames.begin(), frames.end());
  frames.erase(std::unique(frames.begin(), frames.end()), frames.end());
  return !frames.empty();
}

}  // namespace

bool parsePlayerOptions(int argc, char** argv, PlayerOptions& options, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // An option given last without its value falls through to the unknown-option error.
    const bool hasValue = i + 1 < argc;
    if (arg == "--capture" && hasValue) {
      if (!parseFrames(argv[++i], options.captureFrames)) {
        error = "--capture takes frame numbers from 1 up, such as 1,60";
        return false;
      }
    } else if (arg == "--capture-out" && hasValue) {
      options.captureOut = argv[++i];
    } else if (arg == "--game" && hasValue) {
      options.game = argv[++i];
    } else {
      error = "unknown option " + arg + " (--capture FRAMES [--capture-out DIR] [--game FILE])";
      return false;
    }
  }
  return true;
}

std::string captureFileName(unsigned frame) {
  char name[32];
  std::snprintf(name, sizeof name, "capture_%04u.png", frame);
  return name;
}

}  // namespace klshell
