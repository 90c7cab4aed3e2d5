/*
 * Inspects the raw bytes of sprites, sound banks and MIDI files, and turns a title into a file
 * name. The functions in klu do not call each other and keep nothing between calls. The two that
 * read JSON parse it into an arena of their own and pass the nodes to small shape checks, which
 * separate members that may be absent from those that must be there. Input that does not fit ends
 * in false, an empty list or a scan that stops early.
 */
#include "project/export/build_checks.h"

#include <cmath>

#include "support/zip/zip_reader.h"

namespace {

// 2^53, from where on doubles can no longer tell neighbouring whole numbers apart.
constexpr double kTwo53 = 9007199254740992.0;

// Takes a null node as "no", so a required number can be looked up and tested in one step. 3 and
// 3.0 pass, 3.5 does not; the bounds also turn away infinities.
bool isWholeNumber(const JsonNode* node) {
  return node && node->type == JsonNode::kNumber && node->number > -kTwo53 && node->number < kTwo53 &&
         node->number == std::trunc(node->number);
}

// An explicit JSON null counts the same as a missing member.
bool isAbsentOr(const JsonNode* node, uint8_t type) {
  return !node || node->type == JsonNode::kNull || node->type == type;
}

bool optionalOf(const JsonNode* object, const char* key, uint8_t type) {
  return isAbsentOr(json_node_member(object, key), type);
}

bool requiredOf(const JsonNode* object, const char* key, uint8_t type) {
  const JsonNode* node = json_node_member(object, key);
  return node && node->type == type;
}

// Stops at the first failure; an empty array passes. `check` receives existing items alone, which
// is why isString and isLayer do not test for null.
bool allItems(const JsonNode* array, bool (*check)(const JsonNode*)) {
  for (const JsonNode* item = array->child; item; item = item->next)
    if (!check(item)) return false;
  return true;
}

bool isString(const JsonNode* node) { return node->type == JsonNode::kString; }

bool isLayer(const JsonNode* layer) {
  if (layer->type != JsonNode::kObject || !requiredOf(layer, "name", JsonNode::kString)) return false;
  const JsonNode* pixels = json_node_member(layer, "pixels");
  if (!pixels || pixels->type != JsonNode::kArray || !allItems(pixels, isString)) return false;
  return optionalOf(layer, "visible", JsonNode::kBool) && optionalOf(layer, "opacity", JsonNode::kNumber) &&
         optionalOf(layer, "locked", JsonNode::kBool);
}

bool isAnimation(const JsonNode* animation) {
  if (animation->type != JsonNode::kObject || !requiredOf(animation, "name", JsonNode::kString)) return false;
  if (!isWholeNumber(json_node_member(animation, "fps"))) return false;
  const JsonNode* tiles = json_node_member(animation, "tiles");
  return tiles && tiles->type == JsonNode::kArray && allItems(tiles, isWholeNumber);
}

// Requires an object with a non-empty "animations" array of well-formed items. The other members
// may be absent or null, but one present with the wrong type fails the whole.
bool metaIsShippable(const JsonNode* root) {
  if (!root || root->type != JsonNode::kObject) return false;
  if (!json_node_optional_integer(root, "gridSize")) return false;
  if (!optionalOf(root, "gridEnabled", JsonNode::kBool)) return false;
  if (!optionalOf(root, "palette", JsonNode::kString)) return false;
  if (!optionalOf(root, "gridColor", JsonNode::kString)) return false;
  if (!json_node_optional_integer(root, "gridSubdivisions")) return false;
  if (!optionalOf(root, "editorMode", JsonNode::kString)) return false;
  const JsonNode* layers = json_node_member(root, "layers");
  if (!isAbsentOr(layers, JsonNode::kArray)) return false;
  if (layers && layers->type == JsonNode::kArray && !allItems(layers, isLayer)) return false;
  const JsonNode* animation = json_node_member(root, "animation");
  if (!isAbsentOr(animation, JsonNode::kObject)) return false;
  // An "animation" object may be left out, but once there it must have a whole "fps".
  if (animation && animation->type == JsonNode::kObject && !isWholeNumber(json_node_member(animation, "fps")))
    return false;
  const JsonNode* animations = json_node_member(root, "animations");
  // The test of `child` is what refuses an empty array, which allItems would accept.
  return animations && animations->type == JsonNode::kArray && animations->child &&
         allItems(animations, isAnimation);
}

bool isBankSound(const JsonNode* sound) {
  if (sound->type != JsonNode::kObject) return false;
  if (!requiredOf(sound, "name", JsonNode::kString) || !requiredOf(sound, "file", JsonNode::kString)) return false;
  const JsonNode* tags = json_node_member(sound, "tags");
  if (!isAbsentOr(tags, JsonNode::kArray)) return false;
  // Absent or null tags pass without a look at their items.
  return !tags || tags->type != JsonNode::kArray || allItems(tags, isString);
}

// A MIDI file's variable-length number; false when it runs past the end.
bool skipVariableLength(const uint8_t* bytes, size_t end, size_t& at, uint32_t* value) {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) {
    if (at >= end) return false;
    const uint8_t b = bytes[at++];
    // Seven bits a byte, the highest first, with the top bit saying that more follow: 0x81 0x00
    // gives 1 * 128 + 0 = 128.
    v = (v << 7) | (b & 0x7F);
    if (!(b & 0x80)) {
      if (value) *value = v;
      return true;
    }
  }
  // The fourth byte ends the number even with its top bit set, so a value stays below 2^28.
  if (value) *value = v;
  return true;
}

