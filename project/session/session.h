// klu::game::Session, one open project: its files as a map from relative
// path to bytes with a revision count, the asset registry, packaging and
// origin records (the project side, here), and the game session's run state
// (the run side, which serves the Engine as its platform). Every view, the
// MCP server and the shell read and write project files only through it.
#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/engine_platform.h"
#include "engine/core/engine_picture.h"
#include "engine/core/input_snapshot.h"
#include "engine/core/render_effects.h"
#include "engine/sound/preview_player.h"
#include "project/session/picture/game_picture.h"
#include "project/session/game_audio_ring.h"
#include "project/session/gamepad_records.h"
#include "project/session/kept_frame.h"
#include "project/session/pending_input.h"
#include "project/session/run_log.h"
#include "project/session/run_settings_text.h"
#include "project/packages/package_rules.h"
#include "project/session/file_map.h"
#include "project/session/sound_bank_files.h"
#include "project/settings/version_stamp.h"
#include "project/setup/new_project_stamp.h"
#include "project/value_history/value_history.h"
#include "support/picture/klu_image.h"

class Engine;
class World;

namespace kelto_script {
struct CompiledProject;
struct ScriptError;
}  // namespace kelto_script

namespace klu::art {
struct ArtSettings;
}

namespace klu::game {

class AssetRegistry;

// The host's file source, asked for files the project does not hold (the
// SoundFont beside the program): asked first with a null buffer for the
// full size, then with a buffer of that size; 0 when it has no such file.
using HostFileReader = uint32_t (*)(void* user, const char* path, void* buffer, uint32_t capacity);

// One image a run loaded, in the red, green, blue, alpha byte order, rows
// top to bottom.
struct SessionImage {
  int32_t id = 0;
  int32_t serial = 0;  // never reused, across runs
  int32_t width = 0;
  int32_t height = 0;
  std::string name;  // as the Engine asked for it, without ".png"
  std::vector<uint8_t> pixels;
};

class Session : public EnginePlatform {
 public:
  Session();
  ~Session() override;
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // --- Files (session_files.cpp) ------------------------------------------------
  // The one way project files change. Bytes equal to the stored ones change
  // nothing; null bytes remove the path; every other call moves the revision.
  // A new path must pass the project's path rule (unsafePathProblem, and no
  // file already there whose path differs only in case): false, changing
  // nothing, when it does not, with why in `refusal` when given.
  bool putFile(const std::string& path, const uint8_t* bytes, uint32_t size, std::string* refusal = nullptr);
  // Stores the bytes, an empty vector as an empty file (never a removal).
  bool putFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string* refusal = nullptr);
  // "" when a file could be put at the path, else why not.
  std::string pathProblem(const std::string& path) const;
  void putText(const std::string& path, const std::string& text);
  // Null when absent; valid until the next change of that path.
  const std::vector<uint8_t>* fileBytes(const std::string& path) const;
  // Every path in map order; rebuilt only when the revision moved.
  const std::vector<std::string>& filePaths();
  const FileMap& files() const { return files_; }
  uint32_t revision() const { return revision_; }
  int32_t sessionNumber() const { return sessionNumber_; }
  uint32_t scriptChangeCounter() const { return scriptChanges_; }
  // FNV-1a over the path and bytes of every top-level, not hidden ".py" file.
  uint64_t scriptsHash() const;
  // A tune() value written into a script reaches the running game live, so
  // the scripts hash after that edit is taken as the run's own.
  void setRunScriptsHash(uint64_t hash) { runScriptsHash_ = hash; }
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
  // The scene size the settings give now, taken while the game is stopped.
  void followSceneSize();
  int sceneWidth() const { return sceneWidth_; }
  int sceneHeight() const { return sceneHeight_; }

