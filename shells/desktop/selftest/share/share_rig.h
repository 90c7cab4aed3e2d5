// The share self-test's rig: an export controller aimed at a chosen share
// address and key, the sheet's elements read and pressed by id, and one
// whole check that a share is refused, told to the person and stores nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "shells/desktop/export/export_controller.h"
#include "shells/desktop/selftest/self_test_checks.h"
#include "shells/desktop/selftest/share/local_share_endpoint.h"

namespace klshell {

struct ShareRig {
  const KLUPlatform* platform = nullptr;
  ExportHooks hooks;
};

struct ShareCheckContext {
  LocalShareEndpoint& endpoint;
  ShareRig& rig;
  Checks& checks;
};

// A controller on the share mode of the sheet, 1280 x 800, with the rig's hooks, uploading to the endpoint.
std::unique_ptr<ExportController> makeShareController(ShareRig& rig, const ShareEndpoint& endpoint);
// The element is on the sheet with a node that can be acted on.
bool sheetShows(KLUView* view, const char* id);
// The element's text on the sheet; empty when it is not there.
std::string elementText(KLUView* view, const char* id);
// Presses the element as a person does; true when that ran an action.
bool pressExportElement(ExportController& controller, const char* id);
// Polls the controller's share job until it ends (about 30 s at most); true
// when pollShare took an outcome in.
bool waitForShare(ExportController& controller);
// One check named `name`: with the endpoint forcing `forcedStatus` (0: its own
// checks), a share ends with `expectedCode`, the sheet's message for it, no link, no upload kept.
void checkRefusedShare(ShareCheckContext& context, const char* name, const ShareEndpoint& endpoint,
                       int32_t forcedStatus, int32_t expectedCode);

}  // namespace klshell
