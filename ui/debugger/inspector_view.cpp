/*
 * Runs the inspector pane: it describes the picked entity, lays out and draws the tabs, and turns
 * input into selections, folds and tune changes. Layout refreshes descriptions whose stored
 * counter differs from the session's change counter, then creates elements carrying a command and
 * a tag. Drawing reads those elements and the positions saved with them, and input follows a tag
 * back to its row or control. Tags are plain indices into valueRows and controls, so they are
 * checked before use, as both lists are rebuilt. Hashes of the described content decide when
 * layout and cached layers are renewed.
 */
#include "ui/debugger/inspector_view.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "project/inspection/shown_frame.h"
#include "project/session/session.h"
#include "project/tunes/tune_editing.h"
#include "ui/paint/text_wrapping.h"
#include "ui/theme/theme_colours.h"
#include "ui/theme/ui_fonts.h"
#include "ui/view/hash_bytes.h"

namespace klu {

namespace {

// These bits serve twice: as the actions a slider element offers in layoutMechanics, and as the
// how argument that onAction receives for one step up or down.
constexpr int kIncrease = 32;
constexpr int kDecrease = 64;

// Moves back from a UTF-8 continuation byte to the first byte of its character, so text is not cut
// inside one. Positions at the start or at the end of the text are returned unchanged.
size_t characterStart(const std::string& text, size_t at) {
  while (at > 0 && at < text.size() && (uint8_t(text[at]) & 0xC0) == 0x80) --at;
  return at;
}

}  // namespace

// Shortens text by removing its middle, so that both ends stay readable. It measures each
// candidate from the longest down and returns the first that fits; if none does, the ellipsis
// alone comes back, however narrow the space.
std::string middleShortened(const Painter& p, FontSpec font, const std::string& text, float width) {
  if (p.measureString(font, text.c_str()).width <= width) return text;
  for (size_t m = text.size(); m >= 1; --m) {
    // The head gets the larger half: for "abcdefghij" and m = 6, three bytes stay in front and two
    // behind, giving "abc…ij".
    size_t head = characterStart(text, m / 2), tailLength = (m - 1) / 2;
    size_t tail = characterStart(text, text.size() - tailLength);
    // Aligning to character starts can move the tail back before the head, which would repeat part
    // of the text.
    if (tail < head) continue;
    std::string candidate = text.substr(0, head) + "\xE2\x80\xA6" + text.substr(tail);
    if (p.measureString(font, candidate.c_str()).width <= width) return candidate;
  }
  return "\xE2\x80\xA6";
}

InspectorView::InspectorView() { tuneControl.lastSentAt = -1.0; }

const char* InspectorView::tabLabel(InspectorTab t) {
  return paneText(t == kTabValues ? "Values" : t == kTabMechanics ? "Mechanics" : "Entity");
}

// Both counters are cleared even for the same session, so the descriptions are rebuilt in any
// case, while the base class is told only of a real change.
void InspectorView::setProject(game::Session* next) {
  entityCount = 0;
  valuesCount = 0;
  if (next != session) PaneView::setProject(next);
}

// Leaves entityRows as they are when nothing is selected or no world is shown; refreshEntityRows
// has emptied them by then, so the tab shows its message.
void InspectorView::describePickedEntity() {
  if (!session || !session->selected()) return;
  const World* world = session->shownWorld();
  if (!world) return;
  uint32_t shown = shownFrameOf(*session);
  // Frame 0 has nothing before it, and the test also keeps shown - 1 from wrapping round.
  const World* before = shown > 0 ? session->keptWorld(shown - 1) : nullptr;
  DescribedFrame frame = describeShownFrame(*session);
  describeEntityComponents(frame, *world, Entity::fromBits(session->selected()), before, entityRows, true);
}

void InspectorView::refreshEntityRows() {
  entityRows.clear();
  // Stored before describing, so an empty result counts as current too. Without a session it is 0,
  // and callers refresh again each time.
  entityCount = session ? session->changeCounter() : 0;
  describePickedEntity();
  // Covers each text of each row, so layoutKey sees a changed value even if the number of rows is
  // the same.
  uint64_t h = kFnv1aOffsetBasis;
  for (const ComponentLine& l : entityRows) {
    h = fnv1a64(l.component, h);
    h = fnv1a64(l.field, h);
    h = fnv1a64(l.value, h);
    h = fnv1a64(l.change, h);
  }
  entityHash = h;
}

// An element may carry a tag from before the tune groups were collected again, so both the control
// index and the group and tune it points to are checked. Callers do this before tuneOf, which
// checks nothing itself.
bool InspectorView::validControl(int index) const {
  if (index < 0 || size_t(index) >= controls.size()) return false;
  auto [g, t] = controls[size_t(index)];
  return g < tuneGroups.size() && t < tuneGroups[g].tunes.size();
}

const tunes::Tune& InspectorView::tuneOf(size_t c) const {
  return tuneGroups[controls[c].first].tunes[controls[c].second];
}

// While a slider is held, its own control reports the value under the pointer; the others report
// the value collected from the project.
double InspectorView::currentValue(size_t c) const {
  if (!tuneControl.tuneName.empty() && int(c) == dragged) return tuneControl.current;
  return tuneOf(c).value;
}

void InspectorView::layout() {
  layoutPane();
  // Rows scroll with the content; the tabs stay pinned.
  for (uint32_t i = 0; i < elements.count(); ++i) elements[i].scrolls = elements[i].group == 2 ? 1 : 0;
}

// Settles which tabs exist before placing anything, then lays out the chosen one. The Values and
// Mechanics tabs have their own methods and return early; the rest of this method is the Entity
// tab.
void InspectorView::layoutPane() {
  float right;
  layoutHeader(&right);
  contentTop = measureHeaderHeight();
  if (!session || session->changeCounter() != entityCount) refreshEntityRows();
  // Must come before the list of tabs is made, because describeValues sets valuesPresent.
  if (!session || session->changeCounter() != valuesCount) describeValues();
  tuneGroups = session ? tunes::collect(*session, true) : std::vector<tunes::Group>();
  // The controls index into tuneGroups, which was just replaced, so old pairs must not survive.
  controls.clear();
  groupTops.clear();
  offeredTabs = {kTabEntity};
  if (valuesPresent) offeredTabs.push_back(kTabValues);
  if (!tuneGroups.empty()) offeredTabs.push_back(kTabMechanics);
  // A tab can lose its content, for instance when the project no longer has tunes; the pane then
  // returns to Entity, which is offered in each case.
  if (std::find(offeredTabs.begin(), offeredTabs.end(), tab) == offeredTabs.end()) tab = kTabEntity;
  Painter p = painter(nullptr);
  // With Entity as the sole tab no bar is made and the content starts directly below the header.
  if (offeredTabs.size() > 1) {
    const char* labels[3];
    for (size_t i = 0; i < offeredTabs.size(); ++i) labels[i] = tabLabel(InspectorTab(offeredTabs[i]));
    const char* fitted[3];
    char buffer[3 * 64];
    // Each label gets 64 bytes of the buffer for a fitted version. The buffer has to live as long
    // as fitted is used. The draw method repeats this call with the same width so that the drawn
    // segments match these boxes.
    p.fitSegmentLabels(labels, unsigned(offeredTabs.size()), width - 24, fitted, buffer, 64);
    Rect boxes[3];
    p.segmentsWidth(12, measureHeaderHeight() + 6, fitted, unsigned(offeredTabs.size()), boxes, width - 24);
    float bottom = measureHeaderHeight() + 6;
    for (size_t i = 0; i < offeredTabs.size(); ++i) {
      // Indexed by the tab's own value, not by its place in the bar, so the id stays the same when
      // a tab is missing.
      static const char* const kIds[] = {"inspector.tab.entity", "inspector.tab.mechanics", "inspector.tab.values"};
      int e = elements.add(-1, 11, kIds[offeredTabs[i]], labels[i], boxes[i].left, boxes[i].top, boxes[i].right,
                           boxes[i].bottom, kActionPress);
      elements[e].group = 5;
      elements[e].command = kTabAction;
      elements[e].tag = offeredTabs[i];
      elements[e].flags = kElementToggle | (offeredTabs[i] == tab ? uint32_t(kElementChecked) : 0u);
      bottom = std::max(bottom, boxes[i].bottom);
    }
    contentTop = bottom + 8;
    if (tab == kTabMechanics) {
      contentHeight = layoutMechanics(contentTop + 8, height) + 14;
      return;
    }
    if (tab == kTabValues) {
      layoutValues();
      return;
    }
  }
  // The Entity tab.
  FontSpec f2 = uiFont(2, touch), f5 = uiFont(5, touch);
  float rowH = touch ? 36 : 22;
  if (entityRows.empty()) {
    int e = elements.add(-1, 16, "inspector.empty", paneText("Nothing picked"), 0, contentTop, width, height, 0);
    elements.setText(e, paneText("Pick an entity in the paused preview or the outliner."));
    elements[e].group = 3;
    return;
  }
  const World* world = session->shownWorld();
  Entity picked = Entity::fromBits(session->selected());
  std::string name = world ? world->nameOf(picked) : std::string();
  if (name.empty()) name = fillText(paneText("entity {number}"), "number", std::to_string(picked.index));
  TextMetrics m2 = p.measureString(f2, "Ag"), m5 = p.measureString(f5, "Ag");
  float top = contentTop + 12;
  int e = elements.add(-1, 17, "inspector.name", name.c_str(), 12, top, width - 12, top + m2.ascent + m2.descent, 0);
  elements[e].group = 2;
  nameBaseline = top + m2.ascent;
  std::string caption = fillText(paneText("Follows the picked entity \xC2\xB7 at frame {frame}"), "frame",
                                 groupDigits(shownFrameOf(*session)));
  captionLines = wrapAndFit(p, f5, caption.c_str(), width - 24, 2);
  if (captionLines.empty()) captionLines.push_back("");
  float line5 = m5.ascent + m5.descent;
  captionTop = top + m2.ascent + m2.descent + 4;
  // Each line takes its height plus 3, and the last 3 is taken off again as no line follows: two
  // lines of 14 give 31.
  float captionBottom = captionTop + captionLines.size() * (line5 + 3) - 3;
  e = elements.add(-1, 16, "inspector.caption", caption.c_str(), 12, captionTop, width - 12, captionBottom, 0);
  elements[e].group = 2;
  float y = captionBottom + 10;
  // Gets one entry for each entity row in both branches below; drawEntity relies on the equal
  // length.
  rowTops.clear();
  int header = -1;
  unsigned section = 0;
  char id[48];
  for (size_t i = 0; i < entityRows.size(); ++i) {
    const ComponentLine& l = entityRows[i];
    // A row with a component name opens a section, and the rows after it become children of that
    // header until the next one.
    if (!l.component.empty()) {
      y += 12;
      rowTops.push_back(y);
      std::snprintf(id, sizeof id, "inspector.section.%u", section++);
      header = elements.add(-1, kRoleGroup, id, l.component.c_str(), 12, y, width - 12, y + rowH, 0);
      elements[header].group = 2;
    } else {
      rowTops.push_back(y);
      std::snprintf(id, sizeof id, "inspector.field.%zu", i);
      e = elements.add(header, 16, id, l.field.c_str(), 12, y, width - 12, y + rowH, 0);
      elements[e].group = 2;
      // A change of "0" is left out of the element's text, though drawEntity still shows it
      // dimmed.
      std::string text = l.change.empty() || l.change == "0"
                             ? l.value
                             : fillText(paneText("{value}, changed by {change}"), "value", l.value, "change", l.change);
      elements.setText(e, text.c_str());
      // The header's box grows with each field, so in the end the group element encloses its whole
      // section.
      if (header >= 0) elements[header].rect.bottom = y + rowH;
    }
    y += rowH;
  }
  y += 10;
  bool past = pastFrameShown(*session);
  const char* note = paneText(past ? "Changes since the frame before beside each value. Read-only in the past."
                                   : "Changes since the frame before beside each value.");
  uint32_t starts[8], lengths[8];
  // The results are offsets and lengths into note, at most eight lines; they are copied to
  // noteLines because drawEntity runs later.
  unsigned n = wrapLines(p, f5, note, width - 24, starts, lengths, 8);
  noteLines.clear();
  for (unsigned i = 0; i < n; ++i) noteLines.emplace_back(note + starts[i], lengths[i]);
  noteTop = y;
  e = elements.add(-1, 16, "inspector.note", note, 12, y, width - 12, y + n * (line5 + 3), 0);
  elements[e].group = 2;
  contentHeight = y + n * (line5 + 3) + 14;
}

// Places a header for each mechanic and one control for each tune, numbering the controls across
// groups. That number is the element's tag. The return value is the lower edge, from which
// layoutPane gets the content height.
float InspectorView::layoutMechanics(float top, float) {
  if (tuneGroups.empty()) return top;
  float w = width - 12, h = touch ? 44 : 24;
  // The space right of the slider is kept for the value text. At a pane width of 300, w is 288,
  // the slider starts at 20 + 110 = 130 and ends at 248.
  float sliderLeft = 20 + std::min(0.4f * (w - 12), 110.0f), sliderRight = w - 40;
  float y = top;
  ToggleSize sw = toggleSize(touch);
  char id[256];
  for (uint32_t g = 0; g < tuneGroups.size(); ++g) {
    const tunes::Group& group = tuneGroups[g];
    if (g) y += 10;
    groupTops.push_back(y);
    std::snprintf(id, sizeof id, "inspector.mechanic.%s", group.moduleName.c_str());
    int header = elements.add(-1, kRoleGroup, id, group.title.c_str(), 12, y, w, y + h, 0);
    elements[header].group = 2;
    y += h;
    for (uint32_t t = 0; t < group.tunes.size(); ++t) {
      const tunes::Tune& tune = group.tunes[t];
      size_t c = controls.size();
      // The pair has to be added before currentValue is asked for it, since tuneOf looks it up in
      // controls.
      controls.push_back({g, t});
      std::snprintf(id, sizeof id, "inspector.tune.%s.%s", group.moduleName.c_str(), tune.name.c_str());
      const char* label = tune.label.empty() ? tune.name.c_str() : tune.label.c_str();
      double current = currentValue(c);
      int e;
      if (tune.kind == tunes::kSwitch) {
        e = elements.add(header, 8, id, label, w - sw.width, y, w, y + h, kActionPress | kActionToggle);
        elements[e].command = kSwitchAction;
        elements[e].flags = kElementToggle | (current != 0 ? uint32_t(kElementChecked) : 0u);
      } else {
        // The slider offers only the step actions; presses and drags on it are caught earlier, in
        // onInput.
        e = elements.add(header, kRoleSlider, id, label, sliderLeft, y, sliderRight, y + h, kIncrease | kDecrease);
        elements[e].command = kSliderAction;
        elements.setText(e, tunes::valueText(tune, current).c_str());
        elements.setExtent(e, float(tune.min), float(tune.max), float(current), float(tune.step));
      }
      elements[e].group = 2;
      elements[e].tag = int32_t(c);
      elements[header].rect.bottom = y + h;
      y += h;
    }
  }
  return y;
}

// Combines what the layout depends on into one number. The descriptions are refreshed first,
// because their hashes would otherwise belong to the state before the last change.
uint64_t InspectorView::layoutKey() {
  uint64_t h = kFnv1aOffsetBasis;
  if (session) {
    if (session->changeCounter() != entityCount) refreshEntityRows();
    h = hashValue(h, session->selected());
    h = hashValue(h, shownFrameOf(*session));
    h = hashValue(h, pastFrameShown(*session));
  }
  if (session && session->changeCounter() != valuesCount) describeValues();
  h = hashValue(h, entityHash);
  h = hashValue(h, tab);
  h = hashValue(h, valuesHash);
  h = hashValue(h, valuesPresent);
  // Only this tab creates elements just for the rows in view, so only here does scrolling require
  // another layout.
  if (tab == kTabValues) {
    h = hashValue(h, scrollY);
    h = fnv1a64(valueFilter, h);
  }
  if (session) h = hashValue(h, session->revision());
  // During a drag the moving value is part of the key, so the slider's element follows the
  // pointer.
  if (!tuneControl.tuneName.empty()) {
    h = hashValue(h, dragged);
    h = hashValue(h, float(tuneControl.current));
  }
  return h;
}

// Updates the session first, then refreshes the descriptions, and only then lets the pane prepare
// its frame, so that drawing works from current data. The picture is built from a header, a pinned
// layer with tabs, and a scrolling body, each redrawn only if its key changed.
void InspectorView::draw(double time) {
  if (session) session->update(time);
  if (!session || session->changeCounter() != entityCount) refreshEntityRows();
  if (!session || session->changeCounter() != valuesCount) describeValues();
  paneFrame(time);
  bool changed = false;
  CommandBuffer* list = headerLayer(0, &changed);
  if (changed) drawHeader(list);
  if (offeredTabs.size() > 1) {
    uint64_t key = hashValue(stateKey(5), width);
    key = hashValue(key, height);
    key = hashValue(key, tab);
    for (uint8_t t : offeredTabs) key = hashValue(key, t);
    // The filter and caption are drawn in the pinned layer too, so their content must be in its
    // key while this tab is shown.
    if (tab == kTabValues) {
      key = fnv1a64(valueFilter, key);
      key = fnv1a64(caption, key);
      key = hashValue(key, captionBaseline);
      key = hashValue(key, stateKey(5));
    }
    list = layer(5, key, 0, nullptr, &changed);
    if (changed) {
      Painter p = painter(list);
      const char* labels[3];
      for (size_t i = 0; i < offeredTabs.size(); ++i) labels[i] = tabLabel(InspectorTab(offeredTabs[i]));
      const char* fitted[3];
      char buffer[3 * 64];
      p.fitSegmentLabels(labels, unsigned(offeredTabs.size()), width - 24, fitted, buffer, 64);
      // The bar is drawn by position, but elements know only their tab. Counting the tab elements
      // gives the position, as layoutPane added them in the order of offeredTabs.
      int selected = 0, hovered = -1, pressed = -1, focusedTab = -1, i = 0;
      for (const Element& e : elements) {
        if (e.command != kTabAction) continue;
        ElementState s = elementState(e);
        if (e.tag == tab) selected = i;
        if (s.hovered) hovered = i;
        if (s.pressed) pressed = i;
        if (s.focused) focusedTab = i;
        ++i;
      }
      p.segmented(12, measureHeaderHeight() + 6, fitted, unsigned(offeredTabs.size()), selected, hovered, pressed, false,
                  focusedTab, width - 24);
      if (tab == kTabValues) drawValuesHeader(p);
    }
  }
  uint64_t key = hashValue(layoutHash, stateKey(2));
  key = hashValue(key, stateKey(1));
  key = hashValue(key, valuesHash);
  // The clip begins at contentTop, so scrolled rows disappear under the pinned part.
  Rect body{0, contentTop, width, height};
  list = layer(2, key, kLayerFollowsScroll, &body, &changed);
  if (!changed) return;
  if (tab == kTabMechanics) {
    drawMechanics(list);
  } else if (tab == kTabValues) {
    Painter p = painter(list);
    drawValues(p, list);
  } else {
    drawEntity(list);
  }
}

void InspectorView::drawEntity(CommandBuffer* list) {
  Painter p = painter(list);
  // Besides the case of nothing picked, this covers rows that were refreshed without a layout
  // since, when the stored positions no longer fit them.
  if (entityRows.empty() || rowTops.size() != entityRows.size()) {
    Rect button;
    p.messageCard(0, contentTop, width, height, 37, paneText("Nothing picked"),
                  paneText("Pick an entity in the paused preview or the outliner."), nullptr, ElementState{}, &button, 0);
    return;
  }
  FontSpec f2 = uiFont(2, touch), f4 = uiFont(4, touch), f5 = uiFont(5, touch), f6 = uiFont(6, touch);
  FontSpec strong = uiStrongFont(touch);
  TextMetrics m5 = p.measureString(f5, "Ag");
  float line5 = m5.ascent + m5.descent, rowH = touch ? 36 : 22;
  // The name is taken from the element made by layoutPane, which already contains the fallback for
  // unnamed entities.
  if (const Element* name = elements.indexOf(elementId("inspector.name")) >= 0
                                ? &elements[uint32_t(elements.indexOf(elementId("inspector.name")))]
                                : nullptr)
    p.text(12, nameBaseline, f2, 0, elements.text(name->label), theme[kText]);
  for (size_t i = 0; i < captionLines.size(); ++i)
    p.stringFitted(12, captionTop + m5.ascent + i * (line5 + 3), f5, captionLines[i].c_str(), width - 12,
                   theme[kTextSecondary]);
  // The values start at 36 percent of the width, 108 for a width of 300, but not left of 90.
  float valueX = std::max(0.36f * width, 90.0f);
  for (size_t i = 0; i < entityRows.size(); ++i) {
    const ComponentLine& l = entityRows[i];
    float top = rowTops[i], bottom = top + rowH;
    if (!l.component.empty()) {
      list->rect(12, top - 6, width - 12, top - 5, 0, theme[kSeparator]);
      p.text(12, p.centredBaseline(strong, top, bottom), strong, 0, l.component.c_str(), theme[kTextSecondary]);
      continue;
    }
    p.text(20, p.centredBaseline(f4, top, bottom), f4, 0, l.field.c_str(), theme[kTextSecondary]);
    // A row with a change ends its value 44 earlier to leave room for the change at the right
    // edge.
    float edge = l.change.empty() ? width - 12 : width - 56;
    std::string shown = middleShortened(p, f6, l.value, edge - valueX);
    p.text(valueX, p.centredBaseline(f6, top, bottom), f6, 0, shown.c_str(), theme[kText]);
    if (!l.change.empty())
      p.text(width - 12, p.centredBaseline(f5, top, bottom), f5, kDrawAlignRight, l.change.c_str(),
             theme[l.change == "0" ? kTextTertiary : kAccentInk]);
  }
  for (size_t i = 0; i < noteLines.size(); ++i)
    p.text(12, noteTop + m5.ascent + i * (line5 + 3), f5, 0, noteLines[i].c_str(), theme[kTextTertiary]);
}

void InspectorView::drawMechanics(CommandBuffer* list) {
  Painter p = painter(list);
  FontSpec strong = uiStrongFont(touch), f6 = uiFont(6, touch), f7 = uiFont(7, touch);
  float band = touch ? 36 : 24;
  for (size_t g = 0; g < tuneGroups.size() && g < groupTops.size(); ++g)
    p.text(12, p.centredBaseline(strong, groupTops[g], groupTops[g] + band), strong, 0, tuneGroups[g].title.c_str(),
           theme[kTextSecondary]);
  for (const Element& e : elements) {
    if ((e.command != kSliderAction && e.command != kSwitchAction) || !validControl(e.tag)) continue;
    size_t c = size_t(e.tag);
    const tunes::Tune& tune = tuneOf(c);
    double current = currentValue(c);
    const Rect& r = e.rect;
    p.text(20, p.centredBaseline(f7, r.top, r.bottom), f7, 0, tune.name.c_str(), theme[kTextSecondary]);
    ElementState s = elementState(e);
    if (e.command == kSwitchAction) {
      ToggleSize sw = toggleSize(touch);
      p.toggle(r.left, std::round((r.top + r.bottom - sw.height) / 2), current != 0, s);
    } else {
      // A tune whose limits are equal would divide by zero, so its knob stays at the left. With
      // limits 2 and 10, a value of 4 gives 0.25.
      float f = tune.max > tune.min ? float((current - tune.min) / (tune.max - tune.min)) : 0;
      p.slider(r.left, r.top, r.right, r.bottom, std::clamp(f, 0.0f, 1.0f), false, s);
      p.text(width - 12, p.centredBaseline(f6, r.top, r.bottom), f6, kDrawAlignRight,
             tunes::valueText(tune, current).c_str(), theme[kText]);
    }
  }
}

// Converts a pointer position to a tune value. The range is inset at both ends, so the limits are
// reached a little before the edge, and positions beyond are clamped.
double InspectorView::valueUnder(const Element& slider, float x) const {
  const tunes::Tune& tune = tuneOf(size_t(slider.tag));
  float r = touch ? 14 : 9, from = slider.rect.left + r, to = slider.rect.right - r;
  // For a slider from 130 to 248 used with a mouse, the range is 139 to 239; x = 189 gives 0.5,
  // which means 5 between limits 0 and 10 before snapping.
  double f = to > from ? (x - from) / (to - from) : 0;
  f = std::clamp(f, 0.0, 1.0);
  return tunes::snapValue(tune, tune.min + (tune.max - tune.min) * f);
}

// Handles the value menu and slider drags itself and passes other events to View. A non-empty
// tuneControl.tuneName means a drag is under way; the drag and release cases depend on it.
bool InspectorView::onInput(const KLUEvent* e) {
  float slop = e->pointerKind == kPointerTouch ? 6 : 0;
  if ((e->type == kEventSecondaryPress || e->type == kEventLongPress) && tab == kTabValues) {
    int i = elements.hitTest(e->x, e->y, scrollY, slop);
    if (i >= 0) {
      const Element& hit = elements[uint32_t(i)];
      // The entity button lies on top of its row, so a press there opens the row's menu as well.
      bool valueRow = hit.command == kValueAction || hit.command == kEntityAction;
      if (valueRow && hit.tag >= 0 && size_t(hit.tag) < valueRows.size() && valueRows[size_t(hit.tag)].kind == kValueRow) {
        // Forgetting the pressed element keeps the later release from also activating the row.
        pressedId = 0;
        openValueMenu(hit.tag, e->x, e->y);
        return true;
      }
    }
  }
  switch (e->type) {
    case kEventPointerDown: {
      int i = elements.hitTest(e->x, e->y, scrollY, slop);
      if (i < 0 || elements[uint32_t(i)].command != kSliderAction || !validControl(elements[uint32_t(i)].tag))
        return View::onInput(e);
      const Element& slider = elements[uint32_t(i)];
      size_t c = size_t(slider.tag);
      // Binding comes first, since drag and the comparison below work on the bound tune's current
      // value.
      tuneControl.bind(tuneGroups[controls[c].first], tuneOf(c));
      dragged = int(c);
      pressedId = focusId = slider.id;
      double value = valueUnder(slider, e->x);
      // A press that does not move the value sends nothing.
      if (value != tuneControl.current) tuneControl.drag(session, value, e->time);
      relayout = redraw = 1;
      return true;
    }
    case kEventPointerDrag: {
      if (tuneControl.tuneName.empty()) return View::onInput(e);
      int i = pressedId ? elements.indexOf(pressedId) : -1;
      // The slider can disappear during a drag after a new layout; the event is then swallowed
      // without a change of value.
      if (i < 0) return true;
      double value = valueUnder(elements[uint32_t(i)], e->x);
      if (value != tuneControl.current) {
        tuneControl.drag(session, value, e->time);
        redraw = 1;
      }
      return true;
    }
    case kEventPointerUp:
    case kEventPointerCancel:
      if (tuneControl.tuneName.empty()) return View::onInput(e);
      pressedId = 0;
      // A release passes true and a cancelled gesture passes false, so commit can tell the two
      // apart.
      tuneControl.commit(session, e->type == kEventPointerUp);
      dragged = -1;
      relayout = redraw = 1;
      return true;
    default:
      return View::onInput(e);
  }
}

// In run state 1 the value is also given to the session under its "module.name" key; in any state
// it is written to the module's file.
void InspectorView::applyTune(size_t c, double value) {
  const tunes::Group& group = tuneGroups[controls[c].first];
  const tunes::Tune& tune = tuneOf(c);
  if (session->runState() == 1)
    session->setTune(group.moduleName + "." + tune.name, value, tune.kind == tunes::kSwitch, nullptr);
  tunes::writeValue(*session, group.moduleFile, tune.name, value);
}

bool InspectorView::onAction(const Element& e, int how) {
  // A range test over the command numbers, so commands whose tag is a value row must stay together
  // between these two.
  bool rowTag = e.command >= kValueAction && e.command <= kMechanicsAction;
  if (rowTag && session && e.tag >= 0 && size_t(e.tag) < valueRows.size()) {
    const ValueRow& row = valueRows[size_t(e.tag)];
    switch (e.command) {
      case kValueAction:
        if (!row.topLevel) return PaneView::onAction(e, how);
        // Pressing the value that is already followed sends an empty name, which ends the
        // following.
        session->followValue(row.key == session->followedValue() ? std::string() : row.key);
        // The highlight is part of valuesHash, and that is computed only in describeValues, so a
        // rebuild is needed for it to show.
        valuesCount = 0;
        break;
      case kOpenAction:
        toggleOpen(row.key, row.kind == kValueModule);
        break;
      case kEntityAction:
        session->select(row.entity);
        valuesCount = 0;
        break;
      default:
        tab = kTabMechanics;
        scrollTo(0);
        break;
    }
    relayout = redraw = 1;
    return true;
  }
  // Row commands with an outdated tag or without a session go to the base class instead of
  // touching a row.
  if (rowTag) return PaneView::onAction(e, how);
  if (e.command == kFilterAction && tab == kTabValues) {
    Rect r = elements.screenRect(e, scrollY);
    beginTextInput(&r, valueFilter.c_str(), paneText("Filter values"), 0, false);
    return true;
  }
  if (e.command == kTabAction) {
    // Pressing the current tab again keeps the scroll position.
    if (e.tag != tab) scrollTo(0);
    tab = uint8_t(e.tag);
    relayout = redraw = 1;
    return true;
  }
  if ((e.command == kSliderAction || e.command == kSwitchAction) && session && validControl(e.tag)) {
    size_t c = size_t(e.tag);
    const tunes::Tune& tune = tuneOf(c);
    // Starts from the stored value; next stays equal to it when how is neither step, and then
    // nothing is written.
    double v = tune.value, next = v;
    if (e.command == kSwitchAction) next = v != 0 ? 0 : 1;
    else if (how == kDecrease) next = tunes::snapValue(tune, v - tune.step);
    else if (how == kIncrease) next = tunes::snapValue(tune, v + tune.step);
    // At a limit the snapped step may give the same value back; the action still counts as
    // handled, but the file is left alone.
    if (next == v) return true;
    applyTune(c, next);
    relayout = redraw = 1;
    return true;
  }
  return PaneView::onAction(e, how);
}

}  // namespace klu
