// The session as the running game's platform: files and their buffers,
// pictures, stored values; and the release of the engine when a run ends.
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "engine/core/engine.h"
#include "engine/core/storage_json.h"
#include "engine/runtime/script_runtime.h"
#include "project/session/session.h"
#include "support/png_image.h"

namespace klu::game {
namespace {

constexpr const char* kStorageFile = "storage.json";

}  // namespace

void Session::runSettings(RunSettings* out) {
  if (!out) return;
  out->sceneWidth = sceneWidth_;
  out->sceneHeight = sceneHeight_;
  out->entry = "main";
  out->hostFlag = true;
  out->touchSeen = touchSeen_;
}

bool Session::hasFile(const std::string& path) {
  if (files_.count(path)) return true;
  std::vector<uint8_t> bytes;
  return hostFile_ && hostFile_(hostFileData_, path.c_str(), &bytes);
}

void* Session::readFile(const std::string& path, size_t* size) {
  if (size) *size = 0;
  const std::vector<uint8_t>* stored = fileBytes(path);
  std::vector<uint8_t> fromHost;
  if (!stored && hostFile_ && hostFile_(hostFileData_, path.c_str(), &fromHost)) stored = &fromHost;
  if (!stored) return nullptr;
  void* buffer = std::malloc(stored->empty() ? 1 : stored->size());
  if (!buffer) return nullptr;
  if (!stored->empty()) std::memcpy(buffer, stored->data(), stored->size());
  lentBuffers_.insert(buffer);
  if (size) *size = stored->size();
  return buffer;
}

void Session::releaseBuffer(void* buffer) {
  if (lentBuffers_.erase(buffer)) std::free(buffer);
}

void Session::loadImage(PlatformImage* out, const std::string& base) {
  if (!out) return;
  *out = PlatformImage();
  for (size_t i = 0; i < images_.size(); ++i) {
    if (images_[i].base != base) continue;
    *out = {images_[i].width, images_[i].height, uint32_t(i + 1)};
    return;
  }
  const std::vector<uint8_t>* png = fileBytes(base + ".png");
  if (!png || png->empty() || png->size() > size_t(INT_MAX)) return;
  std::shared_ptr<std::vector<uint32_t>> pixels;
  int width = 0, height = 0;
  if (!klu::decodePng(png->data(), int(png->size()), pixels, &width, &height)) return;
  images_.push_back({base, width, height});
  *out = {width, height, uint32_t(images_.size())};
}

void Session::findImage(PlatformImage* out, uint32_t id) {
  if (!out) return;
  *out = PlatformImage();
  if (id == 0 || id > images_.size()) return;
  *out = {images_[id - 1].width, images_[id - 1].height, id};
}

void Session::whiteImage(PlatformImage* out) {
  if (out) *out = {1, 1, 0};
}

void Session::readStorage(std::string* out) {
  if (!out) return;
  const std::vector<uint8_t>* stored = fileBytes(kStorageFile);
  *out = stored ? std::string(stored->begin(), stored->end()) : std::string();
}

void Session::writeStorage(const std::string& text) {
  const int32_t before = revision_;
  putText(kStorageFile, text);
  if (revision_ != before) ++storageWrites_;
}

void Session::flushStorage() {
  if (!engine_ || !engine_->world.storedValuesChanged()) return;
  engine_->world.clearStoredValuesChanged();
  writeStorage(writeStorageJson(engine_->world.storedValues()));
}

void Session::releaseEngine() {
  audioLive_.exchange(0);
  if (engine_) {
    flushStorage();
    Engine* stopping = engine_.get();
    Engine* previous = setCurrentEngine(stopping);
    engine_->shutdown();
    engine_.reset();
    setCurrentEngine(previous == stopping ? nullptr : previous);
  }
  runtime_.reset();
  previousRuntimes_.clear();
  for (void* buffer : lentBuffers_) std::free(buffer);
  lentBuffers_.clear();
}

}  // namespace klu::game
