// The home page's column: the title row with Open… and New Project, then
// the bands of projects, starters, games and snippets, and the cards they
// are made of.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "project/art/art_files.h"
#include "project/art/preview_scene.h"
#include "support/l10n/l10n.h"
#include "ui/files/files_texts.h"
#include "ui/home/home_view.h"
#include "ui/home/screen_presets.h"
#include "ui/home/snippet_categories.h"
#include "ui/paint/painter.h"
#include "ui/paint/text_wrapping.h"
#include "ui/theme/theme_colours.h"
#include "ui/theme/ui_fonts.h"

namespace klu::home {

using files::byTouch;
using files::tr;

namespace {

// Empty text is returned as it is, without a translation lookup.
const char* lookupHashed(const std::string& english) {
  return english.empty() ? "" : l10n_text(english.c_str());
}

// Counts lines as the wrapper would break them, with room for eight. Empty text counts as 0, so
// callers that need at least one line must raise it themselves.
unsigned wrappedLineCount(const Painter& p, FontSpec font, const std::string& text, float width) {
  if (text.empty()) return 0;
  uint32_t starts[8], lengths[8];
  return wrapLines(p, font, text.c_str(), width, starts, lengths, 8);
}

}  // namespace

// Lays the page out from top to bottom: the title row, then each band that has something to show,
// each starting where the one before ended. The total goes into contentHeight.
void HomeView::layoutHome(Painter& p) {
  const bool t = touch, mac = homePlatform == 0;
  const float H = (t || mac) ? 56 : 40, T = byTouch(t, 20, 28), M = byTouch(t, 24, 32), G = byTouch(t, 26, 32);
  const float R = byTouch(t, 8, 12), S = byTouch(t, 12, 16), B = uiMetrics(t)[0];
  const bool bigText = t || mac;
  FontSpec nameFont = uiFont(0, bigText), taglineFont = uiFont(5, bigText);
  const char* tagline = tr("Game-Making Studio");
  TextMetrics nm = p.measureString(nameFont, "Kelto"), tm = p.measureString(taglineFont, tagline);
  // Centres the name and tagline as one block in the row's height, rounded so the text sits on
  // whole units.
  float y = T + std::round((H - (nm.ascent + nm.descent + tm.ascent + tm.descent)) / 2);
  addText(kLayerPage, M, y + nm.ascent, nameFont, "Kelto", kText);
  addText(kLayerPage, M, y + nm.ascent + nm.descent + tm.ascent, taglineFont, tagline, kTextSecondary);
  float titleWidth = std::max(std::ceil(nm.width), std::ceil(tm.width));
  addElement(-1, kLayerPage, 17, 0, 0, "home.title", "Kelto", Rect{M, T, M + titleWidth, G + H}, true, 0, 0);

  const char* newLabel = mac ? tr("New Project…") : tr("New Project");
  const char* openLabel = tr("Open…");
  float wNew = std::ceil(p.buttonWidth(0, newLabel, true, false));
  float wOpen = std::ceil(p.buttonWidth(1, openLabel, true, false));
  titleButtonIcons = true;
  const float V = width;
  const float titleEnd = M + titleWidth + 16;
  // Placed from the right edge inwards with 12 between them. The tops and bottoms stay 0 until it
  // is known which row the buttons go on.
  Rect newRect{V - M - wNew, 0, V - M, 0}, openRect{V - M - wNew - 12 - wOpen, 0, V - M - wNew - 12, 0};
  float areaEnd = G + H;
  // The buttons share the title's row as long as Open… stays 16 clear of the title.
  if (openRect.left >= titleEnd) {
    float top = T + std::round((H - B) / 2);
    newRect.top = openRect.top = top;
    newRect.bottom = openRect.bottom = top + B;
  } else {
    const float A = V - 2 * M;
    // On a row of their own the buttons shrink in steps: first without icons, then in the narrower
    // form that buttonWidth measures with its last argument set. If that is still too wide they
    // are stacked below.
    if (wOpen + 12 + wNew > A) {
      titleButtonIcons = false;
      wNew = std::ceil(p.buttonWidth(0, newLabel, false, false));
      wOpen = std::ceil(p.buttonWidth(1, openLabel, false, false));
      if (wOpen + 12 + wNew > A) {
        wNew = std::ceil(p.buttonWidth(0, newLabel, false, true));
        wOpen = std::ceil(p.buttonWidth(1, openLabel, false, true));
      }
    }
    float top = G + H + R;
    if (wOpen + 12 + wNew <= A) {
      newRect = Rect{V - M - wNew, top, V - M, top + B};
      openRect = Rect{V - M - wNew - 12 - wOpen, top, V - M - wNew - 12, top + B};
    } else {
      // Stacked, Open… goes above New Project with 8 between, both against the right margin.
      openRect = Rect{V - M - wOpen, top, V - M, top + B};
      newRect = Rect{V - M - wNew, top + B + 8, V - M, top + 2 * B + 8};
    }
    // New Project is the lowest button in both arrangements, so its bottom is where the bands may
    // start.
    areaEnd = newRect.bottom;
  }
  addElement(-1, kLayerPage, kRoleButton, 2, 0, "home.open", openLabel, openRect, true, 0, kActionPress);
  addElement(-1, kLayerPage, kRoleButton, 1, 0, "home.new", newLabel, newRect, true, 0, kActionPress);

  const std::vector<HomeItem>& projects = model.items(kProjectsList);
  const bool otherStarters = !shownStarters().empty();
  float top = areaEnd + S + (G - 12);
  float bottom = -1;
  // Records where a band ended and moves top past the gap. A bottom still at -1 afterwards means
  // no band was laid out.
  auto next = [&](float end) {
    bottom = end;
    top = end + G;
  };
  // With no projects the band appears just when there are no starters either, to offer its New
  // Project card. The link to all projects is left out then.
  if (!projects.empty() || !otherStarters)
    next(layoutBand(p, top, 0, tr("Continue"), nullptr, projects.empty() ? nullptr : tr("All Projects"), 0));
  // Without the band no strip exists, so the rectangle from an earlier layout is cleared.
  if (otherStarters) next(layoutStarters(p, top));
  else stripRect = Rect{};
  if (!model.items(kGamesList).empty())
    next(layoutBand(p, top, 1, tr("Play and read"), tr("Finished games with all their code. They open unsaved."),
                    tr("All Games"), 1));
  if (size_t count = model.snippetCount()) {
    char link[48];
    L10nArg arg{"count", true, "", int64_t(count)};
    l10n_format(link, sizeof link, l10n_lookup_plural(fnv1a64("All {count}"), "All {count}", "All {count}", count),
                &arg, 1);
    next(layoutBand(p, top, 2, tr("Snippets"), tr("Ten lines each: one idea, running."), link, 2));
  }
  contentHeight = bottom < 0 ? areaEnd + S + (G - 12) : bottom + G;
}

// Lays out a heading, an optional link and one row of cards, and returns the bottom edge. Band 0
// is projects, 1 games (up to three rows in a tall view) and others snippet groups.
float HomeView::layoutBand(Painter& p, float y, int band, const char* title, const char* description,
                           const char* link, int linkValue) {
  const bool t = touch;
  const float M = byTouch(t, 24, 32), heading = byTouch(t, 32, 44), cardWidth = byTouch(t, 196, 232);
  const float gap = byTouch(t, 14, 16), L = byTouch(t, 15, 18), below = byTouch(t, 6, 8);
  const float R = width - M;
  char id[40];
  std::snprintf(id, sizeof id, "home.band.%u", unsigned(band));
  // Added before the cards so that they can name it as parent. Its rectangle covers just the
  // heading until the end of the method, when the height is known.
  int bandIndex = addElement(-1, kLayerPage, kRoleGroup, 0, band, id, title, Rect{M, y, R, y + heading}, true, 0, 0);
  FontSpec titleFont = uiFont(1, t), linkFont = uiFont(4, t), small = uiFont(5, t);
  float T = std::ceil(p.measureString(titleFont, title).width);
  float linkWidth = link ? std::ceil(p.measureString(linkFont, link).width) + 18 : 0;
  // A width limit is passed when the title would run over the right margin; 0 means none.
  addText(kLayerPage, M, p.centredBaseline(titleFont, y, y + heading), titleFont, title, kText, 0,
          M + T > R ? R - M : 0);
  float D = M + T + 12;
  // The description is shown only if it fits whole, with 16 to spare before the link.
  if (description && p.measureString(small, description).width + D < R - linkWidth - 16)
    addText(kLayerPage, D, p.centredBaseline(small, y, y + heading), small, description, kTextSecondary);
  float cardsTop = y + heading + below;
  if (link) {
    Rect r;
    // When title and link can't share the line, the link drops beneath the heading and the cards
    // move down by its height.
    if (D + linkWidth + 6 > R) {
      r = Rect{M - 6, y + heading - 4, M + linkWidth, y + heading - 4 + heading - 8};
      cardsTop += heading - 8;
    } else {
      r = Rect{R - linkWidth - 6, y + 4, R, y + 4 + heading - 8};
    }
    std::snprintf(id, sizeof id, "home.more.%u", unsigned(band));
    addElement(bandIndex, kLayerPage, 18, 4, linkValue, id, link, r, true, 0, kActionPress);
  }
  const float usable = width - 2 * M;
  // The gap is added to the width because the last column needs none after it. With 952 usable,
  // cards of 196 and a gap of 14, 966 / 210 is 4.6, so four columns fit. At least one is kept
  // however narrow the view.
  const int columns = std::clamp(int(std::floor((usable + gap) / (cardWidth + gap))), 1, 8);
  const float cover = std::round(cardWidth * 9 / 16);
  // The height of a card with one detail line: cover, a space of 8, title, detail. A 196 wide card
  // has a 110 high cover, so 110 + 8 + 17 + 15 gives 150.
  const float C = cover + 8 + byTouch(t, 17, 20) + L;
  float end = cardsTop + C;
  if (band == 0) {
    const std::vector<HomeItem>& items = model.items(kProjectsList);
    if (items.empty()) {
      std::string text = homePlatform == 2 ? tr("Your projects show here, saved ones and ones you open from Files.")
                                           : tr("Your projects show here, saved ones and ones you open.");
      // The base height already holds one line, so a text of three lines adds two more.
      unsigned lines = std::max(1u, wrappedLineCount(p, small, text, cardWidth));
      float h = C + L * float(lines - 1);
      int e = addElement(bandIndex, kLayerPage, kRoleButton, 7, 0, "home.continue.new", tr("New Project"),
                         Rect{M, cardsTop, M + cardWidth, cardsTop + h}, true, 0, kActionPress);
      CardRecord record;
      // The record is tied to its element by id, which cardOf callers use to find the drawing
      // details.
      record.elementId = elements[uint32_t(e)].id;
      record.style = kCardProject;
      record.title = tr("New Project");
      record.detail = text;
      record.coverHeight = cover;
      record.tall = true;
      cards.push_back(std::move(record));
      end = cardsTop + h;
    }
    for (size_t n = 0; n < items.size() && n < size_t(columns); ++n) {
      const HomeItem& item = items[n];
      std::string detail = item.detail;
      // The item's own detail wins. Otherwise the flags are tried by urgency, so a missing project
      // that is also recent says it can't be found.
      if (detail.empty()) {
        if (item.flags & kItemMissing) detail = tr("Can't find this one");
        else if (item.flags & kItemDownloading) detail = tr("Downloading…");
        else if (item.flags & kItemUnsaved) detail = tr("Save or discard");
        else if (item.flags & kItemRecent) detail = tr("Opened recently");
      }
      // This flag adds "This browser" to the detail, or stands alone when there is none.
      if (item.flags & 64) {
        if (detail.empty()) {
          detail = tr("This browser");
        } else {
          char buffer[256];
          L10nArg arg{"when", false, detail.c_str(), 0};
          l10n_format(buffer, sizeof buffer, tr("This browser · {when}"), &arg, 1);
          detail = buffer;
        }
      }
      addCard(p, kCardProject, kProjectsList, int(n), kLayerPage, true, M + float(n) * (cardWidth + gap), cardsTop,
              cardWidth, item.title, detail, item.coverId, item.flags, "home.continue." + item.key, bandIndex, 0);
    }
  } else if (band == 1) {
    const std::vector<HomeItem>& items = model.items(kGamesList);
    // Upright views get two columns if both can be full cards: 480 is 2 × 232 + 16 and 406 is 2 ×
    // 196 + 14, the card widths and gaps above.
    const bool tallView = width < height && (t ? width - 64 >= 480 : width - 48 >= 406);
    if (tallView) {
      const float column = std::floor((usable - gap) / 2);
      size_t shown = std::min<size_t>(items.size(), 4);
      float lowest = cardsTop, rowTop = cardsTop;
      size_t n = 0;
      // An odd count would leave a hole in the pairs, so the first game takes the whole width with
      // its cover at the side, as wide as one column.
      if (shown % 2 == 1) {
        int e = addCard(p, kCardGame, kGamesList, 0, kLayerPage, true, M, cardsTop, usable, items[0].title,
                        lookupHashed(items[0].detail), items[0].coverId, items[0].flags, "home.game." + items[0].key,
                        bandIndex, column);
        lowest = elements[uint32_t(e)].rect.bottom;
        n = 1;
      }
      for (; n < shown; ++n) {
        // Counted from the first paired card: with three games, card 1 is left and card 2 right. A
        // left card opens a new row below the lowest edge so far.
        bool left = (n - (shown % 2)) % 2 == 0;
        if (left) rowTop = n == 0 ? cardsTop : lowest + gap;
        int e = addCard(p, kCardGame, kGamesList, int(n), kLayerPage, true, left ? M : M + column + gap, rowTop,
                        column, items[n].title, lookupHashed(items[n].detail), items[n].coverId, items[n].flags,
                        "home.game." + items[n].key, bandIndex, 0);
        lowest = std::max(lowest, elements[uint32_t(e)].rect.bottom);
      }
      end = lowest;
    } else {
      for (size_t n = 0; n < items.size() && n < size_t(columns); ++n)
        addCard(p, kCardGame, kGamesList, int(n), kLayerPage, true, M + float(n) * (cardWidth + gap), cardsTop,
                cardWidth, items[n].title, lookupHashed(items[n].detail), items[n].coverId, items[n].flags,
                "home.game." + items[n].key, bandIndex, 0);
      // Game cards have one line more than C holds, for the link that addCard puts under the
      // detail.
      end = cardsTop + C + L;
    }
  } else {
    unsigned groupCount = 0;
    const SnippetCategory* groups = snippetCategories(&groupCount);
    const std::vector<HomeItem>& items = model.items(kSnippetsList);
    int added = 0;
    for (unsigned g = 0; g < groupCount && added < columns; ++g) {
      // Each group is counted over all snippets and borrows the first cover found among them.
      uint64_t count = 0;
      int32_t cover = 0;
      for (const HomeItem& item : items)
        if (moduleGroup(item.category.c_str()) == int(g)) {
          ++count;
          if (!cover) cover = item.coverId;
        }
      // Empty groups are skipped without using up a column.
      if (!count) continue;
      char detail[64];
      L10nArg arg{"count", true, "", int64_t(count)};
      l10n_format(detail, sizeof detail,
                  l10n_lookup_plural(fnv1a64("{count} snippet"), "{count} snippet", "{count} snippets", count), &arg,
                  1);
      addCard(p, kCardSnippetGroup, kSnippetsList, int(g), kLayerPage, true, M + float(added) * (cardWidth + gap),
              cardsTop, cardWidth, lookupHashed(groups[g].title), detail, cover, 0,
              std::string("home.snippets.") + groups[g].id, bandIndex, 0);
      ++added;
    }
  }
  elements[uint32_t(bandIndex)].rect.bottom = end;
  return end;
}

// Returns positions in the model's full starters list, not in the shortened one, so they can be
// used as card indexes directly.
std::vector<int> HomeView::shownStarters() const {
  std::vector<int> out;
  const std::vector<HomeItem>& items = model.items(kStartersList);
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i].key != "StarterEmpty" && items[i].key != "StarterBlank") out.push_back(int(i));
  return out;
}

