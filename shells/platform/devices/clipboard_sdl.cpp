#include "shells/platform/devices/clipboard_sdl.h"

#include <SDL2/SDL.h>

#include "shells/platform/processes/program_run.h"

namespace klshell {
namespace {

// xclip asks the selection's owner, which may be this window: it keeps
// answering while xclip runs.
ProgramOptions xclipOptions() {
  ProgramOptions o;
  o.timeoutMs = 3000;
  o.whileWaiting = [](void*) { SDL_PumpEvents(); };
  return o;
}

std::string withoutCr(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text)
    if (c != '\r') out.push_back(c);
  return out;
}

}  // namespace

bool setClipboardText(std::string_view utf8) {
  // The core's text has LF line ends; CR LF is never written.
  return SDL_SetClipboardText(withoutCr(utf8).c_str()) == 0;
}

bool getClipboardText(std::string& utf8) {
  utf8.clear();
  if (!SDL_HasClipboardText()) return false;
  char* text = SDL_GetClipboardText();
  if (!text) return false;
  utf8 = withoutCr(text);
  SDL_free(text);
  return true;
}

bool setClipboardData(const std::vector<uint8_t>& png) {
  if (png.empty()) return false;
  ProgramOptions o = xclipOptions();
  o.input = std::string_view(reinterpret_cast<const char*>(png.data()), png.size());
  o.readOutput = false;
  // xclip reads the picture and leaves a child in the background to serve
  // it, which takes the selection a moment after xclip itself has ended.
  const ProgramRun run = runProgram({"xclip", "-selection", "clipboard", "-t", "image/png", "-i"}, o);
  if (!run.started || run.exitCode != 0) return false;
  for (int tries = 0; tries < 100; ++tries) {
    const ProgramRun targets = runProgram({"xclip", "-selection", "clipboard", "-t", "TARGETS", "-o"}, xclipOptions());
    if (targets.exitCode == 0 && targets.out.find("image/png") != std::string::npos) return true;
    SDL_Delay(10);
  }
  return false;
}

bool getClipboardData(std::vector<uint8_t>& png) {
  png.clear();
  const ProgramRun run = runProgram({"xclip", "-selection", "clipboard", "-t", "image/png", "-o"}, xclipOptions());
  if (!run.started || run.exitCode != 0) return false;
  png.assign(run.out.begin(), run.out.end());
  return !png.empty();
}

}  // namespace klshell
