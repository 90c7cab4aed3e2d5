// The home views' C entries: rows replaced by id, starters kept when the
// new text cannot be read, out-of-range lists ignored, other views and null
// handles left alone, and the events handed out with their texts.
#include "ui/c_interface/home/klu_home_view.h"

#include <gtest/gtest.h>

#include <cstring>

#include "ui/c_interface/c_boundary.h"
#include "ui/c_interface/klu_views.h"
#include "ui/c_interface/klu_app.h"
#include "ui/c_interface/home/klu_home.h"
#include "ui/home/home_view.h"
#include "ui/home/whats_new.h"

namespace {

// The cast is unchecked and is right only for the home and save views, kinds 50 and 51 here; the
// kind 0 view below is never passed to it.
klu::home::HomeView& home(KLUView* v) { return *static_cast<klu::home::HomeView*>(klu::capi::viewOf(v)); }

TEST(KluHomeView, RowsAreReplacedByIdAndStartersKeptWhenUnreadable) {
  KLUView* view = klu_view_create(50, nullptr);
  ASSERT_NE(view, nullptr);
  // The first two share the id "/p/a". Put in the order a, b, again, they leave two rows, "A
  // again" and then "/p/b": a replaced row keeps its place and does not move to the end.
  const KLUHomeItem a{"/p/a", "A", "today", "", 1}, again{"/p/a", "A again", "", "", 3}, b{"/p/b", nullptr, "", "", 0};
  klu_home_put_item(view, 0, &a);
  klu_home_put_item(view, 0, &b);
  klu_home_put_item(view, 0, &again);
  ASSERT_EQ(home(view).model.items(0).size(), 2u);
  EXPECT_EQ(home(view).model.items(0)[0].title, "A again");
  EXPECT_EQ(home(view).model.items(0)[0].flags, 3u);
  EXPECT_EQ(home(view).model.items(0)[1].title, "/p/b") << "no title: the id";
  // This null item, the item without an id and the clearing of list 4 must each change nothing, so
  // the count below is still 2.
  klu_home_put_item(view, 0, nullptr);
  const KLUHomeItem noId{nullptr, "x", "", "", 0};
  klu_home_put_item(view, 0, &noId);
  klu_home_clear_list(view, 4);
  EXPECT_EQ(home(view).model.items(0).size(), 2u);
  const char starters[] = R"([{"id":"StarterBlank"},{"id":"StarterJump"}])";
  EXPECT_EQ(klu_home_set_starters(view, starters, unsigned(std::strlen(starters))), 2);
  // "{}" is an object and not a list of starters. The result is 0, yet the two starters read
  // before stay, so bad text never empties the choice.
  EXPECT_EQ(klu_home_set_starters(view, "{}", 2), 0);
  EXPECT_EQ(home(view).model.starters().size(), 2u);
  klu_home_clear_list(view, 0);
  EXPECT_TRUE(home(view).model.items(0).empty());
  klu_view_destroy(view);
}

TEST(KluHomeView, EventsComeOutOldestFirstAndOnlyFromHomeViews) {
  KLUView* view = klu_view_create(50, nullptr);
  klu_view_resize(view, 1000, 700);
  // Posted straight into the view, so the test controls the order: kind 1 goes in before kind 5
  // and has to come out first.
  home(view).postEvent(1, 0, "/p/a", "");
  home(view).postEvent(5, 0, "/p/a", "New name");
  KLUHomeEvent e{};
  // With nowhere to put it, the event is not taken from the queue: the next call still hands out
  // kind 1.
  EXPECT_EQ(klu_home_next_event(view, nullptr), 0);
  ASSERT_EQ(klu_home_next_event(view, &e), 1);
  EXPECT_EQ(e.kind, 1);
  ASSERT_EQ(klu_home_next_event(view, &e), 1);
  EXPECT_EQ(e.kind, 5);
  EXPECT_STREQ(e.text2, "New name");
  EXPECT_EQ(klu_home_next_event(view, &e), 0);
  // The new project sheet now lies over the home, and the panel of news counts as not shown while
  // it does.
  klu_home_new_project(view);
  EXPECT_EQ(home(view).openSheetKind, klu::home::kSheetNewProject);
  EXPECT_EQ(klu_home_whats_new_shown(view), 0) << "a sheet covers it";
  klu_view_destroy(view);

  // A view of kind 0 is not a home view. The calls below must leave it alone and give 0, even
  // though its handle is a good one.
  KLUView* kit = klu_view_create(0, nullptr);
  ASSERT_NE(kit, nullptr);
  klu_home_new_project(kit);
  klu_home_open_save_sheet(kit, nullptr, nullptr);
  EXPECT_EQ(klu_home_next_event(kit, &e), 0);
  EXPECT_EQ(klu_home_whats_new_shown(kit), 0);
  EXPECT_EQ(klu_home_set_starters(nullptr, "[]", 2), 0);
  klu_home_set_platform(nullptr, 1);
  klu_view_destroy(kit);
}

TEST(KluHomeView, TheSaveViewTakesItsNameFolderAndOptions) {
  KLUView* view = klu_view_create(51, nullptr);
  // A null folder becomes an empty text, so the view never holds a null.
  klu_home_open_save_sheet(view, "Game", nullptr);
  // The arguments are offered and then chosen: 0, 1 leaves the choice false, and 1, 1 further down
  // makes it true.
  klu_home_set_save_options(view, 0, 1);
  EXPECT_EQ(home(view).saveName, "Game");
  EXPECT_EQ(home(view).saveFolder, "");
  EXPECT_FALSE(home(view).saveAsFolder) << "a folder only when it is offered";
  klu_home_set_save_options(view, 1, 1);
  EXPECT_TRUE(home(view).saveAsFolder);
  klu_home_new_project(view);
  EXPECT_EQ(home(view).openSheetKind, klu::home::kSheetSave) << "the save view opens no New Project sheet";
  klu_view_destroy(view);
}

// The mode picks the platform whose entries the panel shows, whatever the home's platform.
TEST(KluHomeView, TheWhatsNewModeChoosesTheEntriesShown) {
  // Flattens the entries to their lines, so two lists are compared by the words they show.
  auto lines = [](const std::vector<klu::home::WhatsNewEntry>& entries) {
    std::vector<std::string> out;
    for (const klu::home::WhatsNewEntry& e : entries) out.insert(out.end(), e.lines.begin(), e.lines.end());
    return out;
  };
  // Checked first because the test depends on it: if modes 0 and 3 had the same lines, the
  // comparison at the end would hold whichever of them the panel used.
  ASSERT_NE(lines(klu::home::whatsNewEntries(0, "en")), lines(klu::home::whatsNewEntries(3, "en")))
      << "the web shows fewer lines than the desktop";
  // News of a release since 26.6 is pending once for this process.
  klu_settings_set("whats_new.seen", "260600");
  // Must follow the setting above, which stands for the last news the user saw; without pending
  // news the panel would not come up and the rest would test nothing.
  klu_home_check_whats_new(1);
  ASSERT_EQ(klu_home_has_whats_new(), 1);
  KLUView* view = klu_view_create(50, nullptr);
  klu_view_resize(view, 1000, 700);
  // The platform is 0 and the mode 3 on purpose. Only because they differ do the entries show that
  // the mode wins.
  klu_home_set_platform(view, 0);
  klu_home_set_whats_new_mode(view, 3);
  // One frame is run before the panel is looked at, so the checks see the view as it is after
  // drawing.
  klu_view_frame(view, 0);
  EXPECT_EQ(klu_home_whats_new_shown(view), 1);
  EXPECT_EQ(lines(home(view).whatsNew.entries), lines(klu::home::whatsNewEntries(3, "en")));
  klu_home_set_whats_new_mode(nullptr, 1);
  klu_view_destroy(view);
}

}  // namespace
