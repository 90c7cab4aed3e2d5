// A process locale with a decimal comma must never change what the JSON
// readers read or what the writers store.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <locale>
#include <string>

#include "tests/support/json_test_util.h"
#include "support/json/json_node.h"
#include "support/json/json_pretty.h"
#include "support/json/json_reader.h"
#include "support/json/json_text.h"
#include "support/json/json_tree.h"
#include "support/json/json_writer.h"

namespace {

// Puts the whole process under a locale that writes 0.5 as "0,5", for the C library and for C++
// streams alike, and returns to the classic one afterwards. active_ tells the test whether such a
// locale was found.
class DecimalCommaLocale : public ::testing::Test {
 protected:
  void SetUp() override {
    // The same locale goes by different spellings on different systems, so the first one that
    // works is taken.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"}) {
      if (std::setlocale(LC_ALL, name)) {
        char text[16];
        std::snprintf(text, sizeof text, "%.1f", 0.5);
        // The printed text is the proof, since a locale that merely loads need not use a decimal
        // comma.
        if (std::string(text) == "0,5") {
          active_ = true;
          std::locale::global(std::locale(name));
          return;
        }
      }
    }
    // The loop may have left a locale in place that failed the check above.
    std::setlocale(LC_ALL, "C");
  }
  void TearDown() override {
    std::setlocale(LC_ALL, "C");
    std::locale::global(std::locale::classic());
  }
  bool active_ = false;
};

TEST_F(DecimalCommaLocale, ReadersAndWritersKeepTheDecimalPoint) {
  // Fails instead of passing, because without a decimal comma the expectations below would prove
  // nothing.
  if (!active_) GTEST_FAIL() << "no decimal-comma locale is installed (de_DE.UTF-8 via localedef)";
  const std::string text = "{\"x\":0.5,\"y\":-1.25e-3,\"z\":[3,1e21]}";
  JsonValue value;
  ASSERT_TRUE(klu::parseJson(text.data(), text.size(), value));
  EXPECT_EQ(klu::jsonNumber(value, "x", 0), 0.5);
  EXPECT_EQ(klu::jsonNumber(value, "y", 0), -1.25e-3);
  EXPECT_EQ(klu::toJsonText(value), "{\"x\":0.5,\"y\":-0.00125,\"z\":[3,1e+21]}");
  EXPECT_EQ(klu::toJsonPretty(value, false),
            "{\n  \"x\" : 0.5,\n  \"y\" : -0.00125,\n  \"z\" : [\n    3,\n    1e+21\n  ]\n}");
  EXPECT_EQ(klu::toJsonPretty(JsonValue(0.3), true), "0.29999999999999999");
  EXPECT_EQ(klu::jsonFloatText(0.25f), "0.25");
  EXPECT_EQ(klu::jsonNumberText(0.1), "0.1");
  EXPECT_EQ(klu::formatShortestDouble(1.5), "1.5");
  EXPECT_EQ(klu::formatShortestDouble(1e-5), "1e-05");

  klu::JsonReader reader;
  // Used directly, the reader also takes a leading point, a plus sign and a trailing point, forms
  // that the JSON grammar does not have.
  std::string strictText = "[.5, +1.5, 2.]";
  reader.cursor = strictText.data();
  reader.end = strictText.data() + strictText.size();
  JsonValue strict;
  ASSERT_TRUE(reader.valueAt(strict, 0));
  EXPECT_EQ(strict.items[0].number, 0.5);
  EXPECT_EQ(strict.items[1].number, 1.5);
  EXPECT_EQ(strict.items[2].number, 2.0);

  Arena arena(0x1000);
  const JsonNode* node = json_node_parse(text.data(), static_cast<int>(text.size()), &arena);
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(json_node_number(node, "x", 0), 0.5);
  JsonWriter w;
  json_writer_node(&w, node);
  // The node writer has to give the same text that toJsonText gave for the value above.
  EXPECT_EQ(json_test::takeText(w), "{\"x\":0.5,\"y\":-0.00125,\"z\":[3,1e+21]}");

  // A comma is no decimal point in JSON, whatever the locale says.
  JsonValue comma;
  // The comma must split this into the two items 0 and 5; read by the locale it would be the
  // single number 0.5.
  ASSERT_TRUE(klu::parseJson("[0,5]", 5, comma));
  EXPECT_EQ(comma.items.size(), 2u);
}

}  // namespace
