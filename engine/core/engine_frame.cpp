// One frame of a run: input edges, cameras' shake and flash, motion, the
// scripts' hooks, the World's step with its collisions, hit delivery, draw
// lists and audio, each phase timed.
#include <algorithm>
#include <chrono>

#include "engine/core/engine.h"

namespace {

constexpr uint32_t kShakeMultiplier = 1664525u;
constexpr uint32_t kShakeIncrement = 1013904223u;

void countDownCameras(World& world) {
  for (auto& [entity, camera] : world.cameras()) {
    if (camera.shakeFramesLeft > 0) {
      --camera.shakeFramesLeft;
      camera.shakeSeed = camera.shakeSeed * kShakeMultiplier + kShakeIncrement;
    }
    if (camera.flashFramesLeft > 0) --camera.flashFramesLeft;
  }
}

// The edges of one button against its record of the previous frame.
void deriveButton(ButtonState& now, const ButtonState& before) {
  if (now.down) {
    now.pressed = !before.down;
    now.released = 0;
    now.heldFrames = now.pressed ? 0 : before.heldFrames + 1;
  } else {
    now.pressed = 0;
    now.released = before.down;
    now.heldFrames = 0;
  }
}

int touchesOf(const InputSnapshot& s) { return std::min<int>(s.touchCount, kMaxTouches); }

const SpriteSheet* findSheet(const void* context, uint32_t imageId) {
  const auto& infos = *static_cast<const std::unordered_map<uint32_t, SpriteInfo>*>(context);
  auto found = infos.find(imageId);
  return found == infos.end() ? nullptr : &found->second.sheet;
}

}  // namespace

// Divided before any subtraction, so that differences are whole microseconds.
int64_t enginePhaseMicroseconds() {
  using namespace std::chrono;
  return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count() / 1000;
}

SpriteSheetLookup Engine::spriteSheets() const { return SpriteSheetLookup{&findSheet, &spriteInfos}; }

void Engine::takeInput(const InputSnapshot& snapshot) {
  InputSnapshot next = snapshot;
  for (int i = 0; i < kPointerButtons; ++i) {
    deriveButton(next.mouseButtons[i], input.mouseButtons[i]);
    // A press position holds while the button stays down.
    const bool held = next.mouseButtons[i].down && !next.mouseButtons[i].pressed;
    next.pressX[i] = held ? input.pressX[i] : next.pointerX;
    next.pressY[i] = held ? input.pressY[i] : next.pointerY;
  }
  for (int k = 0; k < kKeyCodes; ++k) deriveButton(next.keys[k], input.keys[k]);
  for (int p = 0; p < kGamepads; ++p)
    for (int b = 0; b < kGamepadButtons; ++b) deriveButton(next.pads[p].buttons[b], input.pads[p].buttons[b]);
  const int before = touchesOf(input);
  for (int t = 0; t < touchesOf(next); ++t) {
    TouchState& touch = next.touches[t];
    const TouchState* previous = nullptr;
    for (int u = 0; u < before && !previous; ++u)
      if (input.touches[u].id == touch.id) previous = &input.touches[u];
    if (previous && !touch.began) {
      touch.startX = previous->startX;
      touch.startY = previous->startY;
      touch.heldFrames = previous->heldFrames + 1;
    } else {
      touch.startX = touch.x;
      touch.startY = touch.y;
      touch.heldFrames = 0;
    }
  }
  input = next;
}

void Engine::beginFrame() {
  if (!platform) return;
  RunSettings settings;
  platform->runSettings(&settings);
  world.clearConsoleLines();
  if (runtime) {
    if (started) ++frame;
    if (!runtime->begin_frame(settings.entry.c_str(), frame)) recordRuntimeFailure();
    started = true;
  } else if (compileFailed && !runtimeFailed) {
    runtimeFailure = compileFailure;
    runtimeFailed = true;
  }
}

void Engine::update(const InputSnapshot& snapshot, float* audio) {
  phaseTimes = {};
  const int64_t frameStart = enginePhaseMicroseconds();
  immediateCommands.clear();
  takeInput(snapshot);
  countDownCameras(world);

  const float step = 1.0f / float(fps);
  int64_t t = enginePhaseMicroseconds();
  world.tickTweens(step);
  world.tickOscillations(step);
  world.tickSpriteAnimations(step, spriteSheets());
  phaseTimes.motion = enginePhaseMicroseconds() - t;

  t = enginePhaseMicroseconds();
  const bool wasStarted = started;
  beginFrame();
  phaseTimes.scripts = enginePhaseMicroseconds() - t;

  // The first frame asks no gate: the World steps whatever the scripts say.
  t = enginePhaseMicroseconds();
  HitLists hits;
  if (wasStarted && runtime) {
    bool stepWorld = true;
    if (!runtime->query_world_step(stepWorld)) recordRuntimeFailure();
    if (stepWorld) world.collide(hits);
  } else {
    world.collide(hits);
  }
  phaseTimes.worldStep = enginePhaseMicroseconds() - t;

  t = enginePhaseMicroseconds();
  if (runtime && (!hits.tiles.empty() || !hits.bodies.empty()) && !runtime->deliver_hits(hits))
    recordRuntimeFailure();
  phaseTimes.hitDelivery = enginePhaseMicroseconds() - t;
  if (runtime) runtime->end_frame(phaseTimes.hitDelivery);

  t = enginePhaseMicroseconds();
  // A font's atlas takes the next image id when it loads, so it loads in
  // the step that shows its text: drawing the picture loads nothing, and a
  // run that is watched gives its images the same ids as one that is not.
  for (const auto& [entity, text] : world.texts()) font(text.fontId);
  prepareDrawLists(&world);
  phaseTimes.drawLists = enginePhaseMicroseconds() - t;

  t = enginePhaseMicroseconds();
  if (audio) mixAudio(audio, kAudioFramesPerUpdate);
  phaseTimes.audio = enginePhaseMicroseconds() - t;

  phaseTimes.wholeFrame = enginePhaseMicroseconds() - frameStart;
}
