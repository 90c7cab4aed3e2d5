// A shipped project played as a person would for a while, under each of a
// few ways of pressing the keys: it must be the same package as its
// readable folder, check clean and run without a script error.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/input_codes.h"
#include "project/session/session.h"
#include "shells/desktop/library/library_files.h"
#include "shells/desktop/library/shipped_package.h"
#include "shells/platform/files/file_posix.h"
#include "tests/shells/desktop/library/shipped_resources.h"
#include "ui/mcp/tool_support.h"

namespace klshell::test {

// How a person plays for a while: the keys held at each frame.
struct PlayPlan {
  const char* name;
  bool (*held)(const char* key, int frame);
};

inline bool runAndJump(const char* key, int frame) {
  const std::string k = key;
  if (k == "right") return frame < 150;
  if (k == "left") return frame >= 200;
  if (k == "space") return frame % 40 < 3;
  return false;
}

// Round the four ways, firing all along, with Up tapped at times to jump.
inline bool walkAndFire(const char* key, int frame) {
  const std::string k = key;
  const int leg = (frame / 45) % 4;
  if (k == "up") return leg == 0 || frame % 50 < 2;
  if (k == "right") return leg == 1;
  if (k == "down") return leg == 2;
  if (k == "left") return leg == 3;
  return k == "space" && frame % 20 < 12;
}

inline bool handsOff(const char*, int) { return false; }

constexpr PlayPlan kPlans[] = {
    {"running right and jumping, then back left", runAndJump},
    {"walking the four ways and firing", walkAndFire},
    {"no key at all", handsOff},
};

// Plays the package `name` (its path under the resources folder without
// ".kelto") `frames` frames under every plan; `atEnd` looks at each run's
// session after its last frame.
inline void playShipped(const std::string& name, int frames, const std::function<void(klu::game::Session&)>& atEnd) {
  const char* keys[] = {"left", "right", "up", "down", "space"};
  std::vector<uint8_t> package;
  ASSERT_TRUE(readWholeFile(builtResources() + "/" + name + ".kelto", package));
  std::vector<uint8_t> fromFolder;
  ASSERT_TRUE(loadShippedPackage(sourceResources() + "/projects/" + name, sourceResources() + "/Starters.json",
                                 fromFolder));
  EXPECT_EQ(package, fromFolder) << "the shipped package is stale";
  for (const PlayPlan& plan : kPlans) {
    SCOPED_TRACE(plan.name);
    klu::game::Session session;
    ASSERT_TRUE(session.openArchive("", package.data(), uint32_t(package.size())));
    int scripts = 0;
    for (const auto& [path, bytes] : session.files()) {
      if (path.size() < 3 || path.compare(path.size() - 3, 3, ".py") != 0) continue;
      ++scripts;
      std::vector<klu::code::ScriptProblem> problems;
      klu::mcp::checkScript(&problems, session, path, std::string(bytes.begin(), bytes.end()));
      for (const auto& p : problems) ADD_FAILURE() << path << ":" << p.start.line + 1 << ": " << p.englishMessage;
    }
    EXPECT_GE(scripts, 1);
    session.start(0);
    for (int frame = 0; frame < frames && session.runState() == 1; ++frame) {
      for (const char* key : keys) session.setKey(kelto_script::input_code(key), plan.held(key, frame));
      session.step();
    }
    EXPECT_EQ(session.runState(), 1) << session.lastError().message << " at line " << session.lastError().line;
    EXPECT_FALSE(session.lastError().set) << session.lastError().message;
    EXPECT_GE(session.currentFrame(), uint32_t(frames));
    atEnd(session);
  }
}

}  // namespace klshell::test
