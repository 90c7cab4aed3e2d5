// The {name} placeholder filler: works in the caller's buffer, counts the
// whole result as snprintf does and never leaves half a character at a cut.
#include <charconv>
#include <cstring>

#include "support/l10n/l10n.h"

namespace {

struct Output {
  char* buffer;
  unsigned size;
  unsigned written = 0;

  void put(char c) {
    if (written + 1u < size) buffer[written] = c;
    ++written;
  }
  void put(const char* text, size_t length) {
    for (size_t i = 0; i < length; ++i) put(text[i]);
  }
};

const L10nArg* findArg(const L10nArg* args, unsigned argCount, const char* name, size_t length) {
  for (unsigned i = 0; i < argCount; ++i) {
    const char* argName = args[i].name ? args[i].name : "";
    if (std::strlen(argName) == length && std::memcmp(argName, name, length) == 0) return &args[i];
  }
  return nullptr;
}

void putArg(Output& out, const L10nArg& arg) {
  if (arg.isNumber) {
    char scratch[24];
    const auto result = std::to_chars(scratch, scratch + sizeof scratch, arg.number);
    out.put(scratch, static_cast<size_t>(result.ptr - scratch));
  } else if (arg.text) {
    out.put(arg.text, std::strlen(arg.text));
  }
}

// How many bytes the UTF-8 lead byte announces, itself included.
unsigned announcedLength(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

// Where to put the NUL when the result was cut at `end`: before a character
// whose bytes did not all fit.
unsigned endBeforePartialCharacter(const char* buffer, unsigned end) {
  unsigned lead = end - 1;
  while (lead > 0 && (static_cast<unsigned char>(buffer[lead]) & 0xC0) == 0x80) --lead;
  const unsigned present = end - lead;
  return present < announcedLength(static_cast<unsigned char>(buffer[lead])) ? lead : end;
}

}  // namespace

unsigned l10n_format(char* buffer, unsigned size, const char* templateText, const L10nArg* args,
                     unsigned argCount) {
  const char* t = templateText ? templateText : "";
  if (!buffer) size = 0;  // nothing can be stored, but the length is still counted
  Output out{buffer, size};
  while (*t) {
    const char c = *t;
    if ((c == '{' || c == '}') && t[1] == c) {
      out.put(c);
      t += 2;
      continue;
    }
    if (c == '{' && argCount > 0 && args) {
      const char* close = std::strchr(t + 1, '}');
      if (close) {
        const L10nArg* arg = findArg(args, argCount, t + 1, static_cast<size_t>(close - t - 1));
        if (arg) {
          putArg(out, *arg);
          t = close + 1;
          continue;
        }
      }
    }
    out.put(c);
    ++t;
  }
  if (size == 0) return out.written;
  unsigned end = out.written;
  if (out.written >= size) {
    end = size - 1;
    if (end > 0) end = endBeforePartialCharacter(buffer, end);
  }
  buffer[end] = '\0';
  return out.written;
}
