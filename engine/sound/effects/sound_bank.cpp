// Reading and writing a `.soundbank`: the manifest's sounds with their WAV
// entries, the repair of missing and repeated ids, and the bank's queries.
#include "engine/sound/effects/sound_bank.h"

#include <algorithm>
#include <ctime>
#include <set>

#include "support/json/json_reader.h"
#include "support/json/json_text.h"
#include "support/zip/zip_reader.h"
#include "support/zip/zip_writer.h"

namespace klu::sound {

namespace {

// An id at the top of the range would make the next id wrap to 0.
constexpr double kLargestId = 4294967294.0;

// Only dots after the last slash count, so "sfx/v1.2/menu.old.soundbank" gives "menu.old". A file
// called just ".soundbank" gives an empty title, which load then fills from the bank's name.
std::string titleOf(const std::string& path) {
  size_t slash = path.rfind('/');
  std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
  size_t dot = file.rfind('.');
  return dot == std::string::npos ? file : file.substr(0, dot);
}

// Returns 0, the mark for "no id", when the member is absent, is not a number or is out of range;
// repairIds later replaces it. The negated comparison also turns NaN away, and a fraction is cut,
// so 3.7 becomes 3.
uint32_t idFrom(const JsonValue& element) {
  const JsonValue* id = klu::jsonMember(element, "id");
  if (!id || id->type != JsonValue::kNumber) return 0;
  if (!(id->number >= 1) || id->number > kLargestId) return 0;
  return uint32_t(id->number);
}

// Repeated ids lose theirs; each sound without one gets the smallest free
// number from its position + 1 upward.
void repairIds(std::vector<BankSound>& sounds) {
  std::set<uint32_t> used;
  // The first pass must finish before numbers are handed out, so that a generated id cannot take
  // one that a later sound already holds. Ids 2, 0, 2 become 2, 0, 0 and then 2, 3, 4: position 1
  // tries 2 and settles on 3, position 2 tries 3 and settles on 4.
  for (BankSound& s : sounds) {
    if (s.id != 0 && !used.insert(s.id).second) s.id = 0;
  }
  for (size_t i = 0; i < sounds.size(); i++) {
    if (sounds[i].id != 0) continue;
    uint32_t id = uint32_t(i + 1);
    while (used.count(id)) id++;
    sounds[i].id = id;
    used.insert(id);
  }
}

// False makes load skip this one element and carry on: the name is refused or already used by an
// accepted sound, or its WAV entry is unnamed, absent or empty.
bool readSound(const JsonValue& element, const std::vector<klu::ZipEntry>& entries,
               const std::set<std::string>& names, BankSound& out) {
  out.name = klu::jsonString(element, "name", "");
  out.file = klu::jsonString(element, "file", "");
  if (isRefusedSoundName(out.name) || names.count(out.name)) return false;
  if (out.file.empty() || !readZipEntry(entries, out.file, out.wav) || out.wav.empty()) return false;
  // Loading does not render the recipe to compare it with the WAV; the answer stays unknown until
  // matchesRecipe is asked.
  out.recipeMatch = -1;
  if (const JsonValue* recipe = klu::jsonMember(element, "recipe")) readRecipe(out.recipe, *recipe);
  // Members this code does not interpret are kept in their order, so save can write them back.
  for (const JsonMember& m : element.members) {
    if (m.key != "id" && m.key != "recipe" && m.key != "name" && m.key != "file") out.extra.members.push_back(m);
  }
  out.id = idFrom(element);
  out.refresh();
  return true;
}

}  // namespace

bool isRefusedSoundName(const std::string& name) {
  // The pair of dots is refused anywhere in the name, so "a..b" fails while "a.b" passes.
  return name.find('/') != std::string::npos || name.find('\\') != std::string::npos ||
         name.find("..") != std::string::npos || name.find('\0') != std::string::npos;
}

bool readZipEntry(const std::vector<klu::ZipEntry>& entries, const std::string& name, std::vector<uint8_t>& out) {
  // With repeated entry names the first one wins. The bytes are copied, so several sounds may name
  // the same entry.
  for (const klu::ZipEntry& e : entries) {
    if (e.name == name) {
      out = e.bytes;
      return true;
    }
  }
  return false;
}

bool SoundBank::load(const void* bytes, size_t size, const char* path) {
  // The old document is cleared before the bytes are looked at, so every failing return below
  // leaves an empty bank with its revisions already advanced. The title stays as it was when no
  // path is given.
  sounds.clear();
  undoStack.clear();
  redoStack.clear();
  name = "Sound Bank";
  if (path) title = titleOf(path);
  selectedId = 0;
  revision += 1;
  viewRevision += 1;
  nextId = 1;
  std::vector<klu::ZipEntry> entries;
  if (!bytes || size == 0 || !klu::unzipAll(static_cast<const uint8_t*>(bytes), size, entries)) return false;
  std::vector<uint8_t> manifestBytes;
  JsonValue manifest;
  if (!readZipEntry(entries, "manifest.json", manifestBytes) ||
      !klu::parseJson(reinterpret_cast<const char*>(manifestBytes.data()), manifestBytes.size(), manifest) ||
      manifest.type != JsonValue::kObject) {
    return false;
  }
  name = klu::jsonString(manifest, "name", "Sound Bank");
  std::set<std::string> names;
  const JsonValue* list = klu::jsonMember(manifest, "sounds");
  // A manifest without a sounds array still loads, as a bank with no sounds.
  if (list && list->type == JsonValue::kArray) {
    for (const JsonValue& element : list->items) {
      if (element.type != JsonValue::kObject) continue;
      BankSound sound;
      if (!readSound(element, entries, names, sound)) continue;
      // The name is reserved only once its sound is accepted, so a rejected element does not block
      // a later one of the same name. It must be read before the sound is moved away.
      names.insert(sound.name);
      sounds.push_back(std::move(sound));
    }
  }
  repairIds(sounds);
  // Runs after the repair, so generated ids count too. The largest id accepted, 4294967294, gives
  // 4294967295, which still fits.
  for (const BankSound& s : sounds) nextId = std::max(nextId, s.id + 1);
  if (title.empty()) title = name;
  if (!sounds.empty()) selectedId = sounds.front().id;
  return true;
}

std::vector<uint8_t> SoundBank::save(int64_t unixSeconds) const {
  bool writeIds = false;
  // Ids equal to position + 1 are left out, since repairIds gives the same ones on load. Once
  // sound 1 of 1, 2, 3 is removed, the rest are 2, 3 and every sound gets its id written.
  for (size_t i = 0; i < sounds.size(); i++) writeIds = writeIds || sounds[i].id != i + 1;
  std::vector<klu::ZipEntry> entries;
  std::string manifest = "{\"name\":" + klu::jsonQuote(name) + ",\"sounds\":[";
  for (const BankSound& s : sounds) {
    // The entry is named after the sound's present name, not the file it was loaded from; names
    // are unique in the bank, so entries do not collide.
    const std::string file = s.name + ".wav";
    entries.push_back({file, s.wav});
    manifest += &s == &sounds.front() ? "{" : ",{";
    manifest += "\"name\":" + klu::jsonQuote(s.name) + ",\"file\":" + klu::jsonQuote(file);
    for (const JsonMember& m : s.extra.members) manifest += "," + klu::jsonQuote(m.key) + ":" + klu::toJsonText(m.value);
    if (s.recipe.valid) manifest += ",\"recipe\":" + writeRecipe(s.recipe);
    if (writeIds) manifest += ",\"id\":" + std::to_string(s.id);
    manifest += "}";
  }
  manifest += "]}";
  entries.push_back({"manifest.json", std::vector<uint8_t>(manifest.begin(), manifest.end())});
  return klu::writeStoredZip(entries, unixSeconds);
}

std::vector<uint8_t> SoundBank::save() const { return save(int64_t(std::time(nullptr))); }

BankSound* SoundBank::findSound(uint32_t id) {
  // The pointer leads into the vector, so adding or removing a sound can make it invalid.
  uint32_t i = indexOf(id);
  return i == kNoSoundIndex ? nullptr : &sounds[i];
}

uint32_t SoundBank::indexOf(uint32_t id) const {
  for (size_t i = 0; i < sounds.size(); i++) {
    if (sounds[i].id == id) return uint32_t(i);
  }
  return kNoSoundIndex;
}

std::string SoundBank::scriptReference(const BankSound& sound) const {
  return "Sound(\"" + (title.empty() ? name : title) + "/" + sound.name + "\")";
}

std::vector<std::pair<std::string, std::vector<uint8_t>>> bankWavFiles(const std::string& prefix, const void* bytes,
                                                                       size_t size) {
  std::vector<std::pair<std::string, std::vector<uint8_t>>> files;
  SoundBank bank;
  // The bank is a local one, so its WAV bytes can be moved out instead of copied.
  if (!bank.load(bytes, size, nullptr)) return files;
  for (BankSound& s : bank.sounds) files.emplace_back(prefix + "/" + s.name + ".wav", std::move(s.wav));
  return files;
}

}  // namespace klu::sound
