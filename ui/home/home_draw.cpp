// The home view's drawing: the retained layers of the page, the strip, the
// scrim and sheet, the browser's list and the scroll bar; the paint list
// replayed; and every actionable element drawn by its tag, cards first.
#include <algorithm>
#include <cmath>

#include "project/settings/palettes.h"
#include "support/fnv1a.h"
#include "ui/files/files_texts.h"
#include "ui/home/home_view.h"
#include "ui/icons/icons.h"
#include "ui/paint/painter.h"
#include "ui/paint/text_wrapping.h"
#include "ui/theme/theme_colours.h"
#include "ui/theme/ui_fonts.h"
#include "ui/view/hash_bytes.h"

namespace klu::home {

using files::byTouch;
using files::tr;

namespace {

// The alpha sits in the lowest byte, so the mask keeps the three colour bytes as they are. The
// factor scales the alpha the colour already has: 0xFFFFFFFF at 0.45 gives round(114.75) = 115, so
// 0xFFFFFF73. The clamp keeps a factor above 1 or below 0 from spilling into the colour bytes.
uint32_t withAlpha(uint32_t colour, float factor) {
  float a = std::round(float(colour & 0xFF) * factor);
  return (colour & 0xFFFFFF00u) | uint32_t(std::clamp(a, 0.f, 255.f));
}

// A cover with round corners, its alpha the factor of full.
void cover(CommandBuffer* list, Rect r, uint32_t id, float radius, float factor) {
  DrawCommand* d = list->image(r.left, r.top, r.right, r.bottom, id);
  d->radius = radius;
  d->colour = withAlpha(0xFFFFFFFFu, factor);
}

}  // namespace

// An id the model no longer holds gives null. The cover's generation goes along with the id
// because HomeModel::setItemCoverImage can replace the pixels under an unchanged id.
const KLUImage* HomeView::texture(unsigned id) {
  const CoverImage* cover = model.findCover(int32_t(id));
  if (!cover) return nullptr;
  return textures_.answer(id, cover->generation, cover, cover->pixels.data(), cover->width, cover->height);
}

// Each retained layer is requested with a key hashed from what its commands depend on, and its
// commands are recorded again only when the layer reports a change. A new input to the drawing
// must therefore reach the key, or the layer keeps its old picture. Page and sheet scrolling go
// through setLayerOffset instead, so they need no new recording.
void HomeView::draw(double) {
  // A revision other than the last one seen means the model's content has moved on. The refresh
  // comes first because the scroll, the rectangles and the layout count read below must belong to
  // the new content.
  if (model.revision() != seenRevision) {
    relayout = 1;
    refresh();
  }
  const float d = pageScroll();
  uint64_t pageKey = hashValue(kFnv1aOffsetBasis, layoutCount);
  pageKey = hashValue(pageKey, width);
  pageKey = hashValue(pageKey, height);
  pageKey = hashValue(pageKey, openSheetKind);
  pageKey = hashValue(pageKey, editingField);
  // Theme colours are written into the recorded commands, so a switch between dark and light has
  // to change the key.
  pageKey = hashValue(pageKey, dark);
  bool changed = false;
  // In save mode neither the page nor its strip is requested; only what lies above them is drawn.
  if (!saveMode) {
    CommandBuffer* page = layer(kLayerPage, hashValue(pageKey, stateKey(kLayerPage)), 0, nullptr, &changed);
    if (changed) drawGroup(page, kLayerPage);
    setLayerOffset(kLayerPage, 0, -d);
    if (stripRect.top < stripRect.bottom) {
      // The strip's rectangle is in page coordinates, so the clip is moved up by the page scroll:
      // a top of 300 with a scroll of 120 clips from 174. The margin of 6 leaves room for the
      // highlight that drawCard paints 5 outside a card.
      Rect clip{stripRect.left - 6, stripRect.top - 6 - d, stripRect.right + 6, stripRect.bottom + 6 - d};
      // The strip's own scroll is part of the key and not of the layer offset, so moving the strip
      // records it again, while scrolling the page only shifts it.
      uint64_t key = hashValue(hashValue(pageKey, stateKey(kLayerStrip)), stripScroll);
      CommandBuffer* strip = layer(kLayerStrip, key, 0, &clip, &changed);
      if (changed) drawGroup(strip, kLayerStrip);
      setLayerOffset(kLayerStrip, 0, -d);
    }
  }
  if (openSheetKind != kSheetNone) {
    // The scrim depends on the window size and the theme alone, so leaving out the page key lets
    // it survive layout changes and edits in the sheet.
    CommandBuffer* scrim = layer(kLayerScrim, hashValue(hashValue(hashValue(0, width), height), dark), 0, nullptr,
                                 &changed);
    if (changed) {
      // The theme's shadow colour keeps its hue and gets a fixed alpha: 140 of 255, about 55
      // percent, in dark mode and 82, about 32 percent, in light mode.
      uint32_t shade = (theme[kShadow] & 0xFFFFFF00u) | (dark ? 140u : 82u);
      scrim->rect(0, 0, width, height, 0, shade);
    }
    // Under a pinned footer nothing of the scrolled sheet shows.
    const bool pinned = footerRect.bottom > footerRect.top;
    // The clip reaches one unit into the footer, so the sheet and the footer drawn over it overlap
    // and leave no seam between them.
    const Rect above{0, 0, width, footerRect.top + 1};
    CommandBuffer* sheetList =
        layer(kLayerSheet, hashValue(pageKey, stateKey(kLayerSheet)), 0, pinned ? &above : nullptr, &changed);
    if (changed) drawGroup(sheetList, kLayerSheet);
    bool scrolls = openSheetKind == kSheetNewProject || openSheetKind == kSheetBrowser;
    // Only the new-project sheet moves as a whole. The browser's sheet stays in place, and its
    // rows scroll in their own layer, clipped to browserClip.
    setLayerOffset(kLayerSheet, 0, scrolls && openSheetKind == kSheetNewProject ? -scrollY : 0);
    if (openSheetKind == kSheetBrowser) {
      CommandBuffer* rows =
          layer(kLayerBrowserList, hashValue(pageKey, stateKey(kLayerBrowserList)), 0, &browserClip, &changed);
      if (changed) drawGroup(rows, kLayerBrowserList);
      setLayerOffset(kLayerBrowserList, 0, -scrollY);
    }
    if (pinned) {
      CommandBuffer* footer =
          layer(kLayerSheetFooter, hashValue(pageKey, stateKey(kLayerSheetFooter)), 0, nullptr, &changed);
      if (changed) drawGroup(footer, kLayerSheetFooter);
    }
  }
  if (whatsNewShown()) {
    // The panel has its own key, built from its state hash and the theme, so changes on the page
    // behind it do not touch it unless the layout count moves. Frame and content are separate
    // layers because only the content is clipped.
    const uint64_t panelKey = hashValue(whatsNew.stateHash(), dark);
    CommandBuffer* frameList =
        layer(kLayerWhatsNew, hashValue(hashValue(panelKey, stateKey(kLayerWhatsNew)), layoutCount), 0, nullptr, &changed);
    if (changed) drawWhatsNew(frameList, false);
    Rect clip = whatsNew.content;
    CommandBuffer* contentList = layer(
        kLayerWhatsNewContent, hashValue(hashValue(panelKey, stateKey(kLayerWhatsNewContent)), layoutCount), 0, &clip,
        &changed);
    if (changed) drawWhatsNew(contentList, true);
  }
  CommandBuffer* bar = frameLayer(kLayerScrollBar, 0, nullptr);
  // The content must be taller than the view: this hides a useless bar and also keeps h - c, the
  // divisor for the thumb's position, above zero.
  if (bar && height > 0 && height < contentHeight) {
    const bool browser = openSheetKind == kSheetBrowser;
    float trackTop = browser ? browserClip.top : 0;
    // The track is f long, and the scroll range is h - c. With f = c = 600 and h = 1800 the thumb
    // is 600 * 600 / 1800 = 200 long; at the full scroll of 1200 its top is at 400, so it ends
    // exactly at the track's end. In the browser the track is the list's clip, which is why f and
    // c are kept apart.
    float f = browser ? browserClip.bottom - browserClip.top : height;
    float c = height, h = contentHeight;
    float thumb = f * f / (f + h - c);
    float top = trackTop + (f - thumb) * scrollY / (h - c);
    float right = browser ? browserClip.right : width;
    bar->rect(right - 6, top + 2, right - 2, top + thumb - 2, 2, withAlpha(theme[kTextTertiary], 0.8f));
  }
}

// Called once for the frame and once for the content, each into its own layer. The panel draws
// itself, but it asks back through the callback for the state of its controls, which live in this
// view's element list.
void HomeView::drawWhatsNew(CommandBuffer* list, bool content) {
  Painter p(list, theme, measure, touch);
  // Kind and index are packed into the element's command: kind 2, index 5 is 2 * 65536 + 5 =
  // 131077. The code that creates the elements has to pack them the same way, or the lookup misses
  // and the control is drawn in the default state.
  WhatsNewStates states = [this](uint8_t kind, uint32_t index) {
    for (const Element& e : elements)
      if (e.tag == 39 && e.command == int(kind) * 65536 + int(index)) return elementState(e);
    return ElementState{};
  };
  if (content) whatsNew.drawContent(p, states);
  else whatsNew.draw(p, states);
}

// Records one layer from the bottom up: the backing for a sheet or footer, then the paint items of
// the group in list order, then its controls. Controls therefore cover paint items, and among
// paint items the later one lies on top.
void HomeView::drawGroup(CommandBuffer* list, int group) {
  Painter p(list, theme, measure, touch);
  if (group == kLayerSheet) {
    p.shadow(sheetRect.left, sheetRect.top, sheetRect.right, sheetRect.bottom, 16);
    list->rect(sheetRect.left, sheetRect.top, sheetRect.right, sheetRect.bottom, 16, theme[kOverlay]);
    list->rectMarked(sheetRect.left, sheetRect.top, sheetRect.right, sheetRect.bottom, 16, theme[kHairline]);
  } else if (group == kLayerSheetFooter) {
    // The sheet's bottom, with its rounded corners, under the footer that stays in sight.
    const Rect& r = footerRect;
    p.shadow(r.left, r.top, r.right, r.bottom, 16);
    list->rect(r.left, r.top, r.right, r.bottom, 16, theme[kOverlay]);
    // A square band over the top 16 units fills the two upper round corners, so only the bottom
    // ones stay round. The min keeps the band inside a footer lower than 16.
    list->rect(r.left, r.top, r.right, std::min(r.bottom, r.top + 16), 0, theme[kOverlay]);
  }
  for (const PaintItem& item : paintList) {
    if (item.layer != group) continue;
    // A negative colour is no theme index; it says that the item brings its own literal colour.
    uint32_t colour = item.colour < 0 ? item.literal : theme[item.colour];
    // This fades everything drawn with a colour. Images do not use the colour, so their case
    // passes the alpha to cover() itself.
    if (item.alpha < 1) colour = withAlpha(colour, item.alpha);
    const Rect& r = item.rect;
    switch (item.kind) {
      case PaintItem::kFill: list->rect(r.left, r.top, r.right, r.bottom, item.radius, colour); break;
      case PaintItem::kBorder: list->rectMarked(r.left, r.top, r.right, r.bottom, item.radius, colour); break;
      case PaintItem::kText:
        // Flag 8 asks for text fitted to a width. The limit is the left edge plus clipWidth; the
        // rectangle's right edge plays no part for text.
        if (item.textFlags & 8) p.stringFitted(r.left, r.top, item.font, item.text.c_str(), r.left + item.clipWidth, colour);
        else p.text(r.left, r.top, item.font, item.textFlags, item.text.c_str(), colour);
        break;
      // Some fields change meaning with the kind: for an icon the radius holds its size, for a
      // line the rectangle holds the two end points, and for an image the icon field holds the
      // cover id.
      case PaintItem::kIcon:
        drawIcon(list, uint8_t(item.icon), (r.left + r.right) / 2, (r.top + r.bottom) / 2, item.radius, colour);
        break;
      case PaintItem::kLine: list->line(r.left, r.top, r.right, r.bottom, 1, colour); break;
      case PaintItem::kImage: cover(list, r, uint32_t(item.icon), item.radius, item.alpha); break;
      default: break;
    }
  }
  // Elements with tag 0 get no drawing here, so a plain hit area can share a layer with visible
  // controls.
  for (const Element& e : elements)
    if (e.group == group && e.tag != 0) drawControl(p, e);
}

// The tag picks the look, and the element supplies rectangle, label, value and command. The state
// is a local copy, so cases may alter it for drawing without affecting the element.
void HomeView::drawControl(Painter& p, const Element& e) {
  ElementState s = elementState(e);
  const Rect& r = e.rect;
  CommandBuffer* list = p.list;
  const char* label = elements.text(e.label);
  switch (e.tag) {
    case 1: p.button(r.left, r.top, r.right, r.bottom, 0, label, titleButtonIcons ? 14 : 0, s, false); break;
    case 2: p.button(r.left, r.top, r.right, r.bottom, 1, label, titleButtonIcons ? 25 : 0, s, false); break;
    case 4:
    case 30: {
      // Hover wins over press: the pressed fill shows only while the element is pressed without
      // being hovered.
      if (s.hovered || s.pressed)
        list->rect(r.left, r.top, r.right, r.bottom, 8, theme[s.pressed && !s.hovered ? kFillPressed : kFillHover]);
      FontSpec font = uiFont(4, touch);
      p.text(r.left + 6, p.centredBaseline(font, r.top, r.bottom), font, 0, label, theme[kAccent]);
      float size = byTouch(touch, 10, 12);
      drawIcon(list, 32, r.right - 2 - size / 2, (r.top + r.bottom) / 2, size, theme[kAccent]);
      if (s.focused) p.focusRing(r.left, r.top, r.right, r.bottom, 8);
      break;
    }
    case 5:
    case 6:
    case 7:
    case 11:
    case 35: drawCard(p, e); break;
    case 8: p.button(r.left, r.top, r.right, r.bottom, 4, tr("Close"), 13, s, false); break;
    case 9:
    case 10:
    case 13:
    case 14:
      // A text field's tag doubles as its number in editingField. While it is being edited the
      // value is passed as empty, so the stored text is not drawn then.
      s.selected = editingField == e.tag;
      p.textField(r.left, r.top, r.right, editingField == e.tag ? "" : elements.text(e.valueText), label, "", s);
      break;
    case 12:
    case 15: {
      // The button is drawn without a label to get just its background. The content is then placed
      // by hand, starting at the same padding a button of style 1 uses.
      p.button(r.left, r.top, r.right, r.bottom, 1, "", 0, s, false);
      float x = r.left + buttonPadding(1, touch, false);
      if (e.tag == 15) {
        const Palette* palette = findPalette(setup.palette.c_str());
        float size = byTouch(touch, 10, 12), mid = (r.top + r.bottom) / 2;
        // At most 16 colours are shown, to bound the width. With a size of 10, four swatches
        // advance x by 4 * 11 = 44, and the gap of 8 puts the palette's name 52 to the right of
        // the padding.
        for (uint64_t i = 0; i < palette->count && i < 16; ++i) {
          list->rect(x, mid - size / 2, x + size, mid + size / 2, 2, palette->colours[i]);
          x += size + 1;
        }
        x += 8;
      }
      FontSpec font = uiFont(4, touch);
      p.text(x, p.centredBaseline(font, r.top, r.bottom), font, 0, elements.text(e.valueText), theme[kText]);
      drawIcon(list, 31, r.right - 14, (r.top + r.bottom) / 2, byTouch(touch, 10, 12), theme[kTextSecondary]);
      break;
    }
    case 25: {
      // The two segments are separate elements with tag 25, but one control. The one with command
      // 0 draws both, fetching the state of its partner with command 1, which draws nothing
      // itself. An index of -1 means that neither segment is hovered, pressed or focused.
      if (e.command != 0) break;
      const char* labels[] = {tr(".kelto File"), tr("Folder")};
      const Element* other = nullptr;
      for (const Element& o : elements)
        if (o.tag == 25 && o.command == 1) other = &o;
      ElementState so = other ? elementState(*other) : ElementState{};
      int hovered = s.hovered ? 0 : so.hovered ? 1 : -1, pressed = s.pressed ? 0 : so.pressed ? 1 : -1;
      int focusedSegment = s.focused ? 0 : so.focused ? 1 : -1;
      const float* m = uiMetrics(touch);
      p.segmented(r.left - 2, r.top - (m[4] - m[5]) / 2, labels, 2, saveAsFolder ? 1 : 0, hovered, pressed, false,
                  focusedSegment, sheetRect.right - r.left);
      break;
    }
    case 26: {
      const CardRecord* c = cardOf(e.id);
      if (!c) break;
      // The picture ends at pb, and the title gets the space from there to the element's bottom.
      // Highlight and focus ring surround only the picture.
      float pb = r.top + c->coverHeight;
      bool selected = e.flags & kElementSelected;
      if (selected) {
        ElementState sel = s;
        sel.selected = 1;
        p.controlFill(r.left - 4, r.top - 4, r.right + 4, pb + 4, 12, false, sel);
      } else if (s.hovered || s.pressed) {
        list->rect(r.left - 4, r.top - 4, r.right + 4, pb + 4, 12, theme[s.hovered ? kFillHover : kFillPressed]);
      }
      cover(list, Rect{r.left, r.top, r.right, pb}, uint32_t(c->coverId), 8, 1);
      list->rectMarked(r.left, r.top, r.right, pb, 8, theme[kHairline]);
      FontSpec font = uiFont(5, touch);
      float w = p.measureString(font, c->title.c_str()).width;
      p.text((r.left + r.right - w) / 2, p.centredBaseline(font, pb + 6, r.bottom), font, 0, c->title.c_str(),
             theme[selected ? kAccentInk : kText]);
      if (s.focused) p.focusRing(r.left, r.top, r.right, pb, 8);
      break;
    }
    case 27: p.button(r.left, r.top, r.right, r.bottom, 1, label, 23, s, false); break;
    case 28:
    case 29: {
      float radius = (r.bottom - r.top) / 2;
      FontSpec font = uiFont(4, touch), small = uiFont(5, touch);
      float base = p.centredBaseline(font, r.top, r.bottom);
      if (e.tag == 29) {
        list->rect(r.left, r.top, r.right, r.bottom, radius, theme[kFill]);
        // The chip's fill is first blended over the sheet's colour, so the contrast of 4.5 is
        // asked for against the colour that is actually seen behind the text.
        uint32_t ink = ensureContrast(theme[kTextSecondary], blendOver(theme[kFill], theme[kOverlay]), 4.5f);
        p.text(r.left + 14, base, font, 0, label, ink);
        float x = r.left + 14 + p.measureString(font, label).width + 6;
        p.text(x, base, small, 0, tr("in this starter"), ink);
      } else if (e.flags & kElementChecked) {
        ElementState sel = s;
        sel.selected = 1;
        p.controlFill(r.left, r.top, r.right, r.bottom, radius, false, sel);
        float size = byTouch(touch, 12, 14);
        drawIcon(list, 18, r.left + 14 + size / 2, (r.top + r.bottom) / 2, size, theme[kAccentInk]);
        p.text(r.left + 14 + size + 6, base, font, 0, label, theme[kAccentInk]);
      } else {
        list->rect(r.left, r.top, r.right, r.bottom, radius, theme[s.hovered ? kFillHover : kFill]);
        p.text(r.left + 14, base, font, 0, label, theme[kText]);
      }
      if (s.focused) p.focusRing(r.left, r.top, r.right, r.bottom, radius);
      break;
    }
    case 34: {
      FontSpec font = uiFont(5, touch);
      uint32_t colour = s.hovered ? withAlpha(theme[kAccent], 0.7f) : theme[kAccent];
      p.stringFitted(r.left, p.centredBaseline(font, r.top, r.bottom), font, label, r.right, colour);
      if (s.focused) p.focusRing(r.left, r.top, r.right, r.bottom, 8);
      break;
    }
    case 36:
    case 37: {
      // Half the width as radius makes a full circle when the element is square.
      float radius = (r.right - r.left) / 2;
      p.shadow(r.left, r.top, r.right, r.bottom, radius);
      uint32_t fill = theme[s.hovered ? kFillHover : (s.pressed ? kRaised : kOverlay)];
      list->rect(r.left, r.top, r.right, r.bottom, radius, fill);
      list->rectMarked(r.left, r.top, r.right, r.bottom, radius, theme[kSeparator]);
      // A font is packed into 64 bits: the upper half holds the bits of the size as a float, the
      // lower half the style.
      FontSpec font = (uint64_t(0x41900000u) << 32) | 1u;  // 18 px, style 1
      const char* glyph = e.tag == 36 ? "‹" : "›";
      float w = p.measureString(font, glyph).width;
      p.text((r.left + r.right - w) / 2, p.centredBaseline(font, r.top, r.bottom), font, 0, glyph, theme[kText]);
      if (s.focused) p.focusRing(r.left, r.top, r.right, r.bottom, radius);
      break;
    }
    // The state of tag 39 elements is read by drawWhatsNew, where the panel draws them. Without
    // this case they would fall through to the default and get a button painted on top.
    case 38:
    case 39: break;
    // Tags without a case of their own become plain buttons, with the command passed where the
    // other cases give the button's style.
    default: p.button(r.left, r.top, r.right, r.bottom, e.command, label, 0, s, false); break;
  }
}

// Paints from back to front: highlight, cover or its substitute, border, badge, focus ring, then
// the texts. A positive sideCoverWidth puts the cover at the left with the texts beside it;
// otherwise the cover spans the card and the texts go below.
void HomeView::drawCard(Painter& p, const Element& e) {
  const CardRecord* c = cardOf(e.id);
  if (!c) return;
  CommandBuffer* list = p.list;
  ElementState s = elementState(e);
  const Rect& r = e.rect;
  const bool onSheet = e.group == kLayerSheet || e.group == kLayerBrowserList;
  const float coverRight = c->sideCoverWidth > 0 ? r.left + c->sideCoverWidth : r.right;
  const float coverBottom = r.top + c->coverHeight;
  uint32_t titleColour = theme[kText], detailColour = theme[kTextSecondary];
  if (e.flags & kElementSelected) {
    ElementState sel = s;
    sel.selected = 1;
    p.controlFill(r.left - 5, r.top - 5, r.right + 5, r.bottom + 5, 16, false, sel);
    titleColour = theme[kAccentInk];
    detailColour = theme[kText];
  } else if (s.hovered || s.pressed) {
    uint32_t fill = theme[s.hovered ? kFillHover : kFillPressed];
    list->rect(r.left - 5, r.top - 5, r.right + 5, r.bottom + 5, 16, fill);
    // The hover fill can weaken the secondary text, so its colour is adjusted against the fill
    // blended over the real ground, which differs between sheet and page.
    detailColour = ensureContrast(detailColour, blendOver(fill, theme[onSheet ? kOverlay : kGround]), 4.5f);
  }
  if (e.tag == 7) {
    list->rect(r.left, r.top, coverRight, coverBottom, 12, theme[kSurface]);
    float size = byTouch(touch, 26, 30);
    drawIcon(list, 14, (r.left + coverRight) / 2, (r.top + coverBottom) / 2, size, theme[kAccent]);
  } else {
    float factor = (c->itemFlags & (kItemMissing | kItemDownloading | kItemUnreachable)) ? 0.45f : 1.f;
    // A card can still carry the id of a cover that dropCovers has removed, so the id alone is not
    // enough. Without a picture the title's initials stand on a plain tile.
    if (c->coverId && model.findCover(c->coverId)) {
      cover(list, Rect{r.left, r.top, coverRight, coverBottom}, uint32_t(c->coverId), 12, factor);
    } else {
      list->rect(r.left, r.top, coverRight, coverBottom, 12, withAlpha(theme[kRaised], factor));
      FontSpec big = uiFont(0, touch);
      std::string letters = initials(c->title);
      uint32_t ink = withAlpha(theme[kAccent], 0.55f);
      // When the accent, even at full strength, has a contrast below 3 on the tile, the accent ink
      // replaces the faded accent. The dimming factor is applied afterwards: an opaque accent goes
      // from 255 to 140 and, for a missing item, to 63.
      if (contrastRatio(theme[kAccent], theme[kRaised]) < 3) ink = theme[kAccentInk];
      float w = p.measureString(big, letters.c_str()).width;
      p.text((r.left + coverRight - w) / 2, p.centredBaseline(big, r.top, coverBottom), big, 0, letters.c_str(),
             withAlpha(ink, factor));
    }
  }
  list->rectMarked(r.left, r.top, coverRight, coverBottom, 12, theme[kHairline]);
  if (c->itemFlags & kItemUnsaved) {
    FontSpec badge = (uint64_t(0x41400000u) << 32) | 1u;  // 12 px, style 1
    const char* text = tr("Not saved");
    // The 16 added to the text's width is 8 of padding on each side. The badge is 22 high, so its
    // radius of 11 gives it fully round ends.
    float w = p.measureString(badge, text).width + 16;
    list->rect(r.left + 8, r.top + 8, r.left + 8 + w, r.top + 30, 11, theme[kOverlay]);
    list->rectMarked(r.left + 8, r.top + 8, r.left + 8 + w, r.top + 30, 11, theme[kSeparator]);
    p.text(r.left + 16, p.centredBaseline(badge, r.top + 8, r.top + 30), badge, 0, text, theme[kText]);
  }
  if (s.focused) p.focusRing(r.left, r.top, coverRight, coverBottom, 12);
  const float T = byTouch(touch, 17, 20), L = byTouch(touch, 15, 18);
  FontSpec small = uiFont(5, touch);
  if (c->sideCoverWidth > 0) {
    const float x = coverRight + byTouch(touch, 14, 16);
    FontSpec font = uiFont(2, touch);
    p.stringFitted(x, p.centredBaseline(font, r.top + 4, r.top + 4 + T), font, c->title.c_str(), r.right, titleColour);
    // The count is raised to at least 1 before the cast; a negative one would otherwise turn into
    // a huge unsigned number.
    std::vector<std::string> lines = wrapAndFit(p, small, c->detail.c_str(), r.right - x, unsigned(std::max(1, c->detailLines)));
    for (size_t i = 0; i < lines.size(); ++i) {
      // With T = 17 and L = 15 the first detail line starts at 4 + 17 + 8 = 29 below the card's
      // top and the second at 44.
      float top = r.top + 4 + T + 8 + float(i) * L;
      p.text(x, p.centredBaseline(small, top, top + L), small, 0, lines[i].c_str(), detailColour);
    }
    return;
  }
  FontSpec font = uiFont(4, touch);
  p.stringFitted(r.left, p.centredBaseline(font, coverBottom + 8, coverBottom + 8 + T), font, c->title.c_str(), r.right,
                 titleColour);
  if (c->detail.empty()) return;
  unsigned maxLines = c->tall ? 8 : (c->style == kCardGame ? (c->likeLink ? 1 : 2) : 1);
  // A tall starter card fills the height left under its title: with 100 below the cover, T = 17
  // and L = 15 that is (100 - 8 - 17) / 15 = 5 lines. The lower bound of 1 also guards the cast
  // when the title leaves no room.
  if (c->tall && c->style == kCardStarter) maxLines = unsigned(std::max(1.f, std::round((r.bottom - coverBottom - 8 - T) / L)));
  std::vector<std::string> lines = wrapAndFit(p, small, c->detail.c_str(), r.right - r.left, maxLines);
  for (size_t i = 0; i < lines.size(); ++i) {
    float top = coverBottom + 8 + T + float(i) * L;
    p.text(r.left, p.centredBaseline(small, top, top + L), small, 0, lines[i].c_str(), detailColour);
  }
}

}  // namespace klu::home