  // --- Packages (package_reader.cpp, package_writer.cpp) --------------------------
  // Reads a package into the file map (entries under the prefix); the number
  // of files put. Entries the path rule refuses, entries above the size
  // bound and damaged entries are left out; `lastOpening` says why, and why
  // a package was not read at all.
  int openArchive(const char* prefix, const uint8_t* zip, uint32_t size);
  const PackageOpening& lastOpening() const { return opening_; }
  // The project as a compressed package; empty when it could not be made.
  // Both forms are refused (empty, with `packageProblem` saying why) when
  // openArchive could not read every file back: a file above the size
  // bound, files that add up past the total bound, a path the rule refuses.
  const std::vector<uint8_t>& archive();
  // The project as a stored package whose bytes follow from its content alone.
  const std::vector<uint8_t>& reproduciblePackage();
  // Why the last archive or reproduciblePackage came back empty, or "".
  const std::string& packageProblem() const { return packageProblem_; }
  // settings.keltoproj with the version stamp brought up to date; null
  // without a settings file. The next call replaces the buffer.
  const std::vector<uint8_t>* stampedSettings();
  // The same as a NUL-terminated text for a C caller; null without a
  // settings file. The next call replaces it.
  const std::string* stampedSettingsString();
  const VersionNeeds& versionNeeds();
  const std::string& neededVersion();

  // --- Assets (asset_registry.cpp) -------------------------------------------------
  // Made and loaded on the first call.
  AssetRegistry* assets();

  // --- Art (session_art.cpp) -------------------------------------------------------
  // The art settings of settings.keltoproj; false, with `out` at the
  // defaults, when the project has none.
  bool artSettings(art::ArtSettings& out) const;
  // The made file drawn again in the style and seed, committed with its
  // digest as one undo group; false when it cannot be drawn or nothing changes.
  bool remakeArtFile(const std::string& file, int style, int seed);

  // --- Origin (unpack_with_origin.cpp) ---------------------------------------------
  // Sets up a project just opened from a starter's package: the new-project
  // settings stamp, the origin record with the tracked files' digests and
  // the ".origin/" copies, then the requested art and mechanics as one undo
  // group. False, changing nothing, for an origin that is not a JSON object
  // of a known kind or an art section that is not valid, and for a request
  // with art when no art steps are installed (`setupProblem` says art is not
  // available). When the art or the
  // mechanics could not be made, the project is still set up and
  // `setupProblem` (when given; else emptied) says what failed, so it is
  // never opened as if all went well.
  bool unpackWithOrigin(const char* request, const char* projectId, const char* time, const char* origin,
                        std::string* setupProblem = nullptr);
  void setNewProjectSetup(const NewProjectSetup& setup) { setup_ = setup; }

  // --- The run (session_run.cpp) ---------------------------------------------------
  // Starts a new run, ending one in progress; its first frame runs at once. A
  // negative `now` stands for the time of the last update.
  void start(double now);
  // Advances a running game to `now` (seconds) in steps of 1/30 second, at
  // most 4 a call; a longer backlog is dropped. The steps taken.
  int update(double now);
  // One game frame.
  void step();
  void stop();
  // Running to paused or paused to running; other states stay.
  void setPaused(bool paused);
  // One frame while paused.
  void stepPaused();
  // Swaps newly compiled code into a running or paused game; on failure the
  // game goes on with its old code.
  void reload();
  // True when a program was made; otherwise `error` and `failure` say why.
  bool compileScripts(std::unique_ptr<kelto_script::CompiledProject>* out, kelto_script::ScriptError* error,
                      RunError* failure);
  // The number value (bool, int or float) of a global of the running program.
  bool readGlobal(const std::string& name, double* out);
  // Sets a tune() setting of the running program; `error` gets the reason
  // it was refused.
  bool setTune(const std::string& name, double value, bool isSwitch, std::string* error);
  // 0 not running, 1 running, 2 paused, 3 ended by a script error.
  int32_t runState() const { return runState_; }
  // Bit 0: the scripts changed since the run's start or last reload; bit 1:
  // a past frame is shown.
  int runFlags() const;
  uint32_t currentFrame() const { return currentFrame_; }
  uint32_t changeCounter() const { return changeCounter_; }
  float stepsPerSecond() const { return stepsPerSecond_; }
  double lastUpdateTime() const { return lastUpdateTime_; }
  Engine* engine() const { return engine_.get(); }
  const kelto_script::CompiledProject* program() const { return program_.get(); }
  size_t retiredProgramCount() const { return retiredPrograms_.size(); }
  bool audioRunning() const { return audioRunning_.load() != 0; }
  // Tears a run down: changed stored values written, the Engine finished and
  // destroyed, every program destroyed, every lent buffer freed.
  void releaseRun();

