// The object behind a KLUSoundBank, for the core's own C++ code: the bank
// with the bytes it last read or made and the generation they belong to.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/sound/effects/sound_bank.h"
#include "ui/c_interface/klu_handles.h"

struct KLUSoundBank {
  klu::sound::SoundBank bank;
  std::vector<uint8_t> savedBytes;
  uint32_t savedGeneration = 0;  // 0: nothing kept
};
