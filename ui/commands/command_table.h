// The command table: every menu item, toolbar button and key shortcut of the
// application window names a command by its id ("file.save"); this is the
// table and the look-ups around it (labels, availability and placement per
// platform: 0 Mac, 1 Windows, 2 iPad, 3 web).
#pragma once

#include <cstdint>

namespace klu {

struct CommandPlatformInfo {
  uint8_t availability;       // 1: offered on this platform
  const char* labelOverride;  // the platform's own English label, or null
  const char* shortcut;       // shortcut text; "" without a key
  const char* placements;     // "; "-separated places where it is shown
};

struct CommandInfo {
  const char* id;
  uint8_t target;  // 0 the workspace, 1 the application side, 2 as 1 after the focused pane
  uint8_t scope;   // 1 while a code editor has focus, 2 otherwise
  const char* label;
  CommandPlatformInfo platforms[4];
};

enum CommandTarget : uint8_t { kTargetWorkspace = 0, kTargetApplication = 1, kTargetPaneFirst = 2 };

constexpr unsigned kPlatformCount = 4;

// The whole table in its row order.
const CommandInfo* commandRows(unsigned* count);
unsigned commandCount();

// Row 0 for a row past the last.
const CommandInfo& commandAt(unsigned row);
// -1 for an unknown or null id.
int commandIndex(const char* id);
// The label in the current language; "" for a bad row.
const char* commandLabel(unsigned row);
// The platform's label (its override, or the row's), translated.
const char* commandMenuLabel(unsigned row, unsigned platform);
// The feature switch hiding the command now ("account"), or null.
const char* commandHiddenBy(const char* id);
bool commandAvailable(unsigned row, unsigned platform);
bool commandPlacedIn(unsigned row, unsigned platform, const char* placement);
// "file.share" while nothing hides it, else "file.publish".
const char* shareCommandId();
// "mac", "windows", "ipad", "web"; "" above 3.
const char* platformName(unsigned platform);

}  // namespace klu
