#include "ui/game_input/engine_key_code.h"

#include <cstdint>
#include <array>
#include <cstddef>

namespace klu::game {
namespace {

// By UI key code 2 to 15: Left, Right, Up, Down, Backspace, Escape,
// Return, Tab, Space, Home, End, Delete, Page Up, Page Down.
constexpr int kFirstNamedKey = kKeyLeft;
constexpr std::array<int, 14> kNamedKeys = {50, 51, 52, 53, 49, 47, 46, 48, 45, 54, 55, 59, 56, 57};

constexpr int kDigitZero = 27;

struct Punctuation {
  char character;
  int key;
};
constexpr Punctuation kPunctuation[] = {
    {' ', 45}, {'\'', 78}, {',', 80}, {'-', 72}, {'.', 81},  {'/', 82},
    {';', 77}, {'=', 73},  {'[', 74}, {'\\', 76}, {']', 75}, {'`', 79},
};

}  // namespace

int engineKeyCode(const KLUEvent& event) {
  // Widened first: a key code from outside may be any 32-bit value.
  const int64_t named = int64_t(event.keyCode) - kFirstNamedKey;
  if (named >= 0 && named < int64_t(kNamedKeys.size())) return kNamedKeys[std::size_t(named)];
  // A top-row digit counts by its place, whatever character it types.
  if (event.digitKey >= '0' && event.digitKey <= '9') return kDigitZero + (event.digitKey - '0');
  int c = event.character;
  if (c >= 'A' && c <= 'Z') c += 'a' - 'A';
  if (c >= 'a' && c <= 'z') return 1 + (c - 'a');
  if (c >= '0' && c <= '9') return kDigitZero + (c - '0');
  for (const Punctuation& p : kPunctuation)
    if (c == p.character) return p.key;
  return 0;
}

}  // namespace klu::game
