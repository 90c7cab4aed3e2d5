/*
 * Prepares an export job, from package bytes to the list of files the build must be given.
 * setProject unpacks the project, reads the title and packs from its settings, scans its MIDI
 * files for instruments and turns all this into needs, which are looked up by name. The caller
 * then hands over bytes with supply, which has to come after setProject because that empties the
 * need list. A new project or newly supplied bytes clear `built`. setName may come before or after
 * setProject, since each works out the file names once a project is loaded.
 */
#include "project/export/export_job.h"

#include <atomic>
#include <cstdio>

#include "project/export/build_checks.h"
#include "support/arena.h"
#include "support/json/json_node.h"
#include "support/zip/zip_reader.h"

namespace klu {
namespace {

// Atomic, so that jobs created on different threads still get different numbers.
std::atomic<uint64_t> jobsCreated{0};

// Missing, empty or malformed settings leave the outputs as they were; the project still loads,
// without a title or packs.
void readSettings(const std::vector<ZipEntry>& files, std::string& title, std::vector<ExportPack>& packs) {
  const ZipEntry* settings = nullptr;
  for (const ZipEntry& entry : files)
    if (entry.name == "settings.keltoproj") {
      settings = &entry;
      break;
    }
  if (!settings || settings->bytes.empty()) return;
  // The title and pack strings are copied into std::string, so nothing points into the arena once
  // it ends with this function.
  Arena arena(65536);
  const JsonNode* root =
      json_node_parse(reinterpret_cast<const char*>(settings->bytes.data()), int(settings->bytes.size()), &arena);
  if (!root || root->type != JsonNode::kObject) return;
  title = json_node_string(root, "title", "");
  const JsonNode* list = json_node_member(root, "packs");
  if (!list || list->type != JsonNode::kArray) return;
  for (const JsonNode* item = list->child; item; item = item->next) {
    ExportPack pack;
    if (item->type == JsonNode::kObject) {
      pack.id = json_node_string(item, "id", "");
      const JsonNode* alias = json_node_member(item, "alias");
      pack.alias = alias && alias->type == JsonNode::kString ? alias->text : pack.id;
    }
    // An item that is not an object still adds an empty pack, so positions in `packs` match the
    // settings array.
    packs.push_back(std::move(pack));
  }
}

}  // namespace

const std::vector<RuntimeFile>& runtimeFiles(int32_t kind) {
  // The desktop player finds SDL2 and the C and C++ libraries on the system;
  // the libraries a fresh system lacks travel beside it.
  static const std::vector<RuntimeFile> desktop = {{"Linux/KeltoPlayer", nullptr},
                                                   {"Linux/libcrypto.so.3", "libcrypto.so.3"},
                                                   {"Linux/libstb.so.0", "libstb.so.0"},
                                                   {"Linux/libxmp.so.4", "libxmp.so.4"},
                                                   {"Linux/libzip.so.4", "libzip.so.4"}};
  static const std::vector<RuntimeFile> web = {
      {"WebFull/kelto.js", "kelto.js"}, {"WebFull/kelto.wasm", "kelto.wasm"}, {"WebFull/index.html", "index.html"}};
  // Any kind other than kExportDesktop gets the web list.
  return kind == kExportDesktop ? desktop : web;
}

ExportJob::ExportJob(int32_t jobKind) : kind(jobKind) {
  const uint64_t n = ++jobsCreated;
  // The multiplier is odd, so different job numbers give different products modulo 2^64. Counting
  // starts at 1, which keeps the first product from being 0.
  seed = (0x9E3779B97F4A7C15ull * n) ^ uint64_t(reinterpret_cast<uintptr_t>(this));
}

void ExportJob::setTime(uint64_t unixSeconds) {
  time = unixSeconds;
  // XOR keeps the job number and address mixed into the seed instead of replacing them.
  seed ^= unixSeconds * 0xBF58476D1CE4E5B9ull;
}

void ExportJob::setName(const std::string& name) {
  buildName = name;
  // Before a project is loaded the title is unknown, so the names wait for setProject.
  if (projectLoaded) updateExecutableName();
}

ExportNeed* ExportJob::findNeed(const std::string& name) {
  for (ExportNeed& need : needs)
    if (need.name == name) return &need;
  return nullptr;
}

const ExportNeed* ExportJob::findNeed(const std::string& name) const {
  return const_cast<ExportJob*>(this)->findNeed(name);
}

void ExportJob::addNeed(int32_t needKind, const std::string& name, bool isRequired) {
  // The first need of a name wins, with its `required` flag; two packs with the same id give one
  // pair of needs.
  if (findNeed(name)) return;
  ExportNeed need;
  need.kind = needKind;
  need.required = isRequired ? 1 : 0;
  need.name = name;
  needs.push_back(std::move(need));
}

bool ExportJob::setProject(const uint8_t* bytes, size_t size) {
  projectLoaded = false;
  built = false;
  needs.clear();
  packs.clear();
  instruments.clear();
  projectFiles.clear();
  title.clear();
  if (!bytes || size == 0 || !unzipAll(bytes, size, projectFiles)) {
    // A failed unzip may have left some entries behind.
    projectFiles.clear();
    return false;
  }
  projectLoaded = true;
  readSettings(projectFiles, title, packs);

  for (const RuntimeFile& file : runtimeFiles(kind)) addNeed(kNeedRuntime, file.need, true);
  addNeed(kNeedResource, kLicencesNeed, true);
  // A pack the game uses goes into the build whole, or the build fails.
  for (const ExportPack& pack : packs) {
    if (pack.id.empty()) continue;
    addNeed(kNeedResource, pack.id + ".keltopack", true);
    // The manifest is optional: creditsText passes a null manifest for a pack whose .json was not
    // supplied.
    addNeed(kNeedResource, pack.id + ".json", false);
  }
  uint8_t used[256] = {};
  bool percussion = false;
  for (const ZipEntry& entry : projectFiles)
    if (entry.name.ends_with(".mid") || entry.name.ends_with(".midi"))
      scanMidiInstruments(entry.bytes.data(), entry.bytes.size(), used, percussion);
  for (int p = 0; p < 256; ++p) {
    if (!used[p]) continue;
    char name[40];
    // Program 5 gives "Instruments-standard/005.sf2", 28 characters and a terminator, which fits
    // the 40 bytes.
    std::snprintf(name, sizeof name, "Instruments-standard/%03d.sf2", p);
    instruments.push_back(name);
  }
  const std::string drums = "Instruments-standard/128.sf2";
  // The loop above has already listed 128.sf2 when used[128] is set, and `instruments` has no
  // duplicate check of its own.
  if (percussion && !used[128]) instruments.push_back(drums);
  for (const std::string& name : instruments) addNeed(kNeedResource, name, false);
  updateExecutableName();
  return true;
}

bool ExportJob::supply(const std::string& name, const uint8_t* bytes, size_t size) {
  ExportNeed* need = findNeed(name);
  if (!need) return false;
  // Null bytes make an empty range, so the need ends up empty but still counts as supplied.
  // Supplying a name again replaces its earlier bytes.
  need->bytes.assign(bytes, bytes ? bytes + size : bytes);
  need->supplied = 1;
  built = false;
  return true;
}

void ExportJob::updateExecutableName() {
  const std::string base = safeFileTitle(title.empty() ? buildName : title);
  // The desktop player is a Linux program: no extension.
  executableName = base;
  // A base of "Moon" gives "Moon (Linux).zip" for the desktop and "Moon (Web).zip" otherwise.
  archiveName = base + (kind == kExportDesktop ? " (Linux).zip" : " (Web).zip");
}

}  // namespace klu
