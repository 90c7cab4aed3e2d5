// The script's world module: spawning and destroying entities, finding them
// by components, near a point, under a point and by name; and the component
// query that the finders read from their arguments.
#include "engine/host/engine_host.h"
#include "script/builtins/number_ops.h"
#include "engine/host/host_name_tables.h"
#include "engine/host/host_values.h"
#include "engine/host/script_name_hash.h"
#include "script/vm/heap/heap_objects.h"

namespace kelto_script {

namespace {

// The layer a spawn starts on; spawn_entity may replace it once the keywords are applied.
constexpr uint8_t kSpawnLayer = 128;

// The shared empty value gives a missing argument something to refer to that outlives the call.
const Value& positional(const VM::CallArgs& args, uint32_t i) {
  static const Value none;
  return i < args.count ? args.positional[i] : none;
}

bool is_plain_number(const Value& v) { return v.is_int() || v.is_float(); }

}  // namespace

const Value* EngineHost::keyword_value(const VM::CallArgs& args, std::string_view name) {
  return args.find_keyword(name);
}

// Sorts a name into one of two forms: a builtin component becomes a mask bit, anything else a
// hashed key. It does not check for room in the key lists, so callers must keep both counts below
// kQueryMaxKeys.
void EngineHost::add_query_name(std::string_view text, bool without, uint64_t source,
                                QuerySpec& query) {
  if (text.empty()) return;
  const uint32_t bit = builtin_component_bit(text);
  if (bit != 0) {
    (without ? query.withoutMask : query.withMask) |= bit;
    return;
  }
  const uint64_t hash = script_name_hash(text);
  // A missing pool only earns a hint in the log; the key is still added. World::resolve then fails
  // the whole query for a required key, while an excluded one has no effect.
  if (!world_.pool(hash)) {
    const std::string suggestion = world_.suggestComponent(text);
    if (!suggestion.empty())
      world_.log(kLogEngine,
                 std::string("Component '").append(text) + (without ? "' in without=" : "'") +
                     " does not exist; did you mean '" + suggestion + "'?",
                 source);
  }
  if (without) query.withoutKeys[query.withoutCount++] = hash;
  else query.withKeys[query.withCount++] = hash;
}

// Positional names from index first onward are required, and those in without= are excluded.
// Finders with leading arguments skip them this way: world.near passes 3, world.pick 2. Builtin
// names set mask bits and so use up none of the key slots.
void EngineHost::build_query(const VM::CallArgs& args, uint32_t first, uint64_t source,
                             QuerySpec& query) {
  for (uint32_t p = first; p < args.count && query.withCount < kQueryMaxKeys; ++p)
    add_query_name(str_text(args.positional[p]), false, source, query);
  const Value* without = keyword_value(args, "without");
  const Value* items = nullptr;
  uint32_t count = 0;
  // A without= that is not a sequence excludes nothing.
  if (!without || !Value::sequence_items(*without, &items, &count)) return;
  for (uint32_t i = 0; i < count && query.withoutCount < kQueryMaxKeys; ++i)
    add_query_name(str_text(items[i]), true, source, query);
}

namespace {

// A tuple of n entities over out, item i's handle bits(i); false, with the
// budget's message, when the frame has no room for it.
template <class Bits>
bool fill_entity_tuple(VM* vm, size_t n, Bits bits, Value* out, std::string* message) {
  // The count comes back from the tuple itself, so the loop below fills exactly the items it was
  // made with.
  TupleObject* tuple = vm ? vm->new_tuple_to_fill(static_cast<uint32_t>(n)) : nullptr;
  if (!tuple) {
    *message = kFrameBudgetExhausted;
    return false;
  }
  // Each item as its two 8-byte halves, the tag with its zero padding: a
  // query of a whole world fills many, and so the compiler writes two items
  // a step.
  Value* const items = tuple->items();
  for (uint32_t i = 0, count = tuple->count; i < count; ++i) Value::store_halves(&items[i], ValueTag::entity, bits(i));
  Value::store_object(out, tuple);
  return true;
}

}  // namespace

// Items keep the vector's order, and the handles are copied, so the vector may be reused
// afterwards.
bool EngineHost::make_entity_tuple(const std::vector<Entity>& entities, Value* out, std::string* message) {
  const Entity* const from = entities.data();
  return fill_entity_tuple(vm_, entities.size(), [from](uint32_t i) { return from[i].bits(); }, out, message);
}

bool EngineHost::make_entity_tuple(std::span<const NearResult> finds, Value* out, std::string* message) {
  const NearResult* const from = finds.data();
  return fill_entity_tuple(vm_, finds.size(), [from](uint32_t i) { return from[i].entityBits(); }, out, message);
}

// Spawns first and then applies the keywords in the order given. The first one refused destroys
// the entity again, so a failed call leaves no half-set entity behind.
bool EngineHost::spawn_entity(const NativeCall& call, Value* out, std::string* message) {
  const Entity e = world_.spawn(kSpawnLayer);
  if (e.isNull()) {
    *message = "world.spawn cannot make an entity: the world is full";
    return false;
  }
  // Set before the keywords, so that what they assign lands on top of these values and is not
  // overwritten.
  world_.transform(e.index) = Transform{0, 0, 1, 1, 0};
  const VM::CallArgs& args = call.args;
  bool layer_given = false;
  for (uint32_t k = 0; k < args.keyword_count; ++k) {
    const std::string& name = args.keyword_names[k];
    const Value& value = args.keyword_values[k];
    if (name == "layer") layer_given = true;
    // Builtin attributes get the first try; only a bool or an object value goes on to become a
    // component of that name.
    if (assign_builtin(e.bits(), name, value)) continue;
    std::string refusal;
    if ((value.is_bool() || value.object()) && set_component(e.bits(), name, value, &refusal))
      continue;
    // A message already pending takes precedence; otherwise the refusal from set_component is
    // used, or the general text when that is empty.
    if (!take_pending(message)) {
      *message = refusal.empty()
                     ? "world.spawn cannot set '" + name + "': a component is a dict or a bool"
                     : std::move(refusal);
    }
    world_.destroy(e);
    return false;
  }
  // Settled after the loop because any keyword may have given the parent or the map, in any order.
  // A child of a parent on layer 5 moves to 5, a grid map without a parent to 0, and other
  // entities stay on 128; an explicit layer= is left alone.
  if (!layer_given) {
    const Entity parent = world_.parentOf(e.index);
    if (!parent.isNull()) world_.setLayer(e.index, world_.layerOf(parent.index));
    else if (world_.hasBuiltin(e, kMapBit)) world_.setLayer(e.index, 0);
  }
  *out = Value::from_entity(e.bits());
  return true;
}

// Runs one world function by its code. A false return means the call failed, with message saying
// why for the refusals made here; an unknown code returns false and sets no message.
bool EngineHost::run_world(uint8_t code, const NativeCall& call, Value* out, std::string* message) {
  const VM::CallArgs& args = call.args;
  switch (code) {
    case kWorldSpawn:
      return spawn_entity(call, out, message);
    case kWorldDestroy:
      if (args.count != 1 || !args.positional[0].is_entity()) {
        *message = "world.destroy needs an entity";
        return false;
      }
      // An entity that is no longer alive is passed over and the call still succeeds, so
      // destroying the same one twice does no harm.
      if (is_alive(args.positional[0].entity_handle())) {
        const Entity root = Entity::fromBits(args.positional[0].entity_handle());
        std::vector<Entity> tree{root};
        // The list grows while it is walked, so each level of children is reached in turn. It goes
        // by index because push_back may move the elements.
        for (size_t k = 0; k < tree.size(); ++k) {
          if (!world_.hasChildren(tree[k].index)) continue;
          for (Entity child : world_.childrenOf(tree[k].index)) tree.push_back(child);
        }
        // The handles are noted before the destroy, while the child links needed to find them
        // still stand.
        for (Entity e : tree) destroyed_this_frame_.insert(e.bits());
        world_.destroy(root);
      }
      return true;
    case kWorldAll: {
      QuerySpec query;
      build_query(args, 0, 0, query);
      // World::query clears the scratch vector first, so nothing from an earlier call remains; its
      // storage is reused between calls.
      world_.query(query, query_scratch_);
      return make_entity_tuple(query_scratch_, out, message);
    }
    case kWorldNear: {
      // All three numbers must be positional; component names start at the fourth argument.
      if (args.count < 3 || !is_plain_number(args.positional[0]) ||
          !is_plain_number(args.positional[1]) || !is_plain_number(args.positional[2])) {
        *message = "world.near needs x, y and a radius";
        return false;
      }
      QuerySpec query;
      build_query(args, 3, 0, query);
      return make_entity_tuple(world_.nearFinds(number_as_float32(args.positional[0]),
                                                number_as_float32(args.positional[1]),
                                                number_as_float32(args.positional[2]), query),
                               out, message);
    }
    // Finds entities under a rectangle whose w and h default to 1. A width or height that is zero,
    // negative or NaN, or a host without services, gives an empty tuple and not an error.
    case kWorldPick: {
      const float x = number_as_float32(positional(args, 0));
      const float y = number_as_float32(positional(args, 1));
      const Value* w = keyword_value(args, "w");
      const Value* h = keyword_value(args, "h");
      const float width = w ? number_as_float32(*w) : 1.0f;
      const float height = h ? number_as_float32(*h) : 1.0f;
      // Cleared by hand, since this path does not go through World::query and may skip the block
      // below.
      query_scratch_.clear();
      if (width > 0 && height > 0 && services_) {
        QuerySpec query;
        build_query(args, 2, 0, query);
        std::vector<Entity> found;
        const std::vector<Entity>& hits =
            services_->pick_entities(found, PickQuery{x, y}, PickQuery{width, height});
        // Walks the hits backwards, so three hits A, B, C come out as C, B, A. Testing i before
        // lowering it lets the unsigned index stop at 0 and copes with no hits. The components are
        // checked here because the pick itself knows only the rectangle.
        for (size_t i = hits.size(); i-- > 0;)
          if (world_.matches(hits[i], query)) query_scratch_.push_back(hits[i]);
      }
      return make_entity_tuple(query_scratch_, out, message);
    }
    case kWorldGet: {
      const Value* keyword = keyword_value(args, "name");
      // The first positional argument wins over name=; with neither, an empty value goes to the
      // lookup.
      const Value name = args.count > 0 ? args.positional[0] : keyword ? *keyword : Value{};
      *out = Value::from_entity(world_.findByName(str_text(name)).bits());
      return true;
    }
    default:
      return false;
  }
}

}  // namespace kelto_script
