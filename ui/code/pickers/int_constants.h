// The numbers behind names in tile arguments: a script's top-level integer
// constants and a small evaluator of integer expressions over them, both from
// the text alone; anything outside the narrow grammar is unknown.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "support/text/text_lines.h"

namespace klu::code {

using IntConstants = std::map<std::string, int32_t, std::less<>>;

// Every intermediate result stays within this bound, so results fit 32 bits.
inline constexpr int64_t kIntExpressionLimit = 1000000000;

struct IntExprParser {
  const char* text = nullptr;
  size_t length = 0;
  size_t position = 0;
  const IntConstants* constants = nullptr;
  bool ok = true;

  int64_t parseSum();
  int64_t parseProduct();
  int64_t parseFactor();
  void skipBlanks();
  int64_t fail();
};

// `out` is written only on success.
bool evalIntExpression(std::string_view text, const IntConstants& constants, int32_t& out);
IntConstants collectIntConstants(const TextLines& lines);

}  // namespace klu::code
