// The diagnostic catalogue: each code's short English description, its
// English messages (with the variants some codes choose by their text), and
// which codes are warnings.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "script/syntax/diagnostic.h"
#include "support/fnv1a.h"

namespace kelto_script {

// Descriptions of the codes 0 to 66, indexed by code: lower case, no final
// full stop. Code 45's message and those of unknown codes are made from them.
inline constexpr std::array<std::string_view, 67> kDiagnosticDescriptions = {
    "no diagnostic",  // 0
    "unterminated string literal",  // 1
    "unterminated triple-quoted string",  // 2
    "unrecognised escape sequence",  // 3
    "invalid character",  // 4
    "invalid number literal",  // 5
    "integer literal out of range",  // 6
    "indentation does not match any enclosing block",  // 7
    "tabs may not be used for indentation",  // 8
    "closing bracket with no opening bracket",  // 9
    "bracket is never closed",  // 10
    "stray backslash",  // 11
    "unexpected token",  // 12
    "expected an expression",  // 13
    "expected a name",  // 14
    "expected ':'",  // 15
    "expected an indented block",  // 16
    "expected end of line",  // 17
    "cannot assign to this expression",  // 18
    "duplicate parameter name",  // 19
    "a component field needs a type annotation",  // 20
    "a component body may only declare fields",  // 21
    "this construct is not supported in Kelto Script",  // 22
    "*args and **kwargs parameters are not supported in Kelto Script",  // 23
    "*args and **kwargs at a call site are not supported in Kelto Script",  // 24
    "name is not defined",  // 25
    "'return' outside a function",  // 26
    "'break' outside a loop",  // 27
    "'continue' outside a loop",  // 28
    "a component with this name is already declared",  // 29
    "duplicate field in this component",  // 30
    "this type cannot be a component field",  // 31
    "module is not available in Kelto Script",  // 32
    "'global' has no effect at module level",  // 33
    "name is assigned before its 'global' declaration",  // 34
    "imports are unnecessary in Kelto Script: every module in the project is already in scope",  // 35
    "module has no such member",  // 36
    "a module body cannot read a sibling that runs after it",  // 37
    "function needs more than 256 local variables",  // 38
    "module needs more than 65536 constants",  // 39
    "a branch spans more code than the format can encode",  // 40
    "call has more than 255 arguments",  // 41
    "expression nests too deeply",  // 42
    "this construct is not compiled yet",  // 43
    "malformed f-string",  // 44
    "Kelto Script has no exceptions: use e.has(Component) to test for a component, and check a value rather than catching a failure",  // 45
    "tune() only marks a setting: one name at the top of a file, outside any def, like SPEED: tune(1, 6) = 2",  // 46
    "tune() takes the lowest and the highest value, and step= if you want one, like tune(1, 6) or tune(0.5, 6, step=0.5); with nothing inside, tune() is an on/off switch",  // 47
    "in tune(low, high) the first number must be smaller than the second",  // 48
    "this setting needs a step above 0 and no bigger than its range, and step= when its numbers aren't whole, like tune(0.1, 2, step=0.1)",  // 49
    "a setting needs a number written out, between its tune() limits, like SPEED: tune(1, 6) = 2",  // 50
    "a tune() switch is either True or False",  // 51
    "this name is a setting: change its value on its tune() line, not here",  // 52
    "a mechanic's top level can't use another file: use it inside a def, which runs once every file has loaded",  // 53
    "a mechanic's storage keys are written out and start with its own name, like \"score.best\"",  // 54
    "a mechanic can't use this part of the engine",  // 55
    "a mechanic shouldn't print: its lines would fill the game's console. Use assert to report a mistake",  // 56
    "this function has no parameter of that name",  // 57
    "this function is given more values than it has parameters",  // 58
    "this call leaves out a parameter that has no default, which gets None",  // 59
    "this parameter is given twice, by position and by name",  // 60
    "this name is a module of the project: here it hides the module",  // 61
    "this needs a newer Kelto",  // 62
    "a display holds more than 65535 items",  // 63
    "more problems in this file are not listed",  // 64
    "more warnings in this file are not listed",  // 65
    "not enough memory to read this file",  // 66
};

// Stands in for a code with no row in kDiagnosticDescriptions. It keeps that table's form, lower
// case with no final full stop, so that a description can be made into a sentence in the same way
// whether its code is known or not.
inline constexpr std::string_view kUnknownDiagnosticDescription = "unknown diagnostic";

// Which of a code's messages: its own, or the variant its text chooses.
enum class MessageForm : std::uint8_t {
  // Each code that has rows in kDiagnosticMessages has exactly one of this form; the other forms
  // are additions to it. A new variant therefore needs a plain row beside it.
  plain,        // the code's own message
  // Gives advice instead of filling {name} with the word: "class isn't supported in Kelto Script."
  // would not tell the reader to use a component and functions.
  class_text,   // code 22 for the text "class"
  // Used by 22, 25 and 36, whose plain messages begin with {name}. Filled with nothing, code 25
  // would read " isn't defined here.", so the variant supplies a subject of its own: "This name
  // isn't defined here."
  empty_text,   // an empty text
  // Used by 57, 58 and 61, whose texts carry several values. With no parameters to list, 57 ends
  // in "It takes nothing." rather than "It takes ."; with no function to name, 61 speaks of the
  // whole file. Codes 59 and 60 also show {params} but have no such variant, as each concerns a
  // parameter that exists.
  empty_field,  // an empty deciding field of a packed text
};

// One row of the message table, told apart by code and form together: code 22 has three rows, but
// no pair occurs twice. The rows are written as plain brace lists, so the order of these members
// must match the order of the values there.
struct DiagnosticMessage {
  // Signed: the table also holds -511 to -509, which have messages but no place in
  // kDiagnosticDescriptions. A code taken from a row must be checked against 0 to 66 before it is
  // used as an index there.
  DiagnosticCode code;
  // Has no default in the rows: each one spells its form out, so a variant can't pass for the
  // plain message by omission.
  MessageForm form;
  // A string literal, so it lives as long as the program and nobody frees it. Names in braces are
  // placeholders, and they are part of the text that is hashed for the translation key. A
  // translation has to be written for the text with its placeholders, not for a finished sentence.
  const char* english;
};

// Code 45 and the codes outside the catalogue have no entry: their message is
// their description made into a sentence, the same in every language.
inline constexpr DiagnosticMessage kDiagnosticMessages[] = {
    {1, MessageForm::plain, "This text is missing its closing quote."},
    {2, MessageForm::plain, "This text is missing its closing triple quote."},
    {3, MessageForm::plain, "Unrecognised escape sequence."},
    {4, MessageForm::plain, "Invalid character."},
    {5, MessageForm::plain, "Invalid number literal."},
    {6, MessageForm::plain, "Integer literal out of range."},
    {7, MessageForm::plain, "This indentation doesn't line up with the lines above."},
    {8, MessageForm::plain, "Indent with spaces, not tabs."},
    {9, MessageForm::plain, "This bracket closes nothing."},
    {10, MessageForm::plain, "This bracket is never closed."},
    {11, MessageForm::plain, "Stray backslash."},
    {12, MessageForm::plain, "Kelto didn't expect this here."},
    {13, MessageForm::plain, "A value is missing here."},
    {14, MessageForm::plain, "Expected a name."},
    {15, MessageForm::plain, "A colon is missing at the end of this line."},
    {16, MessageForm::plain, "The lines after a colon need to be indented."},
    {17, MessageForm::plain, "Expected end of line."},
    {18, MessageForm::plain, "You can't assign a value to this."},
    {19, MessageForm::plain, "Duplicate parameter name."},
    {20, MessageForm::plain, "A component field needs a type annotation."},
    {21, MessageForm::plain, "A component body may only declare fields."},
    {22, MessageForm::plain, "{name} isn't supported in Kelto Script."},
    {22, MessageForm::class_text, "Kelto Script has no classes: use a component and functions instead."},
    {22, MessageForm::empty_text, "This isn't supported in Kelto Script."},
    {23, MessageForm::plain, "*args and **kwargs parameters are not supported in Kelto Script."},
    {24, MessageForm::plain, "*args and **kwargs at a call site are not supported in Kelto Script."},
    {25, MessageForm::plain, "{name} isn't defined here."},
    {25, MessageForm::empty_text, "This name isn't defined here."},
    {26, MessageForm::plain, "return only works inside a function."},
    {27, MessageForm::plain, "break only works inside a loop."},
    {28, MessageForm::plain, "continue only works inside a loop."},
    {29, MessageForm::plain, "A component with this name is already declared."},
    {30, MessageForm::plain, "Duplicate field in this component."},
    {31, MessageForm::plain,
     "This type cannot be a component field: a field is an int, float, bool, str or Entity."},
    {32, MessageForm::plain, "Module is not available in Kelto Script."},
    {33, MessageForm::plain, "'global' has no effect at module level."},
    {34, MessageForm::plain, "Name is assigned before its 'global' declaration."},
    {35, MessageForm::plain, "Imports are unnecessary in Kelto Script: every module in the project is already in scope."},
    {36, MessageForm::plain, "{name} isn't in that module."},
    {36, MessageForm::empty_text, "That module has no such name."},
    {37, MessageForm::plain, "A module body cannot read a sibling that runs after it."},
    {38, MessageForm::plain, "Function needs more than 256 local variables."},
    {39, MessageForm::plain, "Module needs more than 65536 constants."},
    {40, MessageForm::plain, "A branch spans more code than the format can encode."},
    {41, MessageForm::plain, "Call has more than 255 arguments."},
    {42, MessageForm::plain, "Expression nests too deeply."},
    {43, MessageForm::plain, "This construct is not compiled yet."},
    {44, MessageForm::plain, "Malformed f-string."},
    {46, MessageForm::plain, "tune() only marks a setting: one name at the top of a file, outside any def, like SPEED: tune(1, 6) = 2."},
    {47, MessageForm::plain, "tune() takes the lowest and the highest value, and step= if you want one, like tune(1, 6) or tune(0.5, 6, step=0.5); with nothing inside, tune() is an on/off switch."},
    {48, MessageForm::plain, "In tune(low, high) the first number must be smaller than the second."},
    {49, MessageForm::plain, "This setting needs a step above 0 and no bigger than its range, and step= when its numbers aren't whole, like tune(0.1, 2, step=0.1)."},
    {50, MessageForm::plain, "A setting needs a number written out, between its tune() limits, like SPEED: tune(1, 6) = 2."},
    {51, MessageForm::plain, "A tune() switch is either True or False."},
    {52, MessageForm::plain, "This name is a setting: change its value on its tune() line, not here."},
    {53, MessageForm::plain, "A mechanic's top level can't use another file: use it inside a def, which runs once every file has loaded."},
    {54, MessageForm::plain, "A mechanic's storage keys are written out and start with its own name, like \"score.best\"."},
    {55, MessageForm::plain, "A mechanic can't use this part of the engine."},
    {56, MessageForm::plain, "A mechanic shouldn't print: its lines would fill the game's console. Use assert to report a mistake."},
    {57, MessageForm::plain, "{call} has no parameter {name}. It takes {params}."},
    {57, MessageForm::empty_field, "{call} has no parameter {name}. It takes nothing."},
    {58, MessageForm::plain, "{call} is given {count} values, and it takes {params}."},
    {58, MessageForm::empty_field, "{call} takes no values."},
    {59, MessageForm::plain, "{call} needs {name}, which is None here. It takes {params}."},
    {60, MessageForm::plain, "{name} is given twice here, by position and by name. {call} takes {params}."},
    {61, MessageForm::plain, "{name} is a module of this project: this line hides it inside {function}()."},
    {61, MessageForm::empty_field, "{name} is a module of this project: this line hides it in the whole file."},
    {62, MessageForm::plain, "{name} needs Kelto {version}."},
    {63, MessageForm::plain, "This display is too long: a list, tuple, set or dict written out holds at most 65535 items."},
    {64, MessageForm::plain, "{count} more problems in this file are not listed."},
    {65, MessageForm::plain, "{count} more warnings in this file are not listed."},
    {66, MessageForm::plain, "This file is too large: Kelto ran out of memory reading it."},
    {-511, MessageForm::plain, "Nothing in the project is called “{name}”."},
    {-510, MessageForm::plain, "“{image}” has no animation called “{name}”."},
    {-509, MessageForm::plain, "{first} and {second} can’t be used together."},
};

// Counts rows, not codes: 68 plain messages and 7 variants make 75. It is taken from the table
// itself, so the key array below grows with it when a row is added.
inline constexpr std::size_t kDiagnosticMessageCount = std::size(kDiagnosticMessages);

// The translation keys: the FNV-1a hash of each English message.
inline constexpr std::array<std::uint64_t, kDiagnosticMessageCount> kDiagnosticMessageKeys = [] {
  // The lambda runs during compilation, because its result initialises a constexpr variable, so no
  // hashing is left for run time. The braces zero the array first, as constant evaluation may not
  // read or copy elements that were never set.
  std::array<std::uint64_t, kDiagnosticMessageCount> keys{};
  // Keys and messages share their index: keys[i] belongs to kDiagnosticMessages[i]. Rows may be
  // moved freely, since both arrays follow the same order and a key doesn't depend on its
  // position.
  for (std::size_t i = 0; i < keys.size(); ++i) {
    // Only the English text enters the hash, not the code or the form. Rewording a message, even
    // by one comma, gives it a new key, and a translation filed under the old key no longer
    // matches. Two rows with identical text would share one key and so one translation.
    keys[i] = klu::fnv1a64(kDiagnosticMessages[i].english);
  }
  return keys;
}();

// Kept by hand: a new warning code must be added here, and nothing in this header checks that it
// was. Code 65, which counts the unlisted warnings, is itself a warning, while its counterpart 64
// for problems is not in the list.
inline constexpr DiagnosticCode kWarningCodes[] = {3, 33, 35, 56, 59, 60, 61, 65};

// The descriptions of 46 to 56 are their messages with a lower-case first
// letter and no final full stop; this keeps the two in step.
constexpr bool description_follows_message(DiagnosticCode code) {
  // A linear search is enough, as the check below runs it in the compiler. The code must lie
  // between 0 and 66: one such as -511 does have a plain row and would go on to index the
  // descriptions out of range.
  for (const DiagnosticMessage& m : kDiagnosticMessages) {
    // Variants are passed over, since a description is paired with the plain message alone. The
    // first plain row settles the answer: every path after this line returns.
    if (m.code != code || m.form != MessageForm::plain) continue;
    std::string_view message = m.english;
    std::string_view description = kDiagnosticDescriptions[static_cast<std::size_t>(code)];
    // The empty test has to come first, because back() on an empty view is undefined. A message
    // that ends in anything but a full stop counts as a mismatch.
    if (message.empty() || message.back() != '.') return false;
    // Shortens the view only; the text in the table keeps its full stop.
    message.remove_suffix(1);
    // For code 51 the message has 40 characters, 39 without its full stop, and the description has
    // 39. Equal lengths also mean that description[0] exists whenever message[0] does.
    if (message.size() != description.size()) return false;
    const char first = message[0];
    // Lowers ASCII letters by arithmetic, because std::tolower is not constexpr and depends on the
    // locale. The 'I' of code 48 becomes 73 - 65 + 97 = 105, 'i'; the 't' that opens code 46 is
    // already lower case and passes unchanged.
    const char lowered = (first >= 'A' && first <= 'Z') ? static_cast<char>(first - 'A' + 'a') : first;
    // Just the first letter may differ. The rest must match exactly, so "True" and "False" in code
    // 51 keep their capitals, and the full stop inside code 56 stays in both texts.
    return description[0] == lowered && message.substr(1) == description.substr(1);
  }
  // Reached when the code has no plain row, as with 45. Deleting a message therefore fails the
  // check as surely as changing one.
  return false;
}

// Stops the build when a text of these codes is edited in one table but not in the other.
static_assert([] {
  // Both ends are included. The range can't simply be widened: 45 has no message row, and from 57
  // on the messages carry placeholders or other wording, so their descriptions don't follow from
  // them. A later code that keeps the pairing needs a check of its own.
  for (DiagnosticCode code = 46; code <= 56; ++code) {
    // Ends at the first mismatch. The failed assertion doesn't name the code, so compare the texts
    // last edited.
    if (!description_follows_message(code)) return false;
  }
  return true;
}());

}  // namespace kelto_script
