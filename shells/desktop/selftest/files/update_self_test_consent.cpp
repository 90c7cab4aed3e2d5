// The update self-test's second group: when the updater asks the person,
// when it checks on its own, what it keeps in the shell's prefs, what it
// tells the settings sheet, which commands it takes, and which old
// installers it removes. The steps share one prefs record, each changing it.
#include <functional>
#include <map>

#include "shells/desktop/base/prefs_store.h"
#include "shells/desktop/selftest/files/update_self_test_run.h"
#include "shells/desktop/updates/update_state.h"
#include "shells/desktop/updates/window_updates.h"
#include "shells/platform/files/file_posix.h"

namespace klshell {
namespace {

using namespace updates;

// 14 October 2026, 17:46:40 UTC.
constexpr int64_t T = 1792000000;

using Description = std::map<std::string, std::string>;

// Later callbacks with the same key overwrite earlier ones, so the map holds one value a key. It
// is a snapshot: the checks call this again after each command to see the new state.
Description describe(const WindowUpdates& updater) {
  Description d;
  updater.describeSettings([&d](const char* key, const char* value) { d[key] = value; });
  return d;
}

// Each entry as key, "=", value and a blank, in key order.
std::string joinSettings(const Description& d) {
  std::string text;
  for (const auto& [key, value] : d) text += key + "=" + value + " ";
  return text;
}

// An absent key gives "(none)", which keeps it apart from a key told with an empty value. The
// check for a build with no updater depends on that difference.
std::string value(const Description& d, const char* key) {
  auto it = d.find(key);
  return it == d.end() ? "(none)" : it->second;
}

// One prefs record runs through the steps as time moves forward, so they can't be reordered: the
// unanswered question, the no, the yes, the first check, the skip and the failed check each start
// from what the step before left behind.
void checkConsentAndTiming(UpdateSelfTestRun& run, PrefsStore& prefs) {
  Checks& c = run.checks;
  Transport& t = *run.transport;
  // The feed may have served requests before this group, so the checks compare with this count
  // instead of with zero.
  const size_t start = run.requests();
  CheckResult result;
  c.check("first launch: nothing asked, nothing checked", noteLaunch(run.config, &prefs, T) == kLaunchNothing);
  c.check("never asked: no automatic request", !checkIfDue(run.config, &prefs, t, T, &result) && run.requests() == start);
  c.check("second launch: asked whether to check automatically", noteLaunch(run.config, &prefs, T) == kLaunchAsk);
  c.check("not answered: asked again at the next launch", noteLaunch(run.config, &prefs, T + 10) == kLaunchAsk);
  setAutomatic(&prefs, false);
  c.check("said no: never asked again, no request",
          noteLaunch(run.config, &prefs, T + 20) == kLaunchNothing && !checkIfDue(run.config, &prefs, t, T + 20, &result) &&
              run.requests() == start);
  // 1792432000 is T + 432000, five days on: the no has to outlast the daily interval.
  c.check("said no: still nothing days later", noteLaunch(run.config, &prefs, 1792432000) == kLaunchNothing);
  setAutomatic(&prefs, true);
  c.check("said yes: a check is due", noteLaunch(run.config, &prefs, T + 30) == kLaunchCheckDue);
  const bool ran = checkIfDue(run.config, &prefs, t, T + 30, &result);
  c.check("said yes: one automatic request, 26.8.0 offered",
          ran && result.kind == kCheckOffered && result.item.shortVersion == "26.8.0" && run.requests() == start + 1);
  // Taken after the one automatic request, so the next check proves that an hour later nothing
  // more reached the feed.
  const size_t afterCheck = run.requests();
  c.check("an hour later: not due, no request",
          noteLaunch(run.config, &prefs, T + 3600) == kLaunchNothing &&
              !checkIfDue(run.config, &prefs, t, T + 3600, &result) && run.requests() == afterCheck);
  // The check ran at T + 30, and 1792086430 is T + 30 + 86400, exactly one day after it. This
  // tests the edge: a full day counts as due.
  c.check("a day later: due again", noteLaunch(run.config, &prefs, 1792086430) == kLaunchCheckDue);
  c.check("not skipped: the automatic offer shown", isNotSkipped(&prefs, run.itemA));
  skipVersion(&prefs, run.itemA);
  // A copy that differs from itemA in its build alone, so a different answer for it can come only
  // from the build number.
  Item next = run.itemA;
  next.build = 102;
  c.check("Skip This Version: 101 not offered automatically, 102 would be",
          !isNotSkipped(&prefs, run.itemA) && isNotSkipped(&prefs, next));
  // Reads the file itself instead of asking the store, which proves the answers reached the disk.
  // The searches match the text exactly, including the blank after each colon, so a change in how
  // the JSON is written fails here.
  const std::string text = readFileText(run.path("prefs") + "/updates.json");
  c.check("kept in the shell's prefs (updates.json in the test's folder)",
          text.size() > 16 && text.find("\"automatic\": true") != std::string::npos &&
              text.find("\"skipped\": 101") != std::string::npos,
          text);
  // 1792172830 is two days after the check at T + 30, so a check is due and checkIfDue returns
  // true even though the feed file is missing. One minute later a check must still be due: a
  // failed request doesn't use up the day.
  const bool failed = checkIfDue(run.withFeed("missing.xml"), &prefs, t, 1792172830, &result);
  c.check("no answer: checked again at the next launch",
          failed && result.kind == kCheckNetwork && noteLaunch(run.config, &prefs, 1792172890) == kLaunchCheckDue);
}

void checkSettingsRows(UpdateSelfTestRun& run) {
  Checks& c = run.checks;
  const std::string settingsFolder = run.path("prefs-settings");
  const std::string builtInFolder = run.path("prefs-built-in");
  // Records left by an earlier run would break the "never asked" checks, so both folders are
  // emptied before a store is opened on them.
  for (const std::string& f : {settingsFolder, builtInFolder}) {
    ensureFolder(f);
    deleteFolderFiles(f);
  }
  PrefsStore settings(settingsFolder);
  int told = 0;
  {
    WindowUpdates u1(&settings, run.config);
    // Counts how often the updater reports a change. The switch going on and then off must bring
    // it to exactly 2, with nothing added by the automatic check or by refused commands.
    u1.changed = [&told] { ++told; };
    Description d = describe(u1);
    c.check("never asked: the row shown, Check automatically off, never checked, Check Now ready",
            d.size() == 3 && value(d, "updates-auto") == "off" && value(d, "updates-checked") == "0" &&
                value(d, "updates-checking") == "0",
            joinSettings(d));
    bool took = u1.handleCommand("updates.auto:on");
    d = describe(u1);
    c.check("the switch on: the person's yes in the updater's own prefs, Settings told again",
            took && told == 1 && readState(&settings).automatic == 1 && value(d, "updates-auto") == "on",
            joinSettings(d));
    // Without the yes, the first launch would do nothing and the second would ask. Both use the
    // same time and no check runs between them, so both must find the check due.
    const int first = noteLaunch(run.config, &settings, 1793966400);
    const int second = noteLaunch(run.config, &settings, 1793966400);
    c.check("said yes in Settings: the second launch's question never asked, the daily check due",
            first == kLaunchCheckDue && second == kLaunchCheckDue);
    CheckResult result;
    const bool ran = checkIfDue(run.config, &settings, *run.transport, 1793966400, &result);
    d = describe(u1);
    c.check("after the automatic check: its time is the row's last check",
            ran && result.kind == kCheckOffered && value(d, "updates-checked") == "1793966400", joinSettings(d));
    took = u1.handleCommand("updates.auto:off");
    d = describe(u1);
    // 1794139200 is two days after the last check, so only the switch being off can explain that
    // nothing is due.
    c.check("the switch off: no automatic check, days later still none",
            took && told == 2 && readState(&settings).automatic == 0 && value(d, "updates-auto") == "off" &&
                noteLaunch(run.config, &settings, 1794139200) == kLaunchNothing,
            joinSettings(d));
    // One command has the row's name with an unknown value, the other a different name. Both must
    // be refused, with the count and the stored answer left as they were.
    const bool refused = !u1.handleCommand("updates.auto:maybe") && !u1.handleCommand("app.check-updates");
    c.check("another command: not the row's, nothing changed",
            refused && told == 2 && readState(&settings).automatic == 0);
    PrefsStore builtIn(builtInFolder);
    const size_t before = run.requests();
    WindowUpdates u2(&builtIn, builtInConfig());
    d = describe(u2);
    // The one row must be present with an empty value: a missing key would read "(none)" and fail.
    const bool none = d.size() == 1 && value(d, "updates-auto").empty() && !u2.handleCommand("updates.auto:on") &&
                      !u2.handleCommand("updates.check-now");
    c.check("no updater: its commands refused, no prefs written, no request",
            none && builtIn.read("updates").empty() && run.requests() == before, joinSettings(d));
  }
}

// Needs the installers of builds 101 and 102 already in the downloads folder. The count of exactly
// 1 shows that the one for 101 was there and was the only file removed.
void checkOldInstallers(UpdateSelfTestRun& run) {
  const std::string downloads = run.path("downloads");
  const std::string ours = "not ours";
  writeFileSafely(downloads + "/keep.txt", ours.data(), ours.size(), nullptr);
  Config running = run.config;
  // Pretends the update to 101 has been installed. An installer for the running build itself
  // counts as old, while a newer one stays.
  running.build = 101;
  const unsigned removed = removeOldInstallers(running);
  run.checks.check("build 101 running: its installer removed; 102's and other files kept",
                   removed == 1 && !pathExists(downloads + "/Kelto-Setup-101.run") &&
                       pathExists(downloads + "/Kelto-Setup-102.run") && pathExists(downloads + "/keep.txt"),
                   std::to_string(removed));
}

}  // namespace

// The prefs folder isn't emptied here, and the first check expects a record in which nobody has
// been asked, so it must hold no updater record when this is called.
void runUpdateConsentChecks(UpdateSelfTestRun& run) {
  PrefsStore prefs(run.path("prefs"));
  checkConsentAndTiming(run, prefs);
  checkSettingsRows(run);
  checkOldInstallers(run);
}

}  // namespace klshell
