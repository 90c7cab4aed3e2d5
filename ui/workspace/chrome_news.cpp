// After an update the project window says so once, in a small note at the
// bottom right with a What's New button; the button, or the Help menu's
// command at any time, opens the What's New panel over the workspace.
#include <algorithm>
#include <cmath>
#include <string>

#include "support/fnv1a.h"
#include "ui/home/whats_new.h"
#include "ui/theme/theme_colours.h"
#include "ui/theme/ui_fonts.h"
#include "ui/view/hash_bytes.h"
#include "ui/workspace/chrome.h"
#include "ui/workspace/chrome_paint.h"
#include "ui/workspace/chrome_text.h"

namespace klu {

namespace {

// These numbers go into the same command field of Element as the toolbar's, such as 38, 39 and 41,
// so a new action needs a number that is free there too. newsAction switches on them and drawNews
// finds the elements by them.
constexpr int kActionNote = 43, kActionNoteOpen = 44, kActionNoteClose = 45, kActionPanel = 46, kActionPanelRow = 47;

float noteHeight(bool touch) { return touch ? 52.0f : 36.0f; }
float noteCloseSide(bool touch) { return touch ? 44.0f : 24.0f; }

// The note's parts, left to right: its text, the What's New button and the close button.
struct NoteParts {
  float textWidth, buttonWidth, closeSide;
  // The paddings repeat the ones paintNote places by, so a change to one needs the other. A text
  // of 100 and a button of 80 with a close side of 24 give 12 + 100 + 12 + 80 + 4 + 24 + 6 = 238.
  float width() const { return 12 + textWidth + 12 + buttonWidth + 4 + closeSide + 6; }
};

NoteParts noteParts(const Painter& p, const char* text, const char* button) {
  return {std::ceil(p.measureString(uiFont(4, p.touch), text).width), p.buttonWidth(1, button, false, false),
          noteCloseSide(p.touch)};
}

// Lays out the note at (x, y), and draws it when the painter has a list to draw on.
void paintNote(Painter& p, float x, float y, float width, const char* text, const char* button, ElementState open,
               ElementState close, Rect* openRect, Rect* closeRect, bool draw) {
  const NoteParts parts = noteParts(p, text, button);
  const float h = noteHeight(p.touch), x1 = x + width, cy = y + h / 2;
  // Six points stay free above and below: a height of 36 gives a button of 24, the touch height of
  // 52 one of 40.
  const float buttonHeight = h - 12;
  *closeRect = Rect{x1 - 6 - parts.closeSide, std::round(cy - parts.closeSide / 2), x1 - 6,
                    std::round(cy - parts.closeSide / 2) + parts.closeSide};
  // Places run from the right edge inwards, so in a note narrowed to the window it is the text
  // that gives way.
  const float openRight = closeRect->left - 4;
  *openRect = Rect{std::max(x + 12, openRight - parts.buttonWidth), y + 6, openRight, y + 6 + buttonHeight};
  // Both rectangles are filled in by now, which is what layoutNews needs from its pass without
  // drawing.
  if (!draw) return;
  p.shadow(x, y, x1, y + h, 10);
  outlinedRect(p.list, x, y, x1, y + h, 10, p.theme[kRaised], p.theme[kSeparator]);
  const FontSpec f = uiFont(4, p.touch);
  // width() set aside 12 points between text and button and 8 are kept here, so an unclamped note
  // leaves its text 4 points to spare.
  p.stringFitted(x + 12, p.centredBaseline(f, y, y + h), f, text, openRect->left - 8, p.theme[kText]);
  p.button(openRect->left, openRect->top, openRect->right, openRect->bottom, 1, button, 0, open, false);
  symbolButton(p, *closeRect, 24, p.theme[kTextSecondary], p.touch ? 14.0f : 11.0f, 6, close);
}

const char* noteButtonTitle() { return chromeText("What's New"); }

}  // namespace

void Chrome::layoutNews(Painter& painter) {
  // The short circuit keeps takeWhatsNew from being asked while the note or the panel is already
  // up.
  if (!noteShown && !whatsNew.isOpen && home::takeWhatsNew()) noteShown = 1;
  const float W = width, H = height;
  if (noteShown) {
    const std::string text = home::updatedToText();
    const float w = std::min(noteParts(painter, text.c_str(), noteButtonTitle()).width(), W - 24);
    const float h = noteHeight(touch);
    float bottom = H - 16;
    // A visible hint of stage 2 keeps its place, and the note moves to 8 points above it.
    if (hintStage == 2 && hintRect[3] > hintRect[1]) bottom = hintRect[1] - 8;
    // The left edge stays at least 12 in. In a window of 300 a long note is cut to 276, and 300 -
    // 16 - 276 = 8 becomes 12, so it ends at 288.
    setRect(noteRect, std::max(12.0f, W - 16 - w), bottom - h, std::max(12.0f, W - 16 - w) + w, bottom);
    // The buttons' places come from laying the note out without drawing it.
    CommandBuffer scratch;
    scratch.init(allocator);
    Painter q(&scratch, theme, measure, touch);
    Rect open, close;
    // Drawing goes through this same function with the same place and texts, so the elements added
    // below lie where drawNews paints the buttons.
    paintNote(q, noteRect[0], noteRect[1], w, text.c_str(), noteButtonTitle(), {}, {}, &open, &close, false);
    scratch.release();
    int note = addElement(-1, kLayerNews, kRoleDialog, kActionNote, 0, "whats-new.note", text.c_str(), noteRect, 0, 1);
    float o[4] = {open.left, open.top, open.right, open.bottom}, c[4] = {close.left, close.top, close.right, close.bottom};
    addElement(note, kLayerNews, kRoleButton, kActionNoteOpen, 0, "whats-new.note.open", noteButtonTitle(), o, 0, 1);
    addElement(note, kLayerNews, kRoleButton, kActionNoteClose, 0, "whats-new.note.close", chromeText("Close"), c, 0, 1);
  }
  if (!whatsNew.isOpen) return;
  // Under 600 points the panel fills the lower half across the whole width; otherwise it stands at
  // the right, at most 400 wide, from 8 below the top bar to 16 above the bottom.
  whatsNew.bottomSheet = W < 600;
  if (whatsNew.bottomSheet) {
    const float h = std::round(H * 0.5f);
    whatsNew.layout(painter, 0, H - h, W, h);
  } else {
    const float w = std::min(W - 32, 400.0f), y = topBarHeight + 8;
    whatsNew.layout(painter, W - 16 - w, y, w, H - y - 16);
  }
  const Rect& s = whatsNew.sheet;
  float r[4] = {s.left, s.top, s.right, s.bottom};
  int panel = addElement(-1, kLayerNews, kRoleDialog, kActionPanel, 0, "whats-new", home::whatsNewTitle(), r, 0, 1);
  for (const home::WhatsNewHit& hit : whatsNew.hits) {
    float b[4] = {hit.x0, hit.y0, hit.x1, hit.y1};
    // The tag packs the kind above the low 16 bits and the index in them: kind 2 with index 5 is
    // 0x20005. newsAction unpacks it and drawNews packs it the same way to look the row up, so the
    // three must agree.
    addElement(panel, hit.inContent ? kLayerNewsContent : kLayerNews, kRoleButton, kActionPanelRow,
               int((uint32_t(hit.kind) << 16) | (hit.index & 0xffffu)), home::whatsNewElementId(hit.kind, hit.index).c_str(),
               whatsNew.elementLabel(hit.kind, hit.index).c_str(), b, 0, 1);
  }
}

// Takes the note down and opens the panel in one step. The relayout is needed because the panel
// gets its place and its elements in layoutNews, and there only while it is open.
void Chrome::showWhatsNew() {
  noteShown = 0;
  whatsNew.open(unsigned(platform), false);
  home::dismissWhatsNew();
  overlay.redraw = 1;
  relayout = redraw = 1;
}

// Returns true when the element belongs to the news, whether or not anything came of it; the
// bodies of the note and the panel are answered that way without any effect.
bool Chrome::newsAction(const Element& e) {
  switch (e.command) {
    case kActionNote:
    case kActionPanel:
      return true;
    case kActionNoteOpen:
      showWhatsNew();
      return true;
    case kActionNoteClose:
      noteShown = 0;
      overlay.redraw = 1;
      relayout = redraw = 1;
      return true;
    case kActionPanelRow: {
      const int answer = whatsNew.act(uint8_t(uint32_t(e.tag) >> 16), uint32_t(e.tag) & 0xffffu);
      // An answer of 0 asks for nothing, not even a redraw. Other answers redraw, and 4 and 3
      // first hand on the help page or the address that act left pending.
      if (answer == 0) return true;
      if (answer == 4) openHelp(whatsNew.pendingHelpPath.c_str(), true);
      if (answer == 3) postEvent(KLU_CHROME_OPEN_URL, 0, 0, nullptr, whatsNew.pendingUrl.c_str());
      overlay.redraw = 1;
      relayout = redraw = 1;
      return true;
    }
    default:
      return false;
  }
}

// A scroll over the sheet counts as taken even when scrollBy reports no movement, as at the end of
// the content. The right and bottom edges lie outside.
bool Chrome::newsScroll(const KLUEvent* e) {
  if (!whatsNew.isOpen || e->type != kEventScroll) return false;
  const Rect& s = whatsNew.sheet;
  if (!(e->x >= s.left && e->x < s.right && e->y >= s.top && e->y < s.bottom)) return false;
  if (whatsNew.scrollBy(e->dy)) {
    overlay.redraw = 1;
    relayout = redraw = 1;
  }
  return true;
}

void Chrome::drawNews(ChromeTop& top) {
  bool changed = false;
  if (noteShown) {
    // The key stands for the note's look: its place, its elements' states and the dark setting.
    // Painting below happens only when the layer reports a change, so a new thing the note draws
    // by must be mixed in here.
    uint64_t key = hashValue(kFnv1aOffsetBasis, noteRect);
    key = hashValue(key, stateKey(kLayerNews));
    key = hashValue(key, dark);
    CommandBuffer* list = top.layer(kLayerNews, key, 0, nullptr, &changed);
    if (changed) {
      Painter p(list, theme, measure, touch);
      // A missing element gives a null pointer, and the button is then drawn in its default state.
      const Element* open = findElement(kActionNoteOpen, 0);
      const Element* close = findElement(kActionNoteClose, 0);
      Rect a, b;
      paintNote(p, noteRect[0], noteRect[1], noteRect[2] - noteRect[0], home::updatedToText().c_str(),
                noteButtonTitle(), open ? elementState(*open) : ElementState{},
                close ? elementState(*close) : ElementState{}, &a, &b, true);
    }
  }
  if (!whatsNew.isOpen) return;
  home::WhatsNewStates states = [this](uint8_t kind, uint32_t index) {
    const Element* e = findElement(kActionPanelRow, int((uint32_t(kind) << 16) | (index & 0xffffu)));
    return e ? elementState(*e) : ElementState{};
  };
  const Rect& s = whatsNew.sheet;
  // This part of the key serves both panel layers. The frame and the content then add the stateKey
  // of their own layer, which keeps apart what makes one or the other repaint.
  uint64_t key = hashValue(kFnv1aOffsetBasis, whatsNew.stateHash());
  key = hashValue(key, s);
  key = hashValue(key, dark);
  CommandBuffer* frame = top.layer(kLayerNewsFrame, hashValue(key, stateKey(kLayerNews)), 0, nullptr, &changed);
  if (changed) {
    Painter p(frame, theme, measure, touch);
    whatsNew.draw(p, states);
  }
  // The rows have a layer of their own so that they can be clipped to the content area while the
  // frame around them is not.
  Rect clip = whatsNew.content;
  CommandBuffer* content = top.layer(kLayerNewsContent, hashValue(key, stateKey(kLayerNewsContent)), 0, &clip, &changed);
  if (changed) {
    Painter p(content, theme, measure, touch);
    whatsNew.drawContent(p, states);
  }
}

}  // namespace klu
