// The settings sheet's state, layout and input: which rows show, the
// shell's facts and the texts made of them, sections and reveals, the frame
// by platform and width, the search page, keys, and the events for the shell.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "project/app_settings/app_settings.h"
#include "support/l10n/l10n.h"
#include "ui/c_interface/klu_app.h"
#include "ui/c_interface/c_boundary.h"
#include "ui/c_interface/klu_views.h"
#include "ui/settings/settings_sheet.h"

namespace klu {
namespace {

namespace s = settings;

// A sheet on its own, without a window. A test changes its state through open, setInfo, setQuery
// or a key, calls frame to lay it out, then reads the resulting items and elements. State such as
// section or query can be read right after a call, but rows and drawn texts follow with the next
// frame, so checks of those need one in between. What the sheet wants from the shell waits in its
// event queue until drain takes it.
struct SettingsSheetTest : ::testing::Test {
  SettingsSheet sheet;

  void SetUp() override {
    // The language and the settings belong to the process, not to the sheet, so a value left by an
    // earlier test would show up here. Both are put back before the sheet is attached.
    l10n_set_language(0);
    s::resetAll();
    sheet.attach(80, nullptr);
    // Platform 1 gives the Windows rows, and 860 is wide enough for the sidebar beside the
    // content. Tests of other frames override both.
    sheet.setPlatform(1);
    sheet.setSize(860, 620);
  }
  void TearDown() override { s::resetAll(); }

