// The new-project request's exact text, checked against Python's JSON
// reader as well, and the settings stamp through the C entry.
#include "ui/home/new_project_request.h"

#include <gtest/gtest.h>

#include "tests/support/outside_oracle.h"
#include "ui/c_interface/home/klu_home.h"
#include "ui/home/starters.h"

namespace klu::home {
namespace {

// The base request the tests below vary one field at a time. Its style and seed are left at their
// defaults, and screenIndex 6 is written out as "default".
NewProjectSetup setup() {
  NewProjectSetup s;
  s.name = "Robot Run";
  s.starter = "StarterPlatformer";
  s.screenIndex = 6;
  s.width = 320;
  s.height = 180;
  s.palette = "kelto16";
  return s;
}

// The whole text is compared, so the order of the members is fixed too. A null starter adds
// nothing after the include list, and an empty list is still written as [].
TEST(NewProjectRequest, WithoutAStarterItEndsAfterTheIncludeList) {
  EXPECT_EQ(newProjectRequest(setup(), nullptr),
            R"({"name":"Robot Run","starter":"StarterPlatformer","screen":"default",)"
            R"("sceneSize":{"width":320,"height":180},"palette":"kelto16","include":[]})");
}

// Indexes 12 and 13 are the last two with ids of their own. From 14 on, up to the largest 32-bit
// value, the index falls back to "default" instead of reading past the table.
TEST(NewProjectRequest, ScreenIds) {
  const struct {
    uint32_t index;
    const char* id;
  } cases[] = {{0, "pico8"}, {12, "1080p"}, {13, "custom"}, {14, "default"}, {0xFFFFFFFFu, "default"}};
  for (const auto& c : cases) {
    NewProjectSetup s = setup();
    s.screenIndex = c.index;
    // The closing quote is part of the search, so an id that merely begins with the expected one
    // doesn't match.
    EXPECT_NE(newProjectRequest(s, nullptr).find(std::string("\"screen\":\"") + c.id + "\""), std::string::npos)
        << c.index;
  }
}

// Two things decide whether art is asked for: the look, made of palette and style, must differ
// from the default, and the starter must have art roles. The steps below change one of them at a
// time.
TEST(NewProjectRequest, ArtIsAskedForUnlessTheLookIsTheDefault) {
  Starter starter;
  starter.art = R"([{"role":"hero"}])";
  NewProjectSetup s = setup();
  s.include = {"score", "health"};
  // The largest 32-bit seed must come out as 4294967295; written as a signed number it would read
  // -1.
  s.seed = 4294967295u;
  EXPECT_EQ(newProjectRequest(s, &starter).find("\"art\""), std::string::npos);
  s.palette = "pico8";
  // Changing the palette alone is enough, and the unset style is then written as "pixel". The
  // final brace in the search text closes the request, so art is its last member.
  EXPECT_NE(newProjectRequest(s, &starter)
                .find(R"("include":["score","health"],"art":{"style":"pixel","seed":4294967295,"roles":[{"role":"hero"}]}})"),
            std::string::npos);
  // Back on the default palette, a style of its own is enough as well.
  s.palette = "kelto16";
  s.style = "cute";
  EXPECT_NE(newProjectRequest(s, &starter).find(R"("art":{"style":"cute",)"), std::string::npos);
  // Without roles the art member is left out, even though the style still differs from the
  // default.
  starter.art.clear();
  EXPECT_EQ(newProjectRequest(s, &starter).find("\"art\""), std::string::npos);
}

TEST(NewProjectRequest, AStarterWithAnEmptyArtListAsksForNoArtInAnyStyle) {
  const char catalogue[] = R"([{"id":"StarterBlank","title":"Simple","art":[]},)"
                           R"({"id":"StarterRunner","title":"Runner","art":[{"role":"hero"}]}])";
  std::vector<Starter> starters;
  // The parser takes a length, so the literal's terminating null is subtracted.
  ASSERT_TRUE(parseStarters(catalogue, sizeof catalogue - 1, starters));
  ASSERT_EQ(starters.size(), 2u);
  NewProjectSetup s = setup();
  // Naming "pixel" outright counts as a chosen look, even with the default palette. The second
  // starter therefore gets its art, which shows that the first goes without because of its empty
  // list and not because of the look.
  s.style = "pixel";
  EXPECT_EQ(newProjectRequest(s, &starters[0]).find("\"art\""), std::string::npos);
  EXPECT_NE(newProjectRequest(s, &starters[1]).find(R"("roles":[{"role":"hero"}])"), std::string::npos);
}

TEST(NewProjectRequest, NamesAreEscapedAndPythonReadsThemBack) {
  NewProjectSetup s = setup();
  // A quote, a line break and two Japanese characters in UTF-8, which Python reports below as
  // U+30ED and U+30DC.
  s.name = "Say \"hi\"\n\xE3\x83\xAD\xE3\x83\x9C";
  s.include = {"a\\b"};
  const std::string request = newProjectRequest(s, nullptr);
  // In this raw string the backslashes are literal: the request must hold the two-character
  // escapes, not a bare quote or line break.
  EXPECT_NE(request.find(R"("name":"Say \"hi\"\n)"), std::string::npos) << request;
  klu::testing::TempDir dir;
  const std::string path = dir.write("request.json", request);
  const auto back = klu::testing::runPython(
      dir, "import json,sys; r=json.load(open(sys.argv[1],encoding='utf-8')); print(ascii(r['name']), r['include'][0])",
      {path});
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(*back, "'Say \"hi\"\\n\\u30ed\\u30dc' a\\b\n");
}

TEST(NewProjectRequest, TheCEntryStampsIntoAnyBuffer) {
  const char settings[] = R"({"meta":{"projectID":"OLD","origin":{"kind":"starter"}},"palette":"p"})";
  const char request[] = R"({"sceneSize":{"width":320,"height":180},"palette":"pico8"})";
  // With a null buffer of size 0 the call only measures: it returns the text's length without the
  // terminating null, hence the length + 1 below.
  const uint32_t length = klu_home_project_settings(settings, int(sizeof settings - 1), request, "ID-1",
                                                  "2026-03-01T08:05:09Z", nullptr, 0);
  // Filled with a byte other than zero, so that the null found at the end must have been written
  // by the call.
  std::string text(length + 1, '\x7F');
  EXPECT_EQ(klu_home_project_settings(settings, int(sizeof settings - 1), request, "ID-1", "2026-03-01T08:05:09Z",
                                    text.data(), length + 1),
            length);
  EXPECT_EQ(text.back(), '\0');
  text.pop_back();
  // The stamp replaces the old projectID, keeps the origin beside it and writes the time with
  // milliseconds added.
  EXPECT_NE(text.find(R"("meta":{"projectID":"ID-1","origin":{"kind":"starter"},"createdAt":"2026-03-01T08:05:09.000Z")"),
            std::string::npos)
      << text;
  // The request's sceneSize is taken over, with height now before width. The palette checked next
  // stays "p", since the settings' own value wins over the request's "pico8".
  EXPECT_NE(text.find(R"("sceneSize":{"height":180,"width":320})"), std::string::npos) << text;
  EXPECT_NE(text.find(R"("palette":"p")"), std::string::npos) << text;
  // One byte has room for the terminating null alone. The call still returns the full length, so a
  // caller can tell that the text was cut.
  char one = 'x';
  EXPECT_EQ(klu_home_project_settings(settings, int(sizeof settings - 1), request, "ID-1", nullptr, &one, 1),
            klu_home_project_settings(settings, int(sizeof settings - 1), request, "ID-1", nullptr, nullptr, 0));
  EXPECT_EQ(one, '\0');
  // Null texts and a negative length count as missing input and still give settings text that
  // isn't empty.
  EXPECT_GT(klu_home_project_settings(nullptr, -5, nullptr, nullptr, nullptr, nullptr, 0), 0u);
}

}  // namespace
}  // namespace klu::home
