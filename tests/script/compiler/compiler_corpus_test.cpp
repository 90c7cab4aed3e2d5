// Every script of the front end's corpus (tests/script/corpus) compiles to a
// program that passes the verifier, alone and all together as one package.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "script/compiler/verifier.h"
#include "tests/script/compiler/compiler_test_support.h"

namespace kelto_script {
namespace {

// Compiles each script of the corpus folder as a lone main module, then all of them as one
// package, and expects no verification failure either way. Both tests get their scripts from
// corpus and hand the compiled program to expect_verified. A script that the compiler refuses with
// ordinary diagnostics passes, so the first test also counts the programs without any.
struct CorpusFile {
  std::string name;
  std::string text;
};

std::vector<CorpusFile> corpus() {
  std::vector<CorpusFile> out;
  const std::filesystem::path dir = std::filesystem::path(KELTO_TEST_DATA_DIR) / "corpus";
  std::error_code error;
  // A missing folder gives an empty list, which the tests report as skipped, not failed.
  if (!std::filesystem::is_directory(dir, error)) return out;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir, error)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    out.push_back(CorpusFile{entry.path().lexically_relative(dir).string(), text.str()});
  }
  // Directory order is unspecified. Sorting fixes which script becomes main in the package and
  // which number each other one gets.
  std::sort(out.begin(), out.end(),
            [](const CorpusFile& a, const CorpusFile& b) { return a.name < b.name; });
  return out;
}

// Ordinary diagnostics are accepted; only those that report a failed verification are not. A
// program without diagnostics is also verified directly.
void expect_verified(const Program& program, const std::string& label) {
  for (const Diagnostic& d : program.diagnostics) {
    EXPECT_FALSE(testing::is_verification_failure(d)) << label << ": " << d.text;
  }
  if (program.diagnostics.empty()) {
    EXPECT_TRUE(verify_program(program).ok()) << label;
  }
}

TEST(CompilerCorpus, EveryScriptVerifies) {
  const std::vector<CorpusFile> files = corpus();
  if (files.empty()) {
    GTEST_SKIP() << "tests/script/corpus holds no scripts";
  }
  std::size_t clean = 0;
  for (const CorpusFile& file : files) {
    testing::Package package;
    package.add("main", file.text);
    Program program = package.compile();
    expect_verified(program, file.name);
    if (program.diagnostics.empty()) ++clean;
  }
  // The corpus is mostly working scripts; a compiler that refused them all
  // would pass the checks above trivially.
  if (files.size() >= 4) {
    EXPECT_GT(clean, 0u);
  }
}

TEST(CompilerCorpus, TheWholeCorpusAsOnePackageVerifies) {
  const std::vector<CorpusFile> files = corpus();
  if (files.empty()) {
    GTEST_SKIP() << "tests/script/corpus holds no scripts";
  }
  testing::Package package;
  // Numbered names stay distinct even when two subfolders hold files of the same name.
  for (std::size_t i = 0; i < files.size(); ++i)
    package.add(i == 0 ? "main" : "m" + std::to_string(i), files[i].text);
  expect_verified(package.compile(), "package");
}

}  // namespace
}  // namespace kelto_script
