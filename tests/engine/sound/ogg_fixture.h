// Ogg Vorbis files for the tests, made by oggenc from a generated 440 Hz sine
// of amplitude 0.5; empty when oggenc is not installed.
#pragma once

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

#include "tests/engine/sound/sound_fixtures.h"

// Writes the sine as a 16-bit WAV under /tmp, runs oggenc on it and returns the encoded bytes.
// Every channel gets the same value in each frame. A file that cannot be opened or a failed encode
// also gives an empty string, so callers must check for one before decoding.
inline std::string oggFixture(int channels, int rate, double seconds) {
  if (std::system("command -v oggenc > /dev/null 2>&1") != 0) return {};
  const int frames = int(rate * seconds);
  std::vector<int16_t> samples;
  for (int i = 0; i < frames; ++i)
    for (int c = 0; c < channels; ++c)
      samples.push_back(int16_t(16383 * std::sin(2 * 3.14159265358979 * 440 * i / rate)));
  // The process id keeps test programs running side by side off each other's files.
  const std::string base = "/tmp/kelto_ogg_fixture_" + std::to_string(getpid()) + "_" + std::to_string(channels) + "_" + std::to_string(rate);
  FILE* f = std::fopen((base + ".wav").c_str(), "wb");
  if (!f) return {};
  const std::string wav = fixtures::wav16(uint32_t(channels), uint32_t(rate), samples);
  std::fwrite(wav.data(), 1, wav.size(), f);
  std::fclose(f);
  const std::string command = "oggenc -Q -q 6 -o " + base + ".ogg " + base + ".wav";
  if (std::system(command.c_str()) != 0) return {};
  std::string bytes = fixtures::readFileBytes(base + ".ogg");
  std::remove((base + ".wav").c_str());
  std::remove((base + ".ogg").c_str());
  return bytes;
}
