// The window's answers to what a project's views ask between frames: shell
// requests answered once each, by the hook when one is set and never while a
// frame is drawn; commands run after the frame in the order they came;
// dropped and picked files imported into the game.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "shells/desktop/window/game_window.h"
#include "shells/platform/files/file_posix.h"
#include "support/picture/png_image.h"
#include "tests/shells/desktop/window/window_test_support.h"
#include "tests/shells/test_support/child_process.h"
#include "tests/support/outside_oracle.h"
#include "ui/c_interface/account/klu_age.h"
#include "ui/c_interface/klu_app.h"
#include "ui/c_interface/editors/klu_sprite.h"
#include "ui/home/home_view.h"
#include "ui/code/code_view.h"
#include "ui/sprite/sprite_view.h"

namespace klshell {
namespace {

using test::ProbeProject;
using test::ProbeView;

// Runs a hidden window over a project of two probe panes and watches from outside how it answers
// them. A test arms a pane with a request or calls a project callback, lets the window draw and
// pump events, then reads what reached the replaced hooks, the beep counter or the last import
// result. The window owns the project, and the project owns the panes, so the raw pointers kept
// here are borrowed and are good only while those owners live. Later tests reuse the same window
// with a real sprite editor, or build their own window to check sound, stored preferences, the
// caption and real folder projects.
struct ProjectWindowTest : ::testing::Test {
  klu::testing::TempDir prefs;
  klu::testing::TempDir files;
  std::unique_ptr<AppWindow> window;
  ProbeProject* project = nullptr;
  ProbeView* left = nullptr;
  ProbeView* right = nullptr;

