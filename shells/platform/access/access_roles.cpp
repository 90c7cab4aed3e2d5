#include "shells/platform/access/access_roles.h"

namespace klshell {
namespace {

constexpr AtspiRole kPanel{39, "panel"};

// By element kind 0..19.
constexpr AtspiRole kRoles[20] = {
    kPanel,                  // 0 (none)
    {23, "frame"},           // window
    kPanel,                  // group
    {63, "tool bar"},        // title bar
    {43, "push button"},     // button
    {34, "menu bar"},        // menu bar
    {33, "menu"},            // menu
    {35, "menu item"},       // menu item
    {7, "check box"},        // checkbox
    {44, "radio button"},    // radio
    {79, "entry"},           // text field
    {37, "page tab"},        // tab
    {31, "list"},            // list
    {32, "list item"},       // list item
    kPanel,                  // document
    {16, "dialog"},          // dialog
    {29, "label"},           // text
    {83, "heading"},         // heading
    {88, "link"},            // link
    {51, "slider"},          // slider
};

// AT-SPI2's state numbers.
constexpr uint32_t kChecked = 4, kEditable = 7, kEnabled = 8, kExpandable = 9, kExpanded = 10, kFocusable = 11,
                   kFocused = 12, kModal = 16, kMultiLine = 17, kSelectable = 22, kSelected = 23, kSensitive = 24,
                   kShowing = 25, kVisible = 30, kCheckable = 41;

constexpr uint32_t kFlagDisabled = 0x1, kFlagToggleable = 0x2, kFlagChecked = 0x4, kFlagExpandable = 0x8,
                   kFlagExpanded = 0x10, kFlagFocused = 0x20, kFlagSelected = 0x40, kFlagOffscreen = 0x200;
constexpr int32_t kActionFocus = 0x4, kActionScrollIntoView = 0x80;
constexpr int32_t kKindRadio = 9, kKindTextField = 10, kKindTab = 11, kKindListItem = 13;

void set(AtspiStates& s, uint32_t state) { s.words[state / 32] |= 1u << (state % 32); }

}  // namespace

AtspiRole atspiRoleFor(int32_t kind) { return kind >= 0 && kind < 20 ? kRoles[kind] : kPanel; }

AtspiStates atspiStatesFor(int32_t kind, uint32_t flags, int32_t actions) {
  AtspiStates s;
  if ((flags & kFlagDisabled) == 0) {
    set(s, kEnabled);
    set(s, kSensitive);
  }
  set(s, kVisible);
  if ((flags & kFlagOffscreen) == 0) set(s, kShowing);
  if (flags & kFlagToggleable) set(s, kCheckable);
  if (flags & kFlagChecked) set(s, kChecked);
  if (flags & kFlagExpandable) set(s, kExpandable);
  if (flags & kFlagExpanded) set(s, kExpanded);
  if (flags & kFlagFocused) set(s, kFocused);
  // The keyboard reaches what a person can act on, bringing it into view aside.
  const bool actsOn = (flags & kFlagDisabled) == 0 && (actions & ~kActionScrollIntoView) != 0;
  if (actsOn || (actions & kActionFocus) || (flags & kFlagFocused) || kind == kKindTextField) set(s, kFocusable);
  if (kind == kKindListItem || kind == kKindTab || kind == kKindRadio) set(s, kSelectable);
  if (flags & kFlagSelected) set(s, kSelected);
  // A chosen row of a choice is checked, whichever way its view marks it, as screen readers speak radios.
  if (kind == kKindRadio && (flags & (kFlagSelected | kFlagChecked))) set(s, kChecked);
  if (kind == kKindTextField && (flags & kFlagDisabled) == 0) set(s, kEditable);
  return s;
}

AtspiStates atspiEditorStates(uint32_t flags, bool readOnly) {
  AtspiStates s = atspiStatesFor(0, flags, 0);
  set(s, kFocusable);
  set(s, kMultiLine);
  if (!readOnly && (flags & kFlagDisabled) == 0) set(s, kEditable);
  return s;
}

AtspiStates atspiSheetStates(uint32_t flags) {
  AtspiStates s = atspiStatesFor(0, flags, 0);
  set(s, kModal);
  return s;
}

}  // namespace klshell
