// `--access-renders OUT`: for each UI language the starter's menu bar with
// its access letters shown (Alt pressed and let go), painted as the window
// paints it, gathered into one picture of a strip a language, with each
// language's menu names.
#include <cstring>
#include <memory>

#include "shells/cpu_render/cpu_renderer.h"
#include "shells/cpu_render/game_renderer.h"
#include "shells/desktop/base/language.h"
#include "shells/desktop/base/scale.h"
#include "shells/desktop/selftest/look/locale_switch.h"
#include "shells/desktop/selftest/look/look_renders.h"
#include "shells/desktop/selftest/picture_files.h"
#include "shells/desktop/selftest/render_rig.h"
#include "shells/desktop/session/session_project.h"
#include "shells/desktop/window/pane_painter.h"
#include "shells/desktop/window/window_session.h"
#include "shells/platform/files/file_posix.h"
#include "shells/platform/services/font_lookup.h"
#include "shells/platform/processes/process_facts.h"
#include "shells/text/text_system.h"
#include "support/l10n/l10n_languages.h"
#include "ui/c_interface/workspace/klu_chrome.h"

namespace klshell {
namespace {

constexpr int kLanguageCount = int(kL10nLanguageCount);
constexpr int kAltKey = 28, kAltModifier = 4;

// The press carries the Alt modifier bit and the release carries none, because KLUEvent{} zeroes
// every field that isn't set. No other key comes between the two, so the chrome sees Alt tapped
// alone.
void pressAndReleaseAlt(KLUChrome* chrome) {
  KLUEvent down{};
  down.type = 6;
  down.modifiers = kAltModifier;
  down.keyCode = kAltKey;
  klu_chrome_event(chrome, &down);
  KLUEvent up{};
  up.type = 10;
  up.keyCode = kAltKey;
  klu_chrome_event(chrome, &up);
}

// Counts k upward until findChromeMenu finds no such menu. The separator goes in front of every
// name but the first, so two menus read "A | B" and a chrome without menus gives an empty string.
std::string menuNames(ProjectSession& session) {
  std::string names;
  ChromeMenu menu;
  for (int k = 0; findChromeMenu(session, k, &menu); ++k) names += (k ? " | " : "") + menu.label;
  return names;
}

}  // namespace

int runAccessRenders(const std::string& folderArgument, float scale, FILE* out) {
  // The language is applied first because the text system's init takes its locale from
  // uiLanguage().
  applyLanguage("en");
  TextSystem text;
  if (!text.init(makeSystemFontLookup(), uiLanguage())) {
    std::fputs("FAIL no Direct3D 11 device\n", out);
    return 2;
  }
  CpuRenderer renderer;
  renderer.setTextSystem(&text);
  renderer.glyphCache().setScale(scale);
  GameRenderer game;
  const klu::TextMeasure hook = text.measureHook();
  const KLUPlatform platform{hook.user, hook.measure};
  const std::string folder = absolutePath(folderArgument);
  ensureFolder(folder);
  const int width = toPixels(1440, scale), height = toPixels(900, scale);
  const int stripWidth = toPixels(560, scale), stripHeight = toPixels(44, scale);
  // One strip a language, stacked downward and zeroed, so a language whose painting failed leaves
  // a blank strip and doesn't move the ones below it.
  std::vector<uint32_t> sheet(size_t(stripWidth) * size_t(stripHeight) * kLanguageCount, 0);
  bool passed = true;
  for (int j = 0; j < kLanguageCount; ++j) {
    switchLanguage(kL10nLanguages[j].code, &text);
    std::unique_ptr<ProjectSession> session = openPlatformerStarter(platform);
    if (!session) {
      std::fputs("FAIL cannot open the starter\n", out);
      // The applied language outlives this call, so the early return puts English back just as the
      // normal end does.
      applyLanguage("en");
      return 1;
    }
    // Layout is in points while the target is in pixels: at scale 1.5 these 1440 x 900 points fill
    // 2160 x 1350 pixels.
    klu_chrome_resize(session->workspace, 1440, 900);
    klu_chrome_set_system_dark(session->workspace, 1);
    session->tick(2);
    pressAndReleaseAlt(session->workspace);
    session->pollEvents();
    session->tick(3);
    // The names are read here because the next line moves the session away, after which it can't
    // be used.
    const std::string names = menuNames(*session);
    SessionProject project(std::move(session), std::string(), KeepingHooks{});
    PanePainter painter(&renderer, &game);
    PaintResult result;
    const bool captured = renderer.beginTarget(width, height, 0x000000FFu) &&
                          painter.paint(project, 3, scale, &result, nullptr, nullptr, nullptr);
    if (captured) {
      const std::vector<uint32_t>& frame = renderer.pixels();
      // Copies the frame's top left corner, row by row since the two widths differ. At scale 1.5 a
      // strip is 840 x 66 pixels, so language 2 starts at sheet row 132.
      for (int row = 0; row < stripHeight; ++row)
        std::memcpy(&sheet[size_t(j * stripHeight + row) * size_t(stripWidth)], &frame[size_t(row) * size_t(width)],
                    size_t(stripWidth) * sizeof(uint32_t));
    }
    std::fprintf(out, "%s %-7s %s\n", captured ? "ok  " : "FAIL", kL10nLanguages[j].code, names.c_str());
    std::fflush(out);
    painter.forgetImages();
    passed = passed && captured;
  }
  const std::string file = folder + "/locale-access-letters.png";
  // The write stands before "&& passed", so the picture is saved even when a language failed.
  passed = writeRgbaPng(file, sheet, stripWidth, stripHeight * kLanguageCount) && passed;
  applyLanguage("en");
  std::fprintf(out, "%s (%s, %s): %s\n", passed ? "PASS" : "FAIL", "CPU renderer", "WARP", file.c_str());
  std::fflush(out);
  return passed ? 0 : 1;
}

int runAccessRendersEntry(const ModeCall& call) {
  const RenderRig rig = RenderRig::fromArguments(call, 1.5f);
  return runAccessRenders(call.argv[2], rig.scale, call.out);
}

}  // namespace klshell
