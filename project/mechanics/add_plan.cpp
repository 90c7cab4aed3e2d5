// Working out a mechanic's addition: its requirements, the checks in their
// order, the files and settings entries it brings and the compile check.
#include "project/mechanics/add_plan.h"

#include <algorithm>
#include <map>
#include <memory>
#include <set>

#include "engine/runtime/project_build.h"
#include "project/assets/asset_registry.h"
#include "project/mechanics/add_plan_messages.h"
#include "project/mechanics/mechanic_files.h"
#include "project/mechanics/mechanic_record.h"
#include "project/mechanics/project_scripts.h"
#include "project/session/session.h"
#include "project/tunes/tune_editing.h"
#include "script/checker/checker_names.h"
#include "script/checker/module_interface.h"
#include "script/syntax/block_arena.h"
#include "script/syntax/parser.h"
#include "script/syntax/symbol_table.h"
#include "script/vm/engine_names.h"
#include "support/fnv1a.h"
#include "support/l10n/l10n.h"
#include "support/text/text_join.h"
#include "support/uuid.h"

namespace klu::mechanics {

namespace {

using Modules = std::map<std::string, std::string>;

// Plans the addition of a mechanic without committing it. planAdd reads the session's settings,
// orders the asked mechanic after those it requires and runs check on each in turn. check either
// returns a refusal or appends file and settings changes to a shared Planning, through which a
// later mechanic meets the files, components and gate of an earlier one. Once they have all
// passed, the project as it would then be is compiled, and a failure outside the new files is
// weighed against the project as it stands.
struct Arg {
  const char* name;
  std::string text;
};

constexpr unsigned kMessageBuffer = 1024;

// The message in the current language with its placeholders filled, at
// most 1023 bytes.
std::string addMessage(unsigned which, std::initializer_list<Arg> args) {
  // One cache slot per message, kept between calls. `which` indexes both this array and
  // kAddMessages, so it must be below 13.
  static L10nCachedText caches[kAddMessages.size()];
  const char* english = kAddMessages[which];
  const char* templateText = l10n_cached_lookup(caches[which], fnv1a64(english), english);
  std::vector<L10nArg> filled;
  // The filled entries point into the texts of `args` and must not outlive them; they are used up
  // by l10n_format below.
  for (const Arg& a : args) filled.push_back(L10nArg{a.name, false, a.text.c_str(), 0});
  char buffer[kMessageBuffer];
  l10n_format(buffer, sizeof buffer, templateText, filled.data(), static_cast<unsigned>(filled.size()));
  return buffer;
}

// Leaves `ids` and `changes` empty, so a refused plan carries nothing to commit.
AddPlan refused(uint8_t status, std::string message) {
  AddPlan plan;
  plan.status = status;
  plan.message = std::move(message);
  return plan;
}

// One module parsed on its own; clean when there is a tree and no diagnostic.
struct ParsedModule {
  // The symbol table and arena stay beside the result because the tree is read after parsing, and
  // its names are looked up through `symbols`.
  kelto_script::SymbolTable symbols{16 * 1024};
  kelto_script::BlockArena arena{64 * 1024, true};
  kelto_script::ParseResult result;
  bool clean = false;