// The reverse of a starter's counterpart: the first starter that names this game, or -1 if there
// is none.
int HomeView::starterForGame(const HomeItem& game) const {
  const std::vector<HomeItem>& items = model.items(kStartersList);
  for (size_t i = 0; i < items.size(); ++i) {
    const Starter* s = model.findStarter(items[i].key);
    if (s && !s->counterpart.empty() && s->counterpart == game.key) return int(i);
  }
  return -1;
}

// Prefers the starter's own cover and otherwise draws one in style 0. Zero means there is no
// picture.
int32_t HomeView::starterCover(const HomeItem& starter) {
  if (starter.coverId) return starter.coverId;
  const Starter* s = model.findStarter(starter.key);
  return s ? artPreview(*s, 0, "kelto16", 0) : 0;
}

// Draws a starter's art once per combination and reuses the cover id. openNewProject empties this
// cache when it grows past 40 entries.
int32_t HomeView::artPreview(const Starter& starter, unsigned style, const std::string& palette, uint32_t seed) {
  if (starter.art.empty()) return 0;
  char key[200];
  // The seed matters for style 1 alone. Writing 0 for the others lets every seed share one entry
  // instead of drawing the same picture again.
  std::snprintf(key, sizeof key, "%s|%u|%s|%u", starter.id.c_str(), style, palette.c_str(), style == 1 ? seed : 0u);
  auto found = previewCache.find(key);
  if (found != previewCache.end()) return found->second;
  int32_t result = 0;
  art::RoleList roles;
  if (art::parseRoles(starter.art.data(), starter.art.size(), roles, nullptr) && !roles.roles.empty()) {
    std::vector<uint32_t> scene = art::drawPreviewScene(roles, style, palette.c_str(), style == 1 ? int(seed) : 0);
    if (!scene.empty()) result = model.addCover(art::kPreviewWidth, art::kPreviewHeight, std::move(scene));
  }
  // Failures are stored as 0 too, so art that can't be parsed or drawn isn't tried again on every
  // layout.
  previewCache[key] = result;
  return result;
}

