// The inspector's Values tab: the scripts' module values at the shown frame
// with their changes since the frame before, grouped by module, with folds,
// open containers, picking, a filter and the value menu.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "engine/world/world.h"
#include "project/session/session.h"
#include "project/tunes/tune_editing.h"
#include "project/value_history/value_text.h"
#include "support/l10n/l10n.h"
#include "ui/debugger/inspector_view.h"
#include "ui/icons/icons.h"
#include "ui/paint/text_wrapping.h"
#include "ui/theme/theme_colours.h"
#include "ui/theme/ui_fonts.h"
#include "ui/view/hash_bytes.h"
#include "ui/commands/shortcuts.h"

namespace klu {

using kelto_script::Value;
using kelto_script::ValueTag;

namespace {

// Falls through to "set" for whatever is not a list, tuple or dict, so callers must check
// isContainerKind first, as describeValue does.
const char* kindName(uint8_t kind) {
  switch (kind) {
    case game::kSnapList:
      return "list";
    case game::kSnapTuple:
      return "tuple";
    case game::kSnapDict:
      return "dict";
    default:
      return "set";
  }
}

// A dict keeps its keys and values alternating in one children array, so six children are three
// items; the other kinds hold one child per item.
uint32_t itemCount(const game::ValueSnapshot& node) {
  return node.kind == game::kSnapDict ? uint32_t(node.children.size() / 2) : uint32_t(node.children.size());
}

bool isNumber(const Value& v) { return v.tag == ValueTag::integer || v.tag == ValueTag::floating; }

// Both forms must contain {count}: paneTextPlural picks one by the number, and the number is
// filled in afterwards.
std::string countText(const char* one, const char* other, uint64_t count) {
  return fillText(paneTextPlural(one, other, count), "count", std::to_string(count));
}

// Cuts at the first dot only: "player.speed" gives "speed" and "a.b.c" gives "b.c". A name without
// a dot comes back whole, here and in moduleOf.
std::string shortName(const std::string& full) {
  size_t dot = full.find('.');
  return dot == std::string::npos ? full : full.substr(dot + 1);
}

std::string moduleOf(const std::string& full) {
  size_t dot = full.find('.');
  return dot == std::string::npos ? full : full.substr(0, dot);
}

// Builds the short text beside a changed value. The cases are tried in order: no earlier value,
// equal values, two numbers, two containers of one kind, and at last a quote of the old value. An
// empty result means there is nothing to show.
std::string changeText(const Value& value, const Value* previous) {
  if (!previous) return paneText("new");
  if (game::sameValue(value, *previous)) return "";
  if (isNumber(value) && isNumber(*previous)) {
    Value difference;
    bool negative;
    if (value.tag == ValueTag::integer && previous->tag == ValueTag::integer) {
      // The subtraction runs in unsigned arithmetic because signed overflow is undefined in C++.
      // From 5 down to 3, d is -2, so negative is set and difference becomes 2; line by line the
      // sign and the magnitude stay apart until the text is joined.
      int64_t d = int64_t(uint64_t(value.as_int()) - uint64_t(previous->as_int()));
      negative = d < 0;
      difference = Value::from_int(negative ? int64_t(0 - uint64_t(d)) : d);
    } else {
      // When either side is a float, both are compared as doubles, so an integer 1 followed by 1.5
      // reads "+0.5".
      double a = value.tag == ValueTag::integer ? double(value.as_int()) : value.as_float();
      double b = previous->tag == ValueTag::integer ? double(previous->as_int()) : previous->as_float();
      negative = a - b < 0;
      difference = Value::from_float(std::fabs(a - b));
    }
    std::string text = game::scriptValueText(difference, 200);
    // A difference that prints as zero would give a meaningless "+0", so the row only says that
    // the value changed.
    if (text == "0" || text == "0.0") return paneText("changed");
    return (negative ? "\xE2\x88\x92" : "+") + text;
  }
  const game::ValueSnapshot* now = game::snapshotNode(value);
  const game::ValueSnapshot* before = game::snapshotNode(*previous);
  if (now && before && now->kind == before->kind) {
    if (game::isContainerKind(now->kind)) {
      // Size is compared before content: a list going from 3 to 5 items reports "+2 items" and
      // does not say whether the first three changed too.
      uint32_t n = itemCount(*now), p = itemCount(*before);
      if (n > p) return countText("+{count} item", "+{count} items", n - p);
      if (n < p) return countText("\xE2\x88\x92{count} item", "\xE2\x88\x92{count} items", p - n);
      uint32_t differ = 0;
      // For a dict the walk visits indices 1, 3, 5 and so on, which are the values; for the other
      // kinds it visits each child. Both sides have equal counts here, so the same index exists in
      // both arrays.
      size_t stride = now->kind == game::kSnapDict ? 2 : 1, offset = stride - 1;
      for (size_t i = offset; i < now->children.size(); i += stride)
        differ += !game::sameValue(now->children[i], before->children[i]);
      if (differ) return fillText(paneText("{count} changed"), "count", std::to_string(differ));
      // Reached when the containers differ but the compared positions do not, for example when a
      // dict has a different key with the same value.
      return paneText("changed");
    }
    if (now->kind >= game::kSnapEngine) return paneText("changed");
  }
  // Also serves a value whose kind changed, such as a number that became a list. The old text is
  // cut to 16 bytes so that it fits at the right edge.
  return fillText(paneText("was {value}"), "value", cutToBytes(game::scriptValueText(*previous, 3), 16));
}

}  // namespace

// Module groups start open and everything else starts closed, so two lists hold only the
// exceptions: closedGroups for keys beginning with "group:", openedKeys for folds and containers.
// A key found in neither list has its default state.
bool InspectorView::isOpen(const std::string& key) const {
  if (key.rfind("group:", 0) == 0) return std::find(closedGroups.begin(), closedGroups.end(), key) == closedGroups.end();
  return std::find(openedKeys.begin(), openedKeys.end(), key) != openedKeys.end();
}

// The moduleRow flag has to agree with the "group:" prefix of the key, since isOpen chooses its
// list by that prefix; a mismatch would record the toggle where isOpen does not look.
void InspectorView::toggleOpen(const std::string& key, bool moduleRow) {
  std::vector<std::string>& list = moduleRow ? closedGroups : openedKeys;
  auto at = std::find(list.begin(), list.end(), key);
  if (at != list.end()) list.erase(at);
  else list.push_back(key);
  // Zeroing the stored counter requests a rebuild: layoutPane, layoutKey and draw call
  // describeValues when it differs from the session's change counter.
  valuesCount = 0;
  relayout = redraw = 1;
}

// Finds a name even if the entity is dead at the described frame, by searching outward through the
// kept frames for the nearest one where it lives and has a name. If none is found, the entity's
// index stands in for the name.
std::string InspectorView::entityName(uint64_t handle) const {
  Entity e = Entity::fromBits(handle);
  uint32_t first = 0, last = 0;
  session->keptRange(&first, &last);
  // With kept frames 10 to 13 this gives 8 probes, enough to reach either end of the range from
  // the other one.
  int64_t probes = 2 * int64_t(last - first) + 2;
  for (int64_t i = 0; i < probes; ++i) {
    // The offsets run 0, +1, -1, +2, -2 and so on, so near frames win and a later frame is tried
    // before an earlier one at the same distance.
    int64_t offset = (i + 1) / 2 * (i % 2 ? 1 : -1);
    // Signed 64-bit arithmetic lets the position go below zero near frame 0, where the range check
    // then skips it; unsigned arithmetic would wrap round.
    int64_t f = int64_t(describedFrame_) + offset;
    if (f < int64_t(first) || f > int64_t(last)) continue;
    const World* w = session->keptWorld(uint32_t(f));
    if (!w || !w->isAlive(e)) continue;
    std::string name = w->nameOf(e);
    if (!name.empty()) return name;
  }
  return fillText(paneText("entity {number}"), "number", std::to_string(e.index));
}

// Appends the row for one value and, if it is an open container, the rows of its items by calling
// itself. It reads describedFrame_, hasPrevious_ and sameAs_, so describeValues must have set
// those for the shown frame beforehand.
void InspectorView::describeValue(const std::string& label, const std::string& key, const Value& value,
                                  const Value* previous, bool changed, int depth, bool tooLarge, bool tune,
                                  const std::string& module) {
  ValueRow row;
  row.kind = kValueRow;
  // The depth is stored in one byte; without the clamp a depth of 256 would wrap to 0 and lose its
  // indent.
  row.depth = uint8_t(std::min(depth, 255));
  row.key = key;
  row.label = label;
  row.module = module;
  row.changed = changed;
  row.tune = tune;
  // Item keys are built as the container's key plus a bracketed position, like "main.grid[2]". A
  // key without a bracket therefore belongs to a module value, and only those can be followed.
  row.topLevel = key.find('[') == std::string::npos;
  // Returns before the value is looked at, so the row has no change text and cannot be opened. The
  // notKept flag makes drawValues use the warning colour.
  if (tooLarge) {
    row.valueText = paneText("too large to keep at this frame");
    row.notKept = true;
    valueRows.push_back(row);
    return;
  }
  if (changed) row.change = changeText(value, previous);
  if (value.tag == ValueTag::entity) {
    row.entity = value.entity_handle();
    const World* w = session->keptWorld(describedFrame_);
    // Liveness is judged in the world of the described frame, not the newest one, so an entity
    // destroyed later still counts as alive when looking back.
    row.entityAlive = w && w->isAlive(Entity::fromBits(row.entity));
    row.valueText = entityName(row.entity);
    if (!row.entityAlive) {
      row.note = paneText("not alive then");
      // Besides dimming the text, this flag makes layoutValues leave the row without a press
      // action and openValueMenu disable the entries for following changes.
      row.mechanicOrDim = true;
    }
    valueRows.push_back(row);
    return;
  }
  const game::ValueSnapshot* node = game::snapshotNode(value);
  if (!node || !game::isContainerKind(node->kind)) {
    row.valueText = cutToBytes(game::scriptValueText(value, 8), 160);
    valueRows.push_back(row);
    return;
  }
  row.valueText = std::string(kindName(node->kind)) + " \xC2\xB7 " + std::to_string(itemCount(*node));
  // When two names refer to the same object, only the name registered in sameAs_ lists the items.
  // If main.a is registered and main.b is the same list, main.b just says "same as a". Items
  // inside containers are tested too, which stops the recursion at an object that already has its
  // own row.
  for (const auto& [object, name] : sameAs_) {
    if (object != node || name == key) continue;
    row.note = fillText(paneText("same as {name}"), "name", shortName(name));
    // The change is already shown on the row of the name that owns the object.
    row.change.clear();
    valueRows.push_back(row);
    return;
  }
  row.expandable = true;
  row.open = isOpen(key);
  valueRows.push_back(row);
  if (!row.open) return;
  const game::ValueSnapshot* before = previous ? game::snapshotNode(*previous) : nullptr;
  // Items of different container kinds have no meaningful match, so each item is then treated as
  // having no earlier value.
  if (before && before->kind != node->kind) before = nullptr;
  // Items are marked only below a container that was itself marked and had an earlier value. A
  // container that has just appeared is thus shown as new once, without repeating that on each
  // item.
  bool itemsMayChange = previous && hasPrevious_ && changed;
  // At most 200 items get rows. A list of 250 shows 200 of them and then a note saying "and 50
  // more".
  uint32_t count = itemCount(*node), shown = std::min<uint32_t>(count, 200);
  for (uint32_t i = 0; i < shown; ++i) {
    std::string position = std::to_string(i);
    // Set items are listed flat and without change marks. The position goes into the key merely to
    // tell the rows apart, not to match an item with the frame before.
    if (node->kind == game::kSnapSet) {
      ValueRow item;
      item.kind = kValueRow;
      item.depth = uint8_t(std::min(depth + 1, 255));
      item.label = "\xE2\x80\xA2";
      item.key = key + "[" + position + "]";
      item.valueText = cutToBytes(game::scriptValueText(node->children[i], 8), 120);
      item.module = module;
      valueRows.push_back(item);
      continue;
    }
    const Value* previousItem = nullptr;
    std::string itemLabel, itemKey;
    const Value* itemValue;
    if (node->kind == game::kSnapDict) {
      const Value& k = node->children[2 * i];
      itemValue = &node->children[2 * i + 1];
      std::string keyText = game::scriptValueText(k, 4);
      itemLabel = cutToBytes(keyText, 40);
      // Using the key's text instead of its position keeps an opened entry open when other entries
      // are added or removed around it.
      itemKey = key + "[" + keyText + "]";
      // Looks the key up in the earlier dict, since its position there may differ. Equal text is
      // accepted as well as equal values, in line with the row key, which is also made from the
      // text.
      if (before)
        for (size_t j = 0; j + 1 < before->children.size(); j += 2)
          if (game::sameValue(before->children[j], k) || game::scriptValueText(before->children[j], 4) == keyText) {
            previousItem = &before->children[j + 1];
            break;
          }
    } else {
      itemValue = &node->children[i];
      itemLabel = "[" + position + "]";
      itemKey = key + "[" + position + "]";
      // Sequences are matched by position, so inserting an item at the front shows the following
      // items as changed wherever neighbours differ.
      if (before && i < before->children.size()) previousItem = &before->children[i];
    }
    // An item without an earlier counterpart counts as changed, and changeText then labels it as
    // new.
    bool itemChanged = itemsMayChange && (!previousItem || !game::sameValue(*itemValue, *previousItem));
    // The size limit and the tune mark apply to whole module values, hence the two false arguments
    // for items.
    describeValue(itemLabel, itemKey, *itemValue, previousItem, itemChanged, depth + 1, false, false, module);
  }
  if (count > 200) {
    ValueRow note;
    note.kind = kValueNote;
    note.depth = uint8_t(std::min(depth + 1, 255));
    note.label = fillText(paneText("and {count} more"), "count", std::to_string(count - 200));
    note.module = module;
    valueRows.push_back(note);
  }
}

// Adds a collapsible row for a set of values and, when open, the values themselves one level
// deeper. The values must be from one module, because the first one's name supplies the module for
// the fold and its key.
void InspectorView::addFold(const char* name, const std::vector<const game::ShownValue*>& values, bool functions) {
  if (values.empty()) return;
  const std::string module = moduleOf(values.front()->track->name);
  ValueRow fold;
  fold.kind = kValueFold;
  fold.key = std::string("fold:") + module + ":" + name;
  std::string count = std::to_string(values.size());
  fold.label = fillText(paneText(functions ? "Functions \xC2\xB7 {count}" : "Internal \xC2\xB7 {count}"), "count", count);
  fold.expandable = true;
  fold.module = module;
  // The fold carries the mark if one of its values changed, so a change stays noticeable while the
  // fold is closed.
  for (const game::ShownValue* v : values) fold.changed = fold.changed || v->changedHere;
  std::string preview;
  for (const game::ShownValue* v : values) {
    // Names are added until the preview has 28 bytes or more, and the result is then cut to 30.
    // The check stops a long list from being joined in full only to be thrown away.
    if (preview.size() >= 28) break;
    if (!preview.empty()) preview += ", ";
    preview += shortName(v->track->name);
  }
  fold.summary = cutToBytes(preview, 30);
  // An active filter opens the folds so that matches inside them can be seen. The stored state is
  // untouched and applies again once the filter is cleared.
  fold.open = isOpen(fold.key) || !valueFilter.empty();
  valueRows.push_back(fold);
  if (!fold.open) return;
  for (const game::ShownValue* v : values) {
    // Internal values take the usual path with changes and nested items. Functions are written out
    // directly below instead, dimmed and without change text.
    if (!functions) {
      describeModuleValue(*v, 1);
      continue;
    }
    ValueRow row;
    row.kind = kValueRow;
    row.depth = 1;
    row.mechanicOrDim = true;
    row.key = v->track->name;
    row.label = shortName(v->track->name);
    row.valueText = game::scriptValueText(v->value, 200);
    row.module = module;
    valueRows.push_back(row);
  }
}

// Gathers what describeValue needs for one module value: its earlier value by full name, and
// whether it is a tune. It depends on previousByName_ and mechanicGroups_, which describeValues
// fills before its first call.
void InspectorView::describeModuleValue(const game::ShownValue& value, int depth) {
  const std::string& full = value.track->name;
  const std::string module = moduleOf(full), name = shortName(full);
  bool tune = false;
  // A value is a tune when the group of its own module lists the same short name; an equal name in
  // another module does not count.
  for (const tunes::Group& g : mechanicGroups_)
    if (g.moduleName == module)
      for (const tunes::Tune& t : g.tunes) tune = tune || t.name == name;
  auto before = previousByName_.find(full);
  // Null means the name had no value one frame earlier, which changeText turns into "new" if the
  // value is marked as changed.
  const Value* previous = before == previousByName_.end() ? nullptr : &before->second;
  describeValue(name, full, value.value, previous, value.changedHere, depth, value.tooLarge, tune, module);
}

// Rebuilds valueRows and the caption from the history at the shown frame. The order matters:
// earlier values, shared objects and mechanic groups are collected first, since the row builders
// read them. The hash comes last because it covers the finished rows.
void InspectorView::describeValues() {
  valueRows.clear();
  valuesPresent = false;
  caption.clear();
  if (!session) {
    valuesCount = 0;
    valuesHash = 0;
    return;
  }
  // The counter is stored before the work begins, so the early return for a frame without values
  // also counts as up to date and is not repeated on each frame.
  valuesCount = session->changeCounter();
  uint32_t shown = shownFrameOf(*session);
  describedFrame_ = shown;
  const game::ValueHistory& history = session->valueHistory();
  std::vector<game::ShownValue> values;
  // With no values at the shown frame there are no rows, but the last kept frame decides whether
  // the tab is still offered. Otherwise the tab would vanish while stepping through frames that
  // have nothing recorded.
  if (!history.valuesAt(shown, values)) {
    uint32_t first = 0, last = 0;
    session->keptRange(&first, &last);
    values.clear();
    if (history.valuesAt(last, values))
      for (const game::ShownValue& v : values) valuesPresent = valuesPresent || !v.isFunction;
    valuesHash = valuesPresent;
    return;
  }
  // Functions alone do not make the tab worth offering.
  for (const game::ShownValue& v : values) valuesPresent = valuesPresent || !v.isFunction;
  previousByName_.clear();
  std::vector<game::ShownValue> before;
  // Frame 0 has no predecessor, and shown - 1 would wrap to the largest unsigned number, so the
  // first test guards the second.
  hasPrevious_ = shown > 0 && history.valuesAt(shown - 1, before);
  if (hasPrevious_)
    for (const game::ShownValue& v : before) previousByName_.emplace(v.track->name, v.value);
  std::string frame = groupDigits(shown);
  if (!pastFrameShown(*session)) {
    caption = fillText(paneText(session->runState() == 1 ? "Live \xC2\xB7 frame {frame} \xC2\xB7 read-only"
                                                          : "Frame {frame} \xC2\xB7 read-only"),
                       "frame", frame);
  } else {
    // At current frame 120 with frame 117 shown, this is 3 and the plural form is used. The branch
    // is taken only if a past frame is shown, which keeps the unsigned subtraction from wrapping.
    uint32_t back = session->currentFrame() - shown;
    caption = fillText(paneTextPlural("Frame {frame} \xC2\xB7 {count} frame back \xC2\xB7 read-only",
                                      "Frame {frame} \xC2\xB7 {count} frames back \xC2\xB7 read-only", back),
                       "frame", frame, "count", std::to_string(back));
  }
  sameAs_.clear();
  for (const game::ShownValue& v : values) {
    const game::ValueSnapshot* node = game::snapshotNode(v.value);
    if (!node || !game::isContainerKind(node->kind) || v.tooLarge) continue;
    bool mapped = false;
    // The first name in history order is registered for an object and later names are ignored, so
    // an object has one owner. The pointers are meant for comparison during this build and should
    // not be followed later.
    for (const auto& entry : sameAs_) mapped = mapped || entry.first == node;
    if (!mapped) sameAs_.push_back({node, v.track->name});
  }
  mechanicGroups_ = tunes::collect(*session, false);
  // Modules: main first, then the others in byte order, then the mechanics' in their order.
  std::map<std::string, std::vector<const game::ShownValue*>> byModule;
  // The map stores pointers into the values vector, so that vector must not grow or be reassigned
  // until the rows are built.
  for (const game::ShownValue& v : values) byModule[moduleOf(v.track->name)].push_back(&v);
  auto isMechanic = [&](const std::string& m) {
    for (const tunes::Group& g : mechanicGroups_)
      if (g.moduleName == m) return true;
    return false;
  };
  std::vector<std::string> order;
  // "main" is added here and excluded from both loops below, so it appears once even if it is also
  // a mechanic's module.
  if (byModule.count("main")) order.push_back("main");
  for (const auto& [m, list] : byModule)
    if (m != "main" && !isMechanic(m)) order.push_back(m);
  for (const tunes::Group& g : mechanicGroups_)
    if (byModule.count(g.moduleName) && g.moduleName != "main") order.push_back(g.moduleName);
  // The filter ignores ASCII case and looks for a substring of the short name: "HP" finds
  // "max_hp". Module names and items inside containers are not searched.
  std::string wanted = asciiLower(valueFilter);
  for (const std::string& module : order) {
    bool mechanic = isMechanic(module);
    std::vector<const game::ShownValue*> plain, internal, functions;
    for (const game::ShownValue* v : byModule[module]) {
      std::string name = shortName(v->track->name);
      if (!wanted.empty() && asciiLower(name).find(wanted) == std::string::npos) continue;
      if (v->isFunction) functions.push_back(v);
      else if (mechanic && !name.empty() && name[0] == '_') internal.push_back(v);
      else plain.push_back(v);
    }
    // A module with no match gets no header either. If that holds for each module, valueRows stays
    // empty and the tab shows its message instead.
    if (plain.empty() && internal.empty() && functions.empty()) continue;
    ValueRow row;
    row.kind = kValueModule;
    // The prefix is what isOpen uses to treat the group as open by default.
    row.key = "group:" + module;
    row.label = module;
    if (mechanic)
      for (const tunes::Group& g : mechanicGroups_)
        if (g.moduleName == module) row.label = g.title;
    row.note = mechanic ? std::string(paneText("mechanic")) : module + ".py";
    // Counts what passed the filter, and leaves functions out since their fold shows its own
    // count.
    row.summary = countText("{count} value", "{count} values", plain.size() + internal.size());
    row.mechanicOrDim = mechanic;
    row.module = module;
    row.open = isOpen(row.key);
    valueRows.push_back(row);
    if (!row.open) continue;
    for (const game::ShownValue* v : plain) describeModuleValue(*v, 0);
    addFold("internal", internal, false);
    addFold("functions", functions, true);
  }
  // This hash lets layoutKey and draw notice new content without comparing rows. A row field that
  // affects the picture and can change by itself has to be mixed in here, or a stale layer would
  // stay on screen.
  uint64_t h = kFnv1aOffsetBasis;
  for (const ValueRow& r : valueRows) {
    h = hashValue(h, r.kind);
    h = hashValue(h, r.depth);
    h = hashValue(h, r.open);
    h = hashValue(h, r.changed);
    h = hashValue(h, r.entityAlive);
    for (const std::string* t : {&r.key, &r.valueText, &r.change, &r.note, &r.label}) h = fnv1a64(*t, h);
  }
  h = fnv1a64(caption, h);
  // The followed value and the selected entity change highlights but no row text, so they are
  // hashed separately.
  h = fnv1a64(session->followedValue(), h);
  valuesHash = hashValue(h, session->selected());
}


// Turns the rows into elements below the tab bar, whose lower edge layoutPane has left in
// contentTop. Only rows in view get elements, while contentHeight counts them all, so scrolling
// has to lead to a new layout.
void InspectorView::layoutValues() {
  float W = width, H = touch ? 40 : 24, field = uiMetrics(touch)[11];
  float top = contentTop;
  Painter p = painter(nullptr);
  int e = elements.add(-1, kRoleTextField, "inspector.values.filter", paneText("Filter values"), 8, top + 6, W - 8,
                       top + 6 + field, kActionPress | kActionFocus);
  // Only elements of group 2 scroll; group 5 keeps the filter and the caption in place above the
  // rows.
  elements[e].group = 5;
  elements[e].command = kFilterAction;
  elements.setText(e, valueFilter.c_str());
  FontSpec f5 = uiFont(5, touch);
  valueCaptionLines = caption.empty() ? std::vector<std::string>{""}
                                      : wrapSeparated(p, f5, caption.c_str(), std::max(W - 24, 24.0f));
  // At least one line is kept so that the rows do not jump up when there is no caption.
  if (valueCaptionLines.empty()) valueCaptionLines.push_back("");
  TextMetrics m = p.measureString(f5, "Ag");
  float line = m.ascent + m.descent, captionTop = top + 6 + field + 6;
  float captionBottom = captionTop + valueCaptionLines.size() * line;
  e = elements.add(-1, 16, "inspector.values.caption", caption.c_str(), 12, captionTop, W - 12, captionBottom, 0);
  elements[e].group = 5;
  captionBaseline = captionTop + m.ascent;
  valueRowsTop = captionBottom + 6;
  // Moving contentTop below the caption makes draw clip the scrolling rows there, so they do not
  // run into the pinned part.
  contentTop = valueRowsTop;
  contentHeight = valueRows.size() * H + valueRowsTop + 12;
  if (valueRows.empty()) {
    e = elements.add(-1, 16, "inspector.values.empty", paneText("No value by that name"), 0, valueRowsTop, W, height, 0);
    elements[e].group = 2;
    return;
  }
  int moduleElement = -1;
  char id[256];
  std::string picked = session ? session->followedValue() : std::string();
  for (size_t i = 0; i < valueRows.size(); ++i) {
    ValueRow& row = valueRows[i];
    // Set for rows out of view as well, because drawValues checks the position of note rows
    // straight from valueRows.
    row.y = valueRowsTop + i * H;
    float y = row.y;
    // Cleared before the visibility test: if this header is scrolled away, its rows get no parent
    // rather than the header of the module before.
    if (row.kind == kValueModule) moduleElement = -1;
    // The half pixel tolerates rounding in the scroll position, so a row exactly at the top edge
    // is not dropped.
    if (y - scrollY < valueRowsTop - 0.5f || y - scrollY > height) continue;
    float indent = 8 + 14.0f * row.depth;
    std::string key = row.key.empty() ? std::to_string(i) : row.key;
    std::string idText = "inspector.value." + key;
    // Limits the id to 199 bytes to fit the buffer, then steps back over UTF-8 continuation bytes
    // so that a character is not split.
    size_t cut = std::min<size_t>(idText.size(), 199);
    while (cut < idText.size() && cut > 0 && (uint8_t(idText[cut]) & 0xC0) == 0x80) --cut;
    std::snprintf(id, sizeof id, "%s", idText.substr(0, cut).c_str());
    int parent = row.kind == kValueModule ? -1 : moduleElement;
    if (row.kind == kValueModule || row.kind == kValueFold) {
      e = elements.add(parent, kRoleButton, id, row.label.c_str(), 4, y, W - 4, y + H, kActionPress);
      elements[e].command = kOpenAction;
      // The tag is the row's index in valueRows; onAction and drawValues use it to get back to the
      // row, after checking its bounds.
      elements[e].tag = int(i);
      elements[e].flags = kElementToggle | (row.open ? uint32_t(kElementChecked) : 0u);
      elements.setText(e, row.summary.c_str());
      elements[e].group = 2;
      if (row.kind == kValueModule) moduleElement = e;
      continue;
    }
    if (row.kind == kValueNote) {
      e = elements.add(parent, 16, id, row.label.c_str(), indent, y, W - 4, y + H, 0);
      elements[e].group = 2;
      continue;
    }
    // Items inside containers, functions and dead entities can be seen but not pressed, as there
    // is nothing to follow for them.
    bool actionable = row.topLevel && !row.mechanicOrDim;
    e = elements.add(parent, 13, id, row.label.c_str(), 4, y, W - 4, y + H, actionable ? kActionPress : 0);
    elements[e].group = 2;
    elements[e].command = kValueAction;
    elements[e].tag = int(i);
    if (actionable && row.key == picked) elements[e].flags |= kElementSelected;
    std::string second = row.change.empty()
                             ? row.valueText
                             : fillText(paneText("{value}, changed by {change}"), "value", row.valueText, "change",
                                        row.change);
    if (!row.note.empty()) second += " \xC2\xB7 " + row.note;
    elements.setText(e, second.c_str());
    int rowElement = e;
    std::string base = id;
    if (row.expandable) {
      e = elements.add(rowElement, kRoleButton, (base + ".open").c_str(), paneText(row.open ? "Close" : "Open"),
                       indent - 4, y, indent + 14, y + H, kActionPress);
      elements[e].group = 2;
      elements[e].command = kOpenAction;
      elements[e].tag = int(i);
    }
    if (row.entity && row.entityAlive) {
      // The same formula gives the value column in drawValues and must be kept equal, or the
      // button drifts from the drawn name. With a width of 300 and indent 8 it gives 8 + 16 +
      // 105.12, about 129.
      float x0 = indent + 16 + std::min(0.36f * (W - indent), 118.0f);
      float x1 = std::min(W - 8, x0 + p.measureString(f5, row.valueText.c_str()).width + 26);
      e = elements.add(rowElement, kRoleButton, (base + ".entity").c_str(), row.valueText.c_str(), x0, y + 3, x1,
                       y + H - 3, kActionPress);
      elements[e].group = 2;
      elements[e].command = kEntityAction;
      elements[e].tag = int(i);
    }
    if (row.tune) {
      e = elements.add(rowElement, 18, (base + ".mechanics").c_str(), paneText("Mechanics"), W - 86, y, W - 8, y + H,
                       kActionPress);
      elements[e].group = 2;
      elements[e].command = kMechanicsAction;
      elements[e].tag = int(i);
    }
  }
}

// Draws into the pinned layer, using the caption lines and baseline stored by layoutValues, so
// layout has to run first.
void InspectorView::drawValuesHeader(Painter& p) {
  if (const Element* field = findElement(kFilterAction, 0))
    p.textField(field->rect.left, field->rect.top, field->rect.right, valueFilter.c_str(), paneText("Filter values"),
                nullptr, elementState(*field));
  FontSpec f5 = uiFont(5, touch);
  TextMetrics m = p.measureString(f5, "Ag");
  for (size_t i = 0; i < valueCaptionLines.size(); ++i)
    p.stringFitted(12, captionBaseline + i * (m.ascent + m.descent), f5, valueCaptionLines[i].c_str(), width - 12,
                   theme[kTextSecondary]);
}

// Draws from the elements made by layoutValues, which confines the work to rows in view. Element
// tags lead back to the rows, and the row positions already stored are reused.
void InspectorView::drawValues(Painter& p, CommandBuffer* list) {
  float W = width, H = touch ? 40 : 24;
  FontSpec f5 = uiFont(5, touch), f7 = uiFont(7, touch), strong = uiStrongFont(touch);
  if (valueRows.empty()) {
    p.text(W / 2, valueRowsTop + 40, f5, kDrawCentreX, paneText("No value by that name"), theme[kTextTertiary]);
    return;
  }
  std::string picked = session ? session->followedValue() : std::string();
  for (const Element& e : elements) {
    if (e.group != 2 || (e.command != kValueAction && !(e.command == kOpenAction && e.kind == kRoleButton &&
                                                        !elements.hasParent(e))))
      continue;
    if (e.tag < 0 || size_t(e.tag) >= valueRows.size()) continue;
    const ValueRow& row = valueRows[size_t(e.tag)];
    float y = row.y, m = y + H / 2, indent = 8 + 14.0f * row.depth;
    ElementState s = elementState(e);
    if (e.flags & kElementSelected) p.controlFill(e.rect.left, y + 1, e.rect.right, y + H - 1, 8, false, s);
    else if (s.pressed && e.actions) list->rect(e.rect.left, y, e.rect.right, y + H, 8, theme[kFill]);
    if (row.kind == kValueModule) {
      drawIcon(list, row.open ? 31 : 32, 14, m, 10, theme[kTextSecondary]);
      drawIcon(list, row.mechanicOrDim ? 12 : 26, 30, m, 12, theme[kTextSecondary]);
      p.text(40, p.centredBaseline(strong, y, y + H), strong, 0, row.label.c_str(), theme[kText]);
      // The label starts at 40, so 44 leaves a gap of four before the note.
      float after = p.measureString(strong, row.label.c_str()).width + 44;
      p.text(after, p.centredBaseline(f5, y, y + H), f5, 0, row.note.c_str(), theme[kTextTertiary]);
      p.text(W - 12, p.centredBaseline(f5, y, y + H), f5, kDrawAlignRight, row.summary.c_str(), theme[kTextTertiary]);
      continue;
    }
    if (row.kind == kValueFold) {
      if (row.changed) list->rect(4, m - 2, 8, m + 2, 2, theme[kAccent]);
      drawIcon(list, row.open ? 31 : 32, indent + 6, m, 9, theme[kTextTertiary]);
      p.text(indent + 16, p.centredBaseline(f5, y, y + H), f5, 0, row.label.c_str(), theme[kTextSecondary]);
      p.text(W - 12, p.centredBaseline(f7, y, y + H), f7, kDrawAlignRight, row.summary.c_str(), theme[kTextTertiary]);
      continue;
    }
    bool dim = row.mechanicOrDim, isPicked = row.topLevel && row.key == picked;
    if (row.changed) list->rect(3, m - 2, 7, m + 2, 2, theme[kAccent]);
    if (row.expandable) drawIcon(list, row.open ? 31 : 32, indent + 5, m, 9, theme[kTextTertiary]);
    float column = indent + 16 + std::min(0.36f * (W - indent), 118.0f);
    p.textFitted(indent + 16, p.centredBaseline(f7, y, y + H), f7, row.label.c_str(), uint32_t(row.label.size()),
                 column - 6, theme[isPicked ? kAccentInk : dim ? kTextTertiary : kTextSecondary]);
    // The right edge holds one text. A tune shows its link there even when it changed, and the dot
    // at the left remains as its sign of change.
    const char* right = row.tune ? paneText("Mechanics \xE2\x80\xBA") : row.change.c_str();
    // The value text must end before the right-hand text; for a tune at least 82 are kept free for
    // the link.
    float reserve = row.change.empty() ? (row.tune ? 82 : 0)
                                       : std::max(p.measureString(f5, row.change.c_str()).width + 8, row.tune ? 82.0f : 0.0f);
    float limit = W - 12 - reserve;
    float textEnd = column;
    if (row.entity) {
      float w = p.measureString(f5, row.valueText.c_str()).width;
      bool selected = session && session->selected() == row.entity;
      // The three looks are exclusive: selected wins over alive, and an entity not alive at this
      // frame gets a marked outline style instead of a filled button.
      if (selected) list->rect(column, y + 3, column + w + 26, y + H - 3, 5, theme[kAccentTint]);
      else if (row.entityAlive) list->rect(column, y + 3, column + w + 26, y + H - 3, 5, theme[kFill]);
      else list->rectMarked(column, y + 3, column + w + 26, y + H - 3, 5, theme[kSeparator]);
      drawIcon(list, 7, column + 10, m, 10, theme[row.entityAlive ? kTextSecondary : kTextTertiary]);
      p.text(column + 19, p.centredBaseline(f5, y, y + H), f5, 0, row.valueText.c_str(),
             theme[selected ? kAccentInk : row.entityAlive ? kText : kTextTertiary]);
      textEnd = column + w + 26;
    } else if (row.notKept) {
      p.textFitted(column, p.centredBaseline(f5, y, y + H), f5, row.valueText.c_str(), uint32_t(row.valueText.size()),
                   limit, theme[kWarning]);
      textEnd = column + std::min(p.measureString(f5, row.valueText.c_str()).width, limit - column);
    } else {
      p.textFitted(column, p.centredBaseline(f7, y, y + H), f7, row.valueText.c_str(), uint32_t(row.valueText.size()),
                   limit, theme[dim ? kTextTertiary : kText]);
      textEnd = column + std::min(p.measureString(f7, row.valueText.c_str()).width, limit - column);
    }
    // The note is left out when 20 or less remains after the value, where hardly a letter would
    // fit.
    if (!row.note.empty() && limit - (textEnd + 6) > 20)
      p.textFitted(textEnd + 6, p.centredBaseline(f5, y, y + H), f5, row.note.c_str(), uint32_t(row.note.size()), limit,
                   theme[row.entity ? kTextTertiary : kInfo]);
    if (*right)
      p.text(W - 12, p.centredBaseline(f5, y, y + H), f5, kDrawAlignRight, right, theme[row.tune ? kInfo : kAccentInk]);
  }
  // Notes carry no command, so the loop over elements passes them by. They are drawn from the rows
  // here, with the same visibility test as in layoutValues.
  for (size_t i = 0; i < valueRows.size(); ++i) {
    const ValueRow& row = valueRows[i];
    if (row.kind != kValueNote || row.y - scrollY < valueRowsTop - 0.5f || row.y - scrollY > height) continue;
    p.text(8 + 14.0f * row.depth + 16, p.centredBaseline(f5, row.y, row.y + H), f5, 0, row.label.c_str(),
           theme[kTextTertiary]);
  }
}

// Remembers the row for onMenuCommand, which receives only the id of the chosen entry. The ids 1
// to 5 below must match the cases there.
void InspectorView::openValueMenu(int row, float x, float y) {
  if (!session || row < 0 || size_t(row) >= valueRows.size()) return;
  menuRow = row;
  const ValueRow& r = valueRows[size_t(row)];
  // Following changes and finding the source line work only for a module value, so those entries
  // are disabled for items and dimmed rows.
  uint16_t live = r.topLevel && !r.mechanicOrDim ? kMenuRowEnabled : 0;
  std::string previous =
      std::string(paneText("Previous Change")) + "\t" + chordText(makeChord(kModAlt, '['), unsigned(platform));
  std::string next = std::string(paneText("Next Change")) + "\t" + chordText(makeChord(kModAlt, ']'), unsigned(platform));
  MenuRow rows[] = {{1, 0, live, previous.c_str()},
                    {2, 0, live, next.c_str()},
                    {0, 0, kMenuRowSeparator, ""},
                    {3, 0, kMenuRowEnabled, paneText("Copy Value")},
                    {4, 0, kMenuRowEnabled, paneText("Copy Name")},
                    {5, 0, live, paneText("Show in Code")}};
  openMenu(rows, 6, x, y);
}

// Without a remembered row the command belongs to a different menu and goes to the base class. The
// index is checked again because the rows may have been rebuilt while the menu was open.
void InspectorView::onMenuCommand(int id) {
  if (menuRow < 0 || !session || size_t(menuRow) >= valueRows.size()) {
    menuRow = -1;
    PaneView::onMenuCommand(id);
    return;
  }
  // A copy, not a reference, so the row stays usable whatever the calls below do to valueRows.
  ValueRow row = valueRows[size_t(menuRow)];
  menuRow = -1;
  switch (id) {
    case 1:
    case 2:
      // jumpToChange takes only a direction, so the value has to be followed before the jump.
      session->followValue(row.key);
      session->jumpToChange(id == 1 ? -1 : 1);
      break;
    case 3: {
      std::string text = row.valueText;
      Value v;
      // The row text is shortened, and a container's row shows just its kind and count, so a
      // module value is read again from the history and written out at greater length. Items and
      // entities are copied as displayed.
      if (row.key.find('[') == std::string::npos && !row.entity &&
          session->valueHistory().valueAt(row.key, shownFrameOf(*session), &v, nullptr) && v.tag != ValueTag::entity)
        text = game::scriptValueText(v, 200);
      postRequest(7, text.c_str(), "");
      break;
    }
    case 4:
      // Copies the full key, module included, while the row's label shows the short name.
      postRequest(7, row.key.c_str(), "");
      break;
    case 5: {
      std::string module = moduleOf(row.key), name = shortName(row.key);
      int line = 1;
      if (const std::vector<uint8_t>* bytes = session->fileBytes(module + ".py")) {
        std::string text(bytes->begin(), bytes->end());
        size_t start = 0;
        // Looks for the first line that begins with the name at the left margin. The condition
        // start <= size also admits the empty line after a final newline, and the loop ends once
        // no further newline is found.
        for (int number = 1; start <= text.size(); ++number) {
          size_t end = text.find('\n', start);
          std::string l = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
          if (l.rfind(name, 0) == 0) {
            size_t at = name.size();
            while (at < l.size() && l[at] == ' ') ++at;
            // After optional spaces a colon or a single equals sign must follow: "speed = 3" and
            // "speed: float = 3" match, while "speed == 3" and "speed_max = 1" do not.
            if (at < l.size() && (l[at] == ':' || (l[at] == '=' && (at + 1 >= l.size() || l[at + 1] != '=')))) {
              line = number;
              break;
            }
          }
          if (end == std::string::npos) break;
          start = end + 1;
        }
      }
      revealSource(module, line, 1);
      break;
    }
    default:
      break;
  }
  relayout = redraw = 1;
}

void InspectorView::onTextInput(const char* text, int how) {
  // With how equal to 2 the filter keeps its text; a null text in the other cases clears it.
  if (how != 2) valueFilter = text ? text : "";
  valuesCount = 0;
  relayout = redraw = 1;
}

}  // namespace klu
