// The game session's project side behind the klu_game_* file functions.
#include "ui/c_interface/game/klu_game_files.h"

#include "project/assets/asset_registry.h"
#include "project/packs/project_packs.h"
#include "project/session/session.h"
#include "ui/c_interface/c_boundary.h"

using klu::capi::guarded;
using klu::capi::onSession;
using klu::capi::writeOut;
using klu::game::Session;

namespace {

// The pointer leads into the list's own string, not to a copy, so the list handed in must outlive
// the call. An index at or past the end gives null: with 2 texts, index 2 is already past it.
const char* nthOrNull(const std::vector<std::string>& texts, unsigned index) {
  return index < texts.size() ? texts[index].c_str() : nullptr;
}

// The entry is lent from the removedFiles list itself, so clearing that list ends it, together
// with the path and bytes read from it.
const klu::game::AssetChange* deletedEntry(Session& s, unsigned index) {
  const auto& removed = s.assets()->removedFiles;
  return index < removed.size() ? &removed[index] : nullptr;
}

// Bytes lent to the shell with their length; present bytes are never null.
template <typename Count>
const uint8_t* lent(const std::vector<uint8_t>& bytes, Count* length) {
  // Count is a template parameter because some callers hand in an int length and others an
  // unsigned one.
  writeOut(length, bytes.size());
  return klu::capi::bytesOrEmpty(bytes.data());
}

// The registry renames to a stem and keeps the suffix; a shell may name the
// new file whole.
std::string stemOf(const std::string& oldName, const std::string& newName) {
  // Renaming "hero.png" to "knight.png" gives "knight", and to "knight" gives "knight" as well.
  // "knight.jpg" stays whole, because only the old file's own suffix, the part from its last dot,
  // is taken off.
  const size_t dot = oldName.rfind('.');
  if (dot == std::string::npos) return newName;
  const std::string suffix = oldName.substr(dot);
  // The new name must be longer than the suffix, so a new name of just ".png" is kept instead of
  // becoming empty. The comparison is exact: "knight.PNG" does not end in ".png" and is left as it
  // is.
  if (newName.size() > suffix.size() && newName.compare(newName.size() - suffix.size(), suffix.size(), suffix) == 0)
    return newName.substr(0, newName.size() - suffix.size());
  return newName;
}

}  // namespace

