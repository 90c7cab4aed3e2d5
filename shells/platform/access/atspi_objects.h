// The window's accessible objects as the accessibility bus is told of them:
// one record per object with what a screen reader reads (role, name,
// states, place on the screen, text, value) and the requests it may make of
// it, and the events that tell it what changed since the last picture.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "shells/platform/access/access_roles.h"

namespace klshell {

// Where the application and its objects are on the bus.
inline constexpr const char* kAtspiRootPath = "/org/a11y/atspi/accessible/root";
inline constexpr const char* kAtspiNullPath = "/org/a11y/atspi/null";
inline constexpr const char* kAtspiObjectPrefix = "/org/a11y/atspi/accessible";

// The interfaces an object offers beside Accessible.
enum AtspiInterface : uint32_t {
  kAtspiComponent = 0x1,
  kAtspiAction = 0x2,
  kAtspiValue = 0x4,
  kAtspiText = 0x8,
  kAtspiSelection = 0x10,
  kAtspiApplication = 0x20,
};

struct AtspiObject {
  std::string path;  // the object's path on the bus
  int parent = -1;   // index in the list; -1 for the application
  std::vector<int> children;
  AtspiRole role{39, "panel"};
  std::string name;
  std::string description;
  std::string accessibleId;  // the element's key
  AtspiStates states;
  int x = 0, y = 0, width = 0, height = 0;  // on the screen, pixels
  uint32_t interfaces = 0;
  // The action names a screen reader sees ("click", "toggle", ...), with the core's action bits for each.
  std::vector<std::string> actionNames;
  std::vector<uint32_t> actionBits;
  std::string keyBinding;  // the shortcut a menu row shows, told with its first action
  // Value.
  double minimum = 0, maximum = 0, current = 0, step = 0;
  std::string valueText;
  // Text: the whole text and the caret, in characters.
  std::string text;
  int caret = 0;
  int selectionStart = 0, selectionEnd = 0;
};

// What changed since the objects were last published, named by object index.
struct AtspiEvent {
  enum Kind : uint8_t {
    focus,
    stateChanged,
    nameChanged,
    valueChanged,
    childrenChanged,
    caretMoved,
    textChanged,
    windowActivated,
    windowDeactivated,
  };
  Kind kind;
  int object;
  std::string detail;  // the state's name ("focused") for stateChanged, "insert" or "delete" for textChanged
  int detail1 = 0;     // the state's value; where the text changed, in characters
  int detail2 = 0;     // how many characters were inserted or deleted
  std::string text{};  // the characters inserted or deleted
};

// A request a screen reader made of an object, carried out on the window's thread.
struct AtspiRequest {
  enum Kind : uint8_t { action, focus, select, deselect, setValue, setCaret };
  Kind kind;
  std::string path;
  uint32_t actionBits = 0;  // for action
  int index = 0;            // the child for select and deselect, the offset for setCaret
  double value = 0;         // for setValue
};

}  // namespace klshell