// Shows the starters as a grid of seven columns when the view is wide enough, else as one strip
// that scrolls sideways. Returns the bottom edge, like layoutBand.
float HomeView::layoutStarters(Painter& p, float y) {
  const bool t = touch;
  const float M = byTouch(t, 24, 32), heading = byTouch(t, 32, 44), R = width - M, L = byTouch(t, 15, 18);
  const float titleLine = byTouch(t, 17, 20), below = byTouch(t, 6, 8), gap = byTouch(t, 12, 14);
  const char* title = tr("Start from a game");
  int bandIndex = addElement(-1, kLayerPage, kRoleGroup, 0, 3, "home.band.starters", title, Rect{M, y, R, y + heading},
                             true, 0, 0);
  FontSpec titleFont = uiFont(1, t), small = uiFont(5, t);
  addText(kLayerPage, M, p.centredBaseline(titleFont, y, y + heading), titleFont, title, kText);
  float T = std::ceil(p.measureString(titleFont, title).width);
  const char* description = tr("Pick one to make it yours. It opens unsaved.");
  if (R - 16 > M + T + 12 + p.measureString(small, description).width)
    addText(kLayerPage, M + T + 12, p.centredBaseline(small, y, y + heading), small, description, kTextSecondary);
  // The width left for cards after the margins and the six gaps between seven columns, 6 × 14 or 6
  // × 12. The limit of 840 is 7 × 120, so the grid needs 120 for each card. Without touch that
  // means a view 960 wide.
  const float F = t ? width - 64 - 84 : width - 48 - 72;
  const bool grid = F >= 840;
  const float cardWidth = grid ? std::floor((R - M - 6 * gap) / 7) : byTouch(t, 150, 168);
  const int group = grid ? kLayerPage : kLayerStrip;
  const std::vector<int> shown = shownStarters();
  const std::vector<HomeItem>& items = model.items(kStartersList);
  // The longest label, up to four lines, sets the height for all cards, which keeps the rows
  // level.
  unsigned lines = 1;
  for (int index : shown)
    if (const Starter* s = model.findStarter(items[size_t(index)].key))
      lines = std::max(lines, std::min(4u, wrappedLineCount(p, small, verbLabel(s->verb), cardWidth)));
  const float cover = std::round(cardWidth * 9 / 16);
  const float cardHeight = titleLine + cover + 8 + L + float(lines - 1) * L;
  // How far the strip can move: its full length less the visible width. Seven cards of 150 with
  // gaps of 12 take 1122, so with 652 visible the limit is 470. It is 0 when everything fits.
  const float limit = std::max(0.f, M - R + (cardWidth + gap) * float(shown.size()) - gap);
  if (grid) stripScroll = 0;
  else stripScroll = std::clamp(stripScroll, 0.f, limit);
  const float top = y + heading + below;
  for (size_t n = 0; n < shown.size(); ++n) {
    const HomeItem& item = items[size_t(shown[n])];
    const Starter* s = model.findStarter(item.key);
    float x = grid ? float(n % 7) * (gap + cardWidth) + M : float(n) * (gap + cardWidth) + M - stripScroll;
    float cy = grid ? top + float(n / 7) * (gap + cardHeight) : top;
    // The card gets the starter's index in the full list, not n, because onAction looks it up
    // there.
    int e = addCard(p, kCardStarter, kStartersList, shown[n], group, true, x, cy, cardWidth,
                    s ? starterTitle(*s) : item.title, s ? verbLabel(s->verb) : "", starterCover(item), 0,
                    "home.starter." + item.key, bandIndex, 0);
    // Cards scrolled partly out are cut off 6 beyond the margins.
    if (!grid) elements.setClip(e, M - 6, R + 6);
    if (lines > 1) {
      // addCard has just pushed this card's record, so back() is the one that belongs to e. Both
      // the record and the element have to grow.
      cards.back().tall = true;
      elements[uint32_t(e)].rect.bottom += float(lines - 1) * L;
    }
  }
  float end;
  if (grid) {
    // Counts a started row as a full one: ten cards take two rows. The gap after the last row is
    // taken off again.
    end = top + (cardHeight + gap) * std::ceil(float(shown.size()) / 7) - gap;
    stripRect = Rect{};
  } else {
    end = top + cardHeight;
    stripRect = Rect{M, top, R, top + cardHeight};
    // Without touch there are buttons for paging, each present only while there is something left
    // to scroll to on its side.
    if (!t) {
      if (stripScroll > 0)
        addElement(bandIndex, kLayerStrip, kRoleButton, 36, 0, "home.starters.prev", tr("Previous"),
                   Rect{M - 6, top + 28, M + 24, top + 58}, true, 0, kActionPress);
      if (stripScroll < limit)
        addElement(bandIndex, kLayerStrip, kRoleButton, 37, 0, "home.starters.next", tr("Next"),
                   Rect{R + 6 - 30, top + 28, R + 6, top + 58}, true, 0, kActionPress);
    }
  }
  elements[uint32_t(bandIndex)].rect.bottom = end;
  return end;
}