uint32_t be32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

// Walks one track's events and marks the programs it selects and whether channel 10 plays. It
// returns at the first event that does not fit before `end`, keeping what was found so far. `used`
// has 256 places, so any byte can index it.
void scanTrack(const uint8_t* bytes, size_t begin, size_t end, uint8_t used[256], bool& percussion) {
  size_t at = begin;
  uint8_t status = 0;
  while (at < end) {
    while (at < end && (bytes[at] & 0x80)) ++at;  // the delta time
    // Steps over the last byte of the delta time, the one with its top bit clear.
    ++at;
    if (at >= end) return;
    const uint8_t first = bytes[at];
    if (first == 0xF0 || first == 0xF7) {
      ++at;
      uint32_t count = 0;
      if (!skipVariableLength(bytes, end, at, &count)) return;
      // Compared with the bytes left, not as `at + count`, which could wrap where size_t has 32
      // bits.
      if (count > end - at) return;
      at += count;
      continue;
    }
    if (first == 0xFF) {
      ++at;
      if (at >= end) return;
      ++at;  // the meta event's type
      uint32_t count = 0;
      if (!skipVariableLength(bytes, end, at, &count)) return;
      if (count > end - at) return;
      at += count;
      continue;
    }
    // Running status: an event that starts with a data byte reuses the last status, and `at` stays
    // on that byte. After 0x90 60 100, the bytes 62 100 behind the next delta time are another
    // 0x90 event.
    if (first & 0x80) {
      status = first;
      ++at;
    }
    const uint8_t kind = status & 0xF0;
    // Program change and channel pressure carry one data byte, the others handled here two; a
    // wrong count would put the walk out of step with the events.
    if (kind == 0xC0) {
      if (at >= end) return;
      used[bytes[at]] = 1;
      at += 1;
    } else if (kind == 0xD0) {
      at += 1;
    } else {
      // Note off and note on of channel 10, stored as 9, which General MIDI keeps for percussion.
      if (status == 0x89 || status == 0x99) percussion = true;
      at += 2;
    }
  }
}

// The number of bytes of the UTF-8 sequence a lead byte starts.
size_t sequenceLength(uint8_t lead) {
  // Each mask keeps the leading one bits and the zero after them: 0xE2 & 0xF0 is 0xE0, a sequence
  // of three.
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  if ((lead & 0xF8) == 0xF0) return 4;
  return 1;
}

// Both ends belong to the range.
struct CodeRange {
  uint32_t first, last;
};

// Code points from 0xC0 up that title names must not hold. Those outside the table pass, so
// letters of other scripts are kept.
constexpr CodeRange kRefusedRanges[] = {
    {0xD7, 0xD7},       {0xF7, 0xF7},       {0x2000, 0x206F},   {0x20A0, 0x20CF},   {0x2190, 0x245F},
    {0x2500, 0x2775},   {0x2794, 0x2BFF},   {0x2E00, 0x2E7F},   {0x3000, 0x3004},   {0x3008, 0x3020},
    {0x3030, 0x3030},   {0xE000, 0xF8FF},   {0xFE10, 0xFE1F},   {0xFE30, 0xFE6F},   {0xFEFF, 0xFF0F},
    {0xFF1A, 0xFF20},   {0xFF3B, 0xFF40},   {0xFF5B, 0xFF65},   {0xFFE0, 0xFFFF},   {0x1F000, 0x1FAFF},
    {0xF0000, 0x10FFFF},
};

bool allowedInFileTitle(uint32_t value) {
  if (value < 0x80) {
    // Neither '.' nor '/' is in this set, so a title cannot bring in a path or an extension.
    return (value >= 'A' && value <= 'Z') || (value >= 'a' && value <= 'z') || (value >= '0' && value <= '9') ||
           value == ' ' || value == '-' || value == '_';
  }
  if (value < 0xC0) {
    // Below 0xC0 the list names what is allowed; above it, the table names what is refused.
    for (uint32_t ok : {0xAAu, 0xB2u, 0xB3u, 0xB5u, 0xB9u, 0xBAu, 0xBCu, 0xBDu, 0xBEu})
      if (value == ok) return true;
    return false;
  }
  for (const CodeRange& range : kRefusedRanges)
    if (value >= range.first && value <= range.last) return false;
  return true;
}

}  // namespace

bool json_node_optional_integer(const JsonNode* object, const char* key) {
  const JsonNode* node = json_node_member(object, key);
  return !node || node->type == JsonNode::kNull || isWholeNumber(node);
}

