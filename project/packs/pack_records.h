// The records the pack registry holds: asset packs with their files and
// catalogue entry, mechanics with their interface and files, and the
// pictures drawn for them. Every other part of the program reads these.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace klu::packs {

enum class FileKind : uint8_t { Image = 0, Sound = 1, Font = 2, Tilemap = 3, Other = 4 };

// One file of a pack's or a mechanic's archive.
struct PackFile {
  std::string name;  // the entry's full name, folders separated by "/"
  FileKind kind = FileKind::Other;
  std::vector<uint8_t> bytes;
  int32_t pictureId = 0;  // its thumbnail, 0 for none
  int32_t width = 0;      // set once the picture was decoded
  int32_t height = 0;
};

// What the catalogue says of a pack.
struct CatalogueEntry {
  bool downloadable = false;
  std::string path;      // the archive's address relative to the base
  std::string manifest;  // the manifest's address relative to the base
  std::string sha256;    // hexadecimal digest of the archive
  std::string manifestSha256;
  uint64_t size = 0;
  uint64_t manifestSize = 0;
};

// Download states as the shell and the views see them.
enum DownloadState : uint8_t {
  kStateNone = 0,
  kStateInstalled = 1,
  kStateDownloadable = 2,
  kStateDownloading = 3,
  kStateFailed = 4,
};

struct Pack {
  std::string id;
  std::string title;
  std::string version;
  std::string description;
  std::string provider;
  std::string license;    // the manifest's "license"
  std::string sourceUrl;  // where the pack's works come from
  std::string author;
  std::string licence;  // the manifest's "licence"; shown in preference to `license`
  std::string credit;
  std::string category;
  bool creditRequired = false;
  int32_t revision = 1;
  bool installed = false;  // the archive was read into `files`
  CatalogueEntry catalogue;
  std::string contentsText;  // the catalogue's contents line, for a pack not installed
  uint8_t downloadState = kStateNone;
  uint8_t failureReason = 0;
  uint64_t bytesDone = 0;
  uint64_t bytesTotal = 0;
  std::vector<PackFile> files;  // sorted by name
  int32_t coverId = 0;
};

// A picture the registry owns; it never changes once added. Its pixels are
// decoded from its PNG the first time it is looked up, so that registering
// packs at start decodes nothing no one looks at.
struct Picture {
  int32_t id = 0;
  int32_t generation = 1;
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint8_t> pixels;  // RGBA, 4 bytes a pixel
  std::vector<uint8_t> png;     // not yet decoded; empty once it is
  bool cover = false;           // the png's cover thumbnail, not its own pixels
};

}  // namespace klu::packs

namespace klu::mechanics {

struct MechanicFunction {
  std::string name;
  std::string signature;
  std::string doc;
};

struct MechanicSetting {
  std::string name;
  std::string kind;
  std::string label;
  double min = 0;
  double max = 1;
  double step = 1;
  double defaultValue = 0;
};

struct MechanicComponent {
  std::string name;
  std::vector<std::string> fields;
};

struct FileDigest {
  std::string file;
  std::string sha256;
};

struct Mechanic {
  std::string id;  // never empty
  std::string title;
  std::string version;
  std::string description;
  std::string category;
  std::string module;  // never empty; holds none of / \ . : and the space
  std::string engine;
  std::string licence;
  std::string author;
  std::string credit;
  int32_t coverId = 0;
  std::vector<MechanicFunction> functions;
  std::vector<MechanicSetting> settings;
  int32_t testFrames = 0;
  int32_t revision = 1;
  int32_t language = 1;
  std::vector<std::string> files;  // the files it brings into a project
  std::vector<std::string> requiredMechanics;
  std::vector<std::string> requiredPacks;
  std::vector<std::string> requiredGame;  // "module.function" the game must define
  std::string hooksJson;                  // compact JSON object
  std::string gate;
  std::vector<std::string> uses;
  std::vector<MechanicComponent> components;
  std::string interfaceJson;
  std::string wireJson;
  std::string example;
  std::vector<FileDigest> digests;
  bool filesRead = false;  // the archive was read into `archiveFiles`
  std::vector<packs::PackFile> archiveFiles;  // sorted by name

  // The manifest's digest of that file, or "".
  std::string sha256For(const std::string& file) const;
};

}  // namespace klu::mechanics
