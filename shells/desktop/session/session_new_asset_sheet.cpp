/*
 * Feeds one sheet view from start to finish and passes its outcome to the session. Starting
 * flushes the editors, hands the view the session's game and clears the previous run's result.
 * Each pump then drains a few pending events: a files-made event collects the view's paths and
 * tells the session, and either event kind finishes the sheet.
 */
#include "shells/desktop/session/session_new_asset_sheet.h"

namespace klshell {
namespace {

constexpr int kMostEventsPerPump = 8;
constexpr int kFilesMade = 1;
constexpr int kClosed = 2;

}  // namespace

NewAssetSheet::NewAssetSheet(std::unique_ptr<NewAssetView> view, ProjectSession* session, const std::string& argument)
    : session_(session), view_(std::move(view)) {
  start(argument);
}

NewAssetSheet::~NewAssetSheet() {
  // The view lets go of the game here, before the members, and the view with them, are destroyed.
  if (view_) view_->setGame(nullptr);
}

void NewAssetSheet::start(const std::string& argument) {
  if (!view_) return;
  // The sheet sees the project as it is shown on screen.
  if (session_) session_->flushEditors();
  view_->setGame(session_ ? session_->game : nullptr);
  view_->start(argument);
  createdPaths_.clear();
  finished_ = false;
}

bool NewAssetSheet::pump() {
  if (!view_) return false;
  NewAssetEvent event;
  for (int taken = 0; taken < kMostEventsPerPump && view_->poll(event); ++taken) {
    if (event.kind == kClosed) {
      finished_ = true;
    } else if (event.kind == kFilesMade) {
      const std::string openPath = event.text;
      createdPaths_.clear();
      for (int i = 0; i < event.count; ++i)
        if (const char* path = view_->path(i)) createdPaths_.push_back(path);
      if (session_) session_->afterProjectChange(createdPaths_, openPath);
      finished_ = true;
    }
  }
  return !finished_;
}

bool NewAssetSheet::takeFont(const std::string& name, const std::vector<uint8_t>& bytes) {
  return view_ && view_->takeFile(name, bytes);
}

}  // namespace klshell
