// Adding a new project's starter mechanics and wiring their lines into main.py.
#include "project/setup/new_project_setup.h"

#include <map>
#include <memory>

#include "project/assets/asset_registry.h"
#include "project/mechanics/add_plan.h"
#include "project/mechanics/add_remove.h"
#include "project/mechanics/project_scripts.h"
#include "project/session/session.h"
#include "script/checker/checker.h"
#include "script/checker/compile_package.h"
#include "script/syntax/block_arena.h"
#include "script/syntax/diagnostic.h"
#include "script/syntax/parser.h"
#include "script/syntax/symbol_table.h"
#include "support/fnv1a.h"
#include "support/json/json_reader.h"
#include "support/json/json_value.h"
#include "support/l10n/l10n.h"

namespace klu::game {

namespace {

constexpr const char* kMainScript = "main.py";
constexpr const char* kLinesLeftOut = "The lines {title} adds to main.py don't fit there, so they were left out.";

// The carriage return counts as blank, so an empty line in a file with CRLF endings is recognized
// too.
bool isBlank(const std::string& line) { return line.find_first_not_of(" \t\r") == std::string::npos; }

std::string leadingBlanks(const std::string& line) { return line.substr(0, line.find_first_not_of(" \t")); }

// Yields one more entry than there are line breaks: "a\n" becomes "a" and "". joinLines relies on
// this to give back the exact text, with or without a final line break, and addStarterMechanics
// relies on that when it compares texts to see whether anything was added.
std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (true) {
    const size_t end = text.find('\n', start);
    if (end == std::string::npos) {
      lines.push_back(text.substr(start));
      return lines;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
}

std::string joinLines(const std::vector<std::string>& lines) {
  std::string text;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) text += '\n';
    text += lines[i];
  }
  return text;
}

// The indentation of the body's first line, or the def's plus four spaces
// for a body with no line of its own.
std::string bodyIndent(const std::vector<std::string>& lines, int32_t defLine, int32_t bodyEnd) {
  // A comment counts as the first line too, so its indentation is taken even when code with a
  // different one follows.
  for (int32_t i = defLine + 1; i < bodyEnd; ++i)
    if (!isBlank(lines[i])) return leadingBlanks(lines[i]);
  return leadingBlanks(lines[defLine]) + "    ";
}

bool startsReturn(const std::string& text) {
  // The character after the word decides: "return(x)" and "return;" are returns, while "returned =
  // 1" is an ordinary statement.
  if (text.compare(0, 6, "return") != 0) return false;
  return text.size() == 6 || std::string(" \t(;#\r").find(text[6]) != std::string::npos;
}

// Where the start block goes: the body's end, or before a final return,
// after which it would never run.
int32_t startInsertion(const std::vector<std::string>& lines, int32_t defLine, int32_t bodyEnd,
                       const std::string& indent) {
  // Walks backwards to the last statement at the body's own indentation, passing over blank lines,
  // comments and deeper lines. If the body ends in an "if" with a return nested under it, the walk
  // stops at the "if", and the block goes after the whole body.
  for (int32_t i = bodyEnd - 1; i > defLine; --i) {
    const std::string& line = lines[i];
    if (isBlank(line) || leadingBlanks(line) != indent) continue;
    const std::string statement = line.substr(indent.size());
    if (statement[0] == '#') continue;
    return startsReturn(statement) ? i : bodyEnd;
  }
  return bodyEnd;
}

// Errors the tokenizer, parser and checker find in main.py, read together
// with the project's other scripts so that calls into them are known.
int32_t mainErrors(Session& session, const std::string& mainText) {
  std::map<std::string, std::string> modules = mechanics::projectModules(session);
  // Puts the trial text in place of the stored main.py, so a change can be judged before it is
  // committed.
  modules["main"] = mainText;
  std::vector<std::string> names;
  std::vector<std::string> texts;
  size_t mainIndex = 0;
  for (auto& [name, text] : modules) {
    // The map runs in name order, so the position of main depends on the other scripts. It is
    // noted here because the checker's diagnostics name their module by index.
    if (name == "main") mainIndex = names.size();
    names.push_back(name);
    texts.push_back(std::move(text));
  }
  kelto_script::SymbolTable symbols(16 * 1024);
  kelto_script::BlockArena arena(256 * 1024, true);
  std::vector<kelto_script::PackageModule> package;
  for (size_t i = 0; i < names.size(); ++i) {
    const kelto_script::ParseResult parsed = kelto_script::parse(texts[i], symbols, arena);
    // A parse that yields no module counts as an error even if it reported none, so such a text
    // cannot pass as error-free.
    int32_t parseErrors = parsed.module ? 0 : 1;
    for (const kelto_script::Diagnostic& d : parsed.diagnostics) parseErrors += kelto_script::is_warning(d.code) ? 0 : 1;
    // A text that does not parse is judged by its parse errors alone.
    if (i == mainIndex && parseErrors > 0) return parseErrors;
    package.push_back({names[i], parseErrors == 0 ? parsed.module : nullptr});
  }
  const kelto_script::CheckResult checked = kelto_script::check(package, symbols);
  int32_t errors = 0;
  // Errors in other scripts are left out: they exist whatever is wired into main.py and would blur
  // the comparison of counts.
  for (const kelto_script::Diagnostic& d : checked.diagnostics)
    if (d.module == mainIndex && !kelto_script::is_warning(d.code)) ++errors;
  return errors;
}

// A line break inside one line would put code outside the function.
bool singleLines(const WireLines& w) {
  for (const std::vector<std::string>* list : {&w.start, &w.update})
    for (const std::string& line : *list)
      if (line.find_first_of("\r\n") != std::string::npos) return false;
  return true;
}

std::string linesLeftOut(const std::string& title) {
  const char* templateText = l10n_text(kLinesLeftOut);
  const L10nArg arg{"title", false, title.c_str(), 0};
  char buffer[1024];
  l10n_format(buffer, sizeof buffer, templateText, &arg, 1);
  return buffer;
}

}  // namespace

