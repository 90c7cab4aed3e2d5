// The editors' view of a script module's tune() settings: each setting with
// its bounds, step, current value and where its literal lies in the text, and
// the two value rules every editor of a setting follows.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace klu::tunes {

inline constexpr std::uint8_t kNumber = 0;
inline constexpr std::uint8_t kSwitch = 1;

struct Tune {
  std::string name;
  std::string label;  // the line's # comment; empty without one
  std::uint8_t kind = kNumber;
  double min = 0;   // 0 for a switch
  double max = 0;   // 1 for a switch
  double step = 1;  // never 0 or below
  double value = 0;  // a switch as 0 or 1
  std::uint32_t literalOffset = 0;  // the text after "=", its sign included
  std::uint32_t literalLength = 0;
};

// The settings of one script module.
struct Group {
  std::string mechanicId;  // empty for a script that is no mechanic's
  std::string title;
  std::string moduleFile;  // "<moduleName>.py"
  std::string moduleName;
  bool autoRun = true;
  std::string updateHook;  // "early", "late" or empty
  std::vector<Tune> tunes;  // in source order
};

// The module's settings in source order; none when the text does not parse
// cleanly. Faulty declarations yield no tune.
std::vector<Tune> parseTunes(std::string_view source);

// The value on the tune's grid nearest to `value`, within its bounds.
double snapValue(const Tune& tune, double value);

// The literal that stands for `value` in the source ("True", "3", "3.0").
std::string valueText(const Tune& tune, double value);

}  // namespace klu::tunes