  // The raw pointers are taken before the project is moved into the window, since the unique_ptr
  // is empty afterwards. The panes sit side by side: id 4 covers x from 0 to 300 and id 9 covers
  // 300 to 600, both 400 high, and the tests pick their click positions from these numbers.
  void SetUp() override {
    window = test::hiddenWindow(true, prefs.path());
    ASSERT_TRUE(window);
    auto p = std::make_unique<ProbeProject>();
    project = p.get();
    left = p->addPane(4, 1, 0, 0, 300, 400);
    right = p->addPane(9, 7, 300, 0, 300, 400);
    window->adoptProject(std::move(p));
    window->quietImports = true;
  }
  // The test framework runs this even when an assertion in SetUp failed, so the window may be null
  // here.
  void TearDown() override {
    if (window) window->close();
  }
  // A release over the pane makes it post the request on its next frame.
  void request(ProbeView* pane, float x, int kind, const std::string& text) {
    // The request is armed before the click, because the release is what makes the pane post it.
    // The x is in window points and has to fall inside the given pane, while the fixed y of 100
    // lies within both.
    pane->nextKind = kind;
    pane->nextText = text;
    test::clickAt(*window, int(x), 100);
  }
  // Writes a 2 by 2 picture of opaque red, green, blue and white pixels and returns its full path,
  // ready to be dropped or picked.
  std::string png(const std::string& name) {
    uint32_t pixels[4] = {0xFF0000FFu, 0x00FF00FFu, 0x0000FFFFu, 0xFFFFFFFFu};
    std::vector<uint8_t> bytes = klu::encodePng(pixels, 2, 2);
    return files.write(name, bytes.data(), bytes.size());
  }
};

TEST_F(ProjectWindowTest, ThePointerReachesThePaneUnderItInThePanesOwnPoints) {
  EXPECT_STREQ(window->showing(), "app");
  EXPECT_EQ(window->paneCount(), 2u);
  // Window x 350 is 50 points into the right pane, which starts at 300, hence the 50 expected
  // below. Kind 0 with an empty text is used here because the test looks at the click alone.
  request(right, 350, 0, "");
  const KLUEvent* down = right->last(klu::kEventPointerDown);
  ASSERT_NE(down, nullptr);
  EXPECT_FLOAT_EQ(down->x, 50);
  EXPECT_EQ(left->count(klu::kEventPointerDown), 0);
  EXPECT_GT(project->flushes, 0) << "editors are flushed before each event";
}

TEST_F(ProjectWindowTest, CopiedTextGoesToTheSinkOnceHoweverManyFramesFollow) {
  std::vector<std::string> sunk;
  window->textSinkHook = [&](const std::string& t) { sunk.push_back(t); };
  bool clipboardTouched = false;
  // The assignment is also the return value, so this hook records the call and reports success in
  // one step.
  window->system.setClipboardText = [&](const std::string&) { return clipboardTouched = true; };
  request(left, 10, kRequestCopyText, "print(1)");
  // The extra rounds give the window several chances to see the same request again; a repeated
  // answer would add a second entry to the sunk list.
  test::frameAndPump(*window);
  test::frameAndPump(*window);
  test::frameAndPump(*window);
  EXPECT_EQ(sunk, (std::vector<std::string>{"print(1)"}));
  EXPECT_EQ(window->lastCopiedText, "print(1)");
  EXPECT_FALSE(clipboardTouched);
  // Without the hook the text goes to the clipboard.
  window->textSinkHook = nullptr;
  // Different text makes this a fresh request from the same pane, so the clipboard flag can only
  // have been set by the path without a sink.
  request(left, 10, kRequestCopyText, "two");
  test::frameAndPump(*window);
  EXPECT_TRUE(clipboardTouched);
}

// Splits the work into its two stages: drawing the frame turns the pane's request into a queued
// command, and pumping events then runs that command and its dialog. The first stage is checked
// before any pumping, as the queue would be empty afterwards.
TEST_F(ProjectWindowTest, AnImportRequestMadeWhileDrawingRunsItsDialogAfterTheFrame) {
  const std::string hero = png("hero.png");
  int picks = 0;
  bool pickedWhileDrawing = false;
  window->pickImportFilesHook = [&](std::vector<std::string>* paths) {
    ++picks;
    // Sampled inside the hook, because by the time the test could ask, the window would have
    // finished drawing either way.
    pickedWhileDrawing = window->drawing();
    *paths = {hero, files.path() + "/missing.png"};
    return true;
  };
  request(right, 320, kRequestImport, "files");
  window->requestFrame();
  window->renderFrame();
  EXPECT_EQ(picks, 0) << "no dialog inside the frame";
  ASSERT_EQ(window->queuedCommands().size(), 1u);
  EXPECT_EQ(window->queuedCommands()[0].id, "file.import");
  EXPECT_EQ(window->queuedCommands()[0].paneId, 9);
  // The loop ends when there is no further event to pump, and the limit of 20 keeps a window that
  // never falls idle from hanging the test.
  for (int i = 0; i < 20 && window->pumpEvent(5); ++i) {
  }
  EXPECT_EQ(picks, 1);
  EXPECT_FALSE(pickedWhileDrawing);
  // One good and one absent path are picked together: the good file still enters the game, while
  // the title and message report the one that failed.
  EXPECT_EQ(window->lastImport.imported, (std::vector<std::string>{"hero.png"}));
  EXPECT_NE(window->lastImport.message.find("missing.png"), std::string::npos) << window->lastImport.message;
  EXPECT_EQ(window->lastImport.title, "Couldn't Import");
  EXPECT_NE(klu_game_file(project->game(), "hero.png", nullptr), nullptr);
  test::frameAndPump(*window);
  EXPECT_EQ(picks, 1) << "answered once";
}

// Both drops are handed over before any event is pumped, so the import has to wait and gather
// them. One result naming both files, in drop order, shows that they were treated as a single
// import.
TEST_F(ProjectWindowTest, FilesDroppedTogetherAreImportedTogether) {
  const std::string a = png("a.png"), b = png("b.png");
  WindowEvent drop;
  drop.kind = WindowEventKind::dropFile;
  drop.text = a;
  window->handleEvent(drop);
  drop.text = b;
  window->handleEvent(drop);
  for (int i = 0; i < 20 && window->pumpEvent(5); ++i) {
  }
  EXPECT_EQ(window->lastImport.imported, (std::vector<std::string>{"a.png", "b.png"}));
  EXPECT_NE(klu_game_file(project->game(), "b.png", nullptr), nullptr);
}

// The width bytes 0x4E 0x20 give 78 * 256 + 32 = 20000. As the file stops after its header there
// are no pixels to decode, and the refusal must name the file and leave nothing in the game.
TEST_F(ProjectWindowTest, APictureWhoseHeaderClaimsTooManyPixelsIsRefusedUnread) {
  // A PNG header of 20000 x 1 pixels followed by nothing.
  uint8_t header[33] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                        0, 0, 0x4E, 0x20, 0, 0, 0, 1, 8, 6, 0, 0, 0, 0, 0, 0, 0};
  const std::string huge = files.write("huge.png", header, sizeof header);
  WindowEvent drop;
  drop.kind = WindowEventKind::dropFile;
  drop.text = huge;
  window->handleEvent(drop);
  for (int i = 0; i < 20 && window->pumpEvent(5); ++i) {
  }
  EXPECT_TRUE(window->lastImport.imported.empty());
  EXPECT_NE(window->lastImport.message.find("huge.png"), std::string::npos);
  EXPECT_EQ(klu_game_file(project->game(), "huge.png", nullptr), nullptr);
}

// Two kinds of request are sent one after the other from the same pane, and each must reach its
// own destination: the link goes to the system hook, the path to the project. The spare frame at
// the end would expose a second answer.
TEST_F(ProjectWindowTest, EachShellRequestKindIsAnsweredOnce) {
  std::vector<std::string> links;
  window->system.openLink = [&](const std::string& url) {
    links.push_back(url);
    return true;
  };
  request(left, 10, kRequestOpenLink, "https://example.org/");
  test::frameAndPump(*window);
  request(left, 10, kRequestProjectPath, "scripts/enemy.py");
  test::frameAndPump(*window);
  test::frameAndPump(*window);
  EXPECT_EQ(links, (std::vector<std::string>{"https://example.org/"}));
  EXPECT_EQ(project->opened, (std::vector<std::string>{"scripts/enemy.py"}));
  // A link the window does not open beeps and goes nowhere.
  window->system.openLink = defaultWindowSystem().openLink;
  // Beeps add up over the window's life, so the tests compare against a count taken just before
  // the action instead of a fixed number.
  const uint32_t beeps = window->beeps;
  request(left, 10, kRequestOpenLink, "file:///etc/passwd");
  test::frameAndPump(*window);
  EXPECT_EQ(window->beeps, beeps + 1);
}

TEST_F(ProjectWindowTest, TheColourPickersCustomColourIsAskedAfterTheFrameAndWrittenIntoTheScript) {
  // A code pane whose colour picker asks for the desktop's colour chooser.
  klu::code::CodeView code;
  code.attach(1, nullptr);
  code.setSize(300, 400);
  code.setFocused(true);
  code.setText("e.color = (1, 0.502, 0, 0.5)\n");
  code.buffer.moveCaret({0, 11}, false);
  ASSERT_TRUE(code.openColourPicker(0));
  // This switch is set outside any window or view, so it must be on before the custom colour is
  // requested and is turned off again at the end, to keep it from leaking into other tests.
  klu_set_color_picker_available(1);
  ASSERT_TRUE(code.requestCustomColour());
  ProbeView* probe = project->addPane(12, kViewCode, 0, 0, 300, 400);
  (void)probe;
  // The new pane's handle is pointed at the local code view, while the probe that came with the
  // pane stays owned by it. The pane is then focused.
  project->panes.back().handle->view = &code;
  project->focused = int(project->panes.size()) - 1;
  uint32_t asked = 0;
  int picks = 0;
  bool pickedWhileDrawing = false;
  window->system.pickColour = [&](uint32_t start, uint32_t* chosen) {
    ++picks;
    pickedWhileDrawing = window->drawing();
    asked = start;
    *chosen = 0x0000FF00u;
    return true;
  };
  test::frameAndPump(*window);
  test::frameAndPump(*window);
  EXPECT_EQ(picks, 1) << "answered once";
  EXPECT_FALSE(pickedWhileDrawing);
  // The three colour parts become bytes: 1 gives FF, 0.502 * 255 is about 128 and gives 80, and 0
  // gives 00. The 0.5 alpha is not passed to the chooser, and it survives in the rewritten script,
  // where the chosen 0000FF becomes (0, 0, 1, 0.5).
  EXPECT_EQ(asked, 0xFF8000u) << "the chooser starts at the literal's colour";
  EXPECT_EQ(code.text(), "e.color = (0, 0, 1, 0.5)\n");
  // The code view is a local that dies when the test body ends, before TearDown closes the window,
  // so the handle must let go of it first.
  project->panes.back().handle->view = nullptr;
  klu_set_color_picker_available(0);
}

// Guards against remembering answered requests by the pane or by the request number alone: the
// second view repeats both, yet its link must still be opened.
TEST_F(ProjectWindowTest, ANewViewAtAGoneViewsAddressHasItsFirstRequestAnswered) {
  std::vector<std::string> links;
  window->system.openLink = [&](const std::string& url) {
    links.push_back(url);
    return true;
  };
  request(left, 10, kRequestOpenLink, "https://example.org/old");
  test::frameAndPump(*window);
  // The pane's handle now shows a new view, which numbers its requests from 1 too.
  ProbeProject::Pane& pane = project->panes.front();
  auto fresh = std::make_unique<ProbeView>();
  fresh->attach(3, nullptr);
  fresh->setSize(300, 400);
  // The handle is switched before the move, because assigning to the pane's view destroys the old
  // one and the handle would otherwise point at freed memory for a moment.
  pane.handle->view = fresh.get();
  pane.view = std::move(fresh);
  // The helper writes through this pointer, and the view it named before has just been destroyed.
  left = pane.view.get();
  request(left, 10, kRequestOpenLink, "https://example.org/new");
  test::frameAndPump(*window);
  test::frameAndPump(*window);
  EXPECT_EQ(links, (std::vector<std::string>{"https://example.org/old", "https://example.org/new"}));
}

// A real sprite editor in the window's second pane.
struct SpriteExportTest : ProjectWindowTest {
  klu::sprite::SpriteView sprite;
  // The base fixture has to run first, as it creates the panes. The second pane's handle is then
  // redirected to the sprite editor, which gets its picture, 16 red pixels as a 4 by 4 PNG, and
  // its name through that handle.
  void SetUp() override {
    ProjectWindowTest::SetUp();
    sprite.attach(7, nullptr);
    sprite.setSize(300, 400);
    project->panes.back().handle->view = &sprite;
    const std::vector<uint8_t> png = klu::encodePng(std::vector<uint32_t>(16, 0xFF0000FFu).data(), 4, 4);
    ASSERT_EQ(klu_view_image_load(project->panes.back().handle.get(), png.data(), unsigned(png.size()), nullptr, 0),
              1);
    klu_view_set_document_name(project->panes.back().handle.get(), "hero");
  }
  // The sprite is a member of this derived fixture and is destroyed before the base's window.
  // Resetting the window here, after closing it, takes down the project and its handle while the
  // sprite they point to still exists.
  void TearDown() override {
    ProjectWindowTest::TearDown();
    window.reset();
  }
  // Asks twice: the first call, with no buffer, returns the size needed, and the second fills a
  // buffer of that size.
  std::vector<uint8_t> exported() {
    KLUView* handle = project->panes.back().handle.get();
    std::vector<uint8_t> bytes(klu_view_image_export_bytes(handle, nullptr, 0));
    klu_view_image_export_bytes(handle, reinterpret_cast<char*>(bytes.data()), unsigned(bytes.size()));
    return bytes;
  }
};

TEST_F(SpriteExportTest, TheSheetsSaveWritesThePictureWhereThePersonPicksAfterTheFrame) {
  std::string asked;
  int picks = 0;
  const std::string target = files.path() + "/out.png";
  window->system.pickSavePath = [&](const std::string& title, const std::string& name, const std::string& patterns,
                                    std::string* path) {
    ++picks;
    EXPECT_FALSE(window->drawing());
    // Joining the three arguments lets one comparison check them all. The suggested name hero.png
    // comes from the document name "hero" given in SetUp.
    asked = title + "|" + name + "|" + patterns;
    *path = target;
    return true;
  };
  // The export command has to come first, since it opens the sheet whose save is then delivered.
  // The second frame afterwards checks that the save dialog is not shown again.
  ASSERT_TRUE(sprite.runCommand("file.export-sprite"));
  sprite.deliverExport(kRequestSpriteSave);
  test::frameAndPump(*window);
  test::frameAndPump(*window);
  EXPECT_EQ(picks, 1);
  EXPECT_EQ(asked, "Export Sprite|hero.png|*.png");
  std::vector<uint8_t> written;
  ASSERT_TRUE(readWholeFile(target, written));
  EXPECT_FALSE(written.empty());
  // Comparing with the view's own export shows that the file holds the complete picture, byte for
  // byte.
  EXPECT_EQ(written, exported());
}

TEST_F(SpriteExportTest, TheSheetsCopyPutsThePngOnTheClipboard) {
  // Keeps each copy separately, so the test can tell one copy from two as well as check its bytes.
  std::vector<std::vector<uint8_t>> copied;
  window->system.setClipboardPng = [&](const std::vector<uint8_t>& png) {
    copied.push_back(png);
    return true;
  };
  ASSERT_TRUE(sprite.runCommand("file.export-sprite"));
  sprite.deliverExport(kRequestSpriteCopy);
  test::frameAndPump(*window);
  test::frameAndPump(*window);
  ASSERT_EQ(copied.size(), 1u);
  EXPECT_EQ(copied[0], exported());
  EXPECT_EQ(std::vector<uint8_t>(copied[0].begin(), copied[0].begin() + 4), (std::vector<uint8_t>{0x89, 'P', 'N', 'G'}));
}

TEST_F(ProjectWindowTest, WorkspaceCommandsRunAfterTheFrameInTheOrderTheyCame) {
  window->revealHook = [&](const std::string& path, bool select) {
    EXPECT_TRUE(select);
    EXPECT_EQ(path, "/home/ann/Game.kelto");
    return true;
  };
  project->placeText = "/home/ann/Game.kelto";
  // Calling the callback directly stands for a view asking between frames: both commands just join
  // the queue, and neither runs until events are pumped.
  project->callbacks.onCommand("file.show-in-finder", 4);
  project->callbacks.onCommand("no.such-command", 4);
  EXPECT_EQ(window->queuedCommands().size(), 2u);
  const uint32_t beeps = window->beeps;
  for (int i = 0; i < 20 && window->pumpEvent(5); ++i) {
  }
  EXPECT_TRUE(window->queuedCommands().empty());
  EXPECT_EQ(window->beeps, beeps + 1) << "the unknown command beeps, the reveal does not";
  // A failed reveal beeps.
  window->revealHook = [](const std::string&, bool) { return false; };
  // Run directly instead of through the queue, so the beep can be checked at once. It is the
  // second since the count was taken, after the one for the unknown command.
  window->runCommand("file.show-in-finder", 0, "");
  EXPECT_EQ(window->beeps, beeps + 2);
}

TEST_F(ProjectWindowTest, AGameWindowRequestOpensOneGameWindowBesideTheProject) {
  request(left, 10, kRequestGameWindow, "");
  test::frameAndPump(*window);
  EXPECT_TRUE(window->openGameWindow()) << "a second call only brings it forward";
  const uint32_t beeps = window->beeps;
  EXPECT_TRUE(window->openGameWindow());
  EXPECT_EQ(window->beeps, beeps);
  // Closing the game window closes it alone: the event is for that window.
  ASSERT_NE(window->gameWindow(), nullptr);
  WindowEvent close;
  close.kind = WindowEventKind::closeRequested;
  // The event is handed to the project window but carries the game window's id, so it has to be
  // passed on by id. The game window's object outlives the closing and reports that it is no
  // longer open.
  close.windowId = window->gameWindow()->windowId();
  ASSERT_NE(close.windowId, 0u);
  window->handleEvent(close);
  EXPECT_FALSE(window->gameWindow()->open());
  EXPECT_TRUE(window->hasHandle());
}

TEST_F(ProjectWindowTest, SettingsOpenOneSettingsWindowWithoutABeep) {
  const uint32_t beeps = window->beeps;
  window->runCommand("app.settings", 0, "");
  ASSERT_NE(window->settingsWindow(), nullptr);
  // Keeping the address lets the second call be told apart from one that builds another settings
  // window.
  AppWindow* first = window->settingsWindow();
  window->runCommand("app.settings", 0, "");
  EXPECT_EQ(window->settingsWindow(), first) << "a second call only brings it forward";
  EXPECT_EQ(window->beeps, beeps);
}

// The part after the colon travels with the command, and the project's workspace must receive the
// whole string unchanged.
TEST_F(ProjectWindowTest, AHelpSearchWithTheProjectOpenGoesToItsWorkspace) {
  project->callbacks.onCommand("help.search:sprite", 0);
  for (int i = 0; i < 20 && window->pumpEvent(5); ++i) {
  }
  EXPECT_EQ(project->workspaceCommands, (std::vector<std::string>{"help.search:sprite"}));
}

TEST_F(ProjectWindowTest, FilesAPackageProjectRemovedGoToTheRecycleHookUnderFlatNames) {
  std::vector<std::string> recycled;
  std::vector<std::string> contents;
  // The file is read inside the hook, while its path is known to be valid, so the test sees both
  // the name and the bytes handed over for recycling.
  window->recycleHook = [&](const std::string& path) {
    recycled.push_back(path.substr(path.find_last_of('/') + 1));
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(readWholeFile(path, bytes));
    contents.emplace_back(bytes.begin(), bytes.end());
    return true;
  };
  project->callbacks.onFilesDeleted({{"sprites/hero.png", {'h', 'i'}}});
  EXPECT_TRUE(recycled.empty()) << "a folder project takes its files out itself";
  project->folder = false;
  // The slash in "sprites/hero.png" turns into an underscore, so a file from a subfolder lands
  // under a single plain name, while "main.py" has nothing to replace.
  project->callbacks.onFilesDeleted({{"sprites/hero.png", {'h', 'i'}}, {"main.py", {'p'}}});
  EXPECT_EQ(recycled, (std::vector<std::string>{"sprites_hero.png", "main.py"}));
  EXPECT_EQ(contents, (std::vector<std::string>{"hi", "p"}));
  EXPECT_TRUE(project->callbacks.recycleFile(files.write("old.txt", "old")));
  EXPECT_EQ(recycled.back(), "old.txt");
}

// A pane that keeps a place for the game gets the running game's picture there.
TEST_F(ProjectWindowTest, TheGamesPictureIsDrawnWhereAPaneKeepsItsPlace) {
  KLUGame* game = project->game();
  auto put = [game](const char* path, const std::string& text) {
    klu_game_set_file(game, path, reinterpret_cast<const uint8_t*>(text.data()), int(text.size()));
  };
  put("main.py", "def update():\n    draw.rect(0, 0, 320, 180, fill=(1, 0, 0))\n");
  klu_game_run(game);
  // Time is passed in by the caller, so two updates a tenth of a second apart move the game on
  // without any real waiting.
  klu_game_update(game, 100);
  klu_game_update(game, 100.1);
  ASSERT_EQ(klu_game_state(game), 1);
  klu_view_set_game(project->panes[1].handle.get(), game);  // the pane shows this game's picture
  right->gameArea.mode = 2;
  right->gameArea.layerIndex = 1;  // over the pane's one layer
  // Left, top, width and height in the pane's own points. 64 by 36 has the same proportions as the
  // 320 by 180 rectangle the script draws, so its red can cover the whole place.
  const float place[4] = {40, 50, 64, 36};
  std::copy(place, place + 4, right->gameArea.rect);
  std::vector<uint32_t> rgba;
  int w = 0, h = 0;
  ASSERT_TRUE(window->renderOffscreen(&rgba, &w, &h));
  // Turns window points into a row-major pixel index by way of the window's scale. The first probe
  // below is the middle of the place, at 300 + 40 + 32 = 372 across and 50 + 18 = 68 down; the
  // second is 20 points into the pane, left of the place.
  auto at = [&](float x, float y) { return rgba[size_t(y * window->scale()) * size_t(w) + size_t(x * window->scale())]; };
  // The right pane starts 300 points in; its own fill is blue, the game red.
  EXPECT_EQ(at(300 + 40 + 32, 50 + 18), 0xFF0000FFu);
  EXPECT_EQ(at(300 + 20, 50 + 18), 0x336699FFu);
  right->gameArea.mode = 0;
  ASSERT_TRUE(window->renderOffscreen(&rgba, &w, &h));
  EXPECT_EQ(at(300 + 40 + 32, 50 + 18), 0x336699FFu) << "no place kept, no game";
}

// Showing home saves the project but keeps it open, which is why it can be shown again. Closing it
// is what drops the project and leaves the window at home.
TEST_F(ProjectWindowTest, HomeAndProjectSwitchTheContent) {
  window->showHome();
  EXPECT_STREQ(window->showing(), "home");
  EXPECT_EQ(window->paneCount(), 0u);
  EXPECT_EQ(project->saves, 1) << "the project is saved as home shows";
  window->showProject();
  EXPECT_STREQ(window->showing(), "app");
  window->closeProject();
  EXPECT_EQ(window->project(), nullptr);
  EXPECT_STREQ(window->showing(), "home");
}

TEST_F(ProjectWindowTest, NewProjectShowsTheHomeWithItsNewProjectSheetAndNoBeep) {
  const uint32_t beeps = window->beeps;
  window->runCommand("file.new-project", 0, "");
  EXPECT_STREQ(window->showing(), "home");
  EXPECT_EQ(project->saves, 1) << "the project is saved as home shows";
  ASSERT_NE(window->homeLibrary(), nullptr);
  // The library holds its view behind a general handle, so it is unwrapped and cast to the home
  // view to read which sheet is open.
  auto* home = static_cast<klu::home::HomeView*>(klu::capi::viewOf(window->homeLibrary()->homeView));
  EXPECT_EQ(home->openSheetKind, klu::home::kSheetNewProject);
  EXPECT_EQ(window->beeps, beeps);
}

// The game's sound plays while the project shows, and stops for home and on close.
TEST(AppWindowAudio, TheProjectsSoundPlaysOnlyWhileTheProjectShows) {
  // Has to be set before the window opens any sound. SDL's dummy driver needs no sound hardware
  // but still asks for audio, so the count of pulled frames can grow on a machine without a
  // speaker.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  klu::testing::TempDir prefs;
  std::unique_ptr<AppWindow> window = test::hiddenWindow(true, prefs.path());
  ASSERT_TRUE(window);
  window->adoptProject(std::make_unique<ProbeProject>());
  EXPECT_TRUE(window->audioRunning());
  // Audio is pulled at the driver's own pace, so the test polls for the first frames instead of
  // expecting them at once.
  EXPECT_TRUE(test::waitUntil([&] { return window->audioFramesPulled() > 0; }, 20000, 10));
  window->showHome();
  EXPECT_FALSE(window->audioRunning());
  window->showProject();
  EXPECT_TRUE(window->audioRunning());
  window->closeProject();
  EXPECT_FALSE(window->audioRunning());
  window->close();
  // The environment belongs to the whole test process, so the driver choice is taken back for the
  // tests that follow.
  unsetenv("SDL_AUDIODRIVER");
}

TEST(AppWindowCreation, TheSettingsAndAgeFilesOfThePrefsFolderAreReadAgain) {
  klu::testing::TempDir prefs;
  // An age state made by the core itself, written as the window writes it.
  klu_age_reset();
  klu_age_set_country("DE");
  klu_age_declare(1);
  const std::string state = klu_age_state_text();
  klu_age_reset();
  // The declared state must differ from the reset one, or the comparison at the end would pass
  // even if the window never read the file.
  ASSERT_NE(state, klu_age_state_text());
  prefs.write("age.txt", state + "\n");
  prefs.write("settings.json", "{\n  \"kelto.appearance\": \"dark\"\n}\n");
  auto window = test::hiddenWindow(true, prefs.path());
  ASSERT_TRUE(window);
  EXPECT_TRUE(window->dark());
  EXPECT_EQ(std::string(klu_age_state_text()), state);
  window->close();
  // Settings and age are kept outside the window and outlast it, so both are reset for later
  // tests.
  klu_settings_reset();
  klu_age_reset();
}

TEST(AppWindowCreation, ProjectsNeverSavedAreKeptInThePersonsConfigFolderWithoutAPrefsOption) {
  klu::testing::TempDir config;
  const char* before = std::getenv("XDG_CONFIG_HOME");
  // The value is copied at once, because the pointer from getenv may no longer be valid after the
  // setenv below. From then on the pointer is used just to tell whether the variable was set.
  const std::string kept = before ? before : "";
  setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
  auto window = test::hiddenWindow(true, "");
  ASSERT_TRUE(window);
  EXPECT_EQ(window->unsavedFolder(), config.path() + "/kelto/Unsaved");
  window->close();
  // An unset variable and an empty one are different things, so the variable is removed if it was
  // not there before.
  if (before) {
    setenv("XDG_CONFIG_HOME", kept.c_str(), 1);
  } else {
    unsetenv("XDG_CONFIG_HOME");
  }
}

TEST(AppWindowCaption, TheOwnCaptionDragsMovesAndItsCloseButtonClosesTheWindow) {
  klu::testing::TempDir prefs;
  auto window = test::hiddenWindow(true, prefs.path(), 600, 400);
  ASSERT_TRUE(window);
  EXPECT_STREQ(window->showing(), "home");
  ProbeView* probe = nullptr;
  window->setView(test::probeHandle(&probe));
  // A press below the caption reaches the view in its own points.
  PointerRecord p;
  p.x = 100;
  // The view receives y as 132 - 32 = 100, the caption taking the top 32 points.
  p.y = 132;
  p.inContact = 1;
  window->onPointer(PointerMessage::down, p);
  p.inContact = 0;
  window->onPointer(PointerMessage::up, p);
  ASSERT_NE(probe->last(klu::kEventPointerDown), nullptr);
  EXPECT_FLOAT_EQ(probe->last(klu::kEventPointerDown)->y, 100);
  // On the close button: no event for the view, and the window closes.
  int seen = 0;
  // Attached after the first click, so it counts later events alone. The counter lives in the test
  // and can be read even if closing the window takes the view with it.
  probe->counter = &seen;
  // In a window 600 wide, the point (590, 10) lies in the caption's right corner, where the close
  // button is.
  p.x = 590;
  p.y = 10;
  p.inContact = 1;
  window->onPointer(PointerMessage::down, p);
  p.inContact = 0;
  window->onPointer(PointerMessage::up, p);
  EXPECT_EQ(seen, 0);
  EXPECT_FALSE(window->hasHandle());
}

}  // namespace
}  // namespace klshell

