// What a name means where it is used (local slot, captured value, global of
// some module, builtin, module), the code that reads and writes it, the
// locals pre-pass of a function, temporaries and function objects.
#include "script/compiler/compiler.h"

namespace kelto_script {

namespace {

// Slot and upvalue operands are a single byte, so valid indexes run from 0 to 255.
constexpr std::uint32_t kMaxSlots = 256;
// The highest index a two-byte operand can carry.
constexpr std::uint32_t kMaxNamesIndex = 0xFFFF;

// Gives null for an absent key, which keeps slot 0 distinct from "no slot"; unlike operator[], it
// never inserts.
template <typename Map>
const typename Map::mapped_type* lookup(const Map& map, std::uint32_t key) {
  auto found = map.find(key);
  return found == map.end() ? nullptr : &found->second;
}

}  // namespace

// Tries the scopes in order and takes the first match: comprehension variable, `global`
// declaration, local slot, enclosing function, then the global forms. It is not a pure query: a
// name found in an enclosing function is appended to this function's upvalues, which makes it a
// capture. The result carries `slot` for locals and upvalues and `index` for globals and modules.
Compiler::NameRef Compiler::resolve_name(std::uint32_t symbol) {
  NameRef ref;
  FunctionState& state = *current;
  if (const std::uint8_t* slot = lookup(state.scoped_locals, symbol)) {
    ref.kind = NameRef::local;
    ref.slot = *slot;
    return ref;
  }
  const std::string_view text = symbols.text(symbol);
  // Must come before the locals test: declare_locals may have given the name a slot before its
  // walk reached the `global` statement, and the declaration still has to win.
  if (state.declared_globals.count(symbol)) {
    // The variable the module's top level names: a builtin's or an engine
    // type's spelling is the bare global there, as below.
    ref.kind = NameRef::global;
    ref.index = bare_names.count(symbol) ? name_index(text) : global_index(state.module_name, text);
    return ref;
  }
  if (const std::uint8_t* slot = lookup(state.locals, symbol)) {
    ref.kind = NameRef::local;
    ref.slot = *slot;
    return ref;
  }
  if (!state.module_level) {
    for (const FunctionState* outer = state.parent; outer; outer = outer->parent) {
      if (outer->locals.count(symbol) || outer->scoped_locals.count(symbol)) {
        // A captured name keeps one index however often it is used. If the body uses y, then x,
        // then y again, y gets 0, x gets 1 and the third use finds 0. emit_make_function pushes
        // the captures in this same order.
        std::uint32_t index = 0;
        while (index < state.upvalues.size() && state.upvalues[index] != symbol) ++index;
        if (index == state.upvalues.size()) state.upvalues.push_back(symbol);
        if (index >= kMaxSlots) {
          // Reported here so that the index never wraps; make_function
          // refuses the function as well.
          report(diagnostic_code::too_many_locals, position,
                 "function has too many defaults or captures");
          index = 0;
        }
        ref.kind = NameRef::upvalue;
        ref.slot = static_cast<std::uint8_t>(index);
        return ref;
      }
      // The search ends at the module's own state: its top-level names are reached as globals, not
      // captured.
      if (outer->module_level) break;
    }
  }
  ref.kind = NameRef::global;
  // The module's own top-level binding hides an imported module or an alias of the same spelling,
  // so it is tested first.
  if (module_top_level.count(symbol)) {
    ref.index = bare_names.count(symbol) ? name_index(text) : global_index(state.module_name, text);
  } else if (module_names.count(symbol)) {
    ref.kind = NameRef::module;
    ref.index = name_index(text);
  } else if (const std::string* aliased = lookup(aliases, symbol)) {
    ref.kind = NameRef::module;
    ref.index = name_index(*aliased);
  } else if (bare_names.count(symbol)) {
    // A module that binds a builtin's name stores the bare global, so every
    // other module reads that one too.
    ref.index = name_index(text);
  } else if (const std::string* owner = lookup(top_level_owner, symbol);
             owner && *owner != state.module_name) {
    // The name is bound at another module's top level and not in this one, so the access goes to
    // the owner's global.
    ref.index = global_index(*owner, text);
  } else {
    // A name bound nowhere known still resolves, to a global of the current module; nothing is
    // reported here.
    ref.index = global_index(state.module_name, text);
  }
  return ref;
}

// Reports an index above 65535 and returns false. The caller then has to emit something with the
// same stack effect as the instruction it leaves out.
bool Compiler::fits_u16_index(std::uint32_t index, const SourceSpan& span) {
  if (index <= kMaxNamesIndex) return true;
  report(diagnostic_code::too_many_constants, span, {});
  return false;
}

// The fallback must change the stack depth as `op` would: load_nil for a load that pushes, pop for
// a store that consumes, nop for an attribute load that swaps the object for its value.
void Compiler::emit_named(Opcode op, std::uint32_t index, const SourceSpan& span,
                          Opcode fallback) {
  if (fits_u16_index(index, span)) {
    emit_u16(op, static_cast<std::uint16_t>(index));
  } else {
    emit(fallback);
  }
}

void Compiler::load_name(std::uint32_t symbol, const SourceSpan& span) {
  const NameRef ref = resolve_name(symbol);
  switch (ref.kind) {
    case NameRef::local:
      emit_u8(Opcode::load_local, ref.slot);
      return;
    case NameRef::upvalue:
      emit_u8(Opcode::load_upvalue, ref.slot);
      return;
    case NameRef::global:
      // Compiled to a string constant instead of a global read: the module named "main" sees
      // "__main__", any other its own name. A local or captured variable with this spelling was
      // handled by the cases above.
      if (symbol == dunder_name) {
        const std::string& module = current->module_name;
        emit_load_string(module == "main" ? std::string_view("__main__") : module, span);
        return;
      }
      [[fallthrough]];
    case NameRef::module:
      emit_named(Opcode::load_global, ref.index, span, Opcode::load_nil);
      return;
  }
}

// Stores the value on top of the stack. For a local it also emits one rebind for each recorded
// nested function that captured the name, since a function object holds its own copy of the
// captured value and would otherwise keep the old one.
void Compiler::store_name(std::uint32_t symbol, const SourceSpan& span) {
  const NameRef ref = resolve_name(symbol);
  switch (ref.kind) {
    case NameRef::global:
    case NameRef::module:
      emit_named(Opcode::store_global, ref.index, span, Opcode::pop);
      return;
    case NameRef::upvalue:
      emit_u8(Opcode::store_upvalue, ref.slot);
      return;
    case NameRef::local:
      emit_u8(Opcode::store_local, ref.slot);
      // A comprehension's variable lives in a hidden slot of its own: a
      // nested function that captured the same name keeps the local's value.
      if (current->scoped_locals.count(symbol)) return;
      // Nested functions that captured this local get the new value too.
      for (const Rebind& rebind : current->rebinds)
        for (std::size_t i = 0; i < rebind.names.size() && i < kMaxSlots; ++i)
          if (rebind.names[i] == symbol)
            emit_rebind(rebind.slot, static_cast<std::uint8_t>(i), ref.slot);
      return;
  }
}

// Follows the scoping of resolve_name but stays const: it records no capture, so it can be asked
// about a name without changing the function being compiled.
bool Compiler::is_module_name(const Node* node) const {
  if (!node || node->kind != NodeKind::name) return false;
  const std::uint32_t symbol = static_cast<const NameNode*>(node)->name;
  // A local, a comprehension's variable or a captured local hides the module.
  if (current->scoped_locals.count(symbol)) return false;
  if (current->locals.count(symbol)) return false;
  if (!current->module_level && !current->declared_globals.count(symbol)) {
    for (const FunctionState* outer = current->parent; outer; outer = outer->parent) {
      if (outer->locals.count(symbol) || outer->scoped_locals.count(symbol)) return false;
      if (outer->module_level) break;
    }
  }
  // Once the module binds the name at its top level, imports and aliases of that spelling no
  // longer count; an engine module still does.
  if (module_top_level.count(symbol)) return engine_modules.count(symbol) != 0;
  return module_names.count(symbol) || engine_modules.count(symbol) || aliases.count(symbol);
}

std::int32_t Compiler::component_index(std::uint32_t symbol) const {
  const std::int32_t* index = lookup(component_lookup, symbol);
  return index ? *index : -1;
}

// Looks the text up without adding it. The result is 64-bit so that -1 cannot be confused with a
// 32-bit index.
std::int64_t Compiler::find_name_index(std::string_view text) const {
  auto found = name_lookup.find(text);
  return found == name_lookup.end() ? -1 : std::int64_t{found->second};
}

// Temporaries sit directly above the named locals: with 3 locals and 1 temporary in use, the next
// slot is 4. The locals therefore have to be complete before the first temporary is taken, which
// is why declare_locals runs ahead of the body.
std::uint8_t Compiler::allocate_temp(const SourceSpan& span) {
  const std::uint32_t slot = static_cast<std::uint32_t>(current->locals.size()) +
                             current->temps_in_use;
  if (slot >= kMaxSlots) {
    report(diagnostic_code::too_many_locals, span, {});
    return 0;
  }
  ++current->temps_in_use;
  // Keeps the high-water mark, since temps_in_use falls again on release.
  if (current->temps_in_use > current->max_temps) current->max_temps = current->temps_in_use;
  return static_cast<std::uint8_t>(slot);
}

// Frees the highest temporary, whichever one the caller has in mind, so temporaries must be
// released in the reverse order of their allocation.
void Compiler::release_temp() {
  if (current->temps_in_use > 0) --current->temps_in_use;
}

namespace {

// Gives the symbol the next named slot; false when all 256 are taken.
bool add_local(Compiler::FunctionState& state, std::uint32_t symbol) {
  if (state.locals.size() >= kMaxSlots) return false;
  // The size before insertion is the new slot, so slots are dense and local_order[slot] names the
  // symbol that holds it.
  state.locals.emplace(symbol, static_cast<std::uint8_t>(state.locals.size()));
  state.local_order.push_back(symbol);
  return true;
}

}  // namespace

void Compiler::declare_parameter(std::uint32_t symbol, const SourceSpan& span) {
  // A repeated parameter keeps the slot it already has.
  if (current->locals.count(symbol)) return;
  if (!add_local(*current, symbol))
    report(diagnostic_code::too_many_locals, span, symbols.text(symbol));
}

// Walks nested tuple, list and starred targets down to plain names and gives each new one a slot.
// Attribute and subscript targets bind no name and fall to the default.
void Compiler::declare_target(const Node* target, FunctionState& state, const SourceSpan& span) {
  if (!target) return;
  switch (target->kind) {
    case NodeKind::tuple:
    case NodeKind::list:
      for (const Node* item : static_cast<const SequenceNode*>(target)->items)
        declare_target(item, state, span);
      return;
    case NodeKind::starred:
      declare_target(static_cast<const StarredNode*>(target)->operand, state, span);
      return;
    case NodeKind::name: {
      const std::uint32_t symbol = static_cast<const NameNode*>(target)->name;
      // Counted before the early return, so repeated bindings and declared globals are included;
      // compile_function relies on a count of exactly 1.
      ++state.binding_counts[symbol];
      if (state.declared_globals.count(symbol) || state.locals.count(symbol)) return;
      if (!add_local(state, symbol))
        report(diagnostic_code::too_many_locals, span, symbols.text(symbol));
      return;
    }
    default:
      return;
  }
}

// Finds the names a function binds before any of its code is emitted, so a use that precedes the
// assignment already resolves to the local slot. It enters nested blocks but not nested function
// bodies, whose names belong to their own state.
void Compiler::declare_locals(const NodeList& statements, FunctionState& state,
                              const SourceSpan& span) {
  for (const Node* statement : statements) {
    if (!statement) continue;
    switch (statement->kind) {
      case NodeKind::assignment:
        for (const Node* target : static_cast<const AssignmentNode*>(statement)->targets)
          declare_target(target, state, statement->span);
        break;
      case NodeKind::augmented_assignment:
        declare_target(static_cast<const AugmentedAssignmentNode*>(statement)->target, state,
                       statement->span);
        break;
      case NodeKind::if_statement:
        // An elif chain is walked as a loop.
        for (const IfNode* node = static_cast<const IfNode*>(statement); node;) {
          declare_locals(node->body, state, span);
          const IfNode* elif = elif_of(*node);
          // When an elif follows, orelse holds that branch and the next turn of the loop walks it;
          // walking it here too would count its bindings twice.
          if (!elif) declare_locals(node->orelse, state, span);
          node = elif;
        }
        break;
      case NodeKind::while_statement: {
        const auto* node = static_cast<const WhileNode*>(statement);
        declare_locals(node->body, state, span);
        declare_locals(node->orelse, state, span);
        break;
      }
      case NodeKind::for_statement: {
        const auto* node = static_cast<const ForNode*>(statement);
        declare_target(node->target, state, statement->span);
        declare_locals(node->body, state, span);
        declare_locals(node->orelse, state, span);
        break;
      }
      case NodeKind::function: {
        // A nested definition binds just its name in this function.
        const std::uint32_t symbol = static_cast<const FunctionNode*>(statement)->name;
        ++state.binding_counts[symbol];
        if (state.declared_globals.count(symbol) || state.locals.count(symbol)) break;
        if (!add_local(state, symbol))
          report(diagnostic_code::too_many_locals, statement->span, symbols.text(symbol));
        break;
      }
      case NodeKind::global_statement:
        for (std::uint32_t symbol : static_cast<const GlobalNode*>(statement)->names)
          state.declared_globals.insert(symbol);
        break;
      case NodeKind::try_statement: {
        const auto* node = static_cast<const TryNode*>(statement);
        declare_locals(node->body, state, span);
        for (const ExceptHandler& handler : node->handlers)
          declare_locals(handler.body, state, span);
        declare_locals(node->orelse, state, span);
        declare_locals(node->finalbody, state, span);
        break;
      }
      default:
        break;
    }
  }
}

// Leaves one value on the stack, the new function object. Defaults are pushed first, left to
// right, then the captured values in upvalue order, and make_function consumes them all.
void Compiler::emit_make_function(std::uint32_t function_index, const SourceSpan& span) {
  // Both lists are copied, so the loops do not depend on the tables staying unchanged while
  // compile_expression runs.
  const std::vector<const Node*> default_nodes = defaults[function_index];
  const std::vector<std::uint32_t> captured = captures[function_index];
  for (const Node* value : default_nodes) compile_expression(value);
  // Runs in the enclosing function's state. If the name belongs to a function further out,
  // load_name makes the enclosing function capture it as well, so the value is handed down one
  // level at a time.
  for (std::uint32_t symbol : captured) load_name(symbol, span);
  bool fits = true;
  if (default_nodes.size() > 255 || captured.size() > 255) {
    report(diagnostic_code::too_many_locals, span, "function has too many defaults or captures");
    fits = false;
  } else if (function_index > kMaxNamesIndex) {
    // make_function names its code by a 16-bit index.
    report(diagnostic_code::too_many_constants, span, {});
    fits = false;
  }
  if (!fits) {
    // The program will not run; the stack is kept as if the function was made.
    for (std::size_t i = 0; i < default_nodes.size() + captured.size(); ++i) emit(Opcode::pop);
    // Stands in for the function object, so the store that follows still finds one value.
    emit(Opcode::load_nil);
    return;
  }
  current->code.push_back(opcode_byte(Opcode::make_function));
  // The index is written low byte first: 0x0123 becomes 0x23, 0x01.
  current->code.push_back(static_cast<std::uint8_t>(function_index & 0xFF));
  current->code.push_back(static_cast<std::uint8_t>(function_index >> 8));
  current->code.push_back(static_cast<std::uint8_t>(default_nodes.size()));
  current->code.push_back(static_cast<std::uint8_t>(captured.size()));
  // The bytes were appended by hand, so the depth is adjusted by hand too. With 2 defaults and 1
  // capture it changes by 1 - 3 = -2.
  current->depth += 1 - static_cast<std::int32_t>(default_nodes.size() + captured.size());
  if (current->depth > current->max_depth) current->max_depth = current->depth;
}

}  // namespace kelto_script
