/*
 * Runs the work behind the Export and Share sheet. noteAction keeps the text of a new request from
 * a frame, and runAction later carries it out, so the two are called in that order. A build goes
 * through pack and build and ends in a saved file or, for a share, in a ShareJob that pollShare
 * must be called to collect. Results stay in the public fields for later actions such as copy-link
 * and reveal, and the sheet is told by status number: 2 saved, 3 failed, 4 uploading, 5 shared.
 */
#include "shells/desktop/export/export_controller.h"

#include "shells/desktop/export/export_step.h"
#include "shells/platform/files/file_posix.h"
#include "ui/c_interface/game/klu_export.h"
#include "ui/c_interface/workspace/klu_export_sheet.h"
#include "ui/c_interface/account/klu_share.h"
#include "ui/c_interface/klu_views.h"

namespace klshell {
namespace {

constexpr const char* kNotPacked = "The project could not be packed";
constexpr const char* kWebRuntimeBuilding =
    "The web runtime is still being built (Kelto's first build makes it after the window opens). "
    "Export for the web again in a few minutes.";

std::string lastComponent(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

// The places are looked up once, here, and serve the controller's later builds.
ExportController::ExportController(const KLUPlatform* platform, ExportHooks&& hooks, int mode)
    : places(exportPlaces(processEnvironment())), hooks_(std::move(hooks)) {
  setShareEndpoint(shareEndpoint());
  view = klu_view_create(60, platform);
  klu_export_sheet_set_share(view, 1);
  klu_export_sheet_set_mode(view, mode);
}

ExportController::~ExportController() { klu_view_destroy(view); }

// A request is taken once: its id is remembered, and later frames that still carry it are ignored.
// With text present, the ids 0, 5, 5, 6 give false, true, false, true. A request without text uses
// up its id but returns false.
bool ExportController::noteAction(const KLUFrame& frame) {
  if (frame.shellRequestKind != 2 || frame.shellRequest == 0 || frame.shellRequest == lastActionId_) return false;
  lastActionId_ = frame.shellRequest;
  pendingAction_ = frame.shellRequestText ? frame.shellRequestText : "";
  return !pendingAction_.empty();
}

void ExportController::runAction() {
  // The pending text is taken and cleared before any hook runs, so another call without a new
  // request matches no branch and does nothing.
  const std::string action = std::move(pendingAction_);
  pendingAction_.clear();
  if (action == "web") {
    buildExport(0);
  } else if (action == "windows") {
    buildExport(1);
  } else if (action == "share") {
    startShare();
  } else if (action == "copy-link") {
    if (hooks_.copyText && !link.empty()) hooks_.copyText(link);
  } else if (action == "open-link") {
    if (hooks_.openLink && !link.empty()) hooks_.openLink(link);
  } else if (action == "share-link") {
    if (hooks_.shareLink && !link.empty()) hooks_.shareLink(link);
  } else if (action == "reveal") {
    if (hooks_.revealFile && !revealPath.empty()) hooks_.revealFile(revealPath);
  } else if (action == "done") {
    // An upload still running goes on alone; its answer is not wanted.
    shareJob_.reset();
    done = true;
  }
}

bool ExportController::pack(std::vector<uint8_t>& package) {
  // A hook that is not set counts as a project that cannot be packed.
  if (hooks_.packProject && hooks_.packProject(package)) return true;
  message = kNotPacked;
  klu_export_sheet_set_status(view, 3, message.c_str());
  return false;
}

KLUExportJob* ExportController::build(int target, const std::vector<uint8_t>& package) {
  const std::string name = hooks_.projectName ? hooks_.projectName() : std::string();
  KLUExportJob* job = startExport(target, package, unixNow(), name, places);
  // Having an archive is the test of success, and the caller must then free the job. A failed job
  // is freed here, after its error has been copied into message. For target 0, a web runtime still
  // being made replaces the job's own error, because waiting is what helps.
  if (klu_export_archive(job, nullptr)) return job;
  message = target == 0 && webRuntimeBeingBuilt(places) ? kWebRuntimeBuilding : klu_export_error(job);
  klu_export_sheet_set_status(view, 3, message.c_str());
  klu_export_free(job);
  return nullptr;
}

void ExportController::buildExport(int target) {
  message.clear();
  std::vector<uint8_t> package;
  if (!pack(package)) return;
  KLUExportJob* job = build(target, package);
  if (!job) return;
  std::string path;
  // The path is asked for only after the build succeeded, since the suggested name comes from the
  // job. A cancelled dialog is no failure: the sheet returns to status 0 without a message.
  if (!hooks_.askSavePath || !hooks_.askSavePath(klu_export_archive_name(job), path)) {
    klu_export_sheet_set_status(view, 0, nullptr);
    klu_export_free(job);
    return;
  }
  std::string error;
  if (writeExportArchive(job, path, &error)) {
    revealPath = path;
    klu_export_sheet_set_status(view, 2, lastComponent(path).c_str());
  } else {
    message = "The build could not be written: " + error;
    klu_export_sheet_set_status(view, 3, message.c_str());
  }
  klu_export_free(job);
}

void ExportController::setShareEndpoint(const ShareEndpoint& endpoint) {
  shareEndpoint_ = endpoint;
  // The messages name the host the shares go to.
  klu_share_set_host_name(shareHostOf(endpoint.address).c_str());
}

void ExportController::startShare() {
  message.clear();
  link.clear();
  // An earlier upload is dropped first, so that its answer cannot be taken for this one's.
  shareJob_.reset();
  shareOutcome = ShareOutcome{};
  std::vector<uint8_t> package;
  if (!pack(package)) return;
  // Only the web build of the project leaves this computer.
  KLUExportJob* job = build(0, package);
  if (!job) return;
  unsigned size = 0;
  const uint8_t* bytes = klu_export_archive(job, &size);
  // The archive is copied because the job that holds it is freed next, while the upload needs the
  // bytes for longer.
  std::vector<uint8_t> archive(bytes, bytes + size);
  klu_export_free(job);
  klu_export_sheet_set_status(view, 4, nullptr);
  shareJob_ = std::make_unique<ShareJob>(shareEndpoint_, std::move(archive), hooks_.wake);
}

bool ExportController::pollShare() {
  if (!shareJob_) return false;
  if (klu_export_sheet_mode(view) != 2) {
    shareJob_.reset();
    return false;
  }
  if (!shareJob_->finished()) return false;
  shareOutcome = shareJob_->take();
  // The job is released before the result is reported, so hasShareJob is already false when the
  // copy hook runs.
  shareJob_.reset();
  if (shareOutcome.code == 0) {
    link = shareOutcome.link;
    klu_export_sheet_set_status(view, 5, link.c_str());
    if (hooks_.copyText) hooks_.copyText(link);
  } else {
    message = shareMessage(shareOutcome);
    klu_export_sheet_set_status(view, 3, message.c_str());
  }
  return true;
}

}  // namespace klshell
