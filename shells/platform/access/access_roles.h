// What a screen reader on the accessibility bus is told of one element of
// the core's accessibility nodes: its role in AT-SPI2's numbering with the
// role's name, and its states as AT-SPI2's two 32-bit state words.
#pragma once

#include <cstdint>

namespace klshell {

struct AtspiRole {
  uint32_t number;
  const char* name;  // as AT-SPI2 names the role ("push button")
};

// The role for a node's element kind; kinds the core does not name are panels.
AtspiRole atspiRoleFor(int32_t kind);

// The state words for a node's kind, flags and actions (bit n of the pair is AT-SPI2 state n).
struct AtspiStates {
  uint32_t words[2] = {0, 0};
  bool has(uint32_t state) const { return state < 64 && (words[state / 32] >> (state % 32) & 1u) != 0; }
};
AtspiStates atspiStatesFor(int32_t kind, uint32_t flags, int32_t actions);

// The code editor's text: one multi-line text that a screen reader reads line by line and edits.
inline constexpr AtspiRole kAtspiTextRole{61, "text"};
// A sheet over the window: a dialog, named by its title.
inline constexpr AtspiRole kAtspiDialogRole{16, "dialog"};
// The editor's text's states: its node's, and focusable, multi-line and, unless it is shown read-only, editable.
AtspiStates atspiEditorStates(uint32_t flags, bool readOnly);
// A sheet's states: its node's, and modal.
AtspiStates atspiSheetStates(uint32_t flags);

}  // namespace klshell
