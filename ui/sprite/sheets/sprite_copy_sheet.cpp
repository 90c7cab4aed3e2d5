// The Edit a Copy sheet of a pack picture: the frame it offers, the name it
// proposes, the lines of the game that would point at the copy, and making
// the copy as one undoable project change that the pane then opens.
#include <algorithm>
#include <string>

#include "project/assets/asset_names.h"
#include "project/assets/asset_registry.h"
#include "project/session/session.h"
#include "ui/sprite/sprite_view.h"

namespace klu::sprite {

namespace {

// Keeps the state of one sheet in copySheet and turns it into a packs::CopyRequest whenever the
// packs code is asked something. Opening resets that state, settles the frame, then the name, then
// the places that would be repointed; the order matters because each step reads the one before.
// Changing the name or the frame choice clears the last error and looks the places up again.
// Making the copy closes the sheet on success and leaves it open with an error on failure.
bool fillFrame(int32_t out[4], const PixelRect& r, int32_t width, int32_t height) {
  if (r.empty() || (r.x0 <= 0 && r.y0 <= 0 && r.x1 >= width && r.y1 >= height)) return false;
  out[0] = r.x0;
  out[1] = r.y0;
  out[2] = r.width();
  out[3] = r.height();
  return true;
}

}  // namespace

// The first source that applies wins: a single selected tile, the selection's bounds, the current
// frame, then the cell under (x, y). False means there is nothing smaller than the whole picture
// to offer, and out is then left untouched.
bool SpriteView::findCopyFrame(int32_t out[4], int x, int y) const {
  const SpriteDocument& d = document;
  PixelRect r{};
  const int32_t g = d.gridSize;
  const int32_t columns = g > 0 ? std::max(1, d.width / g) : 1, rows = g > 0 ? std::max(1, d.height / g) : 1;
  if (selectedTiles.size() == 1) {
    r = d.cellRect(int32_t(selectedTiles[0]));
  } else if (!d.selection.empty()) {
    r = d.selection.bounds;
  } else if (!d.currentFrameRect().empty()) {
    r = d.currentFrameRect();
  } else if (x >= 0 && y >= 0 && g > 0 && (d.width / g >= 2 || d.height / g >= 2) && x / g < columns &&
             y / g < rows) {
    // Cells count row by row. With a 16 pixel grid on a 64 pixel wide picture there are 4 columns,
    // so (20, 35) is row 2, column 1, cell 9.
    r = d.cellRect((y / g) * columns + x / g);
  }
  return fillFrame(out, r, d.width, d.height);
}

packs::CopyRequest SpriteView::copyRequest() const {
  packs::CopyRequest request;
  request.path = file;
  request.oneFrame = copySheet.frameOnly;
  std::copy_n(copySheet.frame, 4, request.frame);
  request.name = copySheet.name;
  request.repoint = true;
  return request;
}

void SpriteView::openCopySheet(int x, int y) {
  if (!readOnly.active || !session || !session->assets()) return;
  closeResizeSheet();
  closeExportSheet();
  CopySheet& s = copySheet;
  s = CopySheet{};
  s.open = true;
  s.frameOffered = s.frameOnly = findCopyFrame(s.frame, x, y);
  packs::CopyRequest request = copyRequest();
  request.name.clear();
  s.name = packs::copyName(*session, request);
  if (s.frameOnly && !s.name.empty()) {
    std::string stem, suffix;
    game::splitAssetName(s.name, stem, suffix);
    const int32_t g = document.gridSize;
    // Numbers the copy after the cell holding the frame's top left corner: a frame at (16, 32)
    // with a 16 pixel grid and 4 columns adds " 9" to the stem.
    const int32_t cell = g > 0 ? (s.frame[1] / g) * std::max(1, document.width / g) + s.frame[0] / g : 0;
    s.name = session->assets()->freeName(stem + " " + std::to_string(cell), suffix, std::string());
  }
  refreshCopyPlaces();
  focusId = 0;
  redraw = relayout = 1;
}

void SpriteView::closeCopySheet() {
  if (!copySheet.open) return;
  copySheet.open = false;
  // Drops a name entry still under way; text input for other purposes is left alone.
  if (textInputPurpose == kTextCopyName) textInputPurpose = kTextNone;
  focusId = 0;
  redraw = relayout = 1;
}

void SpriteView::refreshCopyPlaces() {
  copySheet.places.clear();
  if (session && session->assets()) copySheet.places = packs::copyPlaces(*session, copyRequest());
  redraw = relayout = 1;
}

void SpriteView::makeCopy() {
  if (!session || !session->assets()) return;
  packs::CopyRequest request = copyRequest();
  // Repointing needs both the user's choice and at least one place to change.
  request.repoint = copySheet.repoint && !copySheet.places.empty();
  std::string message;
  const std::string made = packs::copyFromPack(*session, request, &message);
  if (!made.empty()) {
    closeCopySheet();
    postRequest(4, made.c_str(), "");
    return;
  }
  copySheet.error = message.empty() ? std::string(spriteText("The copy couldn't be made.")) : message;
  redraw = relayout = 1;
}

void SpriteView::commitCopyName(const std::string& text) {
  // An empty entry keeps the former name.
  if (text.empty() || !copySheet.open) return;
  copySheet.name = text;
  copySheet.error.clear();
  refreshCopyPlaces();
}

bool SpriteView::onCopySheetAction(const Element& el) {
  CopySheet& s = copySheet;
  switch (el.command) {
    case 51:
      // Negative coordinates rule out the cell under the pointer, leaving the selection or the
      // current frame.
      openCopySheet(-1, -1);
      return true;
    case 52:
      if (!s.open) return false;
      askText(kTextCopyName, 0, el.rect, s.name.c_str(), spriteText("Name"));
      redraw = 1;
      return true;
    case 53:
    case 54:
      if (!s.open) return false;
      s.frameOnly = el.command == 53;
      s.error.clear();
      refreshCopyPlaces();
      return true;
    case 55:
      if (!s.open) return false;
      s.repoint = !s.repoint;
      redraw = relayout = 1;
      return true;
    case 56:
      closeCopySheet();
      return true;
    case 57:
      if (!s.open) return false;
      makeCopy();
      return true;
    default:
      return false;
  }
}

bool SpriteView::onCopySheetInput(const KLUEvent* e) {
  return sheetInput(e, 56, &SpriteView::makeCopy, &SpriteView::closeCopySheet);
}

}  // namespace klu::sprite
