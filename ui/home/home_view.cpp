// The home view's frame: construction, the layout pass, the layout steps'
// shared element and paint operations, the starters strip and the routing
// of input between the page, the strip and an open sheet.
#include "ui/home/home_view.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "ui/files/files_texts.h"
#include "ui/paint/painter.h"
#include "ui/paint/text_wrapping.h"
#include "ui/theme/ui_fonts.h"

namespace klu::home {

using files::tr;

namespace {

const char* sheetButtonName(int tag) {
  switch (tag) {
    case 16: return "create";
    case 17: return "cancel";
    case 18: return "locate";
    case 19: return "remove-from-recents";
    case 20: return "replace";
    case 21: return "save-first";
    case 22: return "save";
    default: return "button";
  }
}

}  // namespace

const char* homeSheetButtonName(int tag) { return sheetButtonName(tag); }

// In save mode the save sheet is open from the start, so the first layout already shows it and the
// home page is never laid out.
HomeView::HomeView(bool save) : saveMode(save) {
  if (saveMode) openSheetKind = kSheetSave;
  setup.name = "My Game";
  setup.starter = "StarterBlank";
  setup.width = 320;
  setup.height = 180;
  // newProjectRequest takes this palette with an empty style as the default look and then sends no
  // art, so the two places must name the same palette.
  setup.palette = "kelto16";
}

const char* HomeView::title() { return saveMode ? tr("Save Project") : tr("Kelto Home"); }

float HomeView::sheetHeight() { return saveMode ? sheetRect.bottom - sheetRect.top : 0; }

// layout() stores the revision it drew from, so this stays true from a change of the model until
// the next layout.
bool HomeView::wantsFrame() { return model.revision() != seenRevision; }

void HomeView::setHomePlatform(int value) {
  homePlatform = value;
  relayout = redraw = 1;
}

void HomeView::setWhatsNewMode(int mode) {
  whatsNewMode = mode;
  relayout = redraw = 1;
}

// Rebuilds elements, cards and paint items from nothing, so element indexes and pointers from an
// earlier pass don't outlive it. The page comes first and the open sheet after it, which puts the
// sheet's elements later in the list.
void HomeView::layout() {
  elements.clear();
  elements.scrollBottom = 1e9f;
  footerRect = Rect{};
  paintList.clear();
  cards.clear();
  ++layoutCount;
  seenRevision = model.revision();
  // The painter serves the layout steps for measuring; whatever it records goes into this local
  // buffer and is dropped on return.
  CommandBuffer scratch;
  Painter p(&scratch, theme, measure, touch);
  // The panel opens by itself once per new version, on the home's first layout.
  if (!saveMode && openSheetKind == kSheetNone && !whatsNew.isOpen && takeWhatsNew()) {
    whatsNew.open(unsigned(whatsNewMode >= 0 ? whatsNewMode : homePlatform), true);
    relayout = redraw = 1;
  }
  if (!saveMode) layoutHome(p);
  // layoutHome leaves the page's height in contentHeight. It is kept aside because an open sheet
  // starts from the view's height instead, and put back below when no sheet is open.
  float pageHeight = saveMode ? 0 : contentHeight;
  contentHeight = height;
  browserClip = Rect{};
  switch (openSheetKind) {
    case kSheetNewProject: layoutSetupSheet(p); break;
    case kSheetBrowser: layoutBrowser(p); break;
    case kSheetMissing:
    case kSheetReplace: layoutAlert(p); break;
    case kSheetSave: layoutSaveSheet(p); break;
    default: break;
  }
  if (openSheetKind == kSheetNone) {
    contentHeight = pageHeight;
    sheetFocused = 0;
    if (whatsNew.isOpen && !saveMode) layoutWhatsNew(p);
  }
}

// Below a width of 600 the panel fills the bottom half of the view. Otherwise it sits 16 from the
// right and bottom edges, at most 400 wide: in a view 1000 wide it runs from 584 to 984.
void HomeView::layoutWhatsNew(Painter& p) {
  const float W = width, H = height;
  whatsNew.bottomSheet = W < 600;
  if (whatsNew.bottomSheet) {
    float h = std::round(H / 2);
    whatsNew.layout(p, 0, H - h, W, h);
  } else {
    float w = std::min(W - 32, 400.f);
    float h = whatsNew.preferredHeight(p, w, H - 96);
    whatsNew.layout(p, W - 16 - w, H - 16 - h, w, H - 96);
  }
  const Rect& r = whatsNew.sheet;
  int panel = addElement(-1, kLayerWhatsNew, kRoleDialog, 38, 0, "whats-new", whatsNewTitle(), r, false, 0,
                         kActionPress);
  // The hits exist only after whatsNew.layout has run. Each becomes a child of the dialog, with
  // kind and index packed in one value: kind 2 and index 3 give 131075, which can be split again
  // as long as the index stays below 65536.
  for (const WhatsNewHit& h : whatsNew.hits)
    addElement(panel, h.inContent ? kLayerWhatsNewContent : kLayerWhatsNew, kRoleButton, 39,
               int(h.kind) * 65536 + int(h.index), whatsNewElementId(h.kind, h.index).c_str(),
               whatsNew.elementLabel(h.kind, h.index).c_str(), Rect{h.x0, h.y0, h.x1, h.y1}, false, 0, kActionPress);
}

int HomeView::addElement(int parent, int group, int kind, int tag, int value, const char* idText, const char* label,
                         Rect r, bool scrolls, uint32_t flags, int actions) {
  // Under an open sheet the page and the strip are still laid out and drawn, but their elements
  // carry no actions, which also makes moveAmongCards pass over them.
  if ((group == kLayerPage || group == kLayerStrip) && openSheetKind != kSheetNone) actions = 0;
  int index = elements.add(parent, kind, idText, label, r.left, r.top, r.right, r.bottom, actions);
  Element& e = elements[uint32_t(index)];
  e.group = group;
  e.tag = tag;
  e.command = value;
  // Added to the flags that elements.add may have set, not written over them.
  e.flags |= flags;
  e.scrolls = scrolls ? 1 : 0;
  return index;
}

// Queues one line of text for drawing. An empty text queues nothing, so callers can't count on one
// paint item per call.
void HomeView::addText(int layer, float x, float baseline, FontSpec font, const std::string& text, int colour,
                       uint8_t flags, float clipWidth, float alpha) {
  if (text.empty()) return;
  PaintItem item;
  item.kind = PaintItem::kText;
  item.layer = layer;
  item.colour = colour;
  item.alpha = alpha;
  item.rect = Rect{x, baseline, x, baseline};
  item.font = font;
  // A clip width above 0 turns on the cut bit by itself: flags 1 with a clip width of 120 become
  // 9.
  item.textFlags = uint8_t(flags | (clipWidth > 0 ? 8 : 0));
  item.clipWidth = clipWidth;
  item.text = text;
  paintList.push_back(std::move(item));
}

void HomeView::addShape(int layer, uint8_t kind, Rect r, float radius, int colour, float alpha, int icon) {
  PaintItem item;
  item.kind = kind;
  item.layer = layer;
  item.colour = colour;
  item.alpha = alpha;
  item.rect = r;
  item.radius = radius;
  item.icon = icon;
  paintList.push_back(std::move(item));
}

// Takes y as the top of the block, not a baseline, and returns the height used so that the caller
// can place what follows. There is room for 16 lines.
float HomeView::addWrappedText(Painter& p, int layer, float x, float y, float width, FontSpec font,
                               const std::string& text, int colour) {
  uint32_t starts[16], lengths[16];
  unsigned lines = wrapLines(p, font, text.c_str(), width, starts, lengths, 16);
  TextMetrics m = p.measureString(font, "Ag");
  // Measured once from "Ag", so the lines are evenly spaced whatever letters they hold. On the
  // desktop an ascent of 11.2 and a descent of 3.1 give 18.3, rounded up to 19.
  float lineHeight = std::ceil(m.ascent + m.descent + (touch ? 5.f : 4.f));
  for (unsigned n = 0; n < lines; ++n)
    addText(layer, x, y + m.ascent + float(n) * lineHeight, font, text.substr(starts[n], lengths[n]), colour);
  return lineHeight * float(lines);
}

// The values are matched to the fields of SheetMetrics by position, so a field added or moved
// there must be added or moved in both rows here.
SheetMetrics HomeView::sheetMetrics() const {
  if (touch) return {32, 28, 56, 232, 16, 32, 44, 20, 18, 24};
  return {24, 20, 40, 196, 14, 26, 32, 17, 15, 20};
}

float HomeView::addSheetButtons(Painter& p, float y, const int* tags, const char* const* labels, const int* styles,
                                int count) {
  float rowHeight = uiMetrics(touch)[0];
  float right = sheetRect.right - sheetMetrics().padding;
  int parent = -1;
  // The buttons belong to the sheet, which is the modal element added last; its frame must
  // therefore be in the list before this is called. Without one the parent stays -1.
  for (uint32_t i = elements.count(); i-- > 0;)
    if (elements[i].flags & kElementModal) {
      parent = int(i);
      break;
    }
  char id[64];
  // Places the buttons from the right edge leftwards, so the last in the arrays ends up rightmost
  // and is the first element added. With the edge at 500 and widths of 100 and 80, the last takes
  // 420 to 500 and the one before it 310 to 410.
  for (int k = count - 1; k >= 0; --k) {
    float w = std::ceil(p.buttonWidth(styles[k], labels[k], false, false));
    std::snprintf(id, sizeof id, "home.sheet.%s", sheetButtonName(tags[k]));
    addElement(parent, kLayerSheet, kRoleButton, tags[k], styles[k], id, labels[k],
               Rect{right - w, y, right, y + rowHeight}, false, 0, kActionPress);
    right -= w + 10;
  }
  return rowHeight;
}

float HomeView::stripMaxScroll() const {
  if (!(stripRect.top < stripRect.bottom)) return 0;
  float rightmost = -1e9f;
  bool any = false;
  for (const Element& e : elements)
    if (e.tag == 35) {
      rightmost = std::max(rightmost, e.rect.right);
      any = true;
    }
  if (!any) return 0;
  // The cards' rects already have the scroll taken off, so it is added back. With a strip from 20
  // to 620, a last card ending at 900 and a scroll of 100, the limit is 900 + 100 - 20 - 600 =
  // 380.
  return std::max(0.f, rightmost + stripScroll - stripRect.left - (stripRect.right - stripRect.left));
}

void HomeView::pageStrip(int direction) {
  const Element* first = nullptr;
  const Element* second = nullptr;
  for (const Element& e : elements)
    if (e.tag == 35) {
      if (!first) first = &e;
      else if (!second) second = &e;
    }
  // The distance between cards is read from the first two, so a strip with fewer has nothing to
  // page by.
  if (!first || !second) return;
  float pitch = second->rect.left - first->rect.left;
  if (!(pitch > 0)) return;
  float stripWidth = stripRect.right - stripRect.left;
  // Counts the whole cards that fit, the last one needing no gap after it: cards 180 wide at a
  // pitch of 200 in a strip of 600 give floor(620 / 200) = 3. At least one card is paged even in a
  // very narrow strip.
  float n = std::max(1.f, std::floor((pitch - (first->rect.right - first->rect.left) + stripWidth) / pitch));
  // Pages from a card's edge, so the strip comes to rest aligned. At pitch 200, scroll 250 and
  // three cards a page, forward gives 200 + 600 = 800 and back gives 400 - 600, which is then
  // clamped to 0. The 0.01 lets a scroll of 399.9 count as 400.
  float target = direction < 0 ? pitch * std::ceil(stripScroll / pitch - 0.01f) - n * pitch
                               : pitch * std::floor(stripScroll / pitch + 0.01f) + n * pitch;
  target = std::clamp(target, 0.f, stripMaxScroll());
  if (target != stripScroll) {
    stripScroll = target;
    relayout = redraw = 1;
  }
}

// Scrolls just far enough to bring the card into the strip: with the strip ending at 620 and the
// card at 740, by 120. Ids of other elements are ignored, so callers may pass whatever has the
// focus.
void HomeView::revealInStrip(uint32_t elementId) {
  if (!(stripRect.top < stripRect.bottom)) return;
  int index = elements.indexOf(elementId);
  if (index < 0) return;
  const Element& e = elements[uint32_t(index)];
  if (e.tag != 35) return;
  float target = stripScroll;
  if (e.rect.left < stripRect.left) target -= stripRect.left - e.rect.left;
  else if (e.rect.right > stripRect.right) target += e.rect.right - stripRect.right;
  target = std::clamp(target, 0.f, stripMaxScroll());
  if (target != stripScroll) {
    stripScroll = target;
    relayout = redraw = 1;
  }
}

const Element* HomeView::firstWithTag(int tag) const {
  for (const Element& e : elements)
    if (e.tag == tag) return &e;
  return nullptr;
}

bool HomeView::pressTag(int tag) {
  const Element* e = firstWithTag(tag);
  if (!e) return false;
  // layout() clears the element list, so the action gets a copy that stays valid if the list is
  // rebuilt while it runs.
  Element copy = *e;
  return onAction(copy, 0);
}

const CardRecord* HomeView::cardOf(uint32_t elementId) const {
  for (const CardRecord& c : cards)
    if (c.elementId == elementId) return &c;
  return nullptr;
}

// The order of the checks decides who gets an event: the project menu, the What's New panel, the
// open sheet's keys, the strip, the arrow keys among cards, and the base view for what is left.
bool HomeView::onInput(const KLUEvent* e) {
  const bool sheetOpen = openSheetKind != kSheetNone;
  if (e->type == kEventSecondaryPress || e->type == kEventLongPress) {
    if (sheetOpen && openSheetKind != kSheetBrowser) return false;
    float slop = touchNow() ? 6.f : 0.f;
    int hit = elements.hitTest(e->x, e->y, scrollY, slop);
    if (hit < 0) return false;
    const Element& el = elements[uint32_t(hit)];
    const std::vector<HomeItem>& projects = model.items(kProjectsList);
    // The command is used as an index into the projects, and is checked against the list's size
    // because the model may have changed since the last layout.
    if (el.tag != 5 || el.command >= 65536 || el.command < 0 || size_t(el.command) >= projects.size()) return false;
    pressedId = 0;
    pressedInside = 0;
    openProjectMenu(projects[size_t(el.command)], e->x, e->y);
    return true;
  }
  if (whatsNewShown()) {
    if (e->type == kEventKeyDown && e->keyCode == kKeyEscape) {
      whatsNew.close();
      relayout = redraw = 1;
      return true;
    }
    const Rect& r = whatsNew.sheet;
    // The panel's rect is in view coordinates, so scrollY isn't added. A scroll over it is
    // consumed even when the panel can't move further, which keeps the page beneath still.
    if (e->type == kEventScroll && e->x >= r.left && e->x < r.right && e->y >= r.top && e->y < r.bottom) {
      if (whatsNew.scrollBy(e->dy)) relayout = redraw = 1;
      return true;
    }
  }
  if (e->type == kEventKeyDown && sheetOpen) {
    if (e->keyCode == kKeyEscape) {
      // Escape acts as the sheet's own closing button where there is one, so that button's action
      // runs too. Otherwise the sheet is just closed, except in save mode, where the key is
      // consumed without effect.
      for (const Element& el : elements)
        if (el.tag == 8 || el.tag == 17) {
          Element copy = el;
          return onAction(copy, 0);
        }
      if (!saveMode) closeSheet();
      return true;
    }
    // Return in a field of the sheet (the name it opens on) is the sheet's own Return.
    const int focused = focusId ? elements.indexOf(focusId) : -1;
    const bool inField = focused >= 0 && elements[uint32_t(focused)].kind == kRoleTextField;
    // With the focus on another kind of element, such as a button, Return goes on to the base view
    // instead of the sheet's main button.
    if (e->keyCode == kKeyReturn && (focusId == 0 || inField)) {
      int tag = 0;
      switch (openSheetKind) {
        case kSheetNewProject: tag = 16; break;
        // An unreachable project can't be located, so Return cancels there.
        case kSheetMissing: tag = (missingFlags & kItemUnreachable) ? 17 : 18; break;
        case kSheetReplace: tag = 20; break;
        case kSheetSave: tag = 22; break;
        default: break;
      }
      if (tag) return pressTag(tag);
    }
    return View::onInput(e);
  }
  if (e->type == kEventScroll && !sheetOpen && !saveMode) {
    int phase = e->scrollPhase;
    bool belongs = false;
    // Phases 0 and 1 decide whether the strip or the page gets the scroll, and later phases keep
    // to that, so a gesture that drifts doesn't change target midway. The strip gets it only if
    // the movement is more sideways than vertical.
    if (phase == 0 || phase == 1) {
      // stripRect is in page coordinates: a pointer at y 300 on a page scrolled by 200 is compared
      // as 500.
      float py = e->y + scrollY;
      stripDragging = stripRect.top < stripRect.bottom && e->x >= stripRect.left && e->x <= stripRect.right &&
                      py >= stripRect.top && py <= stripRect.bottom && std::fabs(e->dx) > std::fabs(e->dy) &&
                      stripMaxScroll() > 0;
      belongs = stripDragging;
    } else {
      belongs = stripDragging;
    }
    if (belongs) {
      float target = std::clamp(stripScroll - e->dx, 0.f, stripMaxScroll());
      if (target != stripScroll) {
        stripScroll = target;
        relayout = redraw = 1;
      }
      if (phase == 0 || phase == 3 || phase == 4) stripDragging = false;
      return true;
    }
  }
  if (e->type == kEventKeyDown && !sheetOpen && !saveMode && e->modifiers == 0 && moveAmongCards(e->keyCode))
    return true;
  if (e->type == kEventKeyDown && e->keyCode == kKeyTab && !sheetOpen) {
    // The base view must move the focus first, as focusId then names the element to bring into
    // sight.
    bool handled = View::onInput(e);
    if (!saveMode) revealInStrip(focusId);
    return handled;
  }
  if (openSheetKind == kSheetBrowser &&
      (e->type == kEventPointerDown || e->type == kEventPointerUp || e->type == kEventHover)) {
    bool inside = e->x >= browserClip.left && e->x < browserClip.right && e->y >= browserClip.top &&
                  e->y < browserClip.bottom;
    if (!inside) {
      // Rows scrolled out of the browser's list keep their rects, so a pointer beyond the clip
      // could still hit one. Their actions are taken away while the base view handles the event
      // and put back afterwards.
      std::vector<std::pair<uint32_t, int32_t>> kept;
      for (uint32_t i = 0; i < elements.count(); ++i)
        if (elements[i].scrolls) {
          kept.emplace_back(i, elements[i].actions);
          elements[i].actions = 0;
        }
      bool handled = View::onInput(e);
      for (const auto& k : kept)
        if (k.first < elements.count()) elements[k.first].actions = k.second;
      return handled;
    }
  }
  return View::onInput(e);
}

namespace {

// The tags of the cards a band lays out: the continue band's cards and its New Project card, the games and
// snippet groups, the starters' strip.
bool isCard(const Element& e) { return e.tag == 5 || e.tag == 6 || e.tag == 7 || e.tag == 35; }

}  // namespace

// Returns false only when the key is no arrow or the focus isn't on a card. At the end of a band
// or the page it still returns true, so the key isn't passed on to the base view.
bool HomeView::moveAmongCards(int keyCode) {
  const bool across = keyCode == kKeyLeft || keyCode == kKeyRight;
  if (!across && keyCode != kKeyUp && keyCode != kKeyDown) return false;
  const int at = focusId ? elements.indexOf(focusId) : -1;
  if (at < 0 || !isCard(elements[uint32_t(at)])) return false;
  const Element& from = elements[uint32_t(at)];
  const int step = keyCode == kKeyLeft || keyCode == kKeyUp ? -1 : 1;
  auto usable = [&](const Element& e) { return isCard(e) && e.actions && !(e.flags & kElementDisabled); };
  const Element* to = nullptr;
  if (across) {
    // Cards of one band share a parent, and left and right follow the order in which they were
    // added.
    for (int i = at + step; i >= 0 && i < int(elements.count()) && !to; i += step) {
      const Element& e = elements[uint32_t(i)];
      if (e.parent == from.parent && usable(e)) to = &e;
    }
  } else {
    // The next band in that direction that holds a card; there, the card nearest across.
    int band = -1;
    // Relies on the bands being added from top to bottom: the first usable card with another
    // parent, going in the key's direction, names the next band.
    for (int i = at + step; i >= 0 && i < int(elements.count()); i += step) {
      const Element& e = elements[uint32_t(i)];
      if (e.parent != from.parent && usable(e)) {
        band = e.parent;
        break;
      }
    }
    const float x = (from.rect.left + from.rect.right) / 2;
    float best = 0;
    for (uint32_t i = 0; band >= 0 && i < elements.count(); ++i) {
      const Element& e = elements[i];
      if (e.parent != band || !usable(e)) continue;
      const float d = std::fabs((e.rect.left + e.rect.right) / 2 - x);
      // Compares centres: from 300, cards centred at 100, 260 and 420 are 200, 40 and 120 away, so
      // the second is taken. On a tie the earlier card stays.
      if (!to || d < best) {
        to = &e;
        best = d;
      }
    }
  }
  if (to) {
    const Element target = *to;
    focusElement(target);
    revealInStrip(target.id);
  }
  return true;
}

}  // namespace klu::home
