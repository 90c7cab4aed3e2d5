/*
 * Builds the strings that the debugger panes draw, keeping no state between calls: the session is
 * read, text goes through the language lookup, and numbers get grouped digits before they are
 * filled in.
 */
#include "ui/debugger/pane_texts.h"

#include <cstdio>

#include "project/session/session.h"
#include "support/fnv1a.h"
#include "support/l10n/l10n.h"

namespace klu {

std::string groupDigits(uint64_t n) {
  std::string digits = std::to_string(n), out;
  // The first group takes the one or two digits left over: 1234567 has lead 1, so spaces go before
  // indexes 1 and 4. With six digits lead is 0, and testing i keeps a space off the front.
  size_t lead = digits.size() % 3;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i >= lead && i && (i - lead) % 3 == 0) out += "\xE2\x80\x89";
    out += digits[i];
  }
  return out;
}

const char* paneText(const char* english) { return l10n_text(english); }

const char* paneTextPlural(const char* one, const char* other, uint64_t count) {
  return l10n_lookup_plural(fnv1a64(one), one, other, count);
}

std::string fillText(const char* templateText, const char* name, const std::string& value) {
  L10nArg arg{name, false, value.c_str(), 0};
  char buffer[512];
  l10n_format(buffer, sizeof buffer, templateText, &arg, 1);
  return buffer;
}

std::string fillText(const char* templateText, const char* name1, const std::string& value1, const char* name2,
                     const std::string& value2) {
  L10nArg args[2] = {{name1, false, value1.c_str(), 0}, {name2, false, value2.c_str(), 0}};
  char buffer[512];
  l10n_format(buffer, sizeof buffer, templateText, args, 2);
  return buffer;
}

std::string asciiLower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return text;
}

std::string cutToBytes(const std::string& text, size_t limit) {
  if (text.size() <= limit) return text;
  // A cut inside a character moves back to its first byte: a limit of 4 in "abcé" lands on the
  // second byte of é, so 3 bytes stay. The ellipsis adds 3 more, so the result can exceed limit.
  size_t cut = limit;
  while (cut > 0 && (uint8_t(text[cut]) & 0xC0) == 0x80) --cut;
  return text.substr(0, cut) + "\xE2\x80\xA6";
}

uint32_t shownFrameOf(const game::Session& s) {
  return s.shownFrame() == game::kLiveFrame ? s.currentFrame() : s.shownFrame();
}

// A seek to the current frame's own number counts as the present, just as kLiveFrame does.
bool pastFrameShown(const game::Session& s) {
  return s.shownFrame() != game::kLiveFrame && s.shownFrame() != s.currentFrame();
}

std::string keptRangeText(const game::Session& s) {
  uint32_t oldest = 0, newest = 0;
  s.keptRange(&oldest, &newest);
  return fillText(paneText("of {oldest} \xE2\x80\x93 {newest}"), "oldest", groupDigits(oldest), "newest",
                  groupDigits(newest));
}

std::string shownFrameText(const game::Session& s) {
  if (!s.engine()) return {};
  uint32_t oldest = 0, newest = 0;
  s.keptRange(&oldest, &newest);
  // The arguments hold bare pointers into these strings, which must therefore outlive the
  // l10n_format call.
  const std::string frame = groupDigits(shownFrameOf(s)), first = groupDigits(oldest), last = groupDigits(newest);
  const L10nArg args[3] = {{"frame", false, frame.c_str(), 0}, {"oldest", false, first.c_str(), 0},
                           {"newest", false, last.c_str(), 0}};
  char buffer[160];
  l10n_format(buffer, sizeof buffer, paneText("{frame} of {oldest} \xE2\x80\x93 {newest}"), args, 3);
  return buffer;
}

}  // namespace klu
