/*
 * Checks the translation of a shell key event into the engine's key number by building bare
 * key-down events and comparing each result with the engine's own lookup by name. The table fixes
 * the order in which an event's fields count: a named key first, then a top-row digit's place,
 * then the character. Going through the lookup keeps the engine's numbers out of the test.
 */
#include "ui/game_input/engine_key_code.h"

#include <gtest/gtest.h>

#include "engine/core/input_codes.h"

namespace {

KLUEvent keyEvent(int32_t keyCode, int32_t character, int32_t digitKey = 0) {
  KLUEvent e{};
  e.type = klu::kEventKeyDown;
  e.keyCode = keyCode;
  e.character = character;
  e.digitKey = digitKey;
  return e;
}

TEST(EngineKeyCode, KeysMapToTheEnginesKeyNames) {
  struct Case {
    int32_t keyCode, character, digitKey;
    const char* engineName;  // "" for no key
  };
  // The last rows try values just outside the accepted ones. 47 is one below the code of '0', and
  // 'x' in the digit field is no digit, so the character decides. 'a' + 0x10000 must not be cut
  // down to 'a'.
  const Case cases[] = {
      {klu::kKeyLeft, 0, 0, "left"},         {klu::kKeyRight, 0, 0, "right"},
      {klu::kKeyUp, 0, 0, "up"},             {klu::kKeyDown, 0, 0, "down"},
      {klu::kKeyBackspace, 0, 0, "backspace"}, {klu::kKeyEscape, 0, 0, "escape"},
      {klu::kKeyReturn, 0, 0, "enter"},      {klu::kKeyTab, 0, 0, "tab"},
      {klu::kKeySpace, ' ', 0, "space"},     {klu::kKeyHome, 0, 0, "home"},
      {klu::kKeyEnd, 0, 0, "end"},           {klu::kKeyDelete, 0, 0, "delete"},
      {klu::kKeyPageUp, 0, 0, "page_up"},    {klu::kKeyPageDown, 0, 0, "page_down"},
      {1, 'a', 0, "a"},                      {1, 'Z', 0, "z"},
      {1, 'q', 0, "q"},                      {1, '0', 0, "num_0"},
      {1, '9', 0, "num_9"},                  {1, ' ', 0, "space"},
      {1, '\'', 0, "apostrophe"},            {1, ',', 0, "comma"},
      {1, '-', 0, "minus"},                  {1, '.', 0, "period"},
      {1, '/', 0, "slash"},                  {1, ';', 0, "semicolon"},
      {1, '=', 0, "equals"},                 {1, '[', 0, "left_bracket"},
      {1, '\\', 0, "backslash"},             {1, ']', 0, "right_bracket"},
      {1, '`', 0, "grave"},
      // A top-row digit counts by its place: shifted, or on a French layout.
      {1, '!', '1', "num_1"},                {1, 0xE9, '2', "num_2"},
      {1, '&', '1', "num_1"},                {1, 'a', '7', "num_7"},
      // The named keys come before the digit field.
      {klu::kKeyLeft, 0, '5', "left"},
      {1, '!', 0, ""},                       {1, 0xE9, 0, ""},
      {1, '@', 0, ""},                       {0, 0, 0, ""},
      {klu::kKeyF1, 0, 0, ""},               {klu::kKeyAltAlone, 0, 0, ""},
      {1, 'a' + 0x10000, 0, ""},             {1, -1, 0, ""},
      {1, 'x', 'x', "x"},                    {1, 0, 47, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.keyCode << " " << c.character << " " << c.digitKey);
    // An empty name stands for the lookup's answer to an unknown key, which is what unmapped
    // events must give.
    EXPECT_EQ(klu::game::engineKeyCode(keyEvent(c.keyCode, c.character, c.digitKey)),
              kelto_script::input_code(c.engineName));
  }
}

}  // namespace