  // --- Kept frames (session_kept_frames.cpp) ------------------------------------------
  // Keeps the current frame: a copy of the Engine's World and the frame's
  // drawn quads, then trims the history to the memory budget. When memory
  // runs short it drops the oldest frames and tries again, or keeps nothing.
  void keepFrame();
  // Forgets the oldest kept frame; `release` also frees its slot's storage.
  void dropOldestFrame(bool release);
  // Shows a kept frame, pausing a running game; kLiveFrame or the current
  // frame returns to live. A frame that is not kept changes nothing.
  void seek(uint32_t frame);
  // The kept copy of the frame, null when it is not kept.
  const World* keptWorld(uint32_t frame) const;
  // The quads the scripts drew in a kept frame, null when it is not kept.
  const KeptDrawList* keptDrawList(uint32_t frame) const;
  // Writes the oldest and newest kept frame (0 and 0 with no history) and
  // returns the newest.
  uint32_t keptRange(uint32_t* first, uint32_t* last) const;
  // The kept World of the shown frame; while live, of the current frame.
  const World* shownWorld() const;
  // The module value ("module.name") stepped from change to change; empty
  // stops following.
  void followValue(const std::string& name);
  // Every slot released and the history off; the shown frame stays.
  void clearFrames();
  // The nearest frame before (direction < 0) or after the shown frame at
  // which the followed value changed; -1 for none, or with nothing followed.
  int64_t findChange(int direction) const;
  // Shows that frame as seek does (live when it is the current frame);
  // false when no change was found.
  bool jumpToChange(int direction);
  // The module values of the kept frames.
  const ValueHistory& valueHistory() const { return valueHistory_; }
  bool historyOn() const { return historyOn_; }
  uint32_t oldestKept() const { return oldestKept_; }
  uint32_t newestKept() const { return newestKept_; }
  uint64_t keptBytes() const { return keptBytes_; }
  uint64_t budgetInForce() const { return budgetInForce_; }
  // The frame looked at; kLiveFrame while following the live game.
  uint32_t shownFrame() const { return shownFrame_; }
  const std::string& followedValue() const { return followedValue_; }

  // === Picture, sound, screenshots, cover, render settings and picking ==========
  // (session_picture.cpp, session_screenshots.cpp, session_picking.cpp)
  // The picture of the shown frame, rebuilt only when the change counter
  // moved; null without an Engine.
  const KLUGamePicture* render();
  // The picture of the shown frame or of any kept frame into `out`, with a
  // serial of its own; false for a frame that is neither.
  bool renderFrame(uint32_t frame, GamePictureCopy* out);
  // A loaded image; null for an id the image list does not hold.
  const KLUImage* image(int id);
  // Audio thread: 2 x `frames` floats of 44100 Hz stereo, the game's sound
  // then the sound previews.
  void mixAudio(float* out, unsigned frames);
  // A session copy that runs without a listener; never undone.
  void markSilent() { silent_.exchange(1); }
  bool silent() const { return silent_.load() != 0; }
  klu::sound::PreviewPlayer& previewPlayer() { return previewPlayer_; }

  // Screenshots and the cover: the shell polls the request each frame and
  // answers with the pixels of the current picture rendered at the scale.
  void requestScreenshot();
  // The pending id (0 for none) and, when given, its scale (0 when none).
  int32_t screenshotRequest(int* scale) const;
  void deliverScreenshot(int32_t id, const uint8_t* pixels, uint32_t width, uint32_t height, uint32_t stride);
  // "cover.png" from 0xRRGGBBAA words, scaled to at most 512 on its longer side.
  bool setCoverImage(const uint32_t* words, uint32_t width, uint32_t height);
  bool setCoverPng(const uint8_t* png, int32_t size);
  const std::vector<uint8_t>& screenshotPng() const { return screenshotPng_; }
  const std::vector<uint32_t>& screenshotPixels() const { return screenshotPixels_; }
  int32_t screenshotWidth() const { return screenshotWidth_; }
  int32_t screenshotHeight() const { return screenshotHeight_; }
  uint32_t screenshotSerial() const { return screenshotSerial_; }
  int32_t coverFrame() const { return coverFrame_; }