// Finds the def, then the first later line that is neither blank nor indented, and finally trims
// the blank lines before it. For "def start():", "    a()", "" and "def update():", looking for
// "start" gives defLine 0 and bodyEnd 2. A comment at the left margin also ends the body.
void findDefBody(const std::vector<std::string>& lines, const std::string& name, int32_t& defLine,
                 int32_t& bodyEnd) {
  defLine = -1;
  bodyEnd = -1;
  // Compared from the line's first byte with the parenthesis included, so an indented method, or
  // "def start_all(" when looking for "start", does not match.
  const std::string prefix = "def " + name + "(";
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].compare(0, prefix.size(), prefix) == 0) {
      defLine = static_cast<int32_t>(i);
      break;
    }
  }
  if (defLine < 0) return;
  int32_t end = static_cast<int32_t>(lines.size());
  for (int32_t i = defLine + 1; i < static_cast<int32_t>(lines.size()); ++i) {
    const std::string& line = lines[i];
    if (!isBlank(line) && line[0] != ' ' && line[0] != '\t') {
      end = i;
      break;
    }
  }
  while (end > defLine + 1 && isBlank(lines[end - 1])) --end;
  bodyEnd = end;
}

std::vector<std::string> wireBlock(const std::string& title, const std::vector<std::string>& lines,
                                   const std::string& indent) {
  std::vector<std::string> block{indent + "# Added by New Project: " + title};
  for (const std::string& line : lines) block.push_back(indent + line);
  return block;
}

// A manifest that does not parse, or is not an object, gives a WireLines with a title and no
// lines, which addWireLines then skips. List items that are not strings are dropped.
WireLines mechanicWireLines(const mechanics::Mechanic& mechanic) {
  WireLines wire;
  wire.title = mechanic.title;
  JsonValue parsed;
  if (!klu::parseJsonWhole(mechanic.wireJson.data(), mechanic.wireJson.size(), parsed) ||
      parsed.type != JsonValue::kObject)
    return wire;
  auto strings = [&](const char* member, std::vector<std::string>& out) {
    const JsonValue* list = klu::jsonMember(parsed, member);
    if (!list || list->type != JsonValue::kArray) return;
    for (const JsonValue& item : list->items)
      if (item.type == JsonValue::kString) out.push_back(item.text);
  };
  strings("start", wire.start);
  strings("update", wire.update);
  return wire;
}

