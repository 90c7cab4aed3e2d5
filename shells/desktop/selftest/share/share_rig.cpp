/*
 * Builds export controllers for the share tests, presses their sheet by element id and polls until
 * a share job ends. checkRefusedShare() joins these steps: it sets the endpoint's forced status,
 * shares once, then compares the outcome, the footer and the number of stored uploads. The
 * endpoint answers on its own thread, so its lists are read under its mutex.
 */
#include "shells/desktop/selftest/share/share_rig.h"

#include <chrono>
#include <thread>

#include "shells/desktop/selftest/export/export_presses.h"
#include "shells/desktop/selftest/self_test_driving.h"
#include "ui/c_interface/klu_views.h"

namespace klshell {

std::unique_ptr<ExportController> makeShareController(ShareRig& rig, const ShareEndpoint& endpoint) {
  // Copied first, so the move below leaves the rig's hooks whole for the next controller.
  ExportHooks hooks = rig.hooks;
  auto controller = std::make_unique<ExportController>(rig.platform, std::move(hooks), 2);
  klu_view_resize(controller->view, 1280, 800);
  controller->setShareEndpoint(endpoint);
  return controller;
}

bool sheetShows(KLUView* view, const char* id) {
  FoundNode node;
  return findElementNode(view, id, &node, false) && node.node.id != 0;
}

std::string elementText(KLUView* view, const char* id) {
  FoundNode node;
  return findElementNode(view, id, &node, false) ? node.label : std::string();
}

bool pressExportElement(ExportController& controller, const char* id) {
  // The shared clock moves on with each press, so a later press has a later time.
  return pressExportSheet(controller, id, selfTestClock += 0.05);
}

bool waitForShare(ExportController& controller) {
  for (int sleeps = 0; controller.hasShareJob() && sleeps < 1500; ++sleeps) {
    if (controller.pollShare()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // Takes in an outcome that arrived during the last sleep.
  return controller.pollShare();
}

void checkRefusedShare(ShareCheckContext& context, const char* name, const ShareEndpoint& endpoint,
                       int32_t forcedStatus, int32_t expectedCode) {
  context.endpoint.forcedStatus.exchange(forcedStatus);
  std::unique_ptr<ExportController> controller = makeShareController(context.rig, endpoint);
  // Earlier shares may have left uploads behind, so the count is compared with this one and not
  // with zero.
  size_t before = 0;
  {
    std::lock_guard<std::mutex> guard(context.endpoint.lock);
    before = context.endpoint.uploads.size();
  }
  pressExportElement(*controller, "export.share");
  waitForShare(*controller);
  // Cleared only after the wait, because the endpoint reads it once the body has arrived, well
  // after the press.
  context.endpoint.forcedStatus.exchange(0);
  const ShareOutcome& outcome = controller->shareOutcome;
  const std::string footer = elementText(controller->view, "export.footer");
  const std::string detail = std::to_string(outcome.code) + " " + std::to_string(outcome.status) + " " + footer;
  bool ok = outcome.code == expectedCode;
  if (ok) {
    size_t after = 0;
    {
      std::lock_guard<std::mutex> guard(context.endpoint.lock);
      after = context.endpoint.uploads.size();
    }
    ok = !footer.empty() && footer == shareMessage(outcome) && !sheetShows(controller->view, "export.link") &&
         after == before;
  }
  context.checks.check(name, ok, detail);
  std::fflush(context.checks.out);
}

}  // namespace klshell
