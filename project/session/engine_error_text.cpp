/*
 * Rewords one engine error line for the console. The message is cut to its first line, a trailing
 * "destroyed this frame" note is split off, and the rest is matched against fixed English
 * patterns, whose translation replaces it. A line that matches none comes back as it was.
 */
#include "project/session/engine_error_text.h"

#include <string_view>

#include "script/vm/host.h"
#include "support/fnv1a.h"
#include "support/l10n/l10n.h"

namespace klu::game {
namespace {

struct EntityComplaint {
  std::string_view prefix;
  std::string_view suffix;
  const char* english;  // the translated form, {name} between typographic quotes
};

// The prefixes and suffixes must match the engine's wording byte for byte, or the line stays
// untranslated.
constexpr EntityComplaint kComplaints[] = {
    {"setting '", "' on an entity that isn't there", "setting \u201c{name}\u201d on an entity that isn't there"},
    {"reading '", "' on an entity that isn't there", "reading \u201c{name}\u201d on an entity that isn't there"},
    {"deleting '", "' from an entity that isn't there",
     "deleting \u201c{name}\u201d from an entity that isn't there"},
    {"calling '", "' on an entity that isn't there", "calling \u201c{name}\u201d on an entity that isn't there"},
};

constexpr std::string_view kMissingComponent = "using a component of an entity that isn't there";
// Lines this short cannot hold a complaint with a name in it.
constexpr size_t kShortestComplaint = 40;
constexpr unsigned kFormatted = 512;

// One line of the engine's, a complaint about an entity put in the person's words.
std::string complaintText(const std::string& line) {
  if (line.size() <= kShortestComplaint) return line;
  const std::string_view text = line;
  for (const EntityComplaint& c : kComplaints) {
    // The name takes at least one byte between prefix and suffix.
    if (text.size() <= c.prefix.size() + c.suffix.size()) continue;
    if (text.substr(0, c.prefix.size()) != c.prefix) continue;
    if (text.substr(text.size() - c.suffix.size()) != c.suffix) continue;
    // The name is what remains: "setting 'hp' on an entity that isn't there" has 42 bytes, less 9
    // and 31 leaves 2, "hp". The copy gives c_str() its terminating zero.
    const std::string name(text.substr(c.prefix.size(), text.size() - c.prefix.size() - c.suffix.size()));
    const L10nArg arg{"name", false, name.c_str(), 0};
    char out[kFormatted];
    l10n_format(out, kFormatted, l10n_text(c.english), &arg, 1);
    return out;
  }
  // At 47 bytes this sentence gets past the length check above.
  if (text == kMissingComponent) {
    static L10nCachedText cached;
    const char* english = "using a component of an entity that isn't there";
    return l10n_cached_lookup(cached, klu::fnv1a64(english), english);
  }
  return line;
}

}  // namespace

std::string engineErrorText(const std::string& message) {
  // Without a newline, find gives npos and substr keeps the whole message.
  const std::string line = message.substr(0, message.find('\n'));
  const std::string_view tail = kelto_script::kDestroyedThisFrame;
  // The note comes off first because complaintText expects its suffix at the very end of the line.
  // A line that is nothing but the note is passed on whole.
  if (line.size() > tail.size() && std::string_view(line).substr(line.size() - tail.size()) == tail) {
    static L10nCachedText cached;
    const char* english = ": it was destroyed earlier this frame";
    return complaintText(line.substr(0, line.size() - tail.size())) +
           l10n_cached_lookup(cached, klu::fnv1a64(english), english);
  }
  return complaintText(line);
}

}  // namespace klu::game
