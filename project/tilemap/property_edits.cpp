// Properties of a selection of things as undoable steps: the key rules, the
// conversions between value types, setting, removing and renaming keys, links
// following the things they point at, and the per-key summary of a selection.
#include <algorithm>

#include "project/tilemap/tilemap_document.h"
#include "support/tilemap_file.h"

namespace klu::tilemap {
namespace {

bool isLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

// The checks run in a fixed order and the first failure is the one reported. Without a thing the
// Taken test is skipped, which is how the selection edits check a key before they look at each
// thing themselves.
KeyProblem checkPropertyKey(const std::string& key, const ThingBody* thing) {
  if (key.empty()) return KeyProblem::Empty;
  const unsigned char first = static_cast<unsigned char>(key[0]);
  // Bytes from 0x80 up pass, so a key may start with a non-ASCII character but not with a digit or
  // an underscore.
  if (first < 0x80 && !isLetter(first)) return KeyProblem::BadStart;
  size_t characters = 0;
  for (const char ch : key) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if (c < 0x80 && !isLetter(c) && !(c >= '0' && c <= '9') && c != '_') return KeyProblem::BadCharacter;
    // UTF-8 continuation bytes (0x80 to 0xBF) are not counted, so the limit of 32 is in
    // characters: a two-byte letter counts once.
    if (c < 0x80 || c > 0xBF) ++characters;
  }
  if (characters > 32) return KeyProblem::TooLong;
  if (key == "row" || key == "name" || key == "column") return KeyProblem::Reserved;
  if (thing && thing->findProperty(key)) return KeyProblem::Taken;
  return KeyProblem::None;
}

// Pairs not handled here, such as Number to YesNo or anything to or from Link, return false, and
// `out` is then left untouched.
bool convertProperty(const Property& p, PropertyType type, Property& out) {
  if (p.type == type) {
    out = p;
    return true;
  }
  std::string normal;
  if (p.type == PropertyType::Text && type == PropertyType::Number) {
    if (!normalizeNumber(p.text, normal)) return false;
    out = makeNumberProperty(p.key, normal);
    return true;
  }
  if (p.type == PropertyType::Text && type == PropertyType::YesNo) {
    // Only these exact lower-case words convert; "Yes" or "1" is refused.
    if (p.text == "yes" || p.text == "true") out = makeYesNoProperty(p.key, true);
    else if (p.text == "no" || p.text == "false") out = makeYesNoProperty(p.key, false);
    else return false;
    return true;
  }
  if (p.type == PropertyType::Number && type == PropertyType::Text) {
    // Takes the number as it is spelled in the property, so "1.50" becomes the text "1.50".
    out = makeTextProperty(p.key, p.text);
    return true;
  }
  if (p.type == PropertyType::YesNo && type == PropertyType::Text) {
    out = makeTextProperty(p.key, p.yes ? "yes" : "no");
    return true;
  }
  return false;
}

// Sets one key on one thing, or removes it when `value` is null, and adds the change to the open
// step. It neither opens nor commits a step, so callers must have one open.
void TilemapDocument::changeProperty(int32_t row, int32_t column, const std::string& key, const Property* value) {
  const ThingBody* thing = thingAt(row, column);
  if (!thing) return;
  const Property* old = thing->findProperty(key);
  if (!value && !old) return;
  // Equal JSON text means the same value, so no empty change is recorded.
  if (value && old && value->key == old->key && value->json == old->json) return;
  flushPending();
  TilemapChange c;
  c.type = TilemapChangeType::PropertyValue;
  c.thingRow = row;
  c.thingColumn = column;
  c.key = key;
  c.hadOld = old ? 1 : 0;
  c.hasNew = value ? 1 : 0;
  if (old) c.oldJson = old->json;
  if (value) c.newJson = value->json;
  if (applyChange(c)) openStep.changes.push_back(std::move(c));
}

// All or nothing: the first pass only checks, and nothing is edited if one thing would go over the
// property limit or if no thing would change.
bool TilemapDocument::setProperty(const std::vector<CellPosition>& positions, const Property& given, uint8_t kind) {
  // The value may live in a thing this call rewrites.
  const Property property = given;
  if (checkPropertyKey(property.key, nullptr) != KeyProblem::None || positions.empty()) return false;
  bool changes = false;
  for (const CellPosition& p : positions) {
    const ThingBody* thing = thingAt(p.row, p.column);
    if (!thing) continue;
    const Property* old = thing->findProperty(property.key);
    if (old && old->json == property.json) continue;
    // A thing holds no more properties than every reader of the file takes.
    if (!old && thing->props.size() >= kTilemapMaxProperties) return false;
    changes = true;
  }
  if (!changes) return false;
  // An edit that was already open stays open, so its owner commits this change together with the
  // rest; otherwise the step is committed here.
  const bool wasOpen = editOpen;
  beginEdit();
  openStep.kind = kind;
  openStep.key = property.key;
  for (const CellPosition& p : positions) {
    if (!thingAt(p.row, p.column)) continue;
    changeProperty(p.row, p.column, property.key, &property);
    // Counts each listed position that has a thing, also one that already held the value.
    ++openStep.count;
  }
  if (!wasOpen) commitStep();
  return true;
}

bool TilemapDocument::removeProperty(const std::vector<CellPosition>& positions, const std::string& givenKey,
                                     uint8_t kind) {
  // The key may live in a property that this call removes, so the loop works on its own copy.
  const std::string key = givenKey;
  const auto hasKey = [&](const CellPosition& p) {
    const ThingBody* thing = thingAt(p.row, p.column);
    return thing && thing->findProperty(key);
  };
  if (std::none_of(positions.begin(), positions.end(), hasKey)) return false;
  const bool wasOpen = editOpen;
  beginEdit();
  openStep.kind = kind;
  openStep.key = key;
  for (const CellPosition& p : positions) {
    if (!hasKey(p)) continue;
    changeProperty(p.row, p.column, key, nullptr);
    ++openStep.count;
  }
  if (!wasOpen) commitStep();
  return true;
}

bool TilemapDocument::renameProperty(const std::vector<CellPosition>& positions, const std::string& oldKey,
                                     const std::string& newKey) {
  if (newKey == oldKey || checkPropertyKey(newKey, nullptr) != KeyProblem::None || positions.empty()) return false;
  bool any = false;
  for (const CellPosition& p : positions) {
    const ThingBody* thing = thingAt(p.row, p.column);
    if (!thing || !thing->findProperty(oldKey)) continue;
    // One thing that already has the new key refuses the rename for the whole selection, before
    // any thing is edited.
    if (thing->findProperty(newKey)) return false;
    any = true;
  }
  if (!any) return false;
  const bool wasOpen = editOpen;
  beginEdit();
  openStep.kind = kStepRenameProperty;
  openStep.key = oldKey;
  for (const CellPosition& p : positions) {
    const ThingBody* thing = thingAt(p.row, p.column);
    if (!thing || !thing->findProperty(oldKey)) continue;
    // Copied first because the removal below takes away the property it is read from.
    Property copy = *thing->findProperty(oldKey);
    copy.key = newKey;
    // Removing before adding keeps a thing that is at its property limit from passing it in
    // between.
    changeProperty(p.row, p.column, oldKey, nullptr);
    changeProperty(p.row, p.column, newKey, &copy);
    ++openStep.count;
  }
  if (!wasOpen) commitStep();
  return true;
}

// Points links at the new cells of moved things. With a move from (2,3) to (4,3), a link to row 2,
// column 3 becomes one to row 4, column 3. It runs inside the caller's open step.
void TilemapDocument::retargetLinks(const std::vector<MovedThing>& moves) {
  if (moves.empty() || things.empty()) return;
  // Works from a snapshot because changeProperty edits `things`. Each link is also judged by its
  // old target, so when two things swap places a link to the first is redirected once and not sent
  // back again.
  const std::vector<Thing> all = things;
  for (const Thing& t : all) {
    for (const Property& p : t.props) {
      // With a repeated key only the property that findProperty returns can be changed by key, so
      // the others are passed over.
      if (p.type != PropertyType::Link || t.findProperty(p.key) != &p) continue;
      auto move = std::find_if(moves.begin(), moves.end(), [&](const MovedThing& m) {
        return m.fromRow == p.linkRow && m.fromColumn == p.linkColumn;
      });
      if (move == moves.end()) continue;
      const Property link = makeLinkProperty(p.key, move->toRow, move->toColumn);
      changeProperty(t.row, t.column, p.key, &link);
    }
  }
}

// The rows come out sorted by key. Their `values` point at properties inside the map, so a summary
// must not be used after the map is edited.
std::vector<PropertySummary> summarizeProperties(const TilemapDocument& map, const std::vector<CellPosition>& positions) {
  std::vector<PropertySummary> rows;
  int32_t count = 0;
  for (const CellPosition& p : positions) {
    const ThingBody* thing = map.thingAt(p.row, p.column);
    if (!thing) continue;
    ++count;
    for (const Property& property : thing->props) {
      // Skips empty keys and repeats of a key within one thing, so `have` rises at most once per
      // listed thing.
      if (property.key.empty() || thing->findProperty(property.key) != &property) continue;
      auto at = std::lower_bound(rows.begin(), rows.end(), property.key,
                                 [](const PropertySummary& r, const std::string& k) { return keyLess(r.key, k); });
      if (at == rows.end() || at->key != property.key) {
        PropertySummary row;
        row.key = property.key;
        at = rows.insert(at, std::move(row));
      }
      ++at->have;
      // Each distinct value is kept once: things holding 1, 1 and 2 give `have` 3 and two values.
      if (std::none_of(at->values.begin(), at->values.end(), [&](const Property* v) { return v->json == property.json; }))
        at->values.push_back(&property);
    }
  }
  // The total is known only after the loop; `have` below `count` means that some things lack the
  // key.
  for (PropertySummary& r : rows) r.count = count;
  return rows;
}

}  // namespace klu::tilemap
