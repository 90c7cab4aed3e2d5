// The methods scripts call on an entity (has, all, tween, animate, cancel)
// and cancel of its tweens and animations lists: the arguments checked and
// turned into the World's tween and animation records.
#include <string>
#include <vector>

#include "engine/host/call_reading.h"
#include "script/builtins/number_ops.h"
#include "engine/host/engine_host.h"
#include "engine/host/host_name_tables.h"
#include "engine/host/host_values.h"
#include "engine/world/easing.h"
#include "script/vm/heap/heap_objects.h"

namespace kelto_script {

namespace {

// The keyword properties of tween, in the order they are visited.
constexpr std::string_view kTweenKeywords[] = {"x", "y", "rotation", "sx", "sy", "r",
                                               "g", "b", "alpha", "a", "zoom"};

CallOutcome taken(bool ok) { return ok ? CallOutcome::succeeded : CallOutcome::failed; }

const Value* keyword(const NativeCall& call, std::string_view name) { return call.args.find_keyword(name); }

}  // namespace

// Falls back to a fixed value when the World has no storage for the property on this entity: 1 for
// zoom, 0 for the others. entity_tween uses the result as a start value and entity_animate as a
// base.
float EngineHost::current_property(Entity e, uint8_t property) {
  const float* value = world_.propertyTarget(e, property);
  if (value) return *value;
  return property == kPropertyZoom ? 1.0f : 0.0f;
}

CallOutcome EngineHost::run_entity_method(std::string_view name, const NativeIds& ids, const NativeCall& call,
                                          Value* out, std::string* message) {
  (void)ids;
  // The name is settled before anything is written, so a name passed on leaves *out untouched and
  // prints no notice about a gone entity.
  if (name != "has" && name != "all" && name != "tween" && name != "animate" && name != "cancel")
    return CallOutcome::passed_on;
  // Answered ahead of the liveness test below because entity_has makes its own: a gone entity has
  // no components, so the script gets False and no notice.
  if (name == "has") {
    *out = Value::from_bool(entity_has(call.receiver.entity_handle(), call_positional(call, 0)));
    return CallOutcome::succeeded;
  }
  *out = Value{};
  const Entity e = Entity::fromBits(call.receiver.entity_handle());
  // A gone entity is not an error for the script: the notice is printed when there is a VM, *out
  // keeps the default Value, and the call counts as succeeded. This holds for "all" too, which
  // then gives no list.
  if (!is_alive(e.bits())) {
    if (vm_) vm_->print_gone_entity("calling '" + std::string(name) + "' on an entity that isn't there", e.bits());
    return CallOutcome::succeeded;
  }
  if (name == "all") return taken(entity_all(e, call, out, message));
  if (name == "tween") return taken(entity_tween(e, call, message));
  if (name == "animate") return taken(entity_animate(e, call, message));
  // Only "cancel" gets this far, since the first test let five names through and four have
  // returned. Its arguments are not read; run_list_cancel handles one kind or one property.
  world_.cancelAllTweens(e);
  world_.cancelAllOscillations(e);
  return CallOutcome::succeeded;
}

bool EngineHost::entity_has(uint64_t entity, const Value& component) {
  if (!is_alive(entity)) return false;
  // A component that is not a str reads as empty text, which matches no builtin name, so the
  // question goes to has_component_named.
  const std::string_view name = str_text(component);
  const uint32_t bit = builtin_component_bit(name);
  return bit != 0 ? world_.hasBuiltin(Entity::fromBits(entity), bit) : has_component_named(entity, name);
}

bool EngineHost::entity_all(Entity e, const NativeCall& call, Value* out, std::string* message) {
  QuerySpec query;
  build_query(call.args, 0, e.bits(), query);
  const Value* include_self = keyword(call, "include_self");
  const bool with_self = include_self && truth(*include_self);
  // The scratch vector is a member, so its storage is reused between calls and it must be cleared
  // first. The walk starts from a null Entity, passes each entity found back in to get the next,
  // and ends on null. Collecting first gives the list its size up front.
  std::vector<Entity>& found = query_scratch_;
  found.clear();
  for (Entity next = world_.nextInSubtree(query, e, Entity{}, with_self); !next.isNull();
       next = world_.nextInSubtree(query, e, next, with_self))
    found.push_back(next);
  ListObject* list = vm_ ? vm_->new_list_object(static_cast<uint32_t>(found.size()), false) : nullptr;
  if (!list && !found.empty()) return call_failed(message, kFrameBudgetExhausted);
  if (!list) list = vm_ ? vm_->new_list_object(0, false) : nullptr;
  if (!list) return call_failed(message, kFrameBudgetExhausted);
  // A list exists only if vm_ does, so the loop uses vm_ without testing it again.
  for (const Entity& f : found)
    if (!vm_->list_append(list, Value::from_entity(f.bits()))) return call_failed(message, kFrameBudgetExhausted);
  *out = Value::from_object(list);
  return true;
}

// There are two forms. Without positional names, each property keyword carries its own target, as
// in tween(x=5, y=9). With names, one 'to' or 'by' serves them all, as in tween("x", "y", to=5).
// Duration, delay, ease and start are shared by every record the call starts.
bool EngineHost::entity_tween(Entity e, const NativeCall& call, std::string* message) {
  const Value* duration_value = keyword(call, "duration");
  const float duration = duration_value ? number_as_float32(*duration_value) : 1.0f;
  // NaN is refused with the non-positive durations: progress over it has no meaning.
  if (!(duration > 0)) return call_failed(message, "duration must be > 0");
  const Value* delay_value = keyword(call, "delay");
  const float delay = delay_value ? number_as_float32(*delay_value) : 0.0f;
  // Written as a negated comparison so that NaN is refused too; a delay of 0 is accepted.
  if (!(delay >= 0)) return call_failed(message, "delay must be >= 0");
  const Value* ease = keyword(call, "ease");
  const EasingKind easing = ease ? easing_from_name(str_text(*ease)) : kEasingLinear;
  const Value* start_value = keyword(call, "start");
  const Value* to = keyword(call, "to");
  const Value* by = keyword(call, "by");
  // Set only for a delayed tween with no explicit start. With delay=0.5 and no start the flag goes
  // into each record, beside the value read now; with start=0 or without a delay it stays clear.
  const uint8_t start_later = delay > 0 && !start_value ? kTweenStartFromCurrent : 0;
  const auto start_of = [&](uint8_t property) {
    return start_value ? number_as_float32(*start_value) : current_property(e, property);
  };
  const auto add = [&](uint8_t property, float start, float target, uint8_t flags) {
    Tween t;
    t.entity = e;
    t.property = property;
    t.easing = easing;
    t.flags = flags | start_later;
    t.start = start;
    t.end = target;
    t.duration = duration;
    t.delay = delay;
    world_.startTween(t);
  };
  if (call.args.count == 0) {
    bool any = false;
    // Each name here is also in kAnimatableProperties, so the lookup below cannot give -1, which
    // the cast would turn into 255. "alpha" and "a" share number 8: if both are given, two tweens
    // start on that property, alpha's first.
    for (std::string_view name : kTweenKeywords) {
      const Value* target = keyword(call, name);
      if (!target) continue;
      const auto property = static_cast<uint8_t>(animatable_property(name));
      add(property, start_of(property), number_as_float32(*target), 0);
      any = true;
    }
    if (!any) return call_failed(message, "tween requires a property");
    return true;
  }
  for (uint32_t i = 0; i < call.args.count; ++i) {
    const std::string_view text = str_text(call.args.positional[i]);
    const int found = animatable_property(text);
    if (found < 0) return call_failed(message, "tween cannot animate '" + std::string(text) + "'");
    const auto property = static_cast<uint8_t>(found);
    const float start = start_of(property);
    // 'to' wins when both 'to' and 'by' are given.
    if (to) {
      add(property, start, number_as_float32(*to), 0);
    } else if (by) {
      // From a current value of 10, by=5 without a delay records an end of 15. With a delay it
      // records 5 and kTweenRelativeEnd, because the start may differ by then.
      const float amount = number_as_float32(*by);
      // With a delay the World adds the start value when the tween starts.
      if (delay > 0) add(property, start, amount, kTweenRelativeEnd);
      else add(property, start, start + amount, 0);
    } else {
      // 'to' and 'by' do not change between names, so this can only be reached on the first name,
      // before any tween has started.
      return call_failed(message, "tween requires 'to' or 'by'");
    }
  }
  return true;
}

// Starts one oscillation per positional name, all sharing center, by and speed. Without names
// nothing starts and the call still succeeds.
bool EngineHost::entity_animate(Entity e, const NativeCall& call, std::string* message) {
  const Value* center = keyword(call, "center");
  const Value* by = keyword(call, "by");
  const Value* speed = keyword(call, "speed");
  for (uint32_t i = 0; i < call.args.count; ++i) {
    const std::string_view text = str_text(call.args.positional[i]);
    const int property = animatable_property(text);
    if (property < 0) return call_failed(message, "animate cannot animate '" + std::string(text) + "'");
    Oscillation o;
    o.entity = e;
    o.property = static_cast<uint8_t>(property);
    // Leaving out 'by' selects spin, with an amplitude of 0; giving it, even as 0, selects the
    // swinging kind.
    o.spin = by ? 0 : 1;
    // o.property must be set before this line, which reads the current value through it.
    o.base = center ? number_as_float32(*center) : current_property(e, o.property);
    o.amplitude = by ? number_as_float32(*by) : 0.0f;
    o.speed = speed ? number_as_float32(*speed) : 1.0f;
    world_.startOscillation(o);
  }
  return true;
}

CallOutcome EngineHost::run_list_cancel(uint8_t owner, std::string_view name, const NativeIds& ids,
                                        const NativeCall& call, Value* out, std::string* message) {
  if (name != "cancel") return CallOutcome::passed_on;
  *out = Value{};
  const Entity e{static_cast<uint32_t>(ids[1]), static_cast<uint32_t>(ids[3])};
  // Any owner other than kScopeTweens is treated as the animations list.
  const bool tweens = owner == kScopeTweens;
  if (call.args.count == 0) {
    if (tweens) world_.cancelAllTweens(e);
    else world_.cancelAllOscillations(e);
    return CallOutcome::succeeded;
  }
  // Only the first argument is read. "a" and "alpha" give the same number, so either cancels what
  // the other started.
  const std::string_view text = str_text(call.args.positional[0]);
  const int property = animatable_property(text);
  if (property < 0) {
    *message = "cannot cancel '" + std::string(text) + "'";
    return CallOutcome::failed;
  }
  if (tweens) world_.cancelTweens(e, static_cast<uint8_t>(property));
  else world_.cancelOscillations(e, static_cast<uint8_t>(property));
  return CallOutcome::succeeded;
}

}  // namespace kelto_script
