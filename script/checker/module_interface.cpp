/*
 * Builds the record of what a script module offers from its syntax tree, going back to the source
 * bytes for annotations, defaults and line comments. One pass collects the names and the dict and
 * string constants of the top level; a second turns components, functions and tune calls into
 * entries of the record. The code walk then gets both results and adds inferred components,
 * storage keys and used names, so it has to come last. The two passes here read only statements
 * directly at module level and do not go into nested blocks.
 */
#include "script/checker/module_interface.h"

#include <algorithm>

#include "script/syntax/diagnostic.h"
#include "script/checker/interface_walk.h"
#include "script/syntax/tune_declaration.h"
#include "support/text/line_trim.h"

namespace kelto_script {

namespace {

std::string_view trim_end(std::string_view line) { return klu::trimTrailing(line, " \t\r"); }

// The node's bytes of `source` as written; cut at the end of the source.
std::string_view source_text(const Node* node, std::string_view source) {
  // An offset beyond the end would make substr throw, so it gives an empty text instead.
  if (!node || node->span.offset >= source.size()) return {};
  return source.substr(node->span.offset, node->span.length);
}

std::string text_of(const SymbolTable& symbols, std::uint32_t id) {
  return std::string(symbols.text(id));
}

std::string signature_of(const FunctionNode& function, std::string_view source,
                         const SymbolTable& symbols) {
  std::string out = text_of(symbols, function.name);
  out += '(';
  for (std::uint32_t i = 0; i < function.params.count; ++i) {
    const Param& param = function.params[i];
    if (i) out += ", ";
    out += symbols.text(param.name);
    if (param.annotation) {
      out += ": ";
      out += source_text(param.annotation, source);
    }
    if (param.default_value) {
      // Annotated parameters get spaces round the equals sign and bare ones get none: `a: int =
      // 1`, but `a=1`.
      out += param.annotation ? " = " : "=";
      out += source_text(param.default_value, source);
    }
  }
  out += ')';
  if (function.returns) {
    out += " -> ";
    out += source_text(function.returns, source);
  }
  return out;
}

// The comment after the declaring statement on its line.
std::string label_of(const SourceSpan& span, std::string_view source) {
  // Summed in 64 bits, so a large offset plus length cannot wrap round to a small number and pass
  // the bounds test below.
  const std::uint64_t end = static_cast<std::uint64_t>(span.offset) + span.length;
  if (end > source.size()) return {};
  std::string_view rest = source.substr(static_cast<std::size_t>(end));
  rest = rest.substr(0, rest.find('\n'));
  // The search starts after the statement, so a `#` inside one of its own strings is not taken for
  // the comment.
  const std::size_t hash = rest.find('#');
  if (hash == std::string_view::npos) return {};
  return std::string(klu::trimLine(rest.substr(hash + 1)));
}

void read_top_level_names(const NodeList& statements, const SymbolTable& symbols,
                          InterfaceTopLevel& top) {
  for (const Node* statement : statements) {
    if (!statement) continue;
    switch (statement->kind) {
      case NodeKind::function:
        top.names.insert(static_cast<const FunctionNode*>(statement)->name);
        break;
      case NodeKind::component:
        top.names.insert(static_cast<const ComponentNode*>(statement)->name);
        break;
      case NodeKind::assignment: {
        const auto* assignment = static_cast<const AssignmentNode*>(statement);
        const Node* value = assignment->value;
        for (const Node* target : assignment->targets) {
          if (!target || target->kind != NodeKind::name) continue;
          const std::uint32_t id = static_cast<const NameNode*>(target)->name;
          top.names.insert(id);
          // In `a = b = {}` both names map to the same node. The map only points into the tree,
          // while string constants are copied.
          if (value && value->kind == NodeKind::dict)
            top.dict_constants[id] = static_cast<const DictNode*>(value);
          if (value && value->kind == NodeKind::string)
            top.string_constants[id] = text_of(symbols, static_cast<const StringNode*>(value)->text);
        }
        break;
      }
      default:
        break;
    }
  }
}

ModuleInterface::Component declared_component(const ComponentNode& component,
                                              std::string_view source,
                                              const SymbolTable& symbols) {
  ModuleInterface::Component out;
  out.name = text_of(symbols, component.name);
  for (const ComponentField& field : component.fields) {
    std::string type = field.annotation ? std::string(source_text(field.annotation, source)) : "any";
    out.fields.push_back({text_of(symbols, field.name), std::move(type)});
  }
  return out;
}

void read_setting(const Node* statement, std::string_view source, const SymbolTable& symbols,
                  ModuleInterface& out) {
  TuneDeclaration declaration;
  DiagnosticCode code{};
  SourceSpan position;
  // A statement that is not a valid tune call is passed over without a message; the code and
  // position filled in here go unused.
  if (read_tune_call(statement, symbols, declaration, code, position) != kValidTuneDeclaration)
    return;
  ModuleInterface::Setting setting;
  setting.name = text_of(symbols, declaration.name_id);
  setting.kind = declaration.is_switch ? ModuleInterface::SettingKind::Switch
                                       : ModuleInterface::SettingKind::Number;
  setting.min = declaration.low;
  setting.max = declaration.high;
  setting.step = declaration.step;
  setting.default_value = declaration.default_value;
  setting.label = label_of(declaration.position, source);
  out.settings.push_back(std::move(setting));
}

}  // namespace

std::string clean_docstring(std::string_view text) {
  std::vector<std::string_view> lines;
  // Runs at least once, so `lines` has an entry even for an empty text and `lines[0]` below is
  // valid.
  for (std::size_t start = 0;;) {
    const std::size_t lf = text.find('\n', start);
    lines.push_back(text.substr(start, lf == std::string_view::npos ? std::string_view::npos : lf - start));
    if (lf == std::string_view::npos) break;
    start = lf + 1;
  }

  std::size_t margin = std::string_view::npos;
  // The first line follows the opening quotes directly, so its indentation says nothing about the
  // others and is left out. Later lines indented by 4 and 6 spaces give a margin of 4, and the
  // deeper one keeps 2.
  for (std::size_t i = 1; i < lines.size(); ++i) {
    // A CR left by a CR LF line end is no text of the line.
    if (lines[i].find_first_not_of(" \t\r") == std::string_view::npos) continue;
    margin = std::min(margin, lines[i].find_first_not_of(" \t"));
  }

  lines[0] = klu::trimLine(lines[0]);
  for (std::size_t i = 1; i < lines.size(); ++i) {
    std::string_view& line = lines[i];
    // A line shorter than the margin can only be a blank one, since blank lines had no say in the
    // margin; cutting it at the margin would make substr throw.
    if (margin == std::string_view::npos || line.size() < margin)
      line = klu::trimLine(line);
    else
      line = trim_end(line.substr(margin));
  }

  // A half-open range: when every line is empty the two ends meet and the result is an empty
  // string.
  std::size_t first = 0, last = lines.size();
  while (first < last && lines[first].empty()) ++first;
  while (last > first && lines[last - 1].empty()) --last;
  std::string out;
  for (std::size_t i = first; i < last; ++i) {
    if (i > first) out += '\n';
    out += lines[i];
  }
  return out;
}

ModuleInterface extract_interface(const ModuleNode* module, std::string_view source,
                                  const SymbolTable& symbols) {
  ModuleInterface out;
  if (!module) return out;
  if (module->doc != kNoSymbol) out.doc = clean_docstring(symbols.text(module->doc));

  InterfaceTopLevel top;
  read_top_level_names(module->statements, symbols, top);

  for (const Node* statement : module->statements) {
    if (!statement) continue;
    if (statement->kind == NodeKind::component) {
      out.components.push_back(
          declared_component(*static_cast<const ComponentNode*>(statement), source, symbols));
      top.declared_components.insert(out.components.back().name);
    } else if (statement->kind == NodeKind::function) {
      const auto& function = *static_cast<const FunctionNode*>(statement);
      std::string name = text_of(symbols, function.name);
      // A leading underscore keeps a function out of the record, though its name is already in
      // `top.names`. The test for empty must come first, as front() of an empty string is
      // undefined.
      if (name.empty() || name.front() == '_') continue;
      std::string doc = function.doc != kNoSymbol ? clean_docstring(symbols.text(function.doc)) : "";
      out.functions.push_back({std::move(name), signature_of(function, source, symbols), std::move(doc)});
    } else {
      read_setting(statement, source, symbols, out);
    }
  }

  walk_interface(*module, symbols, top, out);
  return out;
}

}  // namespace kelto_script