std::string addWireLines(const std::string& mainText, const std::vector<WireLines>& wires) {
  std::vector<std::string> lines = splitLines(mainText);
  int32_t def = -1, end = -1;
  for (const WireLines& w : wires) {
    if (w.start.empty()) continue;
    // Looked up again for every mechanic, because each inserted block shifts the lines below it.
    // Every start block goes in at the end, so the blocks keep the mechanics' order.
    findDefBody(lines, "start", def, end);
    if (def < 0) continue;
    const std::string indent = bodyIndent(lines, def, end);
    const std::vector<std::string> block = wireBlock(w.title, w.start, indent);
    lines.insert(lines.begin() + startInsertion(lines, def, end, indent), block.begin(), block.end());
  }
  // Runs backwards because each block goes directly under the def and pushes earlier ones down.
  // For mechanics A and B, B goes in first and A lands above it, so update() runs them in the
  // order asked for.
  for (auto w = wires.rbegin(); w != wires.rend(); ++w) {
    if (w->update.empty()) continue;
    findDefBody(lines, "update", def, end);
    if (def < 0) continue;
    const std::vector<std::string> block = wireBlock(w->title, w->update, bodyIndent(lines, def, end));
    lines.insert(lines.begin() + def + 1, block.begin(), block.end());
  }
  return joinLines(lines);
}

// Works in two stages: the mechanics are added one after another, then their lines are tried
// against main.py and the ones that fit are committed together. A refusal in the first stage
// returns at once, leaving the mechanics added so far in the project and their lines unwired.
bool addStarterMechanics(Session& session, const std::vector<std::string>& ids, std::string* error) {
  std::vector<WireLines> wires;
  for (const std::string& id : ids) {
    const mechanics::Mechanic* mechanic = packs::findMechanic(id);
    if (!mechanic) {
      if (error) *error = mechanics::planAdd(session, id).message;
      return false;
    }
    // Asked afresh for each id, since adding an earlier mechanic may have brought this one in as a
    // requirement.
    if (mechanics::planAdd(session, id).status == mechanics::kAlreadyAdded) continue;
    if (!mechanics::add(session, id, error, nullptr)) return false;
    wires.push_back(mechanicWireLines(*mechanic));
  }
  const std::vector<uint8_t>* stored = session.fileBytes(kMainScript);
  // Without a main.py there is nothing to wire, and that counts as success.
  if (!stored || wires.empty()) return true;
  // Copied, so the old text stays at hand as the baseline for the checks and as the old content of
  // the commit, whatever happens to the session's own buffer.
  const std::vector<uint8_t> oldBytes = *stored;
  const std::string oldText(oldBytes.begin(), oldBytes.end());
  // Lines that would add an error to main.py stay out, mechanic by mechanic.
  const int32_t errorsBefore = mainErrors(session, oldText);
  std::vector<WireLines> fitting;
  std::string leftOut;
  for (const WireLines& w : wires) {
    // Each mechanic is tried alone on the original text, so one bad block does not count against
    // the others. Errors main.py already has are allowed for: with 2 before, a result of 2 passes
    // and 3 does not. An unchanged text, as when the function is missing, passes without a check.
    const std::string alone = addWireLines(oldText, {w});
    if (!singleLines(w)) {
      if (leftOut.empty()) leftOut = linesLeftOut(w.title);
    } else if (alone == oldText || mainErrors(session, alone) <= errorsBefore)
      fitting.push_back(w);
    else if (leftOut.empty())
      leftOut = linesLeftOut(w.title);
  }
  std::string newText = addWireLines(oldText, fitting);
  // Blocks that fit alone may still clash together, so the combined text is checked once more. If
  // it adds errors, none of them is wired, and the message names the first. The text differs here,
  // so fitting holds at least one entry and front() is valid.
  if (newText != oldText && mainErrors(session, newText) > errorsBefore) {
    if (leftOut.empty()) leftOut = linesLeftOut(fitting.front().title);
    newText = oldText;
  }
  // Stays true when there is nothing to write; only a commit that fails turns it false.
  bool wired = true;
  AssetRegistry* registry = session.assets();
  registry->refresh();
  const AssetEntry* entry = registry->findByName(kMainScript);
  if (newText != oldText && entry) {
    AssetChange change;
    change.kind = kReplaceFile;
    change.id = entry->id;
    change.name = kMainScript;
    change.bytes.assign(newText.begin(), newText.end());
    change.oldBytes = oldBytes;
    wired = registry->commit({std::move(change)}, "");
  }
  // Reported after the commit, so false here does not mean nothing was done: the mechanics are in
  // the project, and the lines that fit may be wired. The message covers the first mechanic left
  // out.
  if (!leftOut.empty()) {
    if (error) *error = leftOut;
    return false;
  }
  return wired;
}

}  // namespace klu::game
