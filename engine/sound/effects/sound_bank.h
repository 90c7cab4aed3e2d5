// A sound bank, the `.soundbank` document: a named list of short sounds
// (synthesised effects with their recipes, recordings, imports), read from
// and written to a ZIP archive of one WAV entry per sound and manifest.json.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/sound/recorder.h"
#include "engine/sound/effects/sfx_recipe.h"
#include "support/json/json_value.h"
#include "support/zip/zip_entry.h"

namespace klu::sound {

inline constexpr uint32_t kNoSoundIndex = 0xFFFFFFFFu;

struct BankSound {
  uint32_t id = 0;           // unique within the bank, 1 or more
  int8_t recipeMatch = -1;   // matchesRecipe remembered: -1 not known, 0 no, 1 yes
  std::string name;
  std::string file;          // its WAV entry's name
  std::vector<uint8_t> wav;
  Recipe recipe;             // valid only for a synthesised sound
  JsonValue extra = JsonValue::makeObject();  // other manifest members, in order

  // Derived from `wav` by refresh, never stored.
  float duration = 0;
  int32_t sampleRate = 0;
  uint32_t channels = 0;
  std::vector<float> peaks;
  std::shared_ptr<std::vector<float>> preview;  // stereo 44100 Hz

  void refresh();
  // Whether `wav` is exactly what the recipe renders.
  bool matchesRecipe();
  // 1 recorded, 2 imported, 0 otherwise.
  int origin() const;
};

constexpr uint32_t kBankPeakBuckets = 150;

// One change of a bank with all it takes to apply it and its inverse.
struct BankChange {
  enum : uint8_t { kAdd = 1, kRemove = 2, kRename = 3, kSetSound = 4, kSetParam = 5 };
  uint8_t kind = 0;
  uint32_t soundId = 0;
  int32_t index = 0;       // where an added sound goes, where a removed one was
  std::string name;        // the sound's name; the old name of a rename
  std::string newName;
  Recipe before;
  Recipe after;
  std::vector<uint8_t> wavBefore;  // empty when `before` renders it exactly
  std::vector<uint8_t> wavAfter;   // empty when `after` renders it exactly
  std::string extraJson;           // the sound's other manifest members
  uint8_t param = 0;               // descriptor rows 0..22, 23 the waveform
  float oldValue = 0;
  float newValue = 0;
};

// One undoable step of one sound: its changes in the order applied.
struct BankEdit {
  uint32_t soundId = 0;
  std::vector<BankChange> changes;
};

constexpr size_t kBankUndoLimit = 100;

struct SoundBank {
  std::string name = "Sound Bank";
  std::string title;  // the asset's file name without folders and extension
  std::vector<BankSound> sounds;
  uint32_t selectedId = 0;
  uint32_t revision = 1;      // grows with every load and applied change
  uint32_t viewRevision = 1;  // also with every selection change
  uint32_t nextId = 1;
  std::vector<BankEdit> undoStack;  // at most 100 after any new edit
  std::vector<BankEdit> redoStack;
  Recorder recorder;  // its takes become sounds of this bank

  // Replaces the whole document. False, leaving an empty bank, for bytes
  // that are no ZIP archive and for an archive whose manifest cannot be
  // read, so that a later save never writes an empty bank over the file.
  bool load(const void* bytes, size_t size, const char* path);
  // Empty when the archive cannot be written. Every entry carries the one
  // time given, so an unchanged bank saved at one time gives the same bytes.
  std::vector<uint8_t> save(int64_t unixSeconds) const;
  std::vector<uint8_t> save() const;

  BankSound* findSound(uint32_t id);
  // Its position, or kNoSoundIndex.
  uint32_t indexOf(uint32_t id) const;
  // Every change goes through here; false, with nothing changed, when the
  // change does not fit the bank.
  bool applyChange(const BankChange& change);
  BankChange makeChange(BankSound& sound, uint8_t kind, int32_t index);
  // The name itself, else the first free "<name> 2", "<name> 3" ...
  std::string freeName(const std::string& wanted) const;
  // origin: 0 none, 1 recorded, 2 imported. The new id, or 0.
  uint32_t addSound(const std::string& name, std::vector<uint8_t>&& wav, const Recipe* recipe, int origin);
  uint32_t duplicateSound(uint32_t id);
  void removeSound(uint32_t id);
  bool renameSound(uint32_t id, const std::string& name);
  // Undoable. A change that fails part-way is rolled back whole.
  bool setRecipe(uint32_t id, const Recipe& recipe);
  // Undoable; the sound loses its recipe.
  bool replaceSound(uint32_t id, std::vector<uint8_t>&& wav);
  // Ends the recorder's take if it still runs, empties the recorder and adds
  // the take as a recorded sound; 0 when there was nothing recorded.
  uint32_t addRecording(const std::string& name);
  bool undo(uint32_t id);
  bool redo(uint32_t id);
  bool canUndo(uint32_t id) const;
  bool canRedo(uint32_t id) const;
  void select(uint32_t id);

  // The script expression that plays the sound: Sound("<title>/<name>").
  std::string scriptReference(const BankSound& sound) const;
};

// The named entry's bytes; false when there is none.
bool readZipEntry(const std::vector<klu::ZipEntry>& entries, const std::string& name, std::vector<uint8_t>& out);

// A manifest name that cannot become a WAV entry or file path of its own.
bool isRefusedSoundName(const std::string& name);

// Each sound of the bank as "<prefix>/<sound name>.wav" with its WAV bytes;
// empty when the bank does not load.
std::vector<std::pair<std::string, std::vector<uint8_t>>> bankWavFiles(const std::string& prefix, const void* bytes,
                                                                       size_t size);

}  // namespace klu::sound
