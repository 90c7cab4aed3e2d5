// Reads a module's tune() settings through the script front end and applies
// the snapping and literal rules the editors share.
#include "project/tunes/tunes.h"

#include <charconv>
#include <cmath>

#include "project/tunes/tune_statement.h"
#include "script/checker/module_interface.h"
#include "script/syntax/block_arena.h"
#include "script/syntax/parser.h"
#include "script/syntax/symbol_table.h"
#include "script/syntax/syntax_tree.h"

namespace klu::tunes {

namespace {

using kelto_script::ModuleInterface;
using kelto_script::NodeKind;

// Turns script source into a list of editable settings and turns edited numbers back into
// literals. parseTunes combines two views of one parse: the module interface supplies label,
// bounds, step and value, and the syntax tree supplies the place of the literal. An editor then
// passes a number through snapValue and the result through valueText to get the text to write
// there. Switches travel through all of this as 0 or 1.
double settingValue(const kelto_script::Value& v) {
  if (v.is_bool()) return v.as_bool() ? 1.0 : 0.0;
  if (v.is_int()) return static_cast<double>(v.as_int());
  if (v.is_float()) return v.as_float();
  return 0.0;
}

// A tune() assignment to one plain name, with that name; null otherwise.
const kelto_script::AssignmentNode* namedTuneAssignment(const kelto_script::Node* statement,
                                                        const kelto_script::SymbolTable& symbols,
                                                        std::uint32_t& name) {
  const kelto_script::AssignmentNode* a = tuneAssignment(statement, symbols);
  // Chained or unpacking targets are refused, because one literal must belong to exactly one name.
  if (!a || a->targets.count != 1 || !a->targets[0] || a->targets[0]->kind != NodeKind::name) return nullptr;
  name = static_cast<const kelto_script::NameNode*>(a->targets[0])->name;
  return a;
}

bool isWhole(double x) { return std::floor(x) == x; }

}  // namespace

std::vector<Tune> parseTunes(std::string_view source) {
  std::vector<Tune> tunes;
  kelto_script::SymbolTable symbols(16 * 1024);
  kelto_script::BlockArena arena(256 * 1024, true);
  const kelto_script::ParseResult parsed = kelto_script::parse(source, symbols, arena);
  // A single diagnostic empties the whole list, so no literal offsets are handed out for a text
  // that did not parse cleanly.
  if (!parsed.module || !parsed.diagnostics.empty()) return tunes;
  const ModuleInterface interface = kelto_script::extract_interface(parsed.module, source, symbols);

  for (const kelto_script::Node* statement : parsed.module->statements) {
    std::uint32_t name = kelto_script::kNoSymbol;
    const kelto_script::AssignmentNode* a = namedTuneAssignment(statement, symbols, name);
    if (!a) continue;
    const std::string_view text = symbols.text(name);
    // The join is by name: an assignment whose name has no setting in the interface yields no
    // tune.
    for (const ModuleInterface::Setting& s : interface.settings) {
      if (s.name != text) continue;
      Tune t;
      t.name = s.name;
      t.label = s.label;
      t.kind = s.kind == ModuleInterface::SettingKind::Switch ? kSwitch : kNumber;
      t.min = s.min;
      t.max = s.max;
      t.step = s.step > 0 ? s.step : 1.0;
      t.value = settingValue(s.default_value);
      t.literalOffset = a->value->span.offset;
      t.literalLength = a->value->span.length;
      // Summed in 64 bits, as two 32-bit numbers could wrap round and pass the check.
      if (static_cast<std::uint64_t>(t.literalOffset) + t.literalLength > source.size()) continue;
      tunes.push_back(std::move(t));
    }
  }
  return tunes;
}

double snapValue(const Tune& tune, double value) {
  if (tune.kind == kSwitch) return value != 0 ? 1.0 : 0.0;
  if (value < tune.min) value = tune.min;
  if (value > tune.max) value = tune.max;
  // The grid starts at min, not at zero: with min 1 and step 4 it runs 1, 5, 9.
  if (tune.step > 0) value = std::round((value - tune.min) / tune.step) * tune.step + tune.min;
  // Rounding can step past the end: with min 0, max 10 and step 4, a value of 10 rounds to 12 and
  // comes back to 10, which is a valid result although off the grid.
  if (value > tune.max) value = tune.max;
  // Rounds away floating-point residue at nine decimals, so three steps of 0.1 give 0.3 and not
  // 0.30000000000000004.
  return std::round(value * 1e9) / 1e9;
}

std::string valueText(const Tune& tune, double value) {
  if (tune.kind == kSwitch) return value != 0 ? "True" : "False";
  char buffer[48];
  const bool wholeStep = isWhole(tune.step);
  // The size limit comes first and keeps the cast to long long within range.
  if (std::fabs(value) < 1e15 && isWhole(value) && wholeStep) {
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, static_cast<long long>(value)).ptr;
    return std::string(buffer, end);
  }
  // The shortest "%g" text that reads back close enough, so 0.1 stays 0.1.
  const double tolerance = std::fmax(std::fabs(value), 1.0) * 1e-9;
  std::string text;
  // For 0.25, one digit gives 0.2, which is too far off, and two digits give 0.25, which ends the
  // loop.
  for (int precision = 1; precision <= 17; ++precision) {
    const auto end =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, precision).ptr;
    text.assign(buffer, end);
    double back = 0;
    const auto read = std::from_chars(buffer, end, back);
    if (read.ec == std::errc() && std::fabs(back - value) <= tolerance) break;
  }
  // A fractional step marks a float setting, so 3 is written 3.0 and the literal stays a float. A
  // text with an exponent, such as 2e+01, is one already.
  if (!wholeStep && text.find_first_of(".e") == std::string::npos) text += ".0";
  return text;
}

}  // namespace klu::tunes