// Adds the clickable element and the matching CardRecord, and returns the element's index. Exactly
// one record is pushed per call, which layoutStarters relies on. A sideCoverWidth above 0 and
// below the card's width puts the text beside the cover.
int HomeView::addCard(Painter& p, uint8_t style, int list, int index, int group, bool scrolls, float x, float y,
                      float width_, const std::string& title, const std::string& detail, int32_t coverId,
                      uint32_t itemFlags, const std::string& idText, int parent, float sideCoverWidth) {
  const bool t = touch;
  const float titleLine = byTouch(t, 17, 20), L = byTouch(t, 15, 18), gap = byTouch(t, 14, 16);
  const bool sideCover = sideCoverWidth > 0 && sideCoverWidth < width_;
  const float coverWidth = sideCover ? sideCoverWidth : width_;
  const float cover = std::round(coverWidth * 9 / 16);
  float h = cover + 8 + titleLine;
  // Starter cards without a detail give up that line; other styles keep it even when it is empty,
  // so cards in a row stay the same height.
  if (!((style == kCardSetupStarter || style == kCardStarter) && detail.empty())) h += L;
  if (style == kCardGame) h += L;
  const float textLeft = x + (sideCover ? sideCoverWidth + gap : 0);
  int detailLines = 0;
  FontSpec small = uiFont(5, t);
  // With the cover at the side, the card is as high as the cover, and the detail wraps to at most
  // four lines in the remaining width.
  if (sideCover) {
    detailLines = int(std::min(4u, wrappedLineCount(p, small, detail, x + width_ - textLeft)));
    h = cover;
  }
  // The tag picks the case in onAction: 6 browses a snippet group, 11 selects a starter in the
  // setup sheet, 35 opens that sheet with the starter, 5 opens the item.
  int tag = style == kCardSnippetGroup ? 6 : style == kCardSetupStarter ? 11 : style == kCardStarter ? 35 : 5;
  // A group card carries its plain index. Others pack the list above the low 16 bits, so an index
  // must stay below 65536.
  int value = style == kCardSnippetGroup ? index : list * 65536 + index;
  uint32_t flags = 0;
  if (style == kCardSetupStarter) {
    const std::vector<HomeItem>& starters = model.items(kStartersList);
    if (size_t(index) < starters.size() && starters[size_t(index)].key == setup.starter) flags |= kElementSelected;
  }
  int e = addElement(parent, group, style == kCardSetupStarter ? 9 : kRoleButton, tag, value, idText.c_str(),
                     title.c_str(), Rect{x, y, x + width_, y + h}, scrolls, flags, kActionPress);
  if (!detail.empty()) elements.setText(e, detail.c_str());
  CardRecord record;
  record.elementId = elements[uint32_t(e)].id;
  record.style = style;
  record.title = title;
  record.detail = detail;
  record.coverId = coverId;
  record.itemFlags = itemFlags;
  record.coverHeight = cover;
  if (sideCover) {
    record.sideCoverWidth = sideCoverWidth;
    record.detailLines = detailLines;
  }
  if (style == kCardGame && list == kGamesList) {
    const std::vector<HomeItem>& games = model.items(kGamesList);
    // The index is checked against the games list before the game is matched to a starter; without
    // a match the card gets no link.
    int starter = size_t(index) < games.size() ? starterForGame(games[size_t(index)]) : -1;
    if (starter >= 0) {
      const char* label = tr("Make One Like This");
      // The link is as wide as its text plus 4, but kept inside the card or, with a side cover,
      // inside the text column.
      float w = std::min(std::ceil(p.measureString(small, label).width) + 4, width_);
      if (sideCover) w = std::min(w, x + width_ - textLeft);
      // Beside a cover the link follows the title and however many detail lines there are. Below a
      // cover it comes after the title and one detail line, in the extra line added to the height
      // of game cards.
      Rect r = sideCover ? Rect{textLeft, y + float(detailLines) * L + 4 + titleLine + 8, 0, 0}
                         : Rect{x, y + cover + 8 + titleLine + L, 0, 0};
      r.right = r.left + w;
      r.bottom = r.top + L;
      // A child element of the card with its own tag, so pressing it starts a new project from the
      // starter instead of opening the game.
      addElement(e, group, 18, 34, starter, ("home.like." + games[size_t(index)].key).c_str(), label, r, scrolls, 0,
                 kActionPress);
      record.likeLink = true;
    }
  }
  cards.push_back(std::move(record));
  return e;
}

}  // namespace klu::home
