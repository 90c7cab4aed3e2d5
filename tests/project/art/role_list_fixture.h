// A role list parsed from its JSON text, for the art tests; a text that does
// not parse fails the test that gave it.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "project/art/art_roles.h"

namespace klu::art {

inline RoleList listOf(const std::string& json) {
  RoleList list;
  std::string error;
  EXPECT_TRUE(parseRoles(json.data(), json.size(), list, &error)) << error;
  return list;
}

}  // namespace klu::art
