// Engine stage: the frame loop that steps the World with the scripts' runtime,
// reads input and project files through its platform, and hands out the frame.
//
// The Engine runs one game: it owns the World, steps it frame by frame with
// the scripts' hooks, keeps the run's caches (sprite information, sounds,
// music, fonts) and its failures, and reaches the outside only through its
// EnginePlatform.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/world/console_lines.h"
#include "engine/world/draw_buckets.h"
#include "engine/core/engine_draw_command.h"
#include "engine/core/engine_picture.h"
#include "engine/core/engine_platform.h"
#include "engine/core/font.h"
#include "engine/core/input_snapshot.h"
#include "engine/world/matrix.h"
#include "engine/sound/music/music_asset.h"
#include "engine/core/net_session.h"
#include "engine/core/render_effects.h"
#include "engine/runtime/script_runtime.h"
#include "engine/sound/sound.h"
#include "engine/core/sprite_info.h"
#include "engine/world/world.h"

// Microseconds each phase of the last frame took; render is set by rendering.
struct EnginePhaseTimes {
  int64_t motion = 0;  // tweens, oscillations, sprite animations
  int64_t scripts = 0;
  int64_t worldStep = 0;
  int64_t hitDelivery = 0;
  int64_t drawLists = 0;
  int64_t audio = 0;
  int64_t wholeFrame = 0;
  int64_t render = 0;
};

// Microseconds of a monotonic clock, what the phase times are measured in.
int64_t enginePhaseMicroseconds();

class SoundFont;

constexpr uint32_t kEngineFps = 30;
constexpr int kAudioFramesPerUpdate = 1470;  // 44100 Hz at 30 frames a second
constexpr size_t kImmediateCommandsReserve = 2048;

class Engine {
 public:
  explicit Engine(EnginePlatform* platform);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // --- The run ------------------------------------------------------------------
  // Null for a run whose scripts did not compile; the World then hashes no names.
  void setRuntime(ScriptRuntime* runtime);
  void restart();
  // Closes the network session, writes changed stored values, stops the runtime.
  void shutdown();
  void start();
  // Merges a stored-values text into the map; reading marks nothing changed.
  static void readStoredValues(const std::string& text, std::unordered_map<std::string, StoredValue>& values);

  // --- The frame ----------------------------------------------------------------
  // `audio` is null or has room for kAudioFramesPerUpdate stereo frames.
  void update(const InputSnapshot& snapshot, float* audio);
  void takeInput(const InputSnapshot& snapshot);
  void beginFrame();

  // --- Drawing --------------------------------------------------------------------
  // The picture of the live World and this frame's immediate commands.
  EnginePicture* render(EnginePicture* out);
  // The picture of a kept World; the kept list may be null.
  EnginePicture* renderTo(EnginePicture* out, const World* kept, const KeptDrawList* keptList);
  void drawWorld(const World* from);
  // `from` gives the flash; null for the live World.
  void finishPicture(EnginePicture* out, const float view[16], const float projection[16],
                     const World* from = nullptr);
  void drawTilemap(const GridMapComponent& map, const Matrix4& m);
  void drawSprite(const Sprite& sprite, const Matrix4& m);
  void drawText(const TextComponent& style, const std::string& text, const Matrix4& m);
  void drawMesh(const MeshComponent& mesh, const Matrix4& m);
  void drawShape(const ShapeComponent& shape, const Matrix4& m);
  void drawSegment(float x1, float y1, float x2, float y2, float width, const float* color, const Matrix4& m);
  void prepareDrawLists(const World* from);
  void pushDrawCommand(const EngineDrawCommand& command);
  void drawLine(float x1, float y1, float x2, float y2, float width, float r, float g, float b, float a);
  void keepDrawList(KeptDrawList* out) const;
  // Maps the slot's local points to scene pixels; the identity for a slot
  // without a world matrix.
  Matrix4 entityTransform(const World* from, uint32_t slot, int32_t sceneWidth, int32_t sceneHeight);
  EngineDrawCommand* entityQuad(EngineDrawCommand* out, const World* from, uint32_t slot);
  // Sprite entities under a point in scene pixels, in drawing order (topmost last).
  std::vector<uint64_t> entitiesAt(const World* from, float x, float y, int32_t sceneWidth, int32_t sceneHeight);
  void pickEntities(std::vector<Entity>* out, const World* from, float x, float y, float width, float height,
                    int32_t sceneWidth, int32_t sceneHeight) const;