namespace klshell {
namespace {

// Takes real folders through the window's own opening path and then through the single-instance
// handler, which answers for a project that is already open and opens another in its place.
TEST(AppWindowProjects, AFolderProjectOpensIntoTheWindowsWorkspace) {
  klu::testing::TempDir prefs, folder;
  folder.write("settings.keltoproj", "{\"meta\": {\"projectID\": \"w1\"}}");
  folder.write("main.py", "def update():\n    pass\n");
  auto window = test::hiddenWindow(true, prefs.path());
  ASSERT_TRUE(window);
  std::string error;
  ASSERT_TRUE(window->openProject(folder.path(), &error)) << error;
  EXPECT_STREQ(window->showing(), "app");
  EXPECT_EQ(window->project()->place(), folder.path());
  ASSERT_NE(window->project()->workspace(), nullptr);
  EXPECT_GT(window->paneCount(), 0u);
  test::frameAndPump(*window);
  std::vector<uint32_t> pixels;
  int w = 0, h = 0;
  ASSERT_TRUE(window->renderOffscreen(&pixels, &w, &h));
  // The single-instance channel brings this project forward, from the home too.
  InstanceChannel::Handler handler = window->instanceHandler();
  window->showHome();
  // Asking has an effect: a match also brings the project back from home. The added slash checks
  // that two spellings of the same folder count as one project.
  EXPECT_TRUE(handler.isOpenHere(folder.path() + "/"));
  EXPECT_STREQ(window->showing(), "app");
  EXPECT_TRUE(handler.openHere(folder.path()));
  EXPECT_EQ(window->project()->place(), folder.path());
  // Another project opens through the library, after this one saved.
  klu::testing::TempDir other;
  other.write("settings.keltoproj", "{\"meta\": {\"projectID\": \"w2\"}}");
  other.write("main.py", "def update():\n    pass\n");
  EXPECT_TRUE(handler.openHere(other.path()));
  EXPECT_EQ(window->project()->place(), other.path());
  // The window holds one project at a time, so once the second is open the first no longer counts
  // as open here.
  EXPECT_FALSE(handler.isOpenHere(folder.path()));
  EXPECT_FALSE(window->openProject(prefs.path() + "/none", &error));
  window->close();
}

}  // namespace
}  // namespace klshell
