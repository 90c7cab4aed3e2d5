// The session's sound bank reader: the bank model loads the archive, and
// each sound leaves with its name and WAV bytes in the bank's order.
#include "engine/sound/effects/sound_bank.h"
#include "project/session/sound_bank_files.h"

namespace klu::game {

bool readSoundBankWavs(const uint8_t* bytes, size_t size, std::vector<BankWav>& out) {
  klu::sound::SoundBank bank;
  if (!bank.load(bytes, size, nullptr)) return false;
  out.reserve(out.size() + bank.sounds.size());
  for (klu::sound::BankSound& sound : bank.sounds) out.push_back({std::move(sound.name), std::move(sound.wav)});
  return true;
}

}  // namespace klu::game
