// What one Kelto Script module offers and relies on, read from its syntax
// tree without compiling it: docstring, public functions, components, tune()
// settings, storage keys and engine names. The record owns all its texts.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "script/syntax/symbol_table.h"
#include "script/syntax/syntax_tree.h"
#include "script/vm/values/value.h"

namespace kelto_script {

struct ModuleInterface {
  struct Function {
    std::string name;
    std::string signature;  // "jump(e, power: float = 1.5) -> bool"
    std::string doc;
  };
  struct Field {
    std::string name;
    // A declared field's annotation as written ("any" without one), or an
    // inferred field's type word.
    std::string type;
  };
  struct Component {
    std::string name;
    std::vector<Field> fields;
  };
  enum class SettingKind : std::uint8_t { Number = 0, Switch = 1 };
  struct Setting {
    std::string name;
    SettingKind kind = SettingKind::Number;
    double min = 0;  // a switch holds 0, 1 and 1
    double max = 0;
    double step = 1;
    Value default_value;  // bool for a switch, int or float for a number
    std::string label;    // the comment of the tune() line
  };

  std::string doc;
  std::vector<Function> functions;    // in source order
  std::vector<Component> components;  // declared ones, then inferred ones
  std::vector<Setting> settings;      // in source order
  std::vector<std::string> storage;   // each once, sorted
  std::vector<std::string> uses;      // each once, sorted
};

// `source` is the text parsed into `module` and `symbols` that parse's table;
// both are only read. A null module gives the empty record.
ModuleInterface extract_interface(const ModuleNode* module, std::string_view source,
                                  const SymbolTable& symbols);

// Docstring tidying: the common margin of the later lines and the blank
// lines at both ends go, lines are joined with LF.
std::string clean_docstring(std::string_view text);

}  // namespace kelto_script
