/*
 * Runs the What's New panel: one release card shown in full, the others as rows below it, and a
 * strip of buttons at the foot. open fills the cards; layout must come next, since it sets the
 * rectangles, limits the scroll and collects the hit areas that draw uses. draw paints the frame
 * and buttons, drawContent the cards. Measuring, hit collection and painting of the cards all go
 * through layoutCards, which keeps them in step. A change of selection or scroll needs a new
 * layout, as the hits hold final positions.
 */
#include "ui/home/whats_new_panel.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "support/fnv1a.h"
#include "support/l10n/l10n.h"
#include "ui/files/files_texts.h"
#include "ui/help/doc_store.h"
#include "ui/icons/icons.h"
#include "ui/paint/painter.h"
#include "ui/paint/text_wrapping.h"
#include "ui/theme/theme_colours.h"
#include "ui/theme/ui_fonts.h"

namespace klu::home {

using files::byTouch;
using files::tr;

namespace {

// Indexed by the hit kind, so the order here must follow the kinds' values.
const char* const kKindNames[] = {"close", "row", "link", "site", "got-it"};

// The section after '#' is cut off before the lookup. For "guide/tiles#layers" this gives the
// title of the page "docs/guide/tiles", or "tiles" while that page is not there or has no title.
std::string linkLabel(const std::string& reference) {
  const std::string page = reference.substr(0, reference.find('#'));
  if (const help::HelpPage* p = help::DocStore::shared().page("docs/" + page))
    if (!p->title.empty()) return p->title;
  size_t slash = page.rfind('/');
  return slash == std::string::npos ? page : page.substr(slash + 1);
}

float lineHeight(const Painter& p, FontSpec font) {
  TextMetrics m = p.measureString(font, "Ag");
  return m.ascent + m.descent;
}

FontSpec badgeFont() { return (uint64_t(0x41200000u) << 32) | 1u; }  // 10 px, style 1

float badgeWidth(const Painter& p) { return std::ceil(p.measureString(badgeFont(), tr("NEW")).width + 12); }

// `y` is the badge's vertical centre, and its height is 16. The text is centred because the width
// was rounded up and so is not exactly text plus 12.
void drawBadge(Painter& p, float x, float y) {
  float w = badgeWidth(p);
  p.list->rect(x, y - 8, x + w, y + 8, 4, p.theme[kAccentTint]);
  float tw = p.measureString(badgeFont(), tr("NEW")).width;
  p.text(x + (w - tw) / 2, p.centredBaseline(badgeFont(), y - 8, y + 8), badgeFont(), 0, tr("NEW"),
         p.theme[kAccentInk]);
}

// A wrapped block's height; drawn when a drawing painter is given.
float block(const Painter& p, Painter* drawing, FontSpec font, const std::string& text, float x, float y, float width,
            float gap, uint32_t colour) {
  std::vector<std::string> lines = wrapAndFit(p, font, text.c_str(), width, 40);
  if (lines.empty()) return 0;
  TextMetrics m = p.measureString(font, "Ag");
  float step = m.ascent + m.descent + gap;
  if (drawing)
    for (size_t i = 0; i < lines.size(); ++i)
      drawing->stringFitted(x, y + m.ascent + float(i) * step, font, lines[i].c_str(), x + width, colour);
  // The gap belongs between lines, so the last one is taken off: three lines of 16 with a gap of 2
  // make 3 * 18 - 2 = 52.
  return float(lines.size()) * step - gap;
}

// Pressed wins over hovered, and with neither nothing is painted.
void hoverGround(Painter& p, const WhatsNewHit& h, const ElementState& s) {
  if (s.hovered || s.pressed)
    p.list->rect(h.x0, h.y0, h.x1, h.y1, 8, p.theme[s.pressed ? kFillHover : kFill]);
}

}  // namespace

// Rows and links carry their index, as in "whats-new.link.2", because there can be several; the
// other kinds occur once. A kind past the table is named as the close button.
std::string whatsNewElementId(uint8_t kind, uint32_t index) {
  if (kind > 4) kind = 0;
  std::string id = std::string("whats-new.") + kKindNames[kind];
  if (kind == kHitRow || kind == kHitLink) id += "." + std::to_string(index);
  return id;
}

// The parts are joined as they are, so kMakerSite has to end with a slash. Language "de" and
// version "26.7" append "de/news#26.7"; English has no language part.
std::string webNewsUrl(const std::string& version) {
  std::string url = kMakerSite;
  const char* code = l10n_language_code();
  if (code && *code && std::strcmp(code, "en") != 0) url += std::string(code) + "/";
  url += "news";
  if (!version.empty()) url += "#" + version;
  return url;
}

std::string updatedToText() {
  char buffer[128];
  L10nArg arg{"version", false, kProgramVersion, 0};
  l10n_format(buffer, sizeof buffer, tr("Updated to Kelto {version}"), &arg, 1);
  return buffer;
}

const char* whatsNewTitle() { return tr("What's New"); }

// Resets the whole panel first, including bottomSheet, so a caller wanting the bottom sheet form
// must set it after this call.
void WhatsNewPanel::open(unsigned platform, bool gotIt) {
  entries = whatsNewEntries(platform, l10n_language_code());
  cards.clear();
  selected = 0;
  showGotIt = bottomSheet = false;
  scroll = 0;
  sheet = content = Rect{};
  contentHeight = 0;
  hits.clear();
  for (const WhatsNewEntry& e : entries) {
    WhatsNewCard c;
    char heading[96];
    L10nArg arg{"version", false, e.version.c_str(), 0};
    l10n_format(heading, sizeof heading, tr("Kelto {version}"), &arg, 1);
    c.heading = heading;
    c.title = e.title;
    c.lines = e.lines;
    c.isNew = e.isNew;
    c.inEnglish = e.inEnglish;
    // A release without a notice is treated as a fix release, and its row then reads "Fixes" in
    // place of its title.
    c.isFix = !e.notice;
    cards.push_back(std::move(c));
  }
  nameLinks();
  showGotIt = gotIt;
  // Opened as an announcement, the panel starts on the newest release that has a notice, even if a
  // fix release came after it. With no such entry the first stays selected.
  if (gotIt)
    for (size_t i = 0; i < entries.size(); ++i)
      if (entries[i].notice) {
        selected = uint32_t(i);
        break;
      }
  // With no entries the panel stays closed, so act can rely on there being at least one while it
  // is open.
  isOpen = !cards.empty();
}

// Cards and entries are parallel, so one index serves both. The store's generation is noted so
// that layout can tell when the names are out of date, and the old names are cleared because this
// runs again then.
void WhatsNewPanel::nameLinks() {
  linksNamedAt_ = help::DocStore::shared().generation();
  for (size_t i = 0; i < cards.size() && i < entries.size(); ++i) {
    cards[i].links.clear();
    for (const std::string& h : entries[i].help) cards[i].links.push_back(linkLabel(h));
  }
}

// Falls back to the first card when the selection is out of range; null only without cards.
const WhatsNewCard* WhatsNewPanel::shownCard() const {
  if (cards.empty()) return nullptr;
  return selected < cards.size() ? &cards[selected] : &cards[0];
}

// Returns what the caller has to do: 0 nothing, 1 the selection changed, 2 the panel closed, 3
// open pendingUrl, 4 open pendingHelpPath.
int WhatsNewPanel::act(uint8_t kind, uint32_t index) {
  if (!isOpen) return 0;
  switch (kind) {
    case kHitRow:
      // Choosing the card already shown changes nothing, so its scroll position is kept; another
      // card starts from the top.
      if (index < cards.size() && index != selected) {
        selected = index;
        scroll = 0;
        return 1;
      }
      return 0;
    case kHitLink: {
      const WhatsNewEntry& e = entries[selected < entries.size() ? selected : 0];
      if (index >= e.help.size()) return 0;
      // The section after '#' stays in the path here, though linkLabel drops it for the name.
      pendingHelpPath = "docs/" + e.help[index];
      return 4;
    }
    case kHitSite:
      pendingUrl = webNewsUrl(entries[selected < entries.size() ? selected : 0].version);
      return 3;
    case kHitClose:
    case kHitGotIt: isOpen = false; return 2;
    default: return 0;
  }
}

// A positive delta moves back towards the top. With 500 of content in a view of 300 the limit is
// 200, so a scroll of 180 and a delta of -50 end at 200. The sizes come from the last layout;
// before one the limit is 0. False means nothing moved.
bool WhatsNewPanel::scrollBy(float delta) {
  float limit = std::max(0.f, contentHeight - (content.bottom - content.top));
  float next = std::clamp(scroll - delta, 0.f, limit);
  if (next == scroll) return false;
  scroll = next;
  return true;
}

// Packs the state into fixed positions, so a new field needs its own bytes and a larger array.
// Card texts are not included; renamed links show up through linksNamedAt_.
uint64_t WhatsNewPanel::stateHash() const {
  uint8_t bytes[19];
  bytes[0] = isOpen;
  uint32_t n = uint32_t(cards.size());
  for (int i = 0; i < 4; ++i) bytes[1 + i] = uint8_t(n >> (8 * i));
  for (int i = 0; i < 4; ++i) bytes[5 + i] = uint8_t(selected >> (8 * i));
  bytes[9] = showGotIt;
  bytes[10] = bottomSheet;
  std::memcpy(bytes + 11, &scroll, 4);
  std::memcpy(bytes + 15, &linksNamedAt_, 4);
  return fnv1a64(std::string_view(reinterpret_cast<const char*>(bytes), sizeof bytes));
}

// A link's index counts within the card shown, a row's within all cards. An index out of range
// gives an empty label.
std::string WhatsNewPanel::elementLabel(uint8_t kind, uint32_t index) const {
  switch (kind) {
    case kHitRow: return index < cards.size() ? cards[index].heading : std::string();
    case kHitLink: {
      const WhatsNewCard* c = shownCard();
      return c && index < c->links.size() ? c->links[index] : std::string();
    }
    case kHitSite: return std::string(tr("Release notes on kelto.app")) + " ↗";
    case kHitGotIt: return tr("Got It");
    default: return tr("Close");
  }
}

// One pass with three uses: with neither `out` nor `d` it only measures, with `out` it adds hit
// areas, with `d` it paints. `h` is the running vertical position and must advance alike in each
// use, so steps that change it stay outside the drawing branches. Returns the height from `y`.
float WhatsNewPanel::layoutCards(const Painter& p, float x, float y, float w, std::vector<WhatsNewHit>* out,
                                 Painter* d, const WhatsNewStates* states) const {
  const WhatsNewCard* card = shownCard();
  if (!card) return 0;
  const bool t = p.touch;
  const float L = x + 20;
  float h = y + 14;
  FontSpec headingFont = uiFont(2, t), small = uiFont(5, t), body = uiFont(3, t), strong = uiStrongFont(t);
  const uint32_t* theme = p.theme;
  // Without a state callback the elements are drawn as idle.
  auto state = [&](uint8_t kind, uint32_t index) { return states ? (*states)(kind, index) : ElementState{}; };
  float hl = lineHeight(p, headingFont);
  if (d) {
    TextMetrics m = p.measureString(headingFont, card->heading.c_str());
    d->text(L, h + m.ascent, headingFont, 0, card->heading.c_str(), theme[kText]);
    if (card->isNew) drawBadge(*d, L + m.width + 8, h + hl / 2);
  }
  h += hl;
  if (card->inEnglish) {
    h += 2;
    if (d) d->text(L, h + p.measureString(small, "Ag").ascent, small, 0, tr("In English"), theme[kTextTertiary]);
    h += lineHeight(p, small);
  }
  if (!card->title.empty()) {
    h += 8;
    h += block(p, d, strong, card->title, L, h, w - 40, 2, theme[kText]);
  }
  const float bodyAscent = p.measureString(body, "Ag").ascent;
  for (const std::string& line : card->lines) {
    h += 8;
    // The bullet is a 4 by 4 square centred on half the ascent, which keeps it beside the first
    // line when the text wraps.
    if (d) d->list->rect(L + 2, h + bodyAscent / 2 - 2, L + 6, h + bodyAscent / 2 + 2, 0, theme[kAccent]);
    h += block(p, d, body, line, L + 14, h, w - 54, 3, theme[kTextSecondary]);
  }
  const float icon = byTouch(t, 15, 18);
  const float rowHeight = byTouch(t, 24, 44);
  if (!card->links.empty()) {
    float top = h + 10;
    for (size_t i = 0; i < card->links.size(); ++i) {
      float lw = p.measureString(strong, card->links[i].c_str()).width;
      // The area reaches 4 past the icon and text on both sides, and a long title is held to the
      // card's inner width.
      WhatsNewHit hit{kHitLink, uint32_t(i), L - 4, top, L + 4 + std::min(w - 40, icon + 6 + lw), top + rowHeight, 1};
      if (out) out->push_back(hit);
      if (d) {
        ElementState s = state(kHitLink, uint32_t(i));
        hoverGround(*d, hit, s);
        drawIcon(d->list, 27, L + icon / 2, top + rowHeight / 2, icon, theme[kAccentInk]);
        d->stringFitted(L + icon + 6, d->centredBaseline(strong, top, top + rowHeight), strong, card->links[i].c_str(),
                        x + w - 20, theme[kAccentInk]);
        if (s.focused) d->focusRing(hit.x0, hit.y0, hit.x1, hit.y1, 8);
      }
      top += rowHeight;
    }
    h = top;
  }
  h += 14;
  const float band = byTouch(t, 34, 44), bodyLine = lineHeight(p, body);
  for (size_t i = 0; i < cards.size(); ++i) {
    // The shown card is skipped by address, and the others keep their index in `cards`, which is
    // what act expects in a row's hit.
    if (&cards[i] == card) continue;
    const WhatsNewCard& c = cards[i];
    const float chevron = x + w - 20 - icon / 2;
    // Room is kept for the chevron and, on new releases, the badge. With x 0, width 360 and icon
    // 15, the chevron's centre is 332.5 and the text ends at 319 without a badge.
    float textEnd = chevron - icon / 2 - 6 - (c.isNew ? badgeWidth(p) + 6 : 0);
    const std::string subtitle = c.isFix ? tr("Fixes") : c.title;
    float headingWidth = p.measureString(strong, c.heading.c_str()).width;
    float oneLine = headingWidth + p.measureString(body, (" · " + subtitle).c_str()).width;
    std::vector<std::string> lines;
    float extra = 0;
    // When heading and subtitle do not fit on one line, the subtitle moves below the heading and
    // the row grows.
    if (L + oneLine > textEnd) {
      lines = wrapAndFit(p, body, subtitle.c_str(), textEnd - L, 4);
      // The wrapped lines start 4 above the band's lower edge, hence the 4 taken off: two lines of
      // 16 take 36 and add 32 to the row.
      extra = float(lines.size()) * (bodyLine + 2) - 4;
    }
    WhatsNewHit hit{kHitRow, uint32_t(i), x + 8, h, x + w - 8, h + band + extra, 1};
    if (out) out->push_back(hit);
    if (d) {
      ElementState s = state(kHitRow, uint32_t(i));
      hoverGround(*d, hit, s);
      d->list->rect(L, h, x + w - 20, h + 1, 0, theme[kSeparator]);
      drawIcon(d->list, 32, chevron, h + band / 2, icon, theme[kTextTertiary]);
      uint32_t sub = theme[kTextSecondary];
      // The subtitle's colour is adjusted against the ground hoverGround has just painted, at a
      // contrast of 4.5.
      if (s.hovered || s.pressed) sub = ensureContrast(sub, theme[s.pressed ? kFillHover : kFill], 4.5f);
      float base = d->centredBaseline(strong, h, h + band);
      d->stringFitted(L, base, strong, c.heading.c_str(), textEnd, theme[kText]);
      if (lines.empty()) {
        d->stringFitted(L + headingWidth, base, body, (" · " + subtitle).c_str(), textEnd, sub);
      } else {
        float ly = h + band - 4;
        for (const std::string& line : lines) {
          d->stringFitted(L, ly + p.measureString(body, "Ag").ascent, body, line.c_str(), textEnd, sub);
          ly += bodyLine + 2;
        }
      }
      if (c.isNew) drawBadge(*d, textEnd + 6, h + band / 2);
      if (s.focused) d->focusRing(hit.x0, hit.y0, hit.x1, hit.y1, 8);
    }
    h += band + extra;
  }
  return h - y + 6;
}

// The same sum as in layout, and the two must change together. The 24 is 12 above and 12 below the
// foot buttons. Content of 400 with 52 and 22 needs 498; if only 450 is available the panel takes
// that and the content scrolls.
float WhatsNewPanel::preferredHeight(const Painter& p, float width, float available) const {
  const float H = byTouch(p.touch, 52, 60), C = byTouch(p.touch, 22, 36);
  float needed = layoutCards(p, 0, 0, width, nullptr, nullptr, nullptr) + H + C + 24;
  return bottomSheet || needed > available ? available : needed;
}

void WhatsNewPanel::layout(const Painter& p, float x, float y, float width, float available) {
  // Help read after the panel opened names its links by their pages' titles.
  if (help::DocStore::shared().generation() != linksNamedAt_) nameLinks();
  const bool t = p.touch;
  const float H = byTouch(t, 52, 60), C = byTouch(t, 22, 36);
  contentHeight = layoutCards(p, 0, 0, width, nullptr, nullptr, nullptr);
  float needed = contentHeight + H + C + 24;
  float h = bottomSheet || needed > available ? available : needed;
  sheet = Rect{x, y, x + width, y + h};
  // The maximum keeps the content's height from going negative when little room is available.
  content = Rect{x, y + H, x + width, std::max(y + H, sheet.bottom - (C + 24))};
  // Limited again here because another card, a new width or renamed links can shrink the content
  // under an old scroll position.
  scroll = std::clamp(scroll, 0.f, std::max(0.f, contentHeight - (content.bottom - content.top)));
  hits.clear();
  const float side = byTouch(t, 28, 44), centre = y + byTouch(t, 26, 30);
  hits.push_back({kHitClose, 0, sheet.right - 8 - side, centre - side / 2, sheet.right - 8, centre + side / 2, 0});
  std::vector<WhatsNewHit> inside;
  layoutCards(p, x, content.top - scroll, width, &inside, nullptr, nullptr);
  // Hits not wholly inside the content area are left out, so a row cut off by scrolling cannot be
  // chosen under the header or foot. Half a pixel is allowed for rounding.
  for (const WhatsNewHit& hit : inside)
    if (hit.y0 >= content.top - 0.5f && hit.y1 <= content.bottom + 0.5f) hits.push_back(hit);
  const float row = sheet.bottom - (C + 24) + 12;
  // The buttons are moved outwards by their own padding, so that their labels and not their boxes
  // line up with the margin of 20. The style 2 must match the one draw uses.
  const float pad = buttonPadding(2, t, false);
  const std::string site = elementLabel(kHitSite, 0);
  float sw = p.buttonWidth(2, site.c_str(), false, false);
  hits.push_back({kHitSite, 0, x + 20 - pad, row, x + 20 - pad + sw, row + C, 0});
  if (showGotIt) {
    float gw = p.buttonWidth(2, tr("Got It"), false, false);
    float right = sheet.right - 20 + pad;
    hits.push_back({kHitGotIt, 0, right - gw, row, right, row + C, 0});
  }
}

void WhatsNewPanel::draw(Painter& p, const WhatsNewStates& states) const {
  const uint32_t* theme = p.theme;
  const Rect& r = sheet;
  p.shadow(r.left, r.top, r.right, r.bottom, 16);
  p.list->rect(r.left, r.top, r.right, r.bottom, 16, theme[kOverlay]);
  // A bottom sheet has square lower corners: the strip fills in the rounding, and the outline runs
  // 16 past the edge so that its lower curve falls below the sheet.
  if (bottomSheet) {
    p.list->rect(r.left, r.bottom - 16, r.right, r.bottom, 0, theme[kOverlay]);
    p.list->rectMarked(r.left, r.top, r.right, r.bottom + 16, 16, theme[kHairline]);
    float cx = (r.left + r.right) / 2;
    p.list->rect(cx - 18, r.top + 6, cx + 18, r.top + 11, 2.5f, theme[kTextTertiary]);
  } else {
    p.list->rectMarked(r.left, r.top, r.right, r.bottom, 16, theme[kHairline]);
  }
  const float H = byTouch(p.touch, 52, 60);
  for (const WhatsNewHit& h : hits) {
    if (h.inContent) continue;
    ElementState s = states ? states(h.kind, h.index) : ElementState{};
    // The title is drawn together with the close button because it has to end 8 before that
    // button's left edge.
    if (h.kind == kHitClose) {
      FontSpec font = uiFont(1, p.touch);
      p.stringFitted(r.left + 20, p.centredBaseline(font, r.top, r.top + H), font, whatsNewTitle(), h.x0 - 8,
                     theme[kText]);
      hoverGround(p, h, s);
      drawIcon(p.list, 13, (h.x0 + h.x1) / 2, (h.y0 + h.y1) / 2, byTouch(p.touch, 15, 18), theme[kTextSecondary]);
      if (s.focused) p.focusRing(h.x0, h.y0, h.x1, h.y1, 8);
    } else {
      p.button(h.x0, h.y0, h.x1, h.y1, 2, elementLabel(h.kind, h.index).c_str(), 0, s, false);
    }
  }
  p.list->rect(r.left, r.top + H - 1, r.right, r.top + H, 0, theme[kSeparator]);
  // The line above the foot appears only when the content is taller than its area, where text can
  // be cut off.
  if (contentHeight > content.bottom - content.top)
    p.list->rect(r.left, content.bottom - 1, r.right, content.bottom, 0, theme[kSeparator]);
}

// Uses the same origin as layout's hit pass, so what is painted lies under its hit areas. No clip
// is set here, so the caller has to confine the painting to `content`.
void WhatsNewPanel::drawContent(Painter& p, const WhatsNewStates& states) const {
  layoutCards(p, sheet.left, content.top - scroll, sheet.right - sheet.left, nullptr, &p, &states);
}

}  // namespace klu::home
