// The New Asset sheet's view as the UI core makes it: the sheet object talks
// to it through the klu_* functions of view kind 43, and the window draws it
// and hands it input through its handle.
#pragma once

#include <memory>

#include "shells/desktop/session/session_new_asset_sheet.h"

namespace klshell {

class CoreNewAssetView final : public NewAssetView {
 public:
  // Null when the core has no view of that kind.
  static std::unique_ptr<CoreNewAssetView> make(const KLUPlatform* platform, ProjectSession* session);
  ~CoreNewAssetView() override;
  CoreNewAssetView(const CoreNewAssetView&) = delete;
  CoreNewAssetView& operator=(const CoreNewAssetView&) = delete;

  KLUView* handle() const { return view_; }

  void setGame(KLUGame* game) override;
  void start(const std::string& argument) override;
  bool poll(NewAssetEvent& out) override;
  const char* path(int index) override;
  bool takeFile(const std::string& name, const std::vector<uint8_t>& bytes) override;

 private:
  CoreNewAssetView(KLUView* view, ProjectSession* session) : view_(view), session_(session) {}
  KLUView* view_;
  ProjectSession* session_;
};

}  // namespace klshell
