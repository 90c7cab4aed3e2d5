// The import batch: names, classes, content checks, the font import and
// the problems' text.
#include "project/assets/import_batch.h"

#include <cstring>
#include <memory>

#include "engine/sound/audio_source.h"
#include "project/assets/asset_names.h"
#include "project/assets/asset_registry.h"
#include "project/font/font_document.h"
#include "project/session/session.h"
#include "support/fnv1a.h"
#include "support/l10n/l10n.h"
#include "support/picture/picture_decoder.h"
#include "support/picture/png_image.h"
#include "support/uuid.h"

namespace klu::game {
namespace {

// Turns dropped or picked files into project assets. importFile classifies a name through the
// extension table and then stores the bytes, builds a font, refuses with a problem, or answers
// kDecodePicture so that the pixels can come in through importPixels. Whatever is stored goes
// through addFile, which changes the registry at once and keeps the change in changes_, while
// names_ holds the names to report. finish hands the kept changes over as one undo group, after
// which importFile and importPixels take nothing. Refusals gather in problems_ and become text
// only in messageText.
struct ExtensionRow {
  const char* extension;
  int kind;
};

// Tried in this order: the first row whose extension ends the name wins.
constexpr ExtensionRow kExtensions[] = {
    {".font.json", kImportProjectFile}, {".meta.json", kImportProjectFile}, {".py", kImportProjectFile},
    {".md", kImportProjectFile},        {".tilemap", kImportProjectFile},   {".soundbank", kImportProjectFile},
    {".png", kImportPng},               {".wav", kImportSound},             {".ogg", kImportSound},
    {".mid", kImportSound},             {".midi", kImportSound},            {".xm", kImportSound},
    {".mod", kImportSound},             {".it", kImportSound},              {".s3m", kImportSound},
    {".ttf", kImportFont},              {".otf", kImportFont},              {".jpg", kImportDecodedPicture},
    {".jpeg", kImportDecodedPicture},   {".gif", kImportDecodedPicture},    {".bmp", kImportDecodedPicture},
    {".tif", kImportDecodedPicture},    {".tiff", kImportDecodedPicture},   {".heic", kImportDecodedPicture},
    {".heif", kImportDecodedPicture},   {".webp", kImportDecodedPicture},   {".psd", kImportDecodedPicture},
    {".tga", kImportDecodedPicture},    {".ico", kImportDecodedPicture},    {".mp3", kImportConvertFirst},
    {".m4a", kImportConvertFirst},      {".aac", kImportConvertFirst},      {".flac", kImportConvertFirst},
    {".aif", kImportConvertFirst},      {".aiff", kImportConvertFirst},     {".opus", kImportConvertFirst},
    {".wma", kImportConvertFirst},      {".caf", kImportConvertFirst},
};

struct Signature {
  const char* extension;
  size_t least;       // bytes the file must have
  size_t at;          // where the signature stands
  const char* bytes;  // null: only the length is checked
};

// A row with bytes needs `least` to reach at least `at` plus the signature's length, since
// soundLooksRight compares without a further bounds check. For .s3m that is 44 + 4 = 48; .wav asks
// for 12 because bytes 8 to 11 are read too.
constexpr Signature kSignatures[] = {
    {".wav", 12, 0, "RIFF"},    {".ogg", 4, 0, "OggS"},  {".mid", 4, 0, "MThd"}, {".midi", 4, 0, "MThd"},
    {".xm", 16, 0, "Extended Module:"}, {".it", 4, 0, "IMPM"},  {".s3m", 48, 44, "SCRM"}, {".mod", 1084, 0, nullptr},
};

const ExtensionRow* extensionRow(const std::string& name) {
  const std::string folded = foldedName(name);
  for (const ExtensionRow& row : kExtensions) {
    // The rows are lower case, so the folded name is compared: "HERO.PNG" matches .png. The strict
    // size test keeps a bare ".png" from matching, so a match leaves at least one character for
    // the stem.
    if (folded.size() > std::strlen(row.extension) && folded.ends_with(row.extension)) return &row;
  }
  return nullptr;
}

// The extension must be spelled as in the table, lower case with its dot; one without a row gives
// false. The length is tested before any byte is read, so null bytes with size 0 are refused here.
bool soundLooksRight(const std::string& extension, const uint8_t* bytes, size_t size) {
  for (const Signature& s : kSignatures) {
    if (extension != s.extension) continue;
    if (size < s.least) return false;
    if (!s.bytes) return true;
    if (std::memcmp(bytes + s.at, s.bytes, std::strlen(s.bytes)) != 0) return false;
    // A WAV file names its form at byte 8 as well.
    return extension != ".wav" || std::memcmp(bytes + 8, "WAVE", 4) == 0;
  }
  return false;
}

// Cuts at '/' only, unlike importFileName, because the result is text to show in a problem and not
// a name to store.
std::string afterLastSlash(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The template's {file} and, when given, its second argument (an extension
// as {ext}, a reason as {reason}).
std::string formatProblem(const char* english, const std::string& file, const std::string* second,
                          const char* secondName = "ext") {
  const char* templateText = l10n_text(english);
  L10nArg args[2] = {{"file", false, file.c_str(), 0}, {secondName, false, second ? second->c_str() : "", 0}};
  char line[1024];
  // The count of 1 or 2 tells the formatter whether the second slot holds a real argument; without
  // one it is only an empty string.
  l10n_format(line, sizeof line, templateText, args, second ? 2u : 1u);
  return line;
}

std::string problemLine(const ImportProblem& problem) {
  switch (problem.kind) {
    case kNameRefused:
      return formatProblem("\xE2\x80\x9C{file}\xE2\x80\x9D can't be imported: {reason}", problem.file,
                           &problem.reason, "reason");
    case kMustConvert:
      return formatProblem(
          "\xE2\x80\x9C{file}\xE2\x80\x9D can't be imported: Kelto plays WAV, OGG, MOD, XM, IT, S3M and MIDI. "
          "Convert it to OGG first.",
          problem.file, nullptr);
    case kUnreadable:
      return formatProblem("\xE2\x80\x9C{file}\xE2\x80\x9D can't be imported: the file couldn't be read.",
                           problem.file, nullptr);
    default: {
      const size_t dot = problem.file.rfind('.');
      // A dot counts only with text on both sides: "song.xyz" is told as .xyz, while "README",
      // ".profile" and "notes." get the wording without an extension.
      if (dot != std::string::npos && dot != 0 && dot + 1 != problem.file.size()) {
        const std::string extension = problem.file.substr(dot + 1);
        return formatProblem("\xE2\x80\x9C{file}\xE2\x80\x9D can't be imported: Kelto doesn't know .{ext} files.",
                             problem.file, &extension);
      }
      return formatProblem("\xE2\x80\x9C{file}\xE2\x80\x9D can't be imported: Kelto doesn't know this kind of file.",
                           problem.file, nullptr);
    }
  }
}

}  // namespace

int importKind(const std::string& name) {
  const ExtensionRow* row = extensionRow(name);
  return row ? row->kind : kImportUnknown;
}

std::string importFileName(const std::string& path) {
  const size_t cut = path.find_last_of("/\\");
  std::string name = cut == std::string::npos ? path : path.substr(cut + 1);
  for (char& c : name) {
    // The cast keeps UTF-8 bytes from 0x80 up out of the control range, where a signed char would
    // put them. Testing below 0x20 first also catches a zero byte, which strchr would otherwise
    // find as the end of its list.
    if (c == ':' || static_cast<unsigned char>(c) < 0x20 || std::strchr("<>\"|?*", c)) c = '-';
  }
  size_t start = 0;
  while (start < name.size() && (name[start] == '.' || name[start] == ' ')) ++start;
  // Stripping comes after the replacement, so "C:\art\..my?.png" becomes "..my-.png" and then
  // "my-.png". A name of only dots and spaces ends up empty, and callers must expect that.
  return name.substr(start);
}

bool ImportBatch::addFile(const std::string& name, const std::vector<uint8_t>& bytes) {
  if (!registry_) return false;
  Session* session = registry_->session();
  if (!session) return false;
  std::string stem, suffix;
  splitAssetName(name, stem, suffix);
  const std::string free = registry_->freeName(stem, suffix, {});
  if (free.empty()) return false;
  // The rule is asked about the free name, the one that will be stored, not the name that came in.
  // Its words are copied to nameRefusal_ and wait there for addFailure.
  if (const char* problem = registry_->nameProblem(free, {}); *problem) {
    nameRefusal_ = problem;
    return false;
  }
  AssetChange add;
  add.kind = kAddFile;
  add.id = makeUuid(registry_->uuidState());
  add.name = free;
  add.bytes = bytes;
  // Only a change that was applied gets into changes_. dropChangesAfter and finish rely on this,
  // since they take back or record the entries as edits already made.
  if (!registry_->applyChange(add)) return false;
  changes_.push_back(std::move(add));
  names_.push_back(free);
  return true;
}

void ImportBatch::addProblem(const std::string& displayName, uint8_t kind) { problems_.push_back({displayName, kind, {}}); }

void ImportBatch::addFailure(const std::string& displayName) {
  if (nameRefusal_.empty()) {
    addProblem(displayName, kUnreadable);
  } else {
    problems_.push_back({displayName, kNameRefused, std::move(nameRefusal_)});
  }
  // Clearing after the move leaves the string surely empty, so this file's reason can't be shown
  // for the next failure.
  nameRefusal_.clear();
}

void ImportBatch::dropChangesAfter(size_t keep) {
  // Goes from the newest change back, so each inverse meets the files as its own change left them.
  while (changes_.size() > keep) {
    registry_->applyChange(changes_.back().inverted());
    changes_.pop_back();
  }
}

int ImportBatch::importFont(const std::string& name, const std::string& display, const uint8_t* bytes, size_t size) {
  std::string baseStem, extension;
  splitAssetName(name, baseStem, extension);
  // The suffix without its dot, "ttf" or "otf". importFile has already put the table's lower-case
  // extension on the name, so there is a dot to drop.
  const std::string sourceName = extension.substr(1);
  font::FontDocument document;
  document.load(nullptr, 0, nullptr, 0, nullptr, 0, nullptr);
  const auto source = std::make_shared<std::vector<uint8_t>>(bytes, bytes + size);
  const font::FontEdit edit =
      document.buildFromTrueType(font::FontDocument::copy(document), source, sourceName);
  // Nothing has been stored up to here, so a font that can't be built needs only its problem and
  // no taking back.
  if (edit.kind == font::kEditNone || !document.applyEdits({edit})) {
    addProblem(display, kUnreadable);
    return kRefused;
  }
  // The 10 is the length of ".font.json". An empty name stays empty: the subtraction wraps to a
  // huge count, which substr cuts to what is there.
  const auto stemOf = [](const std::string& free) { return free.substr(0, free.size() - 10); };
  const std::vector<std::string> companions = {"." + sourceName};
  std::string stem = stemOf(registry_->freeName(baseStem, ".font.json", {}));
  // The atlas and the source font need free names too, by case as well.
  for (int k = 2; !stem.empty() && k <= 99999; ++k) {
    // freeName answered for the .font.json alone. If "Title.font.png" is taken, k = 2 proposes
    // "Title 2", and the next pass tests that stem's atlas and source font before the loop stops.
    if (registry_->isNameFree(stem, ".font.png", companions)) break;
    const std::string next = registry_->freeName(baseStem + " " + std::to_string(k), ".font.json", {});
    stem = next.empty() ? std::string() : stemOf(next);
  }
  const size_t changesBefore = changes_.size(), namesBefore = names_.size();
  const std::string jsonText = document.toJson();
  // A font is its three files or nothing: a part-way import would leave a
  // description without its atlas.
  const bool added = !stem.empty() && addFile(stem + ".font.json", std::vector<uint8_t>(jsonText.begin(), jsonText.end())) &&
                     addFile(stem + ".font.png", document.atlasPng()) &&
                     addFile(stem + "." + sourceName, *source);
  // addFile picks a free name of its own, so a file could be stored as "Title 2.font.png" beside
  // "Title.font.json". Comparing all three names makes such a split count as a failure, and it is
  // taken back below.
  const bool whole = added && names_.size() == namesBefore + 3 && names_[namesBefore] == stem + ".font.json" &&
                     names_[namesBefore + 1] == stem + ".font.png" && names_[namesBefore + 2] == stem + "." + sourceName;
  if (!whole) {
    dropChangesAfter(changesBefore);
    names_.resize(namesBefore);
    addFailure(display);
    return kRefused;
  }
  // The font is reported once, by its .font.json, while changes_ keeps all three files so that
  // undo removes them together.
  names_.resize(namesBefore + 1);
  return kImported;
}

int ImportBatch::importFile(const char* path, const uint8_t* bytes, size_t size) {
  if (finished_) return kRefused;
  const std::string given = path ? path : "";
  std::string name = importFileName(given);
  const std::string display = afterLastSlash(given);
  if (!bytes && size != 0) {
    addProblem(display, kUnreadable);
    return kRefused;
  }
  const ExtensionRow* row = extensionRow(name);
  const int kind = row ? row->kind : kImportUnknown;
  if (kind == kImportConvertFirst) {
    addProblem(display, kMustConvert);
    return kRefused;
  }
  if (kind == kImportDecodedPicture) return kDecodePicture;
  // An unknown extension is still offered for decoding, with no problem noted yet. If importPixels
  // then gets no pixels, it adds the kUnknownKind problem itself.
  if (kind == kImportUnknown) {
    if (!name.empty()) return kDecodePicture;
    addProblem(display, kUnknownKind);
    return kRefused;
  }
  const size_t extensionSize = std::strlen(row->extension);
  // Gives the stored name the table's spelling: "HERO.PNG" becomes "HERO.png", with the stem's
  // case kept.
  name = name.substr(0, name.size() - extensionSize) + row->extension;
  const std::vector<uint8_t> content = bytes ? std::vector<uint8_t>(bytes, bytes + size) : std::vector<uint8_t>();
  bool fits = true;
  if (kind == kImportPng) {
    std::shared_ptr<std::vector<uint32_t>> pixels;
    int width = 0, height = 0;
    // The size must fit the int that decodePng takes. The decoded pixels serve only as a check;
    // the file's own bytes are stored.
    fits = size > 0 && size <= size_t(INT32_MAX) && decodePng(bytes, int(size), pixels, &width, &height);
  } else if (kind == kImportSound) {
    fits = soundLooksRight(row->extension, bytes, size) && sound::soundFileReadable(name, bytes, size);
  } else if (kind == kImportFont) {
    // An empty font is refused before importFont builds a vector from the bytes. An empty project
    // file, in contrast, passes and is stored.
    if (size == 0) {
      addProblem(display, kUnreadable);
      return kRefused;
    }
    return importFont(name, display, bytes, size);
  }
  // When the content doesn't fit, addFile is not called, so no naming reason arises and addFailure
  // reports the file as unreadable.
  if (!fits || !addFile(name, content)) {
    addFailure(display);
    return kRefused;
  }
  return kImported;
}

bool ImportBatch::importPixels(const char* path, const uint32_t* pixels, int width, int height) {
  if (finished_) return false;
  const std::string given = path ? path : "";
  const std::string display = afterLastSlash(given);
  std::string name = importFileName(given);
  // The class must be read before the extension is replaced by .png, since it chooses the problem
  // below: a failed "photo.jpg" is unreadable, a failed "data.xyz" is of unknown kind.
  const int kind = importKind(name);
  const size_t dot = name.rfind('.');
  if (dot != std::string::npos && dot >= 1) name.resize(dot);
  name += ".png";
  // The sides are checked before the pixel count is worked out, so negative or oversized values
  // never reach the multiplication or the allocation.
  if (!pixels || width <= 0 || height <= 0 || width > kPngMaxSide || height > kPngMaxSide) {
    addProblem(display, kind == kImportDecodedPicture ? kUnreadable : kUnknownKind);
    return false;
  }
  const size_t count = size_t(width) * size_t(height);
  std::vector<uint32_t> words(count);
  packRgbaPixels(reinterpret_cast<const uint8_t*>(pixels), count, words.data());
  const std::vector<uint8_t> png = encodePng(words.data(), width, height);
  if (png.empty() || !addFile(name, png)) {
    addFailure(display);
    return false;
  }
  return true;
}

int ImportBatch::finish() {
  if (!finished_) {
    finished_ = true;
    // A batch that added nothing leaves no undo group. The destructor also calls finish, so the
    // registry must outlive a batch that is still unfinished.
    if (!changes_.empty() && registry_) registry_->recordApplied(std::move(changes_));
    changes_.clear();
  }
  return int(names_.size());
}

// Rebuilds the text on each call, so the returned reference shows the problems up to the latest
// call and lasts no longer than the batch. Lines are parted by '\n' with none at the end; no
// problems give an empty string.
const std::string& ImportBatch::messageText() {
  message_.clear();
  for (size_t i = 0; i < problems_.size(); ++i) {
    if (i) message_ += '\n';
    message_ += problemLine(problems_[i]);
  }
  return message_;
}

}  // namespace klu::game
