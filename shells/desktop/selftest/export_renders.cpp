#include "shells/desktop/selftest/export_renders.h"

#include <memory>
#include <string>

#include "shells/desktop/window/app_window.h"
#include "shells/desktop/export/export_controller.h"
#include "shells/desktop/selftest/render_rig.h"
#include "shells/desktop/base/resources.h"
#include "ui/c_interface/workspace/klu_export_sheet.h"
#include "ui/c_interface/klu_views.h"

namespace klshell {
namespace {

struct Scene {
  const char* name;
  int mode;
  unsigned status;
  const char* text;  // null: none; for the share's failure, the controller's own message
};

const Scene kScenes[] = {
    {"linux-building", 1, 1, nullptr},
    {"linux-ready", 1, 2, "KeltoGame (Linux).zip"},
    {"linux-failed", 1, 3, "Linux runtime not found"},
    {"share-no-key", 2, 3, ""},
    {"share-uploading", 2, 4, nullptr},
};

}  // namespace

int runExportRendersEntry(const ModeCall& call) {
  RenderRig rig = RenderRig::fromArguments(call, 1.5f);
  const std::string project = resourcesFolder() + "/Platformer.kelto";
  for (const Scene& scene : kScenes) {
    std::unique_ptr<AppWindow> window;
    const RenderRig::Opened opened = rig.openWindow(project, 1280, 800, true, 10.0, &window);
    if (opened == RenderRig::Opened::noWindow) return rig.noDevice();
    if (opened == RenderRig::Opened::noProject) {
      std::fprintf(rig.out, "FAIL the sample game cannot be opened: resources/Platformer.kelto\n");
      return 1;
    }
    window->openExport(unsigned(scene.mode));
    ExportController* controller = window->exportController();
    std::string text = scene.text ? scene.text : "";
    if (controller && scene.mode == 2 && scene.status == 3) {
      // The share's failure as the controller words it in this build.
      controller->startShare();
      text = controller->message;
    }
    if (controller && scene.status != 0) klu_export_sheet_set_status(controller->view, scene.status, text.c_str());
    const std::string file = rig.folder + "/export-" + scene.name + "-dark.png";
    int width = 0, height = 0;
    bool ok = controller != nullptr && rig.capture(*window, 10.0, file, &width, &height);
    // The picture counts only with the sheet drawn over the workspace.
    const KLUFrame* sheet = controller ? klu_view_frame(controller->view, 10.0) : nullptr;
    if (ok && (!sheet || sheet->layerCount == 0)) {
      ok = false;
      ++rig.failures;
    }
    rig.pictureLine(ok, std::string("export-") + scene.name, true, width, height, file);
  }
  return rig.finish();
}

}  // namespace klshell
