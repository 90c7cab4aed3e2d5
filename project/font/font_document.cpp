// The font document's content operations and its checked, undoable edits.
#include "project/font/font_document.h"

#include <utility>

#include "support/picture/png_image.h"
#include "support/text/split_text.h"

namespace klu::font {
namespace {

// The field a text edit names, null for the characters, the antialiasing
// flag and codes outside 10 to 13.
template <class Content>
auto textField(Content& content, uint8_t field) -> decltype(&content.source) {
  // As a template this serves reading and writing: a const document yields a const pointer, a
  // mutable one a pointer that performText can assign through.
  switch (field) {
    case kFieldSourceType: return &content.sourceType;
    case kFieldSource: return &content.source;
    case kFieldWeight: return &content.weight;
    case kFieldSlant: return &content.slant;
    default: return nullptr;
  }
}

// The same pattern for the integer settings. Null for a text field's code makes perform refuse a
// number edit aimed at the wrong kind of field.
template <class Content>
auto numberField(Content& content, uint8_t field) -> decltype(&content.size) {
  switch (field) {
    case kFieldLineHeight: return &content.lineHeight;
    case kFieldBaseline: return &content.baseline;
    case kFieldSize: return &content.size;
    default: return nullptr;
  }
}

// Covers the three metrics; the glyph's box in the atlas has no code here and cannot be changed by
// a metric edit.
template <class Glyph>
auto glyphField(Glyph& glyph, uint8_t field) -> decltype(&glyph.advance) {
  switch (field) {
    case kGlyphAdvance: return &glyph.advance;
    case kGlyphXoff: return &glyph.xoff;
    case kGlyphYoff: return &glyph.yoff;
    default: return nullptr;
  }
}

// Gives a field in the spelling that performText compares with, so an edit made from the current
// document matches when it is performed.
std::string fieldText(const FontDocument& document, uint8_t field) {
  if (const std::string* text = textField(document, field)) return *text;
  if (field == kFieldCharacters) return document.charactersText();
  if (field == kFieldAntialiasing) return document.antialiasing ? "true" : "false";
  return {};
}

// Lets applyEdits skip edits that would leave an undo step with no visible effect. A kEditNone
// edit is not skipped: it reaches perform, fails there and ends the group.
bool changesNothing(const FontEdit& edit) {
  switch (edit.kind) {
    case kEditText: return edit.oldText == edit.newText;
    case kEditNumber:
    case kEditGlyphMetric: return edit.oldValue == edit.newValue;
    case kEditGlyphPixels: return edit.pixels.empty();
    default: return false;
  }
}

}  // namespace

// Swaps every old and new pair whatever the kind, as the unused ones hold defaults. Performing the
// result checks for the new values and puts the old ones back.
FontEdit FontEdit::inverse() const {
  FontEdit back = *this;
  std::swap(back.oldText, back.newText);
  std::swap(back.oldValue, back.newValue);
  for (FontPixelChange& change : back.pixels) std::swap(change.oldColour, change.newColour);
  std::swap(back.before, back.after);
  return back;
}

FontDocument FontDocument::copy(const FontDocument& from) {
  FontDocument document;
  document.assignContent(from);
  return document;
}

// The cast assigns the content base alone, so the undo and redo stacks, the revisions and the
// flags of this document stay. The atlas and PNG are shared by pointer afterwards.
void FontDocument::assignContent(const FontContent& from) { static_cast<FontContent&>(*this) = from; }

void FontDocument::takeContent(FontContent&& from) { static_cast<FontContent&>(*this) = std::move(from); }

uint32_t FontDocument::pixel(int x, int y) const {
  if (!atlas || x < 0 || y < 0 || x >= imageWidth || y >= imageHeight) return 0;
  // Pixels are stored row by row: in an atlas 128 wide, (3, 2) is at 2 * 128 + 3 = 259.
  const size_t at = size_t(y) * size_t(imageWidth) + size_t(x);
  return at < atlas->size() ? (*atlas)[at] : 0;
}

const std::vector<uint8_t>& FontDocument::atlasPng() {
  static const std::vector<uint8_t> kNothing;
  if (atlasUnreadable) return kNothing;
  if (!pngCache || pngStale) {
    // The encoder is given the full width and height, so the buffer must hold exactly that many
    // pixels; otherwise the PNG is left empty.
    const bool whole = atlas && atlas->size() == size_t(imageWidth) * size_t(imageHeight);
    // Makes a new vector instead of refilling the old one, which copies and snapshots may still
    // share.
    pngCache = std::make_shared<std::vector<uint8_t>>(
        whole ? encodePng(atlas->data(), imageWidth, imageHeight) : std::vector<uint8_t>());
    pngStale = false;
  }
  return *pngCache;
}

std::string FontDocument::charactersText() const {
  std::string text;
  for (size_t i = 0; i < characters.size(); ++i) {
    if (i) text += ',';
    text += characters[i];
  }
  return text;
}

// Records the field's present value as the old one. If the field changes before the edit is
// performed, perform refuses it.
FontEdit makeTextEdit(const FontDocument& document, uint8_t field, const std::string& text) {
  FontEdit edit;
  edit.kind = kEditText;
  edit.field = field;
  edit.oldText = fieldText(document, field);
  edit.newText = text;
  return edit;
}

FontEdit makeNumberEdit(const FontDocument& document, uint8_t field, int32_t value) {
  FontEdit edit;
  edit.kind = kEditNumber;
  edit.field = field;
  const int32_t* current = numberField(document, field);
  // An unknown field records 0, but perform refuses it anyway because numberField gives null there
  // too.
  edit.oldValue = current ? *current : 0;
  edit.newValue = value;
  return edit;
}

FontEdit makeGlyphEdit(const FontDocument& document, int32_t codePoint, uint8_t field, int32_t value) {
  FontEdit edit;
  edit.kind = kEditGlyphMetric;
  edit.field = field;
  edit.codePoint = codePoint;
  const auto found = document.glyphs.find(codePoint);
  // A missing glyph leaves oldValue at 0; perform looks the glyph up again and refuses the edit.
  if (found != document.glyphs.end()) {
    if (const int32_t* current = glyphField(found->second, field)) edit.oldValue = *current;
  }
  edit.newValue = value;
  return edit;
}

bool FontDocument::performText(const FontEdit& edit) {
  if (std::string* text = textField(*this, edit.field)) {
    if (*text != edit.oldText) return false;
    *text = edit.newText;
    return true;
  }
  if (edit.field == kFieldCharacters) {
    // The list is compared in its joined form, such as "ascii,0-9", the same form makeTextEdit
    // recorded.
    if (charactersText() != edit.oldText) return false;
    characters = klu::splitNonEmpty(edit.newText, ',');
    return true;
  }
  if (edit.field == kFieldAntialiasing) {
    if ((antialiasing ? "true" : "false") != edit.oldText) return false;
    // Any text other than "true" turns antialiasing off.
    antialiasing = edit.newText == "true";
    return true;
  }
  return false;
}

bool FontDocument::performPixels(const FontEdit& edit) {
  const auto found = glyphs.find(edit.codePoint);
  if (found == glyphs.end()) return false;
  const FontGlyph& glyph = found->second;
  // This pass checks every change before the next one writes, so a mismatch halfway leaves the
  // atlas untouched. Positions are relative to the glyph's box: with the box at x 40, a change at
  // x 3 is atlas column 43.
  for (const FontPixelChange& change : edit.pixels) {
    if (change.x < 0 || change.y < 0 || change.x >= glyph.w || change.y >= glyph.h) return false;
    if (pixel(glyph.x + change.x, glyph.y + change.y) != change.oldColour) return false;
  }
  // Copies the atlas before writing if anyone else holds it; without this, painting here would
  // also alter document copies and the snapshots undo relies on. It comes after the checks, so a
  // refused edit copies nothing.
  if (atlas && atlas.use_count() > 1) atlas = std::make_shared<std::vector<uint32_t>>(*atlas);
  for (const FontPixelChange& change : edit.pixels) {
    const int64_t x = int64_t(glyph.x) + change.x, y = int64_t(glyph.y) + change.y;
    // The part of a box that lies outside the image reads as 0 in the check above and is skipped
    // here.
    if (!atlas || x < 0 || y < 0 || x >= imageWidth || y >= imageHeight) continue;
    const size_t at = size_t(y) * size_t(imageWidth) + size_t(x);
    if (at < atlas->size()) (*atlas)[at] = change.newColour;
  }
  pngStale = true;
  ++atlasRevision;
  return true;
}

bool FontDocument::perform(const FontEdit& edit) {
  bool done = false;
  switch (edit.kind) {
    case kEditText: done = performText(edit); break;
    case kEditNumber: {
      int32_t* value = numberField(*this, edit.field);
      done = value && *value == edit.oldValue;
      if (done) *value = edit.newValue;
      break;
    }
    case kEditGlyphMetric: {
      const auto found = glyphs.find(edit.codePoint);
      int32_t* value = found == glyphs.end() ? nullptr : glyphField(found->second, edit.field);
      done = value && *value == edit.oldValue;
      if (done) *value = edit.newValue;
      break;
    }
    case kEditGlyphPixels: done = performPixels(edit); break;
    case kEditWholeFont:
      // A whole-font edit has no old value to compare with; it needs just the snapshot to put in
      // place. To be undoable it must carry `before` as well, since inverse moves that into
      // `after`.
      done = edit.after != nullptr;
      if (done) {
        assignContent(*edit.after);
        // A snapshot has no stale flag of its own, so a PNG it carries is taken to match its
        // pixels; without one, atlasPng encodes anew.
        pngStale = !edit.after->pngCache;
        ++atlasRevision;
      }
      break;
    default: break;
  }
  // Counts upwards for undo and redo too, so an equal revision means nothing was performed in
  // between.
  if (done) ++revision;
  return done;
}

bool FontDocument::applyEdits(const FontEditGroup& edits) {
  FontEditGroup group;
  for (const FontEdit& edit : edits) {
    if (changesNothing(edit)) continue;
    // Edits performed before the failing one stay in effect and are recorded, so undo can take
    // them back.
    if (!perform(edit)) break;
    group.push_back(edit);
  }
  // Returns before the redo stack is cleared, so a group that changed nothing does not cost the
  // user their redo steps.
  if (group.empty()) return false;
  // With 100 steps stored the oldest goes first, which keeps the stack at 100 after the push.
  if (undoStack.size() >= kFontUndoLimit) undoStack.erase(undoStack.begin());
  undoStack.push_back(std::move(group));
  // The redo steps expect the values from before this change, so they can no longer be relied on
  // to match.
  redoStack.clear();
  return true;
}

bool FontDocument::applyEdit(const FontEdit& edit) { return applyEdits(FontEditGroup{edit}); }

bool FontDocument::undo() {
  if (undoStack.empty()) return false;
  FontEditGroup group = std::move(undoStack.back());
  undoStack.pop_back();
  // Runs backwards because each edit's old value may rest on the one before it. For a size taken
  // from 8 to 10 and then to 12, undo must restore 10 first; starting with the first edit would
  // look for 10, find 12 and be refused.
  for (auto it = group.rbegin(); it != group.rend(); ++it) perform(it->inverse());
  // The group is kept in its original direction, so redo can perform it as it stands.
  redoStack.push_back(std::move(group));
  return true;
}

bool FontDocument::redo() {
  if (redoStack.empty()) return false;
  FontEditGroup group = std::move(redoStack.back());
  redoStack.pop_back();
  for (const FontEdit& edit : group) perform(edit);
  // Needs no limit check: undo and redo move a step from one stack to the other, so their total
  // does not grow.
  undoStack.push_back(std::move(group));
  return true;
}

}  // namespace klu::font
