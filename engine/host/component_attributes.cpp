// The attributes of an entity's builtin components as scripts read and
// write them through a component reference: e.sound.volume, e.text.content,
// e.body.pos, e.map.active, e.mesh.vertices and the rest.
#include <cmath>
#include <cstring>

#include "engine/host/engine_host.h"
#include "engine/host/host_values.h"
#include "engine/sound/sound.h"
#include "script/vm/heap/heap_objects.h"
#include "script/builtins/number_ops.h"

namespace kelto_script {

namespace {


// Gives null when the entity has no entry. The attribute code below dereferences the result
// unchecked, because component_present has already found the entity in the same map.
template <class Map>
auto* entry_of(Map& map, Entity e) {
  auto it = map.find(e);
  return it == map.end() ? nullptr : &it->second;
}

// The component name a family's missing-component warning gives.
std::string_view family_component(uint8_t family) {
  // The empty default doubles as a test: attribute reads and writes refuse a family without a name
  // here, except kScopeGridBody, which they let through by hand.
  switch (family) {
    case kScopeSound: return "sound";
    case kScopeMusic: return "music";
    case kScopeCamera: return "camera";
    case kScopeText: return "text";
    case kScopeGridMap: return "map";
    case kScopeMesh: return "mesh";
    default: return {};
  }
}

// Seconds as whole sample frames; negative and NaN count as 0.
uint32_t frames_of(double seconds, double rate) {
  const double frames = rate * seconds;
  // The negated test catches NaN too, since NaN > 0 is false; frames <= 0 would let NaN through to
  // the cast.
  if (!(frames > 0)) return 0;
  // Clamped before the cast, because converting a double beyond the range of uint32_t is
  // undefined. Otherwise the fraction of a frame is dropped: 44100.9 becomes 44100.
  return frames >= 4294967295.0 ? UINT32_MAX : static_cast<uint32_t>(frames);
}

int32_t floored_int(float x) { return truncated_int32(std::floor(static_cast<double>(x))); }

}  // namespace

// A grid body has no map to search here, so it falls to the default and counts as present. Callers
// turn away other unknown families before asking.
bool EngineHost::component_present(Entity e, uint8_t family) {
  switch (family) {
    case kScopeSound: return world_.sounds().count(e) != 0;
    case kScopeMusic: return world_.music().count(e) != 0;
    case kScopeCamera: return world_.cameras().count(e) != 0;
    case kScopeText: return world_.texts().count(e) != 0;
    case kScopeGridMap: return world_.gridMaps().count(e) != 0;
    case kScopeMesh: return world_.meshes().count(e) != 0;
    default: return true;
  }
}

// Reads divide frames by this rate and writes multiply seconds by it, so both must use the same
// fallback for time and delay to survive a round trip, less a dropped fraction of a frame.
double EngineHost::sound_rate(uint32_t sound_id) {
  const Sound* sound = services_ ? services_->sound(sound_id) : nullptr;
  return sound && sound->data.sampleRate > 0 ? sound->data.sampleRate : kUnknownSoundRate;
}

// False has two meanings: with message untouched the name is not an attribute of the family, with
// message set a value could not be allocated. A missing component is neither: it warns, yields a
// default Value and returns true.
bool EngineHost::read_component_attribute(Entity e, uint8_t family, std::string_view name, Value* out,
                                          std::string* message) {
  if (family_component(family).empty() && family != kScopeGridBody) return false;
  if (!component_present(e, family)) {
    warn_missing_component(family_component(family));
    *out = Value{};
    return true;
  }
  // Reached through the short circuit of ||, so the message is set only when the helper before it
  // returned false.
  const auto exhausted = [&] {
    *message = kFrameBudgetExhausted;
    return false;
  };
  switch (family) {
    case kScopeSound: {
      const SoundComponent& s = *entry_of(world_.sounds(), e);
      // A stored pitch that is not above zero reads as 1. Position and delay are kept in frames
      // and divided by the rate, so 22050 frames at 44100 per second read as 0.5.
      if (name == "pan") *out = Value::from_float32(s.pan);
      else if (name == "loop") *out = Value::from_bool(s.loop != 0);
      else if (name == "pitch") *out = Value::from_float32(s.pitch > 0 ? s.pitch : 1.0f);
      else if (name == "volume") *out = Value::from_float32(s.volume);
      else if (name == "finished") *out = Value::from_bool(s.finished != 0);
      else if (name == "time") *out = Value::from_float(s.position / sound_rate(s.soundId));
      else if (name == "delay") *out = Value::from_float(s.delay / sound_rate(s.soundId));
      else if (name == "duration") {
        const Sound* sound = services_ ? services_->sound(s.soundId) : nullptr;
        // No sound or no channels gives a duration of 0 and avoids a division by zero. Samples
        // count every channel: 88200 samples in 2 channels are 44100 frames, or one second at
        // 44100 per second.
        const int32_t channels = sound ? sound->data.channels : 0;
        const double frames = channels > 0 ? static_cast<double>(sound->data.samples.size() / static_cast<size_t>(channels)) : 0.0;
        *out = Value::from_float(channels > 0 ? frames / sound_rate(s.soundId) : 0.0);
      } else return false;
      return true;
    }
    case kScopeMusic: {
      const MusicComponent& m = *entry_of(world_.music(), e);
      if (name == "pan") *out = Value::from_float32(m.pan);
      else if (name == "loop") *out = Value::from_bool(m.loop != 0);
      else if (name == "volume") *out = Value::from_float32(m.volume);
      else if (name == "finished") *out = Value::from_bool(m.finished != 0);
      else return read_music_attribute(e, m, name, out);
      return true;
    }
    case kScopeCamera:
      if (name != "zoom") return false;
      *out = Value::from_float32(entry_of(world_.cameras(), e)->zoom);
      return true;
    case kScopeText: {
      const TextComponent& t = *entry_of(world_.texts(), e);
      if (name == "content") {
        // The text is looked up apart from the TextComponent, and a component without an entry
        // there reads as an empty string.
        const auto it = world_.textContents().find(e);
        return make_str(it == world_.textContents().end() ? std::string_view() : std::string_view(it->second), out) ||
               exhausted();
      }
      if (name == "font")
        return make_str(services_ ? services_->name_at(t.fontId) : std::string_view(), out) || exhausted();
      if (name == "align") {
        const std::string_view align = t.alignment == 1 ? "center" : t.alignment == 2 ? "right" : "left";
        return make_str(align, out) || exhausted();
      }
      if (name == "color") return make_record("Color", t.color, sizeof t.color, out) || exhausted();
      return false;
    }
    case kScopeGridBody: {
      // Bodies are addressed by the entity's index, not looked up in a map. Moves are 16.16 fixed
      // point, so a stored 98304 reads as 1.5.
      const GridBody& b = world_.body(e.index);
      if (name == "pos") *out = Value::from_vector2(static_cast<float>(b.x), static_cast<float>(b.y));
      else if (name == "size") *out = Value::from_vector2(static_cast<float>(b.width), static_cast<float>(b.height));
      else if (name == "move")
        *out = Value::from_vector2(static_cast<float>(b.moveX / 65536.0), static_cast<float>(b.moveY / 65536.0));
      else if (name == "tag") *out = Value::from_int(b.type);
      else if (name == "mask") {
        // The tuple's size is needed when it is created, so the set bits are counted first. A mask
        // of 10 has bits 1 and 3 set and gives the tuple (1, 3).
        uint32_t bits = 0;
        for (uint32_t k = 0; k < 32; ++k) bits += (b.mask >> k) & 1u;
        TupleObject* tuple = vm_ ? vm_->new_tuple_object(bits, false) : nullptr;
        if (!tuple) return exhausted();
        Value* items = tuple->items();
        // Uses the same bit test as the count above, so i ends at exactly the tuple's size and no
        // item is left unfilled or written past the end.
        for (uint32_t k = 0, i = 0; k < 32; ++k)
          if ((b.mask >> k) & 1u) items[i++] = Value::from_int(k);
        *out = Value::from_object(tuple);
      } else return false;
      return true;
    }
    case kScopeGridMap: {
      const GridMapComponent& m = *entry_of(world_.gridMaps(), e);
      if (name == "rows") *out = Value::from_int(m.rows);
      else if (name == "columns") *out = Value::from_int(m.columns);
      else if (name == "wrap_x") *out = Value::from_bool(m.wrapX != 0);
      else if (name == "wrap_y") *out = Value::from_bool(m.wrapY != 0);
      else if (name == "active") *out = Value::from_bool(m.active != 0);
      else return false;
      return true;
    }
    case kScopeMesh: {
      // Vertices, indices and points can be written but not read; mode is the reverse.
      const MeshComponent& m = *entry_of(world_.meshes(), e);
      if (name == "visible") *out = Value::from_bool(m.visible != 0);
      else if (name == "mode") *out = Value::from_int(m.mode);
      else return false;
      return true;
    }
    default:
      return false;
  }
}

bool EngineHost::write_component_attribute(Entity e, uint8_t family, std::string_view name,
                                           const Value& value, std::string* message) {
  if (family_component(family).empty() && family != kScopeGridBody) return false;
  // Must come before the general test below, which would only warn and return true. A missing mesh
  // is an error with a message, while the other families drop the write.
  if (family == kScopeMesh && !component_present(e, family)) {
    *message = "entity has no mesh";
    return false;
  }
  if (!component_present(e, family)) {
    warn_missing_component(family_component(family));
    return true;
  }
  // Converted once for the plain float attributes. Pitch, delay and time take the value as a
  // double instead.
  const float number = number_as_float32(value);
  switch (family) {
    case kScopeSound: {
      SoundComponent& s = *entry_of(world_.sounds(), e);
      if (name == "pan") s.pan = number;
      else if (name == "volume") s.volume = number;
      else if (name == "loop") s.loop = truth(value) ? 1 : 0;
      else if (name == "pitch") {
        // NaN is tested first because it fails both comparisons and would pass the clamp
        // unchanged. Other values are held to 0.25 through 4: 10 is stored as 4, -1 as 0.25.
        const double p = Value::as_number(value);
        s.pitch = std::isnan(p) ? 1.0f : static_cast<float>(p < 0.25 ? 0.25 : p > 4.0 ? 4.0 : p);
      } else if (name == "duration") warn("sound.duration is read only");
      else if (name == "delay") s.delay = frames_of(Value::as_number(value), sound_rate(s.soundId));
      else if (name == "time") {
        uint32_t frames = frames_of(Value::as_number(value), sound_rate(s.soundId));
        const Sound* sound = services_ ? services_->sound(s.soundId) : nullptr;
        const uint64_t total = sound && sound->data.channels > 0
                                   ? sound->data.samples.size() / static_cast<size_t>(sound->data.channels)
                                   : 0;
        // A total of 0 means the length is not known, so the position is not limited. The cast
        // loses nothing, as total is below a 32-bit value here.
        if (total != 0 && total < frames) frames = static_cast<uint32_t>(total);
        // Moving the position also drops the fraction belonging to the old one and clears
        // finished, even when the new position is the very end.
        s.position = frames;
        s.fraction = 0;
        s.finished = 0;
      } else return false;
      return true;
    }
    case kScopeMusic: {
      MusicComponent& m = *entry_of(world_.music(), e);
      if (name == "pan") m.pan = number;
      else if (name == "volume") m.volume = number;
      else if (name == "loop") m.loop = truth(value) ? 1 : 0;
      else return write_music_attribute(e, name, value);
      return true;
    }
    case kScopeCamera:
      if (name != "zoom") return false;
      entry_of(world_.cameras(), e)->zoom = number;
      return true;
    case kScopeText: {
      TextComponent& t = *world_.textOf(e);
      if (name == "font") {
        // The font is held as the id of an interned name, which a read turns back into text with
        // name_at.
        t.fontId = services_ ? static_cast<uint32_t>(services_->intern_name(str_text(value))) : 0;
      } else if (name == "content") {
        world_.setText(e, t, str_text(value));
      } else if (name == "color") {
        return color_from_value(value, t.color[0], t.color[1], t.color[2], t.color[3]);
      } else if (name == "align") {
        // Text other than "right" or "center" means left, and a value giving no text may be an
        // int, kept in its low 8 bits. So 257 is stored as 1 and reads back as "center"; a stored
        // 7 reads as "left".
        const std::string_view text = str_text(value);
        if (!text.empty()) t.alignment = text == "right" ? 2 : text == "center" ? 1 : 0;
        else t.alignment = value.is_int() ? static_cast<uint8_t>(value.as_int() & 0xFF) : 0;
      } else return false;
      return true;
    }
    case kScopeGridBody: {
      GridBody& b = world_.body(e.index);
      float pair[2] = {0, 0};
      if (name == "move") {
        // A value that does not give two floats leaves the body as it was, and the write still
        // returns true. The same holds for pos.
        if (floats_from_value(value, pair, 2) == 2) {
          b.moveX = fixed_16_16(pair[0]);
          b.moveY = fixed_16_16(pair[1]);
        }
      } else if (name == "mask") {
        b.mask = mask_from_value(value);
      } else if (name == "pos") {
        if (floats_from_value(value, pair, 2) == 2) {
          b.x = floored_int(pair[0]);
          b.y = floored_int(pair[1]);
          b.remainderX = 0;
          b.remainderY = 0;
          Transform& t = world_.transform(e.index);
          // The transform holds the middle of the body while the body holds its corner: x 10 with
          // width 8 gives 14. The sum is done in 64 bits so a corner near the int limit cannot
          // overflow.
          t.x = static_cast<float>(int64_t{b.x} + b.width / 2);
          t.y = static_cast<float>(int64_t{b.y} + b.height / 2);
          world_.markMoved(e);
        }
      } else return false;
      return true;
    }
    case kScopeGridMap: {
      // Only the three flags can be written; rows and columns are read only and give false here.
      GridMapComponent& m = *entry_of(world_.gridMaps(), e);
      const uint8_t on = truth(value) ? 1 : 0;
      if (name == "wrap_x") m.wrapX = on;
      else if (name == "wrap_y") m.wrapY = on;
      else if (name == "active") m.active = on;
      else return false;
      return true;
    }
    case kScopeMesh:
      return write_mesh_attribute(*entry_of(world_.meshes(), e), name, value);
    default:
      return false;
  }
}

bool EngineHost::write_mesh_attribute(MeshComponent& mesh, std::string_view name, const Value& value) {
  if (name == "visible") {
    // Only the bool false hides the mesh. Any other value, the int 0 included, shows it, unlike
    // the flags that go through truth.
    mesh.visible = value.is_bool() ? (value.as_bool() ? 1 : 0) : 1;
    return true;
  }
  if (name != "vertices" && name != "indices" && name != "points") return false;
  if (name == "indices") {
    std::vector<int32_t> ints;
    // Tried first because a float holds whole numbers exactly only up to 16777216; 16777217 would
    // come out as 16777216. If the value is no such buffer, indices fall through to the float
    // path.
    if (ints_from_buffer(value, ints)) {
      mesh.indices.assign(ints.begin(), ints.end());
      return true;
    }
  }
  // If this stays empty, vertices and indices are emptied, while points changes nothing.
  std::vector<float> numbers;
  numbers_from_source(value, numbers);
  if (name == "vertices") {
    // Eight floats make one vertex and a remainder is dropped: 20 numbers give 2 vertices and the
    // last 4 are ignored. The rounded-down count also keeps n[7] inside numbers.
    mesh.vertices.resize(numbers.size() / 8);
    for (size_t i = 0; i < mesh.vertices.size(); ++i) {
      const float* n = &numbers[8 * i];
      mesh.vertices[i] = MeshVertex{n[0], n[1], n[2], n[3], n[4], n[5], n[6], n[7]};
    }
  } else if (name == "indices") {
    mesh.indices.resize(numbers.size());
    for (size_t i = 0; i < numbers.size(); ++i)
      mesh.indices[i] = static_cast<uint32_t>(truncated_int32(numbers[i]));
  } else {
    // Points move existing vertices and never add or remove one: 10 numbers against 4 vertices
    // move those 4 and ignore the fifth pair, and fewer pairs leave the later vertices in place.
    const size_t pairs = std::min(numbers.size() / 2, mesh.vertices.size());
    for (size_t i = 0; i < pairs; ++i) {
      mesh.vertices[i].x = numbers[2 * i];
      mesh.vertices[i].y = numbers[2 * i + 1];
    }
  }
  return true;
}

}  // namespace kelto_script
