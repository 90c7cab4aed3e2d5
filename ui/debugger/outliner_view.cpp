/*
 * Turns the entities of the session's shown world into a flat, filtered list of rows and shows it
 * as an indented, scrolling tree. buildOutline walks the world depth first, and rebuildRows stores
 * its result with the session's change counter, which layoutKey and draw compare to decide when to
 * walk again. layout makes elements for the rows near the viewport and puts each row's index in
 * the element's tag. draw and onAction go back through that tag to the row, so tags and rows must
 * stay in step. Picking a row only sets the session's selection.
 */
#include "ui/debugger/outliner_view.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/world/world.h"
#include "project/session/session.h"
#include "ui/paint/text_wrapping.h"
#include "ui/theme/theme_colours.h"
#include "ui/theme/ui_fonts.h"
#include "ui/view/hash_bytes.h"

namespace klu {

namespace {

// Stored in an element's command at layout; draw and onAction tell rows from the filter field by
// it.
enum : int { kRow = 14, kFilter = 15 };

// The built-in components a row names, in the person's language.
struct ComponentWord {
  uint32_t bit;
  const char* word;
};
// Table order is the order of the words in a description. The words go through paneText when used,
// so the table holds the untranslated text.
constexpr ComponentWord kComponentWords[] = {
    {kSpriteBit, "sprite"}, {kTextBit, "text"},   {kShapeBit, "shape"}, {kBodyBit, "body"},
    {kCameraBit, "camera"}, {kSoundBit, "sound"}, {kMusicBit, "music"}, {kMapBit, "map"}};

std::string describe(const World& world, Entity e) {
  char layer[32];
  std::snprintf(layer, sizeof layer, "%u", unsigned(world.layerOf(e.index)));
  std::string text = fillText(paneText("layer {number}"), "number", layer);
  for (const ComponentWord& w : kComponentWords)
    if (world.hasBuiltin(e, w.bit)) text += std::string(" \xC2\xB7 ") + paneText(w.word);
  for (const auto& [key, pool] : world.pools()) {
    // The length is tested before a name is added, so the text can still overshoot: at 138 bytes,
    // the 4-byte separator and a 30-byte name give 172, which the cut below shortens.
    if (text.size() > 140) break;
    if (!pool.has(e)) continue;
    text += " \xC2\xB7 ";
    text += pool.name();
  }
  // Never past 159 bytes, cut on a character's first byte.
  if (text.size() > 159) {
    // Bytes of the form 10xxxxxx continue a UTF-8 character. If a two-byte character fills bytes
    // 158 and 159, cut steps back to 158 and the whole character goes rather than half of it.
    size_t cut = 159;
    while (cut && (uint8_t(text[cut]) & 0xC0) == 0x80) --cut;
    text.resize(cut);
  }
  return text;
}

}  // namespace

// Uses an explicit stack instead of recursion, so a deep hierarchy can't exhaust the call stack.
// The row limit counts only rows that pass the filter, so a narrow filter can still reach entities
// far down the world.
void buildOutline(const World& world, const std::string& filter, std::vector<OutlineRow>& rows) {
  rows.clear();
  std::string wanted = asciiLower(filter);
  std::vector<std::pair<Entity, int32_t>> stack;
  // Runs from capacity - 1 down to 1; index 0 stands for no entity, which is also how a root's
  // parent reads. Pushing the highest slot first makes the lowest root pop first.
  for (uint32_t slot = world.capacity(); slot-- > 1;) {
    Entity e = world.handleAt(slot);
    if (e.index && world.parentOf(slot).index == 0) stack.push_back({e, 0});
  }
  while (!stack.empty() && rows.size() < kOutlineRowLimit) {
    auto [e, depth] = stack.back();
    stack.pop_back();
    if (!world.isAlive(e)) continue;
    std::string name = world.nameOf(e);
    if (name.empty()) name = fillText(paneText("entity {number}"), "number", std::to_string(e.index));
    if (wanted.empty() || asciiLower(name).find(wanted) != std::string::npos)
      rows.push_back({e, name, describe(world, e), depth});
    std::vector<Entity> children = world.childrenOf(e.index);
    // Children past the first 4097 are dropped with their subtrees, even when the filter would
    // match them.
    if (children.size() > 4097) children.resize(4097);
    // Pushed last to first so they pop in order, ahead of the remaining roots. Depth grows even
    // when the parent was filtered out, so a match keeps its indent.
    for (size_t i = children.size(); i-- > 0;) stack.push_back({children[i], depth + 1});
  }
}

// Header, gap, filter field, gap, then 22 for the status line. layout and draw repeat the first
// terms for the field and the status text, so a change here must be made there too.
float OutlinerView::rowsTop() const { return measureHeaderHeight() + 8 + uiMetrics(touch)[11] + 8 + 22; }

void OutlinerView::rebuildRows() {
  rowsCounter = session ? session->changeCounter() : 0;
  rows.clear();
  const World* world = session ? session->shownWorld() : nullptr;
  if (world) buildOutline(*world, filter, rows);
}

void OutlinerView::layout() {
  float right;
  layoutHeader(&right);
  float top = measureHeaderHeight() + 8, field = uiMetrics(touch)[11];
  int e = elements.add(-1, kRoleTextField, "outliner.filter", paneText("Filter entities"), 8, top, width - 8,
                       top + field, 5);
  elements[e].group = 2;
  elements[e].command = kFilter;
  // Keeps the field in place while the rows, laid out in content coordinates, move with scrollY.
  elements[e].scrolls = 0;
  elements.setText(e, filter.c_str());
  float g = rowsTop(), h = rowHeight();
  contentHeight = rows.size() * h + g + 8;
  uint64_t selected = session ? session->selected() : 0;
  // Only the rows in view get elements.
  size_t first = size_t(std::max(0.0f, std::floor((scrollY - h) / h)));
  char id[48];
  // Starts at or just before the first visible row. With 36-high rows and scrollY 100, first is
  // floor(64 / 36) = 1; row 1 ends 28 above the rows' top and is skipped, row 2 is kept.
  for (size_t i = first; i < rows.size(); ++i) {
    float y = g + i * h;
    if (y - scrollY > height) break;
    if (y + h - scrollY < g) continue;
    std::snprintf(id, sizeof id, "outliner.row.%llu", static_cast<unsigned long long>(rows[i].entity.bits()));
    e = elements.add(-1, 13, id, rows[i].name.c_str(), 4, y, width - 4, y + h, kActionPress);
    elements.setText(e, rows[i].description.c_str());
    elements[e].group = 2;
    elements[e].command = kRow;
    elements[e].tag = int32_t(i);
    if (rows[i].entity.bits() == selected) elements[e].flags |= kElementSelected;
  }
}

// Refreshes the rows before hashing, since their entities are part of the key. Each hash seeds the
// next, so scrolling, filtering, a new frame, selection or run state changes the result.
uint64_t OutlinerView::layoutKey() {
  if (!session || session->changeCounter() != rowsCounter) rebuildRows();
  uint64_t h = hashValue(kFnv1aOffsetBasis, scrollY);
  h = fnv1a64(filter, h);
  if (session) {
    h = hashValue(h, shownFrameOf(*session));
    h = hashValue(h, session->selected());
    h = hashValue(h, session->runState());
  }
  for (const OutlineRow& r : rows) h = hashValue(h, r.entity.bits());
  return h;
}

void OutlinerView::draw(double time) {
  // The update comes before the counter check so that changes it makes are picked up in this same
  // draw.
  if (session) session->update(time);
  if (!session || session->changeCounter() != rowsCounter) rebuildRows();
  paneFrame(time);
  bool changed = false;
  CommandBuffer* list = headerLayer(0, &changed);
  if (changed) drawHeader(list);
  uint64_t key = hashValue(layoutHash, stateKey(2));
  Rect body{0, measureHeaderHeight(), width, height};
  list = layer(2, key, 0, &body, &changed);
  if (!changed) return;
  Painter p = painter(list);
  const Element* field = findElement(kFilter, 0);
  if (field) {
    const Rect& r = field->rect;
    p.textField(r.left, r.top, r.right, filter.c_str(), paneText("Filter entities"), nullptr, elementState(*field));
  }
  FontSpec f4 = uiFont(4, touch), f5 = uiFont(5, touch);
  TextMetrics ag = p.measureString(f5, "Ag");
  float statusBase = measureHeaderHeight() + 8 + uiMetrics(touch)[11] + 8 + ag.ascent;
  std::string status;
  if (session && session->shownWorld()) {
    // Counts listed rows, so it follows the filter and stops at the row limit.
    std::string count = std::to_string(rows.size());
    status = fillText(paneTextPlural("Frame {frame} \xC2\xB7 {count} entity", "Frame {frame} \xC2\xB7 {count} entities",
                                     rows.size()),
                      "frame", groupDigits(shownFrameOf(*session)), "count", count);
  } else {
    status = paneText("No game running");
  }
  p.text(10, statusBase, f5, 0, status.c_str(), theme[kTextSecondary]);
  float g = rowsTop();
  for (const Element& e : elements) {
    if (e.command != kRow) continue;
    Rect r = e.rect;
    r.top -= scrollY;
    r.bottom -= scrollY;
    if (r.bottom < g) continue;
    ElementState s = elementState(e);
    bool selected = e.flags & kElementSelected;
    if (selected) p.controlFill(r.left, r.top, r.right, r.bottom, 8, true, s);
    else if (s.hovered) list->rect(r.left, r.top, r.right, r.bottom, 8, theme[kFill]);
    const OutlineRow& row = rows[size_t(e.tag)];
    float x = r.left + 8 + row.depth * 14;
    uint32_t nameColour = theme[selected ? kAccentInk : kText];
    uint32_t descColour = theme[selected ? kTextSecondary : kTextTertiary];
    float middle = (r.top + r.bottom) / 2;
    if (touch) {
      p.text(x, p.centredBaseline(f4, r.top, r.bottom), f4, 0, row.name.c_str(), nameColour);
      float nameEnd = x + p.measureString(f4, row.name.c_str()).width + 12, edge = r.right - 8;
      // On touch, name and description share one line; with under 24 left after the name, the
      // description is dropped. The 192-byte buffer exceeds the 159 bytes describe allows.
      if (edge - nameEnd >= 24) {
        char buffer[192];
        const char* fitted = ellipsize(p, f5, row.description.c_str(), edge - nameEnd, buffer, sizeof buffer);
        p.text(edge, p.centredBaseline(f5, r.top, r.bottom), f5, kDrawAlignRight, fitted, descColour);
      }
    } else {
      // The two text bands overlap slightly: in a 36-high row the name is centred in 0 to 21 and
      // the description in 17 to 36.
      p.text(x, p.centredBaseline(f4, r.top, middle + 3), f4, 0, row.name.c_str(), nameColour);
      p.text(x, p.centredBaseline(f5, middle - 1, r.bottom), f5, 0, row.description.c_str(), descColour);
    }
  }
}

bool OutlinerView::onAction(const Element& e, int how) {
  if (e.command == kFilter) {
    Rect r = elements.screenRect(e, scrollY);
    beginTextInput(&r, filter.c_str(), paneText("Filter entities"), 0, false);
    return true;
  }
  // The tag is an index saved at layout, so it is checked against the current rows before use.
  if (e.command == kRow && session && e.tag >= 0 && size_t(e.tag) < rows.size()) {
    session->select(rows[size_t(e.tag)].entity.bits());
    redraw = 1;
    return true;
  }
  return PaneView::onAction(e, how);
}

void OutlinerView::onTextInput(const char* text, int how) {
  // A how of 2 leaves the filter as it was; otherwise null text clears it. Resetting the counter
  // to 0 makes it differ from a nonzero change counter, so the next layoutKey or draw rebuilds the
  // rows.
  if (how != 2) filter = text ? text : "";
  rowsCounter = 0;
  redraw = 1;
}

}  // namespace klu
