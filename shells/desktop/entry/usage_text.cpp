/*
 * Builds the help and version texts and answers lookups for a single option or mode, all from the
 * constant tables below. A table's order is the order in which the help prints it. Window options
 * and variables are printed as they stand, while a mode is printed when modeRows has a row for it
 * with an entry, so the help follows what the build can run. The option table is also parsed, so
 * the way its syntax is written matters to windowOptionUsage.
 */
#include "shells/desktop/entry/usage_text.h"

#include <cstring>

#include "project/settings/version_stamp.h"
#include "shells/desktop/entry/mode_table.h"

namespace klshell {
namespace {

// One line of the help, used for options and for variables alike. For an option, `syntax` is both
// printed and taken apart, so it has to keep to the form that windowOptionUsage splits; for a
// variable it is just printed.
struct Line {
  const char* syntax;
  const char* text;
};

// Spellings are parted by a comma and a space, and a value follows its spelling after one space. A
// comma without a space belongs to the value: "--size W,H" is one option whose value is "W,H".
// Spellings that share a line each need their own value, for "--frames, --warmup N" would say that
// --frames takes none. A value must not hold a comma followed by a space, or its rest would be
// read as another spelling.
constexpr Line kWindowOptions[] = {
    {"--home", "on a first start, show the home rather than a new game to play with"},
    {"--library DIR", "keep the projects in DIR (default: Documents/Kelto)"},
    {"--prefs DIR", "keep the preferences in DIR (default: ~/.config/kelto)"},
    {"--locale CODE", "show Kelto in that language (en, fr, de, es, ja, ko, zh-Hans)"},
    {"--light, --dark", "use the light or the dark look, whatever the desktop's"},
    {"--accent RRGGBB|system", "the accent colour, or the desktop's"},
    {"--system-accent", "the desktop's accent colour"},
    {"--high-contrast NAME|off", "a high-contrast palette: aquatic, desert, dusk or night-sky"},
    {"--scale S", "pixels per point: a factor (1.5) or a percentage (150%)"},
    {"--size W,H", "the window's size in points"},
    {"--at X,Y", "the window's place on the screen in pixels"},
    {"--touch", "lay everything out for fingers"},
    {"--no-audio", "play no sound"},
    {"--no-activate", "open the window without taking the keyboard"},
    {"--new-instance", "open a window of its own, even when Kelto runs already"},
    {"--warp", "the same CPU renderer (kept for scripts written for other systems)"},
    {"--no-mica", "accepted; this desktop draws no window backdrop"},
    {"--kit", "show the Kit Board: every control in its states"},
    {"--selftest", "run the Kit Board's self-test and report by lines"},
    {"--perf code|sprite|game", "time the window's frames while it types, draws or plays, and report"},
    {"--perf-csv FILE", "with --perf: write each frame's times into FILE"},
    {"--frames N, --warmup N", "with --perf: the frames timed (600) after the frames let run first (120)"},
    {"--quit-after MS", "close the window after MS milliseconds"},
    {"--capture-dir DIR", "with --quit-after: save the window's pictures into DIR"},
    {"--tag NAME", "the start of those pictures' names (default: shell)"},
    {"--log FILE", "write a self-test's report into FILE"},
    {"--qa-channel", "answer the test channel beside the window"},
    {"-h, --help", "show this help and exit"},
    {"--version", "show the version and exit"},
};

// The variables a person may set, each with the value it takes.
constexpr Line kEnvironment[] = {
    {"KELTO_LIBRARY_DIR=DIR", "keep the projects in DIR, as --library does"},
    {"KELTO_SHELL_PREFS=DIR", "keep the preferences in DIR, as --prefs does"},
    {"KELTO_LOCALE=CODE", "show Kelto in that language, as --locale does"},
    {"KELTO_SHELL_THEME=light|dark", "use the light or the dark look, as --light and --dark do"},
    {"KELTO_SHELL_SCALE=S", "pixels per point, as --scale does"},
    {"KELTO_SHELL_ACCENT=RRGGBB|system", "the accent colour, as --accent does"},
    {"KELTO_SHELL_HIGH_CONTRAST=NAME|off", "a high-contrast palette, as --high-contrast does"},
    {"KELTO_SHELL_TOUCH=1", "lay everything out for fingers, as --touch does"},
    {"KELTO_SHELL_WARP=1", "the same CPU renderer, as --warp does"},
    {"KELTO_SHELL_MICA=0", "accepted, as --no-mica is"},
    {"KELTO_SHELL_PACKS=DIR", "keep downloaded asset packs in DIR (default: ~/.local/share/kelto/Packs)"},
    {"KELTO_PACKS_BASE=URL", "download asset packs from under URL"},
    {"KELTO_SHELL_RUNTIMES=DIR", "look in DIR first for the players and runtimes that exports pack"},
    {"KELTO_ACCOUNT=off", "no account: 7-day share links in place of publishing"},
    {"KELTO_ACCOUNT_API=URL", "the account and publishing service at URL in place of the maker's"},
    {"KELTO_SHARE_URL=URL", "send 7-day share links to URL (an address ending in /share)"},
    {"KELTO_SHARE_TEST_KEY=KEY", "sign those uploads with KEY"},
    {"KELTO_UPDATES_FEED=URL", "look for updates in the feed at URL"},
    {"KELTO_UPDATES_KEY=KEY", "check that feed's seal with the public key KEY"},
    {"KELTO_MCP_LOG=FILE", "write a line into FILE for each message to and from AI apps"},
};

// Mode rows by their first argument (and second); rows this build has no entry for are never shown.
struct ModeLine {
  // Compared as a whole with a mode row's argument, so it must be spelled exactly as it is there.
  const char* argument;
  // Null for a mode known by its first argument alone. Null matches just null, which keeps "--mcp"
  // and "--mcp --project" two separate lines.
  const char* second;
  // Printed and returned as it stands, never parsed, so it can differ from `argument`: the
  // "--parity-" line lists three full spellings under their common start.
  const char* syntax;
  const char* text;
};

// A new mode needs a line here as well as its row in the mode table: a row without a line is left
// out of the help without a word, and so is a line without a row. Where a line stands decides
// where the help shows it, whatever the order of the rows.
constexpr ModeLine kModes[] = {
    {"--export", nullptr, "--export PROJECT OUT [--desktop]",
     "build PROJECT (.kelto or folder) for the web, or for Linux, as the folder OUT and OUT.zip"},
    {"--mcp", nullptr, "--mcp", "let an AI app reach the Kelto window over standard input and output"},
    {"--mcp", "--project", "--mcp --project PROJECT", "serve one project to an AI app over standard input and output"},
    {"--register", nullptr, "--register [--association-root DIR]", "open .kelto files with this Kelto"},
    {"--unregister", nullptr, "--unregister [--association-root DIR]", "stop opening .kelto files with Kelto"},
    {"--pad-check", nullptr, "--pad-check SECONDS", "show what the gamepads send for that long"},
    {"--selftest-app", nullptr, "--selftest-app DIR", "check the app's main roads in the scratch folder DIR"},
    {"--selftest-preview", nullptr, "--selftest-preview DIR [--warp]", "check the game preview"},
    {"--selftest-export", nullptr, "--selftest-export DIR", "check both exports"},
    {"--selftest-packs", nullptr, "--selftest-packs DIR", "check asset packs and mechanics, from the library to both exports"},
    {"--selftest-midi", nullptr, "--selftest-midi DIR", "check MIDI music with the General MIDI SoundFont beside the program"},
    {"--selftest-record", nullptr, "--selftest-record DIR", "check recording from a microphone into a sound bank"},
    {"--selftest-panes", nullptr, "--selftest-panes DIR", "check the Help, Find, Guide and Font panes and Project Settings"},
    {"--selftest-mcp", nullptr, "--selftest-mcp DIR", "check the MCP server over standard input and output"},
    {"--selftest-mcp-live", nullptr, "--selftest-mcp-live DIR", "check the live MCP host over HTTP"},
    {"--selftest-account", nullptr, "--selftest-account DIR",
     "check signing in, the account and its devices against a local stand-in of the service"},
    {"--selftest-share", nullptr, "--selftest-share DIR", "check 7-day share links against a local share endpoint"},
    {"--selftest-publish", nullptr, "--selftest-publish DIR",
     "check publishing a game, its page and republishing against a local stand-in of the service"},
    {"--selftest-updates", nullptr, "--selftest-updates DIR STUB",
     "check the updater against a local feed, with the program STUB as the installer"},
    {"--selftest-new-asset", nullptr, "--selftest-new-asset DIR [--warp]",
     "check making each kind of asset with the New Asset sheet"},
    {"--selftest-settings", nullptr, "--selftest-settings DIR [--warp]",
     "check the app settings, their live effects and a restart"},
    {"--settings-readback", nullptr, "--settings-readback DIR [--warp]",
     "print what a window on DIR's prefs starts with (the settings check's restart)"},
    {"--selftest-unpack", nullptr, "--selftest-unpack DIR", "check Unpack to Folder and Package as .kelto on real files"},
    {"--selftest-folders", nullptr, "--selftest-folders DIR", "check keeping a project as a folder and its writes"},
    {"--selftest-convert", nullptr, "--selftest-convert DIR [--warp]",
     "check turning a project into a folder and back in a hidden window"},
    {"--selftest-import", nullptr, "--selftest-import DIR [--warp]",
     "check importing files: dropped, File \xE2\x80\xBA Import, and the Files pane's row menus"},
    {"--selftest-autosave", nullptr, "--selftest-autosave DIR [--warp]",
     "check that the autosave keeps every edit, a killed Kelto's too"},
    {"--autosave-kill", nullptr, "--autosave-kill PROJECT|unsaved TEXT --prefs DIR --library DIR",
     "type TEXT into the project, then wait to be killed (the autosave self-test's second Kelto)"},
    {"--selftest-pack-downloads", nullptr, "--selftest-pack-downloads DIR",
     "check pack downloads and the pack catalogue against a local pack host"},
    {"--show-update-offer", nullptr, "--show-update-offer FEED KEY PREFS [--still PNG]",
     "show the update FEED offers, its seal checked with KEY"},
    {"--app-renders", nullptr, "--app-renders OUT [PROJECT] [--scale S]", "draw the workspaces into pictures"},
    {"--home-renders", nullptr, "--home-renders OUT [--scale S]", "draw the home into pictures"},
    {"--packs-renders", nullptr, "--packs-renders OUT [--scale S]", "draw the asset packs browser and Project Settings into pictures"},
    {"--record-renders", nullptr, "--record-renders OUT [--scale S]", "draw the sound bank pane recording and with Audio FX into pictures"},
    {"--panes-renders", nullptr, "--panes-renders OUT [--scale S]", "draw the Help, Find, Guide and Font panes into pictures"},
    {"--export-renders", nullptr, "--export-renders OUT [--scale S]", "draw the Export and Share sheet into pictures"},
    {"--selftest-inspector", nullptr, "--selftest-inspector DIR",
     "check what the debugger's Outliner and Inspector show of paused sample games"},
    {"--inspector-renders", nullptr, "--inspector-renders OUT [--scale S]",
     "draw the Debug workspace with a music entity, a tile map and a hero picked"},
    {"--look-renders", nullptr, "--look-renders OUT [--scale S]",
     "draw the kit and the app in seven looks and check their colours"},
    {"--selftest-look", nullptr, "--selftest-look DIR",
     "check that a shown window follows the display's DPI and high contrast"},
    {"--selftest-locale", nullptr, "--selftest-locale DIR",
     "check the languages, the fonts of every script and live menus"},
    {"--access-renders", nullptr, "--access-renders OUT [--scale S]",
     "draw the menu bar with its access letters in every UI language into one picture"},
    {"--selftest-pointer", nullptr, "--selftest-pointer DIR",
     "check fingers, a pen and the mouse in a hidden window, and the density they choose"},
    {"--parity-", nullptr, "--parity-render OUT | --parity-check REF OUT | --parity-compare A.png B.png",
     "draw the renderer's reference scenes, or compare pictures"},
};

// Rows whose entry only says it needs a development build.
constexpr const char* kNotShown[] = {"--capture", "--audit-walk"};

// The text starts at `column`, on a line of its own below a longer syntax.
void addLine(std::string& out, const char* syntax, const char* text, size_t column = 30) {
  std::string line = "  ";
  line += syntax;
  // The two leading spaces count, and the test is strict so that at least one space stays before
  // the text. At column 30 a syntax of 27 characters still fits, while one of 28 would touch the
  // text and so moves it down. "--export PROJECT OUT [--desktop]" has 32, or 34 with the indent,
  // and its text goes to the next line. The widths are counted in bytes, so a syntax should stay
  // plain ASCII to line up.
  if (line.size() < column) {
    line.resize(column, ' ');
  } else {
    line += "\n" + std::string(column, ' ');
  }
  out += line + text + "\n";
}

// The line is the one of the row with these arguments.
bool names(const ModeLine& m, const char* argument, const char* second) {
  // The second arguments must be both null or both set. Past this test, a null `second` means that
  // both are null, so the strcmp below never gets a null pointer.
  if (std::strcmp(m.argument, argument) != 0 || (m.second == nullptr) != (second == nullptr)) return false;
  return second == nullptr || std::strcmp(m.second, second) == 0;
}

// Keeps such a mode out of the help even if it has an entry and a line in kModes. The whole name
// is compared, so hiding "--capture" leaves a longer name that starts the same way untouched.
bool hidden(const char* argument) {
  for (const char* a : kNotShown)
    if (std::strcmp(a, argument) == 0) return true;
  return false;
}

}  // namespace

// Looks through each spelling of each option and fills both strings at the first match. The value
// stays empty for an option that takes none, as with "--touch". Without a match it returns false
// and leaves both strings as they were. Neither pointer may be null.
bool windowOptionUsage(std::string_view option, std::string* value, std::string* text) {
  for (const Line& o : kWindowOptions) {
    // "--frames N, --warmup N": each spelling with its own value.
    std::string_view rest = o.syntax;
    while (!rest.empty()) {
      // Looking for "--warmup" in "--frames N, --warmup N", the comma is found at 10, so the first
      // piece is "--frames N", which does not match. The rest starts at 12 and is "--warmup N";
      // its space is at 8, and the value is what follows, "N".
      const size_t comma = rest.find(", ");
      // Without a comma the count is npos, and substr then takes all that is left, so the last
      // spelling needs no case of its own. The cut at the space below works the same way for an
      // option without a value.
      const std::string_view one = rest.substr(0, comma);
      const size_t space = one.find(' ');
      // The spelling is cut at its space and compared whole, so "--perf" does not match the line
      // of "--perf-csv FILE".
      if (one.substr(0, space) == option) {
        *value = space == std::string_view::npos ? std::string() : std::string(one.substr(space + 1));
        *text = o.text;
        return true;
      }
      // Steps over the comma and the space after it. After the last spelling the rest is made
      // empty, which ends the loop.
      rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 2);
    }
  }
  return false;
}

