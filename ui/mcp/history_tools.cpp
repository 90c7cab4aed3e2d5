// The debugger tools that look across frames: world_history follows one
// entity field or module value over the kept frames with runs of one value
// folded, and compare sets two kept frames side by side (entities only one
// side has, fields that differ, pixels that differ).
#include <algorithm>
#include <map>
#include <vector>

#include "project/inspection/shown_frame.h"
#include "project/inspection/value_json.h"
#include "project/session/session.h"
#include "project/value_history/value_text.h"
#include "support/json/json_fragments.h"
#include "ui/mcp/debugger_support.h"
#include "ui/mcp/tool_support.h"

namespace klu::mcp {

namespace {

constexpr size_t kMostHistoryRuns = 300;
// Passed to the value's text as its item limit. The fold compares these texts, not the values
// themselves.
constexpr uint64_t kHistoryItems = 20;
constexpr size_t kMostOnlyKeys = 50;
constexpr size_t kMostListedFields = 100;

// Both ends are included, so a value seen in a single frame has `first` equal to `last`.
struct HistoryRun {
  uint32_t first = 0;
  uint32_t last = 0;
  std::string value;
};

// Folds frames into runs of one value; full once 300 runs are closed.
struct HistoryFold {
  bool open = false;
  HistoryRun run;
  // Finished runs, already written as JSON objects and ready for the answer's array.
  std::vector<std::string> closed;

