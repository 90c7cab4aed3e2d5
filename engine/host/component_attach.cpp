// Giving an entity a builtin component from the value object a constructor
// made: the payload is copied into the World's record, sounds and music are
// checked against their assets and music is started.
#include <cstring>

#include "engine/host/engine_host.h"
#include "engine/host/host_name_tables.h"
#include "engine/host/thing_bytes.h"
#include "engine/host/value_objects.h"
#include "engine/sound/music/music_asset.h"
#include "script/vm/heap/heap_objects.h"

namespace kelto_script {

namespace {

// Turns the bytes of a value object into a component of an entity. The attribute name and the
// object's type together select the branch, which checks the length, copies the payload out and
// stores it in the World. Variable data such as text, mesh vertices and map cells follows a fixed
// header and is measured against the object's length. Sounds and music also need their asset, and
// a missing one gives a warning instead of a failure.
template <class T>
bool payload_of(const EngineValueObject* object, T& out) {
  // A longer object is accepted, because headers are followed by their data. A shorter one returns
  // before the copy and leaves out untouched, which lets callers pass a World record directly.
  if (object->length < sizeof out) return false;
  std::memcpy(&out, object->data(), sizeof out);
  return true;
}

// The things after a GridMap's cells; the first that does not decode ends
// the list.
void read_things(const unsigned char* at, const unsigned char* end, std::vector<MapThing>& things) {
  uint32_t count = 0;
  // Read without a length check: the caller must make sure that at least four bytes remain.
  std::memcpy(&count, at, sizeof count);
  at += sizeof count;
  for (uint32_t i = 0; i < count; ++i) {
    MapThing thing;
    // The count is only an upper bound; things decoded before the bad one are kept.
    if (!read_thing(at, end, thing)) return;
    things.push_back(std::move(thing));
  }
}

}  // namespace

// Returns false when name and type do not belong together or the bytes do not fit the header. True
// means the value was accepted, which for sound and music includes the case where a warning was
// given and no component was stored.
bool EngineHost::attach_value_object(Entity e, std::string_view name, const EngineValueObject* object) {
  const std::string_view type = value_type_name(Value::from_object(object));
  const unsigned char* data = object->data();
  const uint32_t length = object->length;
  if (name == "sprite" && type == "Sprite") {
    if (!payload_of(object, world_.sprite(e.index))) return false;
    // An animation chosen earlier has to wait for the entity, which is known only now. It is
    // cleared once started, so the next sprite attached does not start it again.
    if (pending_animation_.pending) {
      SpriteAnimation animation;
      animation.entity = e;
      animation.imageId = static_cast<uint32_t>(pending_animation_.imageId);
      animation.animation = pending_animation_.index;
      animation.loop = pending_animation_.loop;
      world_.startSpriteAnimation(animation);
      pending_animation_ = PendingAnimation{};
    }
    return true;
  }
  if (name == "body" && type == "GridBody") return payload_of(object, world_.body(e.index));
  if (name == "shape" && (type == "Rect" || type == "Circle" || type == "Line" || type == "Triangle" ||
                          type == "Polyline"))
    return payload_of(object, world_.shape(e.index));
  if (name == "camera" && type == "Camera") {
    CameraPayload camera;
    if (!payload_of(object, camera)) return false;
    // Stored only after the payload was read, since indexing the map creates an entry and a failed
    // read would leave an empty camera behind.
    world_.cameras()[e] = camera;
    return true;
  }
  if (name == "text" && type == "Text") {
    TextHeader header;
    if (!payload_of(object, header)) return false;
    TextComponent text;
    text.fontId = header.fontId;
    std::memcpy(text.color, header.color, sizeof text.color);
    text.alignment = header.align;
    const char* chars = reinterpret_cast<const char*>(data + sizeof header);
    // Cannot go below zero, because payload_of has already refused objects shorter than the
    // header.
    const size_t room = length - sizeof header;
    // The text ends at the first zero byte or at the object's end, whichever comes first, so it
    // need not be terminated, and characters after an embedded zero are dropped.
    world_.setText(e, text, std::string_view(chars, strnlen(chars, room)));
    return true;
  }
  if (name == "mesh" && type == "Mesh") {
    MeshHeader header;
    // Negative counts are refused before the sum below, where the conversion to uint64_t would
    // turn -1 into an enormous number.
    if (!payload_of(object, header) || header.vertexCount < 0 || header.indexCount < 0) return false;
    const uint64_t need = sizeof header + sizeof(MeshVertex) * uint64_t(header.vertexCount) +
                          4 * uint64_t(header.indexCount);
    if (need > length) return false;
    // The entry is created only once the sizes have been checked, so a refused mesh leaves the
    // entity's old one in place.
    MeshComponent& mesh = world_.meshes()[e];
    mesh.imageId = header.imageId;
    mesh.mode = static_cast<uint8_t>(header.mode);
    mesh.vertices.resize(static_cast<size_t>(header.vertexCount));
    for (size_t i = 0; i < mesh.vertices.size(); ++i) {
      float v[8];
      // Copied through a float array, as the object's bytes need not be aligned for a MeshVertex.
      // The array's order must match the vertex's field order.
      std::memcpy(v, data + sizeof header + sizeof(MeshVertex) * i, sizeof v);
      mesh.vertices[i] = MeshVertex{v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]};
    }
    mesh.indices.resize(static_cast<size_t>(header.indexCount));
    if (!mesh.indices.empty())
      std::memcpy(mesh.indices.data(), data + sizeof header + sizeof(MeshVertex) * mesh.vertices.size(),
                  4 * mesh.indices.size());
    mesh.visible = 1;
    return true;
  }
  if (name == "map" && type == "GridMap") {
    GridMapHeader header;
    if (!payload_of(object, header)) return false;
    // The cells follow the header row by column at four bytes each: 2 rows of 3 make 6 cells and
    // 24 bytes, and the things begin right after them.
    const uint64_t cells = uint64_t{header.rows} * header.columns;
    const uint64_t cells_end = sizeof header + 4 * cells;
    if (cells_end > length) return false;
    auto found = world_.gridMaps().find(e);
    GridMapComponent& map = found != world_.gridMaps().end() ? found->second : world_.gridMaps()[e];
    map.rows = header.rows;
    map.columns = header.columns;
    map.tileWidth = static_cast<uint16_t>(header.cellWidth);
    map.tileHeight = static_cast<uint16_t>(header.cellHeight);
    map.tilesetImageId = header.imageId;
    map.wrapX = header.wrapX;
    map.wrapY = header.wrapY;
    map.cells.assign(static_cast<size_t>(cells), MapCell{});
    if (cells) std::memcpy(map.cells.data(), data + sizeof header, 4 * cells);
    // The record may be that of an earlier map, whose things would otherwise stay among the new
    // ones.
    map.things.clear();
    // The things are optional; fewer than four bytes after the cells cannot hold their count, and
    // the map then has none.
    if (length >= cells_end + 4) read_things(data + cells_end, data + length, map.things);
    return true;
  }
  if (name == "sound" && type == "Sound") {
    SoundPayload payload;
    if (!payload_of(object, payload)) return false;
    if (!services_ || !services_->sound(payload.soundId)) {
      warn(std::string("no sound asset named '")
               .append(services_ ? services_->name_at(payload.soundId) : std::string_view()) + "'");
      return true;
    }
    // Playback begins at the start, whatever progress the payload carried.
    payload.position = 0;
    payload.finished = 0;
    payload.fraction = 0;
    world_.sounds()[e] = payload;
    return true;
  }
  if (name == "music" && type == "Music") {
    MusicPayload payload;
    if (!payload_of(object, payload)) return false;
    const MusicAsset* asset = services_ ? services_->music_asset(payload.musicId) : nullptr;
    const std::string asset_name(services_ ? services_->name_at(payload.musicId) : std::string_view());
    if (!asset) {
      warn("no music asset named '" + asset_name + "'");
      return true;
    }
    MusicComponent started;
    // Opened into a local component, so music that cannot start leaves the entity's stored record
    // alone. The fields below are set afterwards, so that they override what opening filled in.
    if (!services_->open_music(e, *asset, started)) {
      warn("could not start music '" + asset_name + "'");
      return true;
    }
    // Only the lowest bit counts as the loop flag.
    started.loop = payload.loop & 1;
    started.finished = 0;
    started.volume = payload.volume;
    started.pan = payload.pan;
    world_.music()[e] = started;
    return true;
  }
  return false;
}

}  // namespace kelto_script
