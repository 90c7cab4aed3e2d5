/*
 * Keeps the updater's record in the preferences store and answers from it whether to ask, check or
 * offer. The setters read the whole record, change one field and write it all back, so the other
 * fields survive. readState starts from the defaults and takes over a field only when it has the
 * expected JSON type, so one mistyped field does not spoil the rest. noteLaunch only decides what
 * a start calls for, while checkIfDue also runs the check, on the calling thread.
 */
#include "shells/desktop/updates/update_state.h"

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>

#include "shells/desktop/base/prefs_store.h"
#include "support/json/json_value.h"

namespace klshell::updates {
namespace {

constexpr const char* kKey = "updates";

// A number truncated toward zero, below 1 read as 0, kept within what the field holds.
double wholeAtLeastZero(double n, double most) {
  // The negated test makes NaN give 0 as well. With a most of 2, 7.9 gives 2 and 1.9 gives 1; -3
  // and 0.5 give 0.
  if (!(n >= 1)) return 0;
  return std::trunc(std::min(n, most));
}

// A clock set back to before the last check counts as due, otherwise checks would stop until it
// caught up. With lastCheck 1000, a now of 87399 is not due and 87400 is.
bool due(const State& s, int64_t now) { return now < s.lastCheck || now - s.lastCheck >= kDay; }

}  // namespace

State readState(PrefsStore* store) {
  State s;
  JsonValue value;
  if (store == nullptr || !store->readJson(kKey, value) || value.type != JsonValue::kObject) return s;
  if (const JsonValue* a = klu::jsonMember(value, "automatic"); a && a->type == JsonValue::kBool)
    s.automatic = a->boolean ? 1 : 0;
  // The cap 9.2e18 lies just below the int64_t maximum, and 1.8e19 for skipped just below the
  // uint64_t one, so neither cast can overflow.
  if (const JsonValue* n = klu::jsonMember(value, "lastCheck"); n && n->type == JsonValue::kNumber)
    s.lastCheck = int64_t(wholeAtLeastZero(n->number, 9.2e18));
  if (const JsonValue* n = klu::jsonMember(value, "launches"); n && n->type == JsonValue::kNumber)
    s.launches = int(wholeAtLeastZero(n->number, 2));
  if (const JsonValue* n = klu::jsonMember(value, "skipped"); n && n->type == JsonValue::kNumber)
    s.skipped = uint64_t(wholeAtLeastZero(n->number, 1.8e19));
  return s;
}

std::string stateText(const State& state) {
  std::string text = "{";
  // An unanswered -1 is left out, and readState then gives -1 again.
  if (state.automatic == 0 || state.automatic == 1)
    text += state.automatic == 1 ? "\"automatic\": true, " : "\"automatic\": false, ";
  char rest[128];
  std::snprintf(rest, sizeof rest, "\"lastCheck\": %" PRId64 ", \"launches\": %u, \"skipped\": %" PRIu64 "}\n",
                state.lastCheck, unsigned(state.launches), state.skipped);
  return text + rest;
}

void writeState(PrefsStore* store, const State& state) {
  if (store) store->write(kKey, stateText(state));
}

int noteLaunch(const Config& config, PrefsStore* store, int64_t now) {
  if (!isConfigured(config)) return kLaunchNothing;
  State s = readState(store);
  // From the second start on ask stays true, so the question returns at each start until it is
  // answered. A null store reads launches as 0 every time and so never asks.
  bool ask = true;
  if (s.launches < 2) {
    // The first start never asks: the second one does.
    ask = s.launches == 1;
    ++s.launches;
    writeState(store, s);
  }
  if (s.automatic == -1) return ask ? kLaunchAsk : kLaunchNothing;
  if (s.automatic == 1) return due(s, now) ? kLaunchCheckDue : kLaunchNothing;
  return kLaunchNothing;
}

void setAutomatic(PrefsStore* store, bool on) {
  State s = readState(store);
  s.automatic = on ? 1 : 0;
  writeState(store, s);
}

void setLastCheck(PrefsStore* store, int64_t when) {
  State s = readState(store);
  s.lastCheck = when;
  writeState(store, s);
}

// Only the very build that was skipped is held back; a later one is offered again.
bool isNotSkipped(PrefsStore* store, const Item& item) { return item.build != readState(store).skipped; }

void skipVersion(PrefsStore* store, const Item& item) {
  State s = readState(store);
  s.skipped = item.build;
  writeState(store, s);
}

bool checkIfDue(const Config& config, PrefsStore* store, Transport& transport, int64_t now, CheckResult* result) {
  if (!isConfigured(config)) return false;
  const State s = readState(store);
  if (s.automatic != 1 || !due(s, now)) return false;
  CheckResult r = checkFeed(config, transport, nullptr);
  // A check that did not reach the server leaves the next start due.
  if (r.kind != kCheckNetwork) setLastCheck(store, now);
  if (result) *result = std::move(r);
  return true;
}

std::pair<std::string, std::string> settingsSummary(const Config& config, PrefsStore* store) {
  if (!isConfigured(config)) return {};
  const State s = readState(store);
  char checked[24];
  std::snprintf(checked, sizeof checked, "%" PRId64, s.lastCheck < 1 ? int64_t(0) : s.lastCheck);
  return {s.automatic == 1 ? "on" : "off", checked};
}

bool applySettingCommand(const Config& config, PrefsStore* store, const std::string& id) {
  if (!isConfigured(config)) return false;
  if (id != "updates.auto:on" && id != "updates.auto:off") return false;
  setAutomatic(store, id == "updates.auto:on");
  return true;
}

}  // namespace klshell::updates
