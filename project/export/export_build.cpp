// The build: the game package `game.kelto` from the project's files in the
// form the player takes them, then the archive around it with the runtime
// and the licences.
#include <cstring>

#include "project/export/build_checks.h"
#include "project/export/build_settings.h"
#include "project/export/export_job.h"
#include "support/fnv1a.h"
#include "support/l10n/l10n.h"
#include "support/zip/zip_reader.h"
#include "support/zip/zip_writer.h"

namespace klu {
namespace {

// Both the name looked for in the project and the name of the rewritten settings in the package;
// the project's own copy is not shipped.
constexpr const char* kSettingsName = "settings.keltoproj";

// Kept in the project, never shipped: provenance copies and the credits file.
bool isEditorRecord(const std::string& name) {
  return (name.size() >= 8 && name.compare(0, 8, ".origin/") == 0) || name == ".credits.json";
}

// Each sound becomes a WAV file in a folder named after the bank: sound "hop" of
// "sfx/jump.soundbank" goes in as "sfx/jump/hop.wav". The name must end in ".soundbank", which
// build() checks, since the suffix length is cut off unconditionally. A bank that cannot be read
// adds nothing and does not stop the build.
void addFlattenedBank(const ZipEntry& bank, std::vector<ZipEntry>& out) {
  std::vector<BankSoundFile> sounds;
  if (!readSoundBankFiles(bank.bytes.data(), bank.bytes.size(), sounds)) return;
  std::vector<ZipEntry> inside;
  if (!unzipAll(bank.bytes.data(), bank.bytes.size(), inside)) return;
  const std::string base = bank.name.substr(0, bank.name.size() - std::strlen(".soundbank"));
  for (const BankSoundFile& sound : sounds) {
    for (const ZipEntry& entry : inside) {
      if (entry.name != sound.file) continue;
      // Copied, not moved, because two sounds may name the same WAV entry. An empty entry is left
      // out.
      if (!entry.bytes.empty()) out.push_back({base + "/" + sound.name + ".wav", entry.bytes});
      break;
    }
  }
}

// Whether an entry goes into the package unchanged. Sound banks are refused here because build()
// flattens them instead, and sprite metadata passes only when it lists an animation.
bool isShippedAsIs(const ZipEntry& entry) {
  const std::string& name = entry.name;
  if (name == kSettingsName || isEditorRecord(name)) return false;
  if (name.ends_with(".ttf") || name.ends_with(".otf")) return false;
  if (name.ends_with(".meta.json"))
    return spriteMetaNeededInBuild(reinterpret_cast<const char*>(entry.bytes.data()), int(entry.bytes.size()));
  return !name.ends_with(".soundbank");
}

}  // namespace

// Stores the localised message in `error` and returns false, so a caller can write `return
// fail(...)`. A non-null `folder` fills the {folder} placeholder.
bool ExportJob::fail(const char* english, const char* folder) {
  const char* text = l10n_text(english);
  if (folder) {
    char buffer[160];
    const L10nArg arg = {"folder", false, folder, 0};
    l10n_format(buffer, sizeof buffer, text, &arg, 1);
    error = buffer;
  } else {
    error = text;
  }
  return false;
}

// Names have no fixed length limit, so the buffer is sized from the text, both names and a
// terminator. That is enough as long as each placeholder occurs once in the text. The English
// wording is hashed for the lookup, so rewording a message changes its key.
bool ExportJob::failNaming(const char* english, const std::string& file, const std::string& entry) {
  const char* text = l10n_lookup(fnv1a64(english), english);
  const L10nArg args[2] = {{"file", false, file.c_str(), 0}, {"entry", false, entry.c_str(), 0}};
  std::vector<char> buffer(std::strlen(text) + file.size() + entry.size() + 1);
  l10n_format(buffer.data(), unsigned(buffer.size()), text, args, 2);
  error = buffer.data();
  return false;
}

// Every file of the pack under its alias; a pack the build cannot hold whole
// fails it, naming the pack and why.
bool ExportJob::addPackEntries(const ExportPack& pack, std::vector<ZipEntry>& game) {
  const std::string file = pack.id + ".keltopack";
  const ExportNeed* need = findNeed(file);
  if (!need || !need->supplied)
    return failNaming("\xE2\x80\x9C{file}\xE2\x80\x9D can't go into the build: the game uses it, and it isn't on "
                      "this computer.",
                      file, "");
  UnzipLimits limits;
  // Bad entries are collected in the report instead of ending the read, so that the message can
  // name the one at fault.
  limits.skipBadEntries = true;
  UnzipReport report;
  std::vector<ZipEntry> inside;
  const bool read = unzipAll(need->bytes.data(), need->bytes.size(), inside, limits, &report);
  // A skipped entry with no name gives nothing to show the user, so it gets the same general
  // message as an unreadable pack.
  if (!read || (!report.skipped.empty() && report.skipped.front().name.empty()))
    return failNaming("\xE2\x80\x9C{file}\xE2\x80\x9D can't go into the build: it is damaged and can't be read.",
                      file, "");
  if (!report.skipped.empty())
    return failNaming("\xE2\x80\x9C{file}\xE2\x80\x9D can't go into the build: it is damaged, "
                      "\xE2\x80\x9C{entry}\xE2\x80\x9D in it can't be read.",
                      file, report.skipped.front().name);
  for (ZipEntry& entry : inside) game.push_back({pack.alias + "/" + entry.name, std::move(entry.bytes)});
  return true;
}

// Relies on build() adding the desktop executable first. The launcher is known by its suffix, so
// its position does not matter.
bool ExportJob::isRunnableEntry(size_t index) const {
  if (kind != kExportDesktop || index >= archiveEntries.size()) return false;
  return index == 0 || archiveEntries[index].name.ends_with(".desktop");
}

void ExportJob::addArchiveEntry(const std::string& entryName, const std::string& needName) {
  const ExportNeed* need = findNeed(needName);
  // A missing need yields an empty entry, not an error; build() therefore checks each runtime file
  // before calling this.
  archiveEntries.push_back({entryName, need && need->supplied ? need->bytes : std::vector<uint8_t>{}});
}

// Resets the results, then makes the inner package, then the archive around it. `built` turns true
// only at the very end; after a failure `package` or `archiveEntries` may already be filled, so
// `built` is what tells whether the results are complete.
bool ExportJob::build() {
  built = false;
  archiveEntries.clear();
  package.clear();
  archive.clear();
  error.clear();
  if (!projectLoaded) return fail("No project to export");

  const ZipEntry* settings = nullptr;
  std::vector<std::string> names;
  for (const ZipEntry& entry : projectFiles) {
    if (entry.name == kSettingsName) {
      if (!settings) settings = &entry;
      continue;
    }
    if (!isEditorRecord(entry.name)) names.push_back(entry.name);
  }
  std::string settingsText;
  // An empty settings file counts as none, giving defaults instead of a parse failure. `seed` is
  // passed by reference and moves on with each new id.
  const bool hasText = settings && !settings->bytes.empty();
  if (!normaliseBuildSettings(hasText ? reinterpret_cast<const char*>(settings->bytes.data()) : nullptr,
                              hasText ? int(settings->bytes.size()) : 0, names, settingsText, seed))
    return fail("settings.keltoproj is not readable");

  std::vector<ZipEntry> game;
  game.push_back({kSettingsName, std::vector<uint8_t>(settingsText.begin(), settingsText.end())});
  for (const ZipEntry& entry : projectFiles) {
    if (isShippedAsIs(entry))
      game.push_back(entry);
    else if (entry.name.ends_with(".soundbank"))
      addFlattenedBank(entry, game);
  }
  for (const ExportPack& pack : packs)
    if (!pack.id.empty() && !addPackEntries(pack, game)) return false;
  for (const std::string& name : instruments) {
    const ExportNeed* need = findNeed(name);
    // Unlike a pack, an instrument that is not supplied is left out and the build continues.
    if (!need || !need->supplied) continue;
    // Everything up to the first slash is replaced: "set/piano.sf2" becomes
    // "instruments/piano.sf2". With no slash, npos + 1 wraps to 0 and the whole name is kept.
    game.push_back({"instruments/" + name.substr(name.find('/') + 1), need->bytes});
  }
  const std::string credits = creditsText();
  package = writeStoredZip(game, int64_t(time));

  const std::vector<RuntimeFile>& runtime = runtimeFiles(kind);
  for (const RuntimeFile& file : runtime) {
    const ExportNeed* need = findNeed(file.need);
    if (need && need->supplied) continue;
    if (kind == kExportDesktop) return fail("Linux runtime not found");
    return fail("Web runtime not found ({folder})", kWebRuntimeFolder);
  }
  const ExportNeed* notice = findNeed(kLicencesNeed);
  if (!notice || !notice->supplied) return fail("licenses.txt not found in the app");

  std::vector<bool> executable;
  if (kind == kExportDesktop) {
    // Must stay the first entry, as isRunnableEntry treats index 0 as the executable. It is stored
    // under the game's own executable name, so the loop below starts at 1.
    addArchiveEntry(executableName, runtime[0].need);
    archiveEntries.push_back({"game.kelto", package});
    for (size_t i = 1; i < runtime.size(); ++i) addArchiveEntry(runtime[i].entry, runtime[i].need);
    archiveEntries.push_back({executableName + ".desktop", desktopEntry()});
  } else {
    for (const RuntimeFile& file : runtime) addArchiveEntry(file.entry, file.need);
    archiveEntries.push_back({"game.kelto", package});
  }
  addLicences(credits);

  // The views point at the bytes held in `archiveEntries`, which avoids a second copy of the
  // package. That list must not change from here until the archive is written.
  std::vector<ZipEntryView> views;
  views.reserve(archiveEntries.size());
  for (const ZipEntry& entry : archiveEntries) views.push_back({entry.name, entry.bytes.data(), entry.bytes.size()});
  for (size_t i = 0; i < views.size(); ++i) views[i].executable = isRunnableEntry(i);
  archive = writeStoredZipViews(views, int64_t(time));
  // Even a ZIP with no entries has an end record, so an empty result can only mean that writing
  // failed.
  if (archive.empty()) return fail("The build is too large for a ZIP archive");
  built = true;
  return true;
}

}  // namespace klu
