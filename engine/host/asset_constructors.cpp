// The constructors that look up the project's assets: Sprite (an image and
// its animation metadata), Sound and Music (audio assets, their keywords
// checked) and Mesh (vertices and indices from lists and buffers).
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/core/sprite_info.h"
#include "engine/host/engine_host.h"
#include "engine/host/host_values.h"
#include "engine/host/value_objects.h"
#include "engine/sound/music/music_asset.h"
#include "engine/sound/sound.h"
#include "script/vm/heap/heap_objects.h"
#include "script/builtins/number_ops.h"

namespace kelto_script {

namespace {

// Builds script values by filling a plain payload from the call's arguments and copying its bytes
// into a newly allocated value object as the last step. A missing image or animation only warns
// and still yields a sprite, while a missing sound or track, an unlisted keyword or a mesh without
// points fails with a message. Sound and Music share one path that branches on the constructor's
// name. Sprite hands its animation on through a pending member beside the object, and Mesh packs
// its header, vertices and indices into one block.
constexpr double kLongestDelaySeconds = 3600.0;

// Whether every keyword of the call is one of the row's comma-separated
// keyword names.
bool keywords_listed(std::string_view listed, const VM::CallArgs& args) {
  for (uint32_t k = 0; k < args.keyword_count; ++k) {
    const std::string_view name = args.keyword_names[k];
    bool found = false;
    // Walks the list without copying it. With "loop,pan", the first pass compares "loop" and moves
    // to 5, the second compares "pan" and moves to 9, past the length of 8, which ends the loop.
    for (size_t at = 0; at <= listed.size() && !found;) {
      const size_t comma = std::min(listed.find(',', at), listed.size());
      found = listed.substr(at, comma - at) == name;
      at = comma + 1;
    }
    if (!found) return false;
  }
  return true;
}

// The fallback applies only when the keyword is absent; a given value is converted whatever its
// type.
float keyword_number(const VM::CallArgs& args, std::string_view keyword, float fallback) {
  const Value* v = args.find_keyword(keyword);
  return v ? number_as_float32(*v) : fallback;
}

// NaN gives 1, anything else is held to 0.25..4.
float clamped_pitch(double pitch) {
  if (std::isnan(pitch)) return 1.0f;
  return static_cast<float>(pitch < 0.25 ? 0.25 : pitch > 4.0 ? 4.0 : pitch);
}

}  // namespace

// Accepts a FloatBuffer, copied as raw 4-byte slots, or a sequence, converted item by item. On
// false the output is empty, because it was cleared first.
bool EngineHost::numbers_from_source(const Value& value, std::vector<float>& out) {
  out.clear();
  BufferView view;
  if (buffer_view(value_object(value, "FloatBuffer"), &view)) {
    out.resize(view.count);
    // An empty vector's data pointer may be null, which memcpy does not allow even for zero bytes.
    if (view.count) std::memcpy(out.data(), view.slots, 4 * size_t{view.count});
    return true;
  }
  const Value* items = nullptr;
  uint32_t count = 0;
  if (!Value::sequence_items(value, &items, &count)) return false;
  out.reserve(count);
  for (uint32_t i = 0; i < count; ++i) out.push_back(number_as_float32(items[i]));
  return true;
}

// On false the output is left untouched, so make_mesh can go on to try the same value as a
// sequence.
bool EngineHost::ints_from_buffer(const Value& value, std::vector<int32_t>& out) {
  BufferView view;
  if (!buffer_view(value_object(value, "IntBuffer"), &view)) return false;
  out.resize(view.count);
  if (view.count) std::memcpy(out.data(), view.slots, 4 * size_t{view.count});
  return true;
}

bool EngineHost::make_sprite(std::string_view name, const VM::CallArgs& args, Value* out,
                             std::string* message) {
  SpritePayload sprite;
  for (float& c : sprite.color) c = 1.0f;
  const Value* image = arg_value(args, 0, "image");
  const std::string_view image_text = image ? str_text(*image) : std::string_view();
  int width = 0;
  int height = 0;
  if (!image || image->is_none()) {
    warn("Sprite needs an image");
  } else {
    // The source size defaults to the whole image; a tile or an animation below may replace it.
    sprite.imageId = find_image(image_text, &width, &height);
    sprite.source[2] = static_cast<float>(width);
    sprite.source[3] = static_cast<float>(height);
    if (sprite.imageId == 0) warn(std::string("no image named '").append(image_text) + "'");
  }
  if (const Value* tile = keyword_value(args, "tile")) {
    float t[4] = {0, 0, 0, 0};
    const uint32_t n = floats_from_value(*tile, t, 4);
    // Four numbers replace the whole source rectangle. Two or three move only its origin and keep
    // the image's size, and fewer are ignored.
    if (n >= 2) std::memcpy(sprite.source, t, (n == 4 ? 4 : 2) * sizeof(float));
  }
  if (const Value* pivot = keyword_value(args, "pivot")) {
    float p[2] = {0, 0};
    if (floats_from_value(*pivot, p, 2) == 2) std::memcpy(sprite.pivot, p, sizeof p);
  }
  // Runs after the tile keyword, so an animation that is found overrides the tile's source
  // rectangle.
  if (const Value* animation = keyword_value(args, "animation"))
    start_sprite_animation(sprite, image_text, str_text(*animation), keyword_value(args, "loop"), width);
  // A vec2 sets each axis from its own component; any other value flips only horizontally, by its
  // truth.
  if (const Value* flip = keyword_value(args, "flip")) {
    if (flip->is_vec2()) {
      sprite.flipX = flip->vec_x() != 0;
      sprite.flipY = flip->vec_y() != 0;
    } else {
      sprite.flipX = truth(*flip) ? 1 : 0;
    }
  }
  unsigned char* data = new_value_object(name, sizeof sprite, out, message);
  if (!data) return false;
  std::memcpy(data, &sprite, sizeof sprite);
  return true;
}

// Points the source at the animation's first frame and records the animation as pending. When the
// metadata or the name is missing it warns and returns, leaving the sprite's source as it was.
void EngineHost::start_sprite_animation(Sprite& sprite, std::string_view image_text,
                                        std::string_view animation, const Value* loop, int width) {
  const SpriteInfo* info = services_ ? services_->sprite_info(sprite.imageId, std::string(image_text)) : nullptr;
  if (!info || info->meta.animations.empty()) {
    warn(std::string("no animation metadata for '").append(image_text) + "'");
    return;
  }
  const auto& animations = info->meta.animations;
  size_t index = 0;
  while (index < animations.size() && animations[index].name != animation) ++index;
  if (index == animations.size()) {
    warn(std::string("animation '").append(animation) + "' not found in '" + std::string(image_text) + "'");
    return;
  }
  const uint32_t s = static_cast<uint16_t>(info->meta.gridSize);
  // The width in the metadata wins; a zero there falls back to the width found with the image,
  // held to at least 0.
  const uint32_t image_width = info->width ? info->width : static_cast<uint32_t>(std::max(width, 0));
  // An image narrower than one frame still has one frame per row.
  const uint32_t per_row = s == 0 || image_width < s ? 1 : image_width / s;
  // Tiles are numbered row by row. With a grid size of 16 and an image 64 wide there are 4 per
  // row, so tile 6 is column 2 of row 1 and its source starts at 32, 16. An animation without
  // tiles starts at tile 0.
  const uint32_t first = animations[index].tiles.empty() ? 0 : animations[index].tiles[0];
  sprite.source[0] = static_cast<float>(s * (first % per_row));
  sprite.source[1] = static_cast<float>((first / per_row) * s);
  sprite.source[2] = static_cast<float>(s);
  sprite.source[3] = static_cast<float>(s);
  // An animation loops unless the loop keyword is given and false. This is the opposite of sounds
  // and music, which loop only when asked.
  pending_animation_ = {static_cast<int32_t>(sprite.imageId), static_cast<uint8_t>(index),
                        static_cast<uint8_t>(!loop || truth(*loop) ? 1 : 0), 1};
}

bool EngineHost::make_sound(std::string_view name, const VM::CallArgs& args, Value* out,
                            std::string* message) {
  const int row = names_.find(name);
  // Checked before the asset lookup, so a misspelled keyword is reported even when the asset is
  // missing too.
  if (row < 0 || !keywords_listed(names_.rows()[static_cast<size_t>(row)].keywords, args)) {
    *message = "extra keyword arguments given";
    return false;
  }
  const std::string_view asset = args.count > 0 ? str_text(args.positional[0]) : std::string_view();
  const uint64_t id = services_ ? services_->intern_name(asset) : 0;
  const bool music = name == "Music";
  const Sound* sound = !music && services_ ? services_->sound(id) : nullptr;
  const MusicAsset* track = music && services_ ? services_->music_asset(id) : nullptr;
  // An asset that exists but holds no data counts as not found, as does every asset when there are
  // no services. Past this point the pointer for the chosen kind is not null.
  if (music ? !track || track->bytes.empty() : !sound || sound->data.samples.empty()) {
    const std::string asset_name(services_ ? services_->name_at(id) : asset);
    *message = music ? "Music '" + asset_name +
                           "' not found. Use the asset name without its extension (.ogg, .mid, .mod, .xm, .it, .s3m)."
                     : "Sound '" + asset_name + "' not found. For sounds inside a sound bank, use 'bank/sound'.";
    // Marks this failure for take_flag, which tells a missing asset from the keyword error above.
    one_shot_ = 1;
    return false;
  }
  const Value* loop = keyword_value(args, "loop");
  const uint8_t looping = loop && truth(*loop) ? 1 : 0;
  if (music) {
    MusicPayload payload;
    payload.musicId = static_cast<uint32_t>(id);
    payload.loop = looping;
    payload.volume = keyword_number(args, "volume", 1.0f);
    payload.pan = keyword_number(args, "pan", 0.0f);
    unsigned char* data = new_value_object(name, sizeof payload, out, message);
    if (data) std::memcpy(data, &payload, sizeof payload);
    return data != nullptr;
  }
  SoundPayload payload;
  payload.soundId = static_cast<uint32_t>(id);
  payload.loop = looping;
  payload.volume = keyword_number(args, "volume", 1.0f);
  payload.pan = keyword_number(args, "pan", 0.0f);
  const Value* pitch = keyword_value(args, "pitch");
  payload.pitch = pitch ? clamped_pitch(Value::as_number(*pitch)) : 1.0f;
  const Value* delay = keyword_value(args, "delay");
  double seconds = delay ? Value::as_number(*delay) : 0.0;
  // Written as a negated comparison so that NaN also becomes 0; a NaN reaching the integer
  // conversion below would be undefined.
  if (!(seconds > 0)) seconds = 0;
  if (seconds > kLongestDelaySeconds) seconds = kLongestDelaySeconds;
  const double rate = sound->data.sampleRate > 0 ? sound->data.sampleRate : kUnknownSoundRate;
  // The delay is kept in samples at the sound's own rate: 0.5 seconds at 44100 gives 22050. The
  // cap of 3600 seconds keeps the product at that rate to 158760000, well within 32 bits.
  payload.delay = static_cast<uint32_t>(seconds * rate);
  unsigned char* data = new_value_object(name, sizeof payload, out, message);
  if (data) std::memcpy(data, &payload, sizeof payload);
  return data != nullptr;
}

bool EngineHost::make_music(std::string_view name, const VM::CallArgs& args, Value* out,
                            std::string* message) {
  // The name passed along is what makes make_sound take its music branch.
  return make_sound(name, args, out, message);
}

bool EngineHost::make_mesh(std::string_view name, const VM::CallArgs& args, Value* out,
                           std::string* message) {
  MeshHeader header;
  const Value* mode = keyword_value(args, "mode");
  // Only the integer 1, which scripts read as QUADS, selects mode 1; anything else gives 0,
  // TRIANGLES.
  header.mode = mode && mode->is_int() && mode->as_int() == 1 ? 1 : 0;
  float fill[4] = {1, 1, 1, 1};
  // The fill colours only meshes made from points, as full vertices carry their own colour. It
  // stays white when not given.
  if (const Value* f = keyword_value(args, "fill")) color_from_value(*f, fill[0], fill[1], fill[2], fill[3]);
  const Value* vertices = keyword_value(args, "vertices");
  // Points are looked up only without vertices, so vertices win when both are given.
  const Value* points = vertices ? nullptr : keyword_value(args, "points");
  if (!vertices && !points) {
    *message = "Mesh needs points= or vertices=";
    return false;
  }
  std::vector<float> numbers;
  numbers_from_source(vertices ? *vertices : *points, numbers);
  // A vertex takes 8 numbers and a point takes 2. The division drops an incomplete tail: 19
  // numbers given as vertices make 2, and the last 3 are ignored.
  std::vector<MeshVertex> made(numbers.size() / (vertices ? 8 : 2));
  for (size_t i = 0; i < made.size(); ++i) {
    MeshVertex& v = made[i];
    if (vertices) {
      const float* n = &numbers[8 * i];
      v = MeshVertex{n[0], n[1], n[2], n[3], n[4], n[5], n[6], n[7]};
    } else {
      v = MeshVertex{numbers[2 * i], numbers[2 * i + 1], 0, 0, fill[0], fill[1], fill[2], fill[3]};
    }
  }
  std::vector<int32_t> indices;
  const Value* given = keyword_value(args, "indices");
  const Value* items = nullptr;
  uint32_t count = 0;
  // Without an index object the vertices are used in order, 0 to the count minus one.
  if (!given || !given->object()) {
    for (size_t i = 0; i < made.size(); ++i) indices.push_back(static_cast<int32_t>(i));
  } else if (!ints_from_buffer(*given, indices) && Value::sequence_items(*given, &items, &count)) {
    // An item that is not an integer becomes index 0 rather than being skipped, so the later
    // indices keep their places in their triangle or quad.
    indices.reserve(count);
    for (uint32_t i = 0; i < count; ++i)
      indices.push_back(items[i].is_int() ? static_cast<int32_t>(static_cast<uint32_t>(items[i].as_int())) : 0);
  }
  if (const Value* image = keyword_value(args, "image")) header.imageId = find_image(str_text(*image), nullptr, nullptr);
  header.vertexCount = static_cast<int32_t>(made.size());
  header.indexCount = static_cast<int32_t>(indices.size());
  // Summed in 64 bits so that large counts do not wrap. The copies below must follow this same
  // order: header, vertices, indices.
  const uint64_t size = sizeof header + sizeof(MeshVertex) * uint64_t{made.size()} + 4 * uint64_t{indices.size()};
  unsigned char* data = new_value_object(name, size, out, message);
  if (!data) return false;
  std::memcpy(data, &header, sizeof header);
  if (!made.empty()) std::memcpy(data + sizeof header, made.data(), sizeof(MeshVertex) * made.size());
  if (!indices.empty())
    std::memcpy(data + sizeof header + sizeof(MeshVertex) * made.size(), indices.data(), 4 * indices.size());
  return true;
}

}  // namespace kelto_script
