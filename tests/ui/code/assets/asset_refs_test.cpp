// Plain string literals give their value; prefixed, escaped, triple-quoted
// and mismatched ones give nothing.
#include <gtest/gtest.h>

#include "ui/code/assets/asset_refs.h"

namespace klu::code {
namespace {

TEST(DecodePlainString, OnlyPlainOneLineLiteralsDecode) {
  struct Case {
    const char* token;
    bool ok;
    const char* value;
  };
  // A literal decodes if it opens and closes with the same quote and has neither a backslash nor
  // that quote in between; the other kind of quote may appear inside. A lone quote fails, as one
  // character cannot both open and close.
  const Case cases[] = {
      {"\"\"", true, ""},
      {"''", true, ""},
      {"\"hero\"", true, "hero"},
      {"'sfx/jump'", true, "sfx/jump"},
      {"\"it's\"", true, "it's"},
      {"'say \"hi\"'", true, "say \"hi\""},
      {"\"a\\nb\"", false, ""},
      {"\"hero\\\"", false, ""},
      {"f\"hero\"", false, ""},
      {"r'hero'", false, ""},
      {"b\"hero\"", false, ""},
      {"\"hero'", false, ""},
      {"'hero\"", false, ""},
      {"\"\"\"hero\"\"\"", false, ""},
      {"'''x'''", false, ""},
      {"\"\"\"\"\"\"", false, ""},
      {"\"a\"b\"", false, ""},
      {"''''", false, ""},
      {"\"", false, ""},
      {"\"hero", false, ""},
      {"", false, ""},
      {"hero", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.token);
    // Filling the output first tells an empty value, which overwrites it, from a failure, which
    // must leave it alone.
    std::string out = "untouched";
    EXPECT_EQ(decodePlainString(c.token, out), c.ok);
    EXPECT_EQ(out, c.ok ? c.value : "untouched");
  }
}

}  // namespace
}  // namespace klu::code
