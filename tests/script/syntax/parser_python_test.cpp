// Differential test against CPython's parser: the programs of the corpus
// that Kelto Script shares with Python parse cleanly, and the Python that
// Kelto Script refuses, or that neither accepts, gives exactly its codes.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/script/syntax/parser_test_support.h"

namespace kelto_script {
namespace {

namespace fs = std::filesystem;

struct CorpusFile {
  std::string path;
  std::string group;  // accepted, refused or invalid
  std::string source;
  std::vector<int> expected;  // from the "# expect:" line
};

std::vector<CorpusFile> load_corpus() {
  std::vector<CorpusFile> files;
  const fs::path root = fs::path(KELTO_TEST_DATA_DIR) / "corpus";
  for (const char* group : {"accepted", "refused", "invalid"}) {
    std::vector<fs::path> paths;
    for (const auto& entry : fs::directory_iterator(root / group)) {
      if (entry.path().extension() == ".py") paths.push_back(entry.path());
    }
    std::sort(paths.begin(), paths.end());
    for (const fs::path& path : paths) {
      CorpusFile f;
      f.path = path.string();
      f.group = group;
      std::ifstream in(path, std::ios::binary);
      std::ostringstream text;
      text << in.rdbuf();
      f.source = text.str();
      const std::string prefix = "# expect:";
      if (f.source.compare(0, prefix.size(), prefix) == 0) {
        std::istringstream codes(f.source.substr(prefix.size(), f.source.find('\n') - prefix.size()));
        int code;
        while (codes >> code) f.expected.push_back(code);
      }
      files.push_back(std::move(f));
    }
  }
  return files;
}

std::string describe(const std::vector<int>& codes) {
  std::string out;
  for (int c : codes) out += std::to_string(c) + " ";
  return out;
}

TEST(ParserCorpus, EachProgramGivesExactlyItsCodes) {
  const std::vector<CorpusFile> files = load_corpus();
  std::map<std::string, int> groups;
  for (const CorpusFile& f : files) {
    SCOPED_TRACE(f.path);
    ++groups[f.group];
    if (f.group != "accepted") {
      ASSERT_FALSE(f.expected.empty()) << "no # expect: line";
    }
    auto p = testing::parse_text(f.source);
    ASSERT_NE(p->result.module, nullptr);
    EXPECT_EQ(describe(p->codes()), describe(f.expected));
  }
  EXPECT_GE(groups["accepted"], 10);
  EXPECT_GE(groups["refused"], 10);
  EXPECT_GE(groups["invalid"], 10);
}

// Cut-off and damaged programs still give a whole tree, and every
// diagnostic points inside the text.
TEST(ParserCorpus, TruncatedAndDamagedProgramsParseToAWholeTree) {
  for (const CorpusFile& f : load_corpus()) {
    SCOPED_TRACE(f.path);
    for (std::size_t cut = 0; cut <= f.source.size(); ++cut) {
      std::string damaged = f.source.substr(0, cut);
      // Every seventh cut also has a byte that is not UTF-8 put in its middle.
      if (cut % 7 == 3) damaged.insert(cut / 2, 1, '\xff');
      auto p = testing::parse_text(damaged);
      ASSERT_NE(p->result.module, nullptr) << cut;
      for (const Diagnostic& d : p->result.diagnostics) {
        ASSERT_LE(std::uint64_t{d.span.offset} + d.span.length, damaged.size()) << cut;
      }
    }
  }
}

// CPython's ast.parse decides on every file at once: "ok" or "error" a line.
std::map<std::string, std::string> python_verdicts(const std::vector<CorpusFile>& files) {
  std::string command = std::string(KELTO_PYTHON3) +
                        " -c 'import ast, sys\n"
                        "for p in sys.argv[1:]:\n"
                        "    try:\n"
                        "        ast.parse(open(p, \"rb\").read())\n"
                        "        print(\"ok\", p)\n"
                        "    except SyntaxError:\n"
                        "        print(\"error\", p)\n'";
  for (const CorpusFile& f : files) command += " '" + f.path + "'";
  std::map<std::string, std::string> verdicts;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return verdicts;
  char line[4096];
  while (fgets(line, sizeof line, pipe)) {
    std::string text(line);
    if (!text.empty() && text.back() == '\n') text.pop_back();
    const auto space = text.find(' ');
    if (space != std::string::npos) verdicts[text.substr(space + 1)] = text.substr(0, space);
  }
  pclose(pipe);
  return verdicts;
}

TEST(ParserCorpus, CPythonAgreesWithTheCorpusGroups) {
  if (std::string(KELTO_PYTHON3).empty()) {
    GTEST_FAIL() << "python3 was not found when the tests were configured; the corpus is "
                    "not checked against CPython's parser";
  }
  const std::vector<CorpusFile> files = load_corpus();
  const auto verdicts = python_verdicts(files);
  ASSERT_EQ(verdicts.size(), files.size()) << "python3 did not judge every file";
  for (const CorpusFile& f : files) {
    SCOPED_TRACE(f.path);
    // Accepted and refused programs are Python; invalid ones are not.
    EXPECT_EQ(verdicts.at(f.path), f.group == "invalid" ? "error" : "ok");
    auto p = testing::parse_text(f.source);
    if (f.group == "accepted") {
      EXPECT_TRUE(p->result.diagnostics.empty()) << describe(p->codes());
    } else {
      EXPECT_FALSE(p->result.diagnostics.empty());
    }
  }
}

}  // namespace
}  // namespace kelto_script
