// The texts of values (print, str, repr and the texts inside containers),
// their type words, and the descriptions of active frames and functions.
#include <algorithm>
#include <charconv>

#include "script/builtins/builtin_names.h"
#include "script/builtins/float_text.h"
#include "script/builtins/methods/methods.h"
#include "script/vm/values/str_quoting.h"
#include "script/vm/values/value_walk.h"
#include "script/vm/vm.h"

namespace kelto_script {

namespace {

constexpr const char* kTagWords[7] = {"nil", "bool", "int", "float", "vec2", "entity", "ref"};
constexpr const char* kKindWords[kObjectKindCount] = {
    "str",   "list",   "dict",    "tuple",  "function",     "range",        "iterator",
    "builtin", "slice", "component", "native", "method", "engine value", "bytes",
};
void append_bytes(std::string& out, const BytesObject* b) {
  out += "b'";
  for (std::uint32_t i = 0; i < b->length; ++i) {
    const unsigned char c = b->data()[i];
    switch (c) {
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\'': out += "\\'"; break;
      case '\\': out += "\\\\"; break;
      default:
        if (c < 0x20 || c >= 0x7F) append_hex_escape(out, c);
        else out += static_cast<char>(c);
    }
  }
  out += '\'';
}

bool is_container(const HeapObject* o) {
  return o->kind == ObjectKind::list || o->kind == ObjectKind::dict ||
         o->kind == ObjectKind::tuple;
}

}  // namespace

const char* tag_word(ValueTag tag) {
  const auto t = static_cast<std::uint8_t>(tag);
  return t < 7 ? kTagWords[t] : "?";
}

std::string decimal_text(std::int64_t n) {
  char buffer[24];
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, n);
  return std::string(buffer, r.ptr);
}

std::size_t VM::text_room() const {
  // The text and the str made of it are held at once, and a growing text
  // holds its old buffer while it moves to a larger one.
  const std::uint64_t room = heap_.room() / 4;
  return room < SIZE_MAX ? static_cast<std::size_t>(room) + 1 : SIZE_MAX;
}

void VM::append_value_text(std::string& out, const Value& v, bool quoted, std::size_t limit) {
  if (out.size() >= limit) return;
  if (const StrObject* s = as_str_object(v); s && !quoted) {
    out.append(s->data(), std::min<std::size_t>(s->length, limit - out.size()));
    return;
  }
  const std::size_t outer_limit = text_limit_;
  text_limit_ = std::min(limit, outer_limit);
  describe_into(out, v, quoted);
  text_limit_ = outer_limit;
  if (out.size() > limit) out.resize(limit);
}

namespace {

// Texts this short are written whole even when the budget is spent, so the
// console and the tests still see small values as they are; make_str still
// refuses them when the budget cannot hold them.
constexpr std::size_t kAlwaysWrittenText = 1 << 16;

}  // namespace

std::string VM::value_text(const Value& v) {
  if (v.is_int()) return decimal_text(v.as_int());
  std::string out;
  append_value_text(out, v, false, std::max(text_room(), kAlwaysWrittenText));
  return out;
}

std::string VM::value_repr(const Value& v) {
  std::string out;
  append_value_text(out, v, true, std::max(text_room(), kAlwaysWrittenText));
  return out;
}

void cut_quoted_text(std::string& text) {
  if (text.size() <= kQuotedTextBytes) return;
  std::size_t end = kQuotedTextBytes;
  // The cut falls between two UTF-8 characters.
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  text.resize(end);
  text += "\u2026";
}

std::string VM::quoted_text(const Value& v) {
  std::string out;
  append_value_text(out, v, false, kQuotedTextBytes + 1);
  cut_quoted_text(out);
  return out;
}

std::string VM::quoted_repr(const Value& v) {
  std::string out;
  append_value_text(out, v, true, kQuotedTextBytes + 1);
  cut_quoted_text(out);
  return out;
}