  // The Engine's live render settings when an Engine exists, else the session's.
  RenderSettings renderSettings() const;
  void setRenderSettings(const RenderSettings& settings);
  // The project's, from settings.keltoproj over the defaults.
  RenderSettings projectRenderSettings() const;
  // Written into settings.keltoproj, intensities to hundredths; false,
  // writing nothing, when the file holds text that is not settings.
  bool saveRenderSettings(const RenderSettings& settings);

  // Selection and picking, on the World of the shown frame.
  void select(uint64_t entity);
  uint64_t selected() const { return selected_; }
  // The entity under the scene point, 0 for none; records the hover point.
  uint64_t entityAt(float x, float y);
  bool hoverPoint(float* x, float* y) const;
  // The cell of the entity's grid map under the scene point.
  bool tileAt(uint64_t entity, float x, float y, int32_t* row, int32_t* column);
  // The corners (x, y pairs) of the quad the Engine draws for the entity.
  bool entityQuad(uint64_t entity, float corners[8]);
  uint32_t aliveEntityCount() const;
  // === End of picture, sound, screenshots, cover, render settings and picking ===

  // --- Game input (session_input.cpp) -------------------------------------------------
  // The next frame's snapshot from the pending input; its one-frame parts
  // (presses, clicks, text, wheel, began and ended touches, pad edges) are
  // consumed. Returns `out`. Only `step` calls it during a run.
  InputSnapshot* takeInput(InputSnapshot* out);
  // Releases every key, mouse button and finger, and the pads' edges.
  void clearInput();
  // Engine key codes 1 to 255; others are ignored.
  void setKey(unsigned key, bool down);
  // Refused while 24 bytes or more are pending.
  void typeText(const char* utf8);
  // Scene units; `buttons` has bit n set for each mouse button now down.
  void setPointer(float x, float y, uint32_t buttons, bool inside);
  void addWheel(float amount);
  // Phase 0 began, 1 moved, 2 ended.
  void setTouch(uint32_t id, float x, float y, int phase);
  // The four left modifier keys from an event's modifier bits.
  void setModifierKeys(uint32_t modifiers);
  // Pads 0 to 3; a null state or one not connected disconnects the pad.
  void setGamepad(unsigned pad, const GamepadState* state);
  // The pad as the Engine saw it in its last frame; false without an Engine.
  bool gamepadReport(unsigned pad, GamepadReport* out) const;
  // The run settings tell the game it is played by touch from its first frame.
  void markTouchSeen() { touchSeen_ = true; }
  void setGameWindowOpen(bool open);
  bool gameWindowOpen() const { return gameWindowOpen_; }
  const PendingInput& pendingInput() const { return input_; }
  const InputSnapshot& previousInput() const { return previousInput_; }
  GameEventPress& eventPress() { return eventPress_; }

  // --- The run log (session_console.cpp) ---------------------------------------------
  void log(int level, const std::string& text, const std::string& source, int line, int column,
           const std::string& detail);
  // The print callback the script runtime is given; `user` is the session.
  static void onScriptPrint(void* user, const char* text, const char* source, uint32_t line);
  // Moves the Engine's console lines of the frame into the log.
  void drainConsole();
  // Turns the Engine's script error into the last error and an error line,
  // and ends the run.
  void reportRuntimeError();
  void clearConsole();
  const std::vector<RunRecord>& runRecords() const { return runRecords_; }
  uint32_t consoleCounter() const { return consoleCounter_; }
  const RunError& lastError() const { return lastError_; }

