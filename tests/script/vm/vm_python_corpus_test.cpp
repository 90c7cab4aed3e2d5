// CPython as the oracle for whole programs: every vm_corpus/*.py is
// compiled and run by the VM, and its printed lines must equal what python3
// prints for the same file, line for line. Programs that still differ on
// purpose or by a known fault live in vm_corpus/known_differences/ and are
// not run here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "script/vm/vm.h"
#include "tests/script/compiler/compiler_test_support.h"
#include "tests/script/vm/test_host.h"

namespace kelto_script {
namespace {

namespace fs = std::filesystem;

fs::path corpus_dir() { return fs::path(KELTO_TEST_DATA_DIR) / "vm_corpus"; }

std::vector<fs::path> corpus_files() {
  std::vector<fs::path> out;
  for (const fs::directory_entry& e : fs::directory_iterator(corpus_dir()))
    if (e.is_regular_file() && e.path().extension() == ".py") out.push_back(e.path());
  std::sort(out.begin(), out.end());
  return out;
}

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> split_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// What python3 prints for the file; false when it could not be run or
// exited with a failure.
bool python_lines(const fs::path& file, std::vector<std::string>* lines) {
  const std::string command = std::string(KELTO_PYTHON3) + " '" + file.string() + "'";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return false;
  std::string out;
  char buffer[4096];
  std::size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  const int status = ::pclose(pipe);
  *lines = split_lines(out);
  return status == 0;
}

struct KeltoRun {
  std::vector<std::string> lines;
  std::string problem;  // empty when the program compiled and ran
};

KeltoRun kelto_lines(const std::string& source) {
  KeltoRun run;
  testing::Package package;
  const Program program = testing::compile_one(package, "main", source);
  for (const Diagnostic& d : package.parse_diagnostics)
    run.problem += "parse diagnostic " + std::to_string(static_cast<int>(d.code)) + "\n";
  for (const Diagnostic& d : program.diagnostics)
    if (!is_warning(d.code))
      run.problem += "compile diagnostic " + std::to_string(static_cast<int>(d.code)) + "\n";
  if (!run.problem.empty()) return run;
  auto vm = std::make_unique<VM>(program, 0x100000);
  testing::TestHost host(*vm);
  vm->set_host(&host);
  const RunResult r = vm->run_modules();
  if (!r.ok())
    run.problem = std::string(failure_kind_name(r.failure.kind)) + ": " + r.failure.message;
  run.lines = vm->printed_lines();
  return run;
}

TEST(VmPythonCorpus, CorpusIsPresent) {
  // A corpus that went missing would let the comparison pass on nothing.
  EXPECT_GE(corpus_files().size(), 10u);
}

TEST(VmPythonCorpus, EveryProgramPrintsWhatPythonPrints) {
  if (std::string(KELTO_PYTHON3).empty())
    GTEST_FAIL() << "python3 not found (KELTO_PYTHON3 is empty): no oracle for the corpus";
  for (const fs::path& file : corpus_files()) {
    SCOPED_TRACE(file.filename().string());
    std::vector<std::string> expected;
    ASSERT_TRUE(python_lines(file, &expected)) << "python3 failed on the program";
    ASSERT_FALSE(expected.empty()) << "a corpus program must print";
    const KeltoRun got = kelto_lines(read_file(file));
    EXPECT_EQ(got.problem, "");
    const std::size_t common = std::min(expected.size(), got.lines.size());
    for (std::size_t i = 0; i < common; ++i)
      EXPECT_EQ(got.lines[i], expected[i]) << "line " << (i + 1);
    EXPECT_EQ(got.lines.size(), expected.size()) << "printed line count";
  }
}

}  // namespace
}  // namespace kelto_script
