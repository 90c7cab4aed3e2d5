// klu::game::Session, one open project: its files as a map from relative
// path to bytes with a revision count, the asset registry, packaging and
// origin records (the project side, here), and the game session's run state
// (the run side, which serves the Engine as its platform). Every view, the
// MCP server and the shell read and write project files only through it.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/engine_platform.h"
#include "engine/core/render_effects.h"
#include "project/session/file_map.h"
#include "project/session/sound_bank_files.h"
#include "project/settings/version_stamp.h"
#include "project/setup/new_project_stamp.h"

class Engine;
class ScriptRuntime;

namespace klu::game {

class AssetRegistry;

// The render effects a run starts with, in the Engine's own form.
using RenderSettings = RenderEffects;

// Asked for files the project does not hold (the SoundFont beside the
// program); true with the bytes in `out` when the host has the file.
using HostFileCallback = bool (*)(void* data, const char* path, std::vector<uint8_t>* out);

// The "render" object of a settings text, scanned as text; false, leaving
// `out` alone, when there is none.
bool readRenderSettings(const std::string& settingsText, RenderSettings& out);

inline constexpr int kDefaultSceneWidth = 320;
inline constexpr int kDefaultSceneHeight = 180;

class Session : public EnginePlatform {
 public:
  Session();
  ~Session() override;
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // --- Files (session_files.cpp) ------------------------------------------------
  // The one way project files change. Bytes equal to the stored ones change
  // nothing; null bytes remove the path; every other call moves the revision.
  void putFile(const std::string& path, const uint8_t* bytes, uint32_t size);
  // Stores the bytes, an empty vector as an empty file (never a removal).
  void putFile(const std::string& path, const std::vector<uint8_t>& bytes);
  void putText(const std::string& path, const std::string& text);
  // Null when absent; valid until the next change of that path.
  const std::vector<uint8_t>* fileBytes(const std::string& path) const;
  // Every path in map order; rebuilt only when the revision moved.
  const std::vector<std::string>& filePaths();
  const FileMap& files() const { return files_; }
  int32_t revision() const { return revision_; }
  int32_t sessionNumber() const { return sessionNumber_; }
  int32_t scriptChangeCounter() const { return scriptChanges_; }
  // FNV-1a over the path and bytes of every top-level, not hidden ".py" file.
  uint64_t scriptsHash() const;
  bool codeChangedWhileRunning() const;
  int runState() const;
  // Linked packs ("packs" in settings.keltoproj) whose folder holds no file.
  const std::vector<std::string>& missingPacks();
  const std::vector<std::string>& missingPackAliases();
  // True when the path names a file in the folder of a linked pack (one
  // folder deep), with the linking entry's id and the folder.
  bool splitPackPath(const std::string& path, std::string* packId, std::string* folder) const;
  // Replaces the reader of sound banks (readSoundBankWavs); with null, a
  // ".soundbank" file is kept as it is and unpacks nothing.
  void setBankReader(BankWavReader reader) { bankReader_ = reader; }
  // Paths unpacked from the bank, in the bank's order.
  const std::vector<std::string>* bankFiles(const std::string& bankPath) const;
  bool isPackageFolderEntry(const std::string& path) const { return packageFolderEntries_.count(path) != 0; }

  // --- Run settings (session_run_settings.cpp) -------------------------------------
  void loadRunSettings();
  int sceneWidth() const { return sceneWidth_; }
  int sceneHeight() const { return sceneHeight_; }
  const RenderSettings& renderSettings() const { return renderSettings_; }

  // --- Packages (package_reader.cpp, package_writer.cpp) --------------------------
  // Reads a package into the file map (entries under the prefix); the number
  // of files put. Entries with unsafe names are refused.
  int openArchive(const char* prefix, const uint8_t* zip, uint32_t size);
  // The project as a compressed package; empty when it could not be made.
  const std::vector<uint8_t>& archive();
  // The project as a stored package whose bytes follow from its content alone.
  const std::vector<uint8_t>& reproduciblePackage();
  // settings.keltoproj with the version stamp brought up to date; null
  // without a settings file. The next call replaces the buffer.
  const std::vector<uint8_t>* stampedSettings();
  const VersionNeeds& versionNeeds();
  const std::string& neededVersion();

