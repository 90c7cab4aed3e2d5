#include "project/session/engine_error_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using klu::game::engineErrorText;

TEST(EngineErrorText, EntityComplaintsQuoteTheNameTypographically) {
  struct Case {
    std::string message;
    std::string expected;
  };
  const Case cases[] = {
      // The shortest that matches: a one-byte name, 41 bytes in all.
      {"setting 'x' on an entity that isn't there", "setting \u201cx\u201d on an entity that isn't there"},
      {"reading 'speed' on an entity that isn't there", "reading \u201cspeed\u201d on an entity that isn't there"},
      {"deleting 'hp' from an entity that isn't there", "deleting \u201chp\u201d from an entity that isn't there"},
      {"calling 'jump' on an entity that isn't there\n  in update()",
       "calling \u201cjump\u201d on an entity that isn't there"},
      // Prefix and suffix with no name between them stay as they are.
      {"deleting '' from an entity that isn't there", "deleting '' from an entity that isn't there"},
      {"setting '' on an entity that isn't there", "setting '' on an entity that isn't there"},
      // Only the first line is kept.
      {"short line\nsecond", "short line"},
      {"the words setting 'x' on an entity that isn't there", "the words setting 'x' on an entity that isn't there"},
      {"using a component of an entity that isn't there", "using a component of an entity that isn't there"},
      {"using a component of an entity that isn't there!", "using a component of an entity that isn't there!"},
      // An entity destroyed earlier in the frame says so after the complaint.
      {"reading 'name' on an entity that isn't there: it was destroyed earlier this frame\n  in on_hit_tile, line 3",
       "reading \u201cname\u201d on an entity that isn't there: it was destroyed earlier this frame"},
      {"using a component of an entity that isn't there: it was destroyed earlier this frame",
       "using a component of an entity that isn't there: it was destroyed earlier this frame"},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    EXPECT_EQ(engineErrorText(c.message), c.expected);
  }
}

TEST(EngineErrorText, ALongNameIsCutWithoutSplittingACharacter) {
  std::string name;
  for (int i = 0; i < 300; ++i) name += "\u00e9";  // two bytes each
  const std::string text = engineErrorText("setting '" + name + "' on an entity that isn't there");
  EXPECT_LE(text.size(), 511u);
  EXPECT_EQ(text.rfind("setting \u201c", 0), 0u);
  // The cut falls between characters: the last byte ends an "é".
  EXPECT_EQ(static_cast<unsigned char>(text.back()), 0xA9);
}

}  // namespace
