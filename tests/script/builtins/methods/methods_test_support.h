// Runs method calls of values on both sides: each case's receiver and
// arguments are built by a compiled Kelto module and handed to
// VM::call_method, and the same call runs in python3 as the oracle.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "script/builtins/methods/methods.h"
#include "script/vm/vm.h"
#include "tests/script/compiler/compiler_test_support.h"
#include "tests/script/builtins/number_ops_python.h"
#include "tests/script/vm/test_host.h"

namespace kelto_script::testing {

// receiver.method(*positional, **keywords); positional is the text inside
// a list display, keywords the text inside a dict display of str keys.
struct MethodCase {
  const char* receiver;
  const char* method;
  const char* positional;
  const char* keywords;
};

// A case with the outcome Kelto must give: "<result repr>", followed by
// " | <receiver repr>" for a container receiver, or "fail <Kind>: <message>".
struct ExpectedCase {
  MethodCase call;
  const char* outcome;
};

// Functions both sides define for the cases to use.
inline constexpr const char* kCaseHelpers =
    "def neg(x):\n    return -x\n\n"
    "def length(x):\n    return len(x)\n\n";

class MethodRunner {
 public:
  // Compiles one module holding a receiver, an argument list and a keyword
  // dict maker for every case.
  explicit MethodRunner(const std::vector<MethodCase>& cases) : cases_(cases) {
    std::string source = kCaseHelpers;
    for (std::size_t i = 0; i < cases.size(); ++i) {
      const std::string n = std::to_string(i);
      source += "def r" + n + "():\n    return " + cases[i].receiver + "\n\n";
      source += "def a" + n + "():\n    return [" + cases[i].positional + "]\n\n";
      source += "def k" + n + "():\n    return {" + cases[i].keywords + "}\n\n";
    }
    program_ = compile_one(package_, "main", source);
    EXPECT_TRUE(package_.parse_diagnostics.empty());
    vm_ = std::make_unique<VM>(program_, 0x100000);
    host_ = std::make_unique<TestHost>(*vm_);
    vm_->set_host(host_.get());
    const RunResult r = vm_->run_modules();
    EXPECT_TRUE(r.ok()) << r.failure.message;
  }

  VM& vm() { return *vm_; }

  // The outcome of case i; with_message adds the failure's message.
  std::string outcome(std::size_t i, bool with_message) {
    const std::string n = std::to_string(i);
    const RunResult receiver = vm_->call_by_name("main.r" + n, {});
    const RunResult positional = vm_->call_by_name("main.a" + n, {});
    const RunResult keywords = vm_->call_by_name("main.k" + n, {});
    if (!receiver.ok() || !positional.ok() || !keywords.ok()) return "case did not build";
    const ListObject* list = as_list_object(positional.value);
    const DictObject* dict = as_dict_object(keywords.value);
    std::vector<std::string> names;
    std::vector<Value> values;
    for (std::uint32_t e = 0; e < dict->used; ++e) {
      if (dict->entries[e].state != 1) continue;
      const StrObject* key = as_str_object(dict->entries[e].key);
      names.emplace_back(key->data(), key->length);
      values.push_back(dict->entries[e].value);
    }
    VM::CallArgs args;
    args.positional = list->items;
    args.count = list->count;
    args.keyword_names = names.data();
    args.keyword_values = values.data();
    args.keyword_count = static_cast<std::uint32_t>(names.size());
    Value out;
    VM::Failure failure;
    const std::uint16_t id = find_method_id(cases_[i].method);
    if (!vm_->call_method(id, receiver.value, args, &out, &failure)) {
      std::string text = std::string("fail ") + failure_kind_name(failure.kind);
      if (with_message) text += ": " + failure.message;
      return text;
    }
    // A str receiver never changes, so only containers are shown after the call.
    if (as_str_object(receiver.value)) return vm_->value_repr(out);
    return vm_->value_repr(out) + " | " + vm_->value_repr(receiver.value);
  }

 private:
  std::vector<MethodCase> cases_;
  Package package_;
  Program program_;
  std::unique_ptr<VM> vm_;
  std::unique_ptr<TestHost> host_;
};

// Python's outcomes of the cases, failures as "fail <Kind>" alone.
inline std::vector<std::string> python_outcomes(const std::vector<MethodCase>& cases) {
  std::string script = std::string(kCaseHelpers) + "cases = [\n";
  for (const MethodCase& c : cases) {
    script += std::string("  (lambda: ") + c.receiver + ", '" + c.method + "', lambda: [" +
              c.positional + "], lambda: {" + c.keywords + "}),\n";
  }
  script +=
      "]\n"
      "for rf, m, af, kf in cases:\n"
      "    r = rf()\n"
      "    try:\n"
      "        out = getattr(r, m)(*af(), **kf())\n"
      "        if type(out).__name__ in ('dict_keys', 'dict_values', 'dict_items'):\n"
      "            out = list(out)\n"
      "        print(repr(out) + ('' if type(r) is str else ' | ' + repr(r)))\n"
      "    except Exception as e:\n"
      "        print('fail ' + type(e).__name__)\n";
  const auto lines = run_python(script, "");
  return lines ? *lines : std::vector<std::string>{};
}

// Every case gives Python's outcome.
inline void expect_as_python(const std::vector<MethodCase>& cases) {
  const std::vector<std::string> expected = python_outcomes(cases);
  ASSERT_EQ(expected.size(), cases.size()) << "python3 did not run the cases";
  MethodRunner runner(cases);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(std::string(cases[i].receiver) + "." + cases[i].method + "(" +
                 cases[i].positional + ") {" + cases[i].keywords + "}");
    EXPECT_EQ(runner.outcome(i, false), expected[i]);
  }
}

// Every case gives its own expected outcome, messages included.
inline void expect_outcomes(const std::vector<ExpectedCase>& cases) {
  std::vector<MethodCase> calls;
  for (const ExpectedCase& c : cases) calls.push_back(c.call);
  MethodRunner runner(calls);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(std::string(calls[i].receiver) + "." + calls[i].method + "(" +
                 calls[i].positional + ") {" + calls[i].keywords + "}");
    EXPECT_EQ(runner.outcome(i, true), cases[i].outcome);
  }
}

}  // namespace kelto_script::testing
