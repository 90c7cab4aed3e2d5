// An entity's own engine attributes as scripts read and assign them: its
// transform, layer, visibility, name, place in the hierarchy, flip and tint,
// and None assigned to a component name to remove that component.
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <utility>

#include "engine/host/engine_host.h"
#include "script/builtins/number_ops.h"
#include "support/fnv1a.h"
#include "engine/host/host_name_tables.h"
#include "engine/host/host_values.h"
#include "script/vm/heap/heap_objects.h"

namespace kelto_script {

namespace {

// The layer an assignment of anything but an int falls back to: the middle of the 0 to 255 range a
// layer's byte can hold.
constexpr uint8_t kDefaultLayer = 128;

// The attributes read and written by slot: the transform's numbers and
// the tint.
enum AttributeSlot : int { kSlotX, kSlotY, kSlotRotation, kSlotColor };

// Children follow a turned or scaled parent only once told it moved.
void mark_if_parent(World& world, Entity e) {
  if (world.hasChildren(e.index)) world.markMoved(e);
}

// What a write of a transform's float by slot does besides: the near index
// told that the entity moved (a turn moves only its children). True when
// the entity is then marked as moved.
bool moved_by(World& world, Entity e, int slot) {
  // A turn leaves the entity's own position alone, so without children there is nothing to mark.
  // Moves in x or y always go on to the mark. Both callers keep the colour slot out before coming
  // here.
  if (slot == kSlotRotation && !world.hasChildren(e.index)) return false;
  world.markMoved(e);
  return true;
}

}  // namespace

// Answers by name: plain numbers and flags as values, `sprite` and `color` as copied records, the
// remaining components as references. False covers a gone entity, a name not handled here and a
// value object that could not be made.
bool EngineHost::builtin_attribute(std::uint64_t entity, std::string_view name, Value* out) {
  if (!is_alive(entity)) return false;
  const Entity e = Entity::fromBits(entity);
  const Transform& t = world_.transform(e.index);
  if (name == "x") *out = Value::from_float32(t.x);
  else if (name == "y") *out = Value::from_float32(t.y);
  else if (name == "rotation") *out = Value::from_float32(t.rotation);
  else if (name == "scale") *out = Value::from_vector2(t.scaleX, t.scaleY);
  else if (name == "layer") *out = Value::from_int(world_.layerOf(e.index));
  else if (name == "visible") *out = Value::from_bool(world_.isVisible(e.index));
  else if (name == "is_visible") *out = Value::from_bool(world_.isShown(e.index));
  else if (name == "name") return make_str(world_.nameOf(e), out);
  else if (name == "parent") *out = Value::from_entity(world_.parentOf(e.index).bits());
  else if (name == "children") {
    // This call has no message to fill, so the reason for a failed tuple is dropped and only the
    // false result reaches the caller.
    std::string ignored;
    return make_entity_tuple(world_.childrenOf(e.index), out, &ignored);
  } else if (name == "flip") {
    const Sprite& s = std::as_const(world_).sprite(e.index);
    *out = Value::from_vector2(s.flipX ? 1.0f : 0.0f, s.flipY ? 1.0f : 0.0f);
  } else if (name == "color") {
    return read_attribute_slot(entity, kSlotColor, out);
  } else if (name == "sprite") {
    const Sprite& s = std::as_const(world_).sprite(e.index);
    if (s.imageId == 0) warn_missing_component(name);
    return make_record("Sprite", &s, sizeof s, out);
  } else if (name == "animation") {
    // Having no animation is an ordinary state: it reads as None, successfully and without the
    // warning other components give.
    if (!world_.findSpriteAnimation(e)) {
      *out = Value{};
      return true;
    }
    return component_reference(e, name, out);
  } else if (name == "tweens" || name == "animations") {
    return component_reference(e, name, out);
  } else if (const uint32_t bit = builtin_component_bit(name);
             bit != 0 && bit != kSpriteBit && bit != kShapeBit) {
    // An absent component is warned about but still gets its reference. The shape bit is kept out
    // of this branch, so its name ends in the false below.
    if (!world_.hasBuiltin(e, bit)) warn_missing_component(name);
    return component_reference(e, name, out);
  } else {
    return false;
  }
  return true;
}

// Lets a name be resolved once and the number used from then on. The slot calls answer false to
// -1, so names without a slot have to go through the calls by name.
int EngineHost::attribute_slot(std::string_view name) {
  if (name == "x") return kSlotX;
  if (name == "y") return kSlotY;
  if (name == "rotation") return kSlotRotation;
  if (name == "color") return kSlotColor;
  return -1;
}

bool EngineHost::read_attribute_slot(std::uint64_t entity, int slot, Value* out) {
  const Entity e = Entity::fromBits(entity);
  if (e.isNull() || !world_.isAlive(e)) return false;
  const Transform& t = world_.transform(e.index);
  switch (slot) {
    case kSlotX: Value::store_float32(out, t.x); return true;
    case kSlotY: Value::store_float32(out, t.y); return true;
    case kSlotRotation: Value::store_float32(out, t.rotation); return true;
    case kSlotColor:
      // Without a VM the row is -1, which make_record turns into false.
      return make_record(vm_ ? vm_->engine_types().color : -1, std::as_const(world_).sprite(e.index).color,
                         sizeof(float) * 4, out);
    default: return false;
  }
}

namespace {
// An entity's attributes as a row by slot: x, y and rotation are its
// transform's floats; the tint is not one.
constexpr int32_t kAttributeFloats[] = {offsetof(Transform, x), offsetof(Transform, y),
                                        offsetof(Transform, rotation), -1};
// kAttributeFloats is indexed by slot, so its order has to match the enum; renumbering a slot
// would otherwise read the wrong float.
static_assert(kSlotX == 0 && kSlotY == 1 && kSlotRotation == 2 && kSlotColor == 3);
}  // namespace

// Hands out the address of the World's own transform, so a float stored through the row changes
// the entity at once but marks nothing; wrote_attribute_slot does that afterwards. The -1 offset
// keeps the tint out of this path.
bool EngineHost::attribute_row(std::uint64_t entity, ComponentRow* out) {
  *out = ComponentRow{};
  const Entity e = Entity::fromBits(entity);
  if (e.isNull() || !world_.isAlive(e)) return false;
  out->bytes = reinterpret_cast<uint8_t*>(&world_.transform(e.index));
  out->float_offsets = kAttributeFloats;
  out->fields = static_cast<uint32_t>(std::size(kAttributeFloats));
  return true;
}

bool EngineHost::attribute_rows(AttributeRows* out) {
  // A live slot holds its own index and its generation: as 8 bytes, the
  // handle's bits (slot low, generation high).
  static_assert(sizeof(EntitySlot) == 8 && offsetof(EntitySlot, index) == 0 &&
                offsetof(EntitySlot, generation) == 4);
  // The comparison relies on byte order: slot 5 with generation 2 reads as 0x0000000200000005
  // here, while a big-endian machine would swap the halves.
  static_assert(std::endian::native == std::endian::little);
  out->handles = reinterpret_cast<const uint8_t*>(world_.slotData());
  out->slots = world_.capacity();
  out->bytes = reinterpret_cast<uint8_t*>(world_.transformData());
  out->stride = sizeof(Transform);
  out->float_offsets = kAttributeFloats;
  out->fields = static_cast<uint32_t>(std::size(kAttributeFloats));
  return true;
}

bool EngineHost::write_attribute_slot(std::uint64_t entity, int slot, const Value& value) {
  const Entity e = Entity::fromBits(entity);
  if (e.isNull() || !world_.isAlive(e)) return false;
  if (slot == kSlotColor) {
    // A refused value leaves the tint for the general path to report.
    float* tint = world_.sprite(e.index).color;
    // The live tint can be passed as the output because color_from_value changes none of the four
    // floats when it returns false.
    return color_from_value(value, tint[0], tint[1], tint[2], tint[3]);
  }
  Transform& t = world_.transform(e.index);
  const float f = number_as_float32(value);
  switch (slot) {
    case kSlotX: t.x = f; break;
    case kSlotY: t.y = f; break;
    case kSlotRotation: t.rotation = f; break;
    default: return false;
  }
  // The result is ignored: the write succeeded whether or not the entity needed marking. An
  // unknown slot has already returned, so it never marks.
  moved_by(world_, e, slot);
  return true;
}

// The follow-up to a float stored directly through a row. It stores nothing and does not check the
// entity, so the handle must already be known to be live. False means nothing was marked, as after
// turning a childless entity, not that the write failed.
bool EngineHost::wrote_attribute_slot(std::uint64_t entity, int slot) {
  return slot >= kSlotX && slot <= kSlotRotation && moved_by(world_, Entity::fromBits(entity), slot);
}

bool EngineHost::make_record(std::string_view type, const void* payload, uint32_t size, Value* out) {
  return make_record(type_row(type), payload, size, out);
}

bool EngineHost::make_record(int row, const void* payload, uint32_t size, Value* out) {
  EngineValueObject* record = row >= 0 && vm_ ? vm_->new_engine_value_object(row, size, false) : nullptr;
  if (!record) return false;
  // A raw byte copy: the payload must be plain data of at least `size` bytes, and later changes to
  // the source do not show in the record.
  std::memcpy(record->data(), payload, size);
  *out = Value::from_object(record);
  return true;
}

bool EngineHost::component_reference(Entity e, std::string_view name, Value* out) {
  // The row stands for the name, while slot and generation go into words 1 and 3, where
  // component_entity looks for them.
  const int row = names_.find_in(kScopeEntity, name);
  if (row < 0 || !vm_) return false;
  // The reference names the entity, not the component, so it outlives a
  // removed or replaced component. It lives in the frame's memory: a game
  // reads such references for many entities in every frame.
  const Value ref = vm_->frame_native(row, static_cast<int32_t>(e.index), -1,
                                      static_cast<int32_t>(e.generation), -1);
  if (ref.is_none()) return false;
  *out = ref;
  return true;
}

void EngineHost::warn_missing_component(std::string_view name) {
  // Keyed by name alone, so ten entities lacking the same component give one warning in a frame.
  if (!warned_names_.insert(klu::fnv1a64(name)).second || !vm_) return;
  vm_->print_traceback(std::string("entity has no '").append(name) +
                       "'; reading gives nil and writing does nothing (said once per frame)");
}

// The order of the tests matters: plain attributes first, then value objects, which attach a
// component, then `parent`, and only then None as a removal. `parent` must precede the removal
// because None there means detach.
bool EngineHost::assign_builtin(std::uint64_t entity, std::string_view name, const Value& value) {
  if (!is_alive(entity)) return false;
  const Entity e = Entity::fromBits(entity);
  Transform& t = world_.transform(e.index);
  if (name == "x" || name == "y") {
    (name == "x" ? t.x : t.y) = number_as_float32(value);
    world_.markMoved(e);
    return true;
  }
  if (name == "rotation") {
    t.rotation = number_as_float32(value);
    mark_if_parent(world_, e);
    return true;
  }
  if (name == "scale") {
    float scale[2] = {0, 0};
    // A single number or a one-element list scales both axes: 2 gives (2, 2), while a Vector2 of 2
    // and 3 gives (2, 3).
    const uint32_t n = floats_from_value(value, scale, 2);
    if (n == 0) scale[0] = number_as_float32(value);
    if (n < 2) scale[1] = scale[0];
    t.scaleX = scale[0];
    t.scaleY = scale[1];
    mark_if_parent(world_, e);
    return true;
  }
  if (name == "name") {
    world_.setName(e, str_text(value));
    return true;
  }
  if (name == "layer") {
    // Ints wrap to their low byte instead of clamping: 300 becomes 44 and -1 becomes 255.
    world_.setLayer(e.index, value.is_int() ? static_cast<uint8_t>(value.as_int() & 0xFF) : kDefaultLayer);
    return true;
  }
  if (name == "visible") {
    world_.setVisible(e.index, truth(value));
    return true;
  }
  if (name == "flip") {
    Sprite& s = world_.sprite(e.index);
    const Value* items = nullptr;
    uint32_t count = 0;
    // Missing elements count as false, so an empty list clears both flips and a one-element list
    // sets only the horizontal one.
    if (Value::sequence_items(value, &items, &count)) {
      s.flipX = count > 0 && truth(items[0]);
      s.flipY = count > 1 && truth(items[1]);
    } else if (value.is_vec2()) {
      s.flipX = value.vec_x() != 0;
      s.flipY = value.vec_y() != 0;
    } else {
      // A lone value controls the horizontal flip and always clears the vertical one.
      s.flipX = truth(value);
      s.flipY = 0;
    }
    return true;
  }
  if (name == "color") return write_attribute_slot(entity, kSlotColor, value);
  const HeapObject* object = value.object();
  if (object && object->kind == ObjectKind::engine_value)
    return attach_value_object(e, name, static_cast<const EngineValueObject*>(object));
  if (name == "parent") return assign_parent(e, value);
  // From here on only None is accepted, and it means removal.
  if (!value.is_none()) return false;
  const uint32_t bit = builtin_component_bit(name);
  if (bit == kMusicBit) {
    // The music is closed before the removal, while the entity still has its component.
    if (world_.hasBuiltin(e, kMusicBit) && services_) services_->close_music(e);
    world_.removeBuiltin(e, bit);
  } else if (bit != 0) {
    world_.removeBuiltin(e, bit);
  } else {
    // A name without a builtin bit is tried as a script component. The result is ignored, so
    // assigning None succeeds even when nothing was there to remove.
    remove_named_component(e, name);
  }
  return true;
}

bool EngineHost::assign_parent(Entity e, const Value& value) {
  // The null entity is the script's None.
  if (value.is_none() || (value.is_entity() && value.entity_handle() == 0)) {
    world_.detach(e);
    return true;
  }
  // A value of the wrong type is refused without a pending reason, unlike the two refusals below.
  if (!value.is_entity()) return false;
  const Entity parent = Entity::fromBits(value.entity_handle());
  if (!is_alive(value.entity_handle())) {
    pending_error_ = "cannot set 'parent': that entity no longer exists";
    return false;
  }
  if (!world_.attach(e, parent)) {
    // attach refuses without saying why, so the reason is worked out here: the entity itself, or
    // else a cycle.
    pending_error_ = parent == e ? "cannot set 'parent': an entity cannot be its own parent"
                                 : "cannot set 'parent': it would make a cycle (the new parent is a child of this entity)";
    return false;
  }
  return true;
}

}  // namespace kelto_script
