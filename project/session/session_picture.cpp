// The game picture and sound for the shell: the picture of the shown frame
// rebuilt only when the change counter moved, copies of any kept frame's
// picture, the loaded images and the game's sound with the previews.
#include <algorithm>
#include <atomic>

#include "engine/core/engine.h"
#include "project/app_settings/app_settings.h"
#include "project/session/current_engine.h"
#include "project/session/session.h"

namespace klu::game {
namespace {

// Serials of copies start far above any picture serial of a session.
std::atomic<uint32_t> copySerials{2147483648u};

template <class T>
void copyArray(std::vector<T>& to, const T* from, uint32_t count) {
  if (from && count > 0)
    to.assign(from, from + count);
  else
    to.clear();
}

void pointAtArrays(KLUGamePicture& picture, const std::vector<EngineDrawCommand>& commands,
                   const std::vector<GameDrawBatch>& batches) {
  picture.commands = commands.data();
  picture.commandCount = uint32_t(commands.size());
  picture.batches = batches.data();
  picture.batchCount = uint32_t(batches.size());
}

}  // namespace

uint32_t Session::shownFrameNumber() const { return shownFrame_ == kLiveFrame ? currentFrame_ : shownFrame_; }

const EnginePicture* Session::drawFrame(uint32_t frame) {
  if (!engine_) return nullptr;
  CurrentEngine current(engine_.get());
  // The current frame draws live; any other must be kept.
  if (frame == currentFrame_) {
    // Picking or a kept frame may have prepared another World since the step.
    engine_->prepareDrawLists(&engine_->world);
    return engine_->render(&drawn_);
  }
  const World* kept = keptWorld(frame);
  if (!kept) return nullptr;
  return engine_->renderTo(&drawn_, kept, keptDrawList(frame));
}

void Session::fillPicture(KLUGamePicture& out, const EnginePicture& drawn, uint32_t frame) const {
  out.sessionId = sessionNumber_;
  out.serial = uint32_t(changeCounter_);
  out.sceneWidth = sceneWidth_;
  out.sceneHeight = sceneHeight_;
  out.frame = frame;
  std::copy(drawn.view, drawn.view + 16, out.view);
  std::copy(drawn.projection, drawn.projection + 16, out.projection);
  std::copy(drawn.flash, drawn.flash + 4, out.flash);
  float intensity[kRenderEffectCount] = {};
  if (previewEffectsSeen_ && drawn.effects.enabled)
    for (int i = 0; i < kRenderEffectCount; ++i)
      intensity[i] = drawn.effects.effects[i].on ? drawn.effects.effects[i].intensity : 0.0f;
  out.bloom = intensity[kRenderEffectBloom];
  out.scanlines = intensity[kRenderEffectScanlines];
  out.curvature = intensity[kRenderEffectCurvature];
  out.vignette = intensity[kRenderEffectVignette];
  out.aberration = intensity[kRenderEffectAberration];
}

const KLUGamePicture* Session::render() {
  if (!engine_) return nullptr;
  const bool effects = settings::isOn(settings::kPreviewEffects);
  if (effects != previewEffectsSeen_) {
    previewEffectsSeen_ = effects;
    ++changeCounter_;
  }
  if (pictureSerial_ != 0 && pictureSerial_ == uint32_t(changeCounter_)) return &picture_;
  const uint32_t frame = shownFrameNumber();
  // A shown frame that is not kept shows the live World.
  const EnginePicture* drawn = drawFrame(frame);
  if (!drawn) drawn = drawFrame(currentFrame_);
  if (!drawn) return nullptr;
  copyArray(pictureCommands_, drawn->commands, drawn->commandCount);
  copyArray(pictureBatches_, drawn->batches, drawn->batchCount);
  fillPicture(picture_, *drawn, frame);
  pointAtArrays(picture_, pictureCommands_, pictureBatches_);
  pictureSerial_ = uint32_t(changeCounter_);
  return &picture_;
}

bool Session::renderFrame(uint32_t frame, GamePictureCopy* out) {
  if (!out || !engine_) return false;
  if (frame == shownFrameNumber()) {
    const KLUGamePicture* shown = render();
    if (!shown) return false;
    out->picture = *shown;
    copyArray(out->commands, shown->commands, shown->commandCount);
    copyArray(out->batches, shown->batches, shown->batchCount);
  } else {
    const EnginePicture* drawn = keptWorld(frame) ? drawFrame(frame) : nullptr;
    if (!drawn) return false;
    copyArray(out->commands, drawn->commands, drawn->commandCount);
    copyArray(out->batches, drawn->batches, drawn->batchCount);
    fillPicture(out->picture, *drawn, frame);
  }
  out->picture.serial = copySerials.fetch_add(1);
  pointAtArrays(out->picture, out->commands, out->batches);
  return true;
}

const KLUImage* Session::image(int id) {
  const SessionImage* record = imageRecord(id);
  if (!record) return nullptr;
  image_.id = record->id;
  image_.generation = record->serial;
  image_.width = record->width;
  image_.height = record->height;
  image_.pixels = record->pixels.empty() ? nullptr : record->pixels.data();
  return &image_;
}

void Session::mixAudio(float* out, unsigned frames) {
  if (!out || frames == 0) return;
  // Pulled in every case, so the ring keeps moving while the game is silent.
  audio_.pull(out, frames);
  const size_t count = 2 * size_t(frames);
  if (silent_.load() != 0 || audioRunning_.load() == 0 || settings::muteNow()) {
    std::fill(out, out + count, 0.0f);
  } else {
    const float volume = settings::gameVolume();
    if (volume < 1)
      for (size_t i = 0; i < count; ++i) out[i] *= volume;
  }
  previewPlayer_.mixInto(out, frames);
}

}  // namespace klu::game
