// A package's entries that opening it could not read (names that differ only
// by case, names with control characters, entries too large or damaged):
// the person is told which and why, and each one is written back into the
// package byte for byte by every save, so nothing leaves it unasked. When
// they cannot be carried over, a save over the package is refused instead.
#include "shells/desktop/base/paths.h"
#include "shells/desktop/session/session_project.h"
#include "shells/desktop/session/unread_entries.h"
#include "ui/c_interface/game/klu_game_files.h"

namespace klshell {
namespace {

bool holds(KLUGame* game, const std::string& name) {
  int length = 0;
  return klu_game_file(game, name.c_str(), &length) != nullptr;
}

}  // namespace

bool takeUnreadEntries(KLUGame* game, const std::vector<uint8_t>& package, std::vector<klu::RawZipEntry>& out) {
  return klu::takeRawZipEntries(package.data(), package.size(),
                                [game](const std::string& name) { return !holds(game, name); }, out);
}

std::vector<uint8_t> archiveWithUnread(KLUGame* game, const uint8_t* bytes, size_t size,
                                       const std::vector<klu::RawZipEntry>& unread) {
  std::vector<klu::RawZipEntry> kept;
  for (const klu::RawZipEntry& entry : unread)
    if (!holds(game, entry.name)) kept.push_back(entry);
  return klu::appendRawZipEntries(std::vector<uint8_t>(bytes, bytes + size), kept);
}

void ProjectSession::noteUnreadEntries(const std::vector<uint8_t>& package) {
  droppedOnOpen.clear();
  unreadEntries_.clear();
  unreadKept_ = true;
  for (unsigned i = 0, n = klu_game_dropped_count(game); i < n; ++i) {
    const char* name = klu_game_dropped_name(game, i);
    const char* reason = klu_game_dropped_reason(game, i);
    droppedOnOpen.push_back({name ? name : "", reason ? reason : ""});
  }
  if (droppedOnOpen.empty()) return;
  unreadFrom_ = place;
  unreadKept_ = takeUnreadEntries(game, package, unreadEntries_);
}

bool ProjectSession::withUnreadEntries(const std::string& path, const uint8_t* bytes, size_t size,
                                       std::vector<uint8_t>& out, std::string* error) {
  out.clear();
  unreadRefused_ = false;
  if (droppedOnOpen.empty()) return true;
  if (unreadKept_) out = archiveWithUnread(game, bytes, size, unreadEntries_);
  // Entries that cannot be carried stay in the package they came from: only a save over it is refused.
  if (!out.empty() || !samePath(path, unreadFrom_)) return true;
  unreadRefused_ = true;
  if (error) *error = "it holds entries Kelto couldn't read, which saving over it would lose: use File \xE2\x80\xBA Save As\xE2\x80\xA6";
  return false;
}

bool ProjectSession::savingOverLosesUnread() const { return unreadRefused_ && samePath(place, unreadFrom_); }

}  // namespace klshell
