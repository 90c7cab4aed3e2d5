// Entity names, ids and the JSON of entities and Worlds for the MCP tools.
#include "project/inspection/world_json.h"

#include <algorithm>

#include "support/json/json_fragments.h"

namespace klu::mcp {

// Turns entities and whole Worlds into text: short ids, flat field pairs and JSON. Component data
// arrives as a flat list of ComponentLine values, where a line with a component name is a header
// and the field lines after it belong to that component; entityFields, appendEntityJson and
// hasEveryComponent depend on that order. worldJson walks the living entities, drops those the
// filter rejects and appends the rest to one growing string. Entities are passed in as raw 64-bit
// values and turned back into handles with Entity::fromBits.
std::string entityIdText(uint64_t entity) {
  const Entity e = Entity::fromBits(entity);
  return std::to_string(e.index) + ":" + std::to_string(e.generation);
}

std::string entityName(const World& world, uint64_t entity) { return world.nameOf(Entity::fromBits(entity)); }

namespace {

// Calls visit(entity) for every living entity in slot order until it says stop.
template <class Visit>
void forEachLiving(const World& world, Visit&& visit) {
  // The walk begins at slot 1, so slot 0 is not visited, and capacity() is an exclusive bound.
  for (uint32_t slot = 1; slot < world.capacity(); ++slot) {
    const Entity e = world.handleAt(slot);
    // The null test runs first, so isAlive and visit only see non-null handles.
    if (!e.isNull() && world.isAlive(e) && !visit(e)) return;
  }
}

}  // namespace

// `*entity` is written only on a match and keeps its old value when the result is false. The id
// must match in full: "12:3" no longer finds slot 12 once its generation is 4.
bool findEntity(const World& world, const std::string& text, uint64_t* entity) {
  bool found = false;
  forEachLiving(world, [&](Entity e) {
    if (entityIdText(e.bits()) != text && world.nameOf(e) != text) return true;
    *entity = e.bits();
    found = true;
    return false;
  });
  return found;
}

std::string lowerAscii(std::string text) {
  for (char& c : text) {
    // Only the bytes A to Z change, so UTF-8 sequences pass through intact and no locale plays a
    // part.
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  }
  return text;
}

std::vector<std::pair<std::string, std::string>> entityFields(const DescribedFrame& frame, const World& world,
                                                              uint64_t entity, std::set<std::string>* componentNames) {
  std::vector<ComponentLine> lines;
  describeEntityComponents(frame, world, Entity::fromBits(entity), nullptr, lines, false);
  std::vector<std::pair<std::string, std::string>> fields;
  std::string component;
  for (ComponentLine& line : lines) {
    // A header sets the prefix for the field lines that follow. A component without fields yields
    // no pair, but its name still reaches `componentNames`.
    if (!line.component.empty()) {
      component = line.component;
      if (componentNames) componentNames->insert(lowerAscii(component));
    } else {
      fields.emplace_back(component + "." + line.field, std::move(line.value));
    }
  }
  return fields;
}

namespace {

// The entity object appended to `out`, so a World's array is written in place.
void appendEntityJson(std::string& out, const World& world, uint64_t entity, const std::vector<ComponentLine>& lines) {
  out += "{\"id\":";
  appendJsonString(out, entityIdText(entity));
  const std::string name = entityName(world, entity);
  if (!name.empty()) {
    out += ",\"name\":";
    appendJsonString(out, name);
  }
  out += ",\"components\":{";
  bool open = false, firstComponent = true;
  size_t fieldsStart = 0;
  for (const ComponentLine& line : lines) {
    if (!line.component.empty()) {
      // The previous component's object can only be closed here, because no line marks its end.
      if (open) out += '}';
      if (!firstComponent) out += ',';
      firstComponent = false;
      appendJsonString(out, line.component);
      out += ":{";
      // Remembers the length just after the brace. `out` is longer than this only once a field has
      // been written, so the first field gets no comma.
      fieldsStart = out.size();
      open = true;
    } else if (open) {
      // Field lines ahead of the first header are dropped, since there is no object to hold them.
      if (out.size() > fieldsStart) out += ',';
      appendJsonString(out, line.field);
      out += ':';
      appendJsonString(out, line.value);
    }
  }
  // The last component has no header after it to close it.
  if (open) out += '}';
  out += "}}";
}

}  // namespace

std::string entityJson(const World& world, uint64_t entity, const std::vector<ComponentLine>& lines) {
  std::string out;
  appendEntityJson(out, world, entity, lines);
  return out;
}

namespace {

constexpr uint64_t kEntityJsonBytes = 512;  // room for a typical entity object
constexpr uint64_t kWorldHeaderBytes = 128;
// Caps the reservation at 64 MiB, not the text, which may still grow past it.
constexpr uint64_t kMostReserved = 64u << 20;

// Header names are lowered here but `wanted` is compared as it stands, so its names must already
// be lower case. An empty `wanted` accepts any entity.
bool hasEveryComponent(const std::vector<ComponentLine>& lines, const std::set<std::string>& wanted) {
  std::set<std::string> headers;
  for (const ComponentLine& line : lines) {
    if (!line.component.empty()) headers.insert(lowerAscii(line.component));
  }
  for (const std::string& name : wanted) {
    if (!headers.count(name)) return false;
  }
  return true;
}

}  // namespace

std::string worldJson(const DescribedFrame& frame, const World& world, int frameNumber, const WorldFilter& filter) {
  uint64_t alive = 0, matched = 0, shown = 0;
  // The entities go straight into one array text, reserved at once: a World
  // of thousands of entities makes megabytes, and fresh pages are costly to
  // touch, so the text neither doubles its way up nor moves to a new block.
  std::string entities = "[";
  // The smaller count is taken before multiplying, so the default limit of SIZE_MAX cannot
  // overflow. With limit 100 and 5000 living entities this gives 100 * 512 + 128 = 51328 bytes.
  const uint64_t expected = std::min<uint64_t>(filter.limit, world.liveCount()) * kEntityJsonBytes + kWorldHeaderBytes;
  entities.reserve(size_t(std::min<uint64_t>(expected, kMostReserved)));
  std::vector<ComponentLine> lines;
  forEachLiving(world, [&](Entity e) {
    ++alive;
    if (!filter.entities.empty()) {
      const std::string name = world.nameOf(e);
      // Either the id or the name is enough. An entity without a name can match by id only.
      if (!filter.entities.count(entityIdText(e.bits())) && (name.empty() || !filter.entities.count(name)))
        return true;
    }
    describeEntityComponents(frame, world, e, nullptr, lines, false);
    if (!filter.components.empty() && !hasEveryComponent(lines, filter.components)) return true;
    ++matched;
    // Entities past the limit are still counted in `matched`, which is why the walk goes on after
    // the limit is reached.
    if (shown < filter.limit) {
      if (shown++) entities += ',';
      appendEntityJson(entities, world, e.bits(), lines);
    }
    return true;
  });
  entities += ']';
  std::string object = "{";
  appendNumberField(object, "frame", frameNumber);
  appendNumberField(object, "alive", double(alive));
  if (!filter.entities.empty() || !filter.components.empty()) appendNumberField(object, "matched", double(matched));
  // Present only when the limit cut something off: 10 living entities, no filter and a limit of 3
  // give alive 10 and shown 3, without matched.
  if (shown < matched) appendNumberField(object, "shown", double(shown));
  appendField(object, "entities", "");
  // The counts are known only after the walk, so the header is put in front at the end;
  // kWorldHeaderBytes reserved room for it.
  entities.insert(0, object);
  entities += '}';
  return entities;
}

}  // namespace klu::mcp