namespace {

// A container whose text is being written: the next item (for a dict, the
// next entry, and whether its key is written and its value is due).
struct OpenContainer {
  const HeapObject* object;
  std::uint32_t next = 0;
  bool value_due = false;
  bool wrote_any = false;
};

std::uint32_t item_count(const HeapObject* o) {
  switch (o->kind) {
    case ObjectKind::list: return static_cast<const ListObject*>(o)->count;
    case ObjectKind::tuple: return static_cast<const TupleObject*>(o)->count;
    default: return static_cast<const DictObject*>(o)->used;
  }
}

const char* closing_text(const HeapObject* o) {
  switch (o->kind) {
    case ObjectKind::list: return "]";
    case ObjectKind::tuple: return static_cast<const TupleObject*>(o)->count == 1 ? ",)" : ")";
    default: return "}";
  }
}

// The next value of the container to write, with the text before it; false
// when the container is done.
bool next_item(OpenContainer& c, std::string& out, Value* item) {
  const HeapObject* o = c.object;
  if (o->kind == ObjectKind::dict) {
    const auto* d = static_cast<const DictObject*>(o);
    if (c.value_due) {
      out += ": ";
      *item = d->entries[c.next].value;
      c.value_due = false;
      ++c.next;
      return true;
    }
    while (c.next < d->used && d->entries[c.next].state != 1) ++c.next;
    if (c.next == d->used) return false;
    if (c.wrote_any) out += ", ";
    c.wrote_any = true;
    *item = d->entries[c.next].key;
    if (d->is_set()) ++c.next;
    else c.value_due = true;
    return true;
  }
  if (c.next == item_count(o)) return false;
  if (c.next > 0) out += ", ";
  *item = o->kind == ObjectKind::list ? static_cast<const ListObject*>(o)->items[c.next]
                                      : static_cast<const TupleObject*>(o)->items()[c.next];
  ++c.next;
  return true;
}

}  // namespace

// Containers are written from an explicit stack of open ones, so any depth
// is written in full; one that holds itself is written as [...] (or {...},
// (...)) where it recurs, as Python writes it.
void VM::describe_into(std::string& out, const Value& v, bool quoted) {
  std::vector<OpenContainer> stack;
  OpenKeys<const HeapObject*> open;
  Value item = v;
  bool item_quoted = quoted;
  for (;;) {
    const HeapObject* o = item.object();
    if (!o || !is_container(o)) {
      describe_leaf(out, item, item_quoted);
    } else if (open.contains(o)) {
      out += o->kind == ObjectKind::list ? "[...]" : o->kind == ObjectKind::tuple ? "(...)" : "{...}";
    } else if (o->is_set() && static_cast<const DictObject*>(o)->live == 0) {
      out += "set()";
    } else {
      out += o->kind == ObjectKind::list ? '[' : o->kind == ObjectKind::tuple ? '(' : '{';
      stack.push_back({o});
      open.push(o);
    }
    // Close what is done and find the next item to write; a text past its
    // limit is cut anyway, so the walk stops there.
    for (;;) {
      if (stack.empty() || text_full(out)) return;
      if (next_item(stack.back(), out, &item)) break;
      out += closing_text(stack.back().object);
      stack.pop_back();
      open.pop();
    }
    item_quoted = true;
  }
}

