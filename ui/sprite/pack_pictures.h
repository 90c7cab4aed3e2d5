// What the sprite pane shares across panes: what pack the open file belongs
// to, the Files pane's hand-overs (a pack picture whose Edit a Copy sheet
// should open by itself, a picture to draw over, replace or make in another
// style), and the note of pack pixels
// on the pixel clipboard that crediting a paste relies on.
#pragma once

#include <cstdint>
#include <string>

#include "project/credits/credits.h"

namespace klu::game {
class Session;
}

namespace klu::sprite {

struct PackPictureInfo {
  bool active = false;  // the other fields mean something only when set
  std::string packId;
  std::string alias;  // the project folder of the pack
  std::string packTitle;
  std::string author;
  std::string licence;
  std::string credit;
};

// The pack the project path belongs to; inactive for a project's own file.
PackPictureInfo packPictureInfo(const game::Session* session, const std::string& path);

// The Files pane's Edit a Copy… on a pack picture, waiting for a sprite pane
// showing that path; a later call replaces it.
void setPendingPackPicture(const std::string& path);
// True, and the request used up, when it names the path.
bool takePendingPackPicture(const std::string& path);
const std::string& pendingPackPicture();

// The Files pane's Draw, Replace With… and Use From Another Style… on a
// picture, each waiting for a sprite pane that shows exactly that file; a
// later request of the same kind replaces it.
void requestDraw(const std::string& path);
void requestReplace(const std::string& path);
void requestOtherStyle(const std::string& path);
const std::string& pendingDraw();
const std::string& pendingReplace();
const std::string& pendingOtherStyle();
bool takePendingDraw(const std::string& path);
bool takePendingReplace(const std::string& path);
bool takePendingOtherStyle(const std::string& path);

struct PackClipboardNote {
  bool active = false;
  uint64_t hash = 0;
  CreditSource source;
};
PackClipboardNote& packClipboardNote();
// FNV-1a 64 of the pixel clipboard: width and height (4 bytes each, low
// byte first), then the pixel bytes.
uint64_t pixelClipboardHash();

}  // namespace klu::sprite
