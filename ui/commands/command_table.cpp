/*
 * Answers look-ups on the rows that commandRows() supplies, by row number or by id. Labels are
 * translated through a hashed text key, with the table's English passed along as the fallback, and
 * availability joins the row's own flag with the account switch. Row and platform numbers are
 * checked against their bounds before they index a table.
 */
#include "ui/commands/command_table.h"

#include <cstdio>
#include <cstring>
#include <string_view>

#include "support/fnv1a.h"
#include "support/l10n/l10n.h"
#include "ui/account/account_feature.h"

namespace klu {

namespace {

constexpr const char* kPlatformNames[] = {"mac", "windows", "ipad", "web"};

// Looks up a text under the key "cmd." + id (+ "." + platform name).
const char* lookupUnderKey(const char* id, const char* platform, const char* english) {
  char key[96];
  int n = platform ? std::snprintf(key, sizeof key, "cmd.%s.%s", id, platform)
                   : std::snprintf(key, sizeof key, "cmd.%s", id);
  if (n < 0) return english;
  // snprintf returns the length it wanted, so a longer key is cut to the 95 bytes really in the
  // buffer.
  size_t length = static_cast<size_t>(n) < sizeof key ? static_cast<size_t>(n) : sizeof key - 1;
  return l10n_lookup(fnv1a64(std::string_view(key, length)), english);
}

}  // namespace

unsigned commandCount() {
  unsigned n;
  commandRows(&n);
  return n;
}

const CommandInfo& commandAt(unsigned row) {
  unsigned n;
  const CommandInfo* rows = commandRows(&n);
  // Row 0 stands in for a bad row, so the table must hold at least one.
  return rows[row < n ? row : 0];
}

int commandIndex(const char* id) {
  if (!id) return -1;
  unsigned n;
  const CommandInfo* rows = commandRows(&n);
  for (unsigned i = 0; i < n; ++i) {
    if (std::strcmp(rows[i].id, id) == 0) return static_cast<int>(i);
  }
  return -1;
}

const char* commandLabel(unsigned row) {
  if (row >= commandCount()) return "";
  const CommandInfo& c = commandAt(row);
  return lookupUnderKey(c.id, nullptr, c.label);
}

const char* commandMenuLabel(unsigned row, unsigned platform) {
  if (row >= commandCount() || platform >= kPlatformCount) return "";
  const CommandInfo& c = commandAt(row);
  const char* override = c.platforms[platform].labelOverride;
  if (!override) return commandLabel(row);
  // An override has its own text key, such as "cmd.file.save.mac", apart from the row's
  // "cmd.file.save".
  return lookupUnderKey(c.id, kPlatformNames[platform], override);
}

const char* commandHiddenBy(const char* id) {
  if (!id) return nullptr;
  // The account switch hides exactly one of the two: publish when off, share when on.
  bool account = account_feature_on();
  if (std::strcmp(id, "file.publish") == 0 && !account) return "account";
  if (std::strcmp(id, "file.share") == 0 && account) return "account";
  return nullptr;
}

bool commandAvailable(unsigned row, unsigned platform) {
  if (row >= commandCount() || platform >= kPlatformCount) return false;
  const CommandInfo& c = commandAt(row);
  return !commandHiddenBy(c.id) && c.platforms[platform].availability == 1;
}

bool commandPlacedIn(unsigned row, unsigned platform, const char* placement) {
  if (row >= commandCount() || platform >= kPlatformCount || !placement) return false;
  const char* list = commandAt(row).platforms[platform].placements;
  if (!list) return false;
  std::string_view rest(list), wanted(placement);
  while (true) {
    size_t cut = rest.find("; ");
    // Compares whole entries, so "menu" does not match "menubar"; at the last entry cut is npos
    // and substr takes the rest.
    if (rest.substr(0, cut) == wanted) return true;
    if (cut == std::string_view::npos) return false;
    rest.remove_prefix(cut + 2);
  }
}

const char* shareCommandId() { return commandHiddenBy("file.share") ? "file.publish" : "file.share"; }

const char* platformName(unsigned platform) { return platform < kPlatformCount ? kPlatformNames[platform] : ""; }

}  // namespace klu
