// What the updater remembers between runs, as one small JSON record under
// the preferences key "updates" (updates.json): the person's answer about
// automatic checks, the last check that reached the server, the first two
// starts counted, and the build the person chose to skip; and the rules
// built on it: when to ask, when a check is due, which offer is suppressed,
// and the settings rows and commands. Each operation reads the record fresh
// and writes it whole; a null store reads the defaults and writes nothing.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "shells/desktop/updates/update_client.h"

namespace klshell {
class PrefsStore;
}

namespace klshell::updates {

struct State {
  int automatic = -1;  // -1 not answered, 0 off, 1 on
  int64_t lastCheck = 0;
  int launches = 0;  // 0 to 2
  uint64_t skipped = 0;
};

inline constexpr int64_t kDay = 86400;

State readState(PrefsStore* store);
void writeState(PrefsStore* store, const State& state);
// The record's text: one line with a final line feed.
std::string stateText(const State& state);

enum LaunchAnswer : int { kLaunchNothing = 0, kLaunchAsk = 1, kLaunchCheckDue = 2 };
// A start of the program at `now` (Unix seconds): 0 nothing, 1 ask, 2 a check is due.
int noteLaunch(const Config& config, PrefsStore* store, int64_t now);
void setAutomatic(PrefsStore* store, bool on);
void setLastCheck(PrefsStore* store, int64_t when);
bool isNotSkipped(PrefsStore* store, const Item& item);
void skipVersion(PrefsStore* store, const Item& item);
// The automatic check when it is due: true when it ran one (into `result`).
bool checkIfDue(const Config& config, PrefsStore* store, Transport& transport, int64_t now, CheckResult* result);
// "on" or "off", and the last check in decimal; both empty when not configured.
std::pair<std::string, std::string> settingsSummary(const Config& config, PrefsStore* store);
// "updates.auto:on" and "updates.auto:off"; true when it took the command.
bool applySettingCommand(const Config& config, PrefsStore* store, const std::string& id);

}  // namespace klshell::updates
