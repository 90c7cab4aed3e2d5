// The template walk of str.format, its replacement fields and their names.
#include "script/builtins/text/str_format.h"

#include <string>

#include "script/builtins/text/text_out.h"
#include "script/builtins/value_format.h"
#include "script/vm/heap/heap_objects.h"

namespace kelto_script {
namespace {


// Where the next attribute or index step of a field name starts, from pos;
// the name's length when none does.
std::size_t next_step(std::string_view name, std::size_t pos) {
  while (pos < name.size() && name[pos] != '.' && name[pos] != '[') ++pos;
  return pos;
}

bool fail_with(FieldNumbering& state, std::uint8_t kind, std::string message) {
  state.vm->fail(state.failure, kind, std::move(message));
  return false;
}

// An unsigned decimal; false when it does not fit 64 bits.
bool read_unsigned(std::string_view digits, std::uint64_t* out) {
  std::uint64_t n = 0;
  for (const char c : digits) {
    const auto d = static_cast<std::uint64_t>(c - '0');
    if (n > (UINT64_MAX - d) / 10) return false;
    n = n * 10 + d;
  }
  *out = n;
  return true;
}

// A list or tuple index as the key gives it: leading white space, one sign,
// then digits up to the first other byte (none reads as 0). Past 64 bits it
// stays out of range of every sequence.
std::int64_t read_index(std::string_view key) {
  std::size_t pos = 0;
  while (pos < key.size() && (key[pos] == ' ' || (key[pos] >= '\t' && key[pos] <= '\r'))) ++pos;
  bool negative = false;
  if (pos < key.size() && (key[pos] == '+' || key[pos] == '-')) negative = key[pos++] == '-';
  std::int64_t n = 0;
  for (; pos < key.size() && is_ascii_digit(key[pos]); ++pos) {
    if (n > (INT64_MAX - 9) / 10) return -1;
    n = n * 10 + (key[pos] - '0');
  }
  return negative ? -n : n;
}

// The KeyError text of a missing key or name: the text in single quotes.
std::string quoted_key(std::string_view key) {
  std::string text;
  text.reserve(key.size() + 2);
  text += '\'';
  text.append(key);
  text += '\'';
  return text;
}

bool index_step(FieldNumbering& state, std::string_view key, Value* current) {
  VM& vm = *state.vm;
  const auto missing = [&] { return fail_with(state, kFailKey, quoted_key(key)); };
  if (DictObject* dict = as_dict_object(*current); dict && !dict->is_set()) {
    Value key_str;
    if (!vm.make_str(key.data(), key.size(), &key_str, state.failure)) return false;
    if (vm.dict_get(dict, key_str, current)) return true;
    std::size_t end = 0;
    while (end < key.size() && is_ascii_digit(key[end])) ++end;
    std::uint64_t n = 0;
    if (end > 0 && read_unsigned(key.substr(0, end), &n) && n <= INT64_MAX &&
        vm.dict_get(dict, Value::from_int(static_cast<std::int64_t>(n)), current)) {
      return true;
    }
    return missing();
  }
  const Value* items = nullptr;
  std::uint32_t count = 0;
  if (const ListObject* list = as_list_object(*current)) {
    items = list->items;
    count = list->count;
  } else if (const TupleObject* tuple = as_tuple_object(*current)) {
    items = tuple->items();
    count = tuple->count;
  } else {
    return missing();
  }
  const std::int64_t index = read_index(key);
  if (index < 0 || index >= static_cast<std::int64_t>(count)) return missing();
  *current = items[index];
  return true;
}

// The IndexError of a positional index past the arguments.
bool fail_index(FieldNumbering& state, std::string_view index) {
  return fail_with(state, kFailIndex,
                   "Replacement index " + std::string(index) +
                       " out of range for positional args tuple");
}

// The ValueError of a field numbered otherwise than the fields before it.
bool fail_numbering_switch(FieldNumbering& state, bool to_automatic) {
  return fail_with(state, kFailValue,
                   to_automatic ? "cannot switch from manual field specification to automatic "
                                  "field numbering"
                                : "cannot switch from automatic field numbering to manual "
                                  "field specification");
}

bool head_value(FieldNumbering& state, std::string_view head, Value* out) {
  const VM::CallArgs& args = *state.args;
  if (head.empty()) {
    if (state.manual_used) return fail_numbering_switch(state, true);
    state.automatic_used = true;
    if (state.next_automatic >= args.count)
      return fail_index(state, std::to_string(state.next_automatic));
    *out = args.positional[state.next_automatic++];
    return true;
  }
  bool all_digits = true;
  for (const char c : head) all_digits = all_digits && is_ascii_digit(c);
  if (all_digits) {
    if (state.automatic_used) return fail_numbering_switch(state, false);
    state.manual_used = true;
    std::uint64_t index = 0;
    if (!read_unsigned(head, &index) || index >= args.count) return fail_index(state, head);
    *out = args.positional[index];
    return true;
  }
  if (const Value* keyword = args.find_keyword(head)) {
    *out = *keyword;
    return true;
  }
  return fail_with(state, kFailKey, quoted_key(head));
}

// A replacement field as one walk over it finds it: the } that closes it,
// its first ':' (the spec follows), the first '!' before that (a
// conversion), and whether the spec holds a nested field.
struct FieldMarks {
  std::size_t close = std::string_view::npos;  // npos when the template ends first
  std::size_t colon = std::string_view::npos;
  std::size_t bang = std::string_view::npos;
  bool nested = false;
};

// The marks of the field whose { is at `open`, as offsets into the field's
// text (the bytes after the {).
FieldMarks field_marks(std::string_view tmpl, std::size_t open) {
  FieldMarks marks;
  int depth = 1;
  for (std::size_t i = open + 1; i < tmpl.size(); ++i) {
    const char c = tmpl[i];
    const std::size_t at = i - open - 1;
    if (c == '{') {
      ++depth;
      if (marks.colon != std::string_view::npos) marks.nested = true;
    } else if (c == '}') {
      if (--depth == 0) {
        marks.close = i;
        return marks;
      }
    } else if (c == ':') {
      if (marks.colon == std::string_view::npos) marks.colon = at;
    } else if (c == '!' && marks.colon == std::string_view::npos &&
               marks.bang == std::string_view::npos) {
      marks.bang = at;
    }
  }
  return marks;
}

bool expand_spec(FieldNumbering& state, std::string_view spec, std::string& out) {
  for (std::size_t i = 0; i < spec.size(); ++i) {
    if (spec[i] != '{') {
      out += spec[i];
      continue;
    }
    const std::size_t close = spec.find('}', i + 1);
    if (close == std::string_view::npos)
      return fail_with(state, kFailValue, "unmatched '{' in format spec");
    Value nested;
    if (!resolve_format_field(state, spec.substr(i + 1, close - i - 1), &nested)) return false;
    out += state.vm->value_text(nested);
    i = close;
  }
  return true;
}

bool convert(FieldNumbering& state, char conversion, Value* value) {
  VM& vm = *state.vm;
  std::string text;
  if (conversion == 's') {
    text = vm.value_text(*value);
  } else if (conversion == 'r' || conversion == 'a') {
    text = vm.value_repr(*value);
  } else {
    return fail_with(state, kFailValue, std::string("Unknown conversion specifier ") + conversion);
  }
  return vm.make_str(text.data(), text.size(), value, state.failure);
}

bool format_field(FieldNumbering& state, std::string_view field, const FieldMarks& marks,
                  TextOut& out) {
  const std::size_t colon = marks.colon;
  std::string_view name = field.substr(0, colon);
  const std::string_view spec =
      colon == std::string_view::npos ? std::string_view{} : field.substr(colon + 1);
  char conversion = 0;
  if (const std::size_t bang = marks.bang; bang != std::string_view::npos) {
    if (name.size() != bang + 2)
      return fail_with(state, kFailValue, "expected ':' after conversion specifier");
    conversion = name[bang + 1];
    name = name.substr(0, bang);
  }
  Value value;
  if (!resolve_format_field(state, name, &value)) return false;
  // Only a spec with nested fields needs a copy to expand them into.
  std::string expanded;
  std::string_view final_spec = spec;
  if (marks.nested) {
    if (!expand_spec(state, spec, expanded)) return false;
    final_spec = expanded;
  }
  if (conversion != 0 && !convert(state, conversion, &value)) return false;
  std::string error;
  if (!append_format_spec(*state.vm, value, final_spec, out, error)) {
    const std::uint8_t kind = format_refusal_kind(error);
    return fail_with(state, kind, std::move(error));
  }
  return true;
}

}  // namespace

bool resolve_format_field(FieldNumbering& state, std::string_view name, Value* out) {
  // The plain {} of automatic numbering has no steps to walk.
  if (name.empty()) return head_value(state, name, out);
  std::size_t pos = next_step(name, 0);
  Value current;
  if (!head_value(state, name.substr(0, pos), &current)) return false;
  while (pos < name.size()) {
    if (name[pos] == '[') {
      const std::size_t close = name.find(']', pos + 1);
      if (close == std::string_view::npos)
        return fail_with(state, kFailValue, "Missing ']' in format string");
      if (!index_step(state, name.substr(pos + 1, close - pos - 1), &current)) return false;
      pos = close + 1;
      continue;
    }
    // Any other byte (a '.') starts an attribute name, read as load_attr reads it.
    const std::size_t end = next_step(name, pos + 1);
    const std::string attribute(name.substr(pos + 1, end - pos - 1));
    Value next;
    if (!state.vm->get_attribute(current, attribute, &next, state.failure)) return false;
    current = next;
    pos = end;
  }
  *out = current;
  return true;
}

bool expand_format_template(VM& vm, std::string_view tmpl, const VM::CallArgs& args,
                            Value* out, VM::Failure* failure) {
  FieldNumbering state;
  state.vm = &vm;
  state.args = &args;
  state.failure = failure;
  TextOut text(vm.text_scratch());
  // The room as the expansion starts: what the fields make in the frame (a
  // converted value's str) only narrows it, and the str made at the end
  // checks the text against the room it then has.
  const std::size_t room = vm.text_room();
  for (std::size_t i = 0; i < tmpl.size(); ++i) {
    const char c = tmpl[i];
    if (c == '}') {
      if (i + 1 < tmpl.size() && tmpl[i + 1] == '}') {
        text.push('}');
        ++i;
        continue;
      }
      return fail_with(state, kFailValue, "Single '}' encountered in format string");
    }
    if (c != '{') {
      // Literal text runs to the next brace.
      std::size_t end = i + 1;
      while (end < tmpl.size() && tmpl[end] != '{' && tmpl[end] != '}') ++end;
      text.append(tmpl.substr(i, end - i));
      i = end - 1;
      continue;
    }
    if (i + 1 < tmpl.size() && tmpl[i + 1] == '{') {
      text.push('{');
      ++i;
      continue;
    }
    const FieldMarks marks = field_marks(tmpl, i);
    const std::size_t close = marks.close;
    if (close == std::string_view::npos)
      return fail_with(state, kFailValue, "Single '{' encountered in format string");
    if (!format_field(state, tmpl.substr(i + 1, close - i - 1), marks, text)) return false;
    // Fields may repeat a long argument: the text stays within the frame budget.
    if (text.size() >= room)
      return fail_with(state, kFailMemory, kFrameBudgetExhausted);
    i = close;
  }
  return vm.make_str(text.view().data(), text.size(), out, failure);
}

}  // namespace kelto_script
