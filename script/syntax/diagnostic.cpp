// Diagnostics into words: the catalogue's messages, localised and cached per
// language generation, with their placeholders filled from the packed text.
#include "script/syntax/diagnostic.h"

#include <charconv>
#include <cstring>
#include <initializer_list>

#include "script/syntax/diagnostic_catalogue.h"
#include "script/syntax/diagnostic_translation.h"
#include "script/syntax/symbol_table.h"
#include "support/l10n/l10n.h"

namespace kelto_script {

namespace {

// Set only for the length of one diagnostic_message_english call.
thread_local bool t_english = false;

// One per message and variant; read and refreshed on the window thread.
L10nCachedText g_message_caches[kDiagnosticMessageCount];

constexpr std::size_t kFilledMessageBytes = 512;

// Finds the catalogue entry for this exact pair of code and form, or -1. message_text indexes with
// the result unchecked, so each pair that diagnostic_message_through names in its switch must have
// an entry; only its default path tests for -1.
int message_index(DiagnosticCode code, MessageForm form) {
  for (std::size_t i = 0; i < kDiagnosticMessageCount; ++i) {
    if (kDiagnosticMessages[i].code == code && kDiagnosticMessages[i].form == form) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

const char* message_text(const DiagnosticTranslation& translation, int index) {
  const char* english = kDiagnosticMessages[index].english;
  // Returning before the cache is looked at keeps English text out of the entries that hold the
  // current language.
  if (t_english) return english;
  L10nCachedText& cache = g_message_caches[index];
  const int generation = translation.generation();
  // A null text means the entry was never filled; a different generation means the language has
  // changed since, and the text is looked up anew.
  if (cache.text && cache.generation == generation) return cache.text;
  cache.text = translation.lookup(kDiagnosticMessageKeys[index], english);
  cache.generation = generation;
  return cache.text;
}

// A description made into a sentence: capital first letter, final full stop.
std::string sentence_of(std::string_view description) {
  std::string out(description);
  // Only ASCII letters are raised: "unterminated string literal" becomes "Unterminated string
  // literal." and an empty description becomes a lone full stop.
  if (!out.empty() && out[0] >= 'a' && out[0] <= 'z') out[0] = static_cast<char>(out[0] - 'a' + 'A');
  if (out.empty() || out.back() != '.') out.push_back('.');
  return out;
}

// The argument only points at the characters of `value`, so that string must live until the
// message has been formatted.
L10nArg text_arg(const char* name, const std::string& value) {
  return L10nArg{name, false, value.c_str(), 0};
}

std::string filled(const char* message, std::initializer_list<L10nArg> args) {
  char buffer[kFilledMessageBytes];
  l10n_format(buffer, sizeof buffer, message, args.begin(), static_cast<unsigned>(args.size()));
  return std::string(buffer, std::strlen(buffer));
}

}  // namespace

// A code missing from the warning list counts as an error, unknown codes included.
bool is_warning(DiagnosticCode code) {
  for (DiagnosticCode warning : kWarningCodes) {
    if (warning == code) return true;
  }
  return false;
}

bool DiagnosticList::add(const Diagnostic& d) {
  if (listed_.size() < kListedDiagnostics) {
    listed_.push_back(d);
    return true;
  }
  // Past the limit only the count, whether any of these was an error, and the latest position are
  // kept. After 103 calls 100 are listed, 3 are counted, and last_span_ is that of the 103rd.
  ++unlisted_;
  unlisted_error_ |= !is_warning(d.code);
  last_span_ = d.span;
  return false;
}

std::vector<Diagnostic> DiagnosticList::take(SymbolTable& numbers) {
  std::vector<Diagnostic> out = std::move(listed_);
  // A moved-from vector has no promised contents, so it is cleared to make the list usable again.
  listed_.clear();
  if (unlisted_ > 0) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, unlisted_).ptr;
    // The digits lie on this function's stack while Diagnostic::text owns nothing, so the number
    // is interned and the text taken from the table.
    const std::uint32_t id = numbers.intern(std::string_view(digits, end - digits));
    Diagnostic more;
    more.code = unlisted_error_ ? diagnostic_code::problems_not_listed
                                : diagnostic_code::warnings_not_listed;
    more.span = last_span_;
    // An id of 0xFFFFFFFF is taken as no symbol; the closing diagnostic is still added, with an
    // empty text.
    more.text = id == 0xFFFFFFFFu ? std::string_view() : numbers.text(id);
    out.push_back(more);
  }
  unlisted_ = 0;
  unlisted_error_ = false;
  return out;
}

std::string_view diagnostic_text(DiagnosticCode code) {
  // The negative asset codes fail the first test and get the unknown description, like codes past
  // the table's end.
  if (code >= 0 && static_cast<std::size_t>(code) < kDiagnosticDescriptions.size()) {
    return kDiagnosticDescriptions[static_cast<std::size_t>(code)];
  }
  return kUnknownDiagnosticDescription;
}

std::vector<std::string> split_diagnostic_text(std::string_view text) {
  std::vector<std::string> fields;
  for (;;) {
    const std::size_t bar = text.find('|');
    // At the last field `bar` is npos and substr takes all that is left. "a|b" gives "a", "b" and
    // an added empty field, an empty text gives three empty fields, and "a|b|c|d" keeps all four,
    // so callers may read f[0] to f[2] unchecked.
    fields.emplace_back(text.substr(0, bar));
    if (bar == std::string_view::npos) break;
    text.remove_prefix(bar + 1);
  }
  while (fields.size() < 3) fields.emplace_back();
  return fields;
}

DiagnosticTranslation localisation_translation() { return {l10n_lookup, l10n_generation}; }

std::string diagnostic_message_through(const DiagnosticTranslation& translation,
                                       DiagnosticCode code, std::string_view text_view) {
  namespace dc = diagnostic_code;
  // The arguments are passed as C strings, and a string_view need not end in a null, so a copy is
  // made that lasts for the whole call.
  const std::string text(text_view);
  auto message = [&](MessageForm form) { return message_text(translation, message_index(code, form)); };

  switch (code) {
    case dc::unsupported_construct:
      if (text == "class") return message(MessageForm::class_text);
      if (text.empty()) return message(MessageForm::empty_text);
      return filled(message(MessageForm::plain), {text_arg("name", text)});
    case dc::name_not_defined:
    case dc::no_such_member:
      if (text.empty()) return message(MessageForm::empty_text);
      return filled(message(MessageForm::plain), {text_arg("name", text)});
    case dc::asset_not_found:
      return filled(message(MessageForm::plain), {text_arg("name", text)});
    case dc::unknown_parameter:
    case dc::wrong_value_count:
    case dc::missing_parameter:
    case dc::parameter_given_twice: {
      const std::vector<std::string> f = split_diagnostic_text(text);
      // Only these two codes switch to the empty_field form when the third field is empty; the
      // other two use the plain form whatever it holds.
      const bool has_variant = code == dc::unknown_parameter || code == dc::wrong_value_count;
      const MessageForm form =
          has_variant && f[2].empty() ? MessageForm::empty_field : MessageForm::plain;
      // The second field goes in under both "name" and "count", so one call serves the messages of
      // all four codes.
      return filled(message(form), {text_arg("call", f[0]), text_arg("name", f[1]),
                                    text_arg("count", f[1]), text_arg("params", f[2])});
    }
    case dc::module_hidden: {
      const std::vector<std::string> f = split_diagnostic_text(text);
      const MessageForm form = f[1].empty() ? MessageForm::empty_field : MessageForm::plain;
      return filled(message(form), {text_arg("name", f[0]), text_arg("function", f[1])});
    }
    case dc::needs_newer_kelto: {
      std::vector<std::string> f = split_diagnostic_text(text);
      // One leading dot is dropped from the name: ".glow|2" fills in "glow" and "2".
      if (!f[0].empty() && f[0][0] == '.') f[0].erase(0, 1);
      return filled(message(MessageForm::plain),
                    {text_arg("name", f[0]), text_arg("version", f[1])});
    }
    case dc::problems_not_listed:
    case dc::warnings_not_listed:
      return filled(message(MessageForm::plain), {text_arg("count", text)});
    case dc::animation_not_found: {
      const std::vector<std::string> f = split_diagnostic_text(text);
      return filled(message(MessageForm::plain), {text_arg("name", f[0]), text_arg("image", f[1])});
    }
    case dc::tile_with_animation:
      // Both words are fixed here, so the diagnostic's own text is not used.
      return filled(message(MessageForm::plain),
                    {L10nArg{"first", false, "tile", 0}, L10nArg{"second", false, "animation", 0}});
    default:
      break;
  }
  // Code 45, 0 and unknown codes read the same in every language.
  const int index = message_index(code, MessageForm::plain);
  // A code without a catalogue message gets its short description as a sentence. The messages
  // returned below are not run through filled, so a code whose message has placeholders needs a
  // case above.
  if (index < 0) return sentence_of(diagnostic_text(code));
  return message_text(translation, index);
}

std::string diagnostic_message(DiagnosticCode code, std::string_view text) {
  return diagnostic_message_through(localisation_translation(), code, text);
}

std::string diagnostic_message_english(DiagnosticCode code, std::string_view text) {
  // The switch is per thread and must be on for the whole call, since message_text reads it at
  // each lookup. It is set back to false, not to its former value.
  t_english = true;
  std::string message = diagnostic_message(code, text);
  t_english = false;
  return message;
}

}  // namespace kelto_script
