// The place of a script error as the player logs it and the web page shows it.
#include <gtest/gtest.h>

#include "project/session/error_place.h"

namespace {

TEST(ErrorPlace, NamesTheModuleFileAndTheLineWhereKnown) {
  struct Case {
    const char* module;
    int line;
    const char* place;
  };
  const Case cases[] = {
      {"main", 17, "main.py line 17"}, {"enemies", 3, "enemies.py line 3"}, {"main", 0, "main.py"},
      {"", 9, "line 9"},               {"", 0, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(klu::game::errorPlace(c.module, c.line), c.place) << c.module << c.line;
}

TEST(ErrorPlace, TheShownTextIsTheMessageThenThePlaceAndFrame) {
  EXPECT_EQ(klu::game::errorShownText("division by zero", "main", 13, 45),
            "division by zero\nmain.py line 13, frame 45");
  // With no place, the second line opens straight with the frame: the comma that joins place and
  // frame goes too.
  EXPECT_EQ(klu::game::errorShownText("out of memory", "", 0, 7), "out of memory\nframe 7");
}

TEST(ErrorPlace, TheLogLineSaysTheFrameThenThePlaceAndTheMessage) {
  EXPECT_EQ(klu::game::errorLogLine("division by zero", "main", 13, 45),
            "the game stopped at frame 45: main.py line 13: division by zero");
  EXPECT_EQ(klu::game::errorLogLine("out of memory", "", 0, 7), "the game stopped at frame 7: out of memory");
}

}  // namespace
