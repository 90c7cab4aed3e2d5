// Drawing the Help pane: the page's laid items, its empty states, the
// toolbar and the scroll indicator.
#include <cmath>

#include "project/app_settings/app_settings.h"
#include "support/fnv1a.h"
#include "support/l10n/l10n.h"
#include "ui/code/code_theme.h"
#include "ui/help/help_view.h"
#include "ui/icons/icons.h"
#include "ui/paint/painter.h"
#include "ui/theme/theme_colours.h"
#include "ui/theme/ui_fonts.h"
#include "ui/view/hash_bytes.h"

namespace klu::help {

namespace {

enum : int { kLayerToolbar = 1, kLayerPage = 2, kLayerIndicator = 3 };

uint32_t inkColour(const uint32_t* theme, const code::CodeTheme& codeTheme, const LaidItem& item) {
  switch (item.ink) {
    case InkSecondary: return theme[kTextSecondary];
    case InkTertiary: return theme[kTextTertiary];
    case InkLink: return theme[kAccentInk];
    case InkHover: return theme[kFill];
    case InkCodeBackground: return codeTheme.background;
    case InkRule: return theme[kSeparator];
    case InkCodeToken: return code::themeColour(codeTheme, item.tokenClass);
    case InkCodeText: return codeTheme.text;
    case InkAccentTint: return theme[kAccentTint];
    case InkPressed: return theme[kFillHover];
    default: return theme[kText];
  }
}

}  // namespace

int HelpView::hoveredLink(bool* block) const {
  int link = -1;
  *block = false;
  for (const Element& e : elements) {
    if (e.command != kActionOpenLink) continue;
    ElementState s = elementState(e);
    if (s.hovered || s.focused || (s.pressed && pressedInside)) {
      link = e.tag;
      *block = e.flags & kBlockLinkFlag;
    }
  }
  return link;
}

void HelpView::drawItems(CommandBuffer* list, int hovered, bool block) {
  Painter p(list, theme, measure, touch != 0);
  const float dy = -scrollY;
  bool pressedLink = false;
  for (const Element& e : elements) {
    if (e.command != kActionOpenLink) continue;
    ElementState s = elementState(e);
    if (s.pressed && e.tag == hovered) pressedLink = true;
    if (!(e.flags & kBlockLinkFlag)) continue;
    const Rect r = e.rect;
    if (s.pressed) list->rect(r.left, r.top + dy, r.right, r.bottom + dy, 8, theme[kFillHover]);
    else if (s.hovered) list->rect(r.left, r.top + dy, r.right, r.bottom + dy, 8, theme[kFill]);
    if (s.focused) p.focusRing(r.left, r.top + dy, r.right, r.bottom + dy, 8);
  }
  const code::CodeTheme& codeTheme = dark ? code::darkCodeTheme() : code::lightCodeTheme();
  for (const LaidItem& item : items) {
    const uint32_t colour = inkColour(theme, codeTheme, item);
    switch (item.kind) {
      case ItemText: {
        const char* text = textPool.data() + item.textOffset;
        if (item.textFlags & 8)
          p.textFitted(item.x0, item.y0 + dy, makeFont(item.size, item.fontStyle), text, item.textLength, item.x1,
                       colour);
        else
          list->textN(item.x0, item.y0 + dy, item.fontStyle, item.size, item.textFlags & 4, text, item.textLength,
                      colour);
        if (item.link >= 0 && item.link == hovered && !block && !pressedLink)
          list->line(item.x0, item.y0 + 2 + dy, item.x1, item.y0 + 2 + dy, 1, colour);
        break;
      }
      case ItemBox:
        list->rect(item.x0, item.y0 + dy, item.x1, item.y1 + dy, item.size, colour);
        break;
      case ItemOutline:
        list->rectMarked(item.x0, item.y0 + dy, item.x1, item.y1 + dy, item.size, colour);
        break;
      case ItemLine:
        list->line(item.x0, item.y0 + dy, item.x1, item.y1 + dy, item.size, colour);
        break;
      case ItemPicture:
        list->image(item.x0, item.y0 + dy, item.x1, item.y1 + dy, item.picture);
        break;
      default:
        break;
    }
  }
  for (const Element& e : elements) {
    if (e.command != kActionOpenLink || (e.flags & kBlockLinkFlag) || !elementState(e).focused) continue;
    p.focusRing(e.rect.left - 2, e.rect.top - 2 + dy, e.rect.right + 2, e.rect.bottom + 2 + dy, 4);
  }
}

void HelpView::drawToolbar(CommandBuffer* list) {
  Painter p(list, theme, measure, touch != 0);
  list->rect(0, 0, width, toolbarHeight, 0, theme[kSurface]);
  list->rect(0, toolbarHeight - 1, width, toolbarHeight, 0, theme[kSeparator]);
  const float icon = touch ? 18 : 15, row = uiMetrics(touch)[0];
  const bool searching = history.location.kind == ShowSearch;
  for (const Element& e : elements) {
    if (e.group != 1) continue;
    const ElementState s = elementState(e);
    const Rect r = e.rect;
    const float cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    const uint32_t ink = dimIfDisabled(theme[kText], s);
    switch (e.command) {
      case kHelpBack:
      case kHelpForward:
        p.button(r.left, r.top, r.right, r.bottom, 4, elements.text(e.label), 0, s, false);
        drawSymbol(list, e.command == kHelpBack ? 19 : 20, cx, cy, icon, ink);
        break;
      case kHelpContents:
        if (r.right - r.left > row + 1) {
          p.button(r.left, r.top, r.right, r.bottom, 1, elements.text(e.label), 27, s, false);
        } else {
          p.button(r.left, r.top, r.right, r.bottom, 4, elements.text(e.label), 0, s, false);
          drawIcon(list, 27, cx, cy, icon, ink);
        }
        break;
      case kHelpSearch:
        if (e.kind == kRoleTextField) {
          const bool showQuery = searching && !history.textInputActive;
          p.textField(r.left, r.top, r.right, showQuery ? history.location.query.c_str() : "",
                      history.textInputActive ? "" : helpText("Search Help"), nullptr, s);
        } else {
          p.button(r.left, r.top, r.right, r.bottom, 4, elements.text(e.label), 0, s, false);
          drawIcon(list, 16, cx, cy, icon, searching ? theme[kAccentInk] : ink);
        }
        break;
      case kHelpClearSearch:
        drawIcon(list, 13, cx, cy, icon * 0.7f, theme[kTextSecondary]);
        break;
      case kHelpCancelSearch:
        p.button(r.left, r.top, r.right, r.bottom, 2, elements.text(e.label), 0, s, false);
        break;
      default:
        break;
    }
  }
}

void HelpView::relayoutNow() {
  elements.clear();
  contentHeight = 0;
  layout();
  relayout = 0;
  scrollTo(scrollY);
}

void HelpView::draw(double) {
  DocStore& store = DocStore::shared();
  if (store.generation() != seenGeneration || relayout) relayoutNow();
  bool block = false;
  const int hovered = hoveredLink(&block);
  const std::string path = currentPath();

  uint64_t key = hashValue(kFnv1aOffsetBasis, width);
  key = hashValue(key, height);
  key = hashValue(key, dark);
  key = hashValue(key, touch);
  key = hashValue(key, seenGeneration);
  key = hashValue(key, hovered);
  key = hashValue(key, items.size());
  key = fnv1a64(path, key);
  key = hashValue(key, readMeRevision);
  key = hashValue(key, stateKey(2));
  key = hashValue(key, scrollY);
  bool changed = false;
  Rect page{0, toolbarHeight, width, height};
  CommandBuffer* list = layer(kLayerPage, key, 0, &page, &changed);
  if (changed) {
    Painter p(list, theme, measure, touch != 0);
    const char* title = nullptr;
    const char* text = nullptr;
    if (history.location.kind == ShowPage && !store.page(history.location.slug)) {
      title = helpText("Page Not Found");
      text = store.fileCount() ? helpText("This page isn't in the help.") : helpText("The help isn't on this device.");
    } else if (history.location.kind == ShowContents && store.contents().empty()) {
      title = helpText("No Help");
      text = helpText("The help isn't on this device.");
    }
    if (title) {
      ElementState none{};
      Rect button;
      p.messageCard(0, toolbarHeight, width, height, 27, title, text, nullptr, none, &button, 0);
    }
    drawItems(list, hovered, block);
  }

  key = hashValue(kFnv1aOffsetBasis, width);
  key = hashValue(key, dark);
  key = hashValue(key, touch);
  key = hashValue(key, history.backStack.size());
  key = hashValue(key, history.forwardStack.size());
  key = hashValue(key, history.location.kind);
  key = fnv1a64(history.location.query, key);
  key = hashValue(key, history.textInputActive);
  key = hashValue(key, history.searchExpanded);
  key = hashValue(key, compactToolbar);
  key = hashValue(key, stateKey(1));
  key = hashValue(key, elements.count());
  Rect bar{0, 0, width, toolbarHeight};
  list = layer(kLayerToolbar, key, 0, &bar, &changed);
  if (changed) drawToolbar(list);

  list = frameLayer(kLayerIndicator, 0, nullptr);
  const float visible = height - toolbarHeight, extent = contentHeight - toolbarHeight;
  if (visible > 0 && visible < extent) {
    const float thumb = visible * visible / extent;
    const float top = toolbarHeight + (visible - thumb) * scrollY / (contentHeight - height);
    list->rect(width - 6, top + 2, width - 2, top + thumb - 2, 2, theme[kTextTertiary]);
  }
}

}  // namespace klu::help
