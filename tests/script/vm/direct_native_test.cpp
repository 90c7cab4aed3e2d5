// The VM's side of a host's direct functions: a call the row's direct
// function answers takes its arguments off the stack and leaves its result
// in the callee's place, in the quick loop and in the exact loop alike; a
// call it declines, a call with keywords and a call with an argument count
// the row refuses go to the general native call, whose messages they keep.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "script/vm/engine_names.h"
#include "script/vm/host.h"
#include "script/vm/vm.h"
#include "tests/script/compiler/compiler_test_support.h"
#include "tests/script/vm/test_host.h"

namespace kelto_script {
namespace {

using testing::Package;
using testing::TestHost;

// Direct math.sin and math.atan2 that answer sums of their numbers, and
// decline a negative first argument; the general call answers 100 more,
// so every answer tells which path made it. An entity's has answers its
// slot index directly and None in general.
class DirectHost : public TestHost {
 public:
  explicit DirectHost(VM& vm) : TestHost(vm) {
    const EngineNames names;
    for (const char* name : {"math.sin", "math.atan2"}) {
      const int row = names.find(name);
      const EngineName& entry = names.rows()[static_cast<std::size_t>(row)];
      direct_[static_cast<std::size_t>(row)] = {&sum, nullptr, entry.min_args, entry.max_args, 0,
                                                static_cast<std::int16_t>(row)};
      set_general(name);
    }
    const int has = names.find_in(kScopeEntity, "has");
    direct_[static_cast<std::size_t>(has)] = {&slot_of, nullptr, 1, 1, 0, static_cast<std::int16_t>(has)};
    calls["has"] = [](const NativeCall&, Value* out, std::string*) {
      *out = Value{};
      return true;
    };
  }
  const DirectRow* direct_natives() const override { return direct_.data(); }
  int direct_calls = 0;

 private:
  // The general call of a summing row: 100 and its numbers; keywords refused.
  void set_general(const char* name) {
    calls[name] = [](const NativeCall& call, Value* out, std::string* message) {
      if (call.args.keyword_count > 0) {
        *message = "no keywords here";
        return false;
      }
      double total = 100;
      for (std::uint32_t i = 0; i < call.args.count; ++i) total += Value::as_number(call.args.positional[i]);
      *out = Value::from_float(total);
      return true;
    };
  }
  static bool slot_of(Host& host, const DirectRow&, const Value*, std::uint32_t, Value* out) {
    if (!out->is_entity()) return false;
    *out = Value::from_int(out->entity_slot());
    ++static_cast<DirectHost&>(host).direct_calls;
    return true;
  }
  static bool sum(Host& host, const DirectRow&, const Value* args, std::uint32_t argc, Value* out) {
    if (Value::as_number(args[0]) < 0) return false;
    double total = 0;
    for (std::uint32_t i = 0; i < argc; ++i) total += Value::as_number(args[i]);
    *out = Value::from_float(total);
    ++static_cast<DirectHost&>(host).direct_calls;
    return true;
  }
  std::array<DirectRow, kEngineNameCount> direct_{};
};

struct DirectNativeTest : ::testing::Test {
  Package package;
  Program program;
  std::unique_ptr<VM> vm;
  std::unique_ptr<DirectHost> host;

  std::string run(const std::string& body, bool exact) {
    program = testing::compile_one(package, "main", "def f(n, e):\n" + body);
    EXPECT_TRUE(package.parse_diagnostics.empty());
    vm = std::make_unique<VM>(program, 0x100000);
    host = std::make_unique<DirectHost>(*vm);
    vm->set_host(host.get());
    EXPECT_TRUE(vm->run_modules().ok());
    if (exact) vm->set_step_observer([](void*, const VM&) { return false; }, nullptr);
    const RunResult r = vm->call_by_name("main.f", {Value::from_int(3), Value::from_entity(host->spawn())});
    EXPECT_TRUE(vm->stack().empty());
    std::string text = r.ok() ? "ok " + vm->value_repr(r.value) : "fail " + r.failure.message;
    text += " direct " + std::to_string(host->direct_calls) + " general " + std::to_string(host->rows_called.size());
    return text;
  }
};

TEST_F(DirectNativeTest, DirectCallsLeaveTheirResultWhereTheCallStood) {
  struct Case {
    const char* body;
    const char* want;
  };
  const Case cases[] = {
      {"    return [math.sin(i) for i in range(n)]\n", "ok [0.0, 1.0, 2.0] direct 3 general 0"},
      {"    s = math.sin\n    return 1 + s(n) * 2\n", "ok 7.0 direct 1 general 0"},
      {"    for i in range(n):\n        math.atan2(i, 1)\n    return n\n", "ok 3 direct 3 general 0"},
      {"    return (math.sin(-1), math.sin(1), math.atan2(-n, 1))\n",
       "ok (99.0, 1.0, 98.0) direct 1 general 2"},
      {"    return math.atan2(n, n, x=n)\n", "fail no keywords here direct 0 general 1"},
      {"    return math.sin(n, n)\n", "fail math.sin takes 1 arguments, got 2 direct 0 general 0"},
      {"    return math.atan2(n)\n", "fail math.atan2 takes 2 arguments, got 1 direct 0 general 0"},
      {"    return [e.has('x') for i in range(n)]\n", "ok [1, 1, 1] direct 3 general 0"},
      {"    for i in range(n):\n        e.has(i)\n    return e.has(x=1)\n",
       "fail has takes 1 arguments, got 0 direct 3 general 0"},
  };
  for (const Case& c : cases) {
    for (bool exact : {false, true}) {
      SCOPED_TRACE(std::string(c.body) + (exact ? " exact" : " quick"));
      EXPECT_EQ(run(c.body, exact), c.want);
    }
  }
}

TEST_F(DirectNativeTest, AHostWithoutDirectFunctionsTakesTheGeneralCall) {
  program = testing::compile_one(package, "main", "def f(n):\n    return math.sin(n)\n");
  vm = std::make_unique<VM>(program, 0x100000);
  TestHost plain(*vm);
  plain.calls["math.sin"] = [](const NativeCall&, Value* out, std::string*) {
    *out = Value::from_int(5);
    return true;
  };
  vm->set_host(&plain);
  ASSERT_TRUE(vm->run_modules().ok());
  const RunResult r = vm->call_by_name("main.f", {Value::from_int(3)});
  ASSERT_TRUE(r.ok()) << r.failure.message;
  EXPECT_EQ(vm->value_repr(r.value), "5");
  EXPECT_EQ(plain.rows_called, std::vector<std::string>{"math.sin"});
}

}  // namespace
}  // namespace kelto_script
