// Engine calls written as script expressions: each becomes a function of one
// module, run through the real pipeline, and answers with the repr of its
// value or the failure's message.
#pragma once

#include <string>
#include <vector>

#include "tests/engine/host/engine_host_test_support.h"

namespace kelto_script::testing {

class HostExpressions : public HostRun {
 protected:
  // Loads one module holding `prelude` and a function e<i> per expression.
  void load_expressions(const std::vector<std::string>& expressions, const std::string& prelude = "") {
    std::string source = prelude;
    for (size_t i = 0; i < expressions.size(); ++i)
      source += "def e" + std::to_string(i) + "():\n    return " + expressions[i] + "\n";
    load(source);
  }
  // "fail: <message>" or the value's repr.
  std::string result(size_t i) {
    const RunResult r = call("e" + std::to_string(i));
    return r.ok() ? vm->value_repr(r.value) : "fail: " + r.failure.message;
  }
  std::vector<std::string> results(const std::vector<std::string>& expressions,
                                   const std::string& prelude = "") {
    load_expressions(expressions, prelude);
    std::vector<std::string> out;
    for (size_t i = 0; i < expressions.size(); ++i) out.push_back(result(i));
    return out;
  }
};

}  // namespace kelto_script::testing
