/*
 * Checks shortcuts in both directions: text parsed into chords and shown in each platform's style,
 * and key presses turned into chords and matched to commands. A chord joins modifier bits with a
 * key value, where 8 is the platform's primary modifier, 4 is Alt and 1 is Shift. keyChord gives
 * an event the same values that parseShortcut gives text, so a press can be matched against a
 * written shortcut. The language outlasts a test, so the test that changes it sets it back.
 */
#include "ui/commands/shortcuts.h"

#include <gtest/gtest.h>

#include <string>

#include "support/l10n/l10n.h"
#include "ui/account/account_feature.h"
#include "tests/ui/test_support/test_view.h"
#include "ui/commands/command_table.h"

namespace klu {
namespace {

std::string display(const char* text, unsigned platform, bool firstOnly = false) {
  // The count includes the closing zero, so even an empty result has one element, and building the
  // string from out.data relies on that zero.
  Growable<char> out;
  formatShortcut(text, platform, firstOnly, &out);
  EXPECT_GT(out.count, 0u);
  EXPECT_EQ(out[out.count - 1], '\0');
  return std::string(out.data);
}

TEST(FormatShortcut, Table) {
  struct Case {
    const char* text;
    unsigned platform;
    bool firstOnly;
    const char* shown;
  };
  // Text that cannot be read shows as nothing at all. On platforms past the four, cmd turns into
  // Ctrl and opt into Alt, while the Mac's own ctrl drops out, hence Alt+Enter. The longest F
  // number is 2^64 + 1, which would wrap round to F1 in 64-bit arithmetic and must be refused.
  const Case cases[] = {
      {"ctrl+shift+S", 1, false, "Ctrl+Shift+S"},
      {"shift+cmd+Z", 0, false, "⇧⌘Z"},
      {"opt+Return", 0, false, "⌥↩"},
      {"ctrl+cmd+F", 0, false, "⌃⌘F"},
      {"F11", 1, false, "F11"},
      {"ctrl+R, ctrl+Return", 1, false, "Ctrl+R, Ctrl+Enter"},
      {"ctrl+R, ctrl+Return", 1, true, "Ctrl+R"},
      {"mod+shift+Z", 3, false, "Ctrl+Shift+Z"},
      {"ctrl+Tab", 1, false, "Ctrl+Tab"},
      {"ctrl+alt+R", 1, false, "Ctrl+Alt+R"},
      {"alt+Home", 1, false, "Alt+Home"},
      {"cmd+1..4", 0, false, "⌘1, ⌘2, ⌘3, ⌘4"},
      {"ctrl++", 1, false, "Ctrl++"},
      {"ctrl+\\", 1, false, "Ctrl+\\"},
      {"shift+cmd+Space", 2, false, "⇧⌘Space"},
      {"ctrl+Delete", 1, false, "Ctrl+Backspace"},
      {"Escape", 0, false, "⎋"},
      {"ctrl+s", 1, false, ""},
      {"cmd+S", 1, false, ""},
      {"", 1, false, ""},
      // Platforms past the four read the Mac's tokens but show Windows' forms.
      {"shift+cmd+Z", 4, false, "Ctrl+Shift+Z"},
      {"ctrl+opt+Return", 7, false, "Alt+Enter"},
      // A function key's number may carry leading zeros.
      {"F0001", 1, false, "F1"},
      {"ctrl+F012", 1, false, "Ctrl+F12"},
      {"F000000000000000000012", 0, false, "F12"},
      {"F0013", 1, false, ""},
      {"F0", 1, false, ""},
      {"F18446744073709551617", 1, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(display(c.text, c.platform, c.firstOnly), c.shown);
  }
}

TEST(FormatShortcut, WindowsWordsFollowTheLanguageAndMacGlyphsDoNot) {
  l10n_set_language(static_cast<unsigned>(l10n_find_language("de")));
  EXPECT_EQ(display("ctrl+shift+S", 1), "Strg+Umschalt+S");
  EXPECT_EQ(display("ctrl+alt+Return", 1), "Strg+Alt+Eingabe");  // no German row for Alt
  EXPECT_EQ(display("ctrl+Tab", 1), "Strg+Tab");
  EXPECT_EQ(display("shift+cmd+S", 0), "⇧⌘S");
  l10n_set_language(0);
  EXPECT_EQ(display("ctrl+shift+S", 1), "Ctrl+Shift+S");
}

TEST(ChordText, OneChordAsFormatShortcutWritesIt) {
  struct Case {
    KeyChord chord;
    unsigned platform;
    const char* shown;
  } cases[] = {
      {makeChord(kModPrimary, 'A'), 1, "Ctrl+A"},
      {makeChord(kModPrimary | kModShift, 'H'), 1, "Ctrl+Shift+H"},
      {makeChord(kModPrimary | kModShift, 'H'), 0, "⇧⌘H"},
      {makeChord(kModAlt, '['), 1, "Alt+["},
      {makeChord(0, namedKeyValue(kKeyBackspace)), 1, "Backspace"},
      {makeChord(kModPrimary, namedKeyValue(kKeyBackspace)), 1, "Ctrl+Backspace"},
      {makeChord(0, namedKeyValue(kKeyReturn)), 1, "Enter"},
      {makeChord(0, namedKeyValue(kKeyEscape)), 3, "Esc"},
  };
  for (const Case& c : cases) EXPECT_EQ(chordText(c.chord, c.platform), c.shown) << c.shown;
}

TEST(ParseShortcut, FailuresNameTheirReason) {
  struct Case {
    const char* text;
    unsigned platform;
    const char* error;
  };
  // Each platform has its own modifier words, so cmd is unknown on Windows. The key is written
  // Return in shortcut text; Enter is only how it is displayed there.
  const Case cases[] = {
      {"ctrl+S, ", 1, "an empty alternative"},
      {"ctrl+S, , ctrl+T", 1, "an empty alternative"},
      {"cmd+S", 1, "an unknown modifier"},
      {"ctrl+ctrl+S", 1, "a modifier twice"},
      {"ctrl+s", 1, "an unknown key"},
      {"ctrl+", 1, "an unknown key"},
      {"ctrl+F13", 1, "an unknown key"},
      {"ctrl+Enter", 1, "an unknown key"},
      {"cmd+4..1", 0, "a bad run"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Growable<KeyChord> chords;
    const char* error = nullptr;
    EXPECT_FALSE(parseShortcut(c.text, c.platform, &chords, &error));
    ASSERT_NE(error, nullptr);
    EXPECT_STREQ(error, c.error);
  }
  Growable<KeyChord> chords;
  EXPECT_TRUE(parseShortcut(nullptr, 1, &chords));
  EXPECT_TRUE(parseShortcut("shift+ctrl+S", 1, &chords));  // any order
  // Parsing appends to the same list: null text added nothing, so S is the first chord, and F1 and
  // Return follow at 1 and 2. Named keys have values above any single byte, 272 for F1 and 264 for
  // Return.
  ASSERT_EQ(chords.count, 1u);
  EXPECT_EQ(chords[0], makeChord(9, 'S'));
  EXPECT_TRUE(parseShortcut("F1, ctrl+Return", 1, &chords));
  EXPECT_EQ(chords[1], makeChord(0, 272));
  EXPECT_EQ(chords[2], makeChord(8, 264));
}

KLUEvent key(int code, uint32_t modifiers, int character = 0, int digit = 0) {
  KLUEvent e = test::keyEvent(code, modifiers);
  e.character = character;
  e.digitKey = digit;
  return e;
}

TEST(KeyChord, FromKeyPresses) {
  KLUEvent a = key(kKeyCharacter, 8, 'y');
  EXPECT_EQ(keyChord(&a), makeChord(8, 'Y'));
  KLUEvent digit = key(kKeyCharacter, 8 | 16, '&', '1');  // a French layout's top-row 1
  // The digit key outranks the character typed, so Ctrl+1 works where that key gives &; the 16 bit
  // does not reach the chord.
  EXPECT_EQ(keyChord(&digit), makeChord(8, '1'));
  KLUEvent f1 = key(kKeyF1, 0);
  EXPECT_EQ(keyChord(&f1), makeChord(0, 272));
  KLUEvent none = key(kKeyNone, 8);
  EXPECT_EQ(chordKey(keyChord(&none)), 0u);
  KLUEvent up = key(kKeyCharacter, 8, 'y');
  up.type = kEventKeyUp;
  // A release gives no chord, so a press and its release cannot run a command twice.
  EXPECT_EQ(keyChord(&up), 0u);
  EXPECT_EQ(keyChord(nullptr), 0u);
}

TEST(CommandForKey, FindsCommandsByPlatformAndScope) {
  account_set_feature(-1);
  struct Case {
    const char* what;
    unsigned platform, scope;
    KeyChord chord;
    const char* id;  // null: none
  };
  // The scope is 1 in a code pane and 2 elsewhere, and a chord may match in just one of them. A
  // key value of 0, which a press without a key produces, must find nothing even with a modifier
  // held.
  const Case cases[] = {
      {"Ctrl+Y redoes in a code pane", 1, 1, makeChord(8, 'Y'), "edit.redo"},
      {"Alt+[ outside a code pane", 1, 2, makeChord(4, '['), "time.previous-change"},
      {"Alt+[ not in a code pane", 1, 1, makeChord(4, '['), nullptr},
      {"Ctrl+J in a code pane", 1, 1, makeChord(8, 'J'), "edit.jump-to-definition"},
      {"Ctrl+J elsewhere", 1, 2, makeChord(8, 'J'), nullptr},
      {"the second alternative of run", 1, 2, makeChord(8, 264), "run.run"},
      {"Cmd+3 on the Mac from a run", 0, 2, makeChord(8, '3'), "workspace.sound"},
      {"F1 on Windows", 1, 2, makeChord(0, 272), "help.kelto-help"},
      {"F1 on the Mac", 0, 2, makeChord(0, 272), nullptr},
      {"Ctrl+backslash", 1, 2, makeChord(8, '\\'), "pane.split-right"},
      {"a key value of 0", 1, 3, makeChord(8, 0), nullptr},
      {"platform 4", 4, 3, makeChord(8, 'S'), nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int row = commandForKey(c.platform, c.scope, c.chord);
    if (c.id) {
      // Asserted first because commandAt would read a row of -1 as past the end and answer
      // app.about, which would blame the wrong command.
      ASSERT_GE(row, 0);
      EXPECT_STREQ(commandAt(row).id, c.id);
    } else {
      EXPECT_EQ(row, -1);
    }
  }
}

}  // namespace
}  // namespace klu