namespace klu {

bool spriteMetaNeededInBuild(const char* bytes, int size) {
  if (!bytes || size <= 0) return false;
  Arena arena(65536);
  // Text that does not parse to an object fails the check's first test.
  return metaIsShippable(json_node_parse(bytes, size, &arena));
}

// False means that the zip itself could not be read. A bank whose manifest is missing, empty or
// malformed returns true with an empty list.
bool readSoundBankFiles(const uint8_t* bytes, size_t size, std::vector<BankSoundFile>& out) {
  out.clear();
  std::vector<ZipEntry> entries;
  if (!unzipAll(bytes, size, entries)) return false;
  const ZipEntry* manifest = nullptr;
  for (const ZipEntry& entry : entries) {
    if (entry.name == "manifest.json") {
      manifest = &entry;
      break;
    }
  }
  if (!manifest || manifest->bytes.empty()) return true;
  Arena arena(65536);
  const JsonNode* root = json_node_parse(reinterpret_cast<const char*>(manifest->bytes.data()),
                                         int(manifest->bytes.size()), &arena);
  if (!root || root->type != JsonNode::kObject || !requiredOf(root, "name", JsonNode::kString)) return true;
  const JsonNode* sounds = json_node_member(root, "sounds");
  if (!sounds || sounds->type != JsonNode::kArray) return true;
  for (const JsonNode* sound = sounds->child; sound; sound = sound->next) {
    if (!isBankSound(sound)) {
      // One malformed sound empties the whole list, so callers see all sounds or none.
      out.clear();
      break;
    }
    // isBankSound has just shown both members to be strings, so neither lookup can be null.
    out.push_back({json_node_member(sound, "name")->text, json_node_member(sound, "file")->text});
  }
  return true;
}

// Sets marks in `used` and `percussion` but clears none, so the caller initialises them and may
// gather several files into one result.
void scanMidiInstruments(const uint8_t* bytes, size_t size, uint8_t used[256], bool& percussion) {
  if (!bytes || size < 15 || bytes[0] != 'M' || bytes[1] != 'T' || bytes[2] != 'h' || bytes[3] != 'd') return;
  const unsigned tracks = unsigned(bytes[10]) << 8 | bytes[11];
  if (tracks == 0) return;
  // The first track is found by the header's declared length: 6 puts it at 14. 64 bits keep these
  // sums from wrapping.
  uint64_t at = 8 + uint64_t(be32(bytes + 4));
  for (unsigned t = 0; t < tracks; ++t) {
    if (at + 8 > size) return;
    const uint8_t* head = bytes + at;
    if (head[0] != 'M' || head[1] != 'T' || head[2] != 'r' || head[3] != 'k') return;
    const uint64_t begin = at + 8;
    const uint64_t declaredEnd = begin + be32(head + 4);
    // A track that claims more than the file holds is scanned up to the file's end.
    const uint64_t end = declaredEnd < size ? declaredEnd : size;
    scanTrack(bytes, size_t(begin), size_t(end), used, percussion);
    // Goes on from the declared end, not from where scanTrack stopped, so a track broken off early
    // does not hide the next.
    at = end;
  }
}

// Keeps the allowed characters of a UTF-8 title and trims spaces at both ends: " My/Game: 2 "
// becomes "MyGame 2".
std::string safeFileTitle(const std::string& title) {
  std::string kept;
  const size_t n = title.size();
  for (size_t i = 0; i < n;) {
    const uint8_t lead = uint8_t(title[i]);
    const size_t length = sequenceLength(lead);
    const size_t available = length < n - i ? length : n - i;
    // A sequence cut short or whose followers are not continuation bytes is
    // dropped by its lead byte alone, so that no '/' or '.' it would swallow
    // reaches a file name.
    bool whole = available == length;
    for (size_t k = 1; whole && k < length; ++k) whole = (uint8_t(title[i + k]) & 0xC0) == 0x80;
    if (!whole) {
      ++i;
      continue;
    }
    uint32_t value = lead;
    // Drops the length bits of the lead byte; the followers then add six bits each. E2 82 AC gives
    // 0x20AC, which lies in a refused range.
    if (length == 2) value = lead & 0x1F;
    if (length == 3) value = lead & 0x0F;
    if (length == 4) value = lead & 0x07;
    for (size_t k = 1; k < available; ++k) value = (value << 6) | (uint8_t(title[i + k]) & 0x3F);
    // Copies the title's own bytes, so nothing has to be encoded again.
    if (allowedInFileTitle(value)) kept.append(title, i, available);
    i += available;
  }
  const size_t first = kept.find_first_not_of(' ');
  // Nothing but spaces, or nothing at all, is left: a fixed name keeps the result from being
  // empty.
  if (first == std::string::npos) return "KeltoGame";
  const size_t last = kept.find_last_not_of(' ');
  return kept.substr(first, last - first + 1);
}

}  // namespace klu
