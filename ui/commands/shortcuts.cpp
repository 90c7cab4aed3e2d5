/*
 * Turns shortcut texts and key presses into the same 64-bit chord, so finding a command is a
 * comparison of numbers. parseShortcut splits a text into alternatives and parseAlternative reads
 * each with the platform's modifier names; keyChord builds the chord of an event. formatShortcut
 * and chordText go the other way, from chords to display text through appendModifiers and
 * appendKey. Translated words are cached in function statics.
 */
#include "ui/commands/shortcuts.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "support/fnv1a.h"
#include "support/l10n/l10n.h"
#include "ui/commands/command_table.h"

namespace klu {

namespace {

struct ModifierToken {
  const char* token;
  uint32_t bit;
};

// Bit 8 is the primary modifier: "cmd" here, "ctrl" on Windows, "mod" on the web. The Mac's own
// "ctrl" is bit 2, so "ctrl+S" gives different chords on the two platforms.
constexpr ModifierToken kMacTokens[] = {{"cmd", 8}, {"ctrl", 2}, {"opt", 4}, {"shift", 1}};
constexpr ModifierToken kWindowsTokens[] = {{"ctrl", 8}, {"alt", 4}, {"shift", 1}};
constexpr ModifierToken kWebTokens[] = {{"mod", 8}, {"alt", 4}, {"shift", 1}};

struct NamedKey {
  const char* token;
  uint32_t code;
  const char* mac;
  const char* windows;
  bool translated;  // the Windows text (and the Mac's "Space") goes through the language
};

// The codes must equal the events' keyCode values, since keyChord adds the same base to those. The
// position in this table also picks the cache slot in appendKey.
constexpr NamedKey kNamedKeys[] = {
    {"Return", 8, "↩", "Enter", true},   {"Escape", 7, "⎋", "Esc", true},  {"Tab", 9, "⇥", "Tab", false},
    {"Space", 10, "Space", "Space", true}, {"Left", 2, "←", "Left", true},  {"Right", 3, "→", "Right", true},
    {"Up", 4, "↑", "Up", true},           {"Down", 5, "↓", "Down", true},  {"Home", 11, "↖", "Home", true},
    {"End", 12, "↘", "End", true},        {"Delete", 6, "⌫", "Backspace", true},
};
constexpr unsigned kNamedKeyCount = sizeof kNamedKeys / sizeof kNamedKeys[0];

// Parsed characters end at '~' (126), so keys from 256 up cannot be mistaken for them.
constexpr uint32_t kNamedKeyBase = 256;
// F1 is 272, past the highest named key, End at 268.
constexpr uint32_t kFunctionKeyBase = 271;

// Only the Mac and the iPad show glyphs; every other platform index shows
// Windows' words (though those past the four read the Mac's tokens).
bool macStyle(unsigned platform) { return platform == 0 || platform == 2; }

void tokensFor(unsigned platform, const ModifierToken** tokens, unsigned* count) {
  if (platform == 1) {
    *tokens = kWindowsTokens;
    *count = 3;
  } else if (platform == 3) {
    *tokens = kWebTokens;
    *count = 3;
  } else {
    *tokens = kMacTokens;
    *count = 4;
  }
}

bool fail(const char** error, const char* why) {
  if (error) *error = why;
  return false;
}

// Reads modifiers up to the last separating "+", then tries the rest as one character, a named
// key, F1 to F12 or a run of digits. A failure pushes nothing for this alternative.
bool parseAlternative(std::string_view alt, unsigned platform, Growable<KeyChord>* chords, const char** error) {
  if (alt.empty()) return fail(error, "an empty alternative");
  const ModifierToken* tokens;
  unsigned tokenCount;
  tokensFor(platform, &tokens, &tokenCount);
  uint32_t modifiers = 0;
  size_t pos = 0;
  // A "+" right at the current position belongs to the key (ctrl++).
  for (size_t plus; (plus = alt.find('+', pos + 1)) != std::string_view::npos && pos + 1 <= alt.size();) {
    // For "ctrl++" the first pass takes "ctrl" and sets pos to 5; the next search starts at 6,
    // finds nothing, and "+" remains as the key.
    std::string_view token = alt.substr(pos, plus - pos);
    uint32_t bit = 0;
    for (unsigned i = 0; i < tokenCount; ++i) {
      if (token == tokens[i].token) bit = tokens[i].bit;
    }
    if (!bit) return fail(error, "an unknown modifier");
    if (modifiers & bit) return fail(error, "a modifier twice");
    modifiers |= bit;
    pos = plus + 1;
  }
  std::string_view key = alt.substr(pos);
  // Small letters are refused, as keyChord turns letters into capitals and "s" would match no
  // press.
  if (key.size() == 1 && key[0] >= '!' && key[0] <= '~' && !(key[0] >= 'a' && key[0] <= 'z')) {
    chords->push(makeChord(modifiers, static_cast<unsigned char>(key[0])));
    return true;
  }
  for (const NamedKey& k : kNamedKeys) {
    if (key == k.token) {
      chords->push(makeChord(modifiers, kNamedKeyBase + k.code));
      return true;
    }
  }
  if (key.size() >= 2 && key[0] == 'F') {
    // The number's value counts, leading zeros and all; past 12 it stays 13.
    uint32_t n = 0;
    bool digits = true;
    for (char c : key.substr(1)) {
      if (c < '0' || c > '9') digits = false;
      // The cap keeps a long number from overflowing; what a non-digit adds does not matter,
      // because digits is already false.
      n = std::min<uint32_t>(n * 10 + static_cast<uint32_t>(c - '0'), 13);
    }
    if (digits && n >= 1 && n <= 12) {
      chords->push(makeChord(modifiers, kFunctionKeyBase + n));
      return true;
    }
  }
  auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  if (key.size() == 4 && isDigit(key[0]) && key[1] == '.' && key[2] == '.' && isDigit(key[3])) {
    if (key[3] < key[0]) return fail(error, "a bad run");
    // "1..4" becomes four chords, for 1, 2, 3 and 4.
    for (char d = key[0]; d <= key[3]; ++d) chords->push(makeChord(modifiers, static_cast<unsigned char>(d)));
    return true;
  }
  return fail(error, "an unknown key");
}

void appendText(Growable<char>* out, const char* text) { out->append(text, static_cast<uint32_t>(std::strlen(text))); }

// A display word in the current language, kept until the language changes.
const char* translated(L10nCachedText& cache, const char* english) {
  return l10n_cached_lookup(cache, fnv1a64(english), english);
}

void appendKey(Growable<char>* out, uint32_t key, bool mac) {
  static L10nCachedText names[kNamedKeyCount];
  if (key < kNamedKeyBase) {
    char c = static_cast<char>(key);
    out->append(&c, 1);
    return;
  }
  if (key > kFunctionKeyBase && key <= kFunctionKeyBase + 12) {
    char f[4];
    int n = static_cast<int>(key - kFunctionKeyBase);
    f[0] = 'F';
    f[1] = n >= 10 ? '1' : static_cast<char>('0' + n);
    // F7 becomes "7" and an early end; F10 becomes "1", "0".
    f[2] = n >= 10 ? static_cast<char>('0' + n - 10) : '\0';
    f[3] = '\0';
    appendText(out, f);
    return;
  }
  for (unsigned i = 0; i < kNamedKeyCount; ++i) {
    const NamedKey& k = kNamedKeys[i];
    if (key != kNamedKeyBase + k.code) continue;
    if (mac) {
      // Space is the one Mac name that is a word, not a glyph.
      appendText(out, k.code == 10 ? translated(names[i], k.mac) : k.mac);
    } else {
      appendText(out, k.translated ? translated(names[i], k.windows) : k.windows);
    }
    return;
  }
  appendText(out, "?");
}

void appendModifiers(Growable<char>* out, uint32_t modifiers, bool mac) {
  if (mac) {
    // Glyphs run together in the Mac's order: bits 1 and 8 with S give ⇧⌘S.
    if (modifiers & 2) appendText(out, "⌃");
    if (modifiers & 4) appendText(out, "⌥");
    if (modifiers & 1) appendText(out, "⇧");
    if (modifiers & 8) appendText(out, "⌘");
    return;
  }
  static L10nCachedText ctrl, alt, shift;
  if (modifiers & 8) {
    appendText(out, translated(ctrl, "Ctrl"));
    appendText(out, "+");
  }
  if (modifiers & 4) {
    appendText(out, translated(alt, "Alt"));
    appendText(out, "+");
  }
  if (modifiers & 1) {
    appendText(out, translated(shift, "Shift"));
    appendText(out, "+");
  }
}

}  // namespace

bool parseShortcut(const char* text, unsigned platform, Growable<KeyChord>* chords, const char** error) {
  if (!text || !*text) return true;
  std::string_view rest(text);
  while (true) {
    size_t cut = rest.find(", ");
    // Chords of earlier alternatives stay in the list when a later one fails, so callers must go
    // by the result.
    if (!parseAlternative(rest.substr(0, cut), platform, chords, error)) return false;
    if (cut == std::string_view::npos) return true;
    rest.remove_prefix(cut + 2);
  }
}

KeyChord keyChord(const KLUEvent* e) {
  if (!e || e->type != kEventKeyDown) return 0;
  uint32_t modifiers = e->modifiers & 15u;
  uint32_t key = 0;
  if (e->keyCode == kKeyCharacter) {
    // digitKey, when set, wins over the character the press produced.
    int32_t c = e->digitKey ? e->digitKey : e->character;
    if (c >= 'a' && c <= 'z') c -= 'a' - 'A';
    key = static_cast<uint32_t>(c);
  } else if (e->keyCode != 0) {
    key = kNamedKeyBase + static_cast<uint32_t>(e->keyCode);
  }
  return makeChord(modifiers, key);
}

int commandForKey(unsigned platform, unsigned scopeMask, KeyChord chord) {
  // A chord without a key value matches nothing, whatever its modifiers.
  if (chordKey(chord) == 0 || platform >= kPlatformCount) return -1;
  Growable<KeyChord> chords;  // on the default allocator, given back on return
  unsigned n = commandCount();
  for (unsigned row = 0; row < n; ++row) {
    const CommandInfo& c = commandAt(row);
    // Rows are tried in table order, so the lowest row wins a chord used twice.
    if (!(c.scope & scopeMask) || !commandAvailable(row, platform)) continue;
    chords.clear();
    if (!parseShortcut(c.platforms[platform].shortcut, platform, &chords)) continue;
    for (KeyChord k : chords) {
      if (k == chord) return static_cast<int>(row);
    }
  }
  return -1;
}

void formatShortcut(const char* text, unsigned platform, bool firstOnly, Growable<char>* out) {
  Growable<KeyChord> chords;
  if (parseShortcut(text, platform, &chords)) {
    bool mac = macStyle(platform);
    for (uint32_t i = 0; i < chords.count && (!firstOnly || i == 0); ++i) {
      if (i) appendText(out, ", ");
      appendModifiers(out, chordModifiers(chords[i]), mac);
      appendKey(out, chordKey(chords[i]), mac);
    }
  }
  out->push('\0');
}

std::string chordText(KeyChord chord, unsigned platform) {
  Growable<char> out;  // on the default allocator, given back on return
  const bool mac = macStyle(platform);
  appendModifiers(&out, chordModifiers(chord), mac);
  appendKey(&out, chordKey(chord), mac);
  // The buffer holds no NUL, so the string takes its length from count.
  return std::string(out.data ? out.data : "", out.count);
}

}  // namespace klu
