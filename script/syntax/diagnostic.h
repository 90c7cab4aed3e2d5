// The one record in which every stage of the script front end reports a
// problem, the code catalogue's names, and the words a person reads for it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "script/syntax/source_span.h"

namespace kelto_script {

class SymbolTable;

using DiagnosticCode = std::int16_t;

// Codes 1 to 65 belong to the language, the negative ones to the editor's
// asset-reference check; 0 means no diagnostic and is never reported.
namespace diagnostic_code {
inline constexpr DiagnosticCode none = 0;
inline constexpr DiagnosticCode unterminated_string = 1;
inline constexpr DiagnosticCode unterminated_triple_string = 2;
inline constexpr DiagnosticCode unrecognised_escape = 3;
inline constexpr DiagnosticCode invalid_character = 4;
inline constexpr DiagnosticCode invalid_number = 5;
inline constexpr DiagnosticCode integer_out_of_range = 6;
inline constexpr DiagnosticCode inconsistent_dedent = 7;
inline constexpr DiagnosticCode tab_in_indentation = 8;
inline constexpr DiagnosticCode unmatched_closing_bracket = 9;
inline constexpr DiagnosticCode unclosed_bracket = 10;
inline constexpr DiagnosticCode stray_backslash = 11;
inline constexpr DiagnosticCode unexpected_token = 12;
inline constexpr DiagnosticCode expected_expression = 13;
inline constexpr DiagnosticCode expected_name = 14;
inline constexpr DiagnosticCode expected_colon = 15;
inline constexpr DiagnosticCode expected_indented_block = 16;
inline constexpr DiagnosticCode expected_end_of_line = 17;
inline constexpr DiagnosticCode cannot_assign = 18;
inline constexpr DiagnosticCode duplicate_parameter = 19;
inline constexpr DiagnosticCode field_needs_annotation = 20;
inline constexpr DiagnosticCode component_body_fields_only = 21;
inline constexpr DiagnosticCode unsupported_construct = 22;
inline constexpr DiagnosticCode star_parameters = 23;
inline constexpr DiagnosticCode star_arguments = 24;
inline constexpr DiagnosticCode name_not_defined = 25;
inline constexpr DiagnosticCode return_outside_function = 26;
inline constexpr DiagnosticCode break_outside_loop = 27;
inline constexpr DiagnosticCode continue_outside_loop = 28;
inline constexpr DiagnosticCode duplicate_component = 29;
inline constexpr DiagnosticCode duplicate_field = 30;
inline constexpr DiagnosticCode bad_field_type = 31;
inline constexpr DiagnosticCode module_unavailable = 32;
inline constexpr DiagnosticCode global_at_module_level = 33;
inline constexpr DiagnosticCode assigned_before_global = 34;
inline constexpr DiagnosticCode unnecessary_import = 35;
inline constexpr DiagnosticCode no_such_member = 36;
inline constexpr DiagnosticCode reads_later_sibling = 37;
inline constexpr DiagnosticCode too_many_locals = 38;
inline constexpr DiagnosticCode too_many_constants = 39;
inline constexpr DiagnosticCode branch_too_far = 40;
inline constexpr DiagnosticCode too_many_arguments = 41;
inline constexpr DiagnosticCode nesting_too_deep = 42;
inline constexpr DiagnosticCode not_compiled_yet = 43;
inline constexpr DiagnosticCode malformed_fstring = 44;
inline constexpr DiagnosticCode no_exceptions = 45;
inline constexpr DiagnosticCode tune_misplaced = 46;
inline constexpr DiagnosticCode tune_bad_arguments = 47;
inline constexpr DiagnosticCode tune_limits_reversed = 48;
inline constexpr DiagnosticCode tune_bad_step = 49;
inline constexpr DiagnosticCode tune_bad_value = 50;
inline constexpr DiagnosticCode tune_switch_not_bool = 51;
inline constexpr DiagnosticCode setting_assigned = 52;
inline constexpr DiagnosticCode mechanic_top_level_use = 53;
inline constexpr DiagnosticCode mechanic_storage_key = 54;
inline constexpr DiagnosticCode mechanic_engine_part = 55;
inline constexpr DiagnosticCode mechanic_print = 56;
inline constexpr DiagnosticCode unknown_parameter = 57;
inline constexpr DiagnosticCode wrong_value_count = 58;
inline constexpr DiagnosticCode missing_parameter = 59;
inline constexpr DiagnosticCode parameter_given_twice = 60;
inline constexpr DiagnosticCode module_hidden = 61;
inline constexpr DiagnosticCode needs_newer_kelto = 62;
inline constexpr DiagnosticCode display_too_long = 63;
inline constexpr DiagnosticCode problems_not_listed = 64;
inline constexpr DiagnosticCode warnings_not_listed = 65;
inline constexpr DiagnosticCode out_of_memory = 66;
inline constexpr DiagnosticCode asset_not_found = -511;      // 0xFE01
inline constexpr DiagnosticCode animation_not_found = -510;  // 0xFE02
inline constexpr DiagnosticCode tile_with_animation = -509;  // 0xFE03
}  // namespace diagnostic_code

struct Diagnostic {
  DiagnosticCode code = diagnostic_code::none;
  SourceSpan span;
  // The message's argument, not owned: it points into the module source, the
  // symbol table's storage or a constant literal. Some codes pack several
  // fields separated by "|".
  std::string_view text;
  // Index of the module within the checked package; 0 from the tokenizer and
  // the parser.
  std::uint16_t module = 0;
};

// Warnings (3, 33, 35, 56, 59, 60, 61, 65) do not stop a project from
// running; every other code is an error.
bool is_warning(DiagnosticCode code);

// Diagnostics one stage lists for one module; past them only their number
// is kept, so no source can make the list grow without bound.
inline constexpr std::size_t kListedDiagnostics = 100;

// A stage's diagnostics for one module, listed up to kListedDiagnostics.
class DiagnosticList {
 public:
  // False when the list is full and the diagnostic only counted.
  bool add(const Diagnostic& d);
  std::size_t size() const { return listed_.size(); }
  bool empty() const { return listed_.empty(); }
  // The listed diagnostics and, when some were not listed, one last one
  // (64, or 65 when every one left out was a warning) whose text is their
  // number, interned in `numbers` so that the text outlives the list.
  std::vector<Diagnostic> take(SymbolTable& numbers);

 private:
  std::vector<Diagnostic> listed_;
  std::size_t unlisted_ = 0;
  bool unlisted_error_ = false;
  SourceSpan last_span_;
};

// The short English description of a code ("unterminated string literal");
// "unknown diagnostic" for a code outside the catalogue.
std::string_view diagnostic_text(DiagnosticCode code);

// The fields of a packed text, split at every "|" and padded with empty
// fields to at least three.
std::vector<std::string> split_diagnostic_text(std::string_view text);

// The message for a person, in the current language unless the calling
// thread's English switch is set. Runs on the window thread: the message
// caches are shared and unlocked.
std::string diagnostic_message(DiagnosticCode code, std::string_view text);

// The same message in English whatever the current language.
std::string diagnostic_message_english(DiagnosticCode code, std::string_view text);

}  // namespace kelto_script
