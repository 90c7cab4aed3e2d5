// The What's New panel over the home: its actions, ids, web addresses and
// scrolling, and where the home places it by the view's width.
#include "ui/home/whats_new_panel.h"

#include <gtest/gtest.h>

#include "support/l10n/l10n.h"
#include "ui/c_interface/workspace/klu_help.h"
#include "ui/draw/command_buffer.h"
#include "ui/home/home_view.h"
#include "ui/paint/painter.h"
#include "ui/theme/theme_colours.h"

namespace klu::home {
namespace {

TEST(WhatsNewPanel, ActionsDoNothingUntilItOpensWithCards) {
  WhatsNewPanel panel;
  // A closed panel answers 0 to each of these kinds, so a late click has no effect.
  for (uint8_t kind = 0; kind < 6; ++kind) EXPECT_EQ(panel.act(kind, 0), 0);
  panel.open(1, true);
  ASSERT_TRUE(panel.isOpen);
  ASSERT_FALSE(panel.cards.empty());
  EXPECT_TRUE(panel.entries[panel.selected].notice) << "offered after an update: the first noticed release";
  // 0 means that nothing changed. Below, 3 means that an address waits in pendingUrl, and 2 that
  // the panel has closed.
  EXPECT_EQ(panel.act(kHitRow, panel.selected), 0) << "the release already shown";
  EXPECT_EQ(panel.act(kHitSite, 0), 3);
  // The address ends in the selected release's version, so the site opens at that release.
  EXPECT_EQ(panel.pendingUrl, std::string(kMakerSite) + "news#" + panel.entries[panel.selected].version);
  EXPECT_EQ(panel.act(kHitGotIt, 0), 2);
  EXPECT_FALSE(panel.isOpen);
}

TEST(WhatsNewPanel, ElementIdsAndWebAddresses) {
  EXPECT_EQ(whatsNewElementId(kHitLink, 2), "whats-new.link.2");
  // The close button's id carries no index: the 4 passed in is dropped, where a link's 2 is kept.
  EXPECT_EQ(whatsNewElementId(9, 4), "whats-new.close");
  EXPECT_EQ(whatsNewElementId(kHitGotIt, 0), "whats-new.got-it");
  EXPECT_EQ(webNewsUrl(""), std::string(kMakerSite) + "news");
  // In a help page's address a slash goes in before the #, while the news address below takes its
  // # directly after "news".
  EXPECT_EQ(helpPageAddress("docs/getting-started#creating-a-project"),
            std::string(kMakerSite) + "docs/getting-started/#creating-a-project");
  // The language is shared by the whole program. It goes back to 0 at the end, or later tests in
  // the same run would see French addresses.
  l10n_set_language(unsigned(l10n_match_languages("fr")));
  EXPECT_EQ(webNewsUrl("26.7"), std::string(kMakerSite) + "fr/news#26.7");
  EXPECT_EQ(helpPageAddress("docs/getting-started#creating-a-project"),
            std::string(kMakerSite) + "fr/docs/getting-started/#creating-a-project");
  l10n_set_language(0);
}

TEST(WhatsNewPanel, ScrollsOnlyWithinItsContent) {
  WhatsNewPanel panel;
  panel.open(1, false);
  CommandBuffer list;
  list.init(nullptr);
  Painter p(&list, themeColours(false), TextMeasure{}, false);
  panel.layout(p, 0, 0, 400, 120);
  // The furthest scroll is the part of the content that doesn't fit into the visible area, and
  // never less than 0.
  const float limit = std::max(0.f, panel.contentHeight - (panel.content.bottom - panel.content.top));
  ASSERT_GT(limit, 0) << "120 px is too little for the release";
  // Positive amounts scroll towards the top and negative ones towards the end. The result says
  // whether the position moved, so pushing on at either end gives false.
  EXPECT_FALSE(panel.scrollBy(10)) << "already at the top";
  // A step far past the end is held at the limit and still counts as a move.
  EXPECT_TRUE(panel.scrollBy(-1e6f));
  EXPECT_EQ(panel.scroll, limit);
  EXPECT_FALSE(panel.scrollBy(-5));
  // Hit areas in the scrolling content must stay inside its visible part, give or take half a
  // pixel; otherwise a click outside it could reach a link that isn't seen.
  for (const WhatsNewHit& h : panel.hits) {
    if (h.inContent) {
      EXPECT_TRUE(h.y0 >= panel.content.top - 0.5f && h.y1 <= panel.content.bottom + 0.5f);
    }
  }
}

TEST(WhatsNewPanel, TheHomePlacesItByTheViewsWidthAndEscapeClosesIt) {
  // 599 and 600 lie on either side of the change of layout.
  for (float w : {599.f, 600.f, 1280.f}) {
    HomeView view(false);
    view.attach(50, nullptr);
    view.setSize(w, 800);
    view.whatsNew.open(1, true);
    view.frame(0);
    const Rect& r = view.whatsNew.sheet;
    if (w < 600) {
      EXPECT_TRUE(view.whatsNew.bottomSheet);
      EXPECT_EQ(r.left, 0);
      EXPECT_EQ(r.right, w);
      // The bottom sheet covers the lower half of the view: its top is at 400 of 800.
      EXPECT_EQ(r.top, 400);
    } else {
      EXPECT_FALSE(view.whatsNew.bottomSheet);
      // At 600 wide this is min(568, 400) = 400, so with a margin of 16 the panel reaches from 184
      // to 584.
      EXPECT_EQ(r.right - r.left, std::min(w - 32, 400.f));
      EXPECT_EQ(r.right, w - 16);
      EXPECT_EQ(r.bottom, 800 - 16);
    }
    EXPECT_TRUE(view.whatsNewShown());
    KLUEvent escape{};
    escape.type = kEventKeyDown;
    escape.keyCode = kKeyEscape;
    // The home must report the key as used, and the panel must be gone without another frame being
    // drawn.
    EXPECT_TRUE(view.onInput(&escape));
    EXPECT_FALSE(view.whatsNewShown());
  }
}

TEST(WhatsNewPanel, ItsSiteLinkPostsTheAddressForTheShell) {
  HomeView view(false);
  view.attach(50, nullptr);
  view.setSize(1000, 800);
  view.whatsNew.open(1, true);
  // Elements are listed by a frame, so one has to run before the link can be looked up.
  view.frame(0);
  const int index = view.elements.indexOf(elementId("whats-new.site"));
  // A missing element gives a negative index, which must be ruled out before the cast to unsigned
  // below.
  ASSERT_GE(index, 0);
  Element site = view.elements[uint32_t(index)];
  EXPECT_TRUE(view.onAction(site, 0));
  KLUHomeEvent e{};
  // The address isn't opened here; it waits as an event until the shell asks for the next one.
  ASSERT_TRUE(view.nextEvent(&e));
  EXPECT_EQ(e.kind, kEventOpenUrl);
  // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
  EXPECT_EQ(std::string(e.text).rfind(kMakerSite, 0), 0u);
}

// The links name their pages by title, also when the help is read after the
// panel opened (the home can offer the news before any help was needed).
TEST(WhatsNewPanel, ItsLinksAreThePagesTitlesOnceTheHelpIsRead) {
  // The help pages are shared by the whole program. Clearing them here removes what earlier tests
  // may have added, and clearing them at the end protects later ones.
  klu_help_clear();
  HomeView view(false);
  view.attach(50, nullptr);
  view.setSize(1000, 800);
  view.whatsNew.open(1, true);
  view.frame(0);
  const WhatsNewEntry& shown = view.whatsNew.entries[view.whatsNew.selected];
  ASSERT_FALSE(shown.help.empty());
  const std::string reference = shown.help[0];
  // Cuts a section off the reference, as in "exporting#instant-share", which leaves "exporting".
  // Without a # the search gives npos and the whole reference stays.
  const std::string page = reference.substr(0, reference.find('#'));
  auto firstLink = [&] {
    // Asks the next frame for a new layout, so that the link's label is made again from the help
    // known by then.
    view.relayout = 1;
    view.frame(0);
    const int index = view.elements.indexOf(elementId("whats-new.link.0"));
    return index < 0 ? std::string("(no link)") : std::string(view.elements.text(view.elements[uint32_t(index)].label));
  };
  EXPECT_EQ(firstLink(), page) << "without the help, the page's name";
  const std::string text = "---\ntitle: A Page Title\n---\n# A Page Title\n\nWords.\n";
  // The page is found by its path, made of the language, "docs" and the page's name. Its title
  // comes from the block between the dashes.
  klu_help_add_file(("en/docs/" + page + ".md").c_str(), reinterpret_cast<const uint8_t*>(text.data()),
                    uint32_t(text.size()));
  EXPECT_EQ(firstLink(), "A Page Title");
  klu_help_clear();
}

}  // namespace
}  // namespace klu::home
