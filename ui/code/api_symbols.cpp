/*
 * Derives the editor's lists of modules, members and top-level names from one shared EngineNames
 * table. Two collectors do the work: dottedMembers takes the rows below a global path such as
 * "world", and scopeMembers takes the rows owned by an engine object's scope. apiModuleIndex and
 * apiTopLevelIndex each build their list on the first call and keep it, while engineMembersAt
 * collects afresh for a path and falls back on the module index.
 */
#include "ui/code/api_symbols.h"

#include <array>

#include "script/vm/engine_names.h"

namespace klu::code {

namespace {

using kelto_script::EngineName;
using kelto_script::EngineNames;

const EngineNames& names() {
  static const EngineNames table;
  return table;
}

struct ModuleSource {
  const char* name;
  const char* globalPath;  // a global module's name, else null
  uint8_t scope;           // an engine object's scope, used without a path
};

// The modules in the order the editor lists them.
constexpr std::array<ModuleSource, 24> kModules = {{
    {"Entity", nullptr, kelto_script::kScopeEntity},
    {"World", "world", 0},
    {"Input", "input", 0},
    {"Keyboard", nullptr, kelto_script::kScopeKeyboard},
    {"Mouse", nullptr, kelto_script::kScopeMouse},
    {"MouseButton", nullptr, kelto_script::kScopeButton},
    {"Touches", nullptr, kelto_script::kScopeTouches},
    {"Gamepads", nullptr, kelto_script::kScopeGamepad},
    {"Screen", "screen", 0},
    {"Time", "time", 0},
    {"Random", "random", 0},
    {"Camera", nullptr, kelto_script::kScopeCamera},
    {"Render", "render", 0},
    {"Draw", "draw", 0},
    {"RenderEffect", nullptr, kelto_script::kScopeRenderEffect},
    {"GridBody", nullptr, kelto_script::kScopeGridBody},
    {"GridMap", nullptr, kelto_script::kScopeGridMap},
    {"Sound", nullptr, kelto_script::kScopeSound},
    {"Music", nullptr, kelto_script::kScopeMusic},
    {"MusicChannel", nullptr, kelto_script::kScopeMusicChannel},
    {"Mesh", nullptr, kelto_script::kScopeMesh},
    {"TextComponent", nullptr, kelto_script::kScopeText},
    {"Tweens", nullptr, kelto_script::kScopeTweens},
    {"Animations", nullptr, kelto_script::kScopeAnimations},
}};

// The name comes in separately because dotted rows carry their full path: a row "world.spawn" is
// offered as "spawn". A callable gets "()" when it takes no arguments at all; a possible argument,
// a keyword or either of the two flags leaves it at "(" so that the user can go on typing.
ApiMember memberOf(const EngineName& row, std::string_view name) {
  ApiMember m;
  m.name = std::string(name);
  m.summary = std::string(row.doc);
  if (row.kind == kelto_script::kEngineFunction) {
    m.kind = kApiCallable;
    // A call that takes nothing is inserted whole.
    m.insertText = m.name + (row.max_args == 0 && row.keywords.empty() && !(row.flags & kelto_script::kAnyArgs) &&
                                     !(row.flags & kelto_script::kOpenKeywords)
                                 ? "()"
                                 : "(");
  } else {
    m.kind = kApiField;
    m.insertText = m.name;
  }
  return m;
}

// front() needs a name that is not empty, so the table must not hold a nameless row without the
// hidden flag.
bool hidden(const EngineName& row) { return (row.flags & kelto_script::kHidden) != 0 || row.name.front() == '<'; }

// Rows "path.x" of one more part below a global path.
std::vector<ApiMember> dottedMembers(std::string_view path) {
  std::vector<ApiMember> out;
  for (const EngineName& row : names().rows()) {
    if (row.owner != kelto_script::kScopeGlobal || hidden(row)) continue;
    // The length test comes first so that the index at path.size() is in range and something is
    // left after the dot. The dot test keeps "world" from matching a longer word with the same
    // beginning.
    if (row.name.size() <= path.size() + 1 || row.name.substr(0, path.size()) != path || row.name[path.size()] != '.')
      continue;
    std::string_view rest = row.name.substr(path.size() + 1);
    // A second dot means a deeper level: for "input", a row "input.keyboard" yields "keyboard" but
    // "input.keyboard.x" is left out.
    if (rest.find('.') != std::string_view::npos) continue;
    out.push_back(memberOf(row, rest));
  }
  return out;
}

// The global scope gives no rows here; those are reached by path through dottedMembers.
std::vector<ApiMember> scopeMembers(uint8_t scope) {
  std::vector<ApiMember> out;
  for (const EngineName& row : names().rows())
    if (row.owner == scope && scope != kelto_script::kScopeGlobal && !hidden(row)) out.push_back(memberOf(row, row.name));
  // Keys and buttons are members by name too.
  auto addNames = [&](int count, std::string_view (*nameAt)(int)) {
    for (int i = 0; i < count; ++i) {
      ApiMember m;
      m.name = std::string(nameAt(i));
      m.kind = kApiField;
      m.insertText = m.name;
      if (!m.name.empty()) out.push_back(std::move(m));
    }
  };
  if (scope == kelto_script::kScopeKeyboard) addNames(kelto_script::key_count(), kelto_script::key_name);
  if (scope == kelto_script::kScopeGamepad) addNames(kelto_script::gamepad_button_count(), kelto_script::gamepad_button_name);
  if (scope == kelto_script::kScopeMouse) {
    // The count is found by asking for names until an empty one comes back, so a gap would end the
    // list there.
    int count = 0;
    while (!kelto_script::mouse_button_name(count).empty()) ++count;
    addNames(count, kelto_script::mouse_button_name);
  }
  return out;
}

std::string summaryOfGlobal(std::string_view name) {
  int row = names().find(name);
  return row >= 0 ? std::string(names().rows()[size_t(row)].doc) : std::string();
}

}  // namespace

const std::vector<ApiModule>& apiModuleIndex() {
  static const std::vector<ApiModule> index = [] {
    std::vector<ApiModule> list;
    for (const ModuleSource& s : kModules)
      list.push_back({s.name, s.globalPath ? dottedMembers(s.globalPath) : scopeMembers(s.scope)});
    return list;
  }();
  return index;
}

const std::vector<ApiTopLevel>& apiTopLevelIndex() {
  static const std::vector<ApiTopLevel> index = [] {
    std::vector<ApiTopLevel> list;
    for (const char* m : {"world", "input", "screen", "time", "random", "render", "draw"})
      list.push_back({m, kApiModule, m, summaryOfGlobal(m)});
    for (const char* t : {"Entity", "Camera", "GridBody", "GridMap", "Sprite", "Sound", "Music", "Mesh", "Text", "Color",
                          "Rect", "Triangle", "Circle", "Line", "Polyline"}) {
      std::string name = t;
      // Constructors are called; Entity is only a type to name.
      std::string insert = name == "Entity" ? name : name + "(";
      list.push_back({name, kApiType, insert, summaryOfGlobal(t)});
    }
    // The constants are not looked up in the engine table, so their summaries are written here.
    list.push_back({"True", kApiConstant, "True", "The boolean true."});
    list.push_back({"False", kApiConstant, "False", "The boolean false."});
    list.push_back({"None", kApiConstant, "None", "No value."});
    return list;
  }();
  return index;
}

// The match is exact, so "World" is found and "world" is not. The pointer leads into the list kept
// by apiModuleIndex and stays valid.
const ApiModule* findApiModule(std::string_view name) {
  for (const ApiModule& m : apiModuleIndex())
    if (m.name == name) return &m;
  return nullptr;
}

// A row in the engine table decides alone: a module gives its dotted members, a value with an
// object type gives that type's members, and anything else gives nothing. The module index is
// asked only when no row has the path.
std::vector<ApiMember> engineMembersAt(std::string_view path) {
  if (path.empty()) return {};
  int row = names().find(path);
  if (row >= 0) {
    const EngineName& r = names().rows()[size_t(row)];
    if (r.kind == kelto_script::kEngineModule) return dottedMembers(path);
    if (r.value_type != kelto_script::kScopeGlobal) return scopeMembers(r.value_type);
    return {};
  }
  if (const ApiModule* m = findApiModule(path)) return m->members;
  return {};
}

}  // namespace klu::code