extern "C" {

KLUGame* klu_game_create(void) {
  return guarded<KLUGame*>(nullptr, [] { return klu::capi::handle(new Session()); });
}

void klu_game_destroy(KLUGame* game) {
  guarded([&] { delete klu::capi::session(game); });
}

int klu_game_open(KLUGame* game, const char* prefix, const uint8_t* package, unsigned size) {
  // A null package answers 0 before the session is asked to open anything, and a null prefix
  // counts as an empty one.
  return onSession(game, 0, [&](Session& s) { return package ? s.openArchive(prefix ? prefix : "", package, size) : 0; });
}

unsigned klu_game_dropped_count(KLUGame* game) {
  return onSession(game, 0u, [](Session& s) { return unsigned(s.lastOpening().dropped.size()); });
}

const char* klu_game_dropped_name(KLUGame* game, unsigned index) {
  return onSession<const char*>(game, nullptr, [&](Session& s) -> const char* {
    const auto& dropped = s.lastOpening().dropped;
    return index < dropped.size() ? dropped[index].name.c_str() : nullptr;
  });
}

const char* klu_game_dropped_reason(KLUGame* game, unsigned index) {
  return onSession<const char*>(game, nullptr, [&](Session& s) -> const char* {
    const auto& dropped = s.lastOpening().dropped;
    return index < dropped.size() ? dropped[index].reason.c_str() : nullptr;
  });
}

void klu_game_set_file(KLUGame* game, const char* path, const uint8_t* bytes, int length) {
  onSession(game, [&](Session& s) {
    // A null path is dropped here. The signed length goes through klu::capi::length together with
    // the pointer, so the session gets the checked result and not the caller's number.
    if (path) s.putFile(path, bytes, klu::capi::length(bytes, length));
  });
}

unsigned klu_game_revision(KLUGame* game) {
  return onSession(game, 0u, [](Session& s) { return unsigned(s.revision()); });
}

int klu_game_file_count(KLUGame* game) {
  return onSession(game, 0, [](Session& s) { return int(s.files().size()); });
}

const char* klu_game_file_path(KLUGame* game, unsigned index) {
  return onSession<const char*>(game, nullptr, [&](Session& s) { return nthOrNull(s.filePaths(), index); });
}

const uint8_t* klu_game_file(KLUGame* game, const char* path, int* length) {
  // Zeroed before the session is looked up, so a null game, a null path and an unknown file all
  // leave length at 0. The other getters with a length start the same way.
  writeOut(length, 0);
  return onSession<const uint8_t*>(game, nullptr, [&](Session& s) -> const uint8_t* {
    const std::vector<uint8_t>* bytes = path ? s.fileBytes(path) : nullptr;
    // An empty file comes back as a non-null pointer with length 0, which is how a caller tells it
    // from a file the project does not have.
    return bytes ? lent(*bytes, length) : nullptr;
  });
}

const uint8_t* klu_game_archive(KLUGame* game, int* length) {
  writeOut(length, 0);
  return onSession<const uint8_t*>(game, nullptr, [&](Session& s) -> const uint8_t* {
    // A project without files has no archive to give, so the session is not asked to make one.
    if (s.files().empty()) return nullptr;
    const std::vector<uint8_t>& zip = s.archive();
    // The empty test has to come before lent, which would turn empty bytes into a non-null pointer
    // and make a failed archive look like a present one.
    return zip.empty() ? nullptr : lent(zip, length);
  });
}

const uint8_t* klu_game_package(KLUGame* game, unsigned* length) {
  writeOut(length, 0);
  return onSession<const uint8_t*>(game, nullptr, [&](Session& s) -> const uint8_t* {
    const std::vector<uint8_t>& package = s.reproduciblePackage();
    return package.empty() ? nullptr : lent(package, length);
  });
}

const char* klu_game_settings_text(KLUGame* game, int* length) {
  writeOut(length, 0);
  return onSession<const char*>(game, nullptr, [&](Session& s) -> const char* {
    const std::string* text = s.stampedSettingsString();
    if (!text) return nullptr;
    // The length counts the text's bytes without the closing zero that c_str adds.
    writeOut(length, text->size());
    return text->c_str();
  });
}

const char* klu_game_needed_version(KLUGame* game) {
  return onSession<const char*>(game, nullptr, [](Session& s) -> const char* {
    const std::string& version = s.neededVersion();
    // An empty version means nothing is needed and is given as null, so the caller has a single
    // test to make.
    return version.empty() ? nullptr : version.c_str();
  });
}

int klu_game_missing_pack_count(KLUGame* game) {
  return onSession(game, 0, [](Session& s) { return int(s.missingPacks().size()); });
}

const char* klu_game_missing_pack_id(KLUGame* game, unsigned index) {
  return onSession<const char*>(game, nullptr, [&](Session& s) { return nthOrNull(s.missingPacks(), index); });
}

const char* klu_game_missing_pack_alias(KLUGame* game, unsigned index) {
  return onSession<const char*>(game, nullptr,
                                [&](Session& s) { return nthOrNull(s.missingPackAliases(), index); });
}

int klu_game_install_packs(KLUGame* game) {
  return onSession(game, 0, [](Session& s) { return klu::packs::copyPackFiles(s); });
}

void klu_game_set_file_reader(KLUGame* game, KLUFileReader reader, void* user) {
  // Without a reader the user pointer is dropped too, so the session does not hold on to shell
  // data that no callback will use.
  onSession(game, [&](Session& s) { s.setFileReader(reader, reader ? user : nullptr); });
}

int klu_game_flush_storage(KLUGame* game) {
  return onSession(game, 0, [](Session& s) {
    // The session's write counter is compared around the flush to learn whether it changed the
    // project: 7 before and 8 after gives 1, 7 and 7 gives 0. Testing for a difference and not for
    // growth still works when the counter wraps.
    const uint32_t before = s.sessionWrites();
    s.flushStorage();
    return s.sessionWrites() != before ? 1 : 0;
  });
}

unsigned klu_game_session_writes(KLUGame* game) {
  return onSession(game, 0u, [](Session& s) { return s.sessionWrites(); });
}

int klu_game_rename_asset(KLUGame* game, const char* oldName, const char* newName) {
  return onSession(game, 0, [&](Session& s) {
    // Both names are tested first because building a std::string from a null pointer is undefined.
    // stemOf then cuts a repeated suffix, which the registry would otherwise add a second time.
    return oldName && newName && s.assets()->rename(oldName, stemOf(oldName, newName)) ? 1 : 0;
  });
}

int klu_game_delete_asset(KLUGame* game, const char* path) {
  return onSession(game, 0, [&](Session& s) { return path && s.assets()->deleteFile(path) ? 1 : 0; });
}

int klu_game_deleted_count(KLUGame* game) {
  // Deleted files stay in this list until klu_game_clear_deleted, so a shell reads the count, then
  // each path and its bytes by index, and clears last.
  return onSession(game, 0, [](Session& s) { return int(s.assets()->removedFiles.size()); });
}

const char* klu_game_deleted_path(KLUGame* game, unsigned index) {
  return onSession<const char*>(game, nullptr, [&](Session& s) -> const char* {
    const klu::game::AssetChange* entry = deletedEntry(s, index);
    return entry ? entry->name.c_str() : nullptr;
  });
}

const uint8_t* klu_game_deleted_bytes(KLUGame* game, unsigned index, unsigned* length) {
  writeOut(length, 0);
  return onSession<const uint8_t*>(game, nullptr, [&](Session& s) -> const uint8_t* {
    const klu::game::AssetChange* entry = deletedEntry(s, index);
    return entry ? lent(entry->bytes, length) : nullptr;
  });
}

void klu_game_clear_deleted(KLUGame* game) {
  // Ends each pointer klu_game_deleted_path and klu_game_deleted_bytes gave out; a shell that
  // still needs them copies first.
  onSession(game, [](Session& s) { s.assets()->removedFiles.clear(); });
}

}  // extern "C"