  // Does nothing when no run is open, so callers may close after a gap or after a stop without
  // adding an entry twice.
  void close() {
    if (!open) return;
    std::string object = "{";
    appendNumberField(object, "from", run.first);
    appendNumberField(object, "to", run.last);
    appendQuotedField(object, "value", run.value);
    closed.push_back(closeObject(object));
    open = false;
  }
  // False once the walk must stop.
  bool add(uint32_t frame, const std::string& text) {
    // The frame must also follow directly. Values 5, 5, 7 in frames 10 to 12 fold to 10-11 and
    // 12-12, while a 5 in frame 14 after a gap starts a run of its own.
    if (open && run.value == text && frame == run.last + 1) {
      run.last = frame;
      return true;
    }
    close();
    run = HistoryRun{frame, frame, text};
    open = true;
    // When 300 runs are already closed, the new value is still recorded with its one frame before
    // the walk stops. The list can therefore hold 301 entries, and its last run may have gone on
    // longer than it says.
    if (closed.size() >= kMostHistoryRuns) {
      close();
      return false;
    }
    return true;
  }
  // A frame that is not kept breaks the run.
  void gap() { close(); }
};

// A missing bound takes the fallback. Negative numbers become 0 and large ones the highest frame
// number, so the cast stays in range.
uint32_t frameBound(const JsonNode* arguments, const char* name, uint32_t fallback) {
  double n = 0;
  if (!numberArgument(arguments, name, &n)) return fallback;
  if (n < 0) return 0;
  return n > double(UINT32_MAX) ? UINT32_MAX : uint32_t(n);
}

using FieldMap = std::map<std::string, std::map<std::string, std::string>>;

// Collects the living entities' fields as text, by entity key and then by field name. The key is
// the name when there is one, otherwise the id, so that named entities can be matched across two
// sessions whose ids may differ.
FieldMap sideFields(game::Session& source, const World& world, const std::set<std::string>& named) {
  FieldMap map;
  const DescribedFrame described = describeShownFrame(source);
  for (uint32_t slot = 1; slot < world.capacity(); ++slot) {
    const Entity e = world.handleAt(slot);
    if (e.isNull() || !world.isAlive(e)) continue;
    const std::string id = entityIdText(e.bits());
    const std::string name = world.nameOf(e);
    const std::string key = name.empty() ? id : name;
    // An entity can be asked for by its name or by its id, even when its key is the name.
    if (!named.empty() && !named.count(key) && !named.count(id)) continue;
    // Creates the entry even if no fields follow, so an entity without fields still counts as
    // present on this side.
    std::map<std::string, std::string>& fields = map[key];
    for (auto& [field, value] : entityFields(described, world, e.bits(), nullptr)) fields[field] = std::move(value);
  }
  return map;
}

// Walks the map in key order, so when more than 50 keys are missing from the other side, the first
// 50 in that order are listed. Each key is escaped as a JSON string, since the array takes
// finished JSON.
std::vector<std::string> onlyIn(const FieldMap& one, const FieldMap& other) {
  std::vector<std::string> keys;
  for (const auto& entry : one) {
    if (keys.size() >= kMostOnlyKeys) break;
    if (!other.count(entry.first)) {
      std::string text;
      appendJsonString(text, entry.first);
      keys.push_back(std::move(text));
    }
  }
  return keys;
}

}  // namespace

void Server::worldHistory(ToolCall& call) {
  std::string resolved, problem;
  game::Session* source = sourceSession(stringArgument(call.args, "source"), &resolved, &problem);
  if (!source) return refuse(call, problem);
  uint32_t first = 0, last = 0;
  source->keptRange(&first, &last);
  // The asked range is cut to the kept one: with frames 100 to 400 kept, asking for 50 to 200
  // gives 100 to 200. If nothing is left, the loops don't run and the call ends in the refusal for
  // a value that was not found.
  const uint32_t from = std::max(first, frameBound(call.args, "from", first));
  const uint32_t to = std::min(last, frameBound(call.args, "to", last));
  const std::string range = " in frames " + std::to_string(from) + " to " + std::to_string(to);
  HistoryFold fold;
  std::string object = "{";
  if (hasString(call.args, "value")) {
    const std::string path = stringArgument(call.args, "value");
    bool found = false;
    // The counter is wider than a frame number. With `to` at the highest 32-bit value, a 32-bit
    // counter would wrap to 0 and the loop would not end.
    for (uint64_t frame = from; frame <= to; ++frame) {
      kelto_script::Value value;
      // Absence is folded like a value, so the history shows when a module value appeared or went
      // away.
      std::string text = "(none)";
      if (valueAtPath(*source, path, uint32_t(frame), &value)) {
        text = game::scriptValueText(value, kHistoryItems);
        found = true;
      }
      if (!fold.add(uint32_t(frame), text)) break;
    }
    // The last run is still open when the loop ends normally; without this it would be missing
    // from the answer.
    fold.close();
    // If the path was not there in a single frame looked at, a refusal says more than one long run
    // of "(none)".
    if (!found) {
      return refuse(call, "no module value " + path + range,
                    "read_world {\"values\":true} lists the module values by module: \"main.score\"");
    }
    appendQuotedField(object, "source", resolved);
    appendQuotedField(object, "value", path);
  } else {
    const std::string entity = stringArgument(call.args, "entity");
    const std::string asked = stringArgument(call.args, "field");
    if (entity.empty() || asked.empty()) {
      return refuse(call, "an entity and its field, or a module value",
                    "world_history {\"entity\":\"hero\",\"field\":\"Entity.y\"} or {\"value\":\"main.score\"}");
    }
    const std::string lowered = lowerAscii(asked);
    // A name without a dot matches the part after the component, so "y" finds "Entity.y". A name
    // with a dot has to match in full. Case is ignored in both.
    const bool bare = lowered.find('.') == std::string::npos;
    // Described once from the shown frame and used for each kept world in the loop, rather than
    // once per frame.
    const DescribedFrame described = describeShownFrame(*source);
    std::string matchedName;
    bool found = false;
    for (uint64_t frame = from; frame <= to; ++frame) {
      const World* world = source->keptWorld(uint32_t(frame));
      // A frame without a world is a gap, not a value, so equal values on its two sides stay
      // separate runs.
      if (!world) {
        fold.gap();
        continue;
      }
      // The starting text stands if the entity isn't found; the next one stands if the entity is
      // there but the field is not. Both fold like values.
      std::string text = "(not alive)";
      uint64_t handle = 0;
      if (findEntity(*world, entity, &handle)) {
        text = "(no such field)";
        for (auto& [name, value] : entityFields(described, *world, handle, nullptr)) {
          const std::string lower = lowerAscii(name);
          const size_t dot = lower.find('.');
          // For the asked "y" and the field "entity.y", the dot is at 6 and the text from 7 on is
          // compared. The first field that matches wins, so a bare name shared by two components
          // follows whichever is listed first.
          if (lower != lowered && !(bare && dot != std::string::npos && lower.compare(dot + 1, std::string::npos, lowered) == 0))
            continue;
          text = std::move(value);
          // Keeps the field's full name in its own spelling, so the answer shows which component a
          // bare name was matched to.
          matchedName = name;
          found = true;
          break;
        }
      }
      if (!fold.add(uint32_t(frame), text)) break;
    }
    fold.close();
    if (!found) {
      return refuse(call, "no field " + asked + " on " + entity + range,
                    "read_world {\"entities\":[\"" + entity + "\"]} shows its fields as \"Component.field\"");
    }
    appendQuotedField(object, "source", resolved);
    appendQuotedField(object, "entity", entity);
    appendQuotedField(object, "field", matchedName);
  }
  appendField(object, "kept", keptJson(*source));
  appendField(object, "values", jsonArray(fold.closed));
  call.result = closeObject(object);
}

void Server::compareFrames(ToolCall& call) {
  struct Side {
    const char* letter;
    std::string resolved;
    game::Session* source = nullptr;
    int64_t frame = 0;
    const JsonNode* args = nullptr;
  };
  // `resolved` starts as the side's default source name and is later used as the name of the
  // session found. By default the run before is compared with the latest one.
  Side sides[2] = {{"a", "previous_run"}, {"b", "run"}};
  for (Side& side : sides) {
    side.args = argument(call.args, side.letter);
    // A side that is not an object is treated as left out, so it falls back to the defaults.
    if (side.args && side.args->type != JsonNode::kObject) side.args = nullptr;
    const std::string asked = stringArgument(side.args, "source");
    std::string problem;
    side.source = sourceSession(asked.empty() ? side.resolved : asked, &side.resolved, &problem);
    if (!side.source) return refuse(call, std::string(side.letter) + ": " + problem);
  }
  uint32_t lastA = 0, lastB = 0, ignored = 0;
  sides[0].source->keptRange(&ignored, &lastA);
  sides[1].source->keptRange(&ignored, &lastB);
  for (Side& side : sides) {
    double n = 0;
    // The side's own frame comes first, then the one given for both. Without either, both sides
    // use the last frame that the two sessions reach: with ends at 120 and 90, that is 90. The
    // number is bounded because a huge double can't be cast to an integer.
    if (numberArgument(side.args, "frame", &n) || numberArgument(call.args, "frame", &n))
      side.frame = int64_t(std::clamp(n, -1e15, 1e15));
    else
      side.frame = std::min(lastA, lastB);
    uint32_t first = 0, last = 0;
    side.source->keptRange(&first, &last);
    // The range is tested before the cast to 32 bits; otherwise 4294967296 would turn into frame 0
    // and the wrong world would be compared.
    if (side.frame < 0 || side.frame > int64_t(UINT32_MAX) || !side.source->keptWorld(uint32_t(side.frame))) {
      return refuse(call, std::string(side.letter) + ": frame " + std::to_string(side.frame) + " isn't kept in " +
                              side.resolved + ": frames " + std::to_string(first) + " to " + std::to_string(last) +
                              " are");
    }
  }
  const std::set<std::string> named = stringSet(call.args, "entities", false);
  const FieldMap a = sideFields(*sides[0].source, *sides[0].source->keptWorld(uint32_t(sides[0].frame)), named);
  const FieldMap b = sideFields(*sides[1].source, *sides[1].source->keptWorld(uint32_t(sides[1].frame)), named);
  const std::vector<std::string> onlyA = onlyIn(a, b);
  const std::vector<std::string> onlyB = onlyIn(b, a);
  std::vector<std::string> listed;
  // Counts each differing field, also those past the 100 listed, so the answer can tell the full
  // number when the list was cut.
  size_t differing = 0;
  static const std::map<std::string, std::string> kNoFields;
  for (const auto& [key, fieldsA] : a) {
    const auto other = b.find(key);
    // Entities that only one side has are reported by the two key lists, not field by field.
    if (other == b.end()) continue;
    const std::map<std::string, std::string>& fieldsB = other->second;
    // The union of both sides' names, so a field that exists on one side only is compared with
    // "(none)" and shows up as a difference.
    std::set<std::string> names;
    for (const auto& f : fieldsA) names.insert(f.first);
    for (const auto& f : fieldsB) names.insert(f.first);
    for (const std::string& name : names) {
      const auto inA = fieldsA.find(name);
      const auto inB = fieldsB.find(name);
      // The two branches have different types, so the result is a temporary string; binding it to
      // a const reference keeps it alive to the end of this pass.
      const std::string& textA = inA == fieldsA.end() ? "(none)" : inA->second;
      const std::string& textB = inB == fieldsB.end() ? "(none)" : inB->second;
      if (textA == textB) continue;
      ++differing;
      if (listed.size() >= kMostListedFields) continue;
      std::string item = "{";
      appendQuotedField(item, "entity", key);
      appendQuotedField(item, "field", name);
      appendQuotedField(item, "a", textA);
      appendQuotedField(item, "b", textB);
      listed.push_back(closeObject(item));
    }
  }
  std::string object = "{";
  for (const Side& side : sides) {
    std::string header = "{";
    appendQuotedField(header, "source", side.resolved);
    appendNumberField(header, "frame", double(side.frame));
    appendField(object, side.letter, closeObject(header));
  }
  // Speaks of entities and their fields only, within the names asked for. Pixels may still differ.
  appendBoolField(object, "same_world", differing == 0 && onlyA.empty() && onlyB.empty());
  appendField(object, "only_in_a", jsonArray(onlyA));
  appendField(object, "only_in_b", jsonArray(onlyB));
  appendField(object, "fields", jsonArray(listed));
  if (differing > listed.size()) appendNumberField(object, "fields_differing", double(differing));

  std::vector<uint32_t> pixels[2];
  uint32_t widths[2] = {}, heights[2] = {};
  std::string problem;
  // Drawn at scale 1 rather than 0, which would double small games. Counts and box are therefore
  // in the game's own pixels.
  bool drawn = picture(*sides[0].source, uint32_t(sides[0].frame), 1, &pixels[0], &widths[0], &heights[0], &problem);
  // The second picture is skipped when the first fails, so `problem` holds the reason of the one
  // that failed.
  drawn = drawn && picture(*sides[1].source, uint32_t(sides[1].frame), 1, &pixels[1], &widths[1], &heights[1], &problem);
  if (!drawn) {
    appendQuotedField(object, "pixels", problem);
  } else if (widths[0] != widths[1] || heights[0] != heights[1]) {
    appendQuotedField(object, "pixels", "the two pictures differ in size: " + std::to_string(widths[0]) + "x" +
                                            std::to_string(heights[0]) + " and " + std::to_string(widths[1]) + "x" +
                                            std::to_string(heights[1]));
  } else {
    uint64_t different = 0;
    // Starts inside out, so the first differing pixel sets all four edges. Both corners are
    // included: a single pixel at 5, 7 gives [5,7,5,7].
    uint32_t x0 = UINT32_MAX, y0 = UINT32_MAX, x1 = 0, y1 = 0;
    for (uint32_t y = 0; y < heights[0]; ++y) {
      for (uint32_t x = 0; x < widths[0]; ++x) {
        const size_t i = size_t(y) * widths[0] + x;
        if (pixels[0][i] == pixels[1][i]) continue;
        ++different;
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
      }
    }
    std::string counts = "{";
    appendNumberField(counts, "different", double(different));
    appendNumberField(counts, "of", double(uint64_t(widths[0]) * heights[0]));
    // Without a difference the edges still hold their starting values, so the box is left out.
    if (different > 0) {
      appendField(counts, "box", "[" + std::to_string(x0) + "," + std::to_string(y0) + "," + std::to_string(x1) +
                                     "," + std::to_string(y1) + "]");
    }
    appendField(object, "pixels", closeObject(counts));
  }
  // The pictures to look at are drawn again, because their scale may differ from the one used for
  // comparing. A side that can't be drawn is left out of the list.
  if (const JsonNode* image = argument(call.args, "image"); image && image->type == JsonNode::kBool && image->boolean) {
    const int scale = std::max(0, intArgument(call.args, "scale", 0));
    std::vector<std::string> attached;
    for (const Side& side : sides) {
      std::vector<uint32_t> shown;
      uint32_t width = 0, height = 0;
      if (picture(*side.source, uint32_t(side.frame), scale, &shown, &width, &height, &problem))
        attached.push_back(attachPicture(shown, width, height, uint32_t(side.frame), side.resolved));
    }
    appendField(object, "pictures", jsonArray(attached));
  }
  call.result = closeObject(object);
}

}  // namespace klu::mcp
