// The run pane's two floating cards: the render effects panel and the
// screenshot card.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "project/settings/project_settings.h"
#include "support/picture/picture_decoder.h"
#include "ui/debugger/preview_view.h"
#include "ui/icons/icons.h"
#include "ui/theme/theme_colours.h"
#include "ui/theme/ui_fonts.h"

namespace klu {

namespace {

// onAction in preview_view.cpp sends commands 21 to 31 to cardAction, and cardInput tests the same
// bounds as plain numbers, so a new id has to stay inside them or change both. The order from
// kCardSave to kCardClose matters as well: layoutCard counts up from kCardSave and drawCard picks
// its buttons by that range.
enum : int {
  kPanel = 21,
  kPanelClose = 22,
  kMaster = 23,
  kEffect = 24,
  kIntensity = 25,
  kSave = 26,
  kCard = 27,
  kCardSave = 28,
  kCardCopy = 29,
  kCardCover = 30,
  kCardClose = 31,
};

// Rounds instead of truncating: 0.29 stored as a float times 100 is just under 29, which a plain
// cast would turn into 28.
int percent(float intensity) { return int(std::lround(double(intensity) * 100)); }

}  // namespace

bool sameRenderSettings(const game::RenderSettings& a, const game::RenderSettings& b) {
  if (bool(a.enabled) != bool(b.enabled)) return false;
  for (int i = 0; i < kRenderEffectCount; ++i) {
    if (bool(a.effects[i].on) != bool(b.effects[i].on)) return false;
    if (percent(a.effects[i].intensity) != percent(b.effects[i].intensity)) return false;
  }
  return true;
}

// The panel edits paneSettings, a copy taken from the session here, and applySettings sends it
// back after a change. If the game isn't ready, the copy and panelOpen stay as they were.
void PreviewView::openPanel() {
  if (gameReady()) {
    paneSettings = session->renderSettings();
    panelOpen = true;
    cardSerial = 0;
  }
  draggedSlider = -1;
  scroll.stop();
  panelScroll = 0;
  relayout = redraw = 1;
}

void PreviewView::closePanel() {
  panelOpen = false;
  draggedSlider = -1;
  scroll.stop();
  panelScroll = 0;
  relayout = redraw = 1;
}

// Starts a capture whose result comes later: draw() watches screenshotSerial and opens the card
// once it differs from serialAtRequest. The serial is read before the request, since reading it
// afterwards could already give the new one and the card would not open.
void PreviewView::takeScreenshot() {
  if (!gameReady()) return;
  screenshotAwaited = true;
  serialAtRequest = session->screenshotSerial();
  session->requestScreenshot();
}

void PreviewView::applySettings() {
  if (session) session->setRenderSettings(paneSettings);
}

// Places the panel at the top right as a fixed title, a scrolling viewport of rows and a fixed
// footer. Rows go into panelRows for drawPanel, and those with enough height in view also become
// elements that can be hit.
void PreviewView::layoutPanel() {
  float inset = 12, rowH = touch ? 44 : 28, sliderH = touch ? 44 : 22, gap = touch ? 4 : 2;
  float control = uiMetrics(touch)[1];
  float w = std::min(width - 16, touch ? 340.0f : 300.0f), right = width - 8, left = right - w;
  float top = measureHeaderHeight() + 8;
  Painter p = painter(nullptr);
  const char* saveLabel = paneText("Save as Project Default");
  float footer = p.wrappedButtonHeight(0, saveLabel, w - 24, 2, false) + 20, title = control + 16;
  // Must add up to what the rows below advance y by. With mouse sizes that is 28 + 4 for the
  // master row and 5 * 30 for the effects, 182 together, plus 22 for the slider of an effect that
  // is on while the master is on.
  float content = rowH + 2 * gap + 5 * (rowH + gap);
  for (const ::RenderEffect& e : paneSettings.effects)
    if (e.on && paneSettings.enabled) content += sliderH;
  float limit = height - 8;
  if (runStateNow() == 2)
    limit = std::min(limit, height - statusStripHeight() - (touch ? 8 : 4) - (touch ? 28 : 20) - 8);
  float available = limit - top;
  // In a low pane the panel shrinks to the room available but keeps its title, one row and the
  // footer, even if that overruns the limit.
  float h = std::min(title + content + footer, std::max(available, title + rowH + footer));
  viewportTop = top + title;
  viewportBottom = top + h - footer;
  float excess = content - (viewportBottom - viewportTop);
  // Content can shrink, for example when an effect is switched off and its slider goes, so the
  // offset is pulled back into 0 to excess. While scroll is busy the offset is left alone.
  if (!scroll.busy()) {
    if (excess > 0.5f) panelScroll = std::clamp(panelScroll, 0.0f, excess);
    else panelScroll = 0;
  }
  panelExcess = std::max(0.0f, excess);
  panelRect = Rect{left, top, right, top + h};
  addElement(kRoleDialog, "preview.view-settings", paneText("Render Effects"), left, top, right, top + h, 0, 4, kPanel);
  addElement(kRoleButton, "preview.view-settings.close", paneText("Close"), right - 8 - control, top + 8, right - 8,
             top + 8 + control, kActionPress, 4, kPanelClose);
  panelRows.clear();
  ToggleSize toggle = toggleSize(touch);
  float minRow = touch ? 44 : 24;
  float y = viewportTop + gap - panelScroll;
  auto addRow = [&](int kind, int effect, float rowTop, float rowHeight, const char* id, const char* label,
                    uint32_t flags) {
    PanelRow row;
    row.kind = kind;
    row.effect = effect;
    row.flags = flags;
    row.id = elementId(id);
    row.rect = kind == kIntensity ? Rect{left + inset, rowTop, right - inset, rowTop + rowHeight}
                                  : Rect{right - inset - toggle.width, rowTop, right - inset, rowTop + rowHeight};
    // Recorded before the visibility test, so drawPanel can paint a row that is partly scrolled
    // out and has no element.
    panelRows.push_back(row);
    float visible = std::min(rowTop + rowHeight, viewportBottom) - std::max(rowTop, viewportTop);
    // With a mouse, a 28 high row needs 24 in view to get an element, and a 22 high slider needs
    // its full height.
    if (visible < std::min(rowHeight, minRow)) return;
    int e = addElement(kind == kIntensity ? kRoleSlider : 8, id, label, left + inset, std::max(rowTop, viewportTop),
                       right - inset, std::min(rowTop + rowHeight, viewportBottom), kind == kIntensity ? 0x60 : 3, 4,
                       kind, effect, flags);
    if (kind == kIntensity) {
      char value[16];
      std::snprintf(value, sizeof value, "%d%%", percent(paneSettings.effects[effect].intensity));
      elements.setText(e, value);
      elements.setExtent(e, 0, 100, float(percent(paneSettings.effects[effect].intensity)), 1);
    }
  };
  addRow(kMaster, 0, y, rowH, "preview.effects", paneText("Enable Effects"),
         kElementToggle | (paneSettings.enabled ? uint32_t(kElementChecked) : 0u));
  y += rowH + gap;
  char id[64];
  for (int i = 0; i < kRenderEffectCount; ++i) {
    const ::RenderEffect& effect = paneSettings.effects[i];
    std::snprintf(id, sizeof id, "preview.effect.%s", renderEffectId(unsigned(i)));
    addRow(kEffect, i, y, rowH, id, renderEffectLabel(unsigned(i)),
           kElementToggle | (effect.on ? uint32_t(kElementChecked) : 0u) | (paneSettings.enabled ? 0u : uint32_t(kElementDisabled)));
    y += rowH;
    if (effect.on && paneSettings.enabled) {
      std::snprintf(id, sizeof id, "preview.effect.%s.intensity", renderEffectId(unsigned(i)));
      addRow(kIntensity, i, y, sliderH, id, renderEffectLabel(unsigned(i)), 0);
      y += sliderH;
    }
    y += gap;
  }
  // The footer is the button's height plus 20: 8 above the button and 12 below.
  float buttonTop = viewportBottom + 8;
  bool same = sameRenderSettings(paneSettings, session->projectRenderSettings());
  addElement(kRoleButton, "preview.view-settings.save", saveLabel, left + inset, buttonTop, right - inset,
             buttonTop + footer - 20, kActionPress, 4, kSave, 0, same ? uint32_t(kElementDisabled) : 0u);
  if (panelExcess > 0.5f) contentHeight = height + panelExcess;
}

// Centres the card below the header. The picture takes the card's inner width unless that makes it
// taller than 45% of the space below the header, in which case height rules: a 180 by 320 capture
// with an inner width of 388 would be about 690 high, and with a limit of 270 it becomes about 152
// by 270.
void PreviewView::layoutCard() {
  float W = float(session->screenshotWidth()), H = float(session->screenshotHeight());
  // Without a size there is no aspect ratio to work from; returning here adds no kCard element,
  // and drawCard then draws nothing.
  if (W <= 0 || H <= 0) return;
  float control = uiMetrics(touch)[1], header = measureHeaderHeight();
  Painter p = painter(nullptr);
  float cw = std::min(width - 24, touch ? 460.0f : 420.0f), pw = cw - 32;
  float ph = pw * H / W, shownW = pw, limit = std::max(80.0f, (height - header) * 0.45f);
  if (ph > limit) {
    ph = limit;
    shownW = ph * W / H;
  }
  const char* labels[3] = {paneText("Save\xE2\x80\xA6"), paneText("Copy"), paneText("Set as Game Cover")};
  float widths[3] = {std::ceil(p.buttonWidth(1, labels[0], false, false)), std::ceil(p.buttonWidth(1, labels[1], false, false)),
                     std::ceil(p.buttonWidth(0, labels[2], false, false))};
  // The 16 is two gaps of 8 between three buttons; if the row doesn't fit, they are stacked with
  // the same gaps.
  bool stacked = pw < widths[0] + widths[1] + widths[2] + 16;
  float buttons = stacked ? 3 * control + 16 : control;
  TextMetrics ag = p.measureString(uiFont(2, touch), "Ag");
  float titleLine = ag.ascent + ag.descent;
  float ch = titleLine + 16 + 12 + ph + 16 + buttons + 16;
  float left = std::floor((width - cw) / 2), top = std::max(header + 8, std::floor(header + (height - header - ch) / 2));
  cardRect = Rect{left, top, left + cw, top + ch};
  float px = std::floor(left + (cw - shownW) / 2), py = std::floor(top + 16 + titleLine + 12);
  cardPicture = Rect{px, py, px + std::floor(shownW), py + std::floor(ph)};
  addElement(kRoleDialog, "preview.screenshot", paneText("Capture complete"), left, top, left + cw, top + ch, 0, 4,
             kCard, 0, kElementModal);
  static const char* const kIds[3] = {"preview.screenshot.save", "preview.screenshot.copy", "preview.screenshot.cover"};
  float rowTop = top + ch - 16 - buttons;
  if (stacked) {
    for (int i = 0; i < 3; ++i) {
      float y = rowTop + i * (control + 8);
      addElement(kRoleButton, kIds[i], labels[i], left + 16, y, left + cw - 16, y + control, kActionPress, 4,
                 kCardSave + i);
    }
  } else {
    float x = left + cw - 16 - (widths[0] + widths[1] + widths[2] + 16);
    for (int i = 0; i < 3; ++i) {
      addElement(kRoleButton, kIds[i], labels[i], x, rowTop, x + widths[i], rowTop + control, kActionPress, 4,
                 kCardSave + i);
      x += widths[i] + 8;
    }
  }
  addElement(kRoleButton, "preview.screenshot.close", paneText("Close"), left + cw - 8 - control, top + 8,
             left + cw - 8, top + 8 + control, kActionPress, 4, kCardClose);
}

void PreviewView::drawPanel(CommandBuffer* list) {
  const Element* dialog = elementWith(kPanel);
  if (!dialog) return;
  Painter p = painter(list);
  const Rect& r = dialog->rect;
  float control = uiMetrics(touch)[1];
  p.shadow(r.left, r.top, r.right, r.bottom, 12);
  list->rect(r.left, r.top, r.right, r.bottom, 12, theme[kSurface]);
  list->rectMarked(r.left, r.top, r.right, r.bottom, 12, theme[kHairline]);
  FontSpec f2 = uiFont(2, touch), f3 = uiFont(3, touch), f5 = uiFont(5, touch);
  p.text(r.left + 16, p.centredBaseline(f2, r.top + 8, r.top + 8 + control), f2, 0, elements.text(dialog->label),
         theme[kText]);
  if (const Element* close = elementWith(kPanelClose))
    p.button(close->rect.left, close->rect.top, close->rect.right, close->rect.bottom, 4, "", 13, elementState(*close),
             false);
  if (const Element* save = elementWith(kSave))
    p.button(save->rect.left, save->rect.top, save->rect.right, save->rect.bottom, 0, elements.text(save->label), 0,
             elementState(*save), false);
  ToggleSize toggle = toggleSize(touch);
  for (const PanelRow& row : panelRows) {
    if (row.rect.bottom < viewportTop || row.rect.top > viewportBottom) continue;
    int index = elements.indexOf(row.id);
    ElementState s = index >= 0 ? elementState(elements[uint32_t(index)]) : ElementState{};
    if (row.kind == kIntensity) {
      p.slider(row.rect.left, row.rect.top, row.rect.right, row.rect.bottom, paneSettings.effects[row.effect].intensity,
               false, s);
      continue;
    }
    const char* label = row.kind == kMaster ? paneText("Enable Effects") : renderEffectLabel(unsigned(row.effect));
    ElementState labelState = s;
    // Taken from the row's own flags, so a disabled row stays dimmed even when it is too clipped
    // to have an element.
    labelState.disabled = (row.flags & kElementDisabled) != 0;
    p.text(r.left + 12, p.centredBaseline(f3, row.rect.top, row.rect.bottom), f3, 0, label,
           dimIfDisabled(theme[kText], labelState));
    bool on = row.flags & kElementChecked;
    if (row.kind == kEffect && on && paneSettings.enabled) {
      char value[16];
      std::snprintf(value, sizeof value, "%d%%", percent(paneSettings.effects[row.effect].intensity));
      p.text(row.rect.left - 10, p.centredBaseline(f5, row.rect.top, row.rect.bottom), f5, kDrawAlignRight, value,
             theme[kTextSecondary]);
    }
    s.disabled = labelState.disabled;
    p.toggle(row.rect.left, std::round((row.rect.top + row.rect.bottom - toggle.height) / 2), on, s);
  }
}

void PreviewView::drawCard(CommandBuffer* list) {
  const Element* dialog = elementWith(kCard);
  if (!dialog) return;
  Painter p = painter(list);
  uint32_t ground = theme[kGround];
  // The veil is the ground colour with its alpha byte cut to 60%: 255 becomes 153.
  uint32_t alpha = std::min(255u, uint32_t(std::lround((ground & 0xFF) * 0.6)));
  list->rect(picture.left, picture.top, picture.right, picture.bottom, 0, (ground & 0xFFFFFF00u) | alpha);
  const Rect& r = dialog->rect;
  float control = uiMetrics(touch)[1];
  p.shadow(r.left, r.top, r.right, r.bottom, 12);
  list->rect(r.left, r.top, r.right, r.bottom, 12, theme[kSurface]);
  list->rectMarked(r.left, r.top, r.right, r.bottom, 12, theme[kHairline]);
  FontSpec f2 = uiFont(2, touch);
  p.text(r.left + 16, p.centredBaseline(f2, r.top + 8, r.top + 8 + control), f2, 0, elements.text(dialog->label),
         theme[kText]);
  list->rectMarked(cardPicture.left - 1, cardPicture.top - 1, cardPicture.right + 1, cardPicture.bottom + 1, 4,
                   theme[kHairline]);
  list->image(cardPicture.left, cardPicture.top, cardPicture.right, cardPicture.bottom, 1);
  for (const Element& e : elements) {
    if (e.command < kCardSave || e.command > kCardClose) continue;
    if (e.command == kCardClose) p.button(e.rect.left, e.rect.top, e.rect.right, e.rect.bottom, 4, "", 13, elementState(e), false);
    else p.button(e.rect.left, e.rect.top, e.rect.right, e.rect.bottom, e.command == kCardCover ? 0 : 1,
                  elements.text(e.label), 0, elementState(e), false);
  }
}

// Supplies the card's picture as image 1 while the card is open, else null. The session's packed
// pixels are unpacked once per screenshot: the serial kept as generation tells whether
// texturePixels_ is still current. The returned image points into members, so its pixels hold
// until the next unpacking.
const KLUImage* PreviewView::texture(unsigned id) {
  if (id != 1 || !cardSerial || !session || session->screenshotPixels().empty()) return nullptr;
  if (image_.generation != int32_t(session->screenshotSerial()) || !texturePixels_.size()) {
    const std::vector<uint32_t>& words = session->screenshotPixels();
    texturePixels_.resize(words.size() * 4);
    unpackRgbaPixels(words.data(), words.size(), texturePixels_.data());
  }
  image_ = KLUImage{1, int32_t(session->screenshotSerial()), session->screenshotWidth(), session->screenshotHeight(),
                    texturePixels_.data()};
  return &image_;
}

// The usable track is inset by k at both ends. For a mouse slider from 0 to 118 it runs from 9 to
// 109, so x = 34 gives 0.25, and positions outside clamp to 0 or 1. A slider too narrow for the
// insets gives 0.
double PreviewView::intensityUnder(const Element& slider, float x) const {
  float k = touch ? 14 : 9, x0 = slider.rect.left, x1 = slider.rect.right;
  double value = 0;
  if (x1 - k > x0 + k) value = std::clamp((x - (x0 + k)) / double(x1 - k - (x0 + k)), 0.0, 1.0) * 100;
  return std::round(value) / 100;
}

// Drags and arrow keys both end here. Comparing after the cast to float matters: a double such as
// 0.05 differs from its stored float, so an unchanged value would otherwise be sent to the session
// again.
void PreviewView::setIntensity(int effect, double value) {
  if (effect < 0 || effect >= kRenderEffectCount) return;
  if (float(value) == paneSettings.effects[effect].intensity) return;
  paneSettings.effects[effect].intensity = float(value);
  applySettings();
  redraw = 1;
}

// Takes the pane's input while the card or panel is open, so onInput's handling for the running
// game is skipped. The card is modal; the panel closes on a press outside it.
bool PreviewView::cardInput(const KLUEvent* e) {
  const Element* open = cardSerial ? elementWith(kCard) : elementWith(kPanel);
  bool inside = open && e->x >= open->rect.left && e->x < open->rect.right && e->y >= open->rect.top &&
                e->y < open->rect.bottom;
  switch (e->type) {
    case kEventPointerDown: {
      int hit = elements.hitTest(e->x, e->y, scrollY, touchNow() || e->pointerKind == kPointerTouch ? 6 : 0);
      if (hit >= 0 && elements[uint32_t(hit)].command == kIntensity && !cardSerial) {
        Element& slider = elements[uint32_t(hit)];
        // The drag remembers the effect's index and the slider's id; the element's place in the
        // list may change when the new value causes a new layout.
        draggedSlider = slider.tag;
        pressedId = focusId = slider.id;
        setIntensity(slider.tag, intensityUnder(slider, e->x));
        return true;
      }
      if (inside) return View::onInput(e);
      if (cardSerial) return true;
      closePanel();
      // closePanel just asks for a new layout, so hit still indexes the current elements. A press
      // on another control, such as Pause, closes the panel and goes on to that control; one on
      // empty space or the panel's own elements ends here.
      if (hit < 0 || (elements[uint32_t(hit)].command >= 21 && elements[uint32_t(hit)].command <= 31)) return true;
      return View::onInput(e);
    }
    case kEventPointerDrag:
    case kEventHover:
      if (draggedSlider >= 0) {
        int i = elements.indexOf(pressedId);
        if (i >= 0) setIntensity(draggedSlider, intensityUnder(elements[uint32_t(i)], e->x));
        return true;
      }
      return View::onInput(e);
    case kEventPointerUp:
    case kEventPointerCancel:
      if (draggedSlider >= 0) {
        draggedSlider = -1;
        pressedId = 0;
        relayout = redraw = 1;
        return true;
      }
      return View::onInput(e);
    case kEventScroll:
      if (inside && panelOpen && !cardSerial && panelExcess > 0) {
        panelScroll = std::clamp(panelScroll + e->dy, 0.0f, panelExcess);
        relayout = redraw = 1;
        return true;
      }
      return false;
    case kEventKeyDown:
      // Left and Right step a focused slider through the same action codes that onAction receives,
      // 0x40 down and 0x20 up, the two bits of the slider's 0x60 action mask.
      if (e->keyCode == kKeyLeft || e->keyCode == kKeyRight) {
        int i = focusId ? elements.indexOf(focusId) : -1;
        if (i >= 0 && elements[uint32_t(i)].command == kIntensity) {
          Element slider = elements[uint32_t(i)];
          cardAction(slider, e->keyCode == kKeyLeft ? 0x40 : 0x20);
          return true;
        }
      }
      if (e->keyCode == kKeyEscape) {
        if (cardSerial) {
          cardSerial = 0;
          // Keeps a capture still on its way from opening the card again.
          screenshotAwaited = false;
          relayout = redraw = 1;
        } else {
          closePanel();
        }
        return true;
      }
      return View::onInput(e);
    default:
      return View::onInput(e);
  }
}

// Carries out a command of the panel or card. Cases that end in break ask for a new layout; those
// that return early changed nothing the layout shows.
bool PreviewView::cardAction(const Element& e, int how) {
  switch (e.command) {
    case kPanelClose:
      closePanel();
      break;
    case kMaster:
      paneSettings.enabled = !paneSettings.enabled;
      applySettings();
      break;
    case kEffect:
      if (!paneSettings.enabled || e.tag < 0 || e.tag >= kRenderEffectCount) return true;
      paneSettings.effects[e.tag].on = !paneSettings.effects[e.tag].on;
      applySettings();
      break;
    case kIntensity: {
      if (e.tag < 0 || e.tag >= kRenderEffectCount || (how != 0x20 && how != 0x40)) return true;
      // Steps by 5%, clamps and rounds to a whole percent, so 0.98 goes up to 1 and repeated steps
      // gather no float error.
      double v = paneSettings.effects[e.tag].intensity + (how == 0x20 ? 0.05 : -0.05);
      v = std::round(std::clamp(v, 0.0, 1.0) * 100) / 100;
      setIntensity(e.tag, v);
      break;
    }
    case kSave:
      if (e.flags & kElementDisabled) return true;
      session->saveRenderSettings(paneSettings);
      break;
    case kCardSave:
      postRequest(9, "", "");
      return true;
    case kCardCopy:
      postRequest(10, "", "");
      return true;
    case kCardCover: {
      const std::vector<uint8_t>& png = session->screenshotPng();
      session->setCoverPng(png.data(), int32_t(png.size()));
      cardSerial = 0;
      break;
    }
    case kCardClose:
      cardSerial = 0;
      break;
    default:
      return true;
  }
  relayout = redraw = 1;
  return true;
}

}  // namespace klu
