// The Help pane's layout, toolbar, links, history, search field and keys.
#include "ui/help/help_view.h"

#include <algorithm>
#include <cmath>

#include "support/fnv1a.h"
#include "support/l10n/l10n.h"
#include "ui/paint/painter.h"
#include "ui/theme/ui_fonts.h"

namespace klu::help {

// Connects the history rules to the pane: input and actions change the HelpHistory, mark the view
// for relayout, and the next layout rebuilds the page and toolbar from it. Each layout empties the
// text pool, link targets and anchors, so offsets and link tags are good only until the next one.
// The native text field is separate state: textInputActive must be cleared whenever it closes, and
// the toolbar's form depends on that flag and on searchExpanded. Scrolling owed by the history is
// settled at the end of layout, once the anchors are known.
HelpView::HelpView() = default;

// Returns the offset where the text begins, which stays right when a later append moves the pool's
// storage.
uint32_t HelpView::addText(std::string_view text) {
  uint32_t at = uint32_t(textPool.size());
  textPool.append(text);
  return at;
}

const char* HelpView::title() { return helpText("Help"); }

// The pointer refers to an entry of `pictures`, so it must not be kept across a layout that may
// empty the list. An unknown id gives null.
const KLUImage* HelpView::texture(unsigned id) {
  for (const PictureEntry& p : pictures)
    if (uint32_t(p.image.id) == id) return &p.image;
  return nullptr;
}

// Stays true after the store changes until layout records the new generation.
bool HelpView::wantsFrame() { return DocStore::shared().generation() != seenGeneration; }

void HelpView::openLink(std::string_view link) {
  // The Read Me counts as present only when it has blocks; otherwise the slug passed is empty and
  // "readme:" is ignored.
  LinkOutcome outcome = help::openLink(history, link, scrollY, readMe.blocks.empty() ? "" : readMe.slug);
  switch (outcome) {
    case LinkOutcome::Ignored:
      return;
    case LinkOutcome::Outside:
      postRequest(5, std::string(link).c_str(), "");
      return;
    case LinkOutcome::MovedClosing:
      // The history has already cleared textInputActive, but the native field is still open and
      // has to be closed here.
      dropTextInput();
      [[fallthrough]];
    default:
      markChanged();
  }
}

bool HelpView::step(int direction) {
  if (!stepHistory(history, direction, scrollY)) return false;
  markChanged();
  return true;
}

void HelpView::setSearchText(std::string_view text) {
  if (help::setSearchText(history, text, scrollY, readMe.blocks.empty() ? "" : readMe.slug)) markChanged();
}

// Text arriving while no field is active is dropped. Null text counts as empty, which ends a
// running search.
void HelpView::onText(const char* text, unsigned length) {
  if (history.textInputActive) setSearchText(std::string_view(text ? text : "", text ? length : 0));
}

// With `how` 2 the final text is discarded and the search stays as it was; 1 applies the text and
// keeps the field expanded; other values apply it and collapse the field.
void HelpView::onTextInput(const char* text, int how) {
  history.textInputActive = 0;
  if (how == 2) {
    history.searchExpanded = 0;
  } else {
    setSearchText(text ? text : "");
    if (how != 1) history.searchExpanded = 0;
  }
  markChanged();
}

void HelpView::layout() {
  DocStore& store = DocStore::shared();
  seenGeneration = store.generation();
  ++layoutCount;
  if (pictures.size() > 32) pictures.clear();
  measureCache.clear();
  items.clear();
  textPool.clear();
  linkTargets.clear();
  anchors.clear();
  toolbarHeight = touch ? 52 : 40;
  const float H = touch ? 20 : 16;
  float y = touch ? 68 : 52;
  // The text column is at most 760 wide: without touch, a width of 1000 gives 16 to 776, and a
  // width of 500 gives 16 to 484.
  const float x = H, right = width - 2 * H > 760 ? H + 760 : width - H;
  switch (history.location.kind) {
    case ShowContents:
      layoutContents(*this, x, right, &y);
      break;
    case ShowPage:
      // A slug without a page lays out nothing and leaves just the toolbar over an empty page.
      if (const HelpPage* page = store.page(history.location.slug)) layoutBlocks(*this, *page, x, right, &y);
      break;
    case ShowSearch:
      layoutSearchResults(*this, x, right, &y);
      break;
    case ShowReadMe:
      layoutBlocks(*this, readMe, x, right, &y);
      break;
  }
  contentHeight = y + (touch ? 32 : 24);
  layoutToolbar();
  // A restored position wins over an anchor. With neither, scrollY is left alone, so a plain
  // relayout keeps the reader's place.
  if (history.restoreScroll) {
    history.restoreScroll = 0;
    scrollY = history.restoreY;
  } else if (!history.scrollTarget.empty()) {
    auto found = anchors.find(history.scrollTarget);
    // An anchor at 600 under a 40 high toolbar scrolls to 552, leaving a gap of 8 below the bar.
    // The top marker and unknown anchors go to 0.
    scrollY = found != anchors.end() ? found->second - toolbarHeight - 8 : 0;
    history.scrollTarget.clear();
  }
}

// Chooses among three forms: the full bar with a search field, a compact bar with a search button,
// and an expanded field with Cancel that replaces the other buttons. The search control has the id
// "help.search" in all of them, so the keyboard shortcut can find it.
void HelpView::layoutToolbar() {
  Painter p(nullptr, theme, measure, touch != 0);
  const float row = uiMetrics(touch)[0], pad = touch ? 12 : 8, middle = toolbarHeight / 2;
  const float contentsWidth = width >= 420 ? std::ceil(p.buttonWidth(1, helpText("Contents"), true, false)) : row;
  const float X = pad + row + 2 + row + 6 + contentsWidth + 8, E = width - pad;
  const float need = p.measureString(uiFont(3, touch), helpText("Search Help")).width + (touch ? 24 : 16);
  // X to E is what remains beside the other buttons. For example, with a row of 28 and an
  // icon-only Contents button, X is 108; a width of 300 then leaves 184 for the field, and the bar
  // turns compact if the hint needs more.
  compactToolbar = E - X < need;
  if (!compactToolbar) history.searchExpanded = 0;
  const bool searching = history.location.kind == ShowSearch;
  auto add = [&](int kind, const char* id, const char* label, float x0, float x1, float h, int action) {
    int e = elements.add(-1, kind, id, label, x0, middle - h / 2, x1, middle + h / 2,
                         kActionPress | kActionFocus);
    Element& el = elements[uint32_t(e)];
    el.group = 1;
    el.command = action;
    // Keeps the control in place while the page scrolls; onInput also uses this flag to tell
    // toolbar from page.
    el.scrolls = 0;
    return e;
  };
  const float fieldH = uiMetrics(touch)[11];
  if (compactToolbar && history.searchExpanded) {
    const char* cancel = helpText("Cancel");
    const float cw = std::ceil(p.buttonWidth(2, cancel, false, false));
    const float cx1 = width - pad, cx0 = cx1 - cw;
    add(kRoleButton, "help.search.cancel", cancel, cx0, cx1, row, kHelpCancelSearch);
    int e = add(kRoleTextField, "help.search", helpText("Search Help"), pad, cx0 - 4, fieldH, kHelpSearch);
    if (searching) elements.setText(e, history.location.query.c_str());
    return;
  }
  int e = add(kRoleButton, "help.back", helpText("Back"), pad, pad + row, row, kHelpBack);
  if (history.backStack.empty()) elements[uint32_t(e)].flags |= kElementDisabled;
  const float fx = pad + row + 2;
  e = add(kRoleButton, "help.forward", helpText("Forward"), fx, fx + row, row, kHelpForward);
  if (history.forwardStack.empty()) elements[uint32_t(e)].flags |= kElementDisabled;
  const float cx = fx + row + 6;
  e = add(kRoleButton, "help.contents", helpText("Contents"), cx, cx + contentsWidth, row, kHelpContents);
  if (history.location.kind == ShowContents) elements[uint32_t(e)].flags |= kElementSelected;
  if (compactToolbar) {
    e = add(kRoleButton, "help.search", helpText("Search Help"), E - row, E, row, kHelpSearch);
    if (searching) elements[uint32_t(e)].flags |= kElementSelected;
    return;
  }
  e = add(kRoleTextField, "help.search", helpText("Search Help"), X, E, fieldH, kHelpSearch);
  if (searching) elements.setText(e, history.location.query.c_str());
  // While the native field is open, no Clear button is laid out.
  if (searching && !history.textInputActive) {
    const float s = touch ? 36 : 22;
    add(kRoleButton, "help.search.clear", helpText("Clear Search"), E - 3 - s, E - 3, s, kHelpClearSearch);
  }
}

void HelpView::openSearchField(const Element& element) {
  Rect rect = element.rect;
  if (compactToolbar && !history.searchExpanded) {
    history.searchExpanded = 1;
    Painter p(nullptr, theme, measure, touch != 0);
    const float pad = touch ? 12 : 8, fieldH = uiMetrics(touch)[11], middle = toolbarHeight / 2;
    const float cw = std::ceil(p.buttonWidth(2, helpText("Cancel"), false, false));
    // The expanded field has not been laid out yet, so its rectangle is worked out here. It must
    // match the one in layoutToolbar, or the native field would sit apart from the drawn one.
    rect = Rect{pad, middle - fieldH / 2, width - pad - cw - 4, middle + fieldH / 2};
  }
  history.textInputActive = 1;
  const bool searching = history.location.kind == ShowSearch;
  beginTextInput(&rect, searching ? history.location.query.c_str() : "", helpText("Search Help"), 0, false);
  markChanged();
}

// Only collapses the field; the query and the results stay as they are.
void HelpView::closeExpandedSearch() {
  if (!history.searchExpanded) return;
  history.searchExpanded = 0;
  if (history.textInputActive) {
    history.textInputActive = 0;
    dropTextInput();
  }
  markChanged();
}

bool HelpView::onAction(const Element& element, int) {
  switch (element.command) {
    case kHelpBack:
      step(-1);
      return true;
    case kHelpForward:
      step(1);
      return true;
    case kHelpContents:
      openLink("");
      return true;
    case kHelpSearch:
      openSearchField(element);
      return true;
    case kHelpClearSearch:
      // Empty text ends the search and returns to the place saved before it.
      setSearchText("");
      return true;
    case kActionOpenLink:
      // A tag outside linkTargets opens nothing, yet the action still counts as handled.
      if (element.tag >= 0 && size_t(element.tag) < linkTargets.size()) openLink(std::string(linkTargets[size_t(element.tag)]));
      return true;
    case kHelpCancelSearch:
      closeExpandedSearch();
      return true;
    default:
      return false;
  }
}

bool HelpView::onInput(const KLUEvent* e) {
  if ((e->type == kEventPointerDown || e->type == kEventHover) && e->y < toolbarHeight) {
    float slop = e->pointerKind == kPointerTouch ? 6 : 0;
    int hit = elements.hitTest(e->x, e->y, scrollY, slop);
    // Page content scrolled under the toolbar can still be hit there. Such events are swallowed
    // and the hover cleared, so a covered link does not react through the bar.
    if (hit >= 0 && elements[uint32_t(hit)].scrolls) {
      if (hoverId) {
        hoverId = 0;
        redraw = 1;
      }
      return true;
    }
  }
  if (e->type != kEventKeyDown) return View::onInput(e);
  const bool ctrl = e->modifiers & kModPrimary, alt = e->modifiers & kModAlt, shift = e->modifiers & kModShift;
  // A page step leaves 40 of the old view visible: a height of 600 with a 40 high toolbar shows
  // 560 and moves 520.
  const float page = height - toolbarHeight - 40;
  auto scrollBy = [&](float dy) {
    scrollTo(scrollY + dy);
    redraw = 1;
    return true;
  };
  switch (e->keyCode) {
    case kKeyCharacter:
      // The comma makes the key count as handled even when there is no history to step to.
      if (ctrl && e->character == '[') return step(-1), true;
      if (ctrl && e->character == ']') return step(1), true;
      if (ctrl && (e->character == 'f' || e->character == 'F')) {
        int i = elements.indexOf(elementId("help.search"));
        if (i >= 0) {
          Element field = elements[uint32_t(i)];
          openSearchField(field);
        }
        return true;
      }
      break;
    case kKeyLeft:
      if (ctrl || alt) return step(-1), true;
      break;
    case kKeyRight:
      if (ctrl || alt) return step(1), true;
      break;
    case kKeyUp:
      return scrollBy(-40);
    case kKeyDown:
      return scrollBy(40);
    case kKeyBackspace:
      // Backspace and Space act on the page only when nothing has focus; otherwise they go on to
      // the base view.
      if (!focusId) return step(-1), true;
      break;
    case kKeyEscape:
      // Escape is taken only while the compact field is expanded; otherwise the base view gets it.
      if (history.searchExpanded) {
        closeExpandedSearch();
        return true;
      }
      break;
    case kKeySpace:
      if (!focusId) return scrollBy(shift ? -page : page);
      break;
    case kKeyPageDown:
      return scrollBy(shift ? -page : page);
    case kKeyPageUp:
      return scrollBy(-page);
    case kKeyHome:
      return scrollBy(-scrollY);
    case kKeyEnd:
      // Aims at contentHeight itself, which lies beyond the last screenful, so stopping at the end
      // is left to scrollTo.
      return scrollBy(contentHeight - scrollY);
    default:
      break;
  }
  return View::onInput(e);
}

}  // namespace klu::help
