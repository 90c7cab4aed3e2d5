// Golden listings of what the compiler makes of each construct family.
// Sources are tests/script/golden/compile_<family>.ks ("## module NAME" lines
// split a package; without one the file is the module "main"); the listing
// is the program's disassembly in compile_<family>.txt. Regenerate with
//   KELTO_UPDATE_GOLDEN=1 build-compiler/tests/kelto_script_tests --gtest_filter='*CompilerGolden*'
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "script/compiler/disassembler.h"
#include "tests/script/compiler/compiler_test_support.h"

namespace kelto_script {
namespace {

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// "## module NAME" starts a module; text before the first such line belongs
// to "main".
std::vector<std::pair<std::string, std::string>> split_modules(const std::string& source) {
  std::vector<std::pair<std::string, std::string>> out;
  std::istringstream lines(source);
  std::string line;
  const std::string marker = "## module ";
  while (std::getline(lines, line)) {
    if (line.rfind(marker, 0) == 0) {
      out.emplace_back(line.substr(marker.size()), std::string());
      continue;
    }
    if (out.empty()) out.emplace_back("main", std::string());
    out.back().second += line + "\n";
  }
  return out;
}

std::string listing_of(const std::string& source) {
  testing::Package package;
  for (auto& [name, text] : split_modules(source)) package.add(name, text);
  std::string out;
  for (const Diagnostic& d : package.parse_diagnostics)
    out += "parse diagnostic " + std::to_string(d.code) + " at " + std::to_string(d.span.line) +
           ":" + std::to_string(d.span.column) + "\n";
  Program program = package.compile();
  return out + disassemble_program(program);
}

class CompilerGolden : public ::testing::TestWithParam<const char*> {};

TEST_P(CompilerGolden, ListingMatches) {
  const std::string base = std::string(KELTO_TEST_DATA_DIR) + "/golden/compile_" + GetParam();
  const std::string source = read_file(base + ".ks");
  ASSERT_FALSE(source.empty()) << base << ".ks is missing";
  const std::string actual = listing_of(source);
  if (std::getenv("KELTO_UPDATE_GOLDEN")) {
    std::ofstream(base + ".txt", std::ios::binary) << actual;
    return;
  }
  const std::string expected = read_file(base + ".txt");
  EXPECT_EQ(actual, expected) << "listing of " << base << ".ks differs";
}

INSTANTIATE_TEST_SUITE_P(Families, CompilerGolden,
                         ::testing::Values("comparisons", "comprehensions", "fstrings",
                                           "components", "tunes", "statements", "functions",
                                           "calls", "names", "targets", "expressions"));

}  // namespace
}  // namespace kelto_script