  // --- The Engine's platform (session_platform.cpp) ----------------------------------
  void setFileReader(HostFileReader reader, void* user) {
    fileReader_ = reader;
    fileReaderUser_ = user;
  }
  // A copy of this project (a headless run, a proposal) finds the host's files as it does.
  void shareFileReaderWith(Session& copy) const { copy.setFileReader(fileReader_, fileReaderUser_); }
  // Stored values the engine marked changed go to "storage.json".
  void flushStorage();
  // Project changes the session made by itself (stored values, the cover).
  uint32_t sessionWrites() const { return sessionWrites_; }
  // "" when no image has the id.
  const char* imageName(int id) const;
  // The loaded image with that id, null when none; id 0 is the 1 x 1 white image.
  const SessionImage* imageRecord(int id) const;
  size_t imageCount() const { return images_.size(); }
  // The running runtime's text of an interned name; "" without one.
  std::string nameAt(unsigned index) const;
  size_t lentBufferCount() const { return lentBuffers_.size(); }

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
  // Copies the Engine's World and draw list into the slot; false, the slot
  // partly filled, when memory ran out.
  bool copyFrameInto(KeptFrame& slot);
  void releaseSlot(KeptFrame& slot);
  // Drops oldest frames with release while the history is over the budget,
  // always keeping the newest, then pulls the shown frame into the range.
  void trimToBudget();
  // Takes the application's history budget again when it changed.
  void retakeBudget();
  // The value history's part of keeping and dropping frames.
  void forgetValuesBefore(uint32_t frame);
  void forgetAllValues();
  void recordValues();
  uint64_t valueHistoryBytes() const;
  void makeBlankImage();
  // Back to the white image alone; serials keep counting.
  void releaseImages();
  void warnAboutImage(const char* english, const std::string& file);
  // Mechanic modules the person has not changed since a pack added them.
  std::set<std::string> unchangedMechanicModules() const;
  void unpackBank(const std::string& bankPath, const uint8_t* bytes, uint32_t size);
  void dropBankFiles(const std::string& bankPath);
  void disownBankFile(const std::string& path);

  // The files `keep` takes into a package, settings stamped; false, with
  // packageProblem_ saying why, when openArchive could not read them back.
  bool packageViews(const std::function<bool(const std::string&)>& keep, std::vector<ZipEntryView>& views);

  int32_t sessionNumber_;
  FileMap files_;
  // Each path with its ASCII letters folded to lower case, to the path: two
  // paths that fold alike are one file in a Windows folder.
  std::map<std::string, std::string> foldedPaths_;
  PackageOpening opening_;
  std::string packageProblem_;
  uint32_t revision_ = 1;
  std::vector<std::string> paths_;
  uint32_t pathsRevision_ = 0;
  std::vector<uint8_t> output_;
  std::vector<uint8_t> stampedSettings_;
  std::string stampedSettingsString_;
  std::string neededVersion_;
  VersionNeeds versionNeeds_;
  uint32_t versionNeedsRevision_ = 0;
  std::vector<std::string> missingPackIds_;
  std::vector<std::string> missingPackAliases_;
  std::string runSettingsText_;
  std::unique_ptr<AssetRegistry> assets_;
  NewProjectSetup setup_;

  // The run side.
  std::unique_ptr<kelto_script::CompiledProject> program_;
  std::unique_ptr<Engine> engine_;
  // Replaced by reloads; kept until the run is torn down, so values of the
  // game that still refer to old code stay valid.
  std::vector<std::unique_ptr<kelto_script::CompiledProject>> retiredPrograms_;
  int32_t runState_ = 0;
  uint64_t runScriptsHash_ = 0;
  uint32_t currentFrame_ = 0;
  uint32_t changeCounter_ = 1;
  int32_t runNumber_ = 0;
  bool clockRunning_ = false;
  double clockStart_ = 0;
  uint64_t stepsDone_ = 0;
  double lastUpdateTime_ = 0;
  double storageFlushTime_ = -1;
  float stepsPerSecond_ = 0;
  double rateWindowStart_ = -1;
  uint32_t rateWindowSteps_ = 0;
  // The time-travel history.
  std::vector<KeptFrame> frames_ = std::vector<KeptFrame>(kKeptFrameSlots);
  bool historyOn_ = false;
  uint32_t oldestKept_ = 0;
  uint32_t newestKept_ = 0;
  uint64_t keptBytes_ = 0;
  uint64_t budgetInForce_ = 0;
  uint32_t shownFrame_ = kLiveFrame;
  std::string followedValue_;
  ValueHistory valueHistory_;
  GameAudioRing audio_;
  std::atomic<uint8_t> audioRunning_{0};
  int sceneWidth_ = kDefaultSceneWidth;
  int sceneHeight_ = kDefaultSceneHeight;
  RenderSettings renderSettings_;
  uint32_t scriptChanges_ = 1;

