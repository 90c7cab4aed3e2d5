// A KLUGame for a test: made and destroyed with it, its session at hand for
// what the C interface does not show, files put as text.
#pragma once

#include <string>

#include "project/session/session.h"
#include "ui/c_interface/game/klu_game_files.h"

namespace capi_test {

struct Game {
  KLUGame* handle = klu_game_create();
  Game() = default;
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;
  ~Game() { klu_game_destroy(handle); }
  klu::game::Session& session() { return *reinterpret_cast<klu::game::Session*>(handle); }
  void put(const char* path, const std::string& text) {
    klu_game_set_file(handle, path, reinterpret_cast<const uint8_t*>(text.data()), int(text.size()));
  }
};

}  // namespace capi_test
