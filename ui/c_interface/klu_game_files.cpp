// The game session's project side behind the klu_game_* file functions.
#include "ui/c_interface/klu_game_files.h"

#include "project/assets/asset_registry.h"
#include "project/packs/project_packs.h"
#include "project/session/session.h"
#include "ui/c_interface/c_boundary.h"

using klu::capi::guarded;
using klu::capi::session;
using klu::capi::writeOut;
using klu::game::Session;

namespace {

// The pointer borrows the string inside the list, so it is good only while that string exists
// unchanged. An index at or past the end gives null, which lets a shell loop until null.
const char* nthOrNull(const std::vector<std::string>& texts, unsigned index) {
  return index < texts.size() ? texts[index].c_str() : nullptr;
}

// The session must not be null; callers test it first. The result points into the removed list
// itself, so any change to that list can leave it dangling.
const klu::game::AssetChange* deletedEntry(Session* s, unsigned index) {
  const auto& removed = s->assets()->removedFiles;
  return index < removed.size() ? &removed[index] : nullptr;
}

// The registry renames to a stem and keeps the suffix; a shell may name the
// new file whole.
std::string stemOf(const std::string& oldName, const std::string& newName) {
  // The last dot counts: "hero.v2.png" has the suffix ".png".
  const size_t dot = oldName.rfind('.');
  // With no dot in the old name there is no suffix to keep, so the new name is used whole.
  if (dot == std::string::npos) return newName;
  const std::string suffix = oldName.substr(dot);
  // With the old name "hero.png", "boss.png" is cut to "boss". The new name must be longer than
  // the suffix, so ".png" alone is not cut down to an empty stem.
  if (newName.size() > suffix.size() && newName.compare(newName.size() - suffix.size(), suffix.size(), suffix) == 0)
    return newName.substr(0, newName.size() - suffix.size());
  // A name without the old suffix is taken as the stem unchanged. The comparison is exact, so for
  // "hero.png" both "boss" and "boss.PNG" come through here whole.
  return newName;
}

}  // namespace

