// The one slider or switch a settings view is handling: each new value goes
// to the running game at most every 0.05 seconds, and the chosen one is
// written into the script's source once, when the person lets go.
#pragma once

#include <string>

#include "project/tunes/tunes.h"

namespace klu::game {
class Session;
}

namespace klu::tunes {

inline constexpr double kLiveSendInterval = 0.05;  // seconds between two values sent

struct TuneControl {
  std::string moduleFile;
  std::string moduleName;
  std::string tuneName;  // empty while not bound
  bool isSwitch = false;
  double boundValue = 0;   // the source's value at binding
  double current = 0;      // the value chosen so far
  double lastSentAt = -1;  // caller's clock; -1 when nothing was sent
  double lastSent = 0;     // the last value the running game took

  void bind(const Group& group, const Tune& tune);
  // Records the value; sends it when the game runs, it differs from the
  // last one sent and the interval since that one has passed.
  void drag(game::Session* session, double value, double now);
  // Leaves `current` (keep) or the bound value in the running game and,
  // with keep, writes `current` into the source; true when it was written.
  // The control ends unbound.
  bool commit(game::Session* session, bool keep);

 private:
  std::string fullName() const { return moduleName + "." + tuneName; }
};

}  // namespace klu::tunes
