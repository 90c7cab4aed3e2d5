// The session as the running game's platform: run settings, files with the
// built-in default font and the host's file source behind the project, the
// buffers lent to the Engine, images by name and the stored values.
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "engine/core/engine.h"
#include "engine/core/storage_json.h"
#include "project/session/default_font.h"
#include "project/session/session.h"
#include "support/fnv1a.h"
#include "support/l10n/l10n.h"
#include "support/picture/png_image.h"

namespace klu::game {
namespace {

// Stored values live among the project's files under this name; readStorage and writeStorage must
// use the same one.
constexpr const char* kStorageFile = "storage.json";
constexpr unsigned kWarningBytes = 256;

// The built-in file of that name, when it is one.
bool builtInFile(const std::string& path, const uint8_t** bytes, size_t* size) {
  const char* json = nullptr;
  int jsonSize = 0;
  const uint8_t* png = nullptr;
  int pngSize = 0;
  defaultFontFiles(&json, &jsonSize, &png, &pngSize);
  if (path == kDefaultFontJson) {
    *bytes = reinterpret_cast<const uint8_t*>(json);
    *size = size_t(jsonSize);
    return true;
  }
  if (path == kDefaultFontPng) {
    *bytes = png;
    *size = size_t(pngSize);
    return true;
  }
  return false;
}

}  // namespace

// Makes one opaque white pixel. It must be the first image pushed, because whiteImage hands out id
// 0 and releaseImages keeps only index 0.
void Session::makeBlankImage() {
  auto blank = std::make_unique<SessionImage>();
  blank->width = 1;
  blank->height = 1;
  blank->serial = ++imageSerial_;
  blank->pixels.assign(4, 255);
  images_.push_back(std::move(blank));
}

// Ids start again from 1 after this, but imageSerial_ is not reset, so a new image under a reused
// id still carries a different serial.
void Session::releaseImages() {
  images_.resize(1);
  imageIds_.clear();
}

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
  if (path == kDefaultFontPng || path == kDefaultFontJson) return true;
  // Called without a buffer, the reader answers with the file's size, and 0 counts as absent; an
  // empty file from the host is therefore reported as missing.
  return fileReader_ && fileReader_(fileReaderUser_, path.c_str(), nullptr, 0) != 0;
}

// The session keeps every returned buffer in lentBuffers_, and the borrower gives it back through
// releaseBuffer. On failure the result is null and the size stays 0.
void* Session::readFile(const std::string& path, size_t* size) {
  if (size) *size = 0;
  const uint8_t* bytes = nullptr;
  size_t length = 0;
  const std::vector<uint8_t>* stored = fileBytes(path);
  void* buffer = nullptr;
  // A project file hides the built-in one of the same name. The built-in is tried only when files_
  // has no entry for the path, and the host's reader comes last.
  if (stored || (!files_.count(path) && builtInFile(path, &bytes, &length))) {
    if (stored) {
      bytes = stored->data();
      length = stored->size();
    }
    // malloc(0) may return null, which would look like a failure; asking for one byte gives an
    // empty file a real pointer with size 0.
    buffer = std::malloc(length ? length : 1);
    if (!buffer) return nullptr;
    if (length) std::memcpy(buffer, bytes, length);
  } else if (fileReader_) {
    const uint32_t full = fileReader_(fileReaderUser_, path.c_str(), nullptr, 0);
    if (full == 0) return nullptr;
    buffer = std::malloc(full);
    if (!buffer) return nullptr;
    // The size was asked for in a separate call, so the file may have changed since. Any other
    // length is treated as a failed read and the buffer is freed here, before it is ever lent.
    if (fileReader_(fileReaderUser_, path.c_str(), buffer, full) != full) {
      std::free(buffer);
      return nullptr;
    }
    length = full;
  } else {
    return nullptr;
  }
  lentBuffers_.push_back(buffer);
  if (size) *size = length;
  return buffer;
}

// Only a pointer found in lentBuffers_ is freed, so null, a foreign pointer or a second release
// does nothing.
void Session::releaseBuffer(void* buffer) {
  for (auto it = lentBuffers_.begin(); it != lentBuffers_.end(); ++it) {
    if (*it != buffer) continue;
    lentBuffers_.erase(it);
    std::free(buffer);
    return;
  }
}

void Session::warnAboutImage(const char* english, const std::string& file) {
  // The argument name must match the {file} placeholder in the messages loadImage passes.
  const L10nArg arg{"file", false, file.c_str(), 0};
  char text[kWarningBytes];
  l10n_format(text, kWarningBytes, l10n_text(english), &arg, 1);
  log(kLineWarning, text, "", 0, 0, "");
}

