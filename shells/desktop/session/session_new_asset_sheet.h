// The shell's owner of the New Asset sheet (a script, image, tileset,
// tilemap, sound or font made from a template): it starts the sheet's view
// on the open project with the editors' edits written in, hands it a picked
// font file, and turns the view's events into the session's reaction to the
// new files. The window keeps at most one and pumps it every frame.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "shells/desktop/session/session_project.h"

namespace klshell {

// One event of the sheet's view.
struct NewAssetEvent {
  int kind = 0;        // 1 files made, 2 closed without making anything
  int count = 0;       // for kind 1: the paths made
  std::string text;    // for kind 1: the project path to open
};

// The sheet's view as the core makes it.
class NewAssetView {
 public:
  virtual ~NewAssetView() = default;
  virtual void setGame(KLUGame* game) = 0;
  // The argument of the New Asset command, read by the view.
  virtual void start(const std::string& argument) = 0;
  virtual bool poll(NewAssetEvent& out) = 0;
  // A path the last files-made event made; null past the end.
  virtual const char* path(int index) = 0;
  virtual bool takeFile(const std::string& name, const std::vector<uint8_t>& bytes) = 0;
};

class NewAssetSheet {
 public:
  // A null view leaves the sheet inert: pump answers false and the window closes it.
  NewAssetSheet(std::unique_ptr<NewAssetView> view, ProjectSession* session, const std::string& argument);
  ~NewAssetSheet();
  NewAssetSheet(const NewAssetSheet&) = delete;
  NewAssetSheet& operator=(const NewAssetSheet&) = delete;

  void start(const std::string& argument);
  // Handles up to 8 pending events; false once finished or without a view.
  bool pump();
  bool takeFont(const std::string& name, const std::vector<uint8_t>& bytes);

  const std::vector<std::string>& createdPaths() const { return createdPaths_; }
  bool finished() const { return finished_; }

 private:
  ProjectSession* session_;
  std::unique_ptr<NewAssetView> view_;
  std::vector<std::string> createdPaths_;
  bool finished_ = false;
};

}  // namespace klshell
