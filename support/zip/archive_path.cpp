// Entry names are judged segment by segment after a byte-level pass.
#include "support/zip/archive_path.h"

#include <array>

#include "support/text/utf8.h"

namespace klu {
namespace {

// Judges one name at a time and keeps nothing between calls: the first rule broken answers false.
// The whole name passes the byte and UTF-8 checks before isSafeArchiveEntryName cuts it at each
// '/', and each segment then has its stem compared with this upper-case table.
constexpr std::array<std::string_view, 24> kWindowsDeviceNames = {
    "CON",  "PRN",  "AUX",  "NUL",  "CONIN$", "CONOUT$", "COM1", "COM2", "COM3", "COM4", "COM5", "COM6", "COM7",
    "COM8", "COM9", "LPT1", "LPT2", "LPT3", "LPT4", "LPT5", "LPT6", "LPT7", "LPT8", "LPT9",
};

bool isForbiddenByte(unsigned char c) {
  if (c < 0x20 || c == 0x7F) return true;
  switch (c) {
    case '\\': case ':': case '<': case '>': case '"': case '|': case '?': case '*':
      return true;
    default:
      return false;
  }
}

char upperAscii(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

}  // namespace

// "nul", "Con.txt" and "com1.tar.gz" all open the device on Windows.
bool isWindowsDeviceName(std::string_view segment) {
  // The cut is at the first dot, so "com1.tar.gz" leaves "com1". Without a dot, find gives npos
  // and the whole segment is the stem.
  const std::string_view stem = segment.substr(0, segment.find('.'));
  for (std::string_view device : kWindowsDeviceNames) {
    if (stem.size() != device.size()) continue;
    bool same = true;
    for (size_t i = 0; i < stem.size() && same; ++i) same = upperAscii(stem[i]) == device[i];
    if (same) return true;
  }
  return false;
}

namespace {

bool isSafeSegment(std::string_view segment) {
  if (segment.empty() || segment == "." || segment == "..") return false;
  const char last = segment.back();
  if (last == '.' || last == ' ') return false;
  return !isWindowsDeviceName(segment);
}

}  // namespace

bool isSafeArchiveEntryName(std::string_view name) {
  if (name.empty() || name.front() == '/') return false;
  for (char c : name) {
    // Bytes from 0x80 up pass here and are left to the UTF-8 check.
    if (isForbiddenByte(static_cast<unsigned char>(c))) return false;
  }
  if (!isValidUtf8(name)) return false;
  // A directory entry ends in one '/'; what precedes it is judged alike.
  if (name.back() == '/') name.remove_suffix(1);
  size_t start = 0;
  while (true) {
    const size_t slash = name.find('/', start);
    // In "a//b" the second slash lies at start, so the segment is empty and refused. "a//" has
    // lost one slash already, and its last segment starts at the name's length, where substr still
    // gives an empty view.
    const std::string_view segment = name.substr(start, slash == std::string_view::npos ? slash : slash - start);
    if (!isSafeSegment(segment)) return false;
    if (slash == std::string_view::npos) return true;
    start = slash + 1;
  }
}

}  // namespace klu
