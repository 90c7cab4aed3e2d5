// The New Asset sheet as the person sees it: a card over the dimmed project
// (or the whole view when the host shows it as a sheet of its own), its
// header with the title, Cancel and Create, the six kinds as a grid of
// tiles, the Name row with what Create will make or why it can't, and the
// rows of the chosen kind below; Return in the Name field creates.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "project/assets/asset_kinds.h"
#include "project/session/session.h"
#include "support/fnv1a.h"
#include "support/l10n/l10n.h"
#include "ui/files/files_texts.h"
#include "ui/files/new_asset_sheet.h"
#include "ui/icons/icons.h"
#include "ui/paint/painter.h"
#include "ui/paint/text_wrapping.h"
#include "ui/theme/theme_colours.h"
#include "ui/theme/ui_fonts.h"
#include "ui/view/hash_bytes.h"
#include "ui/view/text_measure.h"

namespace klu {

using files::byTouch;
using files::tr;

namespace {

// Order groups: what scrolls with the content, and the sheet with its header.
constexpr int kContentGroup = 2;
// The group goes into stateKey in draw, so a change of state in the header's elements repaints the
// header layer and not the content, and the other way round.
constexpr int kSheetGroup = 3;
// How many times a tilemap card may take a new height in one layout.
constexpr int kLayoutPasses = 3;

// The element ids' names of the kinds, in table order.
constexpr const char* kKindIds[6] = {"script", "page", "font", "image", "soundBank", "tilemap"};
// The labels the label column is measured on.
constexpr const char* kRowLabels[8] = {"Name", "Size", "Background", "Palette", "Tileset", "Cell Size", "Grid",
                                       "Made From"};

}  // namespace

// Hashes the values the layers are painted from; draw repaints a layer when its key differs. A
// value that changes the picture but is missing here would leave an old picture standing. The
// tilesets' pixels are too many to hash, so tilesetsGeneration, raised by each rebuild, stands for
// them.
uint64_t NewAssetSheet::changeKey() const {
  uint64_t key = hashValue(kFnv1aOffsetBasis, width);
  key = hashValue(key, height);
  key = hashValue(key, touch);
  key = hashValue(key, request.kind);
  key = fnv1a64(request.name, key);
  key = hashValue(key, request.width);
  key = hashValue(key, request.height);
  key = hashValue(key, request.background);
  key = fnv1a64(request.palette, key);
  key = fnv1a64(request.tileset, key);
  key = hashValue(key, request.cellSize);
  key = hashValue(key, request.rows);
  key = hashValue(key, request.columns);
  key = hashValue(key, fontFromFile);
  key = fnv1a64(fontFileName, key);
  key = fnv1a64(nameMessage, key);
  key = fnv1a64(errorText, key);
  key = hashValue(key, request.generateTileset);
  key = hashValue(key, tilesetsGeneration);
  key = fnv1a64(generatedPlan.name, key);
  key = hashValue(key, tilemapHeight);
  key = hashValue(key, activeField >= 0);
  return hashValue(key, activeField);
}

// Adds an element that belongs to the content layer. A text field can be pressed and focused, role
// 12 takes no input, and other roles can be pressed. The action and argument come back in onAction
// as command and tag.
int NewAssetSheet::addContent(int parent, int role, const std::string& id, const std::string& label, const Rect& r,
                              int action, int argument, uint32_t flags) {
  const int interaction = role == kRoleTextField ? kActionPress | kActionFocus : role == 12 ? 0 : kActionPress;
  const int e = elements.add(parent, role, id.c_str(), label.c_str(), r.left, r.top, r.right, r.bottom, interaction);
  elements[e].command = action;
  elements[e].tag = argument;
  elements[e].flags |= flags;
  elements[e].group = kContentGroup;
  return e;
}

void NewAssetSheet::addRowLabel(const char* text, float left, float rowTop, float limit) {
  // A painter without a command buffer serves here for measuring; the text is stored and drawn
  // later.
  Painter p(nullptr, theme, measure, touch);
  const FontSpec font = uiFont(3, touch);
  texts.push_back({0, left, p.centredBaseline(font, rowTop, rowTop + uiMetrics(touch)[0]), limit, text});
}

// Returns the y below the note, where the next row may start. Lines are 2 apart and 6 follow the
// last: with ascent 10 and descent 4, two lines from y 100 get baselines 110 and 126, and the
// result is 136.
float NewAssetSheet::addNote(const std::string& text, float x, float y, float right, uint8_t kind) {
  Painter p(nullptr, theme, measure, touch);
  const FontSpec font = uiFont(5, touch);
  const TextMetrics m = p.measureString(font, "Ag");
  uint32_t starts[kMostNoteLines], lengths[kMostNoteLines];
  unsigned lines = wrapLines(p, font, text.c_str(), std::max(40.0f, right - x), starts, lengths, kMostNoteLines);
  // Text that yields no lines, such as an empty one, still takes one line, so the rows below keep
  // their distance.
  if (lines == 0) {
    starts[0] = 0;
    lengths[0] = uint32_t(text.size());
    lines = 1;
  }
  for (unsigned i = 0; i < lines; ++i) {
    texts.push_back({kind, x, y + m.ascent, right, text.substr(starts[i], lengths[i])});
    y += m.ascent + m.descent + (i + 1 < lines ? 2 : 6);
  }
  return y;
}

// Checks the name first, since the passes read nameMessage for the Create button and the note. A
// refused pass has already added its elements, so they are cleared before the next. After
// kLayoutPasses refusals one more pass runs and is kept whatever it returns, which bounds the
// work.
void NewAssetSheet::layout() {
  if (session && session->revision() != seenRevision) validate();
  for (int pass = 0; pass < kLayoutPasses; ++pass) {
    if (layoutPass()) return;
    elements.clear();
  }
  layoutPass();
}

bool NewAssetSheet::layoutPass() {
  const bool t = touch;
  texts.clear();
  noteBox = Rect{};
  noteFile.clear();
  noteGenerated = false;
  Painter p(nullptr, theme, measure, t);
  // The card, or the whole view.
  const float cardWidth = byTouch(t, 480, 560);
  // A card needs 32 free on either side: one 480 wide needs a view at least 544 wide, and 420
  // high. Otherwise, or when the host already shows the view as a sheet, it fills the view.
  asCard = !sheet && width >= cardWidth + 64 && height >= 420;
  if (asCard) {
    // A tilemap uses the height found by an earlier pass; 0 means none yet, and the standard
    // height applies.
    const float tall = request.kind == 5 && tilemapHeight > 0 ? tilemapHeight : byTouch(t, 540, 640);
    const float cardHeight = std::min(tall, height - 64);
    const float x = std::floor((width - cardWidth) / 2), y = std::floor((height - cardHeight) / 2);
    sheetRect = {x, y, x + cardWidth, y + cardHeight};
  } else {
    sheetRect = {0, 0, width, height};
  }
  headerHeight = byTouch(t, 52, 60);
  contentRect = {sheetRect.left, sheetRect.top + headerHeight, sheetRect.right, sheetRect.bottom};
  elements.scrollTop = contentRect.top;
  elements.scrollBottom = contentRect.bottom;
  const int sheetElement =
      elements.add(-1, kRoleDialog, "newAsset.sheet", title(), sheetRect.left, sheetRect.top, sheetRect.right,
                   sheetRect.bottom, 0);
  elements[sheetElement].flags |= kElementModal;
  elements[sheetElement].group = kSheetGroup;
  // The sheet and its header buttons stay put while the content scrolls.
  elements[sheetElement].scrolls = 0;

  // Header: Create at the right, Cancel left of it.
  const float padding = byTouch(t, 20, 24), buttonHeight = uiMetrics(t)[0];
  const float createWidth = std::ceil(p.buttonWidth(0, tr("Create"), false, false));
  const float cancelWidth = std::ceil(p.buttonWidth(2, tr("Cancel"), false, false));
  const float buttonTop = sheetRect.top + std::floor((headerHeight - buttonHeight) / 2);
  // Placed from the right edge inwards, so longer translations push Cancel to the left and never
  // off the right side.
  const float createRight = sheetRect.right - padding, cancelRight = createRight - createWidth - 8;
  auto headerButton = [&](const char* id, const char* label, float right, float w, int action) {
    const int e = elements.add(sheetElement, kRoleButton, id, label, right - w, buttonTop, right,
                               buttonTop + buttonHeight, kActionPress);
    elements[e].command = action;
    elements[e].group = kSheetGroup;
    elements[e].scrolls = 0;
    return e;
  };
  headerButton("newAsset.cancel", tr("Cancel"), cancelRight, cancelWidth, kNewAssetCancel);
  const int create = headerButton("newAsset.create", tr("Create"), createRight, createWidth, kNewAssetCreate);
  // Disabled follows nameMessage alone; a failed creation in errorText leaves Create available for
  // another try.
  if (!nameMessage.empty()) elements[create].flags |= kElementDisabled;

  // The kinds, three tiles a row.
  const float left = sheetRect.left + padding, right = sheetRect.right - padding;
  const float gap = byTouch(t, 10, 12), tileHeight = byTouch(t, 96, 112);
  const float tileWidth = std::floor((right - left - 2 * gap) / 3);
  const float tilesTop = contentRect.top + 16;
  for (unsigned k = 0; k < kAssetKindCount && k < 6; ++k) {
    // Kind 4 lands in column 1 of row 1. In a 480 wide card with padding 20 and gap 10, the tiles
    // are (440 - 20) / 3 = 140 wide.
    const float x = left + float(k % 3) * (tileWidth + gap), y = tilesTop + float(k / 3) * (tileHeight + gap);
    const bool current = int32_t(k) == request.kind;
    const int e = addContent(sheetElement, 9, std::string("newAsset.type.") + kKindIds[k], tr(assetKindLabel(k)),
                             {x, y, x + tileWidth, y + tileHeight}, kNewAssetKind, int(k),
                             current ? uint32_t(kElementSelected | kElementChecked | kElementToggle) : kElementToggle);
    elements.setText(e, tr(assetKindDescription(k)));
  }
  float y = tilesTop + 2 * tileHeight + gap + 20;

  // The label column.
  const FontSpec labelFont = uiFont(3, t);
  float column = 0;
  // Measured over the labels of all kinds, not just the chosen one, so the controls don't shift
  // sideways when the kind changes.
  for (const char* l : kRowLabels) column = std::max(column, std::ceil(p.measureString(labelFont, tr(l)).width) + 12);
  // The 40% limit is applied last and wins over the minimum: with 200 between the edges the column
  // is 80, even though the minimum is 100 or more.
  column = std::min(std::max(column, byTouch(t, 100, 120)), std::floor((right - left) * 0.4f));
  const float x = left + column;

  // Name, then what Create makes or why it can't.
  const float rowHeight = uiMetrics(t)[0];
  addRowLabel(tr("Name"), left, y, x - 8);
  const int name = addContent(sheetElement, kRoleTextField, "newAsset.name", tr("Name"), {x, y, right, y + rowHeight},
                              kNewAssetField, 0, 0);
  elements.setText(name, request.name.c_str());
  if (activeField == 0) elements[name].flags |= 0x20;
  y += rowHeight + 4;
  // A failed creation comes before a bad name. An empty name that nobody typed isn't reported as
  // an error, though Create may already be off; the line then shows the file name to be made.
  if (!errorText.empty()) {
    y = addNote(errorText, x, y, right, 2);
  } else if (!nameMessage.empty() && (nameTyped || !request.name.empty())) {
    y = addNote(nameMessage, x, y, right, 2);
  } else {
    y = addNote(request.name + "." + assetKindExtension(unsigned(request.kind)), x, y, right, 1);
  }
  y += gap;
  y = layoutKindRows(y, left, right, x);

  // Exceeds the view's height by as much as the content passes the sheet's bottom. In a view 800
  // high with the sheet ending at 670 and y at 738, it is 750 - 670 + 800 = 880, so 80 are left to
  // scroll.
  contentHeight = std::max(height, y + 12 - sheetRect.bottom + height);
  if (asCard && request.kind == 5) {
    // A tilemap's card grows with its cards, up to the view's height less 64.
    const float wanted = std::min(y + 12 - sheetRect.top, height - 64);
    const float present = sheetRect.bottom - sheetRect.top;
    // A card 540 high whose content wants 700 stores 700 and asks for another pass, where both
    // differences vanish. The second test stops a repeat for a height already tried, and the half
    // unit absorbs rounding.
    if (std::fabs(wanted - present) > 0.5f && std::fabs(wanted - tilemapHeight) > 0.5f) {
      tilemapHeight = wanted;
      return false;
    }
  }
  return true;
}

// Paints three layers from back to front: ground, content and header. A project revision not yet
// seen forces a new layout first, so that the keys below are taken from current values.
void NewAssetSheet::draw(double) {
  if (relayout || (session && session->revision() != seenRevision)) {
    relayout = 1;
    refresh();
  }
  const uint64_t key = changeKey();
  Painter p(nullptr, theme, measure, touch);
  bool changed = false;
  // The dimmed project with the card, or the sheet's ground.
  CommandBuffer* ground = layer(1, key, 0, nullptr, &changed);
  if (changed) {
    Painter g(ground, theme, measure, touch);
    g.sheetGround(width, height, !asCard, dark, sheetRect);
  }
  // Clipped to the area under the header, so scrolled rows can't show through it.
  CommandBuffer* content = layer(2, hashValue(key, stateKey(kContentGroup)), kLayerFollowsScroll, &contentRect, &changed);
  if (changed) drawControls(content);
  const Rect header{sheetRect.left, sheetRect.top, sheetRect.right, sheetRect.top + headerHeight};
  CommandBuffer* top = layer(3, hashValue(key, stateKey(kSheetGroup)), 0, &header, &changed);
  // The header is the last layer, so nothing after this point is needed when it is unchanged.
  if (!changed) return;
  Painter h(top, theme, measure, touch);
  const float radius = asCard ? 16 : 0;
  top->rect(header.left, header.top, header.right, header.bottom, radius, theme[kOverlay]);
  // Covers the rounded lower corners, leaving the header round at the top only, where it meets the
  // card's corners.
  if (radius > 0) top->rect(header.left, header.top + radius, header.right, header.bottom, 0, theme[kOverlay]);
  top->line(header.left, header.bottom - 0.5f, header.right, header.bottom - 0.5f, 1, theme[kSeparator]);
  // The title is drawn after the buttons because its room ends 12 before Cancel, whose left edge
  // is found in the loop.
  float cancelLeft = header.right;
  for (const Element& e : elements) {
    if (e.command != kNewAssetCancel && e.command != kNewAssetCreate) continue;
    ElementState s = elementState(e);
    s.disabled = (e.flags & kElementDisabled) != 0;
    const bool isCreate = e.command == kNewAssetCreate;
    h.button(e.rect.left, e.rect.top, e.rect.right, e.rect.bottom, isCreate ? 0 : 2, elements.text(e.label), 0, s,
             false);
    if (!isCreate) cancelLeft = e.rect.left;
  }
  const FontSpec titleFont = uiFont(1, touch);
  const float padding = byTouch(touch, 20, 24);
  h.stringFitted(header.left + padding, h.centredBaseline(titleFont, header.top, header.bottom), titleFont, title(),
                 cancelLeft - 12, theme[kText]);
}

// While a field is being edited, Escape and Return aren't taken as commands of the sheet. Keys not
// used here go on to View.
bool NewAssetSheet::onInput(const KLUEvent* e) {
  if (e && e->type == kEventKeyDown && activeField < 0) {
    if (e->keyCode == kKeyEscape) {
      requests.push_back({2, ""});
      return true;
    }
    if (e->keyCode == kKeyReturn && !(e->modifiers & (kModControl | kModPrimary))) {
      const int at = focusId ? elements.indexOf(focusId) : -1;
      const int action = at >= 0 ? elements[uint32_t(at)].command : 0;
      // Return creates when nothing known has the focus, or when it is on Create or a kind tile.
      // On another control it passes on to View, as does Return with Control or the primary
      // modifier.
      if (at < 0 || action == kNewAssetCreate || action == kNewAssetKind) {
        create();
        relayout = redraw = 1;
        return true;
      }
    }
  }
  return View::onInput(e);
}

// The element's tag becomes the active field, which onTextInput later uses to decide where the
// text goes. The scroll offset is applied only to elements that scroll, so the input lies over the
// field as seen.
void NewAssetSheet::openField(const Element& e) {
  activeField = e.tag;
  const Rect r = elements.screenRect(e, e.scrolls ? scrollY : 0);
  beginTextInput(&r, elements.text(e.valueText), elements.text(e.label), 0, true);
  relayout = redraw = 1;
}

bool NewAssetSheet::onAction(const Element& e, int) {
  switch (e.command) {
    case kNewAssetCancel:
      requests.push_back({2, ""});
      return true;
    case kNewAssetCreate:
      // create validates again itself, so a name that became taken since the last check is still
      // refused.
      create();
      relayout = redraw = 1;
      return true;
    case kNewAssetKind:
      setKind(e.tag);
      return true;
    case kNewAssetField:
      openField(e);
      return true;
    default:
      return onRowAction(e);
  }
}

void NewAssetSheet::pasteText(const char* text, unsigned length) {
  if (activeField != 0) return;
  // Length decides how much is read, so the text needn't end in a zero; a null text counts as
  // empty.
  setName(std::string(text ? text : "", text ? length : 0));
}

void NewAssetSheet::onTextInput(const char* text, int how) {
  // The field is remembered and closed before anything else, so each way out, including the early
  // return below, hands Escape and Return back to onInput.
  const int field = activeField;
  activeField = -1;
  relayout = redraw = 1;
  // Ends the editing without taking the text; the request keeps its earlier value.
  if (how == 2) return;
  if (field == 0) {
    setName(text ? text : "");
    // Return in the Name field makes the asset at once when the name will do.
    if (how == 0 && nameMessage.empty()) create();
  } else if (field >= 1) {
    takeNumber(field, text);
  }
}

}  // namespace klu
