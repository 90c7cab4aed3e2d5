// Component descriptions of one entity of one World.
#include "project/inspection/entity_readout.h"

#include <algorithm>
#include <cstring>

#include "engine/core/engine.h"
#include "engine/sound/music/music_decoder.h"
#include "engine/sound/sound.h"
#include "project/inspection/readout_format.h"
#include "support/fnv1a.h"
#include "support/l10n/l10n.h"

namespace klu {

// A header line fills only the component name, and a field line leaves that name empty, so a field
// belongs to the nearest header above it.
void addComponentHeader(std::vector<ComponentLine>& lines, const std::string& component) {
  lines.push_back(ComponentLine{component, {}, {}, {}});
}

void addComponentField(std::vector<ComponentLine>& lines, const std::string& field, const std::string& value,
                       const std::string& change) {
  lines.push_back(ComponentLine{{}, field, value, change});
}

namespace {

// Also keeps the divisions below from meeting a zero rate when a sound or decoder reports none.
constexpr double kDefaultMusicRate = 44100;
// Limits only the lines listed; the "channels" field still shows the full count.
constexpr int kMostChannelLines = 64;

// The two localised texts, looked up again only when the language changed.
struct LocalisedTexts {
  int generation = 0;
  std::string liveFrameOnly;
  std::string entityNumber;
};

// Returns the one shared object, which a later call rewrites after a language change, so callers
// use the texts at once instead of keeping the reference.
const LocalisedTexts& localisedTexts() {
  static LocalisedTexts texts;
  if (texts.generation != l10n_generation()) {
    texts.generation = l10n_generation();
    texts.liveFrameOnly = l10n_text("At the live frame only");
    texts.entityNumber = l10n_text("entity {number}");
  }
  return texts;
}

std::string quotedText(const std::string& text) { return "\"" + text + "\""; }

// Null when the entity has no entry. The pointer leads into the map and holds only while that
// entry stays in place.
template <class Map>
const typename Map::mapped_type* entryOf(const Map& map, Entity e) {
  const auto found = map.find(e);
  return found == map.end() ? nullptr : &found->second;
}

// Writes the basic fields, leaving out scale and rotation at their defaults and "visible" while it
// is true.
void describeEntity(const World& world, Entity e, const World* previous, std::vector<ComponentLine>& lines) {
  const Transform& t = world.transform(e.index);
  // A transform is fetched by index alone, so the whole entity is checked in the previous world
  // first. When it was not alive there, the change texts stay empty.
  const Transform* before = previous && previous->isAlive(e) ? &previous->transform(e.index) : nullptr;
  addComponentHeader(lines, "Entity");
  addComponentField(lines, "x", numberText(t.x), before ? changeText(t.x, before->x) : "");
  addComponentField(lines, "y", numberText(t.y), before ? changeText(t.y, before->y) : "");
  if (t.scaleX != 1 || t.scaleY != 1)
    addComponentField(lines, "scale", "(" + numberText(t.scaleX) + ", " + numberText(t.scaleY) + ")");
  if (t.rotation != 0)
    addComponentField(lines, "rotation", numberText(t.rotation), before ? changeText(t.rotation, before->rotation) : "");
  addComponentField(lines, "layer", std::to_string(world.layerOf(e.index)));
  if (!world.isVisible(e.index)) addComponentField(lines, "visible", truthText(false));
}

void describeSprite(const DescribedFrame& frame, const Sprite& s, std::vector<ComponentLine>& lines) {
  addComponentHeader(lines, "Sprite");
  // The name lookups in the frame are optional; without one the field is shown empty.
  addComponentField(lines, "image", frame.imageName ? frame.imageName(s.imageId) : "");
  addComponentField(lines, "tile",
                    "(" + wholeText(s.source[0]) + ", " + wholeText(s.source[1]) + ", " + wholeText(s.source[2]) +
                        ", " + wholeText(s.source[3]) + ")");
  addComponentField(lines, "pivot", "(" + wholeText(s.pivot[0]) + ", " + wholeText(s.pivot[1]) + ")");
  if (s.flipX || s.flipY)
    addComponentField(lines, "flip", "(" + truthText(s.flipX != 0) + ", " + truthText(s.flipY != 0) + ")");
}

// The map's own fields always appear; the cell under the pointer follows only when the caller asks
// for it and the frame has one.
void describeGridMap(const DescribedFrame& frame, const GridMapComponent& map, bool withPointerCell,
                     std::vector<ComponentLine>& lines) {
  addComponentHeader(lines, "GridMap");
  addComponentField(lines, "rows", std::to_string(map.rows));
  addComponentField(lines, "columns", std::to_string(map.columns));
  addComponentField(lines, "size", pairText(map.tileWidth, map.tileHeight));
  std::string image = "None";
  if (map.tilesetImageId != 0) image = frame.imageName ? frame.imageName(map.tilesetImageId) : "";
  addComponentField(lines, "image", image);
  // Type 0 marks an empty cell, here and in the "tile" field below.
  const auto filled = std::count_if(map.cells.begin(), map.cells.end(), [](const MapCell& c) { return c.type != 0; });
  addComponentField(lines, "tiles", std::to_string(filled));
  addComponentField(lines, "wrap_x", truthText(map.wrapX != 0));
  addComponentField(lines, "wrap_y", truthText(map.wrapY != 0));
  addComponentField(lines, "active", truthText(map.active != 0));
  if (!withPointerCell || !frame.hasPointerCell) return;
  addComponentField(lines, "cell", pairText(frame.pointerRow, frame.pointerColumn));
  // Cells lie row after row: with 10 columns, row 2 and column 3 give 23. The sum is 64-bit so a
  // large row cannot overflow it.
  const int64_t index = int64_t(frame.pointerColumn) + int64_t(map.columns) * frame.pointerRow;
  // Outside the stored cells only the position is shown.
  if (frame.pointerRow < 0 || frame.pointerColumn < 0 || index >= int64_t(map.cells.size())) return;
  const MapCell& cell = map.cells[size_t(index)];
  // This pair is column first, unlike the "cell" pair above, which is row first.
  addComponentField(lines, "tile", cell.type == 0 ? "None" : pairText(cell.tileColumn, cell.tileRow));
  addComponentField(lines, "tag", std::to_string(cell.tag));
}

void describeBody(const GridBody& b, std::vector<ComponentLine>& lines) {
  addComponentHeader(lines, "Body");
  addComponentField(lines, "tag", std::to_string(b.type));
  // Lists the numbers of the set bits as a tuple in script style: mask 5 gives "(0, 2)", mask 8
  // gives "(3,)" with the comma that marks a single element, and mask 0 gives "()".
  std::string mask;
  int bits = 0;
  for (int bit = 0; bit < 32; ++bit) {
    if (!((b.mask >> bit) & 1u)) continue;
    mask += (bits++ ? ", " : "") + std::to_string(bit);
  }
  addComponentField(lines, "mask", "(" + mask + (bits == 1 ? ",)" : ")"));
  addComponentField(lines, "pos", pairText(b.x, b.y));
  addComponentField(lines, "size", pairText(b.width, b.height));
  // Movement is stored in 1/65536ths of a unit, so 98304 is shown as 1.5.
  addComponentField(lines, "move",
                    "(" + numberText(float(b.moveX / 65536.0)) + ", " + numberText(float(b.moveY / 65536.0)) + ")");
}

// A sound's name, whether it waits, plays or has finished, and how far it has
// played, at its own rate (the game's mixing rate while the sound is unknown).
void describeSound(const DescribedFrame& frame, const SoundComponent& s, std::vector<ComponentLine>& lines) {
  addComponentHeader(lines, "Sound");
  const Sound* sound = frame.engine ? frame.engine->sound(s.soundId) : nullptr;
  const double rate = sound && sound->data.sampleRate > 0 ? sound->data.sampleRate : kDefaultMusicRate;
  const std::string name = frame.musicName ? frame.musicName(s.soundId) : "";
  addComponentField(lines, "name", name.empty() ? "?" : quotedText(name));
  // Finished is tested first, so a sound that has ended is never shown as waiting, even with a
  // delay left.
  addComponentField(lines, "state", s.finished ? "finished" : s.delay > 0 ? "waiting" : "playing");
  // Position and fraction are counted in sample frames, so 22050 at a rate of 44100 is half a
  // second.
  addComponentField(lines, "time", secondsText((s.position + double(s.fraction)) / rate));
  // Samples of all channels share one array, so 88200 samples in 2 channels are 44100 frames, one
  // second at 44100. Testing the channel count first keeps the division from meeting zero.
  if (sound && sound->data.channels > 0)
    addComponentField(lines, "duration",
                      secondsText(double(sound->data.samples.size() / size_t(sound->data.channels)) / rate));
  if (s.delay > 0) addComponentField(lines, "delay", secondsText(s.delay / rate));
  addComponentField(lines, "loop", truthText(s.loop != 0));
  addComponentField(lines, "volume", twoDecimalsText(s.volume));
  addComponentField(lines, "pan", twoDecimalsText(s.pan));
  // A pitch of zero or less is shown as 1.
  addComponentField(lines, "pitch", twoDecimalsText(s.pitch > 0 ? s.pitch : 1.0f));
}

// Name, time and the plain settings come from the component; duration, beat, tempo and channel
// volumes exist only in the engine's decoder.
void describeMusic(const DescribedFrame& frame, Entity e, const MusicComponent& m, std::vector<ComponentLine>& lines) {
  addComponentHeader(lines, "Music");
  // The decoder holds the engine's present state, so it is asked only for the live frame; for
  // others it would describe the wrong moment.
  KlMusicDecoder* decoder = frame.live && frame.engine ? frame.engine->findMusic(e) : nullptr;
  double rate = kDefaultMusicRate;
  if (decoder && decoder->sampleRate() != 0) rate = decoder->sampleRate();
  const std::string name = frame.musicName ? frame.musicName(m.musicId) : "";
  addComponentField(lines, "name", name.empty() ? "?" : quotedText(name));
  addComponentField(lines, "time", secondsText(m.framesPlayed / rate));
  if (decoder) addComponentField(lines, "duration", secondsText(decoder->duration()));
  addComponentField(lines, "finished", truthText(m.finished != 0));
  addComponentField(lines, "loop", truthText(m.loop != 0));
  addComponentField(lines, "volume", twoDecimalsText(m.volume));
  addComponentField(lines, "pan", twoDecimalsText(m.pan));
  // Outside the live frame one "beat" line explains why the rest is absent. A live entity without
  // a decoder gets no such note.
  if (!decoder) {
    if (!frame.live) addComponentField(lines, "beat", localisedTexts().liveFrameOnly);
    return;
  }
  // A negative beat leaves out the whole group of beat fields; bpm has its own test and can appear
  // without them.
  if (decoder->beat() >= 0) {
    addComponentField(lines, "beat", std::to_string(decoder->beat()));
    addComponentField(lines, "bar", std::to_string(decoder->bar()));
    addComponentField(lines, "phase", twoDecimalsText(decoder->phase()));
    addComponentField(lines, "beats_per_bar", std::to_string(decoder->beatsPerBar()));
    addComponentField(lines, "frames_to_beat", std::to_string(decoder->framesToBeat(30)));
  }
  if (decoder->bpm() >= 0) addComponentField(lines, "bpm", std::to_string(decoder->bpm()));
  addComponentField(lines, "tempo", twoDecimalsText(decoder->tempo()));
  const int channels = decoder->channelCount();
  addComponentField(lines, "channels", std::to_string(channels));
  for (int i = 0; i < channels && i < kMostChannelLines; ++i)
    addComponentField(lines, "channels[" + std::to_string(i) + "]", twoDecimalsText(decoder->channelVolume(i)));
}

// Reads 8 bytes, so the caller must have checked the field's width. A target with a name is shown
// by it, any other by its index, such as "entity 7" in the untranslated wording.
std::string entityFieldText(const World& world, const uint8_t* bytes) {
  uint64_t bits = 0;
  std::memcpy(&bits, bytes, sizeof bits);
  const Entity target = Entity::fromBits(bits);
  std::string name = world.nameOf(target);
  if (!name.empty()) return name;
  char text[64];
  const L10nArg arg{"number", true, "", int64_t(target.index)};
  l10n_format(text, sizeof text, localisedTexts().entityNumber.c_str(), &arg, 1);
  return text;
}

// Turns raw row bytes into text by kind and width. A width that the kind does not support gives an
// empty text, so the field is still listed. Values are copied out with memcpy because the bytes
// need not be aligned for their type.
std::string fieldText(const World& world, const ComponentField& field, const uint8_t* bytes) {
  switch (field.kind) {
    case kFieldInt:
      if (field.width == 8) {
        int64_t value;
        std::memcpy(&value, bytes, sizeof value);
        return std::to_string(value);
      } else if (field.width == 4) {
        int32_t value;
        std::memcpy(&value, bytes, sizeof value);
        return std::to_string(value);
      }
      return "";
    case kFieldFloat:
      if (field.width == 8) {
        double value;
        std::memcpy(&value, bytes, sizeof value);
        return numberText(float(value));
      } else if (field.width == 4) {
        float value;
        std::memcpy(&value, bytes, sizeof value);
        return numberText(value);
      }
      return "";
    case kFieldStr: {
      // The search stops at the field's width: text that fills the field has no terminator and is
      // then taken whole.
      const auto* end = static_cast<const uint8_t*>(std::memchr(bytes, 0, field.width));
      return quotedText(std::string(reinterpret_cast<const char*>(bytes), end ? size_t(end - bytes) : field.width));
    }
    case kFieldBool:
      // True when any byte is set, so booleans of every width are handled alike.
      return truthText(std::any_of(bytes, bytes + field.width, [](uint8_t b) { return b != 0; }));
    case kFieldEntity:
      return field.width == 8 ? entityFieldText(world, bytes) : "";
    default:
      return "";
  }
}

// A component whose rows hold no data, or whose row cannot be found, ends up as a header alone.
void describeScriptComponent(const World& world, Entity e, const ComponentPool& pool,
                             std::vector<ComponentLine>& lines) {
  addComponentHeader(lines, pool.name());
  const uint32_t* row = pool.index().find(e);
  if (pool.rowSize() == 0 || !row) return;
  const uint64_t start = uint64_t(*row) * pool.rowSize();
  // The row must lie wholly inside the pool's data before its fields are read: row 3 of 16 bytes
  // starts at 48 and needs at least 64 bytes.
  if (start + pool.rowSize() > pool.data().size()) return;
  for (const ComponentField& field : pool.fields()) {
    const uint8_t* bytes = pool.fieldBytes(e, field);
    addComponentField(lines, field.name, bytes ? fieldText(world, field, bytes) : "");
  }
}

}  // namespace

// Rebuilds the list from scratch, built-in components first, then the flags and the script
// components. An entity that is not alive leaves it empty, and that check comes before any lookup
// by index.
void describeEntityComponents(const DescribedFrame& frame, const World& world, Entity entity, const World* previous,
                              std::vector<ComponentLine>& lines, bool withPointerCell) {
  lines.clear();
  if (!world.isAlive(entity)) return;
  describeEntity(world, entity, previous, lines);
  const Sprite& sprite = world.sprite(entity.index);
  // Image id 0 stands for having no sprite.
  if (sprite.imageId != 0) describeSprite(frame, sprite, lines);
  // Being a text and having content are stored apart, so a text without a content entry is shown
  // as an empty string.
  if (world.texts().count(entity)) {
    const std::string* text = entryOf(world.textContents(), entity);
    addComponentHeader(lines, "Text");
    addComponentField(lines, "content", quotedText(text ? *text : ""));
  }
  if (const GridMapComponent* map = entryOf(world.gridMaps(), entity))
    describeGridMap(frame, *map, withPointerCell, lines);
  if (world.body(entity.index).present) describeBody(world.body(entity.index), lines);
  if (world.cameras().count(entity)) addComponentHeader(lines, "Camera");
  if (const SoundComponent* sound = entryOf(world.sounds(), entity)) describeSound(frame, *sound, lines);
  if (const MusicComponent* music = entryOf(world.music(), entity)) describeMusic(frame, entity, *music, lines);
  // Every living entity gets this group, so "visible" appears here even when the first group left
  // it out.
  addComponentHeader(lines, "Flags");
  addComponentField(lines, "depth", std::to_string(world.depthOf(entity.index)));
  addComponentField(lines, "visible", truthText(world.isVisible(entity.index)));
  addComponentField(lines, "world_visible", truthText(world.isShown(entity.index)));
  for (const auto& [key, pool] : world.pools()) {
    if (pool.has(entity)) describeScriptComponent(world, entity, pool, lines);
  }
}

}  // namespace klu
