// Generated Kelto Script programs run under small limits: the input's bytes
// pick statements from a table of the constructs that cost the most
// (growing texts and containers, shared parts, searches, sorts, printing,
// kept globals, failures beside large locals, endless loops). Every run
// must end within a time bound, keep the VM's bytes within its budget,
// print and quote only bounded texts, and leave the VM able to run its
// next call.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "script/checker/checker.h"
#include "script/compiler/compiler.h"
#include "script/compiler/verifier.h"
#include "script/syntax/block_arena.h"
#include "script/syntax/parser.h"
#include "script/syntax/symbol_table.h"
#include "script/syntax/tokenizer.h"
#include "script/vm/vm.h"
#include "tests/fuzz/script_pipeline.h"

namespace {

using kelto_fuzz::require;

// Reads the input a byte at a time; past its end every byte is 0.
struct Bytes {
  std::string_view data;
  std::size_t at = 0;
  unsigned next() { return at < data.size() ? static_cast<unsigned char>(data[at++]) : 0u; }
  bool done() const { return at >= data.size(); }
};

constexpr const char* kExpressions[] = {
    "x{v}",
    "'ab' * {n}",
    "[x{v}] * {n}",
    "[x{v}, x{v}]",
    "(x{v}, x{v})",
    "{{x{v}: x{v}}}",
    "range({n})",
    "{n}",
    "str(x{v})",
    "list(range({n}))",
    "[[i, i] for i in range({n})]",
    "'a' * {n} + 'b'",
    "{{'p' * {n}: 1}}",
    "set(x{v})",
};

constexpr const char* kStatements[] = {
    "x{v} = {e}",
    "x{v} = {e} * {n}",
    "x{v} = [x{v}, x{v}]",
    "G = {e}",
    "L.append({e})",
    "print({e})",
    "print({e}, end='')",
    "x{v} = str({e})",
    "x{v} = repr({e})",
    "x{v} = f'{{{e}}}'",
    "x{v} = '{{}}'.format({e})",
    "x{v} = '%s' % ({e},)",
    "x{v} = hasattr({e}, 'foo')",
    "x{v} = getattr({e}, 'y', 0)",
    "x{v} = {e} == {e}",
    "x{v} = {e} in {e}",
    "x{v} = sorted({e})",
    "x{v} = set({e})",
    "x{v} = len({e})",
    "x{v} = str({e}).count('ab')",
    "x{v} = str({e}).find('a' * {n})",
    "x{v} = str({e}).replace('a', 'ab')",
    "x{v} = str({e}).split('b')",
    "x{v} = g(**{{'p' * {n}: 1}})",
    "x{v} = list(zip({e}, {e}, {e}))",
    "x{v} = ({e}).foo()",
    "x{v} = {e}[{n}]",
    "x{v} = {{}}[{e}]",
    "x{v} = '%c' % {n}",
    "x{v} = '%d' % {e}",
};

constexpr unsigned kNumbers[] = {0, 1, 2, 3, 10, 100, 1000, 65536, 1000000};

// A template with its slots filled from the input.
std::string fill(const char* pattern, Bytes& in, int depth) {
  std::string out;
  for (const char* p = pattern; *p; ++p) {
    if (p[0] == '{' && p[1] == '{') {
      out += '{';
      ++p;
    } else if (p[0] == '}' && p[1] == '}') {
      out += '}';
      ++p;
    } else if (p[0] == '{' && p[1] == 'v' && p[2] == '}') {
      out += std::to_string(in.next() % 6);
      p += 2;
    } else if (p[0] == '{' && p[1] == 'n' && p[2] == '}') {
      out += std::to_string(kNumbers[in.next() % std::size(kNumbers)]);
      p += 2;
    } else if (p[0] == '{' && p[1] == 'e' && p[2] == '}') {
      const char* e = depth > 2 ? "x{v}" : kExpressions[in.next() % std::size(kExpressions)];
      out += fill(e, in, depth + 1);
      p += 2;
    } else {
      out += *p;
    }
  }
  return out;
}

// The program: six locals, then lines whose indentation follows the loops
// opened on the way; every loop holds at least one statement.
std::string generate(Bytes& in) {
  std::string body = "    global G\n";
  for (int v = 0; v < 6; ++v) body += "    x" + std::to_string(v) + " = " + std::to_string(v) + "\n";
  int depth = 1;
  for (int line = 0; line < 24 && !in.done(); ++line) {
    const unsigned pick = in.next();
    const std::string indent(static_cast<std::size_t>(depth) * 4, ' ');
    if (pick % 8 == 0 && depth < 4) {
      body += indent + ((pick / 8) % 2 == 0 ? "while True:\n" : fill("for i in range({n}):\n", in, 0));
      ++depth;
      body += std::string(static_cast<std::size_t>(depth) * 4, ' ') + "pass\n";
      continue;
    }
    if (pick % 8 == 1 && depth > 1) --depth;
    body += std::string(static_cast<std::size_t>(depth) * 4, ' ') +
            fill(kStatements[in.next() % std::size(kStatements)], in, 0) + "\n";
  }
  return "G = 0\nL = []\n\ndef g(" + std::string(300, 'p') + "=0):\n    return 0\n\n" +
         "def start():\n" + body + "\ndef fine():\n    return 1 + 1\n";
}

// The VM's budget in these runs, what it may hold beyond it for the
// program's own objects, and the time one run may take.
constexpr std::uint64_t kBudgetBytes = 4ull << 20;
constexpr std::uint64_t kMarginBytes = 1ull << 20;
constexpr double kSecondsBound = 2.0;

void run(const std::string& source) {
  using namespace kelto_script;
  SymbolTable symbols(16384);
  BlockArena arena(262144, true);
  TokenizeResult tokens = tokenize(source, symbols);
  ParseResult parsed = parse_tokens(tokens.tokens, symbols, arena);
  if (!parsed.module || !tokens.diagnostics.empty() || !parsed.diagnostics.empty()) return;
  std::vector<PackageModule> modules{PackageModule{"main", parsed.module}};
  CheckOptions options;
  options.target_version = "1.0";
  if (check(modules, symbols, options).errors > 0) return;
  const Program program = compile(modules, symbols);
  if (!program.diagnostics.empty() || !verify_program(program).ok()) return;

  VMLimits limits;
  limits.instruction_budget = 200000;
  limits.frame_bytes = kBudgetBytes;
  VM vm(program, 0x10000, limits);
  const auto start = std::chrono::steady_clock::now();
  RunResult result = vm.run_modules();
  if (result.ok()) result = vm.call_by_name("main.start", {});
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  require(seconds < kSecondsBound);
  require(vm.heap().used_bytes() <= kBudgetBytes + kMarginBytes);
  std::uint64_t printed = 0;
  for (const std::string& line : vm.printed_lines()) printed += line.size() + 1;
  require(printed <= kPrintedBytesPerFrame + 1024);
  // A failure quotes values only in short: its message and its locals stay
  // small whatever the values hold.
  require(result.failure.message.size() <= 4 * kQuotedTextBytes + 256);
  for (const TraceEntry& e : result.failure.trace)
    for (const auto& [name, text] : e.locals) require(text.size() <= kQuotedTextBytes + 3);
  vm.clear_printed_lines();
  vm.end_frame();
  const RunResult next = vm.call_by_name("main.fine", {});
  require(next.ok() && next.value.is_int() && next.value.as_int() == 2);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Bytes in{std::string_view(reinterpret_cast<const char*>(data), size)};
  run(generate(in));
  return 0;
}
