// The desktop player's command line: the frames to capture as PNG pictures
// and the folder they go to. A capture run plays on a clock of its own, one
// game step at a time, so its pictures are the same on every machine.
#pragma once

#include <string>
#include <vector>

namespace klshell {

struct PlayerOptions {
  std::vector<unsigned> captureFrames;  // ascending, no repeats
  std::string captureOut;               // relative to the current folder; "" is the folder itself
  std::string game;                     // the package; "" means game.kelto beside the program
};

// False with `error` set for an option it does not know or a bad value.
bool parsePlayerOptions(int argc, char** argv, PlayerOptions& options, std::string& error);

// "capture_0001.png" for frame 1.
std::string captureFileName(unsigned frame);

}  // namespace klshell
