// The roles and states a screen reader is told, checked against AT-SPI2's
// own numbering as Debian's python3 bindings (gir1.2-atspi-2.0, which
// python3-pyatspi brings) give it.
#include "shells/platform/access/access_roles.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/support/outside_oracle.h"

namespace klshell {
namespace {

// Each number's name as AT-SPI2 gives it, one a line.
std::string roleNamesFromAtspi(const std::string& numbers) {
  const std::string command = "/usr/bin/python3 -c \"import gi; gi.require_version('Atspi', '2.0'); "
                              "from gi.repository import Atspi; "
                              "[print(Atspi.role_get_name(Atspi.Role(int(n)))) for n in '" +
                              numbers + "'.split()]\"";
  return klu::testing::runCommand(command).value_or("");
}

// AT-SPI2's numbers for the names given ("S.CHECKED R.TEXT": S the state
// types, R the roles), in their order; empty when the bindings do not answer.
std::vector<uint32_t> atspiNumbers(const std::string& names) {
  std::string printed;
  std::istringstream words(names);
  for (std::string w; words >> w;) printed += (printed.empty() ? "int(" : ", int(") + w + ")";
  const std::string answer =
      klu::testing::runCommand("/usr/bin/python3 -c \"import gi; gi.require_version('Atspi', '2.0'); "
                               "from gi.repository import Atspi; S = Atspi.StateType; R = Atspi.Role; print(" +
                               printed + ")\"")
          .value_or("");
  std::vector<uint32_t> out;
  std::istringstream in(answer);
  for (uint32_t n; in >> n;) out.push_back(n);
  return out;
}

TEST(AccessRoles, EachKindHasTheRoleAtspiNamesSo) {
  std::string numbers, ours;
  for (int32_t kind = -1; kind <= 21; ++kind) {
    const AtspiRole r = atspiRoleFor(kind);
    numbers += std::to_string(r.number) + " ";
    ours += std::string(r.name) + "\n";
  }
  const std::string theirs = roleNamesFromAtspi(numbers);
  ASSERT_FALSE(theirs.empty()) << "python3's Atspi bindings did not answer";
  EXPECT_EQ(theirs, ours);
}

TEST(AccessRoles, KindsReadAsAPersonExpects) {
  const struct {
    int32_t kind;
    const char* name;
  } cases[] = {{4, "push button"}, {10, "entry"}, {13, "list item"}, {17, "heading"}, {14, "panel"}, {99, "panel"}};
  for (const auto& c : cases) EXPECT_STREQ(atspiRoleFor(c.kind).name, c.name) << c.kind;
}

TEST(AccessRoles, FlagsBecomeStates) {
  const std::vector<uint32_t> n =
      atspiNumbers("S.ENABLED S.CHECKED S.FOCUSED S.SHOWING S.EDITABLE S.CHECKABLE S.SELECTED");
  ASSERT_EQ(n.size(), 7u) << "python3's Atspi bindings did not answer";
  const uint32_t enabled = n[0], checked = n[1], focused = n[2], showing = n[3], editable = n[4], checkable = n[5],
                 selected = n[6];

  const AtspiStates box = atspiStatesFor(8, 0x2 | 0x4 | 0x20, 0x2);
  EXPECT_TRUE(box.has(enabled));
  EXPECT_TRUE(box.has(checkable));
  EXPECT_TRUE(box.has(checked));
  EXPECT_TRUE(box.has(focused));
  EXPECT_TRUE(box.has(showing));
  EXPECT_FALSE(box.has(editable));

  const AtspiStates field = atspiStatesFor(10, 0x200, 0x4);
  EXPECT_TRUE(field.has(editable));
  EXPECT_FALSE(field.has(showing)) << "off screen";
  EXPECT_FALSE(field.has(checked));

  const AtspiStates disabled = atspiStatesFor(13, 0x1 | 0x40, 0);
  EXPECT_FALSE(disabled.has(enabled));
  EXPECT_TRUE(disabled.has(selected));
}

TEST(AccessRoles, AChosenRowTheCodeTextAndASheetReadAsTheirRolesSay) {
  const std::vector<uint32_t> n =
      atspiNumbers("S.CHECKED S.SELECTED S.EDITABLE S.MULTI_LINE S.FOCUSABLE S.MODAL R.TEXT R.DIALOG");
  ASSERT_EQ(n.size(), 8u) << "python3's Atspi bindings did not answer";
  const uint32_t checked = n[0], editable = n[2], multiLine = n[3], focusable = n[4], modal = n[5], text = n[6],
                 dialog = n[7];

  // One rule for every choice: the chosen radio row is checked, whether its view marks it selected or checked.
  const struct {
    uint32_t flags;
    bool chosen;
  } rows[] = {{0x40, true}, {0x4, true}, {0x44, true}, {0, false}, {0x20, false}};
  for (const auto& r : rows) {
    const AtspiStates s = atspiStatesFor(9, r.flags, 0x1);
    EXPECT_EQ(s.has(checked), r.chosen) << r.flags;
  }
  EXPECT_FALSE(atspiStatesFor(13, 0x40, 0x1).has(checked)) << "a selected list row is selected, not checked";

  EXPECT_EQ(kAtspiTextRole.number, text);
  const AtspiStates code = atspiEditorStates(0x20, false);
  EXPECT_TRUE(code.has(editable));
  EXPECT_TRUE(code.has(multiLine));
  EXPECT_TRUE(code.has(focusable));
  const AtspiStates shown = atspiEditorStates(0, true);
  EXPECT_FALSE(shown.has(editable)) << "a file shown read-only";
  EXPECT_TRUE(shown.has(multiLine));

  EXPECT_EQ(kAtspiDialogRole.number, dialog);
  EXPECT_TRUE(atspiSheetStates(0).has(modal));
}

TEST(AccessRoles, WhatAPersonCanActOnTakesTheKeyboard) {
  constexpr uint32_t kFocusable = 11;
  const struct {
    int32_t kind;
    uint32_t flags;
    int32_t actions;
    bool focusable;
  } cases[] = {
      {4, 0, 0x1, true},      // a button
      {4, 0x1, 0x1, false},   // a disabled button
      {16, 0, 0x80, false},   // a text that can only be brought into view
      {16, 0, 0, false},      // a plain text
      {10, 0x1, 0, true},     // a text field, even disabled
      {13, 0x20, 0, true},    // the focused row
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    EXPECT_EQ(atspiStatesFor(c.kind, c.flags, c.actions).has(kFocusable), c.focusable);
  }
}

}  // namespace
}  // namespace klshell
