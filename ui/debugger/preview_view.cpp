/*
 * Shows the running game inside a pane, with its toolbar, error card, history strip and status
 * line, and routes input to the game or to the pane's own controls. layout() places the controls
 * as elements tagged with a command; the drawing methods look them up by that command, onInput()
 * hit-tests them and onAction() carries them out. The run state steers nearly everything: 0 is not
 * running, 1 running, 2 paused with a frame history, 3 stopped by an error. While the effects
 * panel or screenshot card is open, cardInput() takes the input instead.
 */
#include "ui/debugger/preview_view.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/world/world.h"
#include "project/app_settings/app_settings.h"
#include "support/l10n/l10n.h"
#include "ui/commands/command_table.h"
#include "ui/commands/shortcuts.h"
#include "ui/game_input/engine_key_code.h"
#include "ui/icons/icons.h"
#include "ui/paint/text_wrapping.h"
#include "ui/theme/theme_colours.h"
#include "ui/theme/ui_fonts.h"
#include "ui/view/hash_bytes.h"

namespace klu {

namespace {

// The gap from 21 to 31 belongs to the effects panel and screenshot card, whose commands onAction
// hands to cardAction by range; an id added here must stay out of it.
enum : int {
  kRun = 3,
  kRestart = 4,
  kPause = 5,
  kReload = 6,
  kDebug = 7,
  kGoToErrorLine = 8,
  kCloseError = 9,
  kHistory = 10,
  kGame = 20,
  kShowHere = 32,
  kStats = 33,
};

// The literal is split because a hex escape takes in the hex digits that follow it: joined, \x92
// would swallow the 300.
const char* const kMinus300 = "\xE2\x88\x92" "300";

}  // namespace

// Adds a top-level element and returns its index in elements. The group tells the drawing code
// whose element it is: 1 is the header, 2 the picture area, 3 the strip, status line and error
// card, 4 the effects panel and screenshot card.
int PreviewView::addElement(int kind, const char* id, const char* label, float x0, float y0, float x1, float y1,
                            int actions, int group, int command, int tag, uint32_t flags) {
  int e = elements.add(-1, kind, id, label, x0, y0, x1, y1, actions);
  elements[e].group = group;
  elements[e].command = command;
  elements[e].tag = tag;
  elements[e].flags = flags;
  elements[e].scrolls = 0;
  return e;
}

float PreviewView::statusStripHeight() const {
  return settings::isOn(settings::kFrameCounter) ? (touch ? 24 : 18) : 0;
}

// The frame rate is shown as 0 unless the game is running, and a game that hasn't been started
// gives an empty text, which makes layout() leave out the status line. drawOverlay asks for the
// short form without entities when the long one doesn't fit.
std::string PreviewView::statsText(bool withEntities) const {
  if (!session || session->runState() == 0) return "";
  long fps = session->runState() == 1 ? std::lround(session->stepsPerSecond()) : 0;
  std::string text = fillText(paneText("{fps} fps"), "fps", std::to_string(fps));
  if (!withEntities) return text;
  uint32_t count = session->aliveEntityCount();
  std::string entities =
      fillText(paneTextPlural("{count} entity", "{count} entities", count), "count", std::to_string(count));
  return text + " \xC2\xB7 " + entities;
}

// Names the inner place when the error has one, otherwise the outer file and line. The function is
// left out for <module>, the name Python gives to code outside functions.
std::string PreviewView::errorLocation() const {
  const game::RunError& error = session->lastError();
  const std::string& file = error.innerFile.empty() ? error.file : error.innerFile;
  int line = error.innerFile.empty() ? error.line : error.innerLine;
  if (!error.function.empty() && error.function != "<module>") {
    L10nArg args[3] = {{"file", false, file.c_str(), 0}, {"line", true, "", line}, {"function", false,
                                                                                      error.function.c_str(), 0}};
    char buffer[512];
    l10n_format(buffer, sizeof buffer, paneText("{file} \xC2\xB7 line {line} \xC2\xB7 in {function}()"), args, 3);
    return buffer;
  }
  return fillText(paneText("{file} \xC2\xB7 line {line}"), "file", file, "line", std::to_string(line));
}

// The one source of the history strip's place for layout, drawing and hit-testing. With a mouse, a
// height of 600 and the frame counter on, the strip runs from 558 to 578, above the 18 high status
// line.
Rect PreviewView::stripRect() const {
  float side = touch ? 16 : 12;
  float bottom = height - statusStripHeight() - (touch ? 8 : 4);
  return Rect{side, bottom - (touch ? 28 : 20), width - side, bottom};
}

// Undoes the placement made in layout(): with picture.left at 40 and a scale of 2, x = 100 is
// scene x 30. Points outside the picture give coordinates outside the scene, so callers test
// insidePicture themselves. The division relies on layout() keeping scale above 0.
void PreviewView::toScene(float x, float y, float* sx, float* sy) const {
  *sx = (x - picture.left) / scale;
  *sy = (y - picture.top) / scale;
}

// The right and bottom edges are outside, so a point that passes maps to less than the scene's
// width and height.
bool PreviewView::insidePicture(float x, float y) const {
  return x >= picture.left && x < picture.right && y >= picture.top && y < picture.bottom;
}

// Works from the outside in: the header tells how far right the toolbar may reach, the picture is
// fitted into the space left between header and status line, and the controls are centred on it or
// laid along the bottom. The panel and card come last. Without a session the picture takes a 320
// by 180 scene.
void PreviewView::layout() {
  float right;
  layoutHeader(&right);
  int state = runStateNow();
  // Picture placement.
  float w = session ? float(session->sceneWidth()) : 320, h = session ? float(session->sceneHeight()) : 180;
  float m = touch ? 24 : 16, header = measureHeaderHeight(), s = statusStripHeight();
  float available = height - header - s;
  // The tighter direction rules. A 320 by 180 scene in a width of 700 and an available height of
  // 400, with a margin of 16, gives min(2.1375, 2.133), and integer scaling makes that 2. Scales
  // below 1 are not floored, as they would become 0.
  scale = std::min((width - m) / w, (available - m) / h);
  if (scale >= 1 && settings::value(settings::kPreviewScale) == 0) scale = std::floor(scale);
  // A pane smaller than its margins gives a negative scale. The negated test also catches NaN, and
  // the small positive value keeps toScene from dividing by zero.
  if (!(scale > 0)) scale = 0.01f;
  picture.left = std::floor((width - w * scale) / 2);
  picture.top = header + std::floor((available - h * scale) / 2);
  picture.right = picture.left + w * scale;
  picture.bottom = picture.top + h * scale;

  layoutToolbar(right);
  addElement(kRoleDocument, "preview.game", paneText("Game"), picture.left, picture.top, picture.right, picture.bottom,
             0, 2, kGame);
  float control = uiMetrics(touch)[1], cy = (picture.top + picture.bottom) / 2;
  Painter p = painter(nullptr);
  if (state == 0) {
    // The verb, as on the toolbar: the menu title "Run" is a noun in some languages.
    const char* run = commandLabel(unsigned(commandIndex("run.run")));
    float bw = std::ceil(p.buttonWidth(0, run, false, false)), top = std::floor(cy - 8 - control / 2);
    float x0 = std::floor((picture.left + picture.right - bw) / 2);
    addElement(kRoleButton, "preview.run", run, x0, top, x0 + bw, top + control, kActionPress, 2, kRun);
  }
  // With the game in its own window, this button brings it back into the pane; drawPictureArea
  // then shows a note instead of the game.
  if (session && session->gameWindowOpen()) {
    const char* here = paneText("Show Here");
    float bw = std::ceil(p.buttonWidth(1, here, false, false)), top = std::floor(cy + 10);
    float x0 = std::floor((picture.left + picture.right - bw) / 2);
    addElement(kRoleButton, "preview.show-here", here, x0, top, x0 + bw, top + control, kActionPress, 2, kShowHere);
  }
  // dismissedError holds the closed error's frame plus one, so an error at frame 0 is not confused
  // with a plain 0. An error at another frame shows its card again.
  if (state == 3 && dismissedError != session->lastError().frame + 1) layoutErrorCard();
  if (state == 2) {
    Rect strip = stripRect();
    int e = addElement(kRoleSlider, "preview.history", paneText("Frame history"), strip.left, strip.top, strip.right,
                       strip.bottom, 0x60, 3, kHistory);
    uint32_t oldest = 0, newest = 0;
    session->keptRange(&oldest, &newest);
    // The slider's range is the kept frames and its value the shown one, with live already
    // resolved to the current frame's number.
    elements.setExtent(e, float(oldest), float(newest), float(shownFrameOf(*session)), 1);
  }
  std::string stats = statsText(true);
  if (settings::isOn(settings::kFrameCounter) && !stats.empty()) {
    int e = addElement(16, "preview.stats", stats.c_str(), 8, height - s, width - 8, height, 0, 3, kStats);
    elements.setText(e, stats.c_str());
  }
  if (panelOpen && session) layoutPanel();
  if (cardSerial && session) layoutCard();
}

// Restart and Pause are placed from the left, the rest from the right: limit starts at the
// header's free edge and moves left past the frame label, then Debug, and what remains is offered
// to the Reload button. drawHeaderLayer paints them.
void PreviewView::layoutToolbar(float right) {
  int state = runStateNow();
  float square = uiMetrics(touch)[0];
  float x = chipRight() ? chipRight() + 6 : 120;
  addHeaderButton(kRestart, "preview.restart", paneText("Restart"), x, x + square, state == 0 ? uint32_t(kElementDisabled) : 0u,
                  kActionPress);
  // The pause button stays enabled in state 2, where it is checked and resumes the game.
  uint32_t pauseFlags = kElementToggle | (state == 2 ? uint32_t(kElementChecked) : 0u) |
                        (state == 1 || state == 2 ? 0u : uint32_t(kElementDisabled));
  addHeaderButton(kPause, "preview.pause", paneText(state == 2 ? "Resume" : "Pause"), x + square + 2,
                  x + 2 * square + 2, pauseFlags, kActionPress);
  Painter p = painter(nullptr);
  float limit = right;
  if (settings::isOn(settings::kFrameCounter)) {
    // Room for the frame label is measured with a five-digit sample rather than the real number,
    // so the buttons beside it don't shift as the frame count grows.
    std::string sample = fillText(paneText("Frame {frame}"), "frame", "00\xE2\x80\x89" "000");
    limit -= p.measureString(uiFont(6, touch), sample.c_str()).width + 8;
  }
  if (state == 2) {
    const char* debug = paneText("Debug");
    float bw = std::ceil(p.buttonWidth(2, debug, false, true));
    addHeaderButton(kDebug, "preview.debug", debug, limit - bw, limit, 0, kActionPress);
    limit -= bw + 6;
  }
  if (session && (session->runFlags() & 1)) {
    FontSpec strong = uiStrongFont(touch);
    // The same parts that drawHeaderLayer paints: 10 before the notice, 6 between it and the inner
    // button, 8 on both sides of the button's text and 3 at the right edge. A change to one has to
    // be made in the other.
    float need = p.measureString(strong, paneText("Code changed")).width + 10 + 6 + 8 +
                 p.measureString(strong, paneText("Reload")).width + 8 + 3;
    // In a narrow header the button is cut short on the left so it stays 8 clear of Pause.
    float left = std::max(x + 2 * square + 2 + 8, limit - need);
    addHeaderButton(kReload, "preview.reload", paneText("Code changed. Reload"), left, limit, 0, kActionPress);
  }
}

// Measures the card that drawErrorCard later fills. Both wrap the same texts with the same font
// roles, widths and line limits (3 for the title, 8 for the message, 3 for the location); if they
// differ, the text and the button row no longer fit together.
void PreviewView::layoutErrorCard() {
  const game::RunError& error = session->lastError();
  Painter p = painter(nullptr);
  float control = uiMetrics(touch)[1], header = measureHeaderHeight();
  float cw = std::min(width - 32, 360.0f);
  float left = std::floor((width - cw) / 2);
  auto line = [&](unsigned role) {
    TextMetrics m = p.measureString(uiFont(role, touch), "Ag");
    return m.ascent + m.descent;
  };
  std::string title = fillText(paneText("The game stopped at frame {frame}"), "frame", groupDigits(error.frame));
  // Eight entries match the largest line limit passed below, the message's 8; a higher limit needs
  // longer arrays.
  uint32_t starts[8], lengths[8];
  // The title gives up 36 on the left for the icon and control + 12 on the right for the close
  // button. An empty text still counts as one line.
  unsigned t = std::max(1u, wrapLines(p, uiFont(2, touch), title.c_str(), cw - 36 - (control + 12), starts, lengths, 3));
  unsigned mLines = std::max(1u, wrapLines(p, uiFont(3, touch), error.message.c_str(), cw - 32, starts, lengths, 8));
  std::string location = errorLocation();
  unsigned l = std::max(1u, wrapLines(p, uiFont(5, touch), location.c_str(), cw - 32, starts, lengths, 3));
  bool outer = !error.innerFile.empty();
  // The 24 covers the gaps between title, message and location and the space above the buttons. An
  // error with an inner place needs one more line, for the outer file.
  float ch = 16 + t * (line(2) + 2) + mLines * (line(3) + 4) + line(5) + (l - 1) * (line(5) + 2) + 24 + control + 16 +
             (outer ? line(5) + 4 : 0);
  // Centred below the header, but a card taller than the space starts 8 under the header and runs
  // off the bottom rather than covering the toolbar.
  float top = std::max(header + 8, std::floor(header + (height - header - ch) / 2));
  addElement(kRoleDialog, "preview.error", paneText("The game stopped"), left, top, left + cw, top + ch, 0, 3, 0);
  const char* go = paneText("Go to Line");
  float gw = std::ceil(p.buttonWidth(1, go, false, false));
  addElement(kRoleButton, "preview.error.goto", go, left + 16, top + ch - 16 - control, left + 16 + gw,
             top + ch - 16, kActionPress, 3, kGoToErrorLine);
  addElement(kRoleButton, "preview.error.close", paneText("Close"), left + cw - 8 - control, top + 8, left + cw - 8,
             top + 8 + control, kActionPress, 3, kCloseError);
}

// Folds the values that the layout depends on into one hash, so that a change in the session or
// settings can be noticed without being announced. A value that layout() starts to read should be
// added here. Parts that aren't on show, such as the panel's settings while it is closed, are left
// out.
uint64_t PreviewView::layoutKey() {
  uint64_t h = hashValue(kFnv1aOffsetBasis, settings::value(settings::kPreviewScale));
  h = hashValue(h, settings::isOn(settings::kFrameCounter));
  h = hashValue(h, panelOpen);
  h = hashValue(h, cardSerial);
  if (panelOpen) {
    h = hashValue(h, paneSettings.enabled);
    for (const ::RenderEffect& e : paneSettings.effects) {
      h = hashValue(h, e.on);
      // Whole percents, as the panel shows them, so a smaller difference leaves the key alone.
      h = hashValue(h, long(std::lround(e.intensity * 100)));
    }
    if (session) h = hashValue(h, sameRenderSettings(paneSettings, session->projectRenderSettings()));
    h = hashValue(h, panelScroll);
  }
  if (session) {
    h = hashValue(h, session->gameWindowOpen());
    // The status line's label is this text, so a changed frame rate or entity count changes the
    // key.
    h = fnv1a64(statsText(true), h);
    if (cardSerial) {
      h = hashValue(h, session->screenshotWidth());
      h = hashValue(h, session->screenshotHeight());
    }
    int state = session->runState();
    h = hashValue(h, state);
    h = hashValue(h, session->runFlags() & 1);
    h = hashValue(h, session->sceneWidth());
    h = hashValue(h, session->sceneHeight());
    if (state == 3) {
      const game::RunError& error = session->lastError();
      bool dismissed = dismissedError == error.frame + 1;
      h = hashValue(h, dismissed);
      // The card's size follows from its texts, which matter only while the card is shown.
      if (!dismissed) {
        h = fnv1a64(error.message, h);
        h = hashValue(h, error.frame);
      }
    }
    // The history strip's value follows the shown frame.
    if (state == 2) h = hashValue(h, shownFrameOf(*session));
  }
  return h;
}

void PreviewView::draw(double time) {
  // A screenshot that arrived opens the card and closes the panel.
  if (session && screenshotAwaited && session->screenshotSerial() != serialAtRequest) {
    screenshotAwaited = false;
    cardSerial = session->screenshotSerial();
    panelOpen = false;
    draggedSlider = -1;
    relayout = 1;
  }
  // The card belongs to one capture: if the session goes away or takes another screenshot, its
  // picture no longer matches and the card closes.
  if (cardSerial && (!session || session->screenshotSerial() != cardSerial)) {
    cardSerial = 0;
    relayout = 1;
  }
  // The panel is closed as soon as the game isn't ready, before the layers below are drawn.
  if (panelOpen && !gameReady()) closePanel();
  paneFrame(time);
  // Counts the layers that lie under the game. The header and picture layers add one apiece, even
  // when they are reused undrawn, so the game is given index 2, over the black picture ground and
  // under the overlay.
  overlayIndex_ = 0;
  drawHeaderLayer();
  drawPictureArea();
  drawOverlay();
  int state = runStateNow();
  // The game's area is described for the host only while there is an engine to draw and the
  // picture belongs in this pane; otherwise the area is reset, so no old rectangle or session
  // number lingers.
  if (session && state != 0 && session->engine() && !session->gameWindowOpen()) {
    gameArea.mode = 2;
    gameArea.session = session->sessionNumber();
    gameArea.changes = session->changeCounter();
    gameArea.rect[0] = picture.left;
    gameArea.rect[1] = picture.top;
    gameArea.rect[2] = picture.right - picture.left;
    gameArea.rect[3] = picture.bottom - picture.top;
    gameArea.layerIndex = overlayIndex_;
  } else {
    gameArea = GameArea{};
  }
}

// The header is painted again only when its layer reports a change, for which the key carries the
// run state, the shown frame and whether that frame is past.
void PreviewView::drawHeaderLayer() {
  int state = runStateNow();
  uint32_t shown = session ? shownFrameOf(*session) : 0;
  bool past = session && pastFrameShown(*session);
  uint64_t key = hashValue(kFnv1aOffsetBasis, state);
  key = hashValue(key, shown);
  key = hashValue(key, past);
  bool changed = false;
  CommandBuffer* list = headerLayer(key, &changed);
  ++overlayIndex_;
  // With pane set the header isn't painted here, and drawOverlay puts the frame number into the
  // status line instead. The layer has been counted by now, which keeps the game's layer index
  // right.
  if (!changed || pane) return;
  drawHeader(list);
  Painter p = painter(list);
  for (const Element& e : elements) {
    if (e.group != 1) continue;
    if (e.command == kRestart) drawHeaderButton(p, &e, 4, "", 23);
    else if (e.command == kPause) drawHeaderButton(p, &e, 4, "", state == 2 ? 1 : 28);
    else if (e.command == kDebug) drawHeaderButton(p, &e, 2, elements.text(e.label), 0);
    else if (e.command == kReload) {
      ElementState s = elementState(e);
      // The pill is drawn at its own height around the middle of the header button, so the area
      // that can be pressed may be taller than what is seen.
      float ph = touch ? 32 : 24, mid = (e.rect.top + e.rect.bottom) / 2;
      float top = mid - ph / 2, bottom = mid + ph / 2;
      list->rect(e.rect.left, top, e.rect.right, bottom, ph / 2, theme[kFieldGround]);
      list->rectMarked(e.rect.left, top, e.rect.right, bottom, ph / 2, theme[kFieldEdge]);
      FontSpec strong = uiStrongFont(touch);
      p.text(e.rect.left + 10, p.centredBaseline(strong, top, bottom), strong, 0, paneText("Code changed"),
             theme[kAccentInk]);
      const char* reload = paneText("Reload");
      float rw = p.measureString(strong, reload).width + 16;
      float ir = e.rect.right - 3, il = ir - rw, it = top + 3, ib = bottom - 3;
      list->rect(il, it, ir, ib, (ib - it) / 2, theme[s.pressed || s.hovered ? kAccentHover : kAccent]);
      p.text((il + ir) / 2, p.centredBaseline(strong, it, ib), strong, kDrawCentreX, reload, theme[kOnAccent]);
      if (s.focused) p.focusRing(e.rect.left, top, e.rect.right, bottom, ph / 2);
    }
  }
  if (settings::isOn(settings::kFrameCounter) && session && state != 0) {
    std::string label = fillText(paneText("Frame {frame}"), "frame", groupDigits(shown));
    // The frame label ends 6 left of the More button, or of the pane's edge if that button is
    // absent.
    const Element* more = findElement(kActionMore, 0);
    float edge = (more ? more->rect.left : width) - 6;
    FontSpec f6 = uiFont(6, touch);
    p.text(edge, p.centredBaseline(f6, 0, measureHeaderHeight()), f6, kDrawAlignRight, label.c_str(),
           theme[past ? kAccentInk : kTextSecondary]);
  }
}

// Paints what lies beneath the game: black while a game is shown here, otherwise a plain ground
// with the Run button and its hint, or the note that the game plays in its own window.
void PreviewView::drawPictureArea() {
  int state = runStateNow();
  bool ownWindow = session && session->gameWindowOpen();
  uint64_t key = hashValue(stateKey(2), state);
  key = hashValue(key, picture);
  key = hashValue(key, session ? session->sceneWidth() : 320);
  key = hashValue(key, session ? session->sceneHeight() : 180);
  key = hashValue(key, ownWindow);
  bool changed = false;
  CommandBuffer* list = layer(2, key, 0, nullptr, &changed);
  ++overlayIndex_;
  if (!changed) return;
  Painter p = painter(list);
  float cy = (picture.top + picture.bottom) / 2;
  if (state == 0 || ownWindow) {
    list->rect(picture.left, picture.top, picture.right, picture.bottom, 4, theme[kFieldGround]);
    if (state == 0) {
      if (const Element* run = elementWith(kRun)) {
        const Rect& r = run->rect;
        p.button(r.left, r.top, r.right, r.bottom, 0, elements.text(run->label), 1, elementState(*run), false);
        Growable<char> shortcut;
        int row = commandIndex("run.run");
        // platform indexes a table of four entries, hence the clamp. Without a row for the command
        // the shortcut stays empty, and the hint begins with the separator.
        if (row >= 0) formatShortcut(commandAt(unsigned(row)).platforms[std::clamp(platform, 0, 3)].shortcut, unsigned(platform), true, &shortcut);
        char hint[128];
        std::snprintf(hint, sizeof hint, "%s \xC2\xB7 %u \xC3\x97 %u", shortcut.count ? shortcut.data : "",
                      unsigned(session ? session->sceneWidth() : 320), unsigned(session ? session->sceneHeight() : 180));
        FontSpec f5 = uiFont(5, touch);
        p.text((picture.left + picture.right) / 2, r.bottom + 8 + p.measureString(f5, "Ag").ascent, f5, kDrawCentreX,
               hint, theme[kTextTertiary]);
      }
    } else if (const Element* here = elementWith(kShowHere)) {
      const Rect& r = here->rect;
      FontSpec f3 = uiFont(3, touch);
      p.text((picture.left + picture.right) / 2, r.top - 12, f3, kDrawCentreX, paneText("Playing in its own window"),
             theme[kTextSecondary]);
      p.button(r.left, r.top, r.right, r.bottom, 1, elements.text(here->label), 0, elementState(*here), false);
    }
    (void)cy;
    return;
  }
  list->rect(picture.left, picture.top, picture.right, picture.bottom, 0, 0x000000FFu);
}

// Draws what lies over the game, from the bottom up: the selection, the badge for a past frame,
// the history strip, the status line, and last the error card, effects panel and screenshot card,
// which must cover the others.
void PreviewView::drawOverlay() {
  CommandBuffer* list = frameLayer(3, 0, nullptr);
  if (!session) return;
  Painter p = painter(list);
  int state = runStateNow();
  uint32_t shown = shownFrameOf(*session);
  bool past = pastFrameShown(*session);
  // The selection outline and name tag.
  // The quad is asked for once per change: asking makes the session draw its picture again.
  if (quadChanges_ != session->changeCounter() || quadEntity_ != session->selected()) {
    quadChanges_ = session->changeCounter();
    quadEntity_ = session->selected();
    // Nothing selected, or an entity without a quad, leaves quadKnown_ false, and no outline is
    // drawn.
    quadKnown_ = quadEntity_ && session->entityQuad(quadEntity_, quad_);
  }
  const float* corners = quad_;
  if ((state == 2 || state == 3) && session->selected() && quadKnown_) {
    // Starts with an inverted box that the first corner replaces. The result is the upright box
    // around the four corners, so a rotated entity gets a larger outline than its own shape.
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (int i = 0; i < 4; ++i) {
      // The clamp keeps extreme corner positions within bounds that the following float arithmetic
      // can handle.
      float x = std::clamp(picture.left + corners[2 * i] * scale, -1e9f, 1e9f);
      float y = std::clamp(picture.top + corners[2 * i + 1] * scale, -1e9f, 1e9f);
      x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    }
    // An entity that draws nothing is marked by a small square around its place.
    constexpr float kMarker = 6;
    if (x1 - x0 < 1 && y1 - y0 < 1) {
      const float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
      x0 = cx - kMarker, x1 = cx + kMarker, y0 = cy - kMarker, y1 = cy + kMarker;
    }
    list->rectMarked(x0 - 1, y0 - 1, x1 + 1, y1 + 1, 2, theme[kAccent]);
    list->rectMarked(x0 - 2, y0 - 2, x1 + 2, y1 + 2, 3, theme[kAccent]);
    const World* world = session->shownWorld();
    std::string name = world ? world->nameOf(Entity::fromBits(session->selected())) : std::string();
    if (!name.empty()) {
      FontSpec f5 = uiFont(5, touch);
      TextMetrics m = p.measureString(f5, name.c_str());
      float lh = m.ascent + m.descent, bottom = y0 - 6, left = x0 - 2;
      list->rect(left, bottom - lh - 4, left + m.width + 12, bottom, 4, theme[kAccent]);
      p.text(left + 6, bottom - lh - 4 + 2 + m.ascent, f5, 0, name.c_str(), theme[kOnAccent]);
    }
  }
  if (past) {
    // With frame 300 current and 145 shown this is 155. The number picks singular or plural and is
    // then filled into the chosen text.
    uint32_t back = session->currentFrame() - shown;
    std::string text = fillText(paneTextPlural("Frame {frame} \xC2\xB7 {count} frame back",
                                               "Frame {frame} \xC2\xB7 {count} frames back", back),
                                "frame", groupDigits(shown), "count", std::to_string(back));
    FontSpec strong = uiStrongFont(touch);
    // The 36 is 8 outside and 10 inside the badge on both sides. The minimum of 24 keeps a usable
    // wrapping width over a very small picture.
    float limit = std::max(24.0f, picture.right - picture.left - 36);
    std::vector<std::string> lines = wrapSeparated(p, strong, text.c_str(), limit);
    TextMetrics ag = p.measureString(strong, "Ag");
    float lh = ag.ascent + ag.descent, widest = 0;
    for (const std::string& l : lines) widest = std::max(widest, std::min(limit, p.measureString(strong, l.c_str()).width));
    float bx = picture.left + 8, by = picture.top + 8, bw = widest + 20, bh = lines.size() * lh + 10;
    list->rect(bx, by, bx + bw, by + bh, (lh + 10) / 2, theme[kRaised]);
    list->rectMarked(bx, by, bx + bw, by + bh, (lh + 10) / 2, theme[kHairline]);
    for (size_t i = 0; i < lines.size(); ++i)
      p.stringFitted(bx + 10, by + 5 + ag.ascent + i * lh, strong, lines[i].c_str(), bx + 10 + limit, theme[kAccentInk]);
  }
  if (state == 2) {
    Rect strip = stripRect();
    FontSpec f5 = uiFont(5, touch);
    float cy = (strip.top + strip.bottom) / 2 + 2;
    float base = p.centredBaseline(f5, strip.top, strip.bottom);
    p.text(strip.left, base, f5, 0, kMinus300, theme[kTextTertiary]);
    const char* live = paneText("live");
    p.text(strip.right, base, f5, kDrawAlignRight, live, theme[kTextTertiary]);
    // The track lies between the two labels, and scrubTo works out the same ends to turn a
    // position back into a frame; both must measure alike.
    float L = strip.left + p.measureString(f5, kMinus300).width + 8;
    float Rt = strip.right - p.measureString(f5, live).width - 8;
    float half = touch ? 3 : 2;
    uint32_t oldest = 0, newest = 0;
    session->keptRange(&oldest, &newest);
    list->rect(L, cy - half, Rt, cy + half, half, theme[kFill]);
    // The track spans 299 steps, 300 frames, with the newest at the right end. If it runs from 50
    // to 648, a step is 2 wide: with frames 101 to 300 kept, the filled part starts at 250, and
    // the mark for frame 200 stands at 448.
    list->rect(Rt - (newest - oldest) * (Rt - L) / 299, cy - half, Rt, cy + half, half, theme[kFieldEdge]);
    float mx = Rt - (newest - shown) * (Rt - L) / 299, mh = touch ? 9 : 6;
    list->rect(mx - 1.5f, cy - mh, mx + 1.5f, cy + mh, 1.5f, theme[kAccent]);
  }
  if (const Element* stats = elementWith(kStats)) {
    std::string text = statsText(true);
    FontSpec f5 = uiFont(5, touch);
    if (pane) text = fillText(paneText("Frame {frame}"), "frame", groupDigits(shown)) + " \xC2\xB7 " + text;
    float room = stats->rect.right - stats->rect.left;
    // Shortens the line in steps until it fits: first the entity count goes, then, if the frame
    // number is part of it, the rest but that number.
    if (p.measureString(f5, text.c_str()).width > room) {
      text = statsText(false);
      if (pane) text = fillText(paneText("Frame {frame}"), "frame", groupDigits(shown)) + " \xC2\xB7 " + text;
      if (p.measureString(f5, text.c_str()).width > room && pane)
        text = fillText(paneText("Frame {frame}"), "frame", groupDigits(shown));
    }
    p.text(stats->rect.right, p.centredBaseline(f5, stats->rect.top, stats->rect.bottom), f5, kDrawAlignRight,
           text.c_str(), theme[past ? kAccentInk : kTextTertiary]);
  }
  if (elementWith(kCloseError)) drawErrorCard(list);
  if (panelOpen) drawPanel(list);
  if (cardSerial) drawCard(list);
}

// Fills the card that layoutErrorCard measured, moving y down by the wrapped lines as it goes.
// drawOverlay calls it when the card's close button exists, which means that the dialog and the
// session's error are there too.
void PreviewView::drawErrorCard(CommandBuffer* list) {
  Painter p = painter(list);
  const game::RunError& error = session->lastError();
  const Element* card = findElement(0, 0);
  // The dialog was added with command 0, so it is recognised by its role and group; the panel and
  // the screenshot card are dialogs too, but in group 4.
  for (const Element& e : elements)
    if (e.kind == kRoleDialog && e.group == 3) card = &e;
  if (!card) return;
  uint32_t ground = theme[kGround];
  uint32_t alpha = std::min(255u, uint32_t(std::lround((ground & 0xFF) * 0.6)));
  list->rect(picture.left, picture.top, picture.right, picture.bottom, 0, (ground & 0xFFFFFF00u) | alpha);
  const Rect& r = card->rect;
  p.shadow(r.left, r.top, r.right, r.bottom, 12);
  list->rect(r.left, r.top, r.right, r.bottom, 12, theme[kSurface]);
  list->rectMarked(r.left, r.top, r.right, r.bottom, 12, theme[kHairline]);
  float control = uiMetrics(touch)[1];
  FontSpec f2 = uiFont(2, touch), f3 = uiFont(3, touch), f5 = uiFont(5, touch);
  auto lineOf = [&](FontSpec f) {
    TextMetrics m = p.measureString(f, "Ag");
    return std::pair<float, float>(m.ascent, m.ascent + m.descent);
  };
  std::string title = fillText(paneText("The game stopped at frame {frame}"), "frame", groupDigits(error.frame));
  std::vector<std::string> lines = wrapAndFit(p, f2, title.c_str(), r.width() - 36 - (control + 12), 3);
  auto [a2, l2] = lineOf(f2);
  float y = r.top + 16;
  drawIcon(list, 21, r.left + 23, y + l2 / 2, 14, theme[kDanger]);
  for (const std::string& l : lines) {
    p.text(r.left + 36, y + a2, f2, 0, l.c_str(), theme[kText]);
    y += l2 + 2;
  }
  auto [a3, l3] = lineOf(f3);
  // This gap and the 6 before the location come out of the 24 that layoutErrorCard sets aside.
  y += 8;
  for (const std::string& l : wrapAndFit(p, f3, error.message.c_str(), r.width() - 32, 8)) {
    p.text(r.left + 16, y + a3, f3, 0, l.c_str(), theme[kText]);
    y += l3 + 4;
  }
  auto [a5, l5] = lineOf(f5);
  y += 6;
  for (const std::string& l : wrapAndFit(p, f5, errorLocation().c_str(), r.width() - 32, 3)) {
    p.text(r.left + 16, y + a5, f5, 0, l.c_str(), theme[kTextSecondary]);
    y += l5 + 2;
  }
  // The location above names the inner place in this case, so the outer file and line get a line
  // of their own.
  if (!error.innerFile.empty()) {
    std::string outer = fillText(paneText("in {file}, line {line}"), "file", error.file + ".py", "line",
                                 std::to_string(error.line));
    p.text(r.left + 16, y + a5, f5, 0, outer.c_str(), theme[kTextTertiary]);
  }
  if (const Element* go = elementWith(kGoToErrorLine))
    p.button(go->rect.left, go->rect.top, go->rect.right, go->rect.bottom, 1, elements.text(go->label), 0,
             elementState(*go), false);
  if (const Element* close = elementWith(kCloseError))
    p.button(close->rect.left, close->rect.top, close->rect.right, close->rect.bottom, 4, "", 13, elementState(*close),
             false);
}

// Turns a position on the history strip into a frame and seeks there, the reverse of the mark
// drawn in drawOverlay. With the track from 50 to 648 and frame 300 newest, x = 448 gives 100
// steps back and so frame 200.
void PreviewView::scrubTo(float x) {
  if (!session) return;
  FontSpec f5 = uiFont(5, touch);
  Painter p = painter(nullptr);
  float side = touch ? 16 : 12;
  float L = side + p.measureString(f5, kMinus300).width + 8;
  float Rt = width - side - p.measureString(f5, paneText("live")).width - 8;
  uint32_t oldest = 0, newest = 0;
  session->keptRange(&oldest, &newest);
  // Positions right of the track count as 0 steps back. The added half makes the later cast round
  // to the nearest frame.
  double back = std::max(0.0, double(Rt - x) / (Rt - L) * 299) + 0.5;
  // Going further back than the kept frames stops at the oldest; testing this first also keeps the
  // unsigned subtraction from wrapping around.
  uint32_t target = back >= double(newest - oldest) ? oldest : newest - uint32_t(back);
  // The right end means live, so the pane follows the game again instead of staying on the frame
  // that happens to be newest now.
  session->seek(target == newest ? game::kLiveFrame : target);
  redraw = 1;
}

// Decides in a fixed order who gets an event: the open panel or card, the history strip, the
// pane's controls, then by run state the game (1) or the selection (2 and 3). What none of them
// wants goes to View::onInput. A press that starts on the strip or in the game holds the following
// moves until its release.
bool PreviewView::onInput(const KLUEvent* e) {
  if (!session) return View::onInput(e);
  if (panelOpen || cardSerial) return cardInput(e);
  int state = session->runState();
  float sx = 0, sy = 0;
  toScene(e->x, e->y, &sx, &sy);
  bool inside = insidePicture(e->x, e->y);
  bool touchEvent = e->pointerKind == kPointerTouch;
  switch (e->type) {
    case kEventPointerDown: {
      Rect strip = stripRect();
      // Tested before the elements because the strip is itself an element, and the press must
      // begin a drag at the pointer's position.
      if (state == 2 && e->x >= strip.left && e->x <= strip.right && e->y >= strip.top && e->y <= strip.bottom) {
        scrubbing = true;
        scrubTo(e->x);
        return true;
      }
      int hit = elements.hitTest(e->x, e->y, scrollY, touchNow() || touchEvent ? 6 : 0);
      // The game's picture and the status line are elements too, but a press on them is meant for
      // what lies beneath, so they don't count as controls.
      bool onElement = hit >= 0 && elements[uint32_t(hit)].command != kGame && elements[uint32_t(hit)].command != kStats;
      if (!onElement && inside) {
        if (state == 1) {
          if (touchEvent) {
            // The last argument gives the touch's phase: 0 here at the start, 1 for a move and 2
            // at the end or on cancel.
            session->setTouch(uint32_t(e->pointerId), sx, sy, 0);
          } else {
            mouseButtons |= 1;
            session->setPointer(sx, sy, mouseButtons, true);
          }
          // From here on, moves and the release reach the game even outside the picture, so it
          // doesn't miss the end of a press that began inside.
          pointerCaptured = true;
          return true;
        }
        if (state == 2 || state == 3) {
          // In a paused or stopped game a press picks the entity under it, which drawOverlay then
          // outlines.
          session->select(session->entityAt(sx, sy));
          redraw = 1;
          return true;
        }
      }
      return View::onInput(e);
    }
    case kEventPointerDrag:
    case kEventHover:
      if (scrubbing) {
        scrubTo(e->x);
        return true;
      }
      if (state == 1) {
        if (pointerCaptured || inside) {
          if (touchEvent) session->setTouch(uint32_t(e->pointerId), sx, sy, 1);
          else session->setPointer(sx, sy, mouseButtons, inside);
          if (pointerCaptured) return true;
          View::onInput(e);
          // Set after View::onInput, so that a shape chosen there doesn't replace it.
          pointerShape = 7;
          return true;
        }
        View::onInput(e);
        return false;
      }
      View::onInput(e);
      return inside;
    case kEventPointerUp:
    case kEventPointerCancel:
      if (scrubbing) {
        scrubbing = false;
        // The last move has already sought the frame, so the release just ends the drag.
        return true;
      }
      if (pointerCaptured) {
        pointerCaptured = false;
        if (touchEvent) {
          session->setTouch(uint32_t(e->pointerId), sx, sy, 2);
        } else {
          // A cancelled press is released like a finished one, so the game isn't left with the
          // button held down.
          mouseButtons &= ~1u;
          session->setPointer(sx, sy, mouseButtons, inside);
        }
        return true;
      }
      return View::onInput(e);
    case kEventPointerLeft:
      // Tells the game that the pointer is gone while the held buttons stay as they are.
      if (state == 1) session->setPointer(0, 0, mouseButtons, false);
      View::onInput(e);
      return true;
    case kEventScroll:
      if (state == 1 && inside) {
        session->addWheel(e->dy);
        return true;
      }
      return View::onInput(e);
    case kEventKeyDown:
    case kEventKeyUp: {
      bool down = e->type == kEventKeyDown;
      // The shortcuts for restart and stop are taken before the game sees the key. This covers
      // presses alone: a key-up with the modifier held still goes to a running game, so a key
      // pressed earlier is released there.
      if (down && (e->modifiers & kModPrimary)) {
        bool restart = e->keyCode == kKeyReturn ||
                       (e->keyCode == kKeyCharacter && (e->character == 'r' || e->character == 'R'));
        if (restart) {
          session->start(session->lastUpdateTime());
          return true;
        }
        if (e->keyCode == kKeyCharacter && e->character == '.') {
          session->stop();
          return true;
        }
        return View::onInput(e);
      }
      if (state == 2) {
        // Steps one frame within the kept range, and stepping onto the newest returns to live:
        // with 300 newest and 299 shown, Right seeks kLiveFrame. At the ends the key is taken
        // without effect.
        if (down && e->modifiers == 0 && (e->keyCode == kKeyLeft || e->keyCode == kKeyRight)) {
          uint32_t oldest = 0, newest = 0, shown = shownFrameOf(*session);
          session->keptRange(&oldest, &newest);
          if (e->keyCode == kKeyLeft && shown > oldest) session->seek(shown - 1);
          if (e->keyCode == kKeyRight && shown < newest)
            session->seek(shown + 1 == newest ? game::kLiveFrame : shown + 1);
          return true;
        }
        return View::onInput(e);
      }
      if (state == 1) {
        session->setModifierKeys(e->modifiers);
        int code = game::engineKeyCode(*e);
        // Keys without an engine code stay with the pane.
        if (!code) return View::onInput(e);
        session->setKey(unsigned(code), down);
        // A press may also type text. Only printable ASCII, 32 to 126, is passed on, and not with
        // Control held, where the character belongs to a key combination.
        if (down && e->character >= 32 && e->character <= 126 && !(e->modifiers & kModControl)) {
          char text[2] = {char(e->character), 0};
          session->typeText(text);
        }
        return true;
      }
      return View::onInput(e);
    }
    default:
      return View::onInput(e);
  }
}

// Carries out a pressed control's command. Commands of the panel and card go to cardAction,
// unknown ones and views without a session to PaneView. Cases that break ask for a new layout,
// since the run state or what is shown may have changed.
bool PreviewView::onAction(const Element& e, int how) {
  if (!session) return PaneView::onAction(e, how);
  if (e.command >= 21 && e.command <= 31) return cardAction(e, how);
  switch (e.command) {
    case kActionMore: {
      bool ready = gameReady();
      int row = commandIndex("run.open-game-window");
      bool window = ready && row >= 0 && commandAvailable(unsigned(row), unsigned(platform));
      uint16_t enabled = kMenuRowEnabled;
      // The first number in a row is what onMenuCommand receives, so 1 to 5 must match its cases.
      // The count of 12 given to openMenu includes the separators.
      MenuRow rows[] = {
          {1, 0, uint16_t(ready ? enabled : 0), paneText("View Settings\xE2\x80\xA6")},
          {2, 0, uint16_t(ready ? enabled : 0), paneText("Take Screenshot")},
          {3, 0, uint16_t(window ? enabled : 0), paneText("Open in Window")},
          {0, 0, kMenuRowSeparator, ""},
          {4, 0, uint16_t(enabled | (settings::value(settings::kPreviewScale) == 0 ? uint32_t(kMenuRowChecked) : 0u)),
           paneText("Integer Scale")},
          {5, 0, uint16_t(enabled | (settings::isOn(settings::kFrameCounter) ? uint32_t(kMenuRowChecked) : 0u)),
           paneText("Show Frame Counter")},
          {0, 0, kMenuRowSeparator, ""},
          {kMenuSplitRight, 0, enabled, paneText("Split Right")},
          {kMenuSplitBelow, 0, enabled, paneText("Split Below")},
          {kMenuChangeView, 0, enabled, paneText("Change View")},
          {0, 0, kMenuRowSeparator, ""},
          {kMenuClosePane, 0, enabled, paneText("Close Pane")}};
      openMenu(rows, 12, e.rect.left, e.rect.bottom);
      return true;
    }
    case kRun:
    case kRestart:
      session->start(session->lastUpdateTime());
      break;
    case kPause:
      // Pauses unless already paused, so the same button also resumes.
      session->setPaused(session->runState() != 2);
      break;
    case kReload:
      session->reload();
      break;
    case kDebug:
      postRequest(3, "workspace:debug", "");
      break;
    case kGoToErrorLine: {
      // Goes to the outer file and line, even where the card's location names an inner place.
      const game::RunError& error = session->lastError();
      revealSource(error.file, error.line, error.column);
      break;
    }
    case kCloseError:
      // Closes the card for this error until one at another frame comes; layout() and layoutKey()
      // make the same comparison.
      dismissedError = session->lastError().frame + 1;
      break;
    case kHistory: {
      uint32_t oldest = 0, newest = 0, shown = shownFrameOf(*session);
      session->keptRange(&oldest, &newest);
      // The slider's step actions, 0x40 back and 0x20 forward, stay within the kept frames.
      if (how == 0x40 && shown > oldest) session->seek(shown - 1);
      else if (how == 0x20 && shown < newest) session->seek(shown + 1);
      break;
    }
    case kShowHere:
      session->setGameWindowOpen(false);
      break;
    default:
      return PaneView::onAction(e, how);
  }
  relayout = redraw = 1;
  return true;
}

// Handles this view's own rows, numbered as in the menu built by onAction, and leaves the split,
// change and close rows to PaneView.
void PreviewView::onMenuCommand(int row) {
  switch (row) {
    case 1:
      if (!panelOpen) openPanel();
      break;
    case 2:
      takeScreenshot();
      break;
    case 3:
      postRequest(11, "game", "");
      break;
    case 4:
      // 0 means whole-number scaling, the value that layout() tests before flooring the scale, so
      // this switches between 0 and 1.
      settings::set(settings::kPreviewScale, settings::value(settings::kPreviewScale) == 0 ? 1 : 0);
      break;
    case 5:
      settings::set(settings::kFrameCounter, settings::isOn(settings::kFrameCounter) ? 0 : 1);
      break;
    default:
      PaneView::onMenuCommand(row);
      break;
  }
  relayout = redraw = 1;
}

// Answers -1 for a command that isn't this view's, 1 if it can run now and 0 if not, with the
// reason written when the caller gave a place for it.
int PreviewView::commandState(const char* command, const char** reason) {
  if (!command) return -1;
  std::string id = command;
  if (id != "preview.view-settings" && id != "preview.screenshot") return -1;
  if (gameReady()) return 1;
  if (reason) *reason = paneText("The game isn't running");
  return 0;
}

// Returns true when the command is one of this view's, whether or not it had an effect: without a
// ready game openPanel leaves the panel closed and takeScreenshot does nothing.
bool PreviewView::runCommand(const char* command) {
  if (!command) return false;
  std::string id = command;
  if (id == "preview.view-settings") {
    if (panelOpen) closePanel();
    else openPanel();
    return true;
  }
  if (id == "preview.screenshot") {
    takeScreenshot();
    return true;
  }
  return false;
}

}  // namespace klu
