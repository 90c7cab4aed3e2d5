/*
 * Turns clicks, menu picks, typed text and canvas commands into changes of the font document, and
 * builds the status line and the layout key. Small metric steps go straight to applyEdit, while a
 * new size, character set or smoothing passes through remake, which renders the font again when
 * its TrueType source is loaded. Undo and redo run through undoRedo. These paths end in
 * ensureSelection, which asks for a new layout and drawing and moves the selection when its glyph
 * is gone.
 */
#include "ui/font/font_view.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "support/fnv1a.h"
#include "support/l10n/l10n.h"
#include "ui/font/font_texts.h"
#include "ui/sprite/redraw_key.h"

namespace klu::font {

// Surrogates (D800 to DFFF) and values from 110000 up give an empty string. U+20AC takes the
// three-byte branch and becomes E2 82 AC.
std::string utf8Of(uint32_t c) {
  std::string out;
  if (c < 0x80) {
    out += char(c);
  } else if (c < 0x800) {
    out += char(0xC0 | (c >> 6));
    out += char(0x80 | (c & 63));
  } else if (c < 0x10000) {
    if (c >= 0xD800 && c < 0xE000) return {};
    out += char(0xE0 | (c >> 12));
    out += char(0x80 | ((c >> 6) & 63));
    out += char(0x80 | (c & 63));
  } else if (c < 0x110000) {
    out += char(0xF0 | (c >> 18));
    out += char(0x80 | ((c >> 12) & 63));
    out += char(0x80 | ((c >> 6) & 63));
    out += char(0x80 | (c & 63));
  }
  return out;
}

std::string characterSetLabel(const std::string& name) {
  if (name == "ascii") return fontText("A–Z, 0–9 and signs");
  if (name == "latin_extended") return fontText("Accents");
  if (name == "from_scripts") return fontText("Used in my code");
  return name;
}

// An index outside 0 to 3 falls to the last label, so a bad index can't read past the table.
const char* metricLabel(int index) {
  static const char* const kLabels[5] = {"Line height", "Baseline", "Advance", "Left", "Top"};
  return fontText(kLabels[index >= 0 && index < 4 ? index : 4]);
}

FontView::FontView() {
  document.load(nullptr, 0, nullptr, 0, nullptr, 0, nullptr);
  badge.set("font");
}

FontView::~FontView() = default;

const char* FontView::title() { return fontText("Font"); }

// The flags are set before the early return, so callers rely on this for a repaint even when the
// selection stands. A missing glyph is replaced by 65 ('A') if the font has it, otherwise by the
// first glyph; an empty font keeps the old code point.
void FontView::ensureSelection() {
  relayout = redraw = 1;
  if (document.glyphs.empty() || document.glyphs.count(int32_t(selectedCodePoint))) return;
  selectedCodePoint = document.glyphs.count(65) ? 65u : uint32_t(document.glyphs.begin()->first);
}

void FontView::selectGlyph(uint32_t c) {
  if (!document.glyphs.count(int32_t(c)) || c == selectedCodePoint) return;
  selectedCodePoint = c;
  // Zero zoom asks the next draw to fit the canvas again.
  zoom = 0;
  panX = panY = 0;
  ensureSelection();
}

// The selection is checked even when the document refuses the edit, since a successful one may
// have replaced the glyphs.
bool FontView::applyEdit(const FontEdit& edit) {
  const bool done = document.applyEdits({edit});
  ensureSelection();
  return done;
}

void FontView::undoRedo(bool redo) {
  // The stroke ends uncommitted before the document steps, so its pixels don't mix with the state
  // that undo or redo brings back.
  endStroke(false);
  if (redo) {
    document.redo();
  } else {
    document.undo();
  }
  ensureSelection();
}

// Takes every field as text: a decimal number for the size, "true" or anything else for smoothing,
// a comma-separated list for character sets. Without source bytes only the field itself is edited;
// with them the change is made on a copy, and the document builds one edit from that copy, so a
// failed build leaves the document as it was.
void FontView::remake(uint8_t field, const std::string& text) {
  if (!sourceUsable()) {
    applyEdit(field == kFieldSize ? makeNumberEdit(document, field, int32_t(std::atoi(text.c_str())))
                                  : makeTextEdit(document, field, text));
    return;
  }
  FontDocument base = FontDocument::copy(document);
  if (field == kFieldCharacters) {
    base.characters.clear();
    size_t start = 0;
    while (start <= text.size()) {
      // With no comma left, find gives npos, which min turns into the text's end; start then
      // passes the size and the loop stops. Empty pieces, as in "a,,b", are skipped.
      const size_t comma = std::min(text.find(',', start), text.size());
      if (comma > start) base.characters.push_back(text.substr(start, comma - start));
      start = comma + 1;
    }
  } else if (field == kFieldAntialiasing) {
    base.antialiasing = text == "true";
  } else if (field == kFieldSize) {
    base.size = int32_t(std::atoi(text.c_str()));
  }
  const FontEdit edit = document.buildFromTrueType(base, document.sourceBytes, "");
  if (edit.kind != kEditNone) applyEdit(edit);
}

bool FontView::importFont(const char* fileName, const uint8_t* bytes, size_t length) {
  if (!bytes || length == 0) return false;
  std::string name = fileName ? fileName : "";
  const size_t dot = name.rfind('.');
  // "Foo.TTF" gives "ttf" after the lowering below, and a name without a dot counts as "ttf" too.
  std::string extension = dot == std::string::npos ? "ttf" : name.substr(dot + 1);
  for (char& ch : extension)
    if (ch >= 'A' && ch <= 'Z') ch = char(ch - 'A' + 'a');
  // The shared copy lets the source bytes outlive the caller's buffer.
  auto copy = std::make_shared<std::vector<uint8_t>>(bytes, bytes + length);
  const FontEdit edit = document.buildFromTrueType(document, copy, extension);
  if (edit.kind == kEditNone) return false;
  applyEdit(edit);
  zoom = 0;
  return true;
}

std::string FontView::statusText() const {
  const int64_t count = int64_t(document.glyphs.size());
  char glyphs[64];
  const L10nArg c{"count", true, "", count};
  l10n_format(glyphs, sizeof glyphs,
              l10n_lookup_plural(fnv1a64("{count} glyph"), "{count} glyph", "{count} glyphs", uint64_t(count)), &c, 1);
  // Without cached PNG data the atlas counts as one byte per pixel. The sum below rounds up to
  // whole KB: 1025 bytes show as 2, and 0 stays 0.
  const uint64_t bytes = document.pngCache ? document.pngCache->size()
                         : document.atlas  ? uint64_t(document.imageWidth) * uint64_t(document.imageHeight)
                                           : 0;
  const L10nArg args[5] = {{"size", true, "", document.size},
                           {"glyphs", false, glyphs, 0},
                           {"width", true, "", document.atlasWidth},
                           {"height", true, "", document.atlasHeight},
                           {"kb", true, "", int64_t((bytes + 1023) / 1024)}};
  char out[160];
  l10n_format(out, sizeof out, fontText("{size} px · {glyphs} · {width} × {height} atlas · {kb} KB"), args, 5);
  return out;
}

// Hashes the state that the layout depends on, so an equal key means the layout can stay. Both
// strings go in with their closing zero, which keeps "ab" + "c" apart from "a" + "bc".
uint64_t FontView::layoutKey() const {
  uint64_t h = sprite::redrawKey(kFnv1aOffsetBasis, width, height, touch, headerHidden, document.revision,
                                 selectedCodePoint, eraser, sourceUsable(), uint32_t(document.scriptTexts.size()));
  h = fnv1a64(std::string_view(badge.c_str(), std::char_traits<char>::length(badge.c_str()) + 1), h);
  return fnv1a64(std::string_view(sampleText.c_str(), sampleText.size() + 1), h);
}

bool FontView::loadFont(const char* json, size_t jsonSize, const uint8_t* png, size_t pngSize, const uint8_t* source,
                        size_t sourceSize, const char* sourceExtension) {
  // Dropped before loading, because its pixel changes belong to the old document.
  stroke = FontStroke{};
  const bool ok = document.load(json, jsonSize, png, pngSize, source, sourceSize, sourceExtension);
  zoom = 0;
  ensureSelection();
  return ok;
}

void FontView::setScript(const std::string& path, const char* text, size_t length) {
  if (text) {
    scriptsByPath[path].assign(text, length);
  } else {
    scriptsByPath.erase(path);
  }
  // Rebuilt from the path-sorted map, so the order doesn't depend on which script arrived first.
  document.scriptTexts.clear();
  for (const auto& [p, t] : scriptsByPath) document.scriptTexts.push_back(t);
  ensureSelection();
}

bool FontView::editAction(int action) {
  // An empty stack is refused here, before undoRedo could end a running stroke.
  if ((action != 0 && action != 1) || (action == 0 ? document.undoStack : document.redoStack).empty()) return false;
  undoRedo(action == 1);
  redraw = relayout = 1;
  return true;
}

int FontView::editState() const {
  return (document.undoStack.empty() ? 0 : 1) | (document.redoStack.empty() ? 0 : 2);
}

int FontView::canvasCommand(unsigned number) {
  const float cx = (canvasArea.left + canvasArea.right) / 2, cy = (canvasArea.top + canvasArea.bottom) / 2;
  switch (number) {
    case 0:
    case 1:
      undoRedo(number == 1);
      return 1;
    case 19:
    case 20:
      zoomStep(number == 19 ? 1 : -1, cx, cy);
      redraw = 1;
      return 1;
    case 21:
      fitZoom();
      redraw = 1;
      return 1;
    default:
      return 0;
  }
}

bool FontView::onAction(const Element& el, int how) {
  const int32_t arg = el.tag;
  switch (el.command) {
    case 1:
      return true;
    case 2:
      openPaneMenu(*this, el);
      return true;
    case 10:
      eraser = arg != 0;
      ensureSelection();
      return true;
    case 11:
      beginTextInput(&el.rect, sampleText.c_str(), fontText("Try it"), 0, false);
      tryPending = true;
      redraw = 1;
      return true;
    case 12:
      selectGlyph(uint32_t(arg));
      return true;
    case 13:
      postRequest(1, "font", "");
      return true;
    case 14: {
      std::vector<MenuRow> rows;
      std::vector<std::string> labels;
      // The menu rows point into these strings, so the second loop starts only once all labels are
      // in place.
      labels.reserve(14);
      for (int i = 0; i < 14; ++i) {
        const L10nArg a{"size", true, "", kSizeChoices[i]};
        char text[32];
        l10n_format(text, sizeof text, fontText("{size} px"), &a, 1);
        labels.emplace_back(text);
      }
      for (int i = 0; i < 14; ++i) {
        // Row ids are one above the index, which onMenuCommand takes off again: id 9 is
        // kSizeChoices[8], 16 px.
        rows.push_back({i + 1, 0, uint16_t(kSizeChoices[i] == document.size ? 3 : 1), labels[size_t(i)].c_str()});
      }
      // A scrolling element's rectangle is in content coordinates, so the scroll offset is taken
      // off to place the menu in the view.
      openMenu(rows.data(), unsigned(rows.size()), el.rect.left, el.rect.bottom - (el.scrolls ? scrollY : 0));
      return true;
    }
    case 15: {
      if (arg < 0 || arg > 2) return true;
      const std::string name = kCharacterSetNames[arg];
      std::vector<std::string> sets = document.characters;
      if (std::find(sets.begin(), sets.end(), name) != sets.end()) {
        // The last remaining set can't be switched off.
        if (sets.size() == 1) return true;
        sets.erase(std::remove(sets.begin(), sets.end(), name), sets.end());
      } else {
        sets.push_back(name);
      }
      // Sorting makes the list independent of the click order: "ascii" plus "from_scripts" always
      // joins to "ascii,from_scripts".
      std::sort(sets.begin(), sets.end());
      std::string joined;
      for (const std::string& s : sets) joined += (joined.empty() ? "" : ",") + s;
      remake(kFieldCharacters, joined);
      return true;
    }
    case 16:
      remake(kFieldAntialiasing, document.antialiasing ? "false" : "true");
      return true;
    case 17: {
      // The tag packs metric and direction: 5 is metric 2 (advance) and, being odd, one up; 4 is
      // one down. A how of 64 steps down on either button.
      const int m = arg / 2;
      if (m > 4) return true;
      const int32_t d = how == 64 || arg % 2 == 0 ? -1 : 1;
      const FontGlyph* g = selectedGlyph();
      if (m >= 2 && !g) return true;
      FontEdit e;
      switch (m) {
        // Line height stops at 1 and advance at 0, while baseline and offsets may go negative.
        case 0: e = makeNumberEdit(document, kFieldLineHeight, std::max(1, document.lineHeight + d)); break;
        case 1: e = makeNumberEdit(document, kFieldBaseline, document.baseline + d); break;
        case 2: e = makeGlyphEdit(document, int32_t(selectedCodePoint), kGlyphAdvance, std::max(0, g->advance + d)); break;
        case 3: e = makeGlyphEdit(document, int32_t(selectedCodePoint), kGlyphXoff, g->xoff + d); break;
        default: e = makeGlyphEdit(document, int32_t(selectedCodePoint), kGlyphYoff, g->yoff + d); break;
      }
      applyEdit(e);
      return true;
    }
    default:
      return false;
  }
}

void FontView::onMenuCommand(int id) {
  if (id < 1 || id > 14) return;
  char text[16];
  std::snprintf(text, sizeof text, "%d", kSizeChoices[id - 1]);
  remake(kFieldSize, text);
}

void FontView::onTextInput(const char* text, int how) {
  tryPending = false;
  // A how of 2 keeps the previous sample text; otherwise null becomes an empty one.
  if (how != 2) sampleText = text ? text : "";
  ensureSelection();
}

}  // namespace klu::font
