// The session's kept range as a pair, checking that keptRange returns the
// last frame it writes.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>

#include "project/session/session.h"

namespace project_test {

inline std::pair<uint32_t, uint32_t> keptRange(const klu::game::Session& s) {
  uint32_t first = 99, last = 99;
  EXPECT_EQ(s.keptRange(&first, &last), last);
  return {first, last};
}

}  // namespace project_test
