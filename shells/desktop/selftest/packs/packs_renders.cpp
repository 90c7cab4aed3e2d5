/*
 * Renders project sheets over the Blank starter to PNG files, in a dark pass and then a light one.
 * Each scene gets a new window, so presses made for one picture don't carry over to the next. The
 * rig holds the output folder and the failure count, and its finish() gives the exit code. A
 * missing starter or window ends the run at once, while a scene whose presses fail is counted and
 * the rest go on.
 */
#include "shells/desktop/selftest/packs/packs_renders.h"

#include <memory>
#include <string>

#include "shells/desktop/base/resources.h"
#include "shells/desktop/selftest/packs/packs_self_test.h"
#include "shells/desktop/selftest/render_rig.h"
#include "shells/desktop/window/app_window.h"
#include "shells/platform/files/file_posix.h"
#include "ui/c_interface/klu_views.h"

namespace klshell {
namespace {

// One picture to take: the sheet kind to open and up to two element ids, pressed in order. The
// second is tried if the first was accepted or is null.
struct Scene {
  const char* name;
  int sheet;
  const char* first;   // null: none
  const char* second;  // null: none
  bool light;          // drawn in the light pass too
};

// All five are drawn dark and two of them light, which makes seven pictures.
const Scene kScenes[] = {
    {"browser", 42, nullptr, nullptr, true},
    {"added", 42, "packs.crypt_tiles.toggle", nullptr, false},
    {"pack-page", 42, "packs.crypt_tiles.toggle", "packs.crypt_tiles", true},
    {"settings", 41, nullptr, nullptr, false},
    {"from-settings", 41, "settings.addPacks", nullptr, false},
};

// Invoked as a screen reader does; the window's next frame pumps the sheet.
bool pressOnSheet(AppWindow& window, RenderRig& rig, const char* id) {
  KLUView* view = window.projectSheetView();
  const int node = view ? findElementLabel(view, id, nullptr) : 0;
  if (node == 0 || klu_view_access_act(view, node, 1) != 1) return false;
  rig.frameAt(window, 10.0);
  return true;
}

}  // namespace

int runPacksRendersEntry(const ModeCall& call) {
  RenderRig rig = RenderRig::fromArguments(call, 1.5f);
  FILE* out = call.out;
  const std::string starter = resourcesFolder() + "/StarterBlank.kelto";
  if (!pathExists(starter)) {
    std::fputs("FAIL no StarterBlank.kelto\n", out);
    return 1;
  }
  for (const bool dark : {true, false}) {
    for (const Scene& scene : kScenes) {
      if (!dark && !scene.light) continue;
      std::unique_ptr<AppWindow> window;
      const RenderRig::Opened opened = rig.openWindow(starter, 1280, 800, dark, 10.0, &window);
      if (opened == RenderRig::Opened::noWindow) return rig.noDevice();
      if (opened == RenderRig::Opened::noProject) {
        std::fputs("FAIL cannot open the Blank starter\n", out);
        return 1;
      }
      window->openProjectSheet(scene.sheet, "");
      rig.frameAt(*window, 10.0);
      bool pressed = window->projectSheetView() != nullptr;
      if (pressed && scene.first) pressed = pressOnSheet(*window, rig, scene.first);
      if (pressed && scene.second) pressed = pressOnSheet(*window, rig, scene.second);
      // The pack-page scene in the light pass gives packs-pack-page-light.png.
      const std::string file =
          rig.folder + "/packs-" + scene.name + (dark ? "-dark" : "-light") + ".png";
      int width = 0, height = 0;
      bool ok = false;
      // A scene that wasn't reached is not captured, since its picture would show the wrong state.
      // It still gets its line, with a size of 0 by 0.
      if (pressed) {
        ok = rig.capture(*window, 10.0, file, &width, &height);
      } else {
        ++rig.failures;
      }
      rig.pictureLine(ok, scene.name, dark, width, height, file);
    }
  }
  return rig.finish();
}

}  // namespace klshell
