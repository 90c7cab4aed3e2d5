// A project session on a package of the resources folder beside the built
// program, its chrome at the self-tests' 1280 x 800 points.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "shells/desktop/session/session_project.h"
#include "shells/platform/files/file_posix.h"
#include "tests/shells/test_support/child_process.h"
#include "ui/c_interface/workspace/klu_chrome.h"

namespace klshell::test {

// Null when the package can't be read or doesn't open.
inline std::unique_ptr<ProjectSession> shippedSession(const char* package) {
  const std::string program = keltoProgram();
  std::vector<uint8_t> bytes;
  if (!readWholeFile(program.substr(0, program.rfind('/')) + "/resources/" + package, bytes)) return nullptr;
  std::unique_ptr<ProjectSession> session = ProjectSession::open(bytes, "", "Platformer", nullptr, nullptr);
  if (session) klu_chrome_resize(session->workspace, 1280, 800);
  return session;
}

}  // namespace klshell::test
