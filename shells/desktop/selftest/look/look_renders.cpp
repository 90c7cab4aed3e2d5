/*
 * Draws the kit board and the whole app under each look, saves the pictures and checks chosen
 * pixels against the colours the look should give. A look is applied to the core first, then both
 * pictures are drawn by one long-lived renderer, which keeps its glyph atlas from case to case.
 * That reuse is tested at the end by comparing its board with a fresh renderer's, byte by byte.
 * The pixel and size variables are shared by all the renders, so each check must read them before
 * the next render.
 */
#include "shells/desktop/selftest/look/look_renders.h"

#include <cstring>
#include <memory>

#include "shells/cpu_render/cpu_renderer.h"
#include "shells/cpu_render/game_renderer.h"
#include "shells/desktop/base/resources.h"
#include "shells/desktop/base/shell_clock.h"
#include "shells/desktop/base/look.h"
#include "shells/desktop/selftest/picture_files.h"
#include "shells/desktop/selftest/render_rig.h"
#include "shells/desktop/selftest/self_test_checks.h"
#include "shells/desktop/session/session_project.h"
#include "shells/desktop/window/pane_painter.h"
#include "shells/desktop/window/window_session.h"
#include "shells/platform/files/file_posix.h"
#include "shells/platform/services/font_lookup.h"
#include "shells/platform/processes/process_facts.h"
#include "shells/text/text_system.h"
#include "ui/c_interface/workspace/klu_chrome.h"
#include "ui/c_interface/game/klu_game_run.h"
#include "ui/c_interface/klu_views.h"