extern "C" {

// The caller owns the session and must end it with klu_game_destroy.
KLUGame* klu_game_create(void) {
  return guarded<KLUGame*>(nullptr, [] { return klu::capi::handle(new Session()); });
}

void klu_game_destroy(KLUGame* game) {
  guarded([&] { delete session(game); });
}

int klu_game_open(KLUGame* game, const char* prefix, const uint8_t* package, unsigned size) {
  return guarded(0, [&] {
    Session* s = session(game);
    // A missing package gives 0 before the session is touched, while a missing prefix is allowed
    // and counts as empty.
    if (!s || !package) return 0;
    return s->openArchive(prefix ? prefix : "", package, size);
  });
}

void klu_game_set_file(KLUGame* game, const char* path, const uint8_t* bytes, int length) {
  guarded([&] {
    Session* s = session(game);
    if (!s || !path) return;
    s->putFile(path, bytes, klu::capi::length(bytes, length));
  });
}

int klu_game_file_count(KLUGame* game) {
  return guarded(0, [&] {
    Session* s = session(game);
    return s ? int(s->files().size()) : 0;
  });
}

const char* klu_game_file_path(KLUGame* game, unsigned index) {
  return guarded<const char*>(nullptr, [&]() -> const char* {
    Session* s = session(game);
    return s ? nthOrNull(s->filePaths(), index) : nullptr;
  });
}

const uint8_t* klu_game_file(KLUGame* game, const char* path, int* length) {
  // The length is zeroed before anything can return early, so a null result never leaves an old
  // length with the caller. The other functions here that return data with a length do the same.
  writeOut(length, 0);
  return guarded<const uint8_t*>(nullptr, [&]() -> const uint8_t* {
    Session* s = session(game);
    const std::vector<uint8_t>* bytes = s && path ? s->fileBytes(path) : nullptr;
    // Null means that no file has this path. A file that exists but is empty goes on to the lines
    // below.
    if (!bytes) return nullptr;
    writeOut(length, bytes->size());
    // The data pointer of an empty vector may be null, which the caller would take for a missing
    // file, hence the helper. An empty file is told by its length of 0.
    return klu::capi::bytesOrEmpty(bytes->data());
  });
}

const uint8_t* klu_game_archive(KLUGame* game, int* length) {
  writeOut(length, 0);
  return guarded<const uint8_t*>(nullptr, [&]() -> const uint8_t* {
    Session* s = session(game);
    // A session without files gives null instead of an archive with nothing in it.
    if (!s || s->files().empty()) return nullptr;
    const std::vector<uint8_t>& zip = s->archive();
    if (zip.empty()) return nullptr;
    writeOut(length, zip.size());
    return zip.data();
  });
}

const uint8_t* klu_game_package(KLUGame* game, unsigned* length) {
  writeOut(length, 0);
  return guarded<const uint8_t*>(nullptr, [&]() -> const uint8_t* {
    Session* s = session(game);
    if (!s) return nullptr;
    const std::vector<uint8_t>& package = s->reproduciblePackage();
    if (package.empty()) return nullptr;
    writeOut(length, package.size());
    return package.data();
  });
}

const char* klu_game_settings_text(KLUGame* game, int* length) {
  writeOut(length, 0);
  return guarded<const char*>(nullptr, [&]() -> const char* {
    Session* s = session(game);
    // A null session and a session without settings text both end up as null here, so the caller
    // sees one result for both.
    const std::string* text = s ? s->stampedSettingsString() : nullptr;
    if (!text) return nullptr;
    writeOut(length, text->size());
    return text->c_str();
  });
}

const char* klu_game_needed_version(KLUGame* game) {
  return guarded<const char*>(nullptr, [&]() -> const char* {
    Session* s = session(game);
    if (!s) return nullptr;
    const std::string& version = s->neededVersion();
    // An empty version is turned into null, so the caller has a single test for "none".
    return version.empty() ? nullptr : version.c_str();
  });
}

int klu_game_missing_pack_count(KLUGame* game) {
  return guarded(0, [&] {
    Session* s = session(game);
    return s ? int(s->missingPacks().size()) : 0;
  });
}

const char* klu_game_missing_pack_id(KLUGame* game, unsigned index) {
  return guarded<const char*>(nullptr, [&]() -> const char* {
    // The ids here and the aliases of the next function are separate lists, each checked against
    // its own length, so test both results for null.
    Session* s = session(game);
    return s ? nthOrNull(s->missingPacks(), index) : nullptr;
  });
}

const char* klu_game_missing_pack_alias(KLUGame* game, unsigned index) {
  return guarded<const char*>(nullptr, [&]() -> const char* {
    Session* s = session(game);
    return s ? nthOrNull(s->missingPackAliases(), index) : nullptr;
  });
}

int klu_game_install_packs(KLUGame* game) {
  return guarded(0, [&] {
    Session* s = session(game);
    return s ? klu::packs::copyPackFiles(*s) : 0;
  });
}

void klu_game_set_file_reader(KLUGame* game, KLUFileReader reader, void* user) {
  guarded([&] {
    // Clearing the reader also drops the user pointer, so the session does not hold on to an
    // object the shell may free afterwards.
    if (Session* s = session(game)) s->setFileReader(reader, reader ? user : nullptr);
  });
}

int klu_game_flush_storage(KLUGame* game) {
  return guarded(0, [&] {
    Session* s = session(game);
    if (!s) return 0;
    // The flush itself reports nothing here, so the write counter is compared around it: 4 before
    // and 5 after gives 1, while 4 and 4 gives 0. The counter must be read before the flush, or
    // the two would always match.
    const int32_t before = s->sessionWrites();
    s->flushStorage();
    return s->sessionWrites() != before ? 1 : 0;
  });
}

int klu_game_rename_asset(KLUGame* game, const char* oldName, const char* newName) {
  return guarded(0, [&] {
    Session* s = session(game);
    if (!s || !oldName || !newName) return 0;
    // The new name is cut to its stem first, as the registry adds the old suffix itself. Passing
    // "boss.png" on whole could give the file its suffix twice.
    return s->assets()->rename(oldName, stemOf(oldName, newName)) ? 1 : 0;
  });
}

int klu_game_delete_asset(KLUGame* game, const char* path) {
  return guarded(0, [&] {
    Session* s = session(game);
    return s && path && s->assets()->deleteFile(path) ? 1 : 0;
  });
}

int klu_game_deleted_count(KLUGame* game) {
  return guarded(0, [&] {
    Session* s = session(game);
    // Entries are numbered from 0 to this count less one, and the same index gives an entry's path
    // and its bytes.
    return s ? int(s->assets()->removedFiles.size()) : 0;
  });
}

const char* klu_game_deleted_path(KLUGame* game, unsigned index) {
  return guarded<const char*>(nullptr, [&]() -> const char* {
    Session* s = session(game);
    const klu::game::AssetChange* entry = s ? deletedEntry(s, index) : nullptr;
    return entry ? entry->name.c_str() : nullptr;
  });
}

const uint8_t* klu_game_deleted_bytes(KLUGame* game, unsigned index, unsigned* length) {
  writeOut(length, 0);
  return guarded<const uint8_t*>(nullptr, [&]() -> const uint8_t* {
    Session* s = session(game);
    const klu::game::AssetChange* entry = s ? deletedEntry(s, index) : nullptr;
    if (!entry) return nullptr;
    writeOut(length, entry->bytes.size());
    // A deleted file that was empty still has an entry, so it must not look like an index past the
    // end.
    return klu::capi::bytesOrEmpty(entry->bytes.data());
  });
}

void klu_game_clear_deleted(KLUGame* game) {
  guarded([&] {
    // This ends the life of the paths and bytes handed out by the two functions above, so copy
    // what is needed before clearing.
    if (Session* s = session(game)) s->assets()->removedFiles.clear();
  });
}

}  // extern "C"
