// An export job: one project, given as its `.kelto` package bytes, made into
// a web build or a desktop build, each one stored ZIP archive. The job never
// touches the file system: it lists the files it needs from outside the
// project (the player runtime, the licences notice, packs, instrument
// SoundFonts), the shell supplies them by name, and the build runs in memory.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/zip/zip_entry.h"

namespace klu {

enum ExportKind : int32_t { kExportWeb = 0, kExportDesktop = 1 };
enum ExportNeedKind : int32_t { kNeedRuntime = 0, kNeedResource = 1 };

// A file the job needs from the shell; names are unique within a job.
struct ExportNeed {
  int32_t kind = kNeedRuntime;
  uint8_t required = 0;
  uint8_t supplied = 0;
  std::string name;
  std::vector<uint8_t> bytes;
};

struct ExportPack {
  std::string id;
  std::string alias;
};

inline constexpr const char* kLicencesNeed = "export-licenses.txt";

class ExportJob {
 public:
  int32_t kind = kExportWeb;
  uint64_t time = 0;
  uint64_t seed = 0;
  bool projectLoaded = false;
  std::vector<ZipEntry> projectFiles;
  std::vector<ExportNeed> needs;
  std::string title;
  std::string executableName;
  std::string archiveName;
  std::string error;
  std::string buildName;
  std::vector<ExportPack> packs;
  std::vector<std::string> instruments;
  std::vector<ZipEntry> archiveEntries;
  std::vector<uint8_t> package;
  std::vector<uint8_t> archive;
  bool built = false;

  explicit ExportJob(int32_t jobKind);

  void setTime(uint64_t unixSeconds);
  void setName(const std::string& name);
  // Reads the package and lists the needs; false when the bytes are no readable ZIP.
  bool setProject(const uint8_t* bytes, size_t size);
  // Copies the bytes into the need of that name; false when there is none.
  bool supply(const std::string& name, const uint8_t* bytes, size_t size);

  ExportNeed* findNeed(const std::string& name);
  const ExportNeed* findNeed(const std::string& name) const;
  void addNeed(int32_t needKind, const std::string& name, bool isRequired);

  // Makes the game package and the archive; false with `error` set.
  bool build();
  void addArchiveEntry(const std::string& entryName, const std::string& needName);
  // The desktop player and its launcher are unpacked runnable.
  bool isRunnableEntry(size_t index) const;

 private:
  void updateExecutableName();
  bool fail(const char* english, const char* folder = nullptr);
  bool failNaming(const char* english, const std::string& file, const std::string& entry);
  bool addPackEntries(const ExportPack& pack, std::vector<ZipEntry>& game);
  std::string creditsText() const;
  void addLicences(const std::string& credits);
  std::vector<uint8_t> desktopEntry() const;
};

// The runtime files of each kind of build, as the runtimes folder names them
// ("<folder>/<file>"), and the names they take inside the archive.
struct RuntimeFile {
  const char* need;
  const char* entry;  // null: the executable, named after the game
};
const std::vector<RuntimeFile>& runtimeFiles(int32_t kind);
inline constexpr const char* kWebRuntimeFolder = "WebFull";
inline constexpr const char* kDesktopRuntimeFolder = "Linux";

}  // namespace klu
