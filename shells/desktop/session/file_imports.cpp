/*
 * Reads picked files into memory and brings them into the project or into the sprite editor. Both
 * ways start from the FileBytes records of readFiles, where a file that failed keeps its place
 * with `read` false. The core is offered the original bytes first in the project import and in
 * placePictureInSprite, and pictures are decoded here only when it asks for pixels.
 * importPictureIntoSprite instead decodes at once and hands over a newly encoded PNG.
 */
#include "shells/desktop/session/file_imports.h"

#include <algorithm>
#include <cstring>

#include "shells/desktop/session/picture_decoding.h"
#include "shells/platform/files/file_posix.h"
#include "support/picture/picture_decoder.h"
#include "support/picture/png_image.h"
#include "ui/c_interface/game/klu_packs.h"
#include "ui/c_interface/editors/klu_sprite.h"

namespace klshell {

namespace {

// The core's answer for a picture it wants as pixels.
constexpr int kImportDecodeHere = 2;
// The largest side the sprite editor takes a picture of.
constexpr int kSpriteMaxSide = 4096;

std::string nameOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// False only when the start of the file was read and its header claims too much. An empty, missing
// or unreadable file passes, and the full read that follows decides about it.
bool headerFits(const std::string& path, const std::string& name) {
  const int64_t size = fileSize(path);
  if (size <= 0) return true;
  // Reads the smaller of the file's size and 256 KiB: 100 bytes of a 100-byte file, 262144 of a 10
  // MB one.
  std::vector<uint8_t> start(std::min<size_t>(size_t(size), kPictureHeaderBytes));
  return !readFileInto(path, start.data(), start.size()) || pictureHeaderFits(start.data(), start.size(), name);
}

}  // namespace

std::vector<FileBytes> readFiles(const std::vector<std::string>& paths) {
  std::vector<FileBytes> files;
  files.reserve(paths.size());
  for (const std::string& path : paths) {
    FileBytes file;
    file.name = nameOf(path);
    // The header test runs first, so an oversized picture is never loaded whole.
    file.read = headerFits(path, file.name) && readWholeFile(path, file.bytes);
    if (!file.read) file.bytes.clear();
    files.push_back(std::move(file));
  }
  return files;
}

std::string importFilterOf(const char* types) {
  std::string filter;
  const std::string list = types ? types : "";
  size_t start = 0;
  // Turns ".png,.jpg" into "*.png;*.jpg". The end of the list acts as a last comma, after which
  // start is size + 1 and the loop ends.
  while (start <= list.size()) {
    size_t comma = list.find(',', start);
    if (comma == std::string::npos) comma = list.size();
    // Empty entries are skipped, so ",,.png" gives just "*.png".
    if (comma > start) {
      if (!filter.empty()) filter += ';';
      filter += '*';
      filter.append(list, start, comma - start);
    }
    start = comma + 1;
  }
  return filter.empty() ? "*.*" : filter;
}

std::string importFilter() { return importFilterOf(klu_import_types()); }

ImportReport importIntoProject(const std::vector<FileBytes>& files, KLUGame* game) {
  ImportReport report;
  // Set before the early return, so a report has its title even when no job could be started.
  report.title = klu_import_error_title();
  KLUImportJob* job = game ? klu_import_begin(game) : nullptr;
  if (!job) return report;
  for (const FileBytes& file : files) {
    const char* name = file.name.c_str();
    if (!file.read) {
      // An unread file is still named to the job, with null bytes, instead of being dropped
      // silently.
      klu_import_file(job, name, nullptr, 1);
      continue;
    }
    // The job takes the size as int, so a larger one goes as -1 and not as whatever number the
    // cast would give.
    const int size = file.bytes.size() > size_t(INT32_MAX) ? -1 : int(file.bytes.size());
    // With any other answer there is nothing more to do here for this file.
    if (klu_import_file(job, name, file.bytes.data(), size) != kImportDecodeHere) continue;
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
    // The job gets an answer either way: the pixels, or null with a size of 0 by 0 when decoding
    // fails.
    if (decodeImageRgba(file.bytes.data(), file.bytes.size(), rgba, &width, &height, file.name))
      klu_import_pixels(job, name, reinterpret_cast<const uint32_t*>(rgba.data()), unsigned(width), unsigned(height));
    else
      klu_import_pixels(job, name, nullptr, 0, 0);
  }
  klu_import_finish(job);
  // Names and errors are read after the job finishes and copied before it is freed. The first null
  // name ends the loop.
  for (unsigned i = 0; const char* path = klu_import_name(job, i); ++i) report.imported.push_back(path);
  const char* message = klu_import_errors(job);
  report.message = message ? message : "";
  klu_import_free(job);
  return report;
}

namespace {

// A picture larger than the editor takes is refused by its header, before
// it is decoded.
bool decodeForSprite(const FileBytes& file, std::vector<uint8_t>& rgba, int* width, int* height) {
  const klu::PictureFormat format = klu::pictureFormatOf(file.bytes.data(), file.bytes.size(), file.name);
  // The size comes from the file's bytes before any pixel is decoded, so a side of 4096 goes on
  // and 4097 stops here.
  if (!klu::pictureSize(format, file.bytes.data(), file.bytes.size(), width, height)) return false;
  if (*width > kSpriteMaxSide || *height > kSpriteMaxSide) return false;
  return decodeImageRgba(file.bytes.data(), file.bytes.size(), rgba, width, height, file.name);
}

}  // namespace

bool placePictureInSprite(KLUView* spriteView, const FileBytes& file) {
  if (spriteView == nullptr || !file.read || file.bytes.empty() || file.bytes.size() > size_t(INT32_MAX)) return false;
  const int answer =
      klu_view_image_place_png(spriteView, file.name.c_str(), file.bytes.data(), int(file.bytes.size()));
  // An answer of 2 asks for pixels and leads to decoding below; 1 means the editor took the file,
  // and other answers count as refusal.
  if (answer != 2) return answer == 1;
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
  if (!decodeForSprite(file, rgba, &width, &height)) return false;
  return klu_view_image_place_pixels(spriteView, file.name.c_str(), rgba.data(), unsigned(width), unsigned(height)) ==
         1;
}

bool importPictureIntoSprite(KLUView* spriteView, const FileBytes& file) {
  if (spriteView == nullptr || !file.read || file.bytes.empty()) return false;
  // Decoded before the editor sees it: a load that fails would leave the editor blank.
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
  if (!decodeForSprite(file, rgba, &width, &height)) return false;
  // Multiplied as size_t; with sides of at most 4096 that is 16777216 pixels at the most.
  std::vector<uint32_t> pixels(size_t(width) * size_t(height));
  for (size_t i = 0; i < pixels.size(); ++i) {
    const uint8_t* p = &rgba[i * 4];
    // Packs red into the highest byte and alpha into the lowest: 255, 128, 0, 255 becomes
    // 0xFF8000FF. A fully transparent pixel becomes 0, whatever colour it carried.
    pixels[i] = p[3] == 0 ? 0 : uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
  }
  const std::vector<uint8_t> png = klu::encodePng(pixels.data(), width, height);
  // Returns before the load, so a failed encoding leaves the editor's picture in place.
  if (png.empty()) return false;
  return klu_view_image_load(spriteView, png.data(), unsigned(png.size()), nullptr, 0) == 1;
}

bool isPictureImportRequest(int kind, const char* text) { return kind == 1 && text && std::strcmp(text, "image") == 0; }

// Kind 7 without text gives 0, and so does kind 1 with "image", which isPictureImportRequest
// answers for.
int copyOrImportRequest(int kind, const char* text) {
  if (kind == 7 && text && *text) return 2;
  if (kind == 1 && text && std::strcmp(text, "files") == 0) return 1;
  return 0;
}

}  // namespace klshell
