// A registered mechanic's demo run headless as its page plays it: the test
// scene's files and the modules of the mechanic and of those it requires in
// a session of their own, the recorded keys of test/inputs.json replayed
// frame by frame, and one frame's picture kept as the mechanic's cover.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "project/mechanics/mechanic_record.h"
#include "project/session/session.h"

namespace klshell::content {

// The key changes recorded for one frame (counted from 1).
struct DemoKeys {
  int32_t frame = 0;
  std::vector<std::pair<uint16_t, bool>> keys;  // engine input code, held
};

// The frames of test/inputs.json; key names the engine does not know and
// frames numbered 0 or less are left out. Empty for a text that is no array.
std::vector<DemoKeys> readDemoKeys(const std::vector<uint8_t>& json);

// The demo's files put into the session: test/ files but inputs.json at the
// top level, then the module files of the mechanic and of every mechanic it
// requires (each once). False when the mechanic has no test/main.py.
bool putDemoFiles(klu::game::Session& session, const klu::mechanics::Mechanic& mechanic);

struct DemoRun {
  bool ran = false;             // every frame ran without a script error
  std::string problem;          // why not, with the frame
  std::vector<std::string> warnings;  // the run's warning and error lines
  int32_t sceneWidth = 0;
  int32_t sceneHeight = 0;
  std::vector<uint8_t> picture;  // PNG of the picture frame at twice the scene size
};

// Runs the demo for `frames` frames; the picture is taken at `pictureFrame`
// (0 for none).
DemoRun runDemo(const klu::mechanics::Mechanic& mechanic, int32_t frames, int32_t pictureFrame);

// Steps a session that was put together by the caller: `keys` replayed, a
// picture taken at `pictureFrame`.
DemoRun runSession(klu::game::Session& session, const std::vector<DemoKeys>& keys, int32_t frames,
                   int32_t pictureFrame);

}  // namespace klshell::content
