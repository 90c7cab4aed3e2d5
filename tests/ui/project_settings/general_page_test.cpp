// The project settings view's General page through its own entry points:
// the title and creator typed, the resolution chosen or typed, the effects
// switched and dragged, the entry script and palette menus, the pack rows,
// one undo stack, the card's size and the header, Escape and the C
// interface a shell drives it through.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "project/settings/project_settings.h"
#include "support/json/json_reader.h"
#include "tests/ui/project_settings/settings_view_fixture.h"
#include "ui/c_interface/c_boundary.h"
#include "ui/c_interface/editors/klu_code_view.h"
#include "ui/c_interface/workspace/klu_project_settings.h"
#include "ui/c_interface/editors/klu_sprite.h"
#include "ui/c_interface/klu_views.h"

namespace klu::test {
namespace {

// The settings text the view gives its host, read back as the host stores it.
ProjectSettings stored(ProjectSettingsView& view) {
  ProjectSettings s;
  const std::string text = view.settingsText();
  // Each call also checks that the view's text can be read back, whatever the test goes on to
  // compare.
  EXPECT_TRUE(s.read(text.c_str(), uint32_t(text.size())));
  return s;
}

using GeneralPage = SettingsViewTest;

TEST_F(GeneralPage, TypedTitleAndCreatorReachTheTextAndUndoInTurn) {
  open(41);
  // Taken before the first edit: a host learns that there is new text to store by seeing this
  // number differ.
  const int before = view->generation();
  act("settings.title");
  answerText("Cave Runner");
  act("settings.creator");
  answerText("Ada");
  EXPECT_NE(view->generation(), before);
  EXPECT_EQ(stored(*view).title, "Cave Runner");
  EXPECT_EQ(stored(*view).creator, "Ada");
  // A missing row gives "" and fails the comparison instead of dereferencing null; the std::string
  // makes it compare contents, not pointers.
  EXPECT_EQ(element("settings.title") ? view->elements.text(element("settings.title")->valueText) : "", std::string("Cave Runner"));
  // Each typed field is its own step, so undo takes back the creator first and leaves the title
  // for the next one.
  key(kKeyCharacter, kModPrimary, 'z');
  EXPECT_EQ(stored(*view).creator, "");
  EXPECT_EQ(stored(*view).title, "Cave Runner");
  key(kKeyCharacter, kModPrimary, 'z');
  EXPECT_EQ(stored(*view).title, "");
  // Redo brings back one step as well: the title returns while the creator stays empty.
  key(kKeyCharacter, kModPrimary | kModShift, 'Z');
  EXPECT_EQ(stored(*view).title, "Cave Runner");
  // A cancelled field changes nothing.
  act("settings.title");
  // The second argument, 2, answers the field as cancelled, so "Other" must be dropped.
  answerText("Other", 2);
  EXPECT_EQ(stored(*view).title, "Cave Runner");
}

TEST_F(GeneralPage, ResolutionPresetCustomAndTypedSizes) {
  open(41);
  const Element* resolution = element("settings.resolution");
  ASSERT_NE(resolution, nullptr);
  EXPECT_STREQ(view->elements.text(resolution->valueText), "Default \xC2\xB7 320 \xC3\x97 180");
  EXPECT_TRUE(shows("320 \xC3\x97 180 (16:9)"));
  // The width field exists only once Custom is chosen.
  EXPECT_EQ(element("settings.width"), nullptr);
  // The menu: the Game Boy row, then Custom.
  act("settings.resolution");
  ASSERT_EQ(view->lastFrame().menuRowCount, 14u);
  EXPECT_STREQ(view->lastFrame().menuRows[1].label, "160 \xC3\x97 144  Game Boy");
  // Bit 2 of a row's flags marks the current choice, here the default size.
  EXPECT_EQ(view->lastFrame().menuRows[6].flags & 2, 2);
  // Answers count rows from 1 while menuRows counts from 0, so 2 picks menuRows[1], the Game Boy
  // row, and 14 below picks the last one.
  answerMenu(2);
  EXPECT_EQ(stored(*view).width, 160);
  EXPECT_EQ(stored(*view).height, 144);
  EXPECT_TRUE(shows("160 \xC3\x97 144 (10:9)"));
  act("settings.resolution");
  answerMenu(14);
  // Custom keeps the size already set and only brings out the fields for typing.
  EXPECT_EQ(stored(*view).width, 160);
  ASSERT_NE(element("settings.width"), nullptr);
  struct Case {
    const char* field;
    const char* typed;
    int width, height;
  };
  // The cases run in order on one view, starting from 160 × 144, so each expects what the earlier
  // ones left. 2000 is held to 1920, 65 and 301 drop to the even 64 and 300, and "abc" puts the
  // height back to its default, 180.
  const Case cases[] = {{"settings.width", "2000", 1920, 144}, {"settings.width", "65", 64, 144},
                        {"settings.height", "abc", 64, 180}, {"settings.width", "301", 300, 180}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    act(c.field);
    answerText(c.typed);
    EXPECT_EQ(stored(*view).width, c.width);
    EXPECT_EQ(stored(*view).height, c.height);
  }
  EXPECT_STREQ(view->elements.text(element("settings.resolution")->valueText), "Custom");
  EXPECT_TRUE(shows("300 \xC3\x97 180"));
}

TEST_F(GeneralPage, EffectsSwitchesSlidersKeysAndDrag) {
  open(41);
  act("settings.effects");
  EXPECT_FALSE(stored(*view).renderEnabled);
  // With effects off as a whole the bloom row stays on the page but is disabled, so they are
  // switched on again before bloom is.
  EXPECT_TRUE(element("settings.effect.bloom")->flags & kElementDisabled);
  act("settings.effects");
  act("settings.effect.bloom");
  EXPECT_TRUE(stored(*view).effects[0].enabled);
  // The intensity slider appears once its effect is enabled, and starts at 50%.
  ASSERT_NE(element("settings.effect.bloom.intensity"), nullptr);
  EXPECT_TRUE(shows("50%"));
  // Right on the focused slider steps by 0.05.
  view->focusId = elementId("settings.effect.bloom.intensity");
  key(kKeyRight);
  EXPECT_DOUBLE_EQ(stored(*view).effects[0].intensity, 0.55);
  // A drag from the far left to the far right ends as one change whose before is the start.
  view->scrollTo(element("settings.effect.bloom.intensity")->rect.top - view->contentRect.top - 40);
  // A copy, so that one rectangle serves every event that follows.
  const Element slider = *element("settings.effect.bloom.intensity");
  KLUEvent e{};
  e.type = kEventPointerDown;
  e.x = slider.rect.left + 1;
  // Element rectangles are in page coordinates and events in view coordinates, hence the
  // subtraction of scrollY.
  e.y = (slider.rect.top + slider.rect.bottom) / 2 - view->scrollY;
  view->handleEvent(&e);
  EXPECT_TRUE(view->editing());
  // One point inside the left edge already counts as exactly 0. The value is read from the live
  // settings because the drag is still open.
  EXPECT_DOUBLE_EQ(view->settings.effects[0].intensity, 0.0);
  e.type = kEventPointerDrag;
  e.x = slider.rect.right - 1;
  view->handleEvent(&e);
  EXPECT_DOUBLE_EQ(view->settings.effects[0].intensity, 1.0);
  e.type = kEventPointerUp;
  view->handleEvent(&e);
  EXPECT_FALSE(view->editing());
  EXPECT_DOUBLE_EQ(stored(*view).effects[0].intensity, 1.0);
  // Back to 0.55 and not to 0.0: the value at the press never became an undo step of its own.
  key(kKeyCharacter, kModPrimary, 'z');
  EXPECT_DOUBLE_EQ(stored(*view).effects[0].intensity, 0.55);
  // A cancelled drag restores the start and still moves the generation.
  e.type = kEventPointerDown;
  e.x = slider.rect.left + 1;
  view->handleEvent(&e);
  // Read after the press, so the cancel itself has to move it; a host that stored the value 0
  // during the drag would otherwise keep it.
  const int during = view->generation();
  e.type = kEventPointerCancel;
  view->handleEvent(&e);
  EXPECT_DOUBLE_EQ(stored(*view).effects[0].intensity, 0.55);
  EXPECT_NE(view->generation(), during);
}

TEST_F(GeneralPage, EntryScriptPaletteAndPacks) {
  // forest has an alias and is listed as woods; caves has none and is listed by its id.
  writeSettings("{\"packs\": [{\"id\": \"forest\", \"title\": \"Forest\", \"version\": \"1.2\", \"alias\": \"woods\"},"
                " {\"id\": \"caves\", \"title\": \"Caves\"}]}");
  open(41);
  view->setScripts("");
  act("settings.entry");
  // main.py is offered even when the host names no scripts.
  ASSERT_EQ(view->lastFrame().menuRowCount, 1u);
  EXPECT_STREQ(view->lastFrame().menuRows[0].label, "main.py");
  // The blank lines at the end add no rows, and level.py comes first, so answer 1 picks it.
  view->setScripts("level.py\nmain.py\n\n");
  act("settings.entry");
  answerMenu(1);
  EXPECT_EQ(stored(*view).mainScript, "level.py");
  act("settings.palette");
  ASSERT_EQ(view->lastFrame().menuRowCount, 13u);
  for (unsigned row = 0; row < 13; ++row) {
    if (view->lastFrame().menuRows[row].flags & 2) {
      EXPECT_STREQ(view->lastFrame().menuRows[row].label, "PICO-8");
    }
  }
  // Picks a row other than the marked one, wherever that is: the second if the first is marked,
  // else the first.
  answerMenu(view->lastFrame().menuRows[0].flags & 2 ? 2 : 1);
  EXPECT_NE(stored(*view).defaultPalette, "pico8");
  EXPECT_TRUE(shows("woods"));
  EXPECT_TRUE(shows("caves"));
  // The button is named by the pack's id, not by the alias the row shows.
  act("settings.pack.forest.remove");
  EXPECT_EQ(stored(*view).packs.size(), 1u);
  EXPECT_FALSE(shows("woods"));
}

TEST_F(GeneralPage, CardSizeAndHeader) {
  struct Case {
    float w, h;
    bool sheet;
  };
  open(41);
  // 700 × 500 has room for a sheet 560 wide. 400 is too low and 600 too narrow for one, so there
  // the card takes the view's full width.
  for (const Case& c : {Case{700, 500, true}, Case{700, 400, false}, Case{600, 800, false}}) {
    view->setSize(c.w, c.h);
    frame();
    EXPECT_EQ(view->sheetMode, c.sheet) << c.w << "x" << c.h;
    EXPECT_EQ(view->cardRect.right - view->cardRect.left, c.sheet ? 560 : c.w);
  }
  // The last case left the view at 600 × 800, where the card is no sheet.
  view->setSize(700, 500);
  const Element* done = element("settings.done");
  ASSERT_NE(done, nullptr);
  EXPECT_EQ(done->rect.bottom - done->rect.top, 28);
  EXPECT_EQ(done->rect.top - view->cardRect.top, 12);
  EXPECT_EQ(view->cardRect.right - done->rect.right, 20);
  EXPECT_EQ(view->headerTitle(), "Project Settings");
  EXPECT_EQ(element("packs.back"), nullptr);
}

TEST_F(GeneralPage, EscapeClosesTheHomePageAndGoesBackElsewhere) {
  open(41);
  act("settings.addMechanics");
  EXPECT_EQ(view->page, ProjectSettingsView::Mechanics);
  EXPECT_NE(element("packs.back"), nullptr);
  key(kKeyEscape);
  EXPECT_EQ(view->page, ProjectSettingsView::General);
  // 0 means there is nothing for the shell to do: Escape on an inner page is handled within the
  // view, and only on the home page does it ask to close.
  EXPECT_EQ(view->nextRequest(), 0);
  key(kKeyEscape);
  EXPECT_EQ(view->nextRequest(), kRequestClose);
  // A view made as the mechanics sheet closes from its browser.
  open(44);
  // Opened as 44, the browser is itself the home page, so it has no back button and Escape closes
  // at once.
  EXPECT_EQ(element("packs.back"), nullptr);
  key(kKeyEscape);
  EXPECT_EQ(view->nextRequest(), kRequestClose);
}

TEST_F(GeneralPage, TheShellsCInterface) {
  KLUView* handle = klu_view_create(41, nullptr);
  ASSERT_NE(handle, nullptr);
  EXPECT_EQ(klu_view_set_settings_text(handle, "not json", 8), 0);
  const char* text = "{\"title\": \"Moon\"}";
  EXPECT_EQ(klu_view_set_settings_text(handle, text, unsigned(strlen(text))), 1);
  // A null buffer of size 0 asks for the length alone; the second call fills a buffer of just that
  // size and returns the same count.
  const unsigned length = klu_view_settings_text(handle, nullptr, 0);
  ASSERT_GT(length, 0u);
  std::string out(length, '\0');
  EXPECT_EQ(klu_view_settings_text(handle, out.data(), length), length);
  EXPECT_NE(out.find("\"Moon\""), std::string::npos);
  const int generation = klu_view_generation(handle);
  // Setting the same text again still moves the generation.
  EXPECT_EQ(klu_view_set_settings_text(handle, text, unsigned(strlen(text))), 1);
  EXPECT_NE(klu_view_generation(handle), generation);
  EXPECT_EQ(klu_view_settings_next_request(handle), 0);
  EXPECT_EQ(klu_view_edit_state(handle), 0);
  // Another kind of view answers nothing.
  KLUView* other = klu_view_create(43, nullptr);
  EXPECT_EQ(klu_view_settings_next_request(other), 0);
  EXPECT_EQ(klu_view_settings_text(other, nullptr, 0), 0u);
  // Both handles came from klu_view_create, so the test has to destroy them itself.
  klu_view_destroy(other);
  klu_view_destroy(handle);
}

}  // namespace
}  // namespace klu::test
