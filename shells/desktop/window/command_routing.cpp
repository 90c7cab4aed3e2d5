/*
 * Small stateless helpers for command lookup, request filtering, clipboard marking and file
 * naming. What must be remembered between calls, such as the last answered request id, stays with
 * the caller and is passed in.
 */
#include "shells/desktop/window/command_routing.h"

#include <cstdio>
#include <string_view>

#include "support/fnv1a.h"

namespace klshell {
namespace {

// The two action columns are separate numberings: select-all is 3 in the code view but 2 in the
// canvas editors, while 2 in the code view deletes the selection.
constexpr EditCommand kEditCommands[] = {
    {"edit.undo", 0, 0},
    {"edit.redo", 1, 1},
    {"edit.select-all", 3, 2},
    {"edit.find", 4, -1},
    {"edit.jump-to-definition", 13, -1},
    {"edit.jump-to-symbol", 12, -1},
    {"edit.show-completions", 11, -1},
    {"edit.show-parameters", 14, -1},
    {"edit.show-picker", 15, -1},
};

}  // namespace

const EditCommand* findEditCommand(const std::string& id) {
  for (const EditCommand& c : kEditCommands) {
    if (id == c.id) return &c;
  }
  return nullptr;
}

bool isFontImportRequest(int kind, const char* text) {
  return kind == kRequestImport && text != nullptr && std::string_view(text) == "font";
}

bool takeNewRequest(uint32_t& stored, uint32_t id) {
  // Only equality is tested, so a lower id also counts as new.
  if (id == 0 || id == stored) return false;
  stored = id;
  return true;
}

uint64_t clipboardImageHash(const uint8_t* bytes, size_t size) {
  // Null bytes count as length 0 in both the hash and the XOR, whatever size says.
  const std::string_view text(reinterpret_cast<const char*>(bytes), bytes ? size : 0);
  return klu::fnv1a64(text, 1469598103934665603ull) ^ uint64_t(text.size());
}

std::string screenshotName(const std::string& stem, int year, int month, int day, int hour, int minute, int second) {
  char when[64];
  std::snprintf(when, sizeof when, " %04u-%02u-%02u %02u%02u%02u.png", unsigned(year), unsigned(month), unsigned(day),
                unsigned(hour), unsigned(minute), unsigned(second));
  return stem + when;
}

std::string placeStem(const std::string& place, const std::string& name) {
  if (place.empty()) return name;
  std::string base = place;
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  size_t slash = base.find_last_of('/');
  if (slash != std::string::npos) base = base.substr(slash + 1);
  size_t dot = base.find_last_of('.');
  // A leading dot is kept, so ".kelto" stays whole; "/" ends up empty and falls back to name.
  if (dot != std::string::npos && dot > 0) base = base.substr(0, dot);
  return base.empty() ? name : base;
}

}  // namespace klshell
