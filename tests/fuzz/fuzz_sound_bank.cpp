// Sound bank files from outside: whatever loads has unique, safe names and
// unique non-zero ids below the next id, and saves to a file that loads back
// to the same bank and the same bytes.
#include <cstdlib>
#include <set>
#include <string>

#include "engine/sound/effects/sound_bank.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  klu::sound::SoundBank bank;
  if (!bank.load(data, size, "fuzz/bank.soundbank")) {
    if (!bank.sounds.empty() || bank.name != "Sound Bank") abort();
    return 0;
  }
  std::set<std::string> names;
  std::set<uint32_t> ids;
  for (const klu::sound::BankSound& s : bank.sounds) {
    if (klu::sound::isRefusedSoundName(s.name) || !names.insert(s.name).second) abort();
    if (s.id == 0 || s.id >= bank.nextId || !ids.insert(s.id).second) abort();
    if (s.wav.empty()) abort();
  }
  if (bank.nextId == 0) abort();
  const std::vector<uint8_t> saved = bank.save(1700000000);
  if (saved.empty()) return 0;  // a name the ZIP writer cannot hold
  klu::sound::SoundBank back;
  if (!back.load(saved.data(), saved.size(), nullptr)) abort();
  if (back.sounds.size() != bank.sounds.size()) abort();
  if (back.save(1700000000) != saved) abort();
  return 0;
}
