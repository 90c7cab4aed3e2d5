// The New Project sheet and the frame, section headers and placing every
// home sheet shares.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "project/art/art_files.h"
#include "project/art/art_styles.h"
#include "project/packs/pack_registry.h"
#include "project/mechanics/mechanic_texts.h"
#include "project/settings/palettes.h"
#include "support/l10n/l10n.h"
#include "ui/files/files_texts.h"
#include "ui/home/home_view.h"
#include "ui/home/screen_presets.h"
#include "ui/paint/painter.h"
#include "ui/paint/text_wrapping.h"
#include "ui/theme/theme_colours.h"
#include "ui/theme/ui_fonts.h"

namespace klu::home {

using files::byTouch;
using files::tr;

namespace {

// Lays out the New Project sheet and holds the helpers that the home's sheets build on. A sheet is
// laid out from y 0 downwards: a frame with its title bar, then sections that move y on by the
// height they took. Placing comes last, when the height is known, and moves what was added since
// the sheet began to its final position. That works on index ranges of the element and paint
// lists, so a sheet's items must be appended in one unbroken run. The setup sheet reads its state
// from setup and its starters from the model.
const char* const kStyleNames[] = {"Pixel", "Generated", "1-bit", "Flat", "Placeholders"};

// Starts at 1 because 0 is also the answer for a style that matches nothing, so an unset or
// unknown style shows the first look as chosen. The number returned indexes kStyleNames.
int chosenStyle(const std::string& style) {
  for (unsigned s = 1; s < 5; ++s)
    if (style == art::styleId(s)) return int(s);
  return 0;
}

}  // namespace

// Centres the sheet across the view, rounded to whole units, and returns the y where the content
// starts, which is the title bar's height plus the padding. The vertical place is left at 0 for
// the caller to set once the content has been measured. sheetElement, when given, receives the
// index of the dialog element, which the other elements take as their parent.
float HomeView::layoutSheetFrame(Painter& p, float sheetWidth, const char* title, bool closeButton, int* sheetElement) {
  const bool t = touch;
  const float Hs = byTouch(t, 48, 60), P = sheetMetrics().padding;
  sheetRect.left = std::round((width - sheetWidth) / 2);
  sheetRect.right = sheetRect.left + sheetWidth;
  sheetRect.top = sheetRect.bottom = 0;
  // The dialog's rect spans just the title bar for now; the caller stretches its bottom when it
  // places the sheet.
  int sheet = addElement(-1, kLayerSheet, kRoleDialog, 0, 0, "home.sheet", title,
                         Rect{sheetRect.left, 0, sheetRect.right, Hs}, false, kElementModal, 0);
  if (sheetElement) *sheetElement = sheet;
  FontSpec font = uiFont(1, t);
  // The title's width leaves 44 free on the right for the close button, also on sheets that show
  // none.
  addText(kLayerSheet, sheetRect.left + P, p.centredBaseline(font, 0, Hs), font, title, kText, 0,
          sheetRect.right - P - 44 - (sheetRect.left + P));
  if (closeButton) {
    // The button reaches past the content's right edge by inset, into the padding.
    float size = byTouch(t, 28, 44), inset = byTouch(t, 6, 10);
    float right = sheetRect.right - P + inset, top = std::round((Hs - size) / 2);
    addElement(sheet, kLayerSheet, kRoleButton, 8, 0, "home.sheet.close", tr("Close"),
               Rect{right - size, top, right, top + size}, false, 0, kActionPress);
  }
  addShape(kLayerSheet, PaintItem::kFill, Rect{sheetRect.left, Hs - 1, sheetRect.right, Hs}, 0, kSeparator);
  return Hs + P;
}

// Draws a heading and, when given, a wrapped description under it, and returns the height used
// including the gap below. Callers add that to y to get the top of the section's content.
float HomeView::layoutSection(Painter& p, float x, float y, float width_, const char* title, const char* description) {
  const bool t = touch;
  FontSpec strong = uiStrongFont(t), small = uiFont(5, t);
  TextMetrics m = p.measureString(strong, title);
  addText(kLayerSheet, x, y + m.ascent, strong, title, kText);
  float h = std::ceil(m.ascent + m.descent);
  if (description) {
    uint32_t starts[8], lengths[8];
    unsigned lines = std::max(1u, wrapLines(p, small, description, width_, starts, lengths, 8));
    TextMetrics sm = p.measureString(small, "Ag");
    float line = std::ceil(sm.ascent + sm.descent);
    std::string text = description;
    // At most eight lines are drawn, the size of the two arrays.
    for (unsigned n = 0; n < lines && n < 8; ++n)
      addText(kLayerSheet, x, y + h + 3 + sm.ascent + float(n) * (line + 2), small, text.substr(starts[n], lengths[n]),
              kTextSecondary);
    // Counts the lines and the gaps of 2 between them. Two lines of 14 add 3 + 28 + 2 = 33 to the
    // heading's height.
    h += 3 + float(lines) * line + float(lines - 1) * 2;
  }
  return h + (t ? 8 : 6);
}

// Moves elements and paint items from the two given indices to the end of their lists. The ranges
// are open-ended, so it must run before anything that should stay put is appended. It adds to the
// present position, so a second call on the same items moves them again.
void HomeView::shiftSheet(int firstElement, size_t firstPaint, float offset) {
  for (uint32_t i = uint32_t(firstElement); i < elements.count(); ++i) {
    elements[i].rect.top += offset;
    elements[i].rect.bottom += offset;
  }
  for (size_t i = firstPaint; i < paintList.size(); ++i) {
    paintList[i].rect.top += offset;
    // A text item is moved by its top alone; its rect's bottom keeps its value.
    if (paintList[i].kind != PaintItem::kText) paintList[i].rect.bottom += offset;
  }
}

// Gives a laid out sheet its vertical place; bottom is its height measured from 0. A sheet that
// fits with the margin M above and below is centred, or put at the top in save mode. A taller one
// starts at M and scrolls, with its footer pinned to the view's bottom when one is given.
void HomeView::placeSheet(int firstElement, size_t firstPaint, float bottom, SheetFooter footer) {
  const float M = byTouch(touch, 32, 24);
  float offset;
  // With a height of 700 and M at 24, a sheet of 660 needs 708 and counts as tall, and
  // contentHeight becomes the same 708.
  const bool tall = bottom + 2 * M > height;
  if (tall) {
    offset = M;
    // Marks the footer's elements too; the loop further down clears them again.
    for (uint32_t i = uint32_t(firstElement); i < elements.count(); ++i) elements[i].scrolls = 1;
    contentHeight = bottom + offset + M;
  } else {
    offset = std::max(16.f, std::round((height - bottom) / 2));
    if (saveMode) offset = 0;
    contentHeight = height;
  }
  shiftSheet(firstElement, firstPaint, offset);
  if (tall && footer.element >= 0) {
    // The footer is drawn on a layer of its own that does not scroll, at the view's bottom.
    const float pinned = height - M - (bottom - footer.top);
    for (uint32_t i = uint32_t(footer.element); i < elements.count(); ++i) {
      elements[i].scrolls = 0;
      elements[i].group = kLayerSheetFooter;
    }
    for (size_t i = footer.paint; i < paintList.size(); ++i) paintList[i].layer = kLayerSheetFooter;
    // The footer has already moved by offset with the rest of the sheet, so that is taken off
    // here. In the same example it stands at 714 and moves by -108 to reach 606.
    shiftSheet(footer.element, footer.paint, pinned - (footer.top + offset));
    footerRect = Rect{sheetRect.left, pinned, sheetRect.right, height - M};
    elements.scrollBottom = pinned;
  }
  sheetRect.top = offset;
  sheetRect.bottom = offset + bottom;
  // The shift moved the title bar's rect with the dialog; this stretches it over the whole sheet.
  elements[uint32_t(firstElement)].rect.bottom = sheetRect.bottom;
}

// Works down the sheet section by section: name, starters, details of the chosen starter, looks,
// palette and screen side by side, mechanics, footer. What setup holds decides which parts appear,
// so the sheet's height can change from one layout to the next.
void HomeView::layoutSetupSheet(Painter& p) {
  const bool t = touch, mac = homePlatform == 0;
  const SheetMetrics sm = sheetMetrics();
  const float P = sm.padding, Sg = byTouch(t, 18, 22), field = uiMetrics(t)[11], B = uiMetrics(t)[0];
  const float Cg = byTouch(t, 12, 14), Dp = byTouch(t, 12, 14), Ag = byTouch(t, 10, 12);
  // Taken before the frame is added, so that placing the sheet moves the frame's paint items as
  // well.
  const size_t firstPaint = paintList.size();
  int sheet = -1;
  float y = layoutSheetFrame(p, std::min(width - 32, byTouch(t, 720, 760)), tr("New Project"), !mac, &sheet);
  const float L = sheetRect.left + P, R = sheetRect.right - P, W = R - L;
  FontSpec small = uiFont(5, t), body = uiFont(3, t), label = uiFont(4, t);

  y += layoutSection(p, L, y, W, tr("Name"), nullptr);
  int nameField = addElement(sheet, kLayerSheet, kRoleTextField, 10, 0, "home.setup.name", tr("Name"),
                             Rect{L, y, R, y + field}, false, 0, kActionPress | kActionFocus);
  elements.setText(nameField, setup.name.c_str());
  // Focus goes to the name field on the first layout of this sheet only. Without the check, each
  // new layout would pull the focus back from another field.
  if (sheetFocused != kSheetNewProject) {
    focusId = elements[uint32_t(nameField)].id;
    sheetFocused = kSheetNewProject;
  }
  y += field + Sg;

  y += layoutSection(p, L, y, W, tr("Start from"), nullptr);
  const std::vector<HomeItem>& starters = model.items(kStartersList);
  const float sheetWidth = sheetRect.right - sheetRect.left;
  // Five columns need both nine starters and a sheet at least 720 wide; otherwise there are four.
  const int columns = starters.size() >= 9 && sheetWidth >= 720 ? 5 : 4;
  // With W 672, a gap of 12 and five columns this is (672 - 48) / 5 = 124.8, floored to 124 so the
  // row can't overflow. The 16:9 cover is then 70 high.
  const float wc = std::floor((W - float(columns - 1) * Cg) / float(columns));
  const float cover = std::round(wc * 9 / 16);
  // The most lines a starter's verb label wraps to at this card width, from 1 to 4. One value
  // serves the whole grid, so rows stay the same height whichever card has the longest label.
  unsigned nv = 1;
  for (const HomeItem& item : starters)
    if (const Starter* s = model.findStarter(item.key)) {
      std::string verb = verbLabel(s->verb);
      uint32_t st[8], ln[8];
      if (!verb.empty()) nv = std::max(nv, std::min(4u, wrapLines(p, small, verb.c_str(), wc, st, ln, 8)));
    }
  const float rowHeight = cover + 8 + sm.titleLine + float(nv) * sm.detailLine + Cg;
  for (size_t k = 0; k < starters.size(); ++k) {
    const Starter* s = model.findStarter(starters[k].key);
    // Column and row come from the remainder and the quotient. With five columns, k = 7 lands in
    // the third column of the second row.
    float x = L + float(k % size_t(columns)) * (wc + Cg), cy = y + float(k / size_t(columns)) * rowHeight;
    // A starter that the catalogue doesn't hold still gets a card, with the list item's title and
    // no verb.
    int e = addCard(p, kCardSetupStarter, kStartersList, int(k), kLayerSheet, false, x, cy, wc,
                    s ? starterTitle(*s) : starters[k].title, s ? verbLabel(s->verb) : "", starterCover(starters[k]),
                    0, "home.setup.starter." + starters[k].key, sheet, 0);
    if (nv >= 2) {
      // Changes the record of the card just added, so it must directly follow addCard.
      cards.back().tall = true;
      elements[uint32_t(e)].rect.bottom += float(nv - 1) * sm.detailLine;
    }
  }
  // Rounds the row count up: nine starters in five columns give (9 + 4) / 5 = 2 rows. The gap
  // after the last row is taken off again.
  if (!starters.empty()) y += float((starters.size() + size_t(columns) - 1) / size_t(columns)) * rowHeight - Cg;
  y += 12;

  // The list item and the catalogue entry are looked up apart, and either can be absent. The panel
  // needs the item; the guide, chips and link inside it also need the catalogue entry.
  const HomeItem* chosen = nullptr;
  for (const HomeItem& item : starters)
    if (item.key == setup.starter) chosen = &item;
  const Starter* starter = model.findStarter(setup.starter);
  if (chosen) {
    // Remembers where the panel's paint begins. Its background can't be added yet because its
    // height depends on the text that follows.
    const size_t panelPaint = paintList.size();
    const float panelTop = y, l = L + Dp, r = R - Dp;
    float descRight = r, guideBottom = panelTop + Dp;
    if (starter && !starter->guideSteps.empty()) {
      // The guide takes the part of the panel to the right of 60 % of its inner width, and the
      // description is narrowed to end where that part starts.
      const float g = std::floor(l + (r - l) * 0.6f), Si = byTouch(t, 12, 14);
      addShape(kLayerSheet, PaintItem::kIcon, Rect{g + 16, panelTop + Dp + 2, g + 16 + Si, panelTop + Dp + 2 + Si}, Si,
               kTextSecondary, 1, 27);
      FontSpec strong = uiStrongFont(t);
      addText(kLayerSheet, g + 16 + Si + 6, p.centredBaseline(strong, panelTop + Dp, panelTop + Dp + Si + 4), strong,
              tr("Guide"), kText);
      float gy = panelTop + Dp + Si + 10;
      for (size_t n = 0; n < starter->guideSteps.size(); ++n) {
        std::string step = std::to_string(n + 1) + ". " +
                           l10n_text(starter->guideSteps[n].c_str());
        gy += addWrappedText(p, kLayerSheet, g + 16, gy, r - g - 16, small, step, kText) + 4;
      }
      guideBottom = gy;
      descRight = g;
    }
    float dy = panelTop + Dp;
    // The catalogue's description comes first; the list item's detail stands in when the entry is
    // missing or has none.
    std::string description = starter && !starter->description.empty() ? starter->description : chosen->detail;
    if (!description.empty()) {
      dy += addWrappedText(p, kLayerSheet, l, dy, descRight - l,
                           body, l10n_text(description.c_str()), kText) +
            8;
    }
    const float chipHeight = byTouch(t, 22, 26);
    if (starter) {
      float cx = l;
      // Draws one chip at cx and moves cx on by its width and a gap of 8, so the order of the
      // calls is the order on screen. Icon 0 means no icon and reserves no room for one.
      auto chip = [&](int icon, const std::string& text, bool selected) {
        float room = icon ? (t ? 19.f : 17.f) : 0.f;
        float w = 10 + room + std::ceil(p.measureString(small, text.c_str()).width) + 10;
        addShape(kLayerSheet, PaintItem::kFill, Rect{cx, dy, cx + w, dy + chipHeight}, chipHeight / 2,
                 selected ? kAccentTint : kFill);
        if (selected) addShape(kLayerSheet, PaintItem::kBorder, Rect{cx, dy, cx + w, dy + chipHeight}, chipHeight / 2, kAccentOutline);
        if (icon) {
          float size = t ? 14.f : 12.f, c = cx + 10 + room / 2 - 2.5f;
          addShape(kLayerSheet, PaintItem::kIcon,
                   Rect{c - size / 2, dy + chipHeight / 2 - size / 2, c + size / 2, dy + chipHeight / 2 + size / 2},
                   size, kTextSecondary, 1, icon);
        }
        addText(kLayerSheet, cx + 10 + room, p.centredBaseline(small, dy, dy + chipHeight), small, text,
                selected ? kAccentInk : kText);
        cx += w + 8;
      };
      std::string controls = controlsLabel(starter->controls);
      if (!controls.empty())
        chip(starter->controls == "one-button" ? 40 : starter->controls == "touch" ? 39 : 38, controls, false);
      if (starter->goodFirst) chip(0, goodFirstLabel(), true);
      if (starter->lines >= 1) {
        char text[96];
        L10nArg arg{"count", true, "", starter->lines};
        // The plural form is looked up by the number of lines, since languages differ in how many
        // forms they have.
        l10n_format(text, sizeof text,
                    l10n_lookup_plural(fnv1a64("{count} lines to read"), "{count} lines to read",
                                       "{count} lines to read", uint64_t(starter->lines)),
                    &arg, 1);
        addText(kLayerSheet, cx + 2 - 8, p.centredBaseline(small, dy, dy + chipHeight), small, text, kText);
      }
    }
    dy += chipHeight;
    if (starter && !starter->counterpart.empty())
      if (const HomeItem* game = model.findItem(kGamesList, starter->counterpart.c_str())) {
        char text[300];
        L10nArg arg{"title", false, game->title.c_str(), 0};
        l10n_format(text, sizeof text, tr("Play the finished one: {title}"), &arg, 1);
        float w = std::ceil(p.measureString(label, text).width) + 18;
        Rect link{l - 6, dy + 8, l + w, dy + 8 + byTouch(t, 24, 32)};
        addElement(sheet, kLayerSheet, 18, 30, 0, "home.setup.finished", text, link, false, 0, kActionPress);
        dy = link.bottom;
      }
    // The panel ends below whichever is longer, the guide or the description column.
    float panelBottom = std::max(guideBottom, dy) + Dp;
    PaintItem ground;
    ground.kind = PaintItem::kFill;
    ground.layer = kLayerSheet;
    ground.colour = kFill;
    ground.rect = Rect{L, panelTop, R, panelBottom};
    ground.radius = 12;
    // Inserted before the panel's own items so that it is painted beneath them. This moves later
    // paint indices up by one; firstPaint lies before that point and stays right, and the footer's
    // index is taken afterwards.
    paintList.insert(paintList.begin() + long(panelPaint), ground);
    y = panelBottom + Sg;
  }

  const int style = chosenStyle(setup.style);
  // A heading over no looks at all (an empty role list, or no style drawn yet) would only puzzle.
  int32_t previews[5] = {};
  bool any = false;
  for (unsigned s = 0; starter && s < 5; ++s) {
    // A preview of 0 means there is no picture for that style. Without a catalogue entry the loop
    // doesn't run, so the section is left out.
    previews[s] = artPreview(*starter, s, setup.palette, setup.seed);
    any = any || previews[s] != 0;
  }
  if (any) {
    y += layoutSection(p, L, y, W, tr("Art"), tr("The same game in five looks"));
    // The width is always a fifth of the row, even when fewer previews exist.
    const float tile = std::floor((W - 4 * Ag) / 5), pic = std::round(tile * 9 / 16);
    float x = L;
    for (unsigned s = 0; s < 5; ++s) {
      const int32_t preview = previews[s];
      // Skipped before x moves on, so a missing look leaves no hole between its neighbours.
      if (!preview) continue;
      int e = addElement(sheet, kLayerSheet, 9, 26, int(s), (std::string("home.setup.art.") + art::styleId(s)).c_str(),
                         tr(kStyleNames[s]), Rect{x, y, x + tile, y + pic + 6 + sm.titleLine}, false,
                         int(s) == style ? uint32_t(kElementSelected) : 0u, kActionPress);
      // These tiles don't go through addCard, so the card record is filled here and tied to the
      // element by its id.
      CardRecord record;
      record.elementId = elements[uint32_t(e)].id;
      record.style = kCardSetupStarter;
      record.title = tr(kStyleNames[s]);
      record.coverId = preview;
      record.coverHeight = pic;
      cards.push_back(std::move(record));
      x += tile + Ag;
    }
    y += pic + 6 + sm.titleLine + 8;
    if (style == int(art::kStyleGenerated)) {
      char text[160];
      // A named string, because args keeps a pointer into its characters until the text is
      // formatted.
      const std::string seed = std::to_string(setup.seed);
      L10nArg args[2] = {{"style", false, art::styleName(art::kStyleGenerated), 0}, {"seed", false, seed.c_str(), 0}};
      l10n_format(text, sizeof text, tr("{style} · seed {seed}"), args, 2);
      addText(kLayerSheet, L, p.centredBaseline(small, y, y + B), small, text, kTextSecondary);
      const float x0 = L + std::ceil(p.measureString(small, text).width) + 12;
      const float w = std::ceil(p.buttonWidth(1, tr("Another"), true, false));
      addElement(sheet, kLayerSheet, kRoleButton, 27, 1, "home.setup.art.another", tr("Another"),
                 Rect{x0, y, x0 + w, y + B}, false, 0, kActionPress);
      y += B + 4;
    }
    // The 8 was already added below the tiles. With Sg at 18, the plain case adds 8 + 10, one full
    // section gap.
    y += Sg - 8;
  }

  // Palette and screen share the width as two equal columns with 24 between them. Each keeps its
  // own bottom so that the next section can start below the longer one.
  const float u = std::floor((W - 24) / 2);
  float leftBottom = y, rightBottom = y;
  // Style 4, Placeholders, offers no palette and leaves the left column empty. Style 2, 1-bit, has
  // the same button under another heading.
  if (style != 4) {
    float cy = y + layoutSection(p, L, y, u, style == 2 ? tr("Colours") : tr("Palette"),
                                 tr("The art is drawn in its colours, and so is what you draw"));
    const Palette* palette = findPalette(setup.palette.c_str());
    // Room for at most 16 swatches: at 11 each, a palette of 8 takes 88 and one of 40 takes 176.
    // The button is also capped at the column's width.
    float swatches = byTouch(t, 11, 13) * float(std::min<uint64_t>(palette->count, 16));
    float w = std::min(u, swatches + 8 + std::ceil(p.buttonWidth(1, palette->name, false, false)) + 22);
    int e = addElement(sheet, kLayerSheet, kRoleButton, 15, 0, "home.setup.palette", tr("Palette"),
                       Rect{L, cy, L + w, cy + B}, false, 0x08, kActionPress);
    elements.setText(e, palette->name);
    leftBottom = cy + B;
  }
  {
    const float x = L + u + 24;
    float cy = y + layoutSection(p, x, y, u, tr("Screen"), tr("Game pixels, scaled up to fit any screen"));
    uint32_t count = 0;
    const ScreenPreset* presets = screenPresets(&count);
    // An index past the custom preset means no preset was picked, so it is found from the width
    // and height instead.
    uint32_t preset = setup.screenIndex <= kCustomScreenPreset
                          ? setup.screenIndex
                          : screenPresetIndex(uint32_t(setup.width), uint32_t(setup.height));
    char text[160];
    // A preset without a width of its own is shown as custom. The numbers come from setup, not
    // from the preset table.
    if (preset < count && presets[preset].width)
      std::snprintf(text, sizeof text, "%s · %d × %d", l10n_text(presets[preset].name),
                    setup.width, setup.height);
    else
      std::snprintf(text, sizeof text, "%s", tr("Custom"));
    float w = std::min(u, std::ceil(p.buttonWidth(1, text, false, false)) + 22);
    int e = addElement(sheet, kLayerSheet, kRoleButton, 12, 0, "home.setup.screen", tr("Screen"),
                       Rect{x, cy, x + w, cy + B}, false, 0x08, kActionPress);
    elements.setText(e, text);
    rightBottom = cy + B;
    // The custom choice adds two number fields under the button, which makes this column taller.
    if (preset == kCustomScreenPreset) {
      const float fw = byTouch(t, 72, 92), fy = rightBottom + 8;
      char number[16];
      std::snprintf(number, sizeof number, "%d", setup.width);
      int wf = addElement(sheet, kLayerSheet, kRoleTextField, 13, 0, "home.setup.width", tr("Width"),
                          Rect{x, fy, x + fw, fy + field}, false, 0, kActionPress | kActionFocus);
      elements.setText(wf, number);
      float tx = x + fw + 6;
      addText(kLayerSheet, tx, p.centredBaseline(label, fy, fy + field), label, "×", kTextSecondary);
      float hx = tx + std::ceil(p.measureString(label, "×").width) + 6;
      std::snprintf(number, sizeof number, "%d", setup.height);
      int hf = addElement(sheet, kLayerSheet, kRoleTextField, 14, 0, "home.setup.height", tr("Height"),
                          Rect{hx, fy, hx + fw, fy + field}, false, 0, kActionPress | kActionFocus);
      elements.setText(hf, number);
      rightBottom = fy + field;
    }
  }
  y = std::max(leftBottom, rightBottom) + Sg;

  if (starter) {
    struct Chip {
      std::string id, name;
      // Tag 29 marks a mechanic that is part of the starter, tag 28 one that can be switched. For
      // tag 28, value is the index in the starter's include list.
      int tag, value;
      bool included;
    };
    std::vector<Chip> chips;
    // Listed only when the mechanic is optional and the packs have it; an id that isn't found gets
    // no chip.
    for (const std::string& id : starter->mechanics)
      if (isOptionalMechanic(id))
        if (mechanics::Mechanic* m = packs::findMechanic(id)) chips.push_back({id, mechanics::localizedText(*m), 29, 0, true});
    for (size_t k = 0; k < starter->include.size(); ++k) {
      // A mechanic the starter has already shows once, as part of it.
      const std::string& id = starter->include[k];
      if (std::any_of(chips.begin(), chips.end(), [&](const Chip& c) { return c.tag == 29 && c.id == id; })) continue;
      if (mechanics::Mechanic* m = packs::findMechanic(id)) {
        // The switch's state comes from setup.include, which holds the ids the person has chosen
        // so far.
        bool in = std::find(setup.include.begin(), setup.include.end(), starter->include[k]) != setup.include.end();
        chips.push_back({starter->include[k], mechanics::localizedText(*m), 28, int(k), in});
      }
    }
    if (!chips.empty()) {
      y += layoutSection(p, L, y, W, tr("Include"), tr("Mechanics, added as code you can read"));
      const float chipHeight = byTouch(t, 28, 40);
      float cx = L;
      bool rowStart = true;
      for (const Chip& c : chips) {
        float w = 14 + std::ceil(p.measureString(label, c.name.c_str()).width) + 14;
        // Fixed chips make room for their note, and switched-on ones for a little extra width, so
        // switching a chip can move those after it.
        if (c.tag == 29) w += std::ceil(p.measureString(small, tr("in this starter")).width) + 6;
        else if (c.included) w += byTouch(t, 18, 20);
        // Wraps to a new row when the chip would pass the right edge. The first chip never wraps,
        // since that would leave an empty row above it.
        if (cx + w > R && !rowStart) {
          cx = L;
          y += chipHeight + 8;
        }
        int e = addElement(sheet, kLayerSheet, kRoleButton, c.tag, c.value, ("home.setup.include." + c.id).c_str(),
                           c.name.c_str(), Rect{cx, y, cx + w, y + chipHeight}, false,
                           c.tag == 29 ? 0x07u : (0x02u | (c.included ? 0x04u : 0u)),
                           c.tag == 29 ? 0 : kActionPress | kActionToggle);
        if (c.tag == 29) elements.setText(e, tr("in this starter"));
        cx += w + 8;
        rowStart = false;
      }
      y += chipHeight + Sg;
    }
  }

  // Taken before the separator and buttons are added, so that both belong to the footer that
  // placeSheet may pin. Taking it later would leave the separator scrolling with the content.
  const SheetFooter pinned{int(elements.count()), paintList.size(), y};
  addShape(kLayerSheet, PaintItem::kFill, Rect{sheetRect.left, y, sheetRect.right, y + 1}, 0, kSeparator);
  const float footer = y + P - 4;
  float buttonsWidth;
  // On the Mac the sheet has a Cancel button in place of the frame's close button.
  if (mac) {
    const int tags[] = {17, 16}, styles[] = {1, 0};
    const char* labels[] = {tr("Cancel"), tr("Create")};
    addSheetButtons(p, footer, tags, labels, styles, 2);
    // Measured with the same labels and styles as the buttons, plus the gap of 10 between the two,
    // so that the note beside them gets the width that is left.
    buttonsWidth = std::ceil(p.buttonWidth(1, labels[0], false, false)) +
                   std::ceil(p.buttonWidth(0, labels[1], false, false)) + 10;
  } else {
    const int tags[] = {16}, styles[] = {0};
    const char* labels[] = {tr("Create")};
    addSheetButtons(p, footer, tags, labels, styles, 1);
    buttonsWidth = std::ceil(p.buttonWidth(0, labels[0], false, false));
  }
  float note = addWrappedText(p, kLayerSheet, L, footer + 2, W - buttonsWidth - 10 - 16, small, tr("Opens unsaved."),
                              kTextSecondary);
  // The footer is as high as the taller of the note and the buttons, so a note that wraps to
  // several lines still fits.
  placeSheet(sheet, firstPaint, footer + std::max(note, B) + P, pinned);
}

}  // namespace klu::home
