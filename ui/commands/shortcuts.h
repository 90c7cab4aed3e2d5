// Key shortcuts: the grammar of shortcut texts ("ctrl+shift+S, ctrl+Return",
// "shift+cmd+Z", "cmd+1..4"), the chord of a key press, the command a chord
// runs, and the display text of a shortcut per platform (Ctrl+Shift+S, ⇧⌘S).
#pragma once

#include <cstdint>
#include <string>

#include "ui/memory/growable.h"
#include "ui/view/event.h"

namespace klu {

// Low 32 bits: modifier set (1 Shift, 2 Control, 4 Alt, 8 primary); high 32 bits: the key value.
using KeyChord = uint64_t;

constexpr KeyChord makeChord(uint32_t modifiers, uint32_t key) { return (uint64_t{key} << 32) | modifiers; }
constexpr uint32_t chordModifiers(KeyChord c) { return static_cast<uint32_t>(c); }
constexpr uint32_t chordKey(KeyChord c) { return static_cast<uint32_t>(c >> 32); }
// The key value of a named key of the event's key codes (Return, Backspace, Esc...).
constexpr uint32_t namedKeyValue(int keyCode) { return 256 + static_cast<uint32_t>(keyCode); }

// Appends the text's chords; false (with the reason through `error`) when
// any alternative does not parse. A null or empty text has no chord.
bool parseShortcut(const char* text, unsigned platform, Growable<KeyChord>* chords, const char** error = nullptr);
// The chord of a key press event; 0 for any other event.
KeyChord keyChord(const KLUEvent* event);
// The row of the first command whose shortcut on the platform is the chord
// and whose scope shares a bit with the mask; -1 when none.
int commandForKey(unsigned platform, unsigned scopeMask, KeyChord chord);
// Appends the display text and a terminating NUL; just the NUL when the text does not parse.
void formatShortcut(const char* text, unsigned platform, bool firstOnly, Growable<char>* out);
// The display text of one chord on the platform, as formatShortcut writes it.
std::string chordText(KeyChord chord, unsigned platform);

}  // namespace klu
