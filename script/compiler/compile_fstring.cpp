// f-strings: the raw text between the quotes is split into literal pieces,
// whose escapes are decoded as a plain string's, and replacement fields; each field's expression is parsed on the spot, with its
// tokens placed where the field stands in the module so that run-time errors
// and the debugger point at the right line and column.
#include <algorithm>

#include "script/compiler/compiler.h"
#include "script/syntax/parser.h"
#include "script/syntax/string_escapes.h"
#include "script/syntax/tokenizer.h"

namespace kelto_script {

namespace {

constexpr std::uint32_t kMaxPieces = 0xFFFF;

// The place of byte `upto` of `text`, counting lines at LF and columns in
// characters as the tokenizer does.
Compiler::FieldPlace advance(Compiler::FieldPlace place, std::string_view text, std::size_t upto) {
  for (std::size_t i = 0; i < upto && i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    ++place.offset;
    if (byte == '\n') {
      ++place.line;
      place.column = 1;
    } else if ((byte & 0xC0) != 0x80) {
      ++place.column;
    }
  }
  return place;
}

// The text starts after the prefix letters (f, rf, fr, ff: one or two) and
// the opening quote (one or three); the token covers both quotes.
Compiler::FieldPlace text_start(const SourceSpan& span, std::size_t text_length) {
  Compiler::FieldPlace place{span.offset, span.line, span.column};
  if (span.length < text_length) return place;
  const std::size_t framing = span.length - text_length;
  std::uint32_t skip = 0;
  if (framing == 3 || framing == 4) skip = static_cast<std::uint32_t>(framing - 1);
  else if (framing == 7 || framing == 8) skip = static_cast<std::uint32_t>(framing - 3);
  place.offset += skip;
  place.column += skip;
  return place;
}

struct FieldParts {
  std::string_view expression;
  char conversion = 0;
  std::string_view spec;
};

FieldParts split_field(std::string_view field) {
  std::size_t split = field.size();
  char quote = 0;
  int depth = 0;
  for (std::size_t i = 0; i < field.size(); ++i) {
    const char c = field[i];
    if (quote) {
      if (c == '\\') ++i;
      else if (c == quote) quote = 0;
      continue;
    }
    if (c == '"' || c == '\'') quote = c;
    else if (c == '(' || c == '[' || c == '{') ++depth;
    else if (c == ')' || c == ']' || c == '}') --depth;
    else if (depth == 0 && c == ':') { split = i; break; }
    else if (depth == 0 && c == '!' && i + 1 < field.size() && field[i + 1] != '=') {
      split = i;
      break;
    }
  }
  FieldParts parts;
  parts.expression = field.substr(0, split);
  std::string_view rest = field.substr(split);
  if (!rest.empty() && rest[0] == '!') {
    if (rest.size() >= 2) parts.conversion = rest[1];
    rest.remove_prefix(rest.size() >= 2 ? 2 : 1);
  }
  if (!rest.empty() && rest[0] == ':') parts.spec = rest.substr(1);
  return parts;
}

// `x=` and `x = ` repeat their own text before the value.
bool self_documenting(std::string_view expression, std::size_t& equals) {
  std::size_t last = expression.find_last_not_of(' ');
  if (last == std::string_view::npos || expression[last] != '=') return false;
  if (last > 0) {
    const char before = expression[last - 1];
    if (before == '=' || before == '!' || before == '<' || before == '>') return false;
  }
  equals = last;
  return true;
}

}  // namespace

void Compiler::compile_fstring(const Node* node) {
  const std::string_view text = symbols.text(static_cast<const StringNode*>(node)->text);
  const bool decode = !static_cast<const StringNode*>(node)->raw;
  compile_fstring_text(text, node->span, text_start(node->span, text.size()), decode);
}

bool Compiler::compile_fstring_field(std::string_view field, std::string_view expression,
                                     char conversion, std::string_view spec,
                                     const SourceSpan& span, const FieldPlace& place) {
  // Leading spaces would read as indentation; they only pad the field.
  const std::size_t lead = std::min(expression.find_first_not_of(' '), expression.size());
  const FieldPlace start = advance(place, expression, lead);
  TokenizeResult tokens = tokenize(expression.substr(lead), symbols);
  for (Token& token : tokens.tokens) {
    if (token.span.line == 1) token.span.column += start.column - 1;
    token.span.line += start.line - 1;
    token.span.offset += start.offset;
  }
  ParseResult parsed = parse_tokens(tokens.tokens, symbols, arena);
  if (!tokens.diagnostics.empty() || !parsed.diagnostics.empty() || !parsed.module ||
      parsed.module->statements.count != 1 || !parsed.module->statements[0]) {
    report(diagnostic_code::malformed_fstring, span, "bad expression");
    emit_load_string({}, span);
    return false;
  }
  const Node* statement = parsed.module->statements[0];
  if (statement->kind != NodeKind::expression_statement) {
    report(diagnostic_code::malformed_fstring, span, "not an expression");
    emit_load_string({}, span);
    return false;
  }
  compile_expression(static_cast<const ExpressionStatementNode*>(statement)->expression);
  switch (conversion) {
    case 0:
      break;
    case 'r':
    case 'a':
      emit_u8(Opcode::convert_value, 1);
      break;
    case 's':
      emit_u8(Opcode::convert_value, 2);
      break;
    default:
      report(diagnostic_code::malformed_fstring, span, "unknown conversion");
      break;
  }
  if (spec.find('{') != std::string_view::npos) {
    const std::size_t spec_at = static_cast<std::size_t>(spec.data() - field.data());
    if (fstring_depth >= kMaxNesting) {
      // Format specifications inside format specifications are compiled
      // recursively.
      report(diagnostic_code::nesting_too_deep, span, {});
      emit_load_string({}, span);
    } else {
      ++fstring_depth;
      compile_fstring_text(spec, span, advance(place, field, spec_at), false);
      --fstring_depth;
    }
    emit(Opcode::format_dynamic);
  } else if (!spec.empty()) {
    emit_u16(Opcode::format_value, string_constant(spec, span));
  }
  return conversion == 0 && spec.empty();
}

void Compiler::compile_fstring_text(std::string_view text, const SourceSpan& span,
                                    const FieldPlace& place, bool decode) {
  if (text.empty()) {
    emit_load_string({}, span);
    return;
  }
  std::string pending;
  std::uint32_t pieces = 0;
  bool plain_field = false;
  // build_string counts its pieces in 16 bits, so a very long f-string joins
  // what it has so far and goes on from that one text.
  auto join_when_full = [&] {
    if (pieces < kMaxPieces) return;
    emit_u16(Opcode::build_string, static_cast<std::uint16_t>(pieces));
    pieces = 1;
    plain_field = false;
  };
  auto flush = [&] {
    if (pending.empty()) return;
    emit_load_string(pending, span);
    pending.clear();
    ++pieces;
    plain_field = false;
    join_when_full();
  };
  FieldPlace cursor = place;
  std::size_t cursor_at = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == '}') {
      pending.push_back('}');
      i += i + 1 < text.size() && text[i + 1] == '}' ? 2 : 1;
      continue;
    }
    if (decode && c == '\\' && i + 1 < text.size()) {
      // The tokenizer has already reported a bad escape where it stands.
      const EscapeRead read = read_string_escape(text.substr(i + 1), pending);
      if (read.kind != EscapeKind::unrecognised) {
        i += 1 + read.length;
        continue;
      }
      // Only the backslash is kept as written: the byte after it may open a
      // field.
      pending.pop_back();
      ++i;
      continue;
    }
    if (c != '{') {
      pending.push_back(c);
      ++i;
      continue;
    }
    if (i + 1 < text.size() && text[i + 1] == '{') {
      pending.push_back('{');
      i += 2;
      continue;
    }
    std::size_t close = std::string_view::npos;
    int depth = 1;
    for (std::size_t k = i + 1; k < text.size(); ++k) {
      if (text[k] == '{') ++depth;
      else if (text[k] == '}' && --depth == 0) {
        close = k;
        break;
      }
    }
    if (close == std::string_view::npos) {
      report(diagnostic_code::malformed_fstring, span, "unclosed '{'");
      flush();
      // The expression still leaves one value, so that the code around it
      // keeps its stack depth.
      if (pieces == 0) emit_load_string({}, span);
      else if (pieces > 1) emit_u16(Opcode::build_string, static_cast<std::uint16_t>(pieces));
      return;
    }
    const std::string_view field = text.substr(i + 1, close - i - 1);
    FieldParts parts = split_field(field);
    std::size_t equals = 0;
    if (self_documenting(parts.expression, equals)) {
      pending.append(parts.expression);
      parts.expression = parts.expression.substr(0, equals);
      if (parts.conversion == 0 && parts.spec.empty()) parts.conversion = 'r';
    }
    flush();
    // The place moves forward with the scan, so long texts are not recounted.
    cursor = advance(cursor, text.substr(cursor_at), i + 1 - cursor_at);
    cursor_at = i + 1;
    plain_field = compile_fstring_field(field, parts.expression, parts.conversion, parts.spec,
                                        span, cursor);
    ++pieces;
    join_when_full();
    i = close + 1;
  }
  flush();
  if (pieces == 0) {
    emit_load_string({}, span);
  } else if (pieces == 1) {
    if (plain_field) emit_u16(Opcode::build_string, 1);
  } else {
    emit_u16(Opcode::build_string, static_cast<std::uint16_t>(pieces));
  }
}

}  // namespace kelto_script