void VM::describe_leaf(std::string& out, const Value& v, bool quoted) {
  if (text_full(out)) return;
  switch (v.tag) {
    case ValueTag::nil: out += "None"; return;
    case ValueTag::boolean: out += v.as_bool() ? "True" : "False"; return;
    case ValueTag::integer: {
      char digits[24];
      const auto r = std::to_chars(digits, digits + sizeof digits, v.as_int());
      out.append(digits, r.ptr);
      return;
    }
    case ValueTag::floating: out += float_text(v.as_float()); return;
    case ValueTag::vec2:
      out += '(';
      out += float_text(Value::from_float32(v.vec_x()).as_float());
      out += ", ";
      out += float_text(Value::from_float32(v.vec_y()).as_float());
      out += ')';
      return;
    case ValueTag::entity:
      // The null entity is what scripts get for "no entity": it reads as None.
      if (v.entity_handle() == 0) {
        out += "None";
        return;
      }
      out += "<entity ";
      out += decimal_text(v.entity_slot());
      out += '>';
      return;
    case ValueTag::ref: break;
  }
  const HeapObject* o = v.object();
  if (!o) {
    out += "None";
    return;
  }
  switch (o->kind) {
    case ObjectKind::str: {
      const auto* s = static_cast<const StrObject*>(o);
      // Past the limit the text is cut anyway: no more is written.
      const std::size_t room = text_limit_ - std::min(text_limit_, out.size());
      const std::uint32_t length = static_cast<std::uint32_t>(std::min<std::size_t>(s->length, room));
      if (quoted) append_quoted(out, s->data(), length);
      else out.append(s->data(), length);
      return;
    }
    case ObjectKind::list:
    case ObjectKind::dict:
    case ObjectKind::tuple: return;  // written by describe_into
    case ObjectKind::function: out += "<function>"; return;
    case ObjectKind::range: out += "<range>"; return;
    case ObjectKind::iterator: out += "<iterator>"; return;
    case ObjectKind::slice: out += "<slice>"; return;
    case ObjectKind::builtin: {
      const std::uint32_t id = static_cast<const BuiltinObject*>(o)->builtin;
      const char* name = id < kBuiltinCount ? kBuiltinFunctionNames[id] : "?";
      out += builtin_is_class(id) ? "<class '" : "<built-in function ";
      out += name;
      out += builtin_is_class(id) ? "'>" : ">";
      return;
    }
    case ObjectKind::component: {
      const auto* c = static_cast<const ComponentObject*>(o);
      out += '<';
      out += c->component < program_->components.size()
                 ? string_at(program_->components[c->component].name)
                 : std::string("?");
      out += " of entity ";
      out += decimal_text(static_cast<std::uint32_t>(c->entity));
      out += '>';
      return;
    }
    case ObjectKind::native: {
      // Natives are made with name index 0, which names whatever string the
      // program happens to hold first: the engine row says what they are.
      const auto* n = static_cast<const NativeObject*>(o);
      const auto& rows = engine_names_.rows();
      const EngineName* row =
          n->id >= 0 && static_cast<std::size_t>(n->id) < rows.size() ? &rows[static_cast<std::size_t>(n->id)] : nullptr;
      if (!row || row->name.empty()) {
        out += "<native>";
        return;
      }
      // Hidden rows are spelt in angle brackets already ("<button>").
      if (row->name.front() == '<') {
        out += row->name;
        return;
      }
      out += '<';
      out += row->name;
      // A builtin component reads like a script's own: "<body of entity 3>".
      if (row->owner == kScopeEntity && n->a0 >= 0) {
        out += " of entity ";
        out += decimal_text(n->a0);
      }
      out += '>';
      return;
    }
    case ObjectKind::method: {
      const auto* m = static_cast<const MethodObject*>(o);
      const auto& rows = engine_names_.rows();
      out += "<method ";
      if (m->flag == 0) out += method_name(m->method);
      else if (m->method < rows.size()) out += rows[m->method].name;
      out += '>';
      return;
    }
    case ObjectKind::engine_value: {
      const std::string name = engine_type_name(v);
      if (static_cast<const EngineValueObject*>(o)->type < 0 || name.empty()) {
        out += "<engine value>";
      } else {
        out += '<';
        out += name;
        out += '>';
      }
      return;
    }
    case ObjectKind::bytes: append_bytes(out, static_cast<const BytesObject*>(o)); return;
  }
  out += "<object>";
}

std::string VM::describe_value(const Value& v) const {
  const HeapObject* o = v.object();
  if (!o) return tag_word(v.tag);
  if (o->is_set()) return "set";
  if (o->kind == ObjectKind::engine_value) {
    if (static_cast<const EngineValueObject*>(o)->type < 0) return "engine value";
    const std::string name = engine_type_name(v);
    return name.empty() ? "engine value" : name;
  }
  const auto k = static_cast<std::uint8_t>(o->kind);
  return k < kObjectKindCount ? kKindWords[k] : "?";
}

FrameInfo VM::describe_frame(const CallFrame& frame) const {
  FrameInfo info;
  info.function = string_at(frame.function().name);
  // Functions carry their module's name as their source.
  info.source = string_at(frame.function().module);
  info.line = static_cast<std::int32_t>(location_of(frame.function(), frame_pc(frame)).line);
  return info;
}

std::vector<FrameInfo> VM::stack_trace() const {
  std::vector<FrameInfo> trace;
  trace.reserve(frames_.size());
  for (const CallFrame& frame : frames_) trace.push_back(describe_frame(frame));
  return trace;
}

std::string VM::engine_type_name(const Value& v) const {
  const HeapObject* o = v.object();
  if (!o || o->kind != ObjectKind::engine_value) return {};
  const std::int32_t type = static_cast<const EngineValueObject*>(o)->type;
  const auto& rows = engine_names_.rows();
  if (type < 0 || static_cast<std::size_t>(type) >= rows.size()) return {};
  return std::string(rows[static_cast<std::size_t>(type)].name);
}

std::string VM::function_signature(const Value& v) const {
  const FunctionObject* f = as_function_object(v);
  if (!f || f->function >= program_->functions.size()) return {};
  const FunctionCode& code = program_->functions[f->function];
  std::string name = code.name < program_->names.size() ? program_->names[code.name] : "?";
  const std::size_t dot = name.rfind('.');
  if (dot != std::string::npos) name.erase(0, dot + 1);
  std::string text = name + "(";
  const std::size_t p = std::min<std::size_t>(code.param_count, code.local_names.size());
  for (std::size_t i = 0; i < p; ++i) {
    if (i > 0) text += ", ";
    text += code.local_names[i] < program_->names.size() ? program_->names[code.local_names[i]]
                                                         : std::string("?");
  }
  return text + ")";
}

}  // namespace kelto_script