  // --- Assets (asset_registry.cpp) -------------------------------------------------
  // Made and loaded on the first call.
  AssetRegistry* assets();

  // --- Origin (unpack_with_origin.cpp) ---------------------------------------------
  // Sets up a project just opened from a starter's package: the new-project
  // settings stamp, the origin record with the tracked files' digests and
  // the ".origin/" copies, then the requested art and mechanics as one undo
  // group. False, changing nothing, for an origin that is not a JSON object
  // of a known kind or an art section that is not valid.
  bool unpackWithOrigin(const char* request, const char* projectId, const char* time, const char* origin);
  void setNewProjectSetup(const NewProjectSetup& setup) { setup_ = setup; }

  // --- Run side (session_platform.cpp) ---------------------------------------------
  void setHostFileCallback(HostFileCallback callback, void* data) {
    hostFile_ = callback;
    hostFileData_ = data;
  }
  // Stored values the engine marked changed go to "storage.json".
  void flushStorage();
  // Silences the game's audio, stops and destroys the engine and the runtimes.
  void releaseEngine();
  int32_t storageWrites() const { return storageWrites_; }

  // EnginePlatform: what the running game asks of the project.
  void runSettings(RunSettings* out) override;
  bool hasFile(const std::string& path) override;
  void* readFile(const std::string& path, size_t* size) override;
  void releaseBuffer(void* buffer) override;
  void loadImage(PlatformImage* out, const std::string& base) override;
  void findImage(PlatformImage* out, uint32_t id) override;
  void whiteImage(PlatformImage* out) override;
  void readStorage(std::string* out) override;
  void writeStorage(const std::string& text) override;
  // The transport belongs to the host program; a session has none.
  void netConnect(NetSession*, const std::string&, uint8_t) override {}
  void netHost(NetSession*, int32_t, uint32_t) override {}
  void netSend(const void*, size_t, int32_t) override {}
  void netBroadcast(const void*, size_t) override {}
  void netDisconnect() override {}
  void netStopHosting() override {}

 private:
  void unpackBank(const std::string& bankPath, const uint8_t* bytes, uint32_t size);
  void dropBankFiles(const std::string& bankPath);
  void disownBankFile(const std::string& path);

  int32_t sessionNumber_;
  FileMap files_;
  int32_t revision_ = 1;
  std::vector<std::string> paths_;
  int32_t pathsRevision_ = 0;
  std::vector<uint8_t> output_;
  std::vector<uint8_t> stampedSettings_;
  std::string neededVersion_;
  VersionNeeds versionNeeds_;
  int32_t versionNeedsRevision_ = 0;
  std::vector<std::string> missingPackIds_;
  std::vector<std::string> missingPackAliases_;
  std::string runSettingsText_;
  std::unique_ptr<AssetRegistry> assets_;
  NewProjectSetup setup_;
  HostFileCallback hostFile_ = nullptr;
  void* hostFileData_ = nullptr;

  // The run side.
  std::unique_ptr<ScriptRuntime> runtime_;
  std::unique_ptr<Engine> engine_;
  std::vector<std::unique_ptr<ScriptRuntime>> previousRuntimes_;
  int32_t runState_ = 0;  // 0 not running, 1 running, 2 paused, 3 stopped with an error
  int sceneWidth_ = kDefaultSceneWidth;
  int sceneHeight_ = kDefaultSceneHeight;
  RenderSettings renderSettings_;
  uint64_t runScriptsHash_ = 0;
  int32_t liveFrame_ = 0;
  int32_t viewedFrame_ = -1;
  int32_t scriptChanges_ = 1;
  std::atomic<uint8_t> audioLive_{0};
  bool touchSeen_ = false;
  int32_t storageWrites_ = 0;
  std::set<void*> lentBuffers_;
  struct Image {
    std::string base;
    int32_t width = 0;
    int32_t height = 0;
  };
  std::vector<Image> images_;  // id = index + 1

  // Sound banks and package folders.
  BankWavReader bankReader_ = readSoundBankWavs;
  std::map<std::string, std::vector<std::string>> bankFiles_;
  std::map<std::string, std::string> bankOwners_;  // unpacked path -> its bank
  std::set<std::string> packageFolderEntries_;
};

}  // namespace klu::game
