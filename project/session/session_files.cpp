// The session's file map: putFile and its rules, the lists derived from the
// files, the scripts hash and the linked packs whose files are missing.
#include <algorithm>
#include <cstring>

#include "project/app_settings/app_settings.h"
#include "project/assets/asset_names.h"
#include "project/assets/asset_registry.h"
#include "project/packages/package_rules.h"
#include "project/session/session.h"
#include "project/settings/project_settings.h"
#include "support/zip/archive_path.h"
#include "support/fnv1a.h"
#include "support/json/json_reader.h"
#include "engine/core/engine.h"
#include "engine/sound/music/music_asset.h"
#include "engine/runtime/project_build.h"

namespace klu::game {
namespace {

// Atomic, so sessions created on different threads still get distinct numbers.
std::atomic<int32_t> nextSessionNumber{1};

constexpr const char* kBankSuffix = ".soundbank";
// Has to equal the length of kBankSuffix, since unpackBank cuts this many characters off the path
// to form the folder name.
constexpr size_t kBankSuffixLength = 10;

bool endsWith(const std::string& text, const char* suffix, size_t length) {
  return text.size() >= length && text.compare(text.size() - length, length, suffix) == 0;
}

}  // namespace

// Accepts "main.py" but not "lib/util.py", a name starting with a dot, or a bare ".py".
bool isTopLevelScript(const std::string& path) {
  return path.size() > 3 && path[0] != '.' && path.find('/') == std::string::npos && endsWith(path, ".py", 3);
}

bool hasMidiMusic(const FileMap& files) {
  for (const auto& [path, bytes] : files)
    for (const MusicSuffix& s : kMusicSuffixes)
      if (s.kind == kMusicMidi && endsWith(path, s.suffix.data(), s.suffix.size()) && !bytes.empty()) return true;
  return false;
}

std::string moduleOfFile(std::string file) {
  if (endsWith(file, ".py", 3)) file.resize(file.size() - 3);
  return file;
}

Session::Session() : sessionNumber_(nextSessionNumber.fetch_add(1)) {
  budgetInForce_ = settings::historyMemoryBytes();
  makeBlankImage();
}

Session::~Session() {
  releaseRun();
}

// A path already in the map passes at once, so overwriting a file is never refused. A new one must
// be well formed and must not share its folded name with another stored path.
std::string Session::pathProblem(const std::string& path) const {
  if (files_.count(path)) return {};
  std::string problem = unsafePathProblem(path);
  if (!problem.empty()) return problem;
  auto folded = foldedPaths_.find(foldedName(path));
  return folded == foldedPaths_.end() ? std::string() : caseClashProblem(path, folded->second);
}

// Null bytes mean removal, while a non-null pointer with size 0 stores an empty file. False is
// returned only when a new path is refused; removing a path that isn't there succeeds and changes
// nothing.
bool Session::putFile(const std::string& path, const uint8_t* bytes, uint32_t size, std::string* refusal) {
  auto it = files_.find(path);
  if (bytes) {
    // Identical content returns before the revision step, so the lists and counters that depend on
    // it stay valid. The size test keeps memcmp away from the data pointer of an empty vector,
    // which may be null.
    if (it != files_.end() && it->second.size() == size &&
        (size == 0 || std::memcmp(it->second.data(), bytes, size) == 0))
      return true;
    if (it == files_.end()) {
      std::string problem = pathProblem(path);
      if (!problem.empty()) {
        if (refusal) *refusal = std::move(problem);
        return false;
      }
      files_.emplace(path, std::vector<uint8_t>(bytes, bytes + size));
      // foldedPaths_ mirrors files_ entry for entry; each insert or erase has to touch both, or
      // pathProblem would miss clashes or report ones that are gone.
      foldedPaths_.emplace(foldedName(path), path);
    } else {
      it->second.assign(bytes, bytes + size);
    }
  } else {
    if (it == files_.end()) return true;
    files_.erase(it);
    foldedPaths_.erase(foldedName(path));
    packageFolderEntries_.erase(path);
  }
  ++revision_;
  disownBankFile(path);
  // Whether a pack is missing depends only on the settings and on files inside folders, so other
  // paths leave these lists alone.
  if (path == kSettingsFileName || path.find('/') != std::string::npos) {
    missingPackIds_.clear();
    missingPackAliases_.clear();
  }
  // A stopped game's Preview shows the scene size the settings give now; a
  // running one keeps the size it started with.
  if (path == kSettingsFileName && runState_ == 0) followSceneSize();
  if (endsWith(path, ".py", 3)) ++scriptChanges_;
  if (endsWith(path, kBankSuffix, kBankSuffixLength)) {
    // The old sounds must go first: unpackBank skips any path already taken, so leftovers would
    // block the new versions. A bank that can't be read is still stored, just without sounds.
    dropBankFiles(path);
    if (bytes) unpackBank(path, bytes, size);
  }
  return true;
}

bool Session::putFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string* refusal) {
  // An empty vector may return a null data pointer, which the other overload would take as a
  // removal; pointing at a static byte makes it an empty file instead.
  static const uint8_t kNoBytes = 0;
  return putFile(path, bytes.empty() ? &kNoBytes : bytes.data(), uint32_t(bytes.size()), refusal);
}

void Session::putText(const std::string& path, const std::string& text) {
  putFile(path, std::vector<uint8_t>(text.begin(), text.end()));
}

// Erases directly instead of through putFile, whose own revision step already covers the change to
// the bank.
void Session::dropBankFiles(const std::string& bankPath) {
  auto record = bankFiles_.find(bankPath);
  if (record == bankFiles_.end()) return;
  for (const std::string& unpacked : record->second) {
    files_.erase(unpacked);
    foldedPaths_.erase(foldedName(unpacked));
    bankOwners_.erase(unpacked);
  }
  bankFiles_.erase(record);
}