// The pointer returned is to a string literal, so it stays valid and must not be freed; it is null
// when no line matches. The mode rows are not asked here, so a mode without an entry in this build
// still has its syntax found. The arguments must be spelled as in kModes: "--parity-" finds its
// line, "--parity-render" does not.
const char* modeUsage(const char* argument, const char* second) {
  for (const ModeLine& m : kModes) {
    if (names(m, argument, second)) return m.syntax;
  }
  return nullptr;
}

// Puts the text together in three parts, the window options, the modes and the environment, and
// returns it without printing it.
std::string usageText() {
  std::string out =
      "Usage: kelto [OPTION...] [PROJECT]\n"
      "       kelto MODE ARGUMENT...\n"
      "\n"
      "Kelto makes small 2D games. It opens PROJECT (a .kelto file or a project\n"
      "folder) in its window; without one it shows the home of your projects.\n"
      "\n"
      "Window options:\n";
  for (const Line& o : kWindowOptions) addLine(out, o.syntax, o.text);
  out +=
      "\n"
      "Modes (they run without the window and report by lines, on standard output\n"
      "or into FILE with --log FILE; they exit with 0 when they passed, 1 when\n"
      "they failed and 2 for wrong arguments):\n";
  // In the order above, each mode that this build has an entry for.
  unsigned count = 0;
  // modeRows writes the number of rows into `count`, so it has to be called before the loops that
  // use it.
  const ModeRow* rows = modeRows(&count);
  for (const ModeLine& m : kModes) {
    for (unsigned i = 0; i < count; ++i) {
      const ModeRow& row = rows[i];
      // A row without an entry or with a hidden name is passed over, and the search goes on, since
      // a later row may still match the same line.
      if (row.entry == nullptr || hidden(row.argument) || !names(m, row.argument, row.second)) continue;
      addLine(out, m.syntax, m.text);
      // One matching row is enough; without this a mode with two of them would be printed twice.
      break;
    }
  }
  // The longest variable line has 34 characters, 36 with the indent, which leaves two spaces
  // before column 38. One of more than 35 characters would push its text onto a second line, so
  // the column has to grow with it.
  out += "\nEnvironment:\n";
  // Wide enough that every variable's line is one line.
  for (const Line& v : kEnvironment) addLine(out, v.syntax, v.text, 38);
  return out;
}

// Ends with a line feed, as the help does, so it can be written out as it is.
std::string versionText() { return std::string("kelto ") + klu::programVersion() + "\n"; }

}  // namespace klshell
