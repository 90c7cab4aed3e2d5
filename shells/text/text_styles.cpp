/*
 * Serves two constant tables: a style number picks a row by position, and a family name is matched
 * by string against a list of pairs. Neither lookup can fail, as each falls back to a usable
 * answer.
 */
#include "shells/text/text_styles.h"

#include <cstring>

namespace klshell {

namespace {

// The position in the table is the style number, so a row put in the middle renumbers those after
// it.
constexpr TextStyle kStyles[] = {
    {400, 13, 16, StyleFamily::kUi, false},   {600, 13, 16, StyleFamily::kUi, false},
    {500, 13, 15, StyleFamily::kUi, false},   {400, 11, 13, StyleFamily::kUi, false},
    {600, 13, 17, StyleFamily::kUi, false},   {600, 17, 22, StyleFamily::kUi, false},
    {700, 26, 34, StyleFamily::kUi, false},   {400, 13, 14, StyleFamily::kCode, false},
    {400, 13, 14, StyleFamily::kCode, true},  {700, 13, 14, StyleFamily::kCode, false},
    {400, 11, 12, StyleFamily::kCode, false},
};

struct FamilyMap {
  const char* named;
  const char* noto;
};

constexpr FamilyMap kFamilies[] = {
    {"Segoe UI Variable Text", "Noto Sans"}, {"Segoe UI", "Noto Sans"},
    {"Cascadia Mono", "Noto Sans Mono"},     {"Consolas", "Noto Sans Mono"},
    {"Yu Gothic UI", "Noto Sans CJK JP"},    {"Malgun Gothic", "Noto Sans CJK KR"},
    {"Microsoft YaHei UI", "Noto Sans CJK SC"}, {"Segoe UI Emoji", "Noto Color Emoji"},
};

}  // namespace

const TextStyle& textStyle(unsigned style) {
  return style < sizeof(kStyles) / sizeof(kStyles[0]) ? kStyles[style] : kStyles[0];
}

// The match is exact and case-sensitive: "Consolas" gives "Noto Sans Mono". An unmatched name
// comes back as the caller's own pointer, so it lives no longer than the argument.
const char* notoFamilyFor(const char* family) {
  for (const FamilyMap& m : kFamilies) {
    if (std::strcmp(m.named, family) == 0) return m.noto;
  }
  return family;
}

}  // namespace klshell
