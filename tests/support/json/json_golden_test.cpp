// Golden texts of every JSON writer for one settings-like document, compared
// byte for byte. Regenerate on purpose with:
//   KELTO_UPDATE_GOLDEN=1 build-json/tests/kelto_support_tests --gtest_filter='JsonGolden.*'
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/json_test_util.h"
#include "support/json/json_node.h"
#include "support/json/json_pretty.h"
#include "support/json/json_reader.h"
#include "support/json/json_text.h"
#include "support/json/json_tree.h"

namespace {

std::string goldenPath(const std::string& name) { return std::string(KELTO_TEST_DATA_DIR) + "/golden/" + name; }

// A file that cannot be opened reads as an empty string, so a missing golden file shows up as a
// failed comparison. Binary mode keeps line ends as they are stored.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void expectGolden(const std::string& name, const std::string& text) {
  std::string path = goldenPath(name);
  // In update mode the text replaces the file and nothing is compared, so a run with the variable
  // set says nothing about whether the writers still agree with the old texts.
  if (std::getenv("KELTO_UPDATE_GOLDEN")) {
    std::ofstream(path, std::ios::binary) << text;
    return;
  }
  EXPECT_EQ(readFile(path), text) << "golden text " << path;
}

// Integral numbers become integers, as the settings normaliser keeps them;
// null has no tree kind and is left out.
JsonTree toTree(const JsonValue& v) {
  JsonTree t;
  switch (v.type) {
    case JsonValue::kBool:
      t.type = JsonTree::kBool;
      t.boolean = v.boolean;
      break;
    case JsonValue::kNumber:
      // The range is tested first because casting a double that does not fit into int64_t is
      // undefined. 240.0 passes and becomes the integer 240; 2.5 casts to 2, differs from it and
      // stays a number, as does anything from 1e15 up.
      if (std::abs(v.number) < 1e15 && v.number == static_cast<double>(static_cast<int64_t>(v.number))) {
        t.type = JsonTree::kInteger;
        t.integer = static_cast<int64_t>(v.number);
      } else {
        t.type = JsonTree::kNumber;
        t.number = v.number;
      }
      break;
    case JsonValue::kString:
      t.type = JsonTree::kString;
      t.text = v.text;
      break;
    case JsonValue::kArray:
      t.type = JsonTree::kArray;
      for (const JsonValue& item : v.items) {
        // Dropping a null shortens the array: [1,null,2] becomes two items.
        if (item.type != JsonValue::kNull) t.items.push_back(toTree(item));
      }
      break;
    // Besides objects this takes a null passed in directly, since nested nulls are filtered out
    // before the recursion.
    default:
      t.type = JsonTree::kObject;
      for (const JsonMember& m : v.members) {
        if (m.value.type != JsonValue::kNull) t.members.push_back({m.key, toTree(m.value)});
      }
      break;
  }
  return t;
}

// Loads the shared input before each test and keeps it both as text and as a parsed value: the
// value feeds the pretty, compact and tree writers, the text is parsed afresh into nodes for the
// streaming one. A failed assertion in SetUp keeps the test body from running.
class JsonGolden : public ::testing::Test {
 protected:
  void SetUp() override {
    input_ = readFile(goldenPath("json_settings_input.json"));
    klu::JsonReader reader;
    reader.cursor = input_.data();
    reader.end = input_.data() + input_.size();
    ASSERT_TRUE(reader.valueAt(value_, 0)) << "the golden input does not read";
  }
  std::string input_;
  JsonValue value_;
};

TEST_F(JsonGolden, PrettyNaturalOrder) { expectGolden("json_settings_pretty_natural.txt", klu::toJsonPretty(value_, true)); }

// The flag changes number texts as well as key order, so the two layouts need a golden file each.
TEST_F(JsonGolden, PrettyByteOrder) { expectGolden("json_settings_pretty_bytes.txt", klu::toJsonPretty(value_, false)); }

TEST_F(JsonGolden, Compact) { expectGolden("json_settings_compact.txt", klu::toJsonText(value_)); }

TEST_F(JsonGolden, TreeWriter) {
  std::string out;
  klu::writeJsonTree(out, toTree(value_), 0);
  expectGolden("json_settings_tree.txt", out);
}

TEST_F(JsonGolden, StreamingWriter) {
  // The nodes are made in this arena, so it has to live until the writer is done with them.
  Arena arena(0x10000);
  const JsonNode* node = json_node_parse(input_.data(), static_cast<int>(input_.size()), &arena);
  ASSERT_NE(node, nullptr);
  JsonWriter w;
  json_writer_node(&w, node);
  expectGolden("json_settings_writer.txt", json_test::takeText(w));
}

}  // namespace
