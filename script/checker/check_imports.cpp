// The checker's import rules: imports are unnecessary in Kelto Script or
// name a Python module it does not have. An unnecessary import the compiled
// program cannot honour is marked in the result, since hiding it would let a
// script look clean that fails when it runs.
#include "script/checker/check_imports.h"
#include "script/checker/checker.h"

namespace kelto_script {

namespace {

// Returns a pointer into the map rather than a copy, or null when the key is absent, so it must
// not outlive the entry.
template <typename Map, typename Key>
const typename Map::mapped_type* lookup(const Map& map, const Key& key) {
  auto found = map.find(key);
  return found == map.end() ? nullptr : &found->second;
}

}  // namespace

void Checker::collect_compiled_names(const std::vector<PackageModule>& modules) {
  // All module names are gathered before any statement is read, because the alias test below must
  // recognise modules that come later in the list.
  for (const PackageModule& module : modules) {
    const std::uint32_t id = symbols_.intern(module.name);
    if (id != kNoSymbol) compiled_module_names_.insert(id);
  }
  for (const PackageModule& module : modules) {
    if (!module.module) continue;
    const std::uint32_t id = symbols_.intern(module.name);
    NameSet& plain = plain_top_level_[id];
    auto bind = [&](std::uint32_t name) {
      plain.insert(name);
      // emplace keeps an existing entry, so when several modules bind the same name the first in
      // list order owns it. compiled_read sends other modules' unbound reads to that owner.
      top_level_owner_.emplace(name, id);
    };
    std::unordered_map<std::uint32_t, std::uint32_t>& aliases = aliases_[id];
    // Only statements directly at the top level are examined, and only plain name targets: a name
    // bound inside an `if` or by tuple unpacking is not entered.
    for (const Node* statement : module.module->statements) {
      if (!statement) continue;
      if (statement->kind == NodeKind::assignment) {
        for (const Node* target : static_cast<const AssignmentNode*>(statement)->targets)
          if (target && target->kind == NodeKind::name)
            bind(static_cast<const NameNode*>(target)->name);
      } else if (statement->kind == NodeKind::function) {
        bind(static_cast<const FunctionNode*>(statement)->name);
      } else if (statement->kind == NodeKind::import_statement) {
        // `import a as x` stores x -> a when a is a compiled module, and a later import with the
        // same alias replaces the earlier one. An import without an alias needs no entry, since
        // compiled_read recognises module names directly.
        for (const ImportName& imported : static_cast<const ImportNode*>(statement)->names)
          if (imported.alias != kNoSymbol && compiled_module_names_.count(imported.name))
            aliases[imported.alias] = imported.name;
      }
    }
  }
}

// Where a module-level read of `name` in `module` goes in the compiled
// program, in the compiler's order: the module's own top level, a module,
// an import alias, a builtin or engine name, another module's top-level
// name, or else the module's own global.
Checker::CompiledRead Checker::compiled_read(std::uint32_t module, std::uint32_t name) const {
  // An owner of kNoSymbol in the result means the name stands bare, with no module in front. A
  // builtin or engine name stays bare even when the module assigns it at its own top level.
  const bool bare = builtins_.count(name) || engine_names_.count(name);
  const NameSet* plain = lookup(plain_top_level_, module);
  if (plain && plain->count(name)) return bare ? CompiledRead{kNoSymbol, name} : CompiledRead{module, name};
  if (compiled_module_names_.count(name)) return {kNoSymbol, name};
  if (const auto* aliases = lookup(aliases_, module)) {
    if (const std::uint32_t* target = lookup(*aliases, name)) return {kNoSymbol, *target};
  }
  if (bare) return {kNoSymbol, name};
  if (const std::uint32_t* owner = lookup(top_level_owner_, name)) return {*owner, name};
  return {module, name};
}

// Gives a read as text that callers can compare: `x` for a bare name, `a.x` for a global of module
// a. Two reads with equal text are taken to reach the same global.
std::string Checker::compiled_global(std::uint32_t module, std::uint32_t name) const {
  const CompiledRead read = compiled_read(module, name);
  if (read.owner == kNoSymbol) return std::string(symbols_.text(read.name));
  return joined(symbols_.text(read.owner), ".", symbols_.text(read.name));
}

// Gives the other module that a read touches, either through one of its globals or as the module
// itself. A read that stays inside `module`, or ends at a bare name that is no compiled module,
// gives kNoSymbol.
std::uint32_t Checker::reached_module(std::uint32_t module, std::uint32_t name) const {
  const CompiledRead read = compiled_read(module, name);
  if (read.owner != kNoSymbol) return read.owner == module ? kNoSymbol : read.owner;
  return compiled_module_names_.count(read.name) && read.name != module ? read.name : kNoSymbol;
}

// The module whose members `name.x` reads at the top level of `module` in
// the compiled program; kNoSymbol when `name` is no module object there.
std::uint32_t Checker::compiled_module_object(std::uint32_t module, std::uint32_t name) const {
  const NameSet* plain = lookup(plain_top_level_, module);
  // A top-level assignment makes the name an ordinary value, except that an engine module's name
  // still reaches the engine module.
  if (plain && plain->count(name)) return engine_modules_.count(name) ? name : kNoSymbol;
  const auto* aliases = lookup(aliases_, module);
  const std::uint32_t* aliased = aliases ? lookup(*aliases, name) : nullptr;
  const bool module_name = compiled_module_names_.count(name) || engine_modules_.count(name);
  // An alias counts only if its name is not itself a module: with a module b present, `import a as
  // b` still leaves `b.x` reading module b.
  if (aliased && !module_name) return *aliased;
  return module_name ? name : kNoSymbol;
}

bool Checker::from_import_honoured(const FromImportNode& node) const {
  const std::uint32_t from = node.module;
  const bool package_module = is_package_module(from);
  if (node.star) {
    // Only a module of the package gives the star names to bind.
    if (!package_module) return true;
    // Each exported name must read the same global from here as from its source module. One that
    // is also assigned at this module's top level normally reads this module's own global, which
    // makes the whole import unhonoured.
    for (std::uint32_t name : exports_.at(from))
      if (compiled_global(module_id_, name) != compiled_global(from, name)) return false;
    return true;
  }
  for (const ImportName& imported : node.names) {
    if (imported.name == kNoSymbol) continue;
    const std::uint32_t bound = imported.alias != kNoSymbol ? imported.alias : imported.name;
    // The test uses the name the import binds, not the one it fetches. In module m, `from a import
    // x as y` with y bound nowhere else reads `m.y`, which differs from `a.x`, so it is not
    // honoured.
    const std::string read = compiled_global(module_id_, bound);
    bool honoured = false;
    if (package_module) {
      honoured = exports_.at(from).count(imported.name) &&
                 read == compiled_global(from, imported.name);
    } else if (from == kelto_id_) {
      honoured = (builtins_.count(imported.name) || engine_names_.count(imported.name)) &&
                 read == symbols_.text(imported.name);
    } else {
      // check_top_level_imports sends only math this way. The read must carry the module in its
      // text, so a bare `sqrt` does not match `math.sqrt`.
      honoured = read == joined(symbols_.text(from), ".", symbols_.text(imported.name));
    }
    if (!honoured) return false;
  }
  return true;
}

bool Checker::import_honoured(const ImportNode& node) const {
  for (const ImportName& imported : node.names) {
    if (imported.name == kNoSymbol) continue;
    std::uint32_t module = imported.name;
    std::uint32_t bound = imported.alias;
    if (bound == kNoSymbol) {
      // Without an alias, `import a.b` binds just `a`, so both the module and the bound name
      // become the first component. With an alias, the full dotted name has to be a known module.
      module = symbols_.find(first_component(symbols_.text(imported.name)));
      bound = module;
    }
    const bool known = compiled_module_names_.count(module) || engine_modules_.count(module);
    if (!known || compiled_module_object(module_id_, bound) != module) return false;
  }
  return true;
}

void Checker::check_top_level_imports(const NodeList& body) {
  for (const Node* statement : body) {
    if (!statement) continue;
    bool honoured = true;
    if (statement->kind == NodeKind::from_import) {
      const auto& node = *static_cast<const FromImportNode*>(statement);
      if (node.module == kelto_id_ || node.module == math_id_ || is_package_module(node.module)) {
        honoured = from_import_honoured(node);
      } else {
        // Modules in unavailable_ are left to check_block_import, which reports exactly those, so
        // one statement doesn't get the same diagnostic from both methods.
        if (!unavailable_.count(node.module))
          report(diagnostic_code::module_unavailable, statement->span,
                 symbols_.text(node.module));
        continue;
      }
    } else if (statement->kind == NodeKind::import_statement) {
      const auto& node = *static_cast<const ImportNode*>(statement);
      bool unavailable = false;
      for (const ImportName& imported : node.names)
        if (unavailable_.count(symbols_.find(first_component(symbols_.text(imported.name)))))
          unavailable = true;
      // A single unavailable name takes the whole statement out of the unnecessary-import check,
      // including the other names it lists.
      if (unavailable) continue;
      honoured = import_honoured(node);
    } else {
      continue;
    }
    report(diagnostic_code::unnecessary_import, statement->span, {});
    // The position stored is that of the unnecessary_import report just made, so no other report
    // may come between the two lines.
    if (!honoured && last_listed_) result_.unhonoured_imports.push_back(last_report_position());
  }
}

void Checker::check_block_import(const Node* statement, const Scope& scope) {
  if (statement->kind == NodeKind::import_statement) {
    for (const ImportName& imported : static_cast<const ImportNode*>(statement)->names) {
      const std::string_view first = first_component(symbols_.text(imported.name));
      const std::uint32_t id = symbols_.find(first);
      // find does not intern, so a first component that was never interned gives kNoSymbol and
      // must not be looked up as a module.
      if (id != kNoSymbol && unavailable_.count(id))
        report(diagnostic_code::module_unavailable, imported.span, symbols_.text(id));
    }
  } else if (statement->kind == NodeKind::from_import) {
    const std::uint32_t from = static_cast<const FromImportNode*>(statement)->module;
    if (from != kelto_id_ && from != math_id_ && unavailable_.count(from))
      report(diagnostic_code::module_unavailable, statement->span, symbols_.text(from));
  } else if (statement->kind == NodeKind::global_statement) {
    if (scope.kind == ScopeKind::module)
      report(diagnostic_code::global_at_module_level, statement->span, {});
  }
}

}  // namespace kelto_script
