// The run's caches of project files: sprite information by image id, sounds,
// music files and fonts by name id. Each file is asked for at most once per
// run; a missing one is cached as empty.
#include "engine/core/engine.h"
#include "engine/sound/samples/sample_utilities.h"
#include "engine/sound/samples/wav.h"

namespace {

// A file the platform says it has, read through withPlatformFile.
template <class Use>
bool withFile(EnginePlatform* platform, const std::string& path, Use&& use) {
  return platform && platform->hasFile(path) && withPlatformFile(platform, path, use);
}

// The image path without what follows its last dot, a dot in a folder too.
std::string metadataPath(const std::string& imagePath) {
  const size_t dot = imagePath.rfind('.');
  return (dot == std::string::npos ? imagePath : imagePath.substr(0, dot)) + ".meta.json";
}

constexpr int16_t kAnimatedGridSize = 8;

SpriteSheet sheetOf(const klu::sprite::SpriteMeta& meta, uint16_t width) {
  SpriteSheet sheet;
  sheet.tileSize = uint16_t(meta.gridSize);
  sheet.imageWidth = width;
  for (const auto& animation : meta.animations) sheet.animations.push_back({animation.fps, animation.tiles});
  return sheet;
}

}  // namespace

const SpriteInfo* Engine::spriteInfo(uint32_t imageId, const std::string& imagePath) {
  if (auto found = spriteInfos.find(imageId); found != spriteInfos.end()) return &found->second;
  SpriteInfo info;
  withFile(platform, metadataPath(imagePath), [&](const char* bytes, size_t size) {
    info.meta = klu::sprite::parseSpriteMeta(klu::JsonScanner{bytes, bytes + size});
    if (info.meta.gridSize == 0 && !info.meta.animations.empty()) info.meta.gridSize = kAnimatedGridSize;
  });
  PlatformImage image;
  if (platform) platform->findImage(&image, imageId);
  info.width = uint16_t(image.width);
  info.height = uint16_t(image.height);
  info.sheet = sheetOf(info.meta, info.width);
  return &spriteInfos.emplace(imageId, std::move(info)).first->second;
}

const Sound* Engine::sound(uint64_t nameId) {
  if (auto found = sounds.find(nameId); found != sounds.end()) return &found->second;
  Sound made;
  made.nameId = nameId;
  // A file the reader rejects leaves the sound silent, as a missing one does.
  withFile(platform, nameText(nameId) + ".wav",
           [&](const char* bytes, size_t size) { klu::sound::readWav(made.data, bytes, size); });
  // The mixer plays every sound at its own rate: one of another rate is
  // resampled once here, so that it keeps its length and pitch.
  SoundData& data = made.data;
  if (data.sampleRate > 0 && data.sampleRate != kMixerRate && data.channels > 0) {
    data.samples = klu::sound::resampleLinear(data.samples.data(), uint32_t(data.frames()), data.channels,
                                              uint32_t(data.sampleRate), kMixerRate);
    data.sampleRate = kMixerRate;
  }
  return &sounds.emplace(nameId, std::move(made)).first->second;
}

MusicAsset* Engine::musicAsset(uint64_t nameId) {
  if (auto found = musicFiles.find(nameId); found != musicFiles.end()) return &found->second;
  MusicAsset asset;
  asset.nameId = nameId;
  const std::string name = nameText(nameId);
  for (const MusicSuffix& s : kMusicSuffixes) {
    const std::string path = name + std::string(s.suffix);
    if (!platform || !platform->hasFile(path)) continue;
    withFile(platform, path, [&](const char* bytes, size_t size) { asset.bytes.assign(bytes, bytes + size); });
    asset.kind = s.kind;
    break;
  }
  // The bank is loaded when the run first names MIDI music, not on the frame
  // that starts playing it; a run without MIDI never reads it.
  if (asset.kind == kMusicMidi && !asset.bytes.empty()) generalMidiSoundFont();
  return &musicFiles.emplace(nameId, std::move(asset)).first->second;
}

Font* Engine::font(uint64_t nameId) {
  if (auto found = fonts.find(nameId); found != fonts.end()) return &found->second;
  Font made;
  made.nameId = nameId;
  const std::string name = nameText(nameId);
  const bool read = withFile(platform, name + ".font.json", [&](const char* bytes, size_t size) {
    FontFile file = readFontJson(bytes, bytes + size);
    made.lineHeight = file.lineHeight;
    made.glyphs = std::move(file.glyphs);
  });
  if (read) {
    PlatformImage atlas;
    platform->loadImage(&atlas, name + ".font");
    made.imageId = atlas.id;
  }
  return &fonts.emplace(nameId, std::move(made)).first->second;
}