  // Game input.
  PendingInput input_;
  InputSnapshot previousInput_;  // the snapshot of the last step
  GameEventPress eventPress_;
  bool gameWindowOpen_ = false;
  bool touchSeen_ = false;  // a finger was ever added; never cleared

  // The run log.
  std::vector<RunRecord> runRecords_;
  uint32_t consoleCounter_ = 0;
  RunError lastError_;

  // What the session lends and loads for the Engine.
  HostFileReader fileReader_ = nullptr;
  void* fileReaderUser_ = nullptr;
  uint32_t sessionWrites_ = 0;
  std::vector<void*> lentBuffers_;  // in the order they were lent
  std::vector<std::unique_ptr<SessionImage>> images_;  // by id; 0 is the white image
  std::unordered_map<std::string, int32_t> imageIds_;
  int32_t imageSerial_ = 0;

  // === Picture, sound, screenshots, cover, render settings and picking ==========
  // A run start: no request, the cover due at frame 90 without "cover.png",
  // nothing selected, no hover point.
  void resetPictureState();
  // "cover.png" made from pixels; an automatic one carries the digest of the
  // game it shows, so that a later run, also after a restart, knows whether
  // the game changed since.
  bool putCover(const uint32_t* words, uint32_t width, uint32_t height, bool automatic);
  // An automatic "cover.png" that shows the game as it was before a change.
  bool coverBehindGame() const;
  bool automaticCover() const;
  // After a stepped frame: asks for the automatic cover once it is due.
  void requestCoverWhenDue();
  // The Engine's picture, with the Engine current: the live World for the
  // current frame, else the frame's kept copy; null when it is not kept.
  const EnginePicture* drawFrame(uint32_t frame);
  void fillPicture(KLUGamePicture& out, const EnginePicture& drawn, uint32_t frame) const;
  uint32_t shownFrameNumber() const;
  // The cell of the entity's grid map under the scene point, with the Engine current.
  bool cellAt(const World& world, uint64_t entity, float x, float y, int32_t* row, int32_t* column);

  KLUGamePicture picture_{};
  std::vector<EngineDrawCommand> pictureCommands_;
  std::vector<GameDrawBatch> pictureBatches_;
  EnginePicture drawn_;
  uint32_t pictureSerial_ = 0;  // the change counter the picture was built for; 0 rebuilds
  bool previewEffectsSeen_ = true;
  KLUImage image_{};
  std::atomic<uint8_t> silent_{0};
  klu::sound::PreviewPlayer previewPlayer_;

  int32_t screenshotRequest_ = 0;
  int32_t screenshotScale_ = 1;
  uint8_t screenshotPurpose_ = 0;  // 0 none, 1 screenshot, 2 automatic cover
  uint32_t requestCounter_ = 0;
  int32_t coverFrame_ = 0;
  std::vector<uint8_t> screenshotPng_;
  std::vector<uint32_t> screenshotPixels_;
  int32_t screenshotWidth_ = 0;
  int32_t screenshotHeight_ = 0;
  uint32_t screenshotSerial_ = 0;

  uint64_t selected_ = 0;
  float hoverX_ = 0;
  float hoverY_ = 0;
  bool hoverValid_ = false;
  // === End of picture, sound, screenshots, cover, render settings and picking ===

  // Sound banks and package folders.
  BankWavReader bankReader_ = readSoundBankWavs;
  std::map<std::string, std::vector<std::string>> bankFiles_;
  std::map<std::string, std::string> bankOwners_;  // unpacked path -> its bank
  std::set<std::string> packageFolderEntries_;
};

}  // namespace klu::game