// On failure out keeps its default value and the name is not remembered, so each further request
// for it tries again and logs another warning.
void Session::loadImage(PlatformImage* out, const std::string& name) {
  if (!out) return;
  *out = PlatformImage();
  // A name already loaded is answered from its record without reading the file, so changed bytes
  // are seen only after releaseImages clears the names.
  if (auto known = imageIds_.find(name); known != imageIds_.end()) {
    findImage(out, uint32_t(known->second));
    return;
  }
  const std::string file = name + ".png";
  const uint8_t* bytes = nullptr;
  size_t size = 0;
  const std::vector<uint8_t>* stored = fileBytes(file);
  if (stored && !stored->empty()) {
    bytes = stored->data();
    size = stored->size();
  } else if (!files_.count(file) && name == kDefaultFontName) {
    builtInFile(kDefaultFontPng, &bytes, &size);
  }
  if (!bytes) {
    warnAboutImage("This game needs \u201c{file}\u201d, which is not in the project.", file);
    return;
  }
  std::shared_ptr<std::vector<uint32_t>> words;
  int width = 0, height = 0;
  // The size check comes first because the decoder takes an int, and a larger size would not
  // survive the cast.
  if (size > size_t(INT_MAX) || !klu::decodePng(bytes, int(size), words, &width, &height)) {
    warnAboutImage("\u201c{file}\u201d is not an image Kelto can read.", file);
    return;
  }
  auto image = std::make_unique<SessionImage>();
  // The id is the index the image will occupy, so nothing else may be pushed before the push_back
  // at the end. With the blank image at 0, the first loaded image gets 1.
  image->id = int32_t(images_.size());
  image->serial = ++imageSerial_;
  image->width = width;
  image->height = height;
  image->name = name;
  image->pixels.resize(words->size() * 4);
  for (size_t i = 0; i < words->size(); ++i) {
    const uint32_t v = (*words)[i];
    // Shifts take the high byte first whatever the machine's byte order: the word 0x11223344 is
    // stored as 11, 22, 33, 44.
    image->pixels[4 * i] = uint8_t(v >> 24);
    image->pixels[4 * i + 1] = uint8_t(v >> 16);
    image->pixels[4 * i + 2] = uint8_t(v >> 8);
    image->pixels[4 * i + 3] = uint8_t(v);
  }
  imageIds_[name] = image->id;
  *out = {width, height, uint32_t(image->id)};
  images_.push_back(std::move(image));
}

void Session::findImage(PlatformImage* out, uint32_t id) {
  if (!out) return;
  *out = PlatformImage();
  const SessionImage* image = imageRecord(int(id));
  if (image) *out = {image->width, image->height, uint32_t(image->id)};
}

void Session::whiteImage(PlatformImage* out) {
  if (out) *out = {1, 1, 0};
}

const SessionImage* Session::imageRecord(int id) const {
  return id >= 0 && size_t(id) < images_.size() ? images_[size_t(id)].get() : nullptr;
}

// The pointer belongs to the image record, which is held by unique_ptr: it survives growth of
// images_ but not releaseImages.
const char* Session::imageName(int id) const {
  const SessionImage* image = imageRecord(id);
  return image ? image->name.c_str() : "";
}

std::string Session::nameAt(unsigned index) const {
  if (!engine_ || !engine_->runtime) return {};
  const char* text = engine_->runtime->name_at(index);
  return text ? std::string(text) : std::string();
}

void Session::readStorage(std::string* out) {
  if (!out) return;
  const std::vector<uint8_t>* stored = fileBytes(kStorageFile);
  *out = stored ? std::string(stored->begin(), stored->end()) : std::string();
}

void Session::writeStorage(const std::string& text) {
  const uint32_t before = revision_;
  putText(kStorageFile, text);
  // Only a write that moved revision_ is counted; when putText leaves it as it was, sessionWrites_
  // stays too.
  if (revision_ != before) ++sessionWrites_;
}

void Session::flushStorage() {
  // Without a change since the last flush, nothing is serialized or written, which keeps repeated
  // calls cheap.
  if (!engine_ || !engine_->world.storedValuesChanged()) return;
  engine_->world.clearStoredValuesChanged();
  writeStorage(writeStorageJson(engine_->world.storedValues()));
}

}  // namespace klu::game
