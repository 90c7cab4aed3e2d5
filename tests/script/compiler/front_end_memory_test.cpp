// Huge sources under a memory bound: each stage of the front end (tokenizer,
// parser, checker, compiler, verifier) that cannot allocate ends with
// diagnostic 66 (the verifier with its own error), no exception leaves it,
// and the same process then builds and runs a small program as usual. The
// stages run in a child whose address space is capped around the stage
// under test; sanitized builds cannot run under such a cap, so there the
// cases run only in the optimised build of the bounds checks.
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "script/checker/checker.h"
#include "script/syntax/tokenizer.h"
#include "script/vm/vm.h"
#include "tests/script/compiler/compiler_test_support.h"
#include "tests/script/vm/run_bounds.h"

namespace kelto_script {
namespace {

enum class Stage { tokenize, parse, check, compile, verify };

struct MemoryCase {
  const char* name;
  Stage stage;
  std::string (*source)();
};

std::string nul_bytes() { return std::string(20'000'000, '\0'); }

std::string long_display() {
  std::string source = "x = [";
  for (int i = 0; i < 500'000; ++i) source += "1,";
  return source + "]\n";
}

std::string many_names() {
  std::string source;
  for (int i = 0; i < 300'000; ++i) source += "a" + std::to_string(i) + " = " + std::to_string(i) + "\n";
  return source;
}

std::string repeated_store() {
  std::string source;
  for (int i = 0; i < 300'000; ++i) source += "x = 1\n";
  return source;
}

const MemoryCase kCases[] = {
    {"tokenizing 20 MB of NUL bytes", Stage::tokenize, nul_bytes},
    {"parsing a display of 500,000 items", Stage::parse, long_display},
    {"checking 300,000 names", Stage::check, many_names},
    {"compiling 300,000 stores", Stage::compile, repeated_store},
    {"verifying 300,000 stores", Stage::verify, repeated_store},
};

// Caps the address space a megabyte above what the process maps now, for as
// long as it lives; memory freed by the stages before is handed back first,
// so that the stage under test must map its own.
class AddressSpaceCap {
 public:
  AddressSpaceCap() {
    malloc_trim(0);
    long pages = 0;
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
      if (std::fscanf(f, "%ld", &pages) != 1) pages = 0;
      std::fclose(f);
    }
    getrlimit(RLIMIT_AS, &before_);
    rlimit cap = before_;
    cap.rlim_cur = static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + (1u << 20);
    setrlimit(RLIMIT_AS, &cap);
  }
  ~AddressSpaceCap() { setrlimit(RLIMIT_AS, &before_); }
  AddressSpaceCap(const AddressSpaceCap&) = delete;
  AddressSpaceCap& operator=(const AddressSpaceCap&) = delete;

 private:
  rlimit before_{};
};

std::string codes_of(const std::vector<Diagnostic>& diagnostics) {
  std::string out;
  for (const Diagnostic& d : diagnostics) {
    if (d.code != diagnostic_code::out_of_memory) continue;
    out += std::to_string(d.code) + " " + diagnostic_message_english(d.code, d.text);
  }
  return out.empty() ? "no 66 among " + std::to_string(diagnostics.size()) : out;
}

// Runs the stage under the cap, the ones before it without; answers what it
// ended with.
std::string run_stage(const MemoryCase& c) {
  const std::string source = c.source();
  SymbolTable symbols(16384);
  BlockArena arena(262144, true);
  if (c.stage == Stage::tokenize) {
    AddressSpaceCap cap;
    return codes_of(tokenize(source, symbols).diagnostics);
  }
  if (c.stage == Stage::parse) {
    const TokenizeResult tokens = tokenize(source, symbols);
    AddressSpaceCap cap;
    return codes_of(parse_tokens(tokens.tokens, symbols, arena).diagnostics);
  }
  const ParseResult parsed = parse(source, symbols, arena);
  const std::vector<PackageModule> modules = {PackageModule{"main", parsed.module}};
  if (c.stage == Stage::check) {
    AddressSpaceCap cap;
    return codes_of(check(modules, symbols).diagnostics);
  }
  if (c.stage == Stage::compile) {
    AddressSpaceCap cap;
    return codes_of(compile(modules, symbols).diagnostics);
  }
  const Program program = compile(modules, symbols);
  AddressSpaceCap cap;
  const VerifyError error = verify_program(program);
  return std::string(verify_error_text(error.code));
}

// A small program built and run in the same process afterwards.
std::string small_run() {
  testing::Package package;
  const Program program = testing::compile_one(package, "main", "def f():\n    return [n * 2 for n in range(3)]\n");
  if (!program.diagnostics.empty()) return "compile " + std::to_string(program.diagnostics[0].code);
  VM vm(program, 0x100000);
  if (!vm.run_modules().ok()) return "module failed";
  const RunResult r = vm.call_by_name("main.f", {});
  return r.ok() ? vm.value_repr(r.value) : r.failure.message;
}

TEST(FrontEndMemory, EachStageEndsWithAClearDiagnosticAndTheProgramGoesOn) {
#ifdef KELTO_TEST_SANITIZED
  GTEST_SKIP() << "a sanitized process cannot run under an address-space cap";
#endif
  for (const MemoryCase& c : kCases) {
    SCOPED_TRACE(c.name);
    const testing::RunCost cost = testing::run_bounded([&] { return run_stage(c) + "\n" + small_run(); });
    ASSERT_TRUE(cost.finished) << "the child did not report";
    const std::string expected =
        c.stage == Stage::verify
            ? "not enough memory to verify the code"
            : "66 This file is too large: Kelto ran out of memory reading it.";
    EXPECT_EQ(cost.report, expected + "\n[0, 2, 4]");
  }
}

// A script of one line: "data = [" (or "{") and the item again and again up
// to the size, then "]" (or "}").
std::string one_line_display(const char* item, bool dict, std::size_t bytes) {
  std::string source = dict ? "data = {" : "data = [";
  while (source.size() < bytes) source += item;
  return source + (dict ? "}\n" : "]\n");
}

struct LongLine {
  const char* item;
  bool dict;
  double most;  // the peak allowed, in multiples of the script's size
};

// A 20 MB script of one line holding a closed list (or dict) is read and checked at a
// small multiple of its size: the parser reads its tokens as it comes to
// them and gives back those of the items behind it, so they never are all
// held at once; the display keeps every item and has no problem. What is
// left is about 50 bytes a node: the denser the numbers, the more times the
// script (a node for every two bytes costs the most).
TEST(FrontEndMemory, AOneLineListOfTwentyMegabytesCostsASmallMultipleOfItsSize) {
  const LongLine kLines[] = {{"1234, ", false, 10}, {"1,", false, 30}, {"12: 34, ", true, 15}};
  for (const LongLine& line : kLines) {
    SCOPED_TRACE(line.item);
    const std::string source = one_line_display(line.item, line.dict, 20'000'000);
    const std::size_t items = (source.size() - 10) / std::string_view(line.item).size();
    const testing::RunCost cost = testing::run_bounded([&] {
      SymbolTable symbols(16384);
      BlockArena arena(262144, true);
      const ParseResult parsed = parse(source, symbols, arena);
      if (!parsed.module || parsed.module->statements.count != 1) return std::string("no tree");
      const auto* assignment = static_cast<const AssignmentNode*>(parsed.module->statements[0]);
      if (assignment->kind != NodeKind::assignment || !assignment->value) return std::string("no value");
      const Node* value = assignment->value;
      const std::uint32_t count = value->kind == NodeKind::list ? static_cast<const SequenceNode*>(value)->items.count
                                  : value->kind == NodeKind::dict ? static_cast<const DictNode*>(value)->keys.count
                                                                  : 0;
      const std::vector<PackageModule> modules = {PackageModule{"main", parsed.module}};
      const CheckResult checked = check(modules, symbols);
      return std::to_string(count) + " items, " + std::to_string(parsed.diagnostics.size()) + " + " +
             std::to_string(checked.diagnostics.size()) + " problems";
    });
    ASSERT_TRUE(cost.finished) << "the child did not report";
    EXPECT_EQ(cost.report, std::to_string(items) + " items, 0 + 0 problems");
    const double times = double(cost.peak_bytes) / double(source.size());
    std::printf("%s: peak %.1f MB, %.1f times the script\n", line.item, double(cost.peak_bytes) / 1e6, times);
    EXPECT_LT(times, line.most);
  }
}

}  // namespace
}  // namespace kelto_script
