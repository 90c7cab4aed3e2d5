// The settings sheet's state: its constructor and small slots, the shell's
// facts, the event queue, switching sections, revealing a row, the search
// query and the end of its text entry; and the row filter and value texts.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "project/app_settings/app_settings.h"
#include "support/fnv1a.h"
#include "support/l10n/l10n.h"
#include "support/l10n/localised_dates.h"
#include "ui/account/account_surface.h"
#include "ui/account/age_signals.h"
#include "ui/publish/publish_client.h"
#include "ui/commands/command_table.h"
#include "ui/commands/shortcuts.h"
#include "ui/settings/settings_sheet.h"
#include "ui/settings/settings_texts.h"

namespace klu {

using settings::CatalogueEntry;
using settings::RowKind;

// Keeps what the settings sheet shows in step with the shell, the person and the account. The
// shell hands in facts through setInfo, and rowShown and targetText read them to decide which rows
// appear and what they say. The section changes in showSection, which also drops the search and a
// reveal, so revealKey and openResult call it first and mark their row afterwards. Events wait in
// a queue that postEvent fills and nextEvent drains. State changes raise relayout and redraw
// instead of drawing. The constructor starts exportMark at the current export count.
SettingsSheet::SettingsSheet() { exportMark = account_state_block()->surface.exportCount; }

const char* SettingsSheet::title() { return sheetText("Settings"); }

// The account section shows the account, what this device shared and the
// age answer: a change of any of them shows at once.
bool SettingsSheet::accountShownChanged() const {
  // The revisions count only while the account section is open, so a change made behind another
  // section asks for no frame.
  return section == settings::kSectionAccount &&
         (account_revision() != accountRevision || share_record_revision() != shareRevision ||
          age_revision() != ageRevision);
}

// A row being revealed keeps asking for frames until revealedKey is emptied, which showSection and
// a non-empty query both do.
bool SettingsSheet::wantsFrame() { return accountShownChanged() || !revealedKey.empty(); }

void SettingsSheet::postEvent(int kind, const std::string& text) { events.push_back({kind, text}); }

// Hands out the oldest event, or returns false and leaves out untouched when none waits. The text
// is moved out of the queue, and lastEventText then keeps its own copy that lasts after the event
// is popped.
bool SettingsSheet::nextEvent(Event* out) {
  if (events.empty()) return false;
  *out = std::move(events.front());
  events.pop_front();
  lastEventText = out->text;
  return true;
}

// An index out of range, or a section this platform does not show, falls back to the general
// section, so callers must look at section afterwards if they need to know where they landed.
void SettingsSheet::showSection(int shown, bool drilled) {
  if (shown < 0 || shown >= int(settings::kSectionCount) || !settings::sectionShown(unsigned(shown), platform))
    shown = settings::kSectionGeneral;
  // Showing the section that is already open posts no event and keeps the account visit, but still
  // closes the search, drops the reveal and scrolls to the top.
  if (shown != section) {
    resetAccountVisit();
    section = shown;
    postEvent(kSheetEventSection, settings::sectionAt(unsigned(shown)).id);
  }
  drilledIn = drilled;
  searchActive = false;
  revealedKey.clear();
  scrollTo(0);
  relayout = redraw = 1;
}

// Skips sections hidden on this platform and does not wrap: from section 3 a step of -1 tries 2, 1
// and 0 in turn, and if none is shown nothing changes.
void SettingsSheet::stepSection(int step) {
  for (int s = section + step; s >= 0 && s < int(settings::kSectionCount); s += step) {
    if (settings::sectionShown(unsigned(s), platform)) {
      showSection(s, true);
      return;
    }
  }
}

// Returns false for an unknown key before anything moves. For a known key the section is switched
// first, so a false after that still leaves the sheet on the new section.
bool SettingsSheet::revealKey(const char* key) {
  const int index = settings::entryIndexOf(key);
  if (index < 0) return false;
  const CatalogueEntry& e = settings::entryAt(unsigned(index));
  showSection(e.section, true);
  // showSection may have fallen back to the general section, hence the comparison; the row itself
  // can also be hidden by platform or by rowShown.
  if (section != e.section || !e.onPlatform(platform) || !rowShown(unsigned(index))) return false;
  revealedKey = e.id;
  revealStart = -1;
  revealPending = true;
  return true;
}

void SettingsSheet::setQuery(const std::string& text) {
  // Only a changed text sends the selection back to the first result, so committing the same query
  // again keeps the chosen one.
  if (text != query) selectedResult = 0;
  query = text;
  searchActive = !text.empty();
  if (!text.empty()) revealedKey.clear();
  relayout = redraw = 1;
}

// Opens a hit by its index in results; an index past the end is ignored. A hit with a negative
// entry stands for a whole section, so it ends after the switch with no row to reveal and no
// result event.
void SettingsSheet::openResult(unsigned index) {
  if (index >= results.size()) return;
  selectedResult = index;
  const SettingsSearchHit hit = results[index];
  showSection(hit.section, true);
  if (hit.entry < 0) return;
  std::string id = settings::entryAt(unsigned(hit.entry)).id;
  // Stored before the dot is replaced below, because the reveal uses the entry's own id. The event
  // carries the other form: "ai.allowed" goes out as "ai#allowed".
  revealedKey = id;
  revealStart = -1;
  revealPending = true;
  const size_t dot = id.find('.');
  if (dot != std::string::npos) id[dot] = '#';
  postEvent(kSheetEventResult, id);
}

// A paste replaces the whole query and counts only while the search field is being edited; a null
// text empties the query.
void SettingsSheet::paste(const char* text, unsigned length) {
  if (!searchEditing) return;
  setQuery(text ? std::string(text, length) : std::string());
}

// On a narrow sheet a drilled-in section covers the results, even while the query is still active.
bool SettingsSheet::showingResults() const {
  return searchActive && settings::isSearchable(query.c_str()) && !(narrow && drilledIn);
}

// Ends the search entry. A how of 2 clears the query, 0 goes on to open a result, and other values
// just keep the text.
void SettingsSheet::onTextInput(const char* text, int how) {
  searchEditing = false;
  relayout = redraw = 1;
  const std::string typed = text ? text : "";
  if (how == 2) {
    if (!query.empty() || !typed.empty()) {
      // The search takes the focus again only if there was something to clear; with an empty field
      // the entry simply ends.
      setQuery("");
      focusSearch = true;
    }
    return;
  }
  setQuery(typed);
  if (how != 0 || !searchActive) return;
  if (!settings::isSearchable(query.c_str()) || (narrow && drilledIn)) return;
  // The search runs again here, so results match the text just committed and not an earlier
  // layout's list. A selection beyond the new list falls back to the first hit, and no hits turn
  // into a help search command.
  results = settings::search(query.c_str(), platform, rowFilter, this);
  if (results.empty()) {
    postEvent(kSheetEventCommand, "help.search:" + query);
    return;
  }
  openResult(selectedResult < results.size() ? selectedResult : 0);
}

// Takes one named fact from the shell, with null read as empty. An unknown name returns false and
// asks for no new layout.
bool SettingsSheet::setInfo(const char* name, const char* value) {
  const std::string n = name ? name : "";
  const std::string v = value ? value : "";
  if (n == "version") {
    version = v;
  } else if (n == "projects-folder") {
    projectsFolder = v;
  } else if (n == "projects-saved") {
    projectsSaved = v.empty() ? -1 : int(std::strtol(v.c_str(), nullptr, 10));
  } else if (n == "updates-auto") {
    // Three states: -1 for not told, 1 for "on" or "1", 0 for anything else. rowShown hides the
    // update rows at -1 and shows the note instead.
    updatesAuto = v.empty() ? -1 : (v == "on" || v == "1") ? 1 : 0;
  } else if (n == "updates-checked") {
    updatesChecked = v.empty() ? 0 : std::strtod(v.c_str(), nullptr);
  } else if (n == "updates-checking") {
    updatesChecking = v == "1";
  } else if (n == "ai-status") {
    aiStatus = v;
  } else if (n == "ai-address") {
    aiAddress = v;
  } else if (n == "ai-allowed") {
    allowedApps.clear();
    size_t start = 0;
    // One app a line, with a tab before its number. "App\t5\nB" gives App with 5 and B with 0;
    // lines without a name are skipped. Moving start past the end of the text stops the loop.
    while (start < v.size()) {
      size_t end = v.find('\n', start);
      if (end == std::string::npos) end = v.size();
      const std::string line = v.substr(start, end - start);
      start = end + 1;
      const size_t tab = line.find('\t');
      AllowedApp app{line.substr(0, tab), tab == std::string::npos ? 0 : std::strtod(line.c_str() + tab + 1, nullptr)};
      if (!app.name.empty()) allowedApps.push_back(app);
    }
  } else {
    return false;
  }
  relayout = redraw = 1;
  return true;
}

void SettingsSheet::open(const char* target) {
  const std::string t = target ? target : "";
  // Only a target with a dot or a hash is looked up as a row; one that is not found there is tried
  // as a section below.
  const int entry = t.find_first_of(".#") != std::string::npos ? settings::entryIndexOf(target) : -1;
  if (entry >= 0) {
    revealKey(target);
  } else {
    const int s = settings::sectionIndexOf(target);
    showSection(s < 0 ? settings::kSectionGeneral : s, true);
  }
  // Opening is the shell's own doing, so the section event it has just caused is dropped, along
  // with whatever else was waiting.
  events.clear();
}

const char* SettingsSheet::sectionId() const {
  if (narrow && !drilledIn) return "";
  return settings::sectionAt(unsigned(section)).id;
}

// The plain function that the search takes as its filter; the pointer must be the SettingsSheet
// itself, as onTextInput passes it.
bool SettingsSheet::rowFilter(unsigned entry, void* sheet) {
  return static_cast<const SettingsSheet*>(sheet)->rowShown(entry);
}

bool SettingsSheet::rowShown(unsigned index) const {
  const CatalogueEntry& e = settings::entryAt(index);
  const std::string_view id = e.id;
  if (e.kind == RowKind::Updates) return updatesAuto >= 0;
  if (e.section == settings::kSectionUpdates && e.kind == RowKind::Note) return updatesAuto < 0;
  // While the age answer blocks the account, "account.younger" is the only row of the section;
  // otherwise it is the only one left out.
  if (e.section == settings::kSectionAccount) return (id == "account.younger") == age_blocked();
  if (id.rfind("general.projects", 0) == 0) return !projectsFolder.empty();
  // Two rows stay visible with AI off, so that it can be turned on again; the others need it on,
  // and the allowed list also needs an app in it.
  if (e.section == settings::kSectionAi) {
    if (id == "ai.enabled" || id == "ai.stays") return true;
    if (!settings::isOn(settings::kAiEnabled)) return false;
    if (id == "ai.allowed") return !allowedApps.empty();
  }
  // The maker's addresses that the shell did not give are not shown.
  if (e.kind == RowKind::Link && !e.target) return !settings::aboutTarget(e, maker).empty();
  return true;
}

std::string SettingsSheet::historyMemoryText(int megabytes) {
  char buffer[32];
  const L10nArg arg{"size", true, "", megabytes};
  l10n_format(buffer, sizeof buffer, sheetText("{size} MB"), &arg, 1);
  return buffer;
}

std::string SettingsSheet::rowValueText(unsigned index) const {
  const CatalogueEntry& e = settings::entryAt(index);
  const int value = e.setting >= 0 ? settings::value(unsigned(e.setting)) : 0;
  switch (e.kind) {
    case RowKind::Toggle:
      return sheetText(value ? "On" : "Off");
    case RowKind::Segmented:
    case RowKind::Menu:
      // A stored value outside the entry's choices gives an empty text instead of reading past the
      // list.
      return value >= 0 && unsigned(value) < e.choiceCount() ? sheetText(e.choices[value]) : "";
    case RowKind::Stepper: {
      // The history memory has its own unit; any other stepper is shown as the code font size.
      if (e.setting == int(settings::kHistoryMemory)) return historyMemoryText(settings::historyMemoryMB());
      char buffer[32];
      const L10nArg arg{"size", true, "", settings::codeFontSize(touch)};
      l10n_format(buffer, sizeof buffer, sheetText("{size} pt"), &arg, 1);
      return buffer;
    }
    case RowKind::Slider: {
      char buffer[16];
      std::snprintf(buffer, sizeof buffer, "%d %%", value);
      return buffer;
    }
    case RowKind::Value:
    case RowKind::Updates:
      return targetText(e.target);
    default:
      return "";
  }
}

std::string SettingsSheet::targetText(const char* target) const {
  const std::string t = target ? target : "";
  const std::string shownVersion = version.empty() ? "—" : version;
  if (t == "version") return shownVersion;
  if (t == "updates") {
    char buffer[1024];
    const L10nArg versionArg{"version", false, shownVersion.c_str(), 0};
    // setInfo stores 0 for an empty time, which reads here as not checked yet.
    if (updatesChecked <= 0) {
      l10n_format(buffer, sizeof buffer, sheetText("Version {version} · not checked yet"), &versionArg, 1);
      return buffer;
    }
    char when[128];
    l10n_format_days_ago(updatesChecked, now > 0 ? now : double(std::time(nullptr)), when, sizeof when);
    const L10nArg args[2] = {versionArg, {"when", false, when, 0}};
    l10n_format(buffer, sizeof buffer, sheetText("Version {version} · checked {when}"), args, 2);
    return buffer;
  }
  if (t == "projects-folder") return projectsFolder;
  if (t == "ai-address") return aiAddress.empty() ? "—" : aiAddress;
  if (t == "ai-status") {
    if (aiStatus == "waiting") return sheetText("Waiting for an AI app");
    if (aiStatus == "failed") return sheetText("Couldn't start");
    if (aiStatus.rfind("connected:", 0) == 0) {
      char buffer[1024];
      // Ten is the length of "connected:", so "connected:A, B" leaves "A, B" for the sentence.
      const std::string apps = aiStatus.substr(10);
      const L10nArg arg{"apps", false, apps.c_str(), 0};
      l10n_format(buffer, sizeof buffer, sheetText("Connected to {apps}"), &arg, 1);
      return buffer;
    }
    return sheetText("Off");
  }
  if (t == "run-keys") {
    const int row = commandIndex("run.run");
    if (row < 0) return "";
    Growable<char> out;
    // The mask keeps the platform index between 0 and 3.
    formatShortcut(commandAt(unsigned(row)).platforms[platform & 3].shortcut, unsigned(platform), true, &out);
    return out.count ? std::string(out.data) : std::string();
  }
  return "";
}

}  // namespace klu