  // --- Assets of the run, each read once and cached; never null -------------------
  const SpriteInfo* spriteInfo(uint32_t imageId, const std::string& imagePath);
  const Sound* sound(uint64_t nameId);
  MusicAsset* musicAsset(uint64_t nameId);
  Font* font(uint64_t nameId);
  static FontFile readFontJson(const char* begin, const char* end);

  // --- Music ------------------------------------------------------------------------
  MusicOpenResult openMusic(Entity entity, const MusicAsset* asset);
  KlMusicDecoder* findMusic(Entity entity);
  // True when the entity had a decoder, which is deleted.
  bool closeMusic(Entity entity);
  // "GeneralUser_GS.sf2" loaded once per Engine; null when the platform has
  // none that loads, which is remembered for the run.
  SoundFont* generalMidiSoundFont();
  // "instruments/%03d" with ".sf3", else ".sf2"; the caller owns the result.
  // A program whose file is missing or does not load is not looked for again.
  SoundFont* instrumentSoundFont(unsigned program);

  // --- Audio ------------------------------------------------------------------------
  // Overwrites `frames` stereo frames of out with the frame's mix.
  void mixAudio(float* out, int frames);

  // The text of an interned name id: the empty string without a current
  // engine or runtime.
  static std::string nameText(uint64_t nameId);

  EnginePhaseTimes phaseTimes;
  World world;
  EnginePlatform* platform = nullptr;
  PlatformImage currentImage;
  PlatformImage whiteImage;
  std::vector<EngineDrawCommand> immediateCommands;
  std::vector<EngineDrawCommand> keptCommands;
  uint32_t batchFirst = 0;
  uint32_t batchCount = 0;
  ScriptRuntime* runtime = nullptr;
  bool started = false;
  InputSnapshot input;
  RenderEffects effects;
  bool runtimeFailed = false;
  kelto_script::ScriptError runtimeFailure{};
  bool compileFailed = false;
  kelto_script::ScriptError compileFailure{};
  std::vector<EngineDrawCommand> pictureCommands;
  std::vector<EngineDrawBatch> pictureBatches;
  std::unordered_map<uint32_t, SpriteInfo> spriteInfos;
  std::unordered_map<uint64_t, Sound> sounds;
  std::unordered_map<uint64_t, MusicAsset> musicFiles;
  std::unordered_map<uint64_t, Font> fonts;
  std::unordered_map<uint64_t, std::unique_ptr<KlMusicDecoder>> decoders;  // by Entity::bits()
  SoundFont* generalMidi = nullptr;  // owned; closed with the Engine
  bool generalMidiTried = false;     // a missing or broken bank is not read again
  std::unordered_set<unsigned> instrumentsFailed;  // programs without a font that loads, for the run
  NetSession network;
  DrawBuckets drawBuckets;
  std::vector<Matrix4> worldMatrices;
  uint32_t frame = 0;
  uint32_t fps = kEngineFps;

  // Where the World's console lines take their script position from while
  // this is the current engine.
  EngineLocationSource locationSource;

 private:
  // Copies the runtime's last failure into runtimeFailure.
  void recordRuntimeFailure();
  // Closes the open batch when the image changes and takes the new one.
  void switchImage(uint32_t imageId);
  void closeBatch();
  void appendCommand(const EngineDrawCommand& command);
  void startPicture();
  void finishWith(EnginePicture* out, const World& from);
  Matrix4 sceneMatrix(const World& w, uint32_t slot, int32_t sceneWidth, int32_t sceneHeight) const;
  SpriteSheetLookup spriteSheets() const;
};

// The Engine whose run is being stepped, rendered or queried; null for none.
Engine* currentEngine();
// Makes `engine` current (null for none) and gives back the previous one.
Engine* setCurrentEngine(Engine* engine);
