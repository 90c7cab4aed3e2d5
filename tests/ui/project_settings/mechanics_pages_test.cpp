// The mechanics pages of the project settings view with the mechanics that
// ship: the browser's filters, search and count, a mechanic's page with its
// demo replaying its recorded input at 30 frames a second, adding it as one
// undo step that wires main.py, a tune dragged on the General page,
// removing it with the note bar's Undo, and the shell's mechanics command.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "project/assets/asset_registry.h"
#include "tests/ui/project_settings/settings_view_fixture.h"
#include "ui/project_settings/code_block.h"
#include "ui/theme/theme_colours.h"

namespace klu::test {
namespace {

struct MechanicsPages : SettingsViewTest {
  void SetUp() override {
    SettingsViewTest::SetUp();
    registerShipped({"platformer", "jump", "physics", "score"});
  }
  // Every item's text, one space between: a wrapped paragraph reads whole.
  std::string pageText() const {
    std::string all;
    for (const PageItem& i : view->items) all += i.text + " ";
    return all;
  }
  bool listed(const std::string& id) {
    ProjectSettings s;
    const std::string text = file(kSettingsFileName);
    s.read(text.c_str(), uint32_t(text.size()));
    return s.mechanicIndex(id) >= 0;
  }
};

TEST_F(MechanicsPages, BrowserFiltersSearchesAndCounts) {
  open(41);
  act("settings.addMechanics");
  ASSERT_EQ(view->page, ProjectSettingsView::Mechanics);
  EXPECT_NE(element("mechanics.platformer"), nullptr);
  EXPECT_NE(element("mechanics.filter.all"), nullptr);
  EXPECT_NE(element("mechanics.filter.movement"), nullptr);
  // A category no mechanic has gets no button; the others keep their place in the fixed list.
  EXPECT_EQ(element("mechanics.filter.camera"), nullptr);
  EXPECT_EQ(element("mechanics.filter.movement")->tag, 1);
  act("mechanics.filter.collect");
  EXPECT_EQ(element("mechanics.platformer"), nullptr);
  EXPECT_NE(element("mechanics.score"), nullptr);
  act("mechanics.filter.all");
  act("mechanics.search");
  answerText("zzzz nothing");
  EXPECT_TRUE(shows("No mechanic matches."));
  EXPECT_TRUE(std::any_of(view->items.begin(), view->items.end(),
                          [](const PageItem& i) { return i.text.rfind("0 in this project", 0) == 0; }));
}

TEST_F(MechanicsPages, DemoReplaysItsRecordedInputAtThirtyFramesASecond) {
  open(41);
  act("settings.addMechanics");
  click("mechanics.platformer");
  ASSERT_EQ(view->page, ProjectSettingsView::MechanicDetail);
  EXPECT_EQ(view->headerTitle(), "Platformer Movement");
  ASSERT_NE(view->demoSession, nullptr);
  // The demo holds the test scene at the top level and the module, never the recording.
  EXPECT_NE(view->demoSession->fileBytes("main.py"), nullptr);
  EXPECT_NE(view->demoSession->fileBytes("platformer.py"), nullptr);
  EXPECT_EQ(view->demoSession->fileBytes("inputs.json"), nullptr);
  EXPECT_TRUE(view->wantsFrame());
  // Two seconds of frames at 60 a second: the demo steps 60 frames, no more.
  for (int i = 0; i < 120; ++i) frame(1.0 / 60);
  EXPECT_EQ(view->demoSession->runState(), 1);
  EXPECT_NEAR(double(view->demoFrames), 60.0, 1.0);
  EXPECT_TRUE(view->demoPictureReady);
  EXPECT_TRUE(shows("Try it: \xE2\x86\x90 \xE2\x86\x92 and Space"));
  // The recorded right arrow held from frame 10 moved the runner: the picture changed.
  EXPECT_EQ(view->lastFrame().showsGame, 2);
  EXPECT_EQ(view->gameSession(), view->demoSession.get());
  // Leaving the page frees the demo; coming back starts it from frame 1.
  key(kKeyEscape);
  EXPECT_EQ(view->page, ProjectSettingsView::Mechanics);
  EXPECT_EQ(view->demoSession, nullptr);
  EXPECT_EQ(view->gameSession(), &session);
}

TEST_F(MechanicsPages, AddIsOneUndoStepAndTheTuneAndRemovalFollow) {
  open(41);
  view->mechanicCommand("platformer");
  ASSERT_EQ(view->page, ProjectSettingsView::MechanicDetail);
  const Element* add = element("mechanic.add");
  ASSERT_NE(add, nullptr);
  EXPECT_TRUE(shows("Adds platformer.py"));
  click("mechanic.add");
  EXPECT_TRUE(listed("platformer"));
  EXPECT_FALSE(file("platformer.py").empty());
  // The mechanic runs by its own hooks: main.py stays the person's.
  EXPECT_EQ(file("main.py").find("platformer."), std::string::npos);
  EXPECT_EQ(view->noteText, "Added Platformer Movement");
  EXPECT_NE(element("mechanics.note.undo"), nullptr);
  EXPECT_NE(element("mechanic.remove"), nullptr);
  // The note's Undo takes the whole addition back.
  click("mechanics.note.undo");
  EXPECT_FALSE(listed("platformer"));
  EXPECT_TRUE(file("platformer.py").empty());
  EXPECT_EQ(file("main.py").find("platformer."), std::string::npos);
  EXPECT_TRUE(view->noteText.empty());
  // Added again, its tunes show on the General page; a drag writes the literal as one edit.
  click("mechanic.add");
  key(kKeyEscape);
  key(kKeyEscape);
  ASSERT_EQ(view->page, ProjectSettingsView::General);
  const Element* gravity = element("settings.tune.platformer.GRAVITY");
  ASSERT_NE(gravity, nullptr);
  // The section is far down the page: scrolled to, as a person would.
  view->scrollTo(gravity->rect.top - 200);
  gravity = element("settings.tune.platformer.GRAVITY");
  const Element slider = *gravity;
  const size_t undoBefore = session.assets()->undoGroupCount();
  KLUEvent e{};
  e.type = kEventPointerDown;
  e.x = slider.rect.right - 1;
  e.y = (slider.rect.top + slider.rect.bottom) / 2 - view->scrollY;
  view->handleEvent(&e);
  e.type = kEventPointerUp;
  view->handleEvent(&e);
  frame();
  EXPECT_NE(file("platformer.py").find("= 2000"), std::string::npos);
  EXPECT_EQ(session.assets()->undoGroupCount(), undoBefore + 1);
  // The note keeps its text but no longer offers Undo.
  EXPECT_EQ(view->noteText, "Added Platformer Movement");
  EXPECT_EQ(element("mechanics.note.undo"), nullptr);
  key(kKeyCharacter, kModPrimary, 'z');
  EXPECT_NE(file("platformer.py").find("= 900"), std::string::npos);
  // Remove… asks on the mechanic's page; Remove takes it out, Undo brings it back.
  click("settings.mechanic.platformer.remove");
  ASSERT_EQ(view->page, ProjectSettingsView::MechanicDetail);
  EXPECT_TRUE(shows("Remove Platformer Movement?"));
  click("mechanic.remove.only");
  EXPECT_FALSE(listed("platformer"));
  EXPECT_EQ(view->noteText, "Removed Platformer Movement");
  click("mechanics.note.undo");
  EXPECT_TRUE(listed("platformer"));
}

TEST_F(MechanicsPages, RemovingWhatOthersNeedNamesThemAll) {
  open(41);
  view->mechanicCommand("jump");
  ASSERT_NE(element("mechanic.add"), nullptr);
  EXPECT_STREQ(view->elements.text(element("mechanic.add")->label), "Add to Project (and Physics)");
  click("mechanic.add");
  EXPECT_TRUE(listed("jump"));
  EXPECT_TRUE(listed("physics"));
  EXPECT_EQ(view->noteText, "Added Jump and Physics");
  view->mechanicCommand("remove:physics");
  frame();
  EXPECT_EQ(view->mechanicId, "physics");
  EXPECT_NE(pageText().find("Jump needs it. Your own lines that use it will show errors until you change them."),
            std::string::npos);
  EXPECT_NE(element("mechanic.remove.all"), nullptr);
  click("mechanic.remove.all");
  EXPECT_FALSE(listed("jump"));
  EXPECT_FALSE(listed("physics"));
  EXPECT_EQ(view->noteText, "Removed Physics and Jump");
  // Any other text shows the browser.
  view->mechanicCommand("no such thing");
  EXPECT_EQ(view->page, ProjectSettingsView::Mechanics);
}

TEST_F(MechanicsPages, AddingWithoutAProjectIsRefusedOnThePage) {
  open(41);
  view->setProject(nullptr);
  view->addMechanicFromView("platformer");
  EXPECT_EQ(view->page, ProjectSettingsView::MechanicDetail);
  EXPECT_EQ(view->refusalText, "Open a project to add a mechanic.");
  frame();
  EXPECT_TRUE(shows("Can't add Platformer Movement"));
  key(kKeyEscape);
  EXPECT_TRUE(view->refusalText.empty());
}

TEST(DemoInputs, ReadsFramesKeysMouseAndTouches) {
  const std::string text =
      "[{\"frame\": 1, \"keys\": {\"right\": true, \"nosuchkey\": true}},"
      " {\"frame\": 0, \"keys\": {\"left\": true}},"
      " {\"frame\": 40.7, \"keys\": {\"right\": false}, \"mouse\": {\"x\": 5, \"left\": 1}},"
      " {\"frame\": 41, \"touches\": [{\"x\": 1, \"y\": 2}, {\"x\": 3}], \"keys\": 7}]";
  const DemoInputs in = readDemoInputs(reinterpret_cast<const uint8_t*>(text.data()), text.size());
  ASSERT_EQ(in.frames.size(), 3u);
  EXPECT_EQ(in.frames[0].keys.size(), 1u);
  EXPECT_EQ(in.frames[1].frame, 40);
  EXPECT_TRUE(in.frames[1].mousePresent && in.frames[1].xPresent && !in.frames[1].yPresent && in.frames[1].left);
  EXPECT_TRUE(in.frames[2].touchesPresent);
  EXPECT_EQ(in.frames[2].touches.size(), 1u);
  EXPECT_EQ(in.keyNames, (std::vector<std::string>{"right", "mouse"}));
  for (const char* bad : {"", "{}", "[1, 2", "{\"frame\": 1}", "[[]]"}) {
    SCOPED_TRACE(bad);
    EXPECT_TRUE(readDemoInputs(reinterpret_cast<const uint8_t*>(bad), strlen(bad)).frames.empty());
  }
}

TEST(JoinNames, ListsNamesAsAPhrase) {
  EXPECT_EQ(joinNames({}), "");
  EXPECT_EQ(joinNames({"A"}), "A");
  EXPECT_EQ(joinNames({"A", "B"}), "A and B");
  EXPECT_EQ(joinNames({"A", "B", "C"}), "A, B and C");
}

TEST(CodeBlock, CountsLinesAndKeepsTheBox) {
  EXPECT_EQ(countTextLines(""), 0u);
  EXPECT_EQ(countTextLines("\n"), 1u);
  EXPECT_EQ(countTextLines("a\nb\n"), 2u);
  EXPECT_EQ(countTextLines("a\nb"), 2u);
  const Painter p(nullptr, themeColours(false), TextMeasure{}, false);
  std::vector<PageItem> items;
  EXPECT_EQ(layoutCodeBlock(items, p, 0, "", 0, 300, 10, 40), 22);
  std::string text;
  for (int i = 0; i < 45; ++i) text += "x = 1\n";
  items.clear();
  layoutCodeBlock(items, p, 0, text, 0, 300, 0, 40);
  int numbers = 0;
  for (const PageItem& i : items) numbers += i.kind == kPageTinted;
  EXPECT_EQ(numbers, 40);
}

}  // namespace
}  // namespace klu::test
