// Files the person drops on the window or picks to import, one batch per
// import: each file gets a clean name and the first free one, is told by its
// extension (sounds and music also by their first bytes), and is stored at
// once; fonts become bitmap fonts, pictures other than PNG go back to the
// shell to decode. Finishing makes everything added one undo group.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "project/assets/asset_change.h"

namespace klu::game {

class AssetRegistry;

// Classes of a file name's extension.
enum ImportClass : int {
  kImportUnknown = 0,
  kImportProjectFile = 1,  // stored unchanged
  kImportPng = 2,
  kImportDecodedPicture = 3,  // the shell decodes it
  kImportSound = 4,           // checked by its first bytes
  kImportFont = 5,            // made into a bitmap font
  kImportConvertFirst = 6,    // audio Kelto does not play
};

// What importFile answers.
enum ImportResult : int { kImported = 1, kDecodePicture = 2, kRefused = 3 };

// Kinds of refusal.
enum ImportRefusal : uint8_t { kUnknownKind = 1, kUnreadable = 2, kMustConvert = 3, kNameRefused = 4 };

struct ImportProblem {
  std::string file;  // the display name
  uint8_t kind = 0;
  std::string reason;  // kNameRefused: the naming rule's words
};

// The file picker's extensions and the title of the box that shows problems.
inline constexpr const char* kImportPickerExtensions =
    ".png,.jpg,.jpeg,.gif,.bmp,.tif,.tiff,.heic,.heif,.webp,.wav,.ogg,.mid,.midi,.mod,.xm,.it,.s3m,.ttf,.otf,.py,"
    ".md,.tilemap,.soundbank";
inline constexpr const char* kImportProblemTitle = "Couldn't Import";

// The class of the lower-cased name's extension; the name must be longer.
int importKind(const std::string& name);
// The part after the last '/' or '\', with ':', control bytes and the
// characters no Windows folder holds (< > " | ? *) made '-', leading dots
// and spaces removed.
std::string importFileName(const std::string& path);

class ImportBatch {
 public:
  explicit ImportBatch(AssetRegistry* registry) : registry_(registry) {}
  ~ImportBatch() { finish(); }
  ImportBatch(const ImportBatch&) = delete;
  ImportBatch& operator=(const ImportBatch&) = delete;

  // Null bytes with a size other than 0 mean the shell could not read the file.
  int importFile(const char* path, const uint8_t* bytes, size_t size);
  // A picture the shell decoded: bytes red, green, blue, alpha, top row first.
  bool importPixels(const char* path, const uint32_t* pixels, int width, int height);
  // The first call records the batch as one undo group; the number of names.
  int finish();
  const std::vector<std::string>& importedNames() const { return names_; }
  const std::vector<ImportProblem>& problems() const { return problems_; }
  // One line per problem in the person's language; kept for the C interface.
  const std::string& messageText();

  // False when the file could not be added; a name the naming rule refuses
  // leaves its reason for addFailure.
  bool addFile(const std::string& name, const std::vector<uint8_t>& bytes);
  void addProblem(const std::string& displayName, uint8_t kind);

 private:
  // The problem of a file whose addFile failed: the naming rule's reason
  // when it refused the name, else that the file couldn't be read.
  void addFailure(const std::string& displayName);
  int importFont(const std::string& name, const std::string& display, const uint8_t* bytes, size_t size);
  // Takes back every change after the first `keep` ones.
  void dropChangesAfter(size_t keep);

  AssetRegistry* registry_;
  AssetChangeList changes_;
  std::vector<std::string> names_;
  std::vector<ImportProblem> problems_;
  std::string nameRefusal_;
  bool finished_ = false;
  std::string message_;
};

}  // namespace klu::game
