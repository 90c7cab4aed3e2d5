// One row of the code view's completion list, as every completion source
// makes it: what it shows and inserts, its badge, the line and text of its
// detail card, its rank, the hint at its right end and the asset it names.
#pragma once

#include <cstdint>
#include <string>

namespace klu::code {

// The badge kinds: the letter the row shows.
inline constexpr uint8_t kItemFunction = 0;         // "f" function or method
inline constexpr uint8_t kItemProperty = 1;         // "p" field or attribute
inline constexpr uint8_t kItemModule = 2;           // "m" module or engine object
inline constexpr uint8_t kItemType = 3;             // "T" type
inline constexpr uint8_t kItemKeyword = 4;          // "k" keyword or constant
inline constexpr uint8_t kItemValue = 5;            // "v" variable or setting
inline constexpr uint8_t kItemString = 6;           // '"' a string value
inline constexpr uint8_t kItemKeywordArgument = 7;  // "=" a keyword argument

// The hint of an easing name: the row draws its curve instead.
inline constexpr const char* kEaseHint = "~ease";

struct CompletionItem {
  std::string label;       // shown, and matched against the typed prefix
  std::string insertText;  // a trailing "(" gets its ")" with the caret between
  uint8_t kind = kItemFunction;
  std::string detail;  // the detail card's first line: a signature
  std::string doc;     // its second line
  int32_t score = 0;
  std::string hint;        // short text at the row's right end
  uint8_t assetKind = 0;   // the asset catalogue's kind plus one; 0 names no asset
  std::string assetName;
  std::string animationName;
};

}  // namespace klu::code
