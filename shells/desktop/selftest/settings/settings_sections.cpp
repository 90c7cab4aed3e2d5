// The settings self-test's second group: elements of the app settings sheet
// pressed by their ids, each change seen at once in the running program and
// in settings.json: the editor's brackets and font size, the appearance and
// the language, pausing in the background and the history memory.
#include <cstdio>
#include <cstdlib>

#include "shells/desktop/base/settings_file.h"
#include "shells/desktop/base/shell_json.h"
#include "shells/desktop/base/language.h"
#include "shells/desktop/base/machine_facts.h"
#include "shells/desktop/selftest/settings/settings_self_test.h"
#include "shells/desktop/session/session_project.h"
#include "shells/desktop/window/app_window.h"
#include "shells/desktop/window/command_routing.h"
#include "shells/platform/files/file_posix.h"
#include "shells/platform/processes/process_facts.h"
#include "ui/c_interface/klu_app.h"
#include "ui/c_interface/game/klu_game_run.h"
#include "ui/c_interface/klu_views.h"
#include "ui/view/text_state.h"

namespace klshell {
namespace {

constexpr uint64_t kGiB = uint64_t(1) << 30;

// Holds references only, so the SettingsRun must outlive it; d is that run's own driver. The
// Settings window and the session are looked up at each call, not stored, and may be null.
struct Sections {
  SettingsRun& run;
  WindowDriver& d;
  unsigned frame = 0;  // the game clock's step, across the Game Preview checks