// A file put over a bank's sound is the project's own from then on: taking
// the bank out later must not take it along.
void Session::disownBankFile(const std::string& path) {
  auto owner = bankOwners_.find(path);
  if (owner == bankOwners_.end()) return;
  // bankFiles_ and bankOwners_ record the same link from both ends, so the path has to leave both.
  std::vector<std::string>& unpacked = bankFiles_[owner->second];
  unpacked.erase(std::remove(unpacked.begin(), unpacked.end(), path), unpacked.end());
  bankOwners_.erase(owner);
}

// A bank's sounds enter the map beside it without revision steps of their
// own. A sound whose path a project file (or another bank's sound) already
// holds is left out, so unpacking never replaces a file it did not make, and
// a sound name that is no plain file name is left out too.
void Session::unpackBank(const std::string& bankPath, const uint8_t* bytes, uint32_t size) {
  if (!bankReader_) return;
  std::vector<BankWav> sounds;
  if (!bankReader_(bytes, size, sounds)) return;
  // The sound "click" in "sfx/ui.soundbank" ends up at "sfx/ui/click.wav".
  const std::string prefix = bankPath.substr(0, bankPath.size() - kBankSuffixLength) + "/";
  std::vector<std::string>& unpacked = bankFiles_[bankPath];
  for (BankWav& sound : sounds) {
    const std::string fileName = sound.name + ".wav";
    if (fileName.find('/') != std::string::npos || !isSafeArchiveEntryName(fileName)) continue;
    std::string path = prefix + fileName;
    // pathProblem finds no fault with a path that is already stored, so the second test is what
    // protects existing files.
    if (!pathProblem(path).empty() || files_.count(path)) continue;
    files_.emplace(path, std::move(sound.wav));
    foldedPaths_.emplace(foldedName(path), path);
    bankOwners_.emplace(path, bankPath);
    unpacked.push_back(std::move(path));
  }
}

const std::vector<std::string>* Session::bankFiles(const std::string& bankPath) const {
  auto it = bankFiles_.find(bankPath);
  return it == bankFiles_.end() ? nullptr : &it->second;
}

const std::vector<uint8_t>* Session::fileBytes(const std::string& path) const {
  auto it = files_.find(path);
  return it == files_.end() ? nullptr : &it->second;
}

// The list is rebuilt only when the revision has moved since the last call. The returned reference
// is to a member, so its contents change at the next rebuild.
const std::vector<std::string>& Session::filePaths() {
  if (pathsRevision_ == revision_) return paths_;
  paths_.clear();
  paths_.reserve(files_.size());
  for (const auto& entry : files_) paths_.push_back(entry.first);
  pathsRevision_ = revision_;
  return paths_;
}

// Chains each top-level script's path and then its bytes into one hash, so renaming a script
// changes the result as much as editing it. Other files don't count.
uint64_t Session::scriptsHash() const {
  uint64_t h = kFnv1aOffsetBasis;
  for (const auto& [path, bytes] : files_) {
    if (!isTopLevelScript(path)) continue;
    h = fnv1a64(path, h);
    h = fnv1a64(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), h);
  }
  return h;
}

// Value 1 says the scripts differ from those hashed for the current run, and value 2 that the
// frame shown isn't the live one. As contents are compared, undoing an edit clears the first flag
// again.
int Session::runFlags() const {
  int flags = (runState_ == 1 || runState_ == 2) && scriptsHash() != runScriptsHash_ ? 1 : 0;
  if (shownFrame_ != kLiveFrame) flags |= 2;
  return flags;
}

// Rebuilds both lists on each call, adding to them in pairs so that one index means the same pack
// in both. Settings that are absent or unreadable give empty lists.
const std::vector<std::string>& Session::missingPacks() {
  missingPackIds_.clear();
  missingPackAliases_.clear();
  const std::vector<uint8_t>* settings = fileBytes(kSettingsFileName);
  if (!settings) return missingPackIds_;
  JsonValue root;
  if (!parseJsonWhole(reinterpret_cast<const char*>(settings->data()), settings->size(), root))
    return missingPackIds_;
  const JsonValue* packs = jsonMember(root, "packs");
  if (!packs || packs->type != JsonValue::kArray) return missingPackIds_;
  for (const JsonValue& pack : packs->items) {
    const std::string id = jsonString(pack, "id", "");
    if (id.empty()) continue;
    std::string alias = jsonString(pack, "alias", "");
    if (alias.empty()) alias = id;
    const std::string folder = alias + "/";
    // Paths are sorted, so the first one not below "tiles/" tells whether that folder holds
    // anything. If it is "tiles2/a.png", the prefix test fails and the pack counts as missing.
    auto first = files_.lower_bound(folder);
    if (first != files_.end() && first->first.compare(0, folder.size(), folder) == 0) continue;
    missingPackIds_.push_back(id);
    missingPackAliases_.push_back(std::move(alias));
  }
  return missingPackIds_;
}

const std::vector<std::string>& Session::missingPackAliases() {
  missingPacks();
  return missingPackAliases_;
}

// The registry is created and loaded on the first call, and later calls return the same one
// without reading the settings again. The session keeps ownership of the pointer.
AssetRegistry* Session::assets() {
  if (!assets_) {
    assets_ = std::make_unique<AssetRegistry>(this);
    const std::vector<uint8_t>* settings = fileBytes(kSettingsFileName);
    if (settings) {
      assets_->load(this, reinterpret_cast<const char*>(settings->data()), settings->size());
    } else {
      assets_->load(this, nullptr, 0);
    }
  }
  return assets_.get();
}

}  // namespace klu::game
