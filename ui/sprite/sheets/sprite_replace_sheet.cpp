// Replacing the open picture with a picture of the person's own: the
// shell's picked file or decoded pixels, the same size replaced at once,
// another size through the Replace sheet's Scale to Fit or Keep Size; the
// swap note with Undo, the reload when the file changes in the project,
// and the Files pane's Replace With… once the pane shows that file.
#include <algorithm>
#include <cmath>
#include <string>

#include "project/art/picture_replacement.h"
#include "project/assets/asset_names.h"
#include "project/assets/asset_registry.h"
#include "project/assets/import_batch.h"
#include "project/session/session.h"
#include "support/fnv1a.h"
#include "support/picture/png_image.h"
#include "ui/paint/painter.h"
#include "ui/paint/text_wrapping.h"
#include "ui/sprite/format_text.h"
#include "ui/sprite/redraw_key.h"
#include "ui/sprite/sprite_view.h"
#include "ui/theme/theme_colours.h"
#include "ui/theme/ui_fonts.h"

namespace klu::sprite {

namespace {

// Ties the note's elements to its layer and to the state key that drawNote hashes.
constexpr int kNoteGroup = 41;
constexpr unsigned kMaxPictureSide = 4096;

// Cuts at the last slash of either kind, so art\cat.png and art/cat.png both give cat.png; a null
// path gives an empty name.
std::string baseName(const char* path) {
  const std::string p = path ? path : "";
  const size_t cut = p.find_last_of("/\\");
  return cut == std::string::npos ? p : p.substr(cut + 1);
}

}  // namespace

// Returns 1 when the bytes decode as PNG, even if takePicture then has no open file to replace.
// Returns 2 when they do not decode but the name is unknown, a PNG or a picture kind that needs
// decoding, and 0 for empty or oversized input and for other known kinds.
int SpriteView::takePictureFile(const char* path, const uint8_t* bytes, size_t size) {
  // decodePng takes the size as an int, so a larger one must be refused before the cast.
  if (!bytes || size == 0 || size > size_t(INT32_MAX)) return 0;
  std::shared_ptr<std::vector<uint32_t>> pixels;
  int w = 0, h = 0;
  if (decodePng(bytes, int(size), pixels, &w, &h)) {
    takePicture(baseName(path), std::move(*pixels), w, h);
    return 1;
  }
  const int kind = game::importKind(baseName(path));
  return kind == game::kImportUnknown || kind == game::kImportPng || kind == game::kImportDecodedPicture ? 2 : 0;
}

bool SpriteView::takePictureRgba(const char* path, const uint8_t* rgba, unsigned width, unsigned height) {
  if (!rgba || width < 1 || width > kMaxPictureSide || height < 1 || height > kMaxPictureSide) return false;
  std::vector<uint32_t> pixels(size_t(width) * height);
  for (size_t i = 0; i < pixels.size(); ++i) {
    const uint8_t* p = rgba + i * 4;
    // Packs red into the top byte and alpha into the lowest: opaque red becomes 0xFF0000FF. A
    // fully transparent pixel becomes 0 whatever its colour, so hidden colours cannot make two
    // equal-looking pictures differ.
    pixels[i] = p[3] == 0 ? 0u : uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
  }
  takePicture(baseName(path), std::move(pixels), int(width), int(height));
  return true;
}

// Takes over the pixels and either replaces the file at once, when the sizes match, or opens the
// Replace sheet. It does nothing without a session, an open file or a readable PNG header in the
// project.
void SpriteView::takePicture(std::string pictureName, std::vector<uint32_t>&& pixels, int width, int height) {
  if (!session || file.empty() || pixels.empty()) return;
  const std::vector<uint8_t>* bytes = session->fileBytes(file);
  int fileWidth = 0, fileHeight = 0;
  if (!bytes || !art::pngHeaderSize(*bytes, &fileWidth, &fileHeight)) return;
  // The size compared is that of the file in the project, not of the open document. With equal
  // sizes there is nothing to scale, so the call passes true for keeping the size.
  if (width == fileWidth && height == fileHeight) {
    if (art::replacePicture(*session, file, pixels, width, height, true)) replaced(pictureName);
    return;
  }
  // The other sheets close first so that the Replace sheet does not open on top of them.
  closeResizeSheet();
  closeStyleSheet();
  ReplaceSheet& s = replaceSheet;
  // Starts from defaults, so a choice or preview from an earlier picture does not carry over.
  s = ReplaceSheet{};
  s.open = true;
  s.pictureName = std::move(pictureName);
  s.picture = std::move(pixels);
  s.pictureWidth = width;
  s.pictureHeight = height;
  s.fileWidth = fileWidth;
  s.fileHeight = fileHeight;
  s.cutInCells = art::hasSeveralCells(*session, file);
  s.current = document.flattened();
  updateReplacePreview();
  focusId = 0;
  redraw = relayout = 1;
}

// Has to run after every change of keepSize, since the preview pixels and their size both depend
// on it.
void SpriteView::updateReplacePreview() {
  ReplaceSheet& s = replaceSheet;
  int w = 0, h = 0;
  s.preview = art::fitPixels(s.picture, s.pictureWidth, s.pictureHeight, s.fileWidth, s.fileHeight, s.keepSize, &w, &h);
  s.previewWidth = w;
  s.previewHeight = h;
  ++s.previewGeneration;
  redraw = relayout = 1;
}

void SpriteView::applyReplace() {
  ReplaceSheet& s = replaceSheet;
  if (!session || !s.open) return;
  // Copied because closeReplaceSheet resets the whole sheet, and s refers to that same object.
  const std::string pictureName = s.pictureName;
  const bool ok = art::replacePicture(*session, file, s.picture, s.pictureWidth, s.pictureHeight, s.keepSize);
  // The sheet closes whether or not the replacement worked; the note appears only if it did.
  closeReplaceSheet();
  if (ok) replaced(pictureName);
}

void SpriteView::replaced(const std::string& pictureName) {
  const TextArg args[2] = {{"file", file}, {"picture", pictureName}};
  // Runs after the replacement is done, so the change count that showNote records already includes
  // it. That is what lets Undo recognise this swap as the latest change.
  showNote(formatText(spriteText("{file} replaced with {picture}"), args, args + 2));
  followFile();
}

void SpriteView::followFile() {
  const std::vector<uint8_t>* png = session ? session->fileBytes(file) : nullptr;
  if (!png) return;
  std::string stem, suffix;
  game::splitAssetName(file, stem, suffix);
  // Swaps the suffix for the metadata ending: with suffix .png, cat.png looks up cat.meta.json. A
  // null result is passed on, and fileChanged reads it as empty metadata.
  fileChanged(*png, session->fileBytes(file.substr(0, file.size() - suffix.size()) + ".meta.json"));
}

void SpriteView::closeReplaceSheet() {
  if (!replaceSheet.open) return;
  replaceSheet = ReplaceSheet{};
  focusId = 0;
  redraw = relayout = 1;
}

void SpriteView::askForPicture() {
  if (session && !readOnly.active) postRequest(1, "image", "");
}

bool SpriteView::onArtAction(const Element& el) {
  switch (el.command) {
    case 67:
      askForPicture();
      return true;
    case 68:
      drawOverPlaceholder();
      return true;
    case 69:
      removeReferenceWithNote();
      return true;
    case 70:
    case 71:
      // A click left over after the sheet closed is still consumed, but must not write into the
      // reset state.
      if (!replaceSheet.open) return true;
      replaceSheet.keepSize = el.command == 71;
      updateReplacePreview();
      return true;
    case 72:
      closeReplaceSheet();
      return true;
    case 73:
      applyReplace();
      return true;
    case 74:
      if (styleSheet.open && el.tag >= 0 && size_t(el.tag) < styleSheet.styles.size()) {
        styleSheet.chosenStyle = int32_t(styleSheet.styles[size_t(el.tag)]);
        redraw = relayout = 1;
      }
      return true;
    case 75:
      if (styleSheet.open) anotherSeed(el.tag);
      return true;
    case 76:
      closeStyleSheet();
      return true;
    case 77:
      applyStyle();
      return true;
    case 78: {
      game::AssetRegistry* registry = session ? session->assets() : nullptr;
      // Undo runs only while the change count still equals the note's mark. If the mark is 5 and a
      // later change made the count 6, undo would take back that later change instead, so it is
      // not called. The note goes away in either case.
      const bool undone = registry && note.mark != 0 && registry->changeCount() == note.mark && registry->undo();
      note = SwapNote{};
      if (undone) followFile();
      redraw = relayout = 1;
      return true;
    }
    default:
      return el.command >= 67 && el.command <= 78;
  }
}

bool SpriteView::onSheetInput(const KLUEvent* e) {
  return sheetInput(e, 72, &SpriteView::applyReplace, &SpriteView::closeReplaceSheet);
}

// Compares decoded pixels with the flattened document, not the bytes, because the same picture can
// be encoded as different PNG bytes.
bool SpriteView::matchesFile(const std::vector<uint8_t>& png) {
  if (png.empty() || png.size() > size_t(INT32_MAX)) return false;
  std::shared_ptr<std::vector<uint32_t>> pixels;
  int w = 0, h = 0;
  if (!decodePng(png.data(), int(png.size()), pixels, &w, &h) || w != document.width || h != document.height) {
    return false;
  }
  return document.flattened() == *pixels;
}

void SpriteView::fileChanged(const std::vector<uint8_t>& png, const std::vector<uint8_t>* meta) {
  placeholder.key = 0;
  redraw = relayout = 1;
  // Reloading during a stroke would swap the document under it, and reloading identical pixels
  // would discard document state for nothing.
  if (stroke.active || matchesFile(png)) return;
  // A load that fails would leave a blank picture: bytes that are no PNG keep the document as it is.
  std::shared_ptr<std::vector<uint32_t>> pixels;
  int w = 0, h = 0;
  if (png.size() > size_t(INT32_MAX) || !decodePng(png.data(), int(png.size()), pixels, &w, &h)) return;
  // The counters are kept across the load and put back before changed() runs. exportBytes and
  // exportStripTexture hash the generation, and a counter restarted by a load could repeat a value
  // they have already seen.
  const int32_t generation = document.generation, metaGeneration = document.metaGeneration;
  const std::string metaText = meta ? std::string(meta->begin(), meta->end()) : std::string();
  if (document.load(png.data(), png.size(), metaText.data(), metaText.size())) {
    loadedPng = png;
    loadedMeta = metaText;
    document.generation = generation;
    document.metaGeneration = metaGeneration;
    changed();
  }
  redraw = relayout = 1;
}

void SpriteView::followProject() {
  // While editing, this returns before the revision is recorded, so the change is still noticed on
  // the first call after the editing ends.
  if (!session || file.empty() || session->revision() == followedRevision || editing()) return;
  followedRevision = session->revision();
  const std::vector<uint8_t>* png = session->fileBytes(file);
  // The bytes it loaded are no proof it shows them: an undo elsewhere may bring them back after an edit here.
  if (!png) return;
  // The editor's own saves come back as bytes it already shows: decoded once, then known by their hash.
  const uint64_t hash = fnv1a64(std::string_view(reinterpret_cast<const char*>(png->data()), png->size()));
  if (hash == followedHash) return;
  followedHash = hash;
  followFile();
}

void SpriteView::showNote(const std::string& text) {
  note = SwapNote{};
  note.text = text;
  // A mark of 0 means there is nothing to undo, and layoutNote then leaves the button out.
  note.mark = session && session->assets() ? session->assets()->changeCount() : 0;
  placeholder.key = 0;
  redraw = relayout = 1;
}

// Places the note at the canvas's bottom right and picks one of three shapes: one line, two lines
// beside the Undo button, or a card with the button below the text. An empty rect tells drawNote
// there is nothing to draw.
void SpriteView::layoutNote() {
  note.rect = Rect{};
  note.lines.clear();
  note.card = false;
  if (!session || note.text.empty()) return;
  game::AssetRegistry* registry = session->assets();
  const bool showUndo = registry && note.mark != 0 && registry->changeCount() == note.mark &&
                        registry->undoGroupCount() > 0;
  Painter p(nullptr, theme, measure, touch);
  const FontSpec role4 = uiFont(4, touch);
  const float row = uiMetrics(touch)[0];
  const float undoWidth = showUndo ? std::ceil(p.buttonWidth(2, spriteText("Undo"), false, false)) + 6 : 0;
  const float textWidth = std::ceil(p.measureString(role4, note.text.c_str()).width);
  const float right = canvasArea.right - 12, leftLimit = canvasArea.left + 12;
  float bottom = canvasArea.bottom - 12;
  // The 26 is the padding around the text. With right = 788, a text of 300 and an Undo part of 60,
  // the note starts at 402.
  float x = std::max(leftLimit, right - undoWidth - textWidth - 26);
  // If the note would touch the edit bar it first starts to the right of it. When that leaves too
  // little room for one line, it moves above the bar and may use the full canvas width.
  if (editBar.right > editBar.left && x < editBar.right + 8) {
    x = editBar.right + 8;
    if (right - x < undoWidth + textWidth + 26) {
      x = leftLimit;
      bottom = editBar.top - 8;
    }
  }
  const float available = right - x - undoWidth - 26;
  const TextMetrics t = p.measureString(role4, "Ag");
  const float lineHeight = std::ceil(t.ascent + t.descent);
  note.lines = textWidth <= available ? std::vector<std::string>{note.text}
                                      : wrapAndFit(p, role4, note.text.c_str(), available, 2);
  bool tooWide = false;
  // Wrapping can still leave a line wider than the space, for instance a long file name without
  // breaks, so the lines are measured again.
  for (const std::string& line : note.lines) tooWide = tooWide || p.measureString(role4, line.c_str()).width > available;
  if (showUndo && tooWide) {
    note.card = true;
    // Without the button beside it the text gets the full width less 14 on each side, and up to
    // three lines.
    note.lines = wrapAndFit(p, role4, note.text.c_str(), right - x - 28, 3);
  }
  const float n = float(std::max<size_t>(1, note.lines.size()));
  const float top = note.card ? bottom - 12 - (lineHeight + 2) * n - row - 6
                              : bottom - (row + 12) - (lineHeight + 2) * (n - 1);
  note.rect = {x, top, right, bottom};
  addElement(-1, 16, "sprite.swap.note", note.text.c_str(), note.rect, kNoteGroup, 0, 0, 0, false);
  if (showUndo) {
    // In a card the button sits 6 above the bottom edge; otherwise it is centred on the note's
    // height.
    const float cy = note.card ? bottom - 6 - row / 2 : (top + bottom) / 2;
    addElement(-1, kRoleButton, "sprite.swap.undo", spriteText("Undo"),
               {right - 6 - (undoWidth - 6), cy - row / 2, right - 6, cy + row / 2}, kNoteGroup, 78, 0, 0);
  }
}

void SpriteView::drawNote() {
  const Rect& r = note.rect;
  if (note.text.empty() || r.right <= r.left) return;
  const uint64_t key = redrawKey(fnv1a64(note.text), lastLayoutKey, stateKey(kNoteGroup), dark);
  bool fresh = false;
  // The layer is 16 larger on each side so that the shadow is not cut off at the note's edge.
  const Rect withShadow{r.left - 16, r.top - 16, r.right + 16, r.bottom + 16};
  CommandBuffer* list = layer(kNoteGroup, key, 0, &withShadow, &fresh);
  if (!fresh) return;
  Painter p(list, theme, measure, touch);
  const FontSpec role4 = uiFont(4, touch);
  p.shadow(r.left, r.top, r.right, r.bottom, 12);
  list->rect(r.left, r.top, r.right, r.bottom, 12, theme[kOverlay]);
  list->rectMarked(r.left, r.top, r.right, r.bottom, 12, theme[kHairline]);
  const TextMetrics t = p.measureString(role4, "Ag");
  const float lineHeight = std::ceil(t.ascent + t.descent);
  const Element* undo = nullptr;
  for (const Element& e : elements)
    if (e.group == kNoteGroup && e.command == 78) undo = &e;
  const bool block = note.card || note.lines.size() >= 2;
  // A single line stops 6 short of the Undo button. In a block the lines are already wrapped to
  // their space, so the right padding is the limit.
  const float clip = block || !undo ? r.right - 14 : undo->rect.left - 6;
  float y = block ? r.top + 12 + t.ascent
                  : (r.top + r.bottom) / 2 - (lineHeight + 2) * float(note.lines.size() - 1) / 2 - lineHeight / 2 + t.ascent;
  char cut[1024];
  for (const std::string& line : note.lines) {
    p.text(r.left + 14, y, role4, 0, ellipsize(p, role4, line.c_str(), clip - r.left - 14, cut, sizeof cut),
           theme[kText]);
    y += lineHeight + 2;
  }
  if (undo) {
    p.button(undo->rect.left, undo->rect.top, undo->rect.right, undo->rect.bottom, 2, elements.text(undo->label), 0,
             elementState(*undo), false);
  }
}

}  // namespace klu::sprite
