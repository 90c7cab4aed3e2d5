// Every call from the session into its Engine runs with that Engine
// current, and the previous one comes back afterwards.
#pragma once

#include "engine/core/engine.h"

namespace klu::game {

class CurrentEngine {
 public:
  explicit CurrentEngine(Engine* engine) : previous_(setCurrentEngine(engine)) {}
  ~CurrentEngine() { setCurrentEngine(previous_); }
  CurrentEngine(const CurrentEngine&) = delete;
  CurrentEngine& operator=(const CurrentEngine&) = delete;

 private:
  Engine* previous_;
};

}  // namespace klu::game