  explicit ParsedModule(const std::string& text) {
    result = kelto_script::parse(text, symbols, arena);
    clean = result.module && result.diagnostics.empty();
  }
};

std::vector<std::string> sortedUnique(std::vector<std::string> names) {
  std::sort(names.begin(), names.end());
  // std::unique removes only neighbouring duplicates, hence the sort first: y, x, y becomes x, y.
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

// Maps each component to its sorted fields and the file defining it. Modules that do not parse
// cleanly contribute nothing here.
std::map<std::string, KnownComponent> knownComponents(const Modules& modules) {
  std::map<std::string, KnownComponent> known;
  for (const auto& [name, text] : modules) {
    ParsedModule parsed(text);
    if (!parsed.clean) continue;
    const kelto_script::ModuleInterface interface =
        kelto_script::extract_interface(parsed.result.module, text, parsed.symbols);
    std::map<std::string, std::vector<std::string>> own;  // the last definition counts
    for (const kelto_script::ModuleInterface::Component& c : interface.components) {
      std::vector<std::string> fields;
      for (const kelto_script::ModuleInterface::Field& f : c.fields) fields.push_back(f.name);
      own[c.name] = sortedUnique(std::move(fields));
    }
    // emplace keeps an entry that is already there, and the map goes through modules by name. If
    // enemy and player both define Health, the fields and place from enemy.py are the ones kept.
    for (auto& [component, fields] : own) known.emplace(component, KnownComponent{std::move(fields), name + ".py"});
  }
  return known;
}

// The title of the mechanic whose entry has a non-empty "gate" hook, or its id when the program
// does not know it. Empty when no entry has one; with several, the last listed wins.
std::string gateOwner(const ProjectSettings& settings) {
  std::string owner;
  for (const MechanicEntry& entry : settings.mechanics) {
    const JsonValue* hooks = klu::jsonMember(entry.json, "hooks");
    const JsonValue* gate = hooks ? klu::jsonMember(*hooks, "gate") : nullptr;
    if (!gate || gate->type != JsonValue::kString || gate->text.empty()) continue;
    const Mechanic* known = packs::findMechanic(entry.id);
    owner = known ? known->title : entry.id;
  }
  return owner;
}

// The mechanics to add, each after those it requires; false with the
// mechanic whose requirement is missing and that requirement's id.
bool collectRequired(const Mechanic& asked, const ProjectSettings& settings, std::vector<const Mechanic*>& order,
                     const Mechanic*& lacking, std::string& missing) {
  // An explicit stack replaces recursion; `next` is the index of the requirement to look at when
  // this mechanic is on top again.
  struct Visit {
    const Mechanic* mechanic;
    size_t next;
  };
  // The asked id counts as visited from the start, so a requirement that leads back to it is not
  // pushed again.
  std::set<std::string> visited{asked.id};
  std::vector<Visit> stack{{&asked, 0}};
  while (!stack.empty()) {
    Visit& top = stack.back();
    if (top.next == top.mechanic->requiredMechanics.size()) {
      // A mechanic is added only after its requirements are done. If A requires B and C, and B
      // requires C, the stack grows A, B, C and `order` becomes C, B, A.
      if (std::find(order.begin(), order.end(), top.mechanic) == order.end()) order.push_back(top.mechanic);
      stack.pop_back();
      continue;
    }
    const std::string& required = top.mechanic->requiredMechanics[top.next++];
    // A requirement the project already lists is taken as met, and its own requirements are not
    // walked.
    if (settings.mechanicIndex(required) >= 0) continue;
    const Mechanic* r = packs::findMechanic(required);
    if (!r) {
      // This is the mechanic that names the missing id directly, which may be a required one and
      // not the one asked for.
      lacking = top.mechanic;
      missing = required;
      return false;
    }
    // push_back can move the stack's elements and leave `top` dangling, so this has to stay the
    // last step of the pass.
    if (visited.insert(r->id).second) stack.push_back({r, 0});
  }
  return true;
}

// Looks only at the module's top-level statements; a function nested in another statement does not
// count.
bool definesFunction(const std::string& text, const std::string& function) {
  ParsedModule parsed(text);
  if (!parsed.clean) return true;  // the compile check decides
  for (const kelto_script::Node* statement : parsed.result.module->statements) {
    if (!statement || statement->kind != kelto_script::NodeKind::function) continue;
    const auto* def = static_cast<const kelto_script::FunctionNode*>(statement);
    if (parsed.symbols.text(def->name) == function) return true;
  }
  return false;
}

bool knownToEngine(const kelto_script::EngineNames& names, const std::string& name) {
  if (names.find(name) >= 0 || names.is_engine_path(name)) return true;
  // Engine type names are tried only for names without a dot.
  if (name.find('.') != std::string::npos) return false;
  for (std::string_view type : kelto_script::engine_type_names())
    if (type == name) return true;
  return false;
}

// The state one planning carries from mechanic to mechanic.
struct Planning {
  // `settings` and `modules` refer to the project as it is, while `working` and `workingModules`
  // are copies that gather the additions. Both versions are needed at the end, when planAdd may
  // compile first the one and then the other.
  game::Session& session;
  const ProjectSettings& settings;
  const Modules& modules;
  ProjectSettings working;
  Modules workingModules;
  // Starts with the project's own components and grows with those of each mechanic that passes
  // that check.
  std::map<std::string, KnownComponent> components;
  std::string gateOwner;
  std::set<std::string> added;
  kelto_script::EngineNames engineNames;
  std::string language;
  // Gathers the changes and ids of the mechanics that pass; planAdd hands it out only if the whole
  // plan holds.
  AddPlan plan;
};

// Runs the checks on one mechanic and, when it passes, appends its changes.
AddPlan check(Planning& p, const Mechanic& x) {
  const std::string& title = x.title;
  bool filesHere = x.filesRead;
  // Being marked as read is not enough: each file the mechanic lists must also be found in it.
  for (const std::string& path : x.files) filesHere = filesHere && packs::findMechanicFile(x, path);
  if (!filesHere) return refused(kFilesMissing, addMessage(kFilesMissing, {{"title", title}}));
  for (const std::string& path : x.files) {
    // A file two planned mechanics bring would make the commit fail.
    if (p.session.fileBytes(path) || p.added.count(path))
      return refused(kFileExists, addMessage(kFileExists, {{"title", title}, {"file", path}}));
  }
  if (!x.gate.empty()) {
    if (!p.gateOwner.empty())
      return refused(kSecondGate, addMessage(kSecondGate, {{"title", title}, {"other", p.gateOwner}}));
    // Recorded before the remaining checks, so a refusal further down leaves `p` half updated.
    // That is harmless because planAdd stops at the first refusal.
    p.gateOwner = title;
  }
  for (const std::string& pack : x.requiredPacks) {
    if (p.settings.packIndex(pack) >= 0) continue;
    // The lookup only supplies a title for the message; an unknown pack is shown by its id.
    const packs::Pack* known = packs::findPack(pack);
    return refused(kPackMissing, addMessage(kPackMissing, {{"title", title}, {"pack", known ? known->title : pack}}));
  }
  for (const std::string& need : x.requiredGame) {
    // "player.hurt" asks for a function hurt in the module player, shown to the person as
    // player.py. An entry without a dot is passed over.
    const size_t dot = need.find('.');
    if (dot == std::string::npos) continue;
    const std::string module = need.substr(0, dot);
    const std::string function = need.substr(dot + 1);
    // Searches the project's own modules, not `workingModules`, so a function brought by a
    // mechanic planned earlier does not meet the need.
    const auto found = p.modules.find(module);
    if (found == p.modules.end() || !definesFunction(found->second, function))
      return refused(kGameFunctionMissing, addMessage(kGameFunctionMissing, {{"title", title},
                                                                              {"function", function},
                                                                              {"file", module + ".py"}}));
  }
  for (const std::string& name : x.uses)
    if (!knownToEngine(p.engineNames, name))
      return refused(kEngineNameMissing, addMessage(kEngineNameMissing, {{"title", title}, {"name", name}}));
  if (x.language >= 2) return refused(kNewerLanguage, addMessage(kNewerLanguage, {{"title", title}}));
  for (const MechanicComponent& c : x.components) {
    // A sorted copy is compared, so the order of fields does not matter: y, x agrees with x, y.
    // The message still lists the fields in the mechanic's own order.
    std::vector<std::string> sorted = c.fields;
    std::sort(sorted.begin(), sorted.end());
    const auto known = p.components.find(c.name);
    if (known == p.components.end()) {
      // Remembered under this mechanic's title, so a clash with a later one can name it.
      p.components.emplace(c.name, KnownComponent{sorted, title});
    } else if (known->second.fields != sorted) {
      return refused(kComponentClash, addMessage(kComponentClash, {{"title", title},
                                                                    {"component", c.name},
                                                                    {"fields", klu::joinWithCommas(c.fields)},
                                                                    {"place", known->second.place},
                                                                    {"other", klu::joinWithCommas(known->second.fields)}}));
    }
  }
  game::AssetRegistry* registry = p.session.assets();
  // Changes are built only after the checks above have passed, so a refused mechanic adds none to
  // the plan.
  for (const std::string& path : x.files) {
    game::AssetChange add;
    add.kind = game::kAddFile;
    add.id = klu::makeUuid(registry->uuidState());
    add.name = path;
    add.bytes = projectFileBytes(x, path, p.language.c_str());
    // The compile check gets the same bytes that will be written, translated comments included.
    // Files that are not top-level scripts are added without taking part in it.
    if (game::isTopLevelScript(path))
      p.workingModules[game::moduleOfFile(path)] = std::string(add.bytes.begin(), add.bytes.end());
    p.added.insert(path);
    p.plan.changes.push_back(std::move(add));
  }
  const SettingsChange entry = p.working.addMechanicChange(x.id, projectEntryJson(x));
  // Applied at once so that the next mechanic's settings change is worked out from a list that
  // already holds this entry.
  p.working.apply(entry);
  p.plan.changes.push_back(game::AssetChange::settings(entry.toText()));
  p.plan.ids.push_back(x.id);
  // The default status kCanAdd tells planAdd to go on; the changes themselves are in p.plan.
  return AddPlan{};
}

// Only a null result counts as failure; the details are left in `failure` and the error text is
// dropped.
bool compiles(const Modules& modules, const std::string& settings, kelto_script::CompileFailure* failure) {
  std::string error;
  return kelto_script::compile_project(modules, &error, failure, settings) != nullptr;
}

}  // namespace

void readSessionSettings(ProjectSettings& out, game::Session& session) { tunes::loadSettings(out, session); }

AddPlan planAdd(game::Session& session, const std::string& id) {
  const Mechanic* asked = packs::findMechanic(id);
  if (!asked) return refused(kUnavailable, addMessage(kUnavailable, {}));
  ProjectSettings settings;
  readSessionSettings(settings, session);
  if (settings.mechanicIndex(id) >= 0) return refused(kAlreadyAdded, addMessage(kAlreadyAdded, {{"title", asked->title}}));
  std::vector<const Mechanic*> order;
  const Mechanic* lacking = nullptr;
  std::string missing;
  if (!collectRequired(*asked, settings, order, lacking, missing))
    return refused(kUnavailable,
                   addMessage(kRequirementUnavailable, {{"title", lacking->title}, {"other", missing}}));

  const Modules modules = projectModules(session);
  // The values follow the order of Planning's members, so a member moved or added there needs the
  // same change here. `settings` and `modules` appear twice: first bound as references, then
  // copied as the working versions.
  Planning p{session, settings, modules, settings, modules, knownComponents(modules), gateOwner(settings),
             {},      {},       l10n_language_code() ? l10n_language_code() : "", {}};
  session.assets()->refresh();
  for (const Mechanic* x : order) {
    AddPlan refusal = check(p, *x);
    // The message names the mechanic that failed, which can be a required one.
    if (refusal.status != kCanAdd) return refusal;
  }

  kelto_script::CompileFailure failure;
  if (compiles(p.workingModules, p.working.write(), &failure)) return std::move(p.plan);
  // A failure in a file the plan brings is refused outright. For any other file the unchanged
  // project is compiled too: if that also fails, the plan goes through, and if it compiles, the
  // addition is what broke it.
  if (!p.added.count(failure.file)) {
    kelto_script::CompileFailure before;
    if (!compiles(modules, settings.write(), &before)) return std::move(p.plan);  // the project's own fault
  }
  return refused(kDoesNotCompile, addMessage(kDoesNotCompile, {{"title", asked->title},
                                                                {"file", failure.file},
                                                                {"line", std::to_string(failure.line)},
                                                                {"message", failure.message}}));
}

}  // namespace klu::mechanics