  // Searches what the last frame laid out, so a row that a later change brings in is not found
  // until frame runs again. The pointer leads into the sheet's own list; to use an element after
  // the sheet has changed, copy it first, as autoToggle is copied in the updates test.
  const Element* element(const std::string& id) const {
    for (const Element& e : sheet.elements)
      if (sheet.elements.text(e.idText) == id) return &e;
    return nullptr;
  }
  bool shown(const char* id) { return element(std::string("settings.app.") + id) != nullptr; }
  // Compares the whole drawn text, so the label has to be given in the language the test runs in,
  // English unless it sets another.
  bool headingShown(const char* label) {
    return std::any_of(sheet.items.begin(), sheet.items.end(),
                       [&](const SheetItem& i) { return i.kind == kItemSectionHeading && i.text == label; });
  }
  void act(const std::string& id, int code = 1) {
    const Element* e = element(id);
    ASSERT_NE(e, nullptr) << id;
    // Pressing a control can change what the sheet shows, and e points into the sheet's list; the
    // copy stays whole for the length of the call. The action goes straight to onAction, without
    // any pointer handling, so a disabled button has to be refused by the sheet itself.
    const Element copy = *e;
    sheet.onAction(copy, code);
  }
  void key(int code, uint32_t modifiers = 0, int character = 0) {
    KLUEvent e{};
    e.type = kEventKeyDown;
    e.keyCode = code;
    e.modifiers = modifiers;
    e.character = character;
    sheet.handleEvent(&e);
  }
  // Empties the queue, so a second call returns just what was posted since. Tests use this in two
  // ways: to throw away the events of their preparation, and to prove by an empty result that a
  // step posted nothing.
  std::vector<SettingsSheet::Event> drain() {
    std::vector<SettingsSheet::Event> out;
    SettingsSheet::Event e;
    while (sheet.nextEvent(&e)) out.push_back(e);
    return out;
  }
  void frame(double time = 0) { sheet.frame(time); }
};

// Kind and text must both match exactly. Other events and their order are ignored, so a test that
// needs silence checks drain().empty() instead.
bool hasEvent(const std::vector<SettingsSheet::Event>& events, int kind, const std::string& text) {
  return std::any_of(events.begin(), events.end(), [&](const auto& e) { return e.kind == kind && e.text == text; });
}

// An id may separate section and row with # or with a dot; both lead to the same index. A
// heading's id, an empty id and null give -1, so a caller has to check the sign before passing the
// result on to entryAt as an unsigned index.
TEST(SettingsCatalogue, FindsRowsBySettingIdButNeverAHeading) {
  EXPECT_EQ(s::entryIndexOf("general#appearance"), s::entryIndexOf("general.appearance"));
  EXPECT_GE(s::entryIndexOf("general.appearance"), 0);
  EXPECT_EQ(s::entryIndexOf("editor.code"), -1);
  EXPECT_EQ(s::entryIndexOf(""), -1);
  EXPECT_EQ(s::entryIndexOf(nullptr), -1);
  // Adding a row to the catalogue or removing one changes this number, so the two are changed
  // together.
  EXPECT_EQ(s::entryCount(), 59u);
  EXPECT_EQ(s::sectionIndexOf("pixel-art"), s::kSectionPixelArt);
  EXPECT_EQ(s::sectionIndexOf("nope"), -1);
  EXPECT_FALSE(s::sectionShown(s::kSectionAi, 3));
  EXPECT_FALSE(s::sectionShown(s::kSectionUpdates, 3));
  EXPECT_FALSE(s::sectionShown(s::kSectionGeneral, 4));
  // The Windows wording of the Claude Code row is the second of its two entries.
  const s::CatalogueEntry& code = s::entryAt(unsigned(s::entryIndexOf("ai.claude-code")));
  // The lookup by id takes no platform and here returns the entry for platform 0. An index found
  // this way does not prove that the row shows on the current platform; onPlatform has to be asked
  // as well.
  EXPECT_TRUE(code.onPlatform(0));
  EXPECT_FALSE(code.onPlatform(1));
}

// The reset in SetUp leaves AI off. Pressing the switch changes the setting, and the rows that
// depend on it appear with the next frame. The heading for allowed apps has a second condition:
// even with AI on it stays away until the shell has named an app.
TEST_F(SettingsSheetTest, TheAiSectionShowsOnlyItsSwitchAndNoteWhileAiIsOff) {
  sheet.open("ai");
  frame();
  EXPECT_TRUE(shown("ai.enabled"));
  EXPECT_FALSE(shown("ai.status"));
  EXPECT_FALSE(shown("ai.claude-desktop"));
  EXPECT_FALSE(headingShown("Set up an AI app"));
  act("settings.app.ai.enabled");
  frame();
  EXPECT_TRUE(shown("ai.status"));
  EXPECT_TRUE(shown("ai.claude-code")) << "the Windows wording";
  EXPECT_FALSE(headingShown("Allowed apps")) << "no app allowed yet";
}

// This desktop asks before an app first works and can keep its changes
// waiting: the person finds both in Settings › AI, as the consent sheet says.
TEST_F(SettingsSheetTest, TheDesktopListsAllowedAppsAndAsksBeforeChanging) {
  s::set(s::kAiEnabled, 1);
  sheet.setPlatform(1);
  // Each app takes one line of this fact: its stored name, a tab and a time. The stored name
  // becomes part of the id of its Forget button and of the command, which keeps the buttons of
  // several apps apart.
  sheet.setInfo("ai-allowed", "claude-code\t1700000000\n");
  sheet.open("ai");
  frame();
  EXPECT_TRUE(headingShown("Allowed apps"));
  EXPECT_TRUE(headingShown("Changes"));
  EXPECT_TRUE(shown("ai.ask-first"));
  act("settings.app.ai.forget.claude-code");
  EXPECT_TRUE(hasEvent(drain(), kSheetEventCommand, "ai.forget:claude-code"));
  // This switch changes a setting in place, where Forget above asks the shell through a command.
  act("settings.app.ai.ask-first");
  EXPECT_TRUE(s::isOn(s::kAiAskFirst));
}

TEST_F(SettingsSheetTest, TheProjectsRowsNeedAProjectsFolder) {
  sheet.open("general");
  frame();
  EXPECT_FALSE(headingShown("Projects"));
  EXPECT_FALSE(shown("general.projects-show"));
  // The fact alone brings the rows in: the sheet is not opened again, just laid out once more.
  sheet.setInfo("projects-folder", "/home/me/Kelto");
  frame();
  EXPECT_TRUE(headingShown("Projects"));
  const Element* show = element("settings.app.general.projects-show");
  ASSERT_NE(show, nullptr);
  EXPECT_STREQ(sheet.elements.text(show->label), "Show in File Manager");
  sheet.setPlatform(3);
  sheet.open("general");
  frame();
  EXPECT_FALSE(headingShown("Projects")) << "not on the web";
}

// The texts are worked out from the stored facts when they are asked for, so no frame is needed
// here. A missing fact gives a dash or Off, and sending an empty string takes a fact back, as
// ai-status shows.
TEST_F(SettingsSheetTest, TheShellsFactsBecomeTheRowsTexts) {
  EXPECT_EQ(sheet.targetText("version"), "—");
  EXPECT_EQ(sheet.targetText("ai-status"), "Off");
  EXPECT_EQ(sheet.targetText("ai-address"), "—");
  sheet.setInfo("version", "26.8.0 (2001)");
  EXPECT_EQ(sheet.targetText("updates"), "Version 26.8.0 (2001) · not checked yet");
  // The clock and the time of the check hold the same second, so no day lies between them and the
  // text says "checked today".
  sheet.now = 1800000000;
  sheet.setInfo("updates-checked", "1800000000");
  EXPECT_EQ(sheet.targetText("updates"), "Version 26.8.0 (2001) · checked today");
  // The part after the colon is the app's name and goes into the sentence as it stands.
  sheet.setInfo("ai-status", "connected:Claude Code");
  EXPECT_EQ(sheet.targetText("ai-status"), "Connected to Claude Code");
  sheet.setInfo("ai-status", "waiting");
  EXPECT_EQ(sheet.targetText("ai-status"), "Waiting for an AI app");
  sheet.setInfo("ai-status", "");
  EXPECT_EQ(sheet.targetText("ai-status"), "Off");
  EXPECT_EQ(sheet.targetText("run-keys"), "Ctrl+R");
  s::set(s::kGameVolume, 0);
  EXPECT_EQ(sheet.rowValueText(unsigned(s::entryIndexOf("sound.volume"))), "0 %");
  EXPECT_EQ(sheet.rowValueText(unsigned(s::entryIndexOf("editor.brackets"))), "On");
  EXPECT_EQ(SettingsSheet::historyMemoryText(64), "64 MB");
  // The result tells whether the sheet knows the fact's name. For projects-saved, -1 stands for a
  // count that was not given, which keeps it apart from zero saved projects.
  EXPECT_FALSE(sheet.setInfo("unknown", "x"));
  EXPECT_TRUE(sheet.setInfo("projects-saved", "3"));
  EXPECT_EQ(sheet.projectsSaved, 3);
  sheet.setInfo("projects-saved", "");
  EXPECT_EQ(sheet.projectsSaved, -1);
}

// It is updates-auto that tells the sheet there is an updater. Before it arrives, the page shows a
// sentence in place of the row. At the end updates-checking is still 1, yet the row goes as soon
// as updates-auto is emptied.
TEST_F(SettingsSheetTest, TheUpdatesRowShowsOnlyWhenTheShellHasAnUpdater) {
  const std::string none = "This copy of Kelto doesn\u2019t check for updates.";
  auto says = [&](const std::string& text) {
    return std::any_of(sheet.items.begin(), sheet.items.end(), [&](const SheetItem& i) { return i.text == text; });
  };
  sheet.open("updates");
  frame();
  EXPECT_FALSE(shown("updates.check"));
  EXPECT_TRUE(says(none)) << "without an updater the page says so";
  sheet.setInfo("updates-auto", "off");
  sheet.setInfo("updates-checking", "1");
  frame();
  EXPECT_FALSE(says(none));
  const Element* toggle = element("settings.app.updates.check.auto");
  ASSERT_NE(toggle, nullptr);
  // Flag 4 has to be clear while updates-auto is off. On the button below, flag 1 marks it as
  // disabled, and pressing it all the same must post nothing.
  EXPECT_EQ(toggle->flags & 4, 0u);
  EXPECT_EQ(element("settings.app.updates.check.check")->flags & 1, 1u) << "Check Now waits for the running check";
  act("settings.app.updates.check.check");
  EXPECT_TRUE(drain().empty());
  // Copied while the row exists, to press the switch again later without a frame in between, and
  // once more after the row has gone. The presses ask for on, off and on: each new value comes
  // from updatesAuto, which the sheet changes without waiting for the shell, and not from the
  // flags of this old element.
  const Element autoToggle = *toggle;
  act("settings.app.updates.check.auto");
  EXPECT_TRUE(hasEvent(drain(), kSheetEventCommand, "updates.auto:on"));
  EXPECT_EQ(sheet.updatesAuto, 1);
  sheet.onAction(autoToggle, 1);
  EXPECT_TRUE(hasEvent(drain(), kSheetEventCommand, "updates.auto:off"));
  sheet.setInfo("updates-auto", "");
  frame();
  EXPECT_FALSE(shown("updates.check"));
  sheet.onAction(autoToggle, 1);
  EXPECT_TRUE(hasEvent(drain(), kSheetEventCommand, "updates.auto:on")) << "unknown counts as off";
}

// A call to open comes from outside the sheet, so it posts no section event, unlike a press in the
// sidebar. An unknown section falls back to general, and a row given with # is kept in revealedKey
// in its dotted form.
TEST_F(SettingsSheetTest, OpeningARowOrASectionLeavesNoEventBehind) {
  sheet.open("pixel-art");
  EXPECT_STREQ(sheet.sectionId(), "pixel-art");
  EXPECT_TRUE(sheet.drilledIn);
  EXPECT_TRUE(drain().empty());
  sheet.open("no-such-section");
  EXPECT_STREQ(sheet.sectionId(), "general");
  EXPECT_TRUE(drain().empty());
  sheet.open("editor#font-size");
  EXPECT_STREQ(sheet.sectionId(), "editor");
  EXPECT_EQ(sheet.revealedKey, "editor.font-size");
  EXPECT_TRUE(drain().empty());
}

// A reveal can fail in two ways. Where the whole section is absent, the sheet lands on general;
// where just the row is hidden, revealKey returns false but still shows the section. In both cases
// revealedKey stays empty, so no row is left waiting to flash.
TEST_F(SettingsSheetTest, RevealingARowThatIsNotShownOpensItsSectionWithoutAFlash) {
  sheet.setPlatform(2);
  sheet.open("ai.status");
  EXPECT_STREQ(sheet.sectionId(), "general") << "no AI section on the iPad";
  EXPECT_TRUE(sheet.revealedKey.empty());
  sheet.setPlatform(1);
  EXPECT_FALSE(sheet.revealKey("ai.status")) << "hidden while AI is off";
  EXPECT_STREQ(sheet.sectionId(), "ai");
  EXPECT_TRUE(sheet.revealedKey.empty());
}

// The three seconds count from the first frame after the reveal, since open is given no time. With
// that frame at 10, the flash still runs at 12.9, ends in the frame at 13.0, and its highlight is
// absent from the items at 13.1.
TEST_F(SettingsSheetTest, ARevealedRowFlashesForThreeSecondsAndTakesTheFocus) {
  sheet.open("editor#font-size");
  frame(10);
  const Element* minus = element("settings.app.editor.font-size.minus");
  ASSERT_NE(minus, nullptr);
  EXPECT_EQ(sheet.focusId, minus->id);
  const auto flashes = [&] {
    return std::count_if(sheet.items.begin(), sheet.items.end(),
                         [](const SheetItem& i) { return i.kind == kItemRowHighlight && i.style == 0; });
  };
  EXPECT_EQ(flashes(), 1);
  // While the flash runs the sheet asks for further frames. Once it has ended the request must
  // stop too, or an idle sheet would keep the shell drawing.
  EXPECT_TRUE(sheet.wantsFrame());
  frame(12.9);
  EXPECT_FALSE(sheet.revealedKey.empty());
  frame(13.0);
  EXPECT_TRUE(sheet.revealedKey.empty());
  EXPECT_FALSE(sheet.wantsFrame());
  frame(13.1);
  EXPECT_EQ(flashes(), 0);
}

TEST_F(SettingsSheetTest, ARevealedRowOutOfSightIsScrolledToAThirdOfTheVisibleHeight) {
  s::set(s::kAiEnabled, 1);
  sheet.setSize(860, 300);
  sheet.open("ai#new-token");
  frame();
  ASSERT_GT(sheet.revealBottom, 300) << "the row lies below the visible content";
  // Its top a third of the way down, unless the content ends first.
  const float wanted = sheet.revealTop - sheet.contentRect.top - std::floor(300.0f / 3);
  // A third of 300 is 100, so a row 450 below the top of the content would ask for a scroll of
  // 350. The furthest the content can scroll is contentHeight - 300, and that smaller value wins
  // when the row lies near the end.
  EXPECT_FLOAT_EQ(sheet.scrollY, std::min(wanted, sheet.contentHeight - 300));
  EXPECT_GT(sheet.scrollY, 0);
  // A row that is already in sight is not scrolled to.
  sheet.scrollTo(0);
  sheet.open("ai#enabled");
  frame();
  EXPECT_EQ(sheet.scrollY, 0);
  // The reveal has succeeded even though nothing had to move.
  EXPECT_EQ(sheet.revealedKey, "ai.enabled");
}

TEST_F(SettingsSheetTest, TheSelectedResultIsKeptInSightAsTheArrowsMoveIt) {
  sheet.setSize(860, 260);
  sheet.open("general");
  sheet.setQuery("on");
  frame();
  ASSERT_GE(sheet.results.size(), 6u);
  // Each key gets a frame of its own, because the scroll position follows from where the layout
  // puts the selected result. Five steps down from index 0 need the six results asserted above.
  for (int i = 0; i < 5; ++i) {
    key(kKeyDown);
    frame();
  }
  EXPECT_GT(sheet.scrollY, 0);
  // Unlike a revealed row, a selected result moves the content just far enough: its lower edge
  // comes to rest 8 above the end of the visible part. If that part ended at 260 and the result at
  // 400, the scroll would be 400 - 252 = 148.
  EXPECT_FLOAT_EQ(sheet.resultBottom - sheet.scrollY, sheet.contentRect.bottom - 8);
}

TEST_F(SettingsSheetTest, AStillSheetDrawsNothingAgainAndAFadingFlashRedrawsOnlyItsLayer) {
  sheet.open("general");
  frame(0);
  // layerRedraws keeps counting up, so the checks compare it with an earlier value. Time passing
  // must not rebuild a layer by itself, or an untouched sheet would be drawn anew with every
  // frame.
  const uint32_t still = sheet.layerRedraws;
  frame(0.5);
  frame(1.0);
  EXPECT_EQ(sheet.layerRedraws, still) << "no layer changed";
  sheet.open("editor#font-size");
  frame(10);
  const uint32_t flashing = sheet.layerRedraws;
  frame(11);
  frame(12);
  EXPECT_EQ(sheet.layerRedraws, flashing) << "fully shown for 2.5 s";
  // The flash began at 10 and fades from 12.5 to 13. Steps of 0.01 make about fifty frames in that
  // half second, yet at most 33 of them may rebuild the layer, so the fade has to move in coarser
  // steps than the frames.
  for (double t = 12.5; t < 13; t += 0.01) frame(t);
  const uint32_t fades = sheet.layerRedraws - flashing;
  EXPECT_GT(fades, 0u);
  EXPECT_LE(fades, 33u) << "the fade rebuilds the content layer a bounded number of times";
}

TEST_F(SettingsSheetTest, SwitchingSectionsPostsTheSectionOnlyWhenItChanges) {
  sheet.open("general");
  drain();
  // Scrolled by hand, to show that choosing the current section again posts nothing but does go
  // back to the top.
  sheet.scrollY = 40;
  sheet.showSection(s::kSectionGeneral, true);
  EXPECT_TRUE(drain().empty());
  EXPECT_EQ(sheet.scrollY, 0);
  frame();
  act("settings.app.section.editor");
  frame();
  EXPECT_TRUE(hasEvent(drain(), kSheetEventSection, "editor"));
  // The primary modifier with an arrow steps through the sections, where pixel-art follows editor.
  // At the first section a step up stays put instead of wrapping round, and since the section is
  // the same, nothing is posted.
  key(kKeyDown, kModPrimary);
  EXPECT_STREQ(sheet.sectionId(), "pixel-art");
  sheet.open("ai");
  drain();
  key(kKeyUp, kModPrimary);
  EXPECT_STREQ(sheet.sectionId(), "ai") << "AI is the first section";
  EXPECT_TRUE(drain().empty());
}

// The card sits in the middle: (1200 - 1000) / 2 = 100 from the left and (700 - 620) / 2 = 40 from
// the top. With a height of 600, less than that card's 620, card mode ends. The limit for the
// narrow form is a width of 600: at 599 the sheet is narrow, at 600 it has its sidebar of 220.
TEST_F(SettingsSheetTest, TheFrameFollowsThePlatformAndTheWidth) {
  sheet.setPlatform(2);
  sheet.setSize(1200, 700);
  frame();
  EXPECT_TRUE(sheet.cardMode);
  EXPECT_EQ(sheet.cardRect.left, 100);
  EXPECT_EQ(sheet.cardRect.top, 40);
  EXPECT_EQ(sheet.cardRect.right - sheet.cardRect.left, 1000);
  EXPECT_EQ(sheet.cardRect.bottom - sheet.cardRect.top, 620);
  EXPECT_GT(sheet.headerHeight, 0);
  EXPECT_NE(element("settings.app.done"), nullptr);
  sheet.setSize(1200, 600);
  frame();
  EXPECT_FALSE(sheet.cardMode);
  sheet.setPlatform(1);
  sheet.setSize(599, 600);
  frame();
  EXPECT_TRUE(sheet.narrow);
  EXPECT_EQ(sheet.headerHeight, 0);
  EXPECT_EQ(element("settings.app.done"), nullptr);
  sheet.setSize(600, 600);
  frame();
  EXPECT_FALSE(sheet.narrow);
  EXPECT_EQ(sheet.sidebarWidth, 220);
  sheet.setPlatform(3);
  sheet.setSize(900, 600);
  frame();
  const bool saved = std::any_of(sheet.items.begin(), sheet.items.end(), [](const SheetItem& i) {
    return i.layer == 1 && i.text == "Saved in this browser";
  });
  EXPECT_TRUE(saved);
}

TEST_F(SettingsSheetTest, TheNarrowListGoesBackWithEscapeAndEndsBelowItsLastCard) {
  sheet.setSize(420, 600);
  sheet.open("general");
  frame();
  ASSERT_TRUE(sheet.narrow);
  EXPECT_NE(element("settings.app.back"), nullptr) << "no header on Windows: the back button is in the content";
  // Escape undoes one level at a time: from a section to the list, then from the list to a request
  // to close. In the list no section is current, and sectionId gives an empty string rather than
  // null.
  key(kKeyEscape);
  frame();
  EXPECT_FALSE(sheet.drilledIn);
  EXPECT_STREQ(sheet.sectionId(), "");
  const SheetItem* lastCard = nullptr;
  for (const SheetItem& i : sheet.items)
    if (i.kind == kItemCard) lastCard = &i;
  ASSERT_NE(lastCard, nullptr);
  // The list is to end 48 below the lower edge of the last card, so it cannot be scrolled on into
  // empty space.
  EXPECT_FLOAT_EQ(sheet.contentHeight, lastCard->y1 + 48);
  key(kKeyEscape);
  EXPECT_TRUE(hasEvent(drain(), kSheetEventClose, ""));
}

TEST_F(SettingsSheetTest, AQueryReplacesTheSectionWithItsResults) {
  sheet.open("general");
  sheet.setQuery("font size");
  frame();
  for (const Element& e : sheet.elements)
    if (e.command == kSheetSection) {
      EXPECT_EQ(e.flags & 0x40, 0u) << "no tab is selected while results show";
    }
  ASSERT_EQ(sheet.results.size(), 1u);
  const auto count = std::find_if(sheet.items.begin(), sheet.items.end(),
                                  [](const SheetItem& i) { return i.text == "1 result for “font size”"; });
  EXPECT_NE(count, sheet.items.end());
  const Element* row = element("settings.app.result.editor.font-size");
  ASSERT_NE(row, nullptr);
  EXPECT_STREQ(sheet.elements.text(row->valueText), "13 pt");
  const auto title = std::find_if(sheet.items.begin(), sheet.items.end(),
                                  [](const SheetItem& i) { return i.kind == kItemRowTitle && i.text == "Font size"; });
  ASSERT_NE(title, sheet.items.end());
  // Pairs of start and end in bytes: "Font" is 0 to 4 and "size" is 5 to 9. The space between
  // belongs to neither word, so the ranges do not touch and stay two.
  EXPECT_EQ(title->ranges, (std::vector<uint32_t>{0, 4, 5, 9}));
  // Choosing the result shows the row in its section and tells the shell.
  act("settings.app.result.editor.font-size");
  EXPECT_STREQ(sheet.sectionId(), "editor");
  // The event names the row with #, a form that open accepts, while revealedKey holds the same row
  // with a dot.
  EXPECT_TRUE(hasEvent(drain(), kSheetEventResult, "editor#font-size"));
  EXPECT_EQ(sheet.revealedKey, "editor.font-size");
}

// Both hits need more than a label. One on a section's title leads to the section, and its value
// counts the rows this platform shows, so the pencil row of the iPad is not among the two. One
// inside a choice would look unexplained, as the word is not in the row's label, so the result
// lists the choices.
TEST_F(SettingsSheetTest, ASectionTitleHitCountsItsShownRowsAndAChoiceHitListsTheChoices) {
  sheet.open("general");
  sheet.setQuery("pixel art");
  frame();
  const Element* section = element("settings.app.result.pixel-art");
  ASSERT_NE(section, nullptr);
  EXPECT_STREQ(sheet.elements.text(section->valueText), "2 settings") << "the two rows shown on Windows";
  sheet.setQuery("dracula");
  frame();
  const bool choices = std::any_of(sheet.items.begin(), sheet.items.end(), [](const SheetItem& i) {
    return i.text.find("Choices: Automatic · Kelto Dark") != std::string::npos;
  });
  EXPECT_TRUE(choices);
}

TEST_F(SettingsSheetTest, InFrenchAnEnglishHitShowsItsEnglishLabelUnderTheTitle) {
  l10n_set_language(unsigned(l10n_find_language("fr")));
  sheet.open("general");
  sheet.setQuery("font size");
  frame();
  // The typed words do not occur in the French title, so the English label stands in small text as
  // the explanation of the hit.
  const auto english = std::find_if(sheet.items.begin(), sheet.items.end(), [](const SheetItem& i) {
    return i.kind == kItemSmallText && i.text == "Font size";
  });
  EXPECT_NE(english, sheet.items.end());
  const auto title = std::find_if(sheet.items.begin(), sheet.items.end(), [](const SheetItem& i) {
    return i.kind == kItemRowTitle && i.text == "Taille de police";
  });
  EXPECT_NE(title, sheet.items.end());
  // The language outlives the sheet, and TearDown does not put it back. The handle test further
  // down runs without this fixture's SetUp, so the change is undone here.
  l10n_set_language(0);
}

TEST_F(SettingsSheetTest, TheSearchKeysMoveOpenAndClear) {
  sheet.open("general");
  sheet.setQuery("on");
  frame();
  ASSERT_GE(sheet.results.size(), 3u);
  // The selection starts at index 0: two steps down give 2, one up gives 1.
  key(kKeyDown);
  key(kKeyDown);
  EXPECT_EQ(sheet.selectedResult, 2u);
  key(kKeyUp);
  EXPECT_EQ(sheet.selectedResult, 1u);
  frame();
  // Copied before Return is pressed, because opening a result ends the search whose list it comes
  // from.
  const SettingsSearchHit hit = sheet.results[1];
  key(kKeyReturn);
  EXPECT_EQ(sheet.section, hit.section);
  EXPECT_FALSE(sheet.searchActive);
  // Escape clears a showing query, then closes.
  sheet.setQuery("zebra");
  frame();
  EXPECT_TRUE(sheet.results.empty());
  // With no result to open, Return passes the query on to the help search.
  key(kKeyReturn);
  EXPECT_TRUE(hasEvent(drain(), kSheetEventCommand, "help.search:zebra"));
  key(kKeyEscape);
  EXPECT_EQ(sheet.query, "");
  // Closing is a request to the shell. The sheet itself stays and goes on taking keys, so the
  // primary modifier with w can be tried right after.
  key(kKeyEscape);
  EXPECT_TRUE(hasEvent(drain(), kSheetEventClose, ""));
  key(kKeyCharacter, kModPrimary, 'w');
  EXPECT_TRUE(hasEvent(drain(), kSheetEventClose, ""));
}

TEST_F(SettingsSheetTest, ReturnOnAFocusedControlWorksTheControlNotTheSelectedResult) {
  // A narrow sheet shows its results in the column, so a focused element of the sidebar is not the case;
  // the search field's clear button is a control that stays beside the results.
  sheet.open("general");
  sheet.setQuery("brackets");
  frame();
  ASSERT_EQ(sheet.results.size(), 1u);
  const Element* clear = element("settings.app.search.clear");
  ASSERT_NE(clear, nullptr);
  // Return now has two candidates, the focused button and the selected result. The focus has to
  // win, or the button could not be worked from the keyboard while results show.
  sheet.focusId = clear->id;
  key(kKeyReturn);
  EXPECT_EQ(sheet.query, "") << "the focused Clear Search was pressed";
  EXPECT_STREQ(sheet.sectionId(), "general") << "the result was not opened";
}

// Code 0 commits. The search runs on the text handed over, with no setQuery and no frame before
// it, so the first hit has to be found within the call itself.
TEST_F(SettingsSheetTest, CommittingTheSearchFieldOpensTheFirstHitOrAsksHelp) {
  sheet.open("general");
  sheet.onTextInput("zebra", 0);
  EXPECT_TRUE(hasEvent(drain(), kSheetEventCommand, "help.search:zebra"));
  EXPECT_STREQ(sheet.sectionId(), "general");
  sheet.onTextInput("frame counter", 0);
  EXPECT_STREQ(sheet.sectionId(), "game-preview");
  EXPECT_EQ(sheet.revealedKey, "game-preview.frame-counter");
  drain();
  sheet.setQuery("");
  // Code 2 cancels. With text in the field it empties the query and sets focusSearch, so another
  // search can follow; with nothing to clear, that flag stays as it was.
  sheet.onTextInput("", 2);
  EXPECT_FALSE(sheet.focusSearch) << "cancelling an empty field changes nothing";
  sheet.setQuery("abc");
  sheet.onTextInput("abc", 2);
  EXPECT_EQ(sheet.query, "");
  EXPECT_TRUE(sheet.focusSearch);
}

TEST_F(SettingsSheetTest, PrimaryFStartsTextEntryInTheSearchField) {
  sheet.open("general");
  frame();
  key(kKeyCharacter, kModPrimary, 'f');
  frame();
  EXPECT_TRUE(sheet.searchEditing);
  // The clear button is left out while the field is being edited. Pasted text, given with its
  // length of 4 bytes, reaches the query without a commit.
  EXPECT_EQ(element("settings.app.search.clear"), nullptr);
  sheet.paste("size", 4);
  EXPECT_EQ(sheet.query, "size");
}

TEST_F(SettingsSheetTest, AllowedAppsShowTheirNamesAndForgetByTheStoredName) {
  s::set(s::kAiEnabled, 1);
  sheet.setPlatform(0);
  // Three lines but two apps: the middle one has no name before its tab and is dropped, and the
  // last has neither tab nor time, which leaves its date at 0.
  sheet.setInfo("ai-allowed", "claude-code\t1700000000\n\t5\nother-app");
  ASSERT_EQ(sheet.allowedApps.size(), 2u);
  EXPECT_EQ(sheet.allowedApps[1].date, 0);
  sheet.open("ai");
  frame();
  const auto name = std::find_if(sheet.items.begin(), sheet.items.end(),
                                 [](const SheetItem& i) { return i.kind == kItemRowTitle && i.text == "Claude Code"; });
  EXPECT_NE(name, sheet.items.end());
  // The title shows the readable name, while the id and the command keep the stored one, so the
  // shell gets back the name it sent.
  act("settings.app.ai.forget.claude-code");
  EXPECT_TRUE(hasEvent(drain(), kSheetEventCommand, "ai.forget:claude-code"));
}

TEST_F(SettingsSheetTest, ButtonsAndLinksPostTheirTargets) {
  s::set(s::kAiEnabled, 1);
  sheet.maker.site = "https://kelto.example";
  sheet.open("ai");
  frame();
  act("settings.app.ai.claude-desktop");
  act("settings.app.ai.new-token");
  // Taken before the sheet moves to another page and joined with that page's events below, so the
  // final checks cover both.
  std::vector<SettingsSheet::Event> events = drain();
  sheet.open("about");
  frame();
  // A link row needs its address, and just the site was given. Pressing a link posts the address
  // itself, under a kind of its own, where a button posts the name of a command.
  EXPECT_FALSE(shown("about.terms")) << "an address the shell did not give";
  act("settings.app.about.website");
  for (auto& e : drain()) events.push_back(e);
  EXPECT_TRUE(hasEvent(events, kSheetEventCommand, "ai.copy-claude-desktop"));
  EXPECT_TRUE(hasEvent(events, kSheetEventCommand, "ai.new-token"));
  EXPECT_TRUE(hasEvent(events, kSheetEventAddress, "https://kelto.example"));
}

// The C functions take a plain handle, and the view behind it may be of another kind. Kind 80
// gives a settings sheet. For the help view of kind 70 the same calls must change nothing and
// still return an empty string, not null.
TEST(SettingsSheetHandle, TheCInterfaceReachesTheSheetAndNothingElse) {
  KLUView* handle = klu_view_create(80, nullptr);
  ASSERT_NE(handle, nullptr);
  auto* sheet = dynamic_cast<SettingsSheet*>(capi::viewOf(handle));
  ASSERT_NE(sheet, nullptr);
  klu_view_app_settings_open(handle, "sound");
  EXPECT_STREQ(klu_view_app_settings_section(handle), "sound");
  klu_view_app_settings_info(handle, "version", "1.0");
  EXPECT_EQ(sheet->version, "1.0");
  sheet->postEvent(kSheetEventCommand, "x");
  KLUAppSettingsRequest r{};
  // 1 means a request was filled in, 0 that none was waiting; a null result pointer gives 0 as
  // well. The first request is the one posted by hand, so opening the section left none of its own
  // in front of it.
  EXPECT_EQ(klu_view_app_settings_next_request(handle, &r), 1);
  EXPECT_EQ(r.kind, kSheetEventCommand);
  EXPECT_STREQ(r.text, "x");
  EXPECT_EQ(klu_view_app_settings_next_request(handle, &r), 0);
  EXPECT_EQ(klu_view_app_settings_next_request(handle, nullptr), 0);
  // The view goes with its handle, so sheet must not be used after this line.
  klu_view_destroy(handle);
  // Another view kind is left alone.
  KLUView* help = klu_view_create(70, nullptr);
  klu_view_app_settings_open(help, "sound");
  EXPECT_STREQ(klu_view_app_settings_section(help), "");
  klu_view_destroy(help);
}

}  // namespace
}  // namespace klu
