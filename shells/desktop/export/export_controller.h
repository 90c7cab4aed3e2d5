// The shell's side of the Export and Share sheet: owns the sheet's view,
// turns its action requests into work (pack the project, build it, ask
// where to save, write the archive) and reports progress and results back
// to the sheet. It reaches the application only through its hooks.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "shells/desktop/export/export_step.h"
#include "shells/desktop/export/share_upload.h"
#include "ui/c_interface/klu_handles.h"

namespace klshell {

struct ExportHooks {
  std::function<bool(std::vector<uint8_t>& out)> packProject;
  std::function<std::string()> projectName;
  std::function<bool(const std::string& suggested, std::string& path)> askSavePath;
  std::function<void(const std::string& path)> revealFile;
  std::function<void(const std::string& text)> copyText;
  std::function<void(const std::string& url)> openLink;
  std::function<void(const std::string& url)> shareLink;
  // Called from the share upload's thread when its answer is in.
  std::function<void()> wake;
};

class ExportController {
 public:
  // mode 0 web, 1 desktop, 2 share link.
  ExportController(const KLUPlatform* platform, ExportHooks&& hooks, int mode);
  ~ExportController();
  ExportController(const ExportController&) = delete;
  ExportController& operator=(const ExportController&) = delete;

  // Takes the frame's new action request; true when there is one to run.
  bool noteAction(const KLUFrame& frame);
  void runAction();
  void buildExport(int target);
  // Builds the web build and uploads it through the share endpoint.
  void startShare();
  // Takes a finished share's link or message into the sheet; true when it
  // did. A share whose sheet left the share mode is dropped unread.
  bool pollShare();
  bool hasShareJob() const { return shareJob_ != nullptr; }
  // Where the shares go and the key they are signed with.
  void setShareEndpoint(const ShareEndpoint& endpoint);
  KLUView* view = nullptr;
  ExportPlaces places;  // where runtimes and resources are found: this program's
  std::string revealPath;
  std::string message;
  std::string link;
  ShareOutcome shareOutcome;
  bool done = false;

 private:
  ExportHooks hooks_;
  ShareEndpoint shareEndpoint_;
  std::unique_ptr<ShareJob> shareJob_;
  uint32_t lastActionId_ = 0;
  std::string pendingAction_;
  // The project's package; false, with the sheet showing why, when it cannot be packed.
  bool pack(std::vector<uint8_t>& package);
  // The built archive of the target, or null with the sheet showing why.
  KLUExportJob* build(int target, const std::vector<uint8_t>& package);
};

}  // namespace klshell
