// How a session takes a ".soundbank" file apart: each sound of the bank
// becomes "<bank without .soundbank>/<sound>.wav" beside the bank, so the
// engine finds a bank's sound like any other. The bank's reader comes from
// the sound bank model, which the session is handed (Session::setBankReader).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace klu::game {

struct BankWav {
  std::string name;  // the sound's name, without ".wav"
  std::vector<uint8_t> wav;
};

// Fills `out` with the bank's sounds in the bank's order; false, with
// nothing to unpack, when the bytes are not a bank it can read.
using BankWavReader = bool (*)(const uint8_t* bytes, size_t size, std::vector<BankWav>& out);

// The sound bank model's reader: false for bytes that are no ZIP archive or
// whose manifest cannot be read.
bool readSoundBankWavs(const uint8_t* bytes, size_t size, std::vector<BankWav>& out);

}  // namespace klu::game