namespace klshell {
namespace {

// Sizes in points; pixelsOf turns them into the target's pixels.
constexpr float kBoardWidth = 1100, kBoardHeight = 860, kAppWidth = 1440, kAppHeight = 900;
constexpr unsigned kBoardLayer = 1;
constexpr uint32_t kLightGround = 0xF3F5ECFF, kDarkGround = 0x0A0E0AFF;
// A little over a thirtieth of a second, so 90 steps come to 3.00009 seconds and don't fall short
// of three.
constexpr double kGameStep = 0.033334333333333334;

// One look to draw. The name goes into the file names and check names.
struct LookCase {
  const char* name;
  bool dark;
  const char* palette;  // null: no high contrast
  bool accent;
};
constexpr LookCase kCases[] = {
    {"light", false, nullptr, false},       {"dark", true, nullptr, false},
    {"light-accent", false, nullptr, true}, {"dark-accent", true, nullptr, true},
    {"night-sky", true, "night-sky", false}, {"desert", true, "desert", false},
    {"aquatic", true, "aquatic", false},
};

// Adding a half before the cut rounds to the nearest pixel for sizes above zero: 860 points at
// 1.33 are 1143.8, which gives 1144.
int pixelsOf(float points, float scale) { return int(points * scale + 0.5f); }

Look lookOf(const LookCase& row) {
  Look look;
  look.dark = row.dark;
  // highContrast takes namedPalette's answer, so a case counts as high contrast when its palette
  // was found, and the palette checks below depend on that.
  if (row.palette) look.highContrast = namedPalette(row.palette, look.palette);
  if (row.accent) {
    look.accentOnLight = 0x0067C0FF;
    look.accentOnDark = 0x4CC2FFFF;
  }
  return look;
}

// An exact match once opaqueColour has been applied to the palette entry. The caller must pass its
// pixel through opaqueColour too, or equal colours could differ in alpha.
bool isContrastColour(const Look& look, uint32_t colour) {
  for (uint32_t c : look.palette)
    if (opaqueColour(c) == colour) return true;
  return false;
}

// The starter's Code workspace after three seconds of its game, painted as the window paints it.
bool renderApp(CpuRenderer& renderer, GameRenderer& game, const KLUPlatform& platform, bool dark, float scale,
               std::vector<uint32_t>& pixels, int* width, int* height) {
  const std::string path = resourcesFolder() + "/StarterPlatformer.kelto";
  std::vector<uint8_t> bytes;
  if (!readWholeFile(path, bytes)) return false;
  // The clocks pinned, so that the console's run time reads the same in every picture.
  setClockOverride(10);
  std::unique_ptr<ProjectSession> session = ProjectSession::open(bytes, path, "Platformer", nullptr, &platform);
  if (!session) {
    // The clock override is process-wide, so each return after it was set puts it back to 0. The
    // file is read before the override, so that early return has nothing to undo.
    setClockOverride(0);
    return false;
  }
  klu_chrome_resize(session->workspace, kAppWidth, kAppHeight);
  klu_chrome_set_system_dark(session->workspace, dark ? 1 : 0);
  session->runWorkspaceCommand("workspace.code");
  session->tick(10);
  session->runWorkspaceCommand("run.run");
  double t = 10;
  // The game gets the absolute time and not the step, so t carries on from the session's tick at
  // 10 and ends near 13. The session is then ticked and painted at that same t.
  for (int i = 0; i < 90; ++i) {
    t += kGameStep;
    klu_game_update(session->game, t);
  }
  session->tick(t);
  // Takes the session over; from here on it is reached through project.
  SessionProject project(std::move(session), std::string(), KeepingHooks{});
  renderer.glyphCache().setScale(scale);
  *width = pixelsOf(kAppWidth, scale);
  *height = pixelsOf(kAppHeight, scale);
  PanePainter painter(&renderer, &game);
  PaintResult result;
  const bool painted = renderer.beginTarget(*width, *height, 0x000000FFu) &&
                       painter.paint(project, t, scale, &result, nullptr, nullptr, nullptr);
  // The caller gets its own copy, because the renderer's next target replaces these pixels. When
  // painting fails, the caller's old pixels stay while width and height are already new.
  if (painted) pixels = renderer.pixels();
  painter.forgetImages();
  setClockOverride(0);
  return painted;
}

// A fresh text system and renderer draw the 1x board a long-lived one should match.
bool freshBoard(std::vector<uint32_t>& pixels, int* width, int* height) {
  TextSystem text;
  if (!text.init(makeSystemFontLookup())) return false;
  const klu::TextMeasure hook = text.measureHook();
  const KLUPlatform platform{hook.user, hook.measure};
  CpuRenderer renderer;
  renderer.setTextSystem(&text);
  return renderKitBoard(renderer, platform, true, 1.0f, pixels, width, height);
}

}  // namespace

bool renderKitBoard(CpuRenderer& renderer, const KLUPlatform& platform, bool dark, float scale,
                    std::vector<uint32_t>& pixels, int* width, int* height) {
  // The view lives for this one call. Past the null check there is a single way out, so the view
  // is destroyed and its layer dropped whether or not the board was drawn.
  KLUView* view = klu_view_create(0, &platform);
  if (view == nullptr) return false;
  klu_view_resize(view, kBoardWidth, kBoardHeight);
  klu_view_set_system_dark(view, dark ? 1 : 0);
  const KLUFrame* frame = klu_view_frame(view, 10.0);
  *width = pixelsOf(kBoardWidth, scale);
  *height = pixelsOf(kBoardHeight, scale);
  // Every board sets the scale, so a board at a new scale rasterises its glyphs again.
  renderer.glyphCache().setScale(scale);
  bool drawn = false;
  if (frame != nullptr && renderer.beginTarget(*width, *height, 0x000000FFu)) {
    // The ground is filled before the list is drawn over it, which is why a pixel near the corner
    // can later be read as the background colour.
    renderer.fill(0, 0, *width, *height, opaqueColour(frame->background));
    renderer.drawList(frame, 0, 0, scale, kBoardLayer);
    pixels = renderer.pixels();
    drawn = true;
  }
  klu_view_destroy(view);
  renderer.dropLayer(kBoardLayer);
  return drawn;
}

int runLookRenders(const std::string& folderArgument, float scale, FILE* out) {
  TextSystem text;
  if (!text.init(makeSystemFontLookup())) {
    std::fputs("FAIL no Direct3D 11 device\n", out);
    return 2;
  }
  CpuRenderer renderer;
  renderer.setTextSystem(&text);
  GameRenderer game;
  const klu::TextMeasure hook = text.measureHook();
  const KLUPlatform platform{hook.user, hook.measure};
  const std::string folder = absolutePath(folderArgument);
  ensureFolder(folder);
  Checks c{out};
  std::vector<uint32_t> pixels;
  int width = 0, height = 0;
  for (const LookCase& row : kCases) {
    const Look look = lookOf(row);
    // The core's answer, not row.dark, decides how the board and app are drawn and which ground is
    // expected.
    const bool dark = applyLookToCore(look, row.accent);
    const std::string name = row.name;
    const std::string kit = folder + "/look-" + name + "-kit.png";
    const bool board = renderKitBoard(renderer, platform, dark, scale, pixels, &width, &height) &&
                       writeRgbaPng(kit, pixels, width, height);
    c.check((name + ": kit board drawn").c_str(), board, kit);
    if (board && look.highContrast) {
      int64_t exact = 0;
      // Adds 1 for each pixel that is exactly a palette colour. Blended pixels, such as the
      // smoothed edges of letters, don't count, so the check asks for 90 % and not for all:
      // 1,915,650 of the 2,128,500 pixels of a 1650 x 1290 board.
      for (uint32_t p : pixels) exact += isContrastColour(look, opaqueColour(p));
      const double share = pixels.empty() ? 0 : double(exact) / double(pixels.size());
      char detail[64];
      std::snprintf(detail, sizeof detail, "%.1f %% exactly a role", share * 100);
      c.check((name + ": the board's pixels are the system's colours").c_str(),
              share >= 0.9 && opaqueColour(pixels[size_t(width + 1)]) == opaqueColour(look.palette[0]), detail);
    } else if (board) {
      // Index width + 1 is the pixel at x 1, y 1, one in from the corner so that it misses the
      // outermost row and column.
      const uint32_t ground = opaqueColour(pixels[size_t(width + 1)]);
      char detail[16];
      std::snprintf(detail, sizeof detail, "%08X", unsigned(ground));
      c.check((name + ": the kit's ground").c_str(), ground == (dark ? kDarkGround : kLightGround), detail);
    }
    const std::string app = folder + "/look-" + name + "-app.png";
    const bool drawn = renderApp(renderer, game, platform, dark, scale, pixels, &width, &height) &&
                       writeRgbaPng(app, pixels, width, height);
    c.check((name + ": app drawn").c_str(), drawn, app);
    if (drawn && look.highContrast) {
      // Two probes near the edges: x width - 2 at half height, and x 1 in the last row but one.
      // Either may show the window colour, so one match is enough.
      const uint32_t a = opaqueColour(pixels[size_t((height / 2) * width + width - 2)]);
      const uint32_t b = opaqueColour(pixels[size_t((height - 2) * width + 1)]);
      char detail[32];
      std::snprintf(detail, sizeof detail, "%08X / %08X", unsigned(a), unsigned(b));
      const uint32_t window = opaqueColour(look.palette[0]);
      c.check((name + ": the chrome's ground is the window colour").c_str(), a == window || b == window, detail);
    }
  }

  // The atlas: a 1x board after a 1.5x one on the same renderer is a fresh renderer's 1x board.
  applyLookToCore(Look{}, false);
  std::vector<uint32_t> fresh;
  int freshWidth = 0, freshHeight = 0;
  // The 1.5x pixels are overwritten at once; that board is drawn just to fill the atlas with
  // glyphs of another scale before the 1x board is made.
  const bool both = renderKitBoard(renderer, platform, true, 1.5f, pixels, &width, &height) &&
                    renderKitBoard(renderer, platform, true, 1.0f, pixels, &width, &height);
  const float atlas = renderer.glyphCache().scale();
  // The sizes must agree before the loop below indexes both pictures with one i.
  const bool compared = both && freshBoard(fresh, &freshWidth, &freshHeight) && freshWidth == width &&
                        freshHeight == height && fresh.size() == pixels.size();
  size_t differing = 0;
  if (compared) {
    // Counts bytes and not pixels: a pixel that differs in red and blue adds 2.
    for (size_t i = 0; i < pixels.size(); ++i)
      for (int shift = 0; shift < 32; shift += 8) differing += ((pixels[i] >> shift) & 0xFF) != ((fresh[i] >> shift) & 0xFF);
    writeRgbaPng(folder + "/look-dpi-1x-after-1.5x.png", pixels, width, height);
  }
  char detail[160];
  std::snprintf(detail, sizeof detail, "atlas at %.2fx; %zu bytes differ from a fresh renderer at 1x (%d x %d)",
                double(atlas), differing, width, height);
  // "differing" is also 0 when nothing was compared, so "compared" has to hold as well.
  c.check("dpi: the atlas is made again at the new scale", compared && differing == 0 && atlas == 1.0f, detail);

  // Linux has no window backdrop to show through: what stands for the probe is that
  // the app's picture, which the window hands the compositor, is opaque everywhere.
  int64_t clear = 0;
  const bool app = renderApp(renderer, game, platform, true, 1.0f, pixels, &width, &height);
  // Alpha is the low byte, so 0x0A0E0AFE would count and 0x0A0E0AFF doesn't. If the app wasn't
  // drawn, these may be the previous picture's pixels, hence the test of "app" in the check.
  for (uint32_t p : pixels) clear += (p & 0xFFu) != 0xFFu;
  std::snprintf(detail, sizeof detail, "%lld of %d x %d pixels not opaque", static_cast<long long>(clear), width,
                height);
  c.check("mica: the window's picture is opaque to the compositor (no backdrop on Linux to let through)",
          app && clear == 0, detail);

  std::fprintf(out, "%s: %d failures (%s, %s)\n", c.failures == 0 ? "PASS" : "FAIL", c.failures,
               "CPU renderer", "WARP");
  std::fflush(out);
  return c.exitCode();
}

int runLookRendersEntry(const ModeCall& call) {
  const RenderRig rig = RenderRig::fromArguments(call, 1.5f);
  return runLookRenders(call.argv[2], rig.scale, call.out);
}

}  // namespace klshell
