// Export jobs over packages and files from outside: the first byte picks the
// reader (the package, a MIDI file, a sprite's metadata, a sound bank, the
// settings). Whatever the bytes, a build that succeeds reads back whole, its
// game package holds settings that parse as one object, and the readers
// neither crash nor mark what is not there.
#include <cstdlib>
#include <string>
#include <vector>

#include "project/export/build_checks.h"
#include "project/export/build_settings.h"
#include "project/export/export_job.h"
#include "support/arena.h"
#include "support/json/json_node.h"
#include "support/zip/zip_reader.h"

namespace {

void checkBuild(const uint8_t* data, size_t size, int32_t kind) {
  klu::ExportJob job(kind);
  job.setTime(1700000000);
  if (!job.setProject(data, size)) {
    if (job.build() || job.error.empty()) abort();
    return;
  }
  for (const klu::ExportNeed& need : job.needs) {
    const std::string name = need.name;
    job.supply(name, data, size < 64 ? size : 64);
  }
  if (!job.build()) return;
  std::vector<klu::ZipEntry> archive, game;
  if (!klu::unzipAll(job.archive.data(), job.archive.size(), archive) || archive.size() != job.archiveEntries.size())
    abort();
  if (!klu::unzipAll(job.package.data(), job.package.size(), game) || game.empty()) abort();
  if (game[0].name != "settings.keltoproj") abort();
  Arena arena(65536);
  const JsonNode* settings =
      json_node_parse(reinterpret_cast<const char*>(game[0].bytes.data()), int(game[0].bytes.size()), &arena);
  if (!settings || settings->type != JsonNode::kObject) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > (1u << 20)) return 0;
  const uint8_t pick = data[0] % 5;
  ++data;
  --size;
  switch (pick) {
    case 0:
      checkBuild(data, size, klu::kExportWeb);
      checkBuild(data, size, klu::kExportDesktop);
      break;
    case 1: {
      uint8_t used[256] = {};
      bool percussion = false;
      klu::scanMidiInstruments(data, size, used, percussion);
      if (size < 15) {
        for (uint8_t u : used)
          if (u) abort();
        if (percussion) abort();
      }
      break;
    }
    case 2:
      klu::spriteMetaNeededInBuild(reinterpret_cast<const char*>(data), int(size));
      break;
    case 3: {
      std::vector<klu::BankSoundFile> sounds;
      if (!klu::readSoundBankFiles(data, size, sounds) && !sounds.empty()) abort();
      break;
    }
    default: {
      std::string out;
      uint64_t seed = 1;
      if (klu::normaliseBuildSettings(reinterpret_cast<const char*>(data), int(size), {"main.py"}, out, seed)) {
        Arena arena(65536);
        const JsonNode* doc = json_node_parse(out.data(), int(out.size()), &arena);
        if (!doc || doc->type != JsonNode::kObject) abort();
      }
      // A file title never keeps a separator or a dot.
      const std::string title = klu::safeFileTitle(std::string(reinterpret_cast<const char*>(data), size));
      if (title.empty() || title.find_first_of("/\\.:") != std::string::npos) abort();
    }
  }
  return 0;
}
