// What's New: the built-in release entries chosen for a platform and a
// language, and the seen version that makes the news of an update offered
// once (kept in the app setting "whats_new.seen").
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/program_version.h"

namespace klu::home {

using klu::kProgramVersion;
using klu::kProgramVersionNumber;

struct WhatsNewEntry {
  std::string version;
  uint32_t versionNumber = 0;
  bool notice = false;
  bool inEnglish = false;  // the asked language had no texts
  bool isNew = false;
  std::string title;
  std::string still;
  std::string alt;
  std::vector<std::string> lines;  // plain text
  std::vector<std::string> help;
};

// major * 10000 + minor * 100 + patch; false for an empty or malformed text
// or a minor or patch of 100 or more.
bool versionNumber(const std::string& text, uint32_t& number);

// The check's state for one run of the program.
struct WhatsNewCheck {
  bool ran = false;
  uint32_t seenMark = 0;  // the stored seen version when the check ran
  uint32_t pending = 0;   // newest noticed release not yet seen; 0 for none
};

// The entries to show, newest first, at most three. Platform 0 mac,
// 1 windows, 2 ipad, 3 web; `check` decides which are new (null: only the first).
std::vector<WhatsNewEntry> whatsNewEntries(unsigned platform, const char* language, const WhatsNewCheck* check);
std::vector<WhatsNewEntry> whatsNewEntries(unsigned platform, const char* language);

// The steps over a given state (the process-wide functions below use the run's own).
void checkWhatsNew(WhatsNewCheck& check, bool returningUser);
bool takeWhatsNew(WhatsNewCheck& check);
void dismissWhatsNew(WhatsNewCheck& check);

// Once per process; later calls do nothing.
void checkWhatsNew(bool returningUser);
bool hasWhatsNew();
// True once for a pending release, which then counts as seen.
bool takeWhatsNew();
void dismissWhatsNew();

}  // namespace klu::home
