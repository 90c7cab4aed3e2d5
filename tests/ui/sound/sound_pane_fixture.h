// What the sound pane tests share: a sized pane on a session, the player
// advanced as the audio thread would, and python3 computing waveform peaks
// from samples on its own.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "engine/sound/preview_player.h"
#include "project/session/session.h"
#include "tests/engine/sound/outside_tool.h"
#include "tests/ui/debugger/debugger_fixture.h"

namespace klu::test {

// Plays `frames` stereo frames of the session's preview player.
inline void mixFrames(game::Session& s, uint32_t frames) {
  std::vector<float> block(size_t(frames) * 2);
  s.previewPlayer().mixInto(block.data(), frames);
}

// Sized and drawn once on the session, keeping the pane's own view kind.
inline void readySoundPane(View& v, game::Session* session, float width, float height, bool touch = false) {
  v.attach(v.kind, nullptr);
  v.setSystemDark(0);
  v.setTouch(touch);
  v.setSize(width, height);
  v.setProject(session);
  v.frame(0);
}

inline void frames(View& v, int count) {
  for (int i = 0; i < count; ++i) v.frame(0);
}

// The peaks python3 finds: `buckets` buckets of whole frames, each the
// largest mean of the channels' magnitudes. `source` is a python
// expression for a list of interleaved floats and the channel count.
inline std::vector<float> pythonPeaks(const std::string& prelude, unsigned buckets) {
  std::string script = prelude +
                       "size = max(len(s) // ch // " + std::to_string(buckets) + ", 1)\n"
                       "n = min(" + std::to_string(buckets) + ", len(s) // ch // size)\n"
                       "for b in range(n):\n"
                       "    best = 0.0\n"
                       "    for f in range(b * size, (b + 1) * size):\n"
                       "        best = max(best, sum(abs(s[f * ch + c]) for c in range(ch)) / ch)\n"
                       "    print(repr(min(best, 1.0)))\n";
  std::vector<uint8_t> bytes(script.begin(), script.end());
  std::string path = fixtures::writeTempFile("peaks.py", bytes);
  std::string out;
  EXPECT_TRUE(fixtures::commandOutput(std::string(KELTO_PYTHON3) + " " + path, out));
  std::vector<float> result;
  std::istringstream lines(out);
  for (double v; lines >> v;) result.push_back(float(v));
  return result;
}

// The samples as a file of little-endian float32 for python3 to read.
inline std::string floatFile(const std::vector<float>& samples, const char* name) {
  std::vector<uint8_t> bytes(samples.size() * 4);
  std::memcpy(bytes.data(), samples.data(), bytes.size());
  return fixtures::writeTempFile(name, bytes);
}

}  // namespace klu::test
