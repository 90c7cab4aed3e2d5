// Runs script expressions through the compiler and the VM for the builtin
// tests, and the same expressions through python3 as the outside oracle;
// each outcome is the repr text of the value or "Kind: message".
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "script/vm/vm.h"
#include "tests/script/compiler/compiler_test_support.h"
#include "tests/script/builtins/number_ops_python.h"
#include "tests/script/vm/test_host.h"

namespace kelto_script::testing {

class ScriptRunner {
 public:
  // Compiles `prelude` followed by one function per expression; false (with
  // the reason recorded as a test failure) when it does not compile or its
  // top level fails.
  bool load(const std::vector<std::string>& expressions, const std::string& prelude = "") {
    std::string source = prelude;
    for (std::size_t i = 0; i < expressions.size(); ++i)
      source += "def t" + std::to_string(i) + "():\n    return " + expressions[i] + "\n";
    program_ = compile_one(package_, "main", source);
    bool compiled = true;
    for (const Diagnostic& d : package_.parse_diagnostics) {
      if (is_warning(d.code)) continue;
      ADD_FAILURE() << "parse diagnostic " << static_cast<int>(d.code) << " at line "
                    << d.span.line << ": " << d.text;
      compiled = false;
    }
    for (const Diagnostic& d : program_.diagnostics) {
      if (is_warning(d.code)) continue;
      ADD_FAILURE() << "compile diagnostic " << static_cast<int>(d.code) << " at line "
                    << d.span.line << ": " << d.text;
      compiled = false;
    }
    if (!compiled) return false;
    vm_ = std::make_unique<VM>(program_, 0x100000);
    host_ = std::make_unique<TestHost>(*vm_);
    vm_->set_host(host_.get());
    const RunResult r = vm_->run_modules();
    if (!r.ok()) ADD_FAILURE() << "top level failed: " << r.failure.message;
    return r.ok();
  }
  // The outcome of expression i: its repr text, or "Kind: message".
  std::string outcome(std::size_t i) {
    const RunResult r = vm_->call_by_name("main.t" + std::to_string(i), {});
    if (!r.ok()) return std::string(failure_kind_name(r.failure.kind)) + ": " + r.failure.message;
    return vm_->value_repr(r.value);
  }
  VM& vm() { return *vm_; }

 private:
  Package package_;
  Program program_;
  std::unique_ptr<VM> vm_;
  std::unique_ptr<TestHost> host_;
};

// What python3 gives for each expression, in the same form; nullopt when
// python3 cannot be run.
inline std::optional<std::vector<std::string>> python_outcomes(
    const std::vector<std::string>& expressions, const std::string& prelude = "") {
  std::string input;
  for (const std::string& e : expressions) input += e + "\n";
  const std::string script =
      "import sys\n" + prelude +
      "for line in sys.stdin:\n"
      "    e = line.rstrip('\\n')\n"
      "    try:\n"
      "        print(repr(eval(e)))\n"
      "    except Exception as x:\n"
      "        print(type(x).__name__ + ': ' + str(x))\n";
  return run_python(script, input);
}

// Every expression gives what python3 gives for it.
inline void expect_python_agrees(const std::vector<std::string>& expressions,
                                 const std::string& prelude = "") {
  if (!python_available()) GTEST_FAIL() << "python3 not found (KELTO_PYTHON3 is empty)";
  const auto expected = python_outcomes(expressions, prelude);
  ASSERT_TRUE(expected.has_value()) << "python3 failed";
  ASSERT_EQ(expected->size(), expressions.size());
  ScriptRunner runner;
  ASSERT_TRUE(runner.load(expressions, prelude));
  for (std::size_t i = 0; i < expressions.size(); ++i)
    EXPECT_EQ(runner.outcome(i), (*expected)[i]) << expressions[i];
}

struct ExpectedOutcome {
  const char* expression;
  const char* outcome;
};

// Every expression gives the outcome written beside it.
inline void expect_outcomes(const std::vector<ExpectedOutcome>& cases,
                            const std::string& prelude = "") {
  std::vector<std::string> expressions;
  for (const ExpectedOutcome& c : cases) expressions.push_back(c.expression);
  ScriptRunner runner;
  ASSERT_TRUE(runner.load(expressions, prelude));
  for (std::size_t i = 0; i < cases.size(); ++i)
    EXPECT_EQ(runner.outcome(i), cases[i].outcome) << cases[i].expression;
}

}  // namespace kelto_script::testing
