// The package pre-pass that finds components: the ones a `component`
// statement declares, and the implicit ones that scripts make by assigning a
// dict display to `entity.Name` with fields of one type each.
#include <algorithm>
#include <array>

#include "script/checker/check_nodes.h"
#include "script/compiler/compiler.h"

namespace kelto_script {

namespace {

// Builds the Program's component table before any module body is compiled. Declared components are
// entered first, so an implicit one of the same name is passed over. Implicit candidates are
// gathered in pending_components while the statements of all modules are walked, and only then
// turned into layouts, because a later assignment can still add a field, settle its type or refuse
// the component. component_lookup maps each accepted name to its position in program.components,
// so the two must grow together.
struct PlainType {
  std::string_view name;
  FieldType type;
};

// The size must match the list: with too few entries the rest would be filled with empty names,
// which an empty text would match.
constexpr std::array<PlainType, 12> kPlainFieldTypes = {{
    {"int", FieldType::integer},
    {"float", FieldType::floating},
    {"bool", FieldType::boolean},
    {"str", FieldType::string},
    {"Entity", FieldType::entity},
    {"Vector2", FieldType::vector2},
    {"Vector2i", FieldType::vector2i},
    {"Vector3", FieldType::vector3},
    {"Vector3i", FieldType::vector3i},
    {"Vector4", FieldType::vector4},
    {"Vector4i", FieldType::vector4i},
    {"Color", FieldType::color},
}};

// Matches the exact spelling, case included, and leaves `out` untouched when it fails.
bool plain_type(const Node* node, const SymbolTable& symbols, FieldType& out) {
  if (!node || node->kind != NodeKind::name) return false;
  const std::string_view text = symbols.text(static_cast<const NameNode*>(node)->name);
  for (const PlainType& plain : kPlainFieldTypes) {
    if (plain.name == text) {
      out = plain.type;
      return true;
    }
  }
  return false;
}

bool is_name(const Node* node, const SymbolTable& symbols, std::string_view text) {
  return node && node->kind == NodeKind::name &&
         symbols.text(static_cast<const NameNode*>(node)->name) == text;
}

// The field type a literal value gives an implicit component's field.
bool literal_field_type(const Node* value, FieldType& out) {
  while (value && value->kind == NodeKind::unary) value = static_cast<const UnaryNode*>(value)->operand;
  // Unary operators were peeled off above, so -2.5 takes its type from 2.5 and counts as floating.
  if (!value) return false;
  if (value->kind == NodeKind::string) {
    out = FieldType::string;
    return true;
  }
  if (value->kind != NodeKind::literal) return false;
  const Value v = static_cast<const LiteralNode*>(value)->value();
  if (v.is_bool()) out = FieldType::boolean;
  else if (v.is_int()) out = FieldType::integer;
  else if (v.is_float()) out = FieldType::floating;
  else return false;
  return true;
}

}  // namespace

// Element and key types get defaults first, so a plain field has them set too. `dict[str, int]`
// gives a dict with string keys and integer elements. Nesting such as `list[list[int]]` fails,
// because plain_type accepts only a bare name. On false, `out` may be partly written and must be
// discarded.
bool Compiler::read_field_type(const Node* annotation, FieldLayout& out) {
  out.element_type = FieldType::integer;
  out.key_type = FieldType::string;
  if (plain_type(annotation, symbols, out.type)) return true;
  if (!annotation || annotation->kind != NodeKind::subscript) return false;
  const auto* subscript = static_cast<const SubscriptNode*>(annotation);
  if (is_name(subscript->object, symbols, "list")) {
    out.type = FieldType::list;
    return plain_type(subscript->index, symbols, out.element_type);
  }
  if (is_name(subscript->object, symbols, "dict") && subscript->index &&
      subscript->index->kind == NodeKind::tuple) {
    const NodeList& items = static_cast<const SequenceNode*>(subscript->index)->items;
    if (items.count != 2) return false;
    out.type = FieldType::dict;
    return plain_type(items[0], symbols, out.key_type) &&
           plain_type(items[1], symbols, out.element_type);
  }
  return false;
}

void Compiler::collect_explicit_components(const std::vector<PackageModule>& modules) {
  for (std::size_t m = 0; m < modules.size(); ++m) {
    if (!modules[m].module) continue;
    // report files diagnostics under module_index, and this pass runs before compile_module sets
    // it.
    module_index = static_cast<std::uint16_t>(std::min<std::size_t>(m, 0xFFFF));
    for (const Node* statement : modules[m].module->statements) {
      if (!statement || statement->kind != NodeKind::component) continue;
      const auto* declared = static_cast<const ComponentNode*>(statement);
      // The first declaration of a name wins; a later one is skipped whole, without its fields
      // being read.
      if (component_lookup.count(declared->name)) continue;
      ComponentLayout layout;
      layout.name = name_index(symbols.text(declared->name));
      for (const ComponentField& field : declared->fields) {
        FieldLayout out;
        if (!read_field_type(field.annotation, out)) {
          // Only the unreadable field is left out; the component is still entered with its other
          // fields.
          report(diagnostic_code::bad_field_type, field.span, symbols.text(field.name));
          continue;
        }
        out.name = name_index(symbols.text(field.name));
        layout.fields.push_back(out);
      }
      // The index is the table's size before the push, so with two components present the third
      // gets 2. Pushing first would make it one too high.
      component_lookup.emplace(declared->name,
                               static_cast<std::int32_t>(program.components.size()));
      program.components.push_back(std::move(layout));
    }
  }
}

// Merges one dict display into the candidate. Fields from several assignments are united in the
// order they are first seen: `{"hp": 1}` and then `{"mp": 2}` give hp, mp.
void Compiler::note_dict_assignment(std::uint32_t component, const DictNode& dict) {
  PendingComponent& candidate = pending_components[component];
  candidate.assigned_dict = true;
  for (std::uint32_t i = 0; i < dict.keys.count; ++i) {
    const Node* key = dict.keys[i];
    if (!key || key->kind != NodeKind::string) {
      // A refusal is final, as nothing resets it; the loop goes on but can no longer save the
      // candidate.
      candidate.refused = true;
      continue;
    }
    const std::uint32_t field = static_cast<const StringNode*>(key)->text;
    FieldType type = FieldType::integer;
    // A value that is not a literal, as in `{"hp": start}`, still adds the field but leaves its
    // type open; the stored integer type then means nothing.
    const bool known = i < dict.values.count && literal_field_type(dict.values[i], type);
    auto existing = std::find_if(candidate.fields.begin(), candidate.fields.end(),
                                 [&](const PendingField& f) { return f.symbol == field; });
    if (existing == candidate.fields.end()) {
      candidate.fields.push_back(PendingField{field, static_cast<std::uint8_t>(type), known});
    } else if (known) {
      // The first literal settles an open type and later ones must agree. After `{"hp": start}`,
      // `{"hp": 10}` makes hp an integer, and a further `{"hp": 1.5}` refuses the component.
      // Values of unknown type change nothing.
      if (!existing->type_known) {
        existing->type = static_cast<std::uint8_t>(type);
        existing->type_known = true;
      } else if (existing->type != static_cast<std::uint8_t>(type)) {
        candidate.refused = true;
      }
    }
  }
}

// One statement of the walk: assignments are statements, so the walk over
// statement blocks meets every one of them without entering expressions.
void Compiler::scan_implicit(const Node* node) {
  if (!node) return;
  if (node->kind == NodeKind::assignment) {
    const auto* assignment = static_cast<const AssignmentNode*>(node);
    const Node* value = assignment->value;
    const DictNode* dict = nullptr;
    if (value && value->kind == NodeKind::dict) {
      dict = static_cast<const DictNode*>(value);
    } else if (value && value->kind == NodeKind::name) {
      // Lets `entity.Health = preset` count when `preset` was assigned a dict display at a
      // module's top level. The map is keyed by symbol alone and filled from all modules
      // beforehand.
      auto found = dict_assignments.find(static_cast<const NameNode*>(value)->name);
      if (found != dict_assignments.end()) dict = found->second;
    }
    if (dict) {
      for (const Node* target : assignment->targets) {
        if (!target || target->kind != NodeKind::attribute) continue;
        const auto* attribute = static_cast<const AttributeNode*>(target);
        // In `a.b.Name = {...}` the object is itself an attribute, so that target is passed over,
        // while `a.Name = {...}` counts.
        if (attribute->object && attribute->object->kind == NodeKind::attribute) continue;
        note_dict_assignment(attribute->attribute, *dict);
      }
    }
  }
}

// The named dicts of all modules are gathered before the walk starts, so a use is resolved even if
// the dict stands further down or in a later module.
void Compiler::collect_implicit_components(const std::vector<PackageModule>& modules) {
  for (const PackageModule& module : modules) {
    if (!module.module) continue;
    for (const Node* statement : module.module->statements) {
      if (!statement || statement->kind != NodeKind::assignment) continue;
      const auto* assignment = static_cast<const AssignmentNode*>(statement);
      // Only an assignment with one plain name as target is remembered, so `x = y = {...}` is not.
      // When a name is assigned several dicts, the last one stays.
      if (assignment->targets.count != 1 || !assignment->targets[0] ||
          assignment->targets[0]->kind != NodeKind::name || !assignment->value ||
          assignment->value->kind != NodeKind::dict)
        continue;
      dict_assignments[static_cast<const NameNode*>(assignment->targets[0])->name] =
          static_cast<const DictNode*>(assignment->value);
    }
  }
  for (const PackageModule& module : modules) {
    if (!module.module) continue;
    for_each_statement(module.module->statements,
                       [this](const Node* statement) { scan_implicit(statement); });
  }
  // The hash map's order is unspecified. Sorting by text fixes the order in which components, and
  // names new to the table, get their indices, independent of symbol numbers.
  std::vector<std::uint32_t> names;
  for (const auto& [symbol, candidate] : pending_components) names.push_back(symbol);
  std::sort(names.begin(), names.end(), [this](std::uint32_t a, std::uint32_t b) {
    return symbols.text(a) < symbols.text(b);
  });
  for (std::uint32_t symbol : names) {
    // The symbol came from this map's own keys, so the lookup adds no entry.
    const PendingComponent& candidate = pending_components[symbol];
    if (component_lookup.count(symbol) || !candidate.assigned_dict || candidate.refused ||
        candidate.fields.empty())
      continue;
    // One field of unknown type drops the whole component: `{"hp": 10, "owner": e}` yields nothing
    // unless another assignment gives owner a literal.
    const bool all_known = std::all_of(candidate.fields.begin(), candidate.fields.end(),
                                       [](const PendingField& f) { return f.type_known; });
    if (!all_known) continue;
    ComponentLayout layout;
    layout.name = name_index(symbols.text(symbol));
    for (const PendingField& field : candidate.fields) {
      FieldLayout out;
      out.name = name_index(symbols.text(field.symbol));
      out.type = static_cast<FieldType>(field.type);
      layout.fields.push_back(out);
    }
    component_lookup.emplace(symbol, static_cast<std::int32_t>(program.components.size()));
    program.components.push_back(std::move(layout));
  }
}

void Compiler::module_prepass(const std::vector<PackageModule>& modules) {
  collect_explicit_components(modules);
  collect_implicit_components(modules);
}

}  // namespace kelto_script
