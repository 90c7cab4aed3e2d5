// The settings sheet's drawing: the display list and the elements into
// retained layers (background, sidebar, content, header), each rebuilt only
// when its key moves, and the fading flash of a revealed row.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "project/app_settings/app_settings.h"
#include "support/fnv1a.h"
#include "ui/account/account_surface.h"
#include "ui/commands/command_table.h"
#include "ui/commands/shortcuts.h"
#include "ui/publish/publish_client.h"
#include "ui/icons/icons.h"
#include "ui/paint/painter.h"
#include "ui/settings/settings_sheet.h"
#include "ui/settings/settings_texts.h"
#include "ui/theme/theme_colours.h"
#include "ui/theme/ui_fonts.h"
#include "ui/view/hash_bytes.h"

namespace klu {

namespace {

// Colours keep alpha in their low byte, and the factor scales that alpha instead of replacing it,
// so a colour that is already translucent gets fainter. For 0x336699FF and 0.5 the product is
// 127.5, which rounds to 128 and gives 0x33669980. Clamping the factor keeps the result within one
// byte, so it cannot spill into the colour bits.
uint32_t withAlpha(uint32_t colour, float factor) {
  const float a = float(colour & 0xFF) * std::clamp(factor, 0.0f, 1.0f);
  return (colour & 0xFFFFFF00u) | uint32_t(std::lround(a));
}

// A piece of a text in the font.
void textPiece(CommandBuffer* list, float x, float y, FontSpec font, const char* text, uint32_t length,
               uint32_t colour) {
  // The length is passed along in bytes, so a piece can be a slice from the middle of a longer
  // string with no terminator after it.
  list->textN(x, y, fontStyle(font), fontSize(font), 0, text, length, colour);
}

}  // namespace

float SettingsSheet::revealOpacity() const {
  if (revealedKey.empty() || revealStart < 0) return revealedKey.empty() ? 0 : 1;
  const double t = lastFrameTime - revealStart;
  if (t >= 3) return 0;
  return t <= 2.5 ? 1.0f : float(1 - (t - 2.5) * 2);
}

// Adds the comparison itself, 0 or 1, for each hit. The sidebar uses the sum both as the count it
// prints and to decide whether a section's row is dimmed.
unsigned SettingsSheet::hitsInSection(int s) const {
  unsigned n = 0;
  for (const SettingsSearchHit& h : results) n += h.section == s;
  return n;
}

// Settles state first (account answer, frame time, end of the flash), then goes through the layers
// from back to front. Each layer hashes what its drawing depends on, and the drawing code runs
// when layer() reports a change. Anything new that a layer's drawing reads must therefore go into
// its key, or the old picture stays on screen.
void SettingsSheet::draw(double time) {
  // An answer from the service shows at once.
  if (accountShownChanged()) {
    // The same pass as any new layout, so a section that grew shorter (signed out) is not left scrolled past its end.
    relayout = 1;
    refresh();
  }
  // Stored before the content layer is keyed, because revealOpacity() below reads it.
  lastFrameTime = time;
  if (!revealedKey.empty()) {
    // The clock starts at the first frame that sees the key, not when the key was set, so a slow
    // layout or a late frame does not eat into the flash.
    if (revealStart < 0) revealStart = time;
    if (time - revealStart >= 3) {
      revealedKey.clear();
      // Clearing the key changes what the rows show, so both flags are raised for a following
      // pass.
      relayout = redraw = 1;
    }
  }
  bool changed = false;
  // Background.
  uint64_t key = hashValue(kFnv1aOffsetBasis, layoutCount);
  key = hashValue(key, width);
  key = hashValue(key, height);
  key = hashValue(key, headerHeight);
  key = hashValue(key, sidebarWidth);
  key = hashValue(key, cardMode);
  // The background has no element state in its key: it depends on geometry and card mode alone, so
  // hovering or scrolling does not rebuild it through this key.
  CommandBuffer* list = layer(1, key, 0, nullptr, &changed);
  if (changed) {
    Painter p(list, theme, measure, touch);
    const Rect& c = cardRect;
    const float radius = cardMode ? 16 : 0;
    if (cardMode) {
      // In card mode the view around the card is dimmed first, then the shadow, then the card's
      // surface, since later commands paint over earlier ones.
      list->rect(0, 0, width, height, 0, 0x00000066u);
      p.shadow(c.left, c.top, c.right, c.bottom, 16);
    }
    list->rect(c.left, c.top, c.right, c.bottom, radius, theme[kSurface]);
    if (sidebarWidth > 0) {
      const float top = c.top + headerHeight;
      list->rect(c.left, top, c.left + sidebarWidth, c.bottom, radius, theme[kGround]);
      // The fill above rounds all four of its corners to suit the card's outline. This square
      // fill, starting one radius (16) in from the left, fills the right-hand corners again so the
      // sidebar meets its separator with a straight edge.
      if (cardMode) list->rect(c.left + 16, top, c.left + sidebarWidth, c.bottom, 0, theme[kGround]);
      list->line(c.left + sidebarWidth, top, c.left + sidebarWidth, c.bottom, 1, theme[kSeparator]);
    }
    // The outline comes last so that the surface and sidebar fills do not cover it.
    if (cardMode) list->rectMarked(c.left, c.top, c.right, c.bottom, 16, theme[kHairline]);
  }
  // Sidebar.
  if (sidebarWidth > 0) {
    key = hashValue(kFnv1aOffsetBasis, stateKey(2));
    key = hashValue(key, layoutCount);
    // The selected row is found by comparing tags with section, so a change of section has to move
    // this key.
    key = hashValue(key, section);
    list = layer(2, key, 0, nullptr, &changed);
    if (changed) {
      Painter p(list, theme, measure, touch);
      drawSidebar(p);
    }
  }
  // Content.
  const float flash = revealOpacity();
  key = hashValue(kFnv1aOffsetBasis, stateKey(3));
  key = hashValue(key, layoutCount);
  key = hashValue(key, sliderDrag);
  key = hashValue(key, selectedResult);
  // The flash is cut into steps of 1/32 for the key. While it holds at full strength the value
  // stays 32 and causes no rebuild, and during the fade the layer is rebuilt once per step, not
  // for each tiny change: an opacity of 0.5 gives 16, and so does 0.51.
  key = hashValue(key, int(32 * flash));
  // The layer is clipped to contentRect and flagged to follow the scroll, which is why scrollY is
  // not hashed in here.
  list = layer(3, key, kLayerFollowsScroll, &contentRect, &changed);
  if (changed) {
    Painter p(list, theme, measure, touch);
    // Items go before elements so that cards, panels and row highlights lie beneath the controls.
    for (const SheetItem& item : items)
      if (item.layer == 0) drawItem(p, item);
    for (const Element& e : elements)
      if (e.group == 3) drawElement(p, e);
  }
  // Header.
  if (headerHeight > 0) {
    key = hashValue(kFnv1aOffsetBasis, stateKey(4));
    key = hashValue(key, layoutCount);
    key = hashValue(key, scrollY > 0);
    const Rect header{cardRect.left, cardRect.top, cardRect.right, cardRect.top + headerHeight};
    list = layer(4, key, 0, &header, &changed);
    if (changed) {
      Painter p(list, theme, measure, touch);
      list->rect(header.left, header.top, header.right, header.bottom, cardMode ? 16 : 0, theme[kSurface]);
      // Same method as the sidebar: the first fill rounds the card's top corners, and this one,
      // from 16 down, squares the lower corners against the separator.
      if (cardMode) list->rect(header.left, header.top + 16, header.right, header.bottom, 0, theme[kSurface]);
      list->line(header.left, header.bottom, header.right, header.bottom, 1, theme[kSeparator]);
      for (const SheetItem& item : items) {
        if (item.layer != 1) continue;
        // Large text keeps its own drawing. Any other header item skips drawItem, so its kind and
        // style have no effect and it takes the small font in the secondary colour.
        if (item.kind == kItemLargeText)
          drawItem(p, item);
        else
          p.text(item.x0, item.y0, uiFont(5, touch), 0, item.text.c_str(), theme[kTextSecondary]);
      }
      for (const Element& e : elements) {
        if (e.group != 4) continue;
        const ElementState s = elementState(e);
        const Rect& r = e.rect;
        if (e.command == kSheetDone) p.button(r.left, r.top, r.right, r.bottom, 0, sheetText("Done"), 0, s, false);
        if (e.command == kSheetBack) p.button(r.left, r.top, r.right, r.bottom, 2, elements.text(e.label), 0, s, false);
      }
    }
  }
  // Modal: the account section's confirm sheet.
  if (confirmKind != AccountConfirm::None) {
    // This layer comes last so that it covers the others. Width and height are in the key because
    // the dimming spans the whole view.
    key = hashValue(kFnv1aOffsetBasis, stateKey(5));
    key = hashValue(key, layoutCount);
    key = hashValue(key, width);
    key = hashValue(key, height);
    list = layer(5, key, 0, nullptr, &changed);
    if (changed) {
      Painter p(list, theme, measure, touch);
      drawModal(p);
    }
  }
}

// Draws the items of layer 2 and then the buttons of group 5. Items are painted in list order, so
// the kItemModal item must come before the texts, or its dimming and panel would cover them.
void SettingsSheet::drawModal(Painter& p) {
  CommandBuffer* list = p.list;
  const FontSpec f3 = uiFont(3, touch);
  for (const SheetItem& item : items) {
    if (item.layer != 2) continue;
    if (item.kind == kItemModal) {
      list->rect(0, 0, width, height, 0, dark ? 0x00000080u : 0x00000059u);
      p.shadow(item.x0, item.y0, item.x1, item.y1, 16);
      list->rect(item.x0, item.y0, item.x1, item.y1, 16, theme[kOverlay]);
      list->rectMarked(item.x0, item.y0, item.x1, item.y1, 16, theme[kHairline]);
    } else if (item.kind == kItemLargeText) {
      drawItem(p, item);
    } else if (item.kind == kItemPlainText) {
      const std::string& t = item.text;
      size_t colon = std::string::npos;
      if (item.style == 1) {
        // The text after the lead may follow an ASCII colon or the full-width one, which takes
        // three bytes in UTF-8. npos is the largest size_t, so std::min picks the earlier colon
        // found and yields npos when neither is there.
        const size_t ascii = t.find(':'), wide = t.find("\xEF\xBC\x9A");
        colon = std::min(ascii, wide);
        // Moves past the colon so that it stays with the strong lead. With "Name: x" the colon is
        // at 4 and becomes 5, splitting into "Name:" and " x"; a full-width colon at 4 would give
        // 7, which avoids cutting the character in two.
        if (colon != std::string::npos) colon += colon == wide ? 3 : 1;
      }
      if (colon == std::string::npos) {
        p.text(item.x0, item.y0, f3, 0, t.c_str(), theme[kTextSecondary]);
      } else {
        // A FontSpec holds the style in its low 32 bits. Keeping the high half of f3 and putting
        // in the strong font's style gives strong text at the size of the text beside it.
        const FontSpec strong = (f3 & 0xFFFFFFFF00000000ull) | fontStyle(uiStrongFont(touch));
        const std::string lead = t.substr(0, colon), rest = t.substr(colon);
        p.text(item.x0, item.y0, strong, 0, lead.c_str(), theme[kText]);
        // Rounded up so that the second part starts a whole unit on and does not touch the strong
        // lead.
        const float w = std::ceil(p.measureString(strong, lead.c_str()).width);
        p.text(item.x0 + w, item.y0, f3, 0, rest.c_str(), theme[kTextSecondary]);
      }
    }
  }
  for (const Element& e : elements) {
    if (e.group != 5 || e.kind != 4) continue;
    const Rect& r = e.rect;
    const ElementState s = elementState(e);
    const char* label = elements.text(e.label);
    if (e.command == kSheetConfirmCancel) {
      p.button(r.left, r.top, r.right, r.bottom, 1, label, 0, s, false);
    } else if (confirmKind == AccountConfirm::DeleteAccount) {
      // Account deletion gets a solid danger fill drawn by hand, not one of the button styles. It
      // therefore has to handle the hover and press shade, the disabled look and the focus ring
      // itself.
      uint32_t fill = theme[kDanger];
      // The overlay is black with alpha 31 of 255, about 12 percent, and it is the same for hover
      // and press.
      if (s.hovered || s.pressed) fill = blendOver(0x0000001Fu, fill);
      list->rect(r.left, r.top, r.right, r.bottom, 8, dimIfDisabled(fill, s));
      const FontSpec strong = uiStrongFont(touch);
      const float w = p.measureString(strong, label).width;
      p.text(std::floor((r.left + r.right - w) / 2), p.centredBaseline(strong, r.top, r.bottom), strong, 0, label,
             theme[kOnAccent]);
      if (s.focused) p.focusRing(r.left, r.top, r.right, r.bottom, 8);
    } else {
      p.button(r.left, r.top, r.right, r.bottom, confirmDestructive ? 3 : 0, label, 0, s, false);
    }
  }
}

// Draws the search field and the section rows of group 2. While results are showing, the rows turn
// into a summary of the search: sections with hits carry a count and those without are dimmed.
void SettingsSheet::drawSidebar(Painter& p) {
  const bool results = showingResults();
  const FontSpec f4 = uiFont(4, touch), f5 = uiFont(5, touch);
  for (const Element& e : elements) {
    if (e.group != 2) continue;
    if (e.command == kSheetSearchField || e.command == kSheetSearchClear) {
      drawSearchField(p, e);
      continue;
    }
    ElementState s = elementState(e);
    const Rect& r = e.rect;
    s.selected = results ? (narrow && drilledIn) : e.tag == section;
    const char* label = elements.text(e.label);
    if (results && hitsInSection(e.tag) == 0) {
      // The row is drawn with an empty label to keep its background and state, then the label is
      // put on top in the secondary colour, fitted to end 8 short of the right edge.
      p.iconRow(r.left, r.top, r.right, r.bottom, "", 0, false, s);
      p.stringFitted(r.left + byTouch(touch, 8, 12), p.centredBaseline(f4, r.top, r.bottom), f4, label, r.right - 8,
                     theme[kTextSecondary]);
    } else {
      p.iconRow(r.left, r.top, r.right, r.bottom, label, 0, false, s);
      if (results) {
        // Sixteen bytes hold the ten digits of the largest 32-bit count and its terminator.
        char count[16];
        std::snprintf(count, sizeof count, "%u", hitsInSection(e.tag));
        p.text(r.right - 10, p.centredBaseline(f5, r.top, r.bottom), f5, kDrawAlignRight, count,
               theme[kTextSecondary]);
      }
    }
  }
}

// Serves both the field and its clear button, which arrive as separate elements. Both the sidebar
// and drawElement call it, so a change here shows in either placement.
void SettingsSheet::drawSearchField(Painter& p, const Element& e) {
  const Rect& r = e.rect;
  const ElementState s = elementState(e);
  if (e.command == kSheetSearchClear) {
    drawIcon(p.list, 13, (r.left + r.right) / 2, (r.top + r.bottom) / 2, 10,
             theme[s.hovered ? kText : kTextTertiary]);
    return;
  }
  const char* placeholder = sheetText("Search");
  // While searchEditing is set, both the query and the placeholder are passed as empty strings, so
  // just the field itself is drawn here and no text appears twice.
  p.textField(r.left, r.top, r.right, searchEditing ? "" : query.c_str(), searchEditing ? "" : placeholder, nullptr,
              s);
  // The shortcut hint shares the field's right end with typed text, so it shows when the query is
  // empty, no editing is going on and the sheet is not in touch mode.
  if (query.empty() && !searchEditing && !touch) {
    const FontSpec f5 = uiFont(5, touch);
    // Find's own keys, with the key names in the person's language ("Strg+F").
    Growable<char> hint;
    const int find = commandIndex("edit.find");
    // An unknown command gives index -1 and an empty shortcut instead of a table lookup. The mask
    // keeps the platform index between 0 and 3.
    formatShortcut(find >= 0 ? commandAt(unsigned(find)).platforms[platform & 3].shortcut : "", unsigned(platform), true,
                   &hint);
    p.text(r.right - 8, p.centredBaseline(f5, r.top, r.bottom), f5, kDrawAlignRight, hint.count ? hint.data : "",
           theme[kTextTertiary]);
  }
}

// Ranges are a flat list of byte offsets, start then end, with the end excluded. The text is drawn
// in alternating plain and marked pieces while x moves on by each measured width. For "Font size"
// with {5, 9}, "Font " is plain, "size" is marked, and no tail remains. The ranges must be in
// ascending order, and a last offset without a partner is ignored.
void SettingsSheet::drawHighlightedText(Painter& p, const SheetItem& item, FontSpec font, uint32_t colour) {
  const char* text = item.text.c_str();
  const uint32_t length = uint32_t(item.text.size());
  // Measured once on "Ag", a tall letter and a descending one, so that all marks in a line have
  // the same height whatever letters they cover.
  const TextMetrics ag = p.measureString(font, "Ag");
  float x = item.x0;
  uint32_t at = 0;
  for (size_t i = 0; i + 1 < item.ranges.size(); i += 2) {
    // Clamping to the text's length keeps an offset past the end from reading outside the string.
    const uint32_t start = std::min(item.ranges[i], length), end = std::min(item.ranges[i + 1], length);
    // A range that is empty or begins inside text already drawn is dropped whole. With {0, 4, 2,
    // 6} the second pair starts at 2, before 4, so bytes 4 and 5 are drawn plain.
    if (start < at || end <= start) continue;
    if (start > at) {
      textPiece(p.list, x, item.y0, font, text + at, start - at, colour);
      x += p.measureText(font, text + at, start - at).width;
    }
    const float w = p.measureText(font, text + start, end - start).width;
    // The tint and underline go down before the text so that the letters stay on top. Both reach
    // one unit past the text on either side, but x advances by the text's width alone, so marking
    // does not shift what follows.
    p.list->rect(x - 1, item.y0 - ag.ascent, x + w + 1, item.y0 + ag.descent, 3, theme[kAccentTint]);
    p.list->line(x - 1, item.y0 + ag.descent, x + w + 1, item.y0 + ag.descent, 1.5f, withAlpha(theme[kAccent], 0.5f));
    textPiece(p.list, x, item.y0, font, text + start, end - start, theme[kText]);
    x += w;
    at = end;
  }
  if (at < length) textPiece(p.list, x, item.y0, font, text + at, length - at, colour);
}

// Draws one laid-out item by its kind; a kind without a case draws nothing. The meaning of style
// and tag changes with the kind: flags, a colour number, an icon number or an entry index.
void SettingsSheet::drawItem(Painter& p, const SheetItem& item) {
  CommandBuffer* list = p.list;
  const FontSpec f3 = uiFont(3, touch), f5 = uiFont(5, touch);
  // Marked ranges take precedence over the flags. Without them, kDrawCutAtClip means fitting the
  // text to x1 here, and other flags are handed on to the painter.
  auto plainOrMarked = [&](FontSpec font, uint8_t flags, uint32_t colour) {
    if (!item.ranges.empty())
      drawHighlightedText(p, item, font, colour);
    else if (flags & kDrawCutAtClip)
      p.stringFitted(item.x0, item.y0, font, item.text.c_str(), item.x1, colour);
    else
      p.text(item.x0, item.y0, font, flags, item.text.c_str(), colour);
  };
  switch (item.kind) {
    case kItemCard:
      list->rect(item.x0, item.y0, item.x1, item.y1, 12, theme[kRaised]);
      break;
    case kItemSectionHeading:
      p.stringFitted(item.x0, item.y0, uiStrongFont(touch), item.text.c_str(), item.x1, theme[kTextSecondary]);
      break;
    case kItemLargeText:
      p.stringFitted(item.x0, item.y0, uiFont(1, touch), item.text.c_str(), item.x1, theme[kText]);
      break;
    case kItemRowTitle:
      plainOrMarked((item.style & 1) ? uiStrongFont(touch) : f3, kDrawCutAtClip, theme[kText]);
      break;
    case kItemSmallText: {
      // The style packs two things: a colour number in the upper 16 bits and drawing flags below.
      // A style of 0x20000 gives colour 2, the danger colour, with no flags.
      const unsigned c = item.style >> 16;
      const uint32_t colour = theme[c == 1 ? kText : c == 2 ? kDanger : c == 3 ? kWarning : kTextSecondary];
      plainOrMarked(f5, uint8_t(item.style & 0xFFFF), colour);
      break;
    }
    case kItemValue:
      p.text(item.x0, item.y0, f3, uint8_t(item.style), item.text.c_str(), theme[kTextSecondary]);
      break;
    case kItemSeparator:
      list->line(item.x0, item.y0, item.x1, item.y1, 1, theme[item.style == 1 ? kTextSecondary : kSeparator]);
      break;
    case kItemSegmented: {
      const unsigned entry = unsigned(item.tag);
      const settings::CatalogueEntry& e = settings::entryAt(entry);
      const std::vector<const char*> labels = displayChoices(entry);
      // An entry without a setting gets -1, the same convention as the positions below, where -1
      // stands for none.
      const int value = e.setting >= 0 ? settings::value(unsigned(e.setting)) : -1;
      int selected = -1, hovered = -1, pressed = -1, focusedAt = -1;
      for (unsigned k = 0; k < labels.size(); ++k)
        if (e.choiceAt(k) == value) selected = int(k);
      for (const Element& el : elements) {
        // A segment's tag is the entry index times 16 plus its position, so tag 50 is position 2
        // of entry 3. This leaves room for 16 choices per entry, and onAction unpacks it the same
        // way, so the two must change together.
        if (el.command != kSheetSegment || el.tag / 16 != item.tag) continue;
        const int position = el.tag % 16;
        if (el.id == hoverId) hovered = position;
        // The pressed look goes away while the pointer is held outside the segment.
        if (el.id == pressedId && pressedInside) pressed = position;
        if (el.id == focusId) focusedAt = position;
      }
      p.segmented(item.x0, item.y0, labels.data(), unsigned(labels.size()), selected, hovered, pressed, false,
                  focusedAt, 0);
      break;
    }
    case kItemPlainText: {
      const unsigned c = item.style >> 16;
      // Colour numbers above 3 fall to the normal text colour here, whereas small text sends them
      // to the secondary colour.
      p.text(item.x0, item.y0, f3, uint8_t(item.style & 0xFF), item.text.c_str(),
             theme[c == 2 ? kDanger : c == 3 ? kWarning : c >= 1 ? kText : kTextSecondary]);
      break;
    }
    case kItemAvatar: {
      // The radius is half the width, which makes a circle when the item's box is square.
      const float r = (item.x1 - item.x0) / 2;
      list->rect(item.x0, item.y0, item.x1, item.y1, r, theme[kAccent]);
      const FontSpec strong = uiStrongFont(touch);
      const float w = p.measureString(strong, item.text.c_str()).width;
      p.text(std::floor(item.x0 + r - w / 2), p.centredBaseline(strong, item.y0, item.y1), strong, 0,
             item.text.c_str(), theme[kOnAccent]);
      break;
    }
    case kItemIcon: {
      const uint32_t colour =
          theme[item.style == 1 ? kTextSecondary : item.style == 2 ? kSuccess : item.style == 3 ? kWarning : kText];
      drawIcon(list, uint8_t(item.tag), (item.x0 + item.x1) / 2, (item.y0 + item.y1) / 2, item.x1 - item.x0, colour);
      break;
    }
    case kItemRoleSixText:
      p.stringFitted(item.x0, item.y0, uiFont(6, touch), item.text.c_str(), item.x1, theme[kText]);
      break;
    case kItemChip:
      drawChip(p, item);
      break;
    case kItemPanel:
      list->rect(item.x0, item.y0, item.x1, item.y1, 10, theme[kRaised]);
      list->rectMarked(item.x0, item.y0, item.x1, item.y1, 10, theme[kSeparator]);
      break;
    case kItemRowHighlight: {
      // Style 1 is a search result's row, showing press, hover and keyboard selection. Other
      // styles are the flash of a revealed row.
      if (item.style == 1) {
        for (const Element& el : elements) {
          if (el.command != kSheetResult || el.tag != item.tag) continue;
          if (el.id == pressedId && pressedInside)
            list->rect(item.x0, item.y0, item.x1, item.y1, 0, theme[kFillPressed]);
          else if (el.id == hoverId)
            list->rect(item.x0, item.y0, item.x1, item.y1, 0, theme[kFillHover]);
        }
        if (unsigned(item.tag) == selectedResult) {
          list->rectMarked(item.x0 + 1, item.y0 + 1, item.x1 - 1, item.y1 - 1, 4, theme[kAccent]);
          // A second outline, half a unit further in and at half strength, thickens the first with
          // a softer inner edge.
          list->rectMarked(item.x0 + 1.5f, item.y0 + 1.5f, item.x1 - 1.5f, item.y1 - 1.5f, 4,
                           withAlpha(theme[kAccent], 0.5f));
        }
        break;
      }
      const float g = revealOpacity();
      if (revealedKey.empty() || g <= 0) break;
      // The fill and both outlines scale with the same opacity, so they fade together: at 0.5 the
      // tint has 0.225 of its alpha and the main outline has half.
      list->rect(item.x0, item.y0, item.x1, item.y1, 4, withAlpha(theme[kAccentTint], 0.45f * g));
      list->rectMarked(item.x0, item.y0, item.x1, item.y1, 4, withAlpha(theme[kAccent], g));
      list->rectMarked(item.x0 + 0.5f, item.y0 + 0.5f, item.x1 - 0.5f, item.y1 - 0.5f, 4,
                       withAlpha(theme[kAccent], 0.5f * g));
      break;
    }
    default:
      break;
  }
}

// The style picks the chip's shape, and each branch sets the ink, so the centred text at the end
// is shared. Style 0 is an outline, style 1 a pill, and the rest are filled boxes.
void SettingsSheet::drawChip(Painter& p, const SheetItem& item) {
  CommandBuffer* list = p.list;
  const FontSpec f5 = uiFont(5, touch);
  const float h = item.y1 - item.y0;
  uint32_t ink = theme[kTextSecondary];
  FontSpec font = f5;
  switch (item.style) {
    case 0:
      list->rectMarked(item.x0, item.y0, item.x1, item.y1, 6, theme[kSuccess]);
      ink = theme[kSuccess];
      break;
    case 1:
      list->rect(item.x0, item.y0, item.x1, item.y1, h / 2, theme[kAccentTint]);
      // Role 5's size in the strong style.
      font = (uiFont(5, touch) & 0xFFFFFFFF00000000ull) | fontStyle(uiStrongFont(touch));
      ink = theme[kAccentInk];
      break;
    default: {
      const unsigned role = item.style == 2 ? kFill : item.style == 3 ? kWarning : item.style == 4 ? kDanger : kTextSecondary;
      // Style 2 takes the theme's fill as it is. The others thin their colour to 38/255, about 15
      // percent of its alpha.
      const uint32_t fill = item.style == 2 ? theme[kFill] : withAlpha(theme[role], float(0x26) / 255);
      list->rect(item.x0, item.y0, item.x1, item.y1, 4, fill);
      const uint32_t base = theme[item.style == 3 ? kWarning : item.style == 4 ? kDanger : kTextSecondary];
      // The fill may be translucent, so contrast is measured against what it looks like over a
      // raised card, not against the fill itself. A chip placed on another ground would need that
      // ground here.
      ink = ensureContrast(base, blendOver(fill, theme[kRaised]), 4.5f);
      break;
    }
  }
  const float w = p.measureString(font, item.text.c_str()).width;
  p.text((item.x0 + item.x1 - w) / 2, p.centredBaseline(font, item.y0, item.y1), font, 0, item.text.c_str(), ink);
}

// Draws one control of the content layer. What surrounds a control, such as a card or a row's
// title, comes from the items drawn before it.
void SettingsSheet::drawElement(Painter& p, const Element& e) {
  const int a = e.command;
  // Segments are left out because drawItem paints the whole segmented control at once, and the
  // confirm sheet's cancel button belongs to drawModal. A new command numbered above 36 stays
  // undrawn until this bound is raised.
  if (a <= 1 || a > 36 || a == kSheetSegment || a == kSheetConfirmCancel || a == 32) return;
  const Rect& r = e.rect;
  ElementState s = elementState(e);
  const char* label = elements.text(e.label);
  switch (a) {
    case kSheetBack:
    case kSheetLink:
    case kSheetClearAll:
      p.button(r.left, r.top, r.right, r.bottom, 2, label, 0, s, false);
      break;
    case kSheetSection:
      p.iconRow(r.left, r.top, r.right, r.bottom, label, 0, false, s);
      drawIcon(p.list, 32, r.right - 16, (r.top + r.bottom) / 2, 10, theme[kTextTertiary]);
      break;
    case kSheetResult:
      // A result row adds just its trailing icon here; its hover, press and selection come from
      // the kItemRowHighlight item.
      drawIcon(p.list, 32, r.right - 16, (r.top + r.bottom) / 2, 10, theme[kTextTertiary]);
      break;
    case kSheetToggle:
    case 26:
    case kSheetUpdatesAuto:
      // Bit 4 of the element's flags carries the on state, so the toggle does not look up the
      // setting.
      p.toggle(r.left, r.top, (e.flags & 4) != 0, s);
      break;
    case kSheetMenu:
      p.dropDown(r.left, r.top, r.right, r.bottom, elements.text(e.valueText), s);
      break;
    case kSheetMinus:
      p.button(r.left, r.top, r.right, r.bottom, 1, "\u2212", 0, s, false);
      break;
    case kSheetPlus:
      p.button(r.left, r.top, r.right, r.bottom, 1, "+", 0, s, false);
      break;
    case kSheetSlider: {
      const settings::CatalogueEntry& entry = settings::entryAt(unsigned(e.tag));
      // Slider settings are stored as percentages, so 35 becomes 0.35. setSliderFromPointer
      // multiplies by 100 on the way back.
      const float value = entry.setting >= 0 ? float(settings::value(unsigned(entry.setting))) / 100 : 0;
      p.slider(r.left, r.top, r.right, r.bottom, value, false, s);
      break;
    }
    case kSheetForget:
      p.button(r.left, r.top, r.right, r.bottom, 1, sheetText("Forget"), 0, s, false);
      break;
    case 27:
      p.button(r.left, r.top, r.right, r.bottom, 1, sheetText("Sign Out…"), 0, s, false);
      break;
    case 30:
      p.button(r.left, r.top, r.right, r.bottom, 3, label, 0, s, false);
      break;
    case 31:
      p.button(r.left, r.top, r.right, r.bottom, 0, label, 0, s, false);
      break;
    case 34:
      p.button(r.left, r.top, r.right, r.bottom, 4, "", 17, s, false);
      break;
    case kSheetSearchField:
    case kSheetSearchClear:
      drawSearchField(p, e);
      break;
    default:
      // Other commands within the bound become a style 1 button with their own label, so a new
      // plain button needs no case of its own.
      p.button(r.left, r.top, r.right, r.bottom, 1, label, 0, s, false);
      break;
  }
}

}  // namespace klu