  // Read from disk at every call, so it shows what has been written so far, not what the core
  // holds.
  std::string settingsFile() const { return readFileText(settingsJsonPath(run.folder + "/prefs")); }
  // The member of the parsed settings.json; null when the file or the member is not there.
  bool member(const char* key, JsonValue& root, const JsonValue** out) const {
    // The found member is handed out as a pointer from the caller's root, so root must stay alive
    // while it is used, and parsing into the same root again ends the use of an earlier pointer.
    const std::string text = settingsFile();
    *out = parseJson(text.data(), text.size(), root) ? jsonMember(root, key) : nullptr;
    return *out != nullptr;
  }
  bool press(const std::string& key) { return pressSettingsNode(d.window, key); }
  AppWindow* settings() const { return d.window->settingsWindow(); }
  ProjectSession* session() const { return windowSession(d.window); }
  // Stands for the code's font size as laid out: the first shown code pane with a view decides,
  // and 0 means there was nothing to measure.
  float caretHeight() const {
    ProjectSession* s = session();
    if (s == nullptr) return 0;
    for (const PaneInfo& p : s->panes()) {
      if (p.viewKind != kViewCode || !p.shown || !p.view) continue;
      const KLUTextState* state = klu_view_text_state(p.view);
      return state ? state->caretHeight : 0;
    }
    return 0;
  }
  // The game advanced by `steps` frames of a thirtieth of a second.
  void advance(int steps) {
    ProjectSession* s = session();
    for (int i = 0; i < steps; ++i) {
      ++frame;
      // The time is worked out from the running frame number, so it goes on across calls: after
      // advance(11) the next call starts at frame 12, about 100.4. The extra microsecond a frame
      // keeps rounding from making a step shorter than a thirtieth.
      if (s && s->game) klu_game_update(s->game, 100 + frame * (1.0 / 30 + 0.000001));
    }
  }
  unsigned frames() const {
    ProjectSession* s = session();
    return s && s->game ? klu_game_frame_count(s->game) : 0;
  }
};

// Reads the leading digits and drops the rest, "17.5" giving 17; text without a number gives 0.
long wholeNumber(const std::string& text) { return std::strtol(text.c_str(), nullptr, 10); }

// The window's top rows as the person sees them: mostly dark.
bool drawnDark(AppWindow& window) {
  // Averages the brightness of the top 24 rows of an offscreen drawing, so it judges what is drawn
  // and not the window's dark flag. A failed drawing, or one lower than 24 rows, counts as not
  // dark.
  std::vector<uint32_t> rgba;
  int width = 0, height = 0;
  if (!window.renderOffscreen(&rgba, &width, &height) || width <= 0 || height < 24) return false;
  uint64_t sum = 0, count = 0;
  for (int y = 0; y < 24; ++y) {
    for (int x = 0; x < width; ++x) {
      const uint32_t p = rgba[size_t(y) * size_t(width) + size_t(x)];
      // The weights 3, 6 and 1 add up to 10, so a pixel's sum runs from 0 to 2550, and the lowest
      // byte is left out. A grey of 30 in all three channels gives 300.
      sum += ((p >> 24) & 0xFF) * 3 + ((p >> 16) & 0xFF) * 6 + ((p >> 8) & 0xFF);
      ++count;
    }
  }
  // 10 * 100 is an average brightness of 100 out of 255 on that tenfold scale: the grey of 300
  // passes, white at 2550 does not.
  return count > 0 && sum / count < 10 * 100;
}

void editor(Sections& s) {
  WindowDriver& d = s.d;
  ProjectSession* session = s.session();
  bool pane = false;
  if (session)
    for (const PaneInfo& p : session->panes()) pane = pane || (p.viewKind == kViewCode && p.shown && p.view);
  d.check("main.py in a code pane", pane);
  std::string detail;
  // The baseline with the setting untouched; without it the later "( +1, ) +0" would not show that
  // the switch made the difference.
  d.check("on by default: \"(\" typed into main.py closes itself", typeOpenBracket(session, detail), detail);
  d.check("Editor", s.press("settings.app.section.editor"));
  const bool off = s.press("settings.app.editor.brackets");
  d.check("Close brackets and quotes, off", off && settingText("kelto.closeBrackets") == "0");
  const bool closed = typeOpenBracket(s.session(), detail);
  d.check("live: \"(\" stays alone", !closed && detail == "( +1, ) +0", detail);
  // Has the settings written now, so the file can be read on the next lines without waiting for
  // the window's turns.
  d.window->applyPreferences();
  JsonValue root;
  const JsonValue* m = nullptr;
  d.check("written as false", s.member("kelto.closeBrackets", root, &m) && m->type == JsonValue::kBool && !m->boolean,
          s.settingsFile());

  // Measured before the first press, as the live check compares the two heights.
  const float before = s.caretHeight();
  bool pressed = true;
  for (int i = 0; i < 3 && pressed; ++i) pressed = s.press("settings.app.editor.font-size.plus");
  const std::string size = settingText("kelto.codeFontSize");
  d.check("Font size, three points larger", pressed && wholeNumber(size) > 14, size);
  pumpFrames(d.window, 3);
  const float after = s.caretHeight();
  char heights[64];
  std::snprintf(heights, sizeof heights, "%f -> %f", double(before), double(after));
  d.check("live: the code's caret taller", before < after, heights);
  d.window->applyPreferences();
  d.check("written as a number",
          s.member("kelto.codeFontSize", root, &m) && m->type == JsonValue::kNumber && long(m->number) == wholeNumber(size),
          s.settingsFile());
  // The indent width was a string in the file the run started with, and must still be one after
  // the file has been rewritten for other settings, not turned into a number.
  d.check("the file's own values kept",
          s.member("kelto.indentWidth", root, &m) && m->type == JsonValue::kString && m->text == "2", s.settingsFile());
}

void general(Sections& s) {
  WindowDriver& d = s.d;
  AppWindow& window = *d.window;
  d.check("the app's window light (Automatic, this test's system)",
          !window.dark() && !(s.settings() && s.settings()->dark()));
  d.check("General", s.press("settings.app.section.general"));
  const bool dark = s.press("settings.app.general.appearance.1");
  d.check("Appearance: Dark", dark && settingText("kelto.appearance") == "dark");
  // Live: within the window's next turns, without anyone asking it to apply the settings.
  const auto bothDark = [&] { return window.dark() && s.settings() && s.settings()->dark(); };
  d.check("live: the app's window dark, Settings' too", pumpUntil(d.window, bothDark, 5));
  d.check("\xE2\x80\xA6" "its title bar and frame drawn dark", drawnDark(window));
  // Makes a condition for pumpUntil that reads the file anew at each call. The text is captured by
  // value, because the condition outlives this lambda's parameter.
  const auto fileHolds = [&](const char* text) {
    return [&s, text] { return s.settingsFile().find(text) != std::string::npos; };
  };
  const auto fileLacks = [&](const char* text) {
    return [&s, text] { return s.settingsFile().find(text) == std::string::npos; };
  };
  // Only gives the window time to write; the check below reads the file again and shows its
  // content when the text is missing.
  pumpUntil(d.window, fileHolds("\"kelto.appearance\": \"dark\""), 5);
  std::string file = s.settingsFile();
  d.check("written as its word", file.find("\"kelto.appearance\": \"dark\"") != std::string::npos, file);
  const bool automatic = s.press("settings.app.general.appearance.0");
  d.check("Automatic", automatic && pumpUntil(d.window, [&] { return !window.dark(); }, 5));
  // Automatic is the default, so its key has to vanish from the file, not appear with another
  // value.
  pumpUntil(d.window, fileLacks("kelto.appearance"), 5);
  file = s.settingsFile();
  d.check("\xE2\x80\xA6" "a default left out of the file", file.find("kelto.appearance") == std::string::npos, file);

  // Dark again, for the restart.
  s.press("settings.app.general.appearance.1");
  // Taken before the language changes, so the later check can tell that the words really became
  // different.
  const std::string english = klu_tr("Settings");
  // The menu hook set on the Settings window by the first group picks the row with this text, so
  // it must be in place before the press that opens the menu. It is emptied afterwards so that it
  // does not answer another menu.
  d.wantedRow = "Fran\xC3\xA7" "ais";
  const bool menu = s.press("settings.app.general.language");
  pumpFrames(d.window, 3);
  d.wantedRow.clear();
  std::string rows;
  for (const std::string& row : d.menuRows) rows += (rows.empty() ? "" : ", ") + row;
  d.check("General \xE2\x80\xBA Language: Fran\xC3\xA7" "ais from the window's menu",
          menu && settingText("kelto.language") == "fr", rows);
  const std::string language = klu_language(), words = klu_tr("Settings");
  d.check("the core's words in French", language == "fr" && words != english, language + ": " + words);
  const auto titled = [&] { return s.settings() && s.settings()->shownTitle() == words; };
  // The title follows the language only in the window's later turns, so it is waited for; a window
  // that is gone gives an empty title and fails the check.
  pumpUntil(d.window, titled, 5);
  const std::string title = s.settings() ? s.settings()->shownTitle() : "";
  d.check("the Settings window's title with them", title == words, title);
  pumpUntil(d.window, [] { return uiLanguage() == "fr-FR"; }, 5);
  d.check("the text laid out in French", uiLanguage() == "fr-FR", uiLanguage());
  pumpUntil(d.window, fileHolds("\"kelto.language\": \"fr\""), 5);
  file = s.settingsFile();
  d.check("written", file.find("\"kelto.language\": \"fr\"") != std::string::npos, file);
}

void gamePreview(Sections& s) {
  WindowDriver& d = s.d;
  AppWindow& window = *d.window;
  d.check("Game Preview", s.press("settings.app.section.game-preview"));
  const bool pause = s.press("settings.app.game-preview.pause-background");
  d.check("Pause in the background, on", pause && settingText("kelto.pauseInBackground") == "1");
  ProjectSession* session = s.session();
  if (session) session->runWorkspaceCommand("run.run");
  // Eleven steps get the game going, and the count they reach is the mark for the two focus checks
  // that follow.
  s.advance(11);
  const unsigned running = s.frames();
  d.check("the game runs in front",
          running != 0 && session && session->game && klu_game_state(session->game) == 1, std::to_string(running));
  WindowEvent away;
  away.kind = WindowEventKind::focusLost;
  window.handleEvent(away);
  // The clock moves on from frame 11 to 41 while the window has lost the focus, yet the game's own
  // frame count must stay exactly where it was. The ten steps after the focus returns must raise
  // it.
  s.advance(30);
  d.check("another app in front: held", s.frames() == running, std::to_string(s.frames()));
  WindowEvent back;
  back.kind = WindowEventKind::focusGained;
  window.handleEvent(back);
  s.advance(10);
  d.check("back in front: it goes on", s.frames() > running, std::to_string(s.frames()));

  session = s.session();
  if (session) session->runWorkspaceCommand("run.stop");
  // Pretends a memory size to the core, so the recommendation can be checked for sizes this
  // computer does not have; 0 stands for unknown.
  setMachineMemory(16 * kGiB);
  int recommended = klu_settings_auto_history();
  d.check("16 GB: 128 MB recommended", recommended == 128, std::to_string(recommended));
  setMachineMemory(8 * kGiB);
  recommended = klu_settings_auto_history();
  d.check("8 GB: 64 MB", recommended == 64, std::to_string(recommended));
  setMachineMemory(0);
  recommended = klu_settings_auto_history();
  d.check("unknown: 64 MB", recommended == 64, std::to_string(recommended));
  // Puts the computer's real memory back. The checks from here on, the history steps included,
  // compare with the real size and would fail on the pretended one.
  noteMachineMemory();
  const uint64_t total = physicalMemoryBytes();
  // The limits include their own value: exactly 16 GiB gives 128, just under it 64, and just under
  // 8 GiB 32.
  const int expected = total >= 16 * kGiB ? 128 : total >= 8 * kGiB ? 64 : 32;
  recommended = klu_settings_auto_history();
  d.check("this computer (" + std::to_string(total >> 30) + " GB): " + std::to_string(expected) + " MB",
          recommended == expected, std::to_string(recommended));
  std::string value = settingText("kelto.historyMemory");
  // "0" is stored for following the recommendation, not for a memory of zero.
  d.check("History memory follows it", value == "0", value);
  std::string before = settingText("kelto.historyMemory");
  bool pressed = s.press("settings.app.game-preview.history-memory.plus");
  // One step up doubles the recommended size: where 64 is recommended, the setting becomes "128".
  d.check("History memory, a step up", pressed && settingText("kelto.historyMemory") == std::to_string(2 * expected),
          before);
  window.applyPreferences();
  JsonValue root;
  const JsonValue* m = nullptr;
  d.check("\xE2\x80\xA6" "stored as a number",
          s.member("kelto.historyMemory", root, &m) && m->type == JsonValue::kNumber && long(m->number) == 2 * expected,
          s.settingsFile());
  before = settingText("kelto.historyMemory");
  pressed = s.press("settings.app.game-preview.history-memory.minus");
  // Stepping down to the recommended size stores "0" again and not that number, so the setting
  // goes back to following the computer, and its key leaves the file.
  d.check("\xE2\x80\xA6" "and back to the recommendation", pressed && settingText("kelto.historyMemory") == "0", before);
  window.applyPreferences();
  const std::string file = s.settingsFile();
  d.check("\xE2\x80\xA6" "removed", file.find("kelto.historyMemory") == std::string::npos, file);
}

}  // namespace

// The Settings window must already be open with its menu hook set, as the first group leaves it.
void sectionsGroup(SettingsRun& run) {
  Sections s{run, run.driver};
  editor(s);
  general(s);
  gamePreview(s);
}

}  // namespace klshell
