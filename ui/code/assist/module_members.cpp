/*
 * Turns another script's source into completion items, then picks those that fit a caret context.
 * moduleMembers parses the source and copies its interface into functions, settings and component
 * fields; moduleMemberCompletions chooses one of those lists by the receiver, filters it by the
 * typed prefix and ranks it. The items own their strings, so they outlive the parse they came
 * from.
 */
#include "ui/code/assist/module_members.h"

#include <algorithm>
#include <cstdio>

#include "script/checker/module_interface.h"
#include "script/syntax/block_arena.h"
#include "script/syntax/parser.h"
#include "script/syntax/symbol_table.h"
#include "ui/code/name_matching.h"

namespace klu::code {

namespace {

using Interface = kelto_script::ModuleInterface;

bool isHook(const std::string& name) {
  return name == "start" || name == "update" || name.compare(0, 7, "on_hit_") == 0;
}

// A setting from 0 to 10 with default 5 reads "speed: tune(0, 10) = 5"; a default that is no
// float, int or bool adds nothing.
std::string settingLine(const Interface::Setting& s) {
  // snprintf cuts a long name to fit these 96 bytes; the default is appended to the string
  // afterwards, so it is kept.
  char line[96];
  if (s.kind == Interface::SettingKind::Switch) std::snprintf(line, sizeof line, "%s: tune()", s.name.c_str());
  else std::snprintf(line, sizeof line, "%s: tune(%g, %g)", s.name.c_str(), s.min, s.max);
  std::string out = line;
  if (s.default_value.is_float()) {
    char number[32];
    std::snprintf(number, sizeof number, " = %g", s.default_value.as_float());
    out += number;
  } else if (s.default_value.is_int()) {
    out += " = " + std::to_string(s.default_value.as_int());
  } else if (s.default_value.is_bool()) {
    out += s.default_value.as_bool() ? " = True" : " = False";
  }
  return out;
}

}  // namespace

ModuleMembers moduleMembers(const std::string& moduleName, const std::string& source) {
  ModuleMembers out;
  out.name = moduleName;
  kelto_script::SymbolTable symbols(0x4000);
  kelto_script::BlockArena arena(0x40000, true);
  const kelto_script::ParseResult parsed = kelto_script::parse(source, symbols, arena);
  // The result still carries the module's name, with empty lists.
  if (!parsed.module || !parsed.diagnostics.empty()) return out;
  const Interface face = kelto_script::extract_interface(parsed.module, source, symbols);
  for (const Interface::Function& f : face.functions) {
    if (isHook(f.name)) continue;
    CompletionItem item;
    item.label = f.name;
    item.insertText = f.name + "(";
    item.kind = kItemFunction;
    item.detail = f.signature;
    // Without a line break find gives npos, and substr then keeps the whole text.
    item.doc = f.doc.substr(0, f.doc.find('\n'));
    out.members.push_back(std::move(item));
  }
  for (const Interface::Setting& s : face.settings) {
    CompletionItem item;
    item.label = item.insertText = s.name;
    item.kind = kItemValue;
    item.detail = settingLine(s);
    item.doc = s.label;
    out.members.push_back(std::move(item));
  }
  for (const Interface::Component& c : face.components) {
    ComponentFields component{c.name, {}};
    for (const Interface::Field& f : c.fields) {
      CompletionItem item;
      item.label = item.insertText = f.name;
      item.kind = kItemProperty;
      item.detail = f.name + ": " + f.type;
      component.fields.push_back(std::move(item));
    }
    out.components.push_back(std::move(component));
  }
  return out;
}

std::vector<CompletionItem> moduleMemberCompletions(const CompletionContext& context,
                                                    const std::vector<ModuleMembers>& modules) {
  std::vector<CompletionItem> out;
  if (context.kind != CompletionContext::Kind::Member || context.receiver.empty()) return out;
  // Points into modules, so nothing is copied until an item passes the filter.
  const std::vector<CompletionItem>* source = nullptr;
  for (const ModuleMembers& m : modules)
    if (m.name == context.receiver) source = &m.members;
  const size_t dot = context.receiver.rfind('.');
  // The component search needs a dot: "enemy.Health" looks for a component named Health, while a
  // bare "Health" is tried only as a module name.
  if (!source && dot != std::string::npos) {
    const std::string_view last = std::string_view(context.receiver).substr(dot + 1);
    for (const ModuleMembers& m : modules)
      for (const ComponentFields& c : m.components)
        if (c.name == last) source = &c.fields;
  }
  if (!source) return out;
  for (const CompletionItem& item : *source) {
    // An empty prefix gives every item the score 1, which keeps the list in its declared order, as
    // no sort follows.
    const int score = context.prefix.empty() ? 1 : matchScore(context.prefix, item.label);
    if (score <= 0) continue;
    out.push_back(item);
    out.back().score = score;
  }
  if (!context.prefix.empty())
    std::stable_sort(out.begin(), out.end(),
                     [](const CompletionItem& a, const CompletionItem& b) { return a.score > b.score; });
  // A single item that is already typed in full leaves nothing to complete.
  if (out.size() == 1 && out[0].label == context.prefix) out.clear();
  return out;
}

}  // namespace klu::code
