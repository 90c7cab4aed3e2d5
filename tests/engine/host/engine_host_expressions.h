// Engine calls written as script expressions: each becomes a function of one
// module, run through the real pipeline, and answers with the repr of its
// value or the failure's message.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "tests/engine/host/engine_host_test_support.h"

namespace kelto_script::testing {

// An expression and what it must answer: its repr, or "fail: " and the message.
struct ExpressionCase {
  const char* expression;
  const char* want;
};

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
  // Runs every case through `run` (results, or a reading of the test's own)
  // and compares each answer.
  template <class Run>
  void expect_cases(std::span<const ExpressionCase> cases, Run run) {
    std::vector<std::string> expressions;
    for (const ExpressionCase& c : cases) expressions.push_back(c.expression);
    const std::vector<std::string> got = run(expressions);
    ASSERT_EQ(got.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(got[i], cases[i].want) << cases[i].expression;
  }
};

}  // namespace kelto_script::testing
