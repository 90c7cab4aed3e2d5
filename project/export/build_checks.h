// What a build carries, file by file: whether a sprite's metadata ships,
// which sounds a bank flattens into, which instrument SoundFonts a MIDI file
// asks for, and the file-name-safe form of a game's title.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "support/json/json_node.h"

namespace klu {

// One sound of a bank: its name and the WAV entry inside the bank.
struct BankSoundFile {
  std::string name;
  std::string file;
};

// True for a well-formed `.meta.json` that lists at least one animation.
bool spriteMetaNeededInBuild(const char* bytes, int size);

// The bank's sounds in manifest order (all or none); false only when the
// bank's entries cannot be read at all.
bool readSoundBankFiles(const uint8_t* bytes, size_t size, std::vector<BankSoundFile>& out);

// Marks every program a program change selects and sets `percussion` when a
// note plays on channel 10. Marks only add up; unreadable files mark nothing.
void scanMidiInstruments(const uint8_t* bytes, size_t size, uint8_t used[256], bool& percussion);

// The title without characters unfit for a file name, spaces trimmed;
// "KeltoGame" when nothing is left.
std::string safeFileTitle(const std::string& title);

}  // namespace klu

// True when the member is absent, null or a whole number.
bool json_node_optional_integer(const JsonNode* object, const char* key);
