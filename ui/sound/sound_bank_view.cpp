/*
 * Shows a bank's sounds as a list to play, rename, duplicate and delete, under a header with Audio
 * FX and the ways to add a sound. draw() drives each frame: it lays the pane out if relayout is
 * set, then repaints the layers whose keys changed. Layout turns the bank and the open panel into
 * elements; drawing and actions find their way by each element's command and tag, which for a row
 * is the sound's id. Input goes to an open panel first, then to the list, then to SoundView. Edits
 * go to the bank, and the pane keeps just ids and view state.
 */
#include "ui/sound/sound_bank_view.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "engine/sound/preview_player.h"
#include "engine/sound/recorder.h"
#include "engine/sound/samples/sample_utilities.h"
#include "engine/sound/effects/sfx_recipe.h"
#include "engine/sound/effects/sfx_synth.h"
#include "engine/sound/effects/sound_bank.h"
#include "project/session/clock.h"
#include "ui/icons/icons.h"
#include "ui/paint/text_wrapping.h"
#include "ui/sound/sound_element_kinds.h"
#include "ui/theme/theme_colours.h"
#include "ui/theme/ui_fonts.h"
#include "ui/view/hash_bytes.h"

namespace klu::sound {

// The sound the open menu is about, set when a menu opens and read in onMenuCommand. One variable
// serves all panes of this kind. It is an id, not a pointer, so the sound is looked up again when
// the command arrives; 0 means none.
uint32_t menuSound = 0;

namespace {

// Used both as an action bit and as an element flag on the Add button of a narrow header.
constexpr int kOpensMenu = 8;

}  // namespace

SoundBankView::SoundBankView() { kind = kSoundBankViewKind; }

SoundBankView::~SoundBankView() = default;

const char* SoundBankView::title() { return soundText("Sound Bank"); }
const char* SoundBankView::chipLabel() { return soundText("Sound Bank"); }

// True when rows are on screen. The status line and the lower edge of the content layer both
// depend on it, so they cannot disagree about the space.
bool SoundBankView::listShows() const { return bank && !bank->sounds.empty() && panel == kPanelList; }

// Compares buffers, not ids: the row shows Stop while the player holds this very preview buffer.
bool SoundBankView::playsSound(const BankSound& s) const { return isPreviewing() && playerHolds(s.preview); }

// A recording that ended without a single sample does not count as a take, so Play and Add stay
// disabled for it.
bool SoundBankView::hasTake() const {
  return bank && bank->recorder.state == Recorder::kTakeReady && !bank->recorder.samples.empty();
}

bool SoundBankView::isTakePlaying() const { return takeStereo && isPreviewing() && playerHolds(takeStereo); }

// Sums up the state the layout depends on, so that a change in it can be noticed by comparing two
// numbers. Anything new that layout() reads needs a line here, or a change in it would leave the
// key the same.
uint64_t SoundBankView::layoutKey() {
  uint64_t h = kFnv1aOffsetBasis;
  bool own = isPreviewing();
  h = hashValue(h, uint8_t(own));
  h = hashValue(h, panel);
  h = hashValue(h, fxEffect);
  h = hashValue(h, fxDrag);
  h = hashValue(h, uint64_t(fxWav.size()));
  h = hashValue(h, fxParams);
  h = hashValue(h, uint8_t(hasMicrophone));
  if (bank) {
    h = hashValue(h, bank->viewRevision);
    h = hashValue(h, bank->selectedId);
    h = hashValue(h, uint32_t(bank->sounds.size()));
    h = hashValue(h, bank->recorder.changeCount);
  }
  if (own) {
    // The buffer's address tells one sound from the next when playback moves straight from one to
    // another.
    h = hashValue(h, uint64_t(reinterpret_cast<uintptr_t>(previewPlayer()->currentBuffer())));
    if (panel == kPanelRecord && isTakePlaying() && bank) {
      float seconds = float(bank->recorder.samples.size()) / 44100.0f;
      float t = previewProgress() * seconds;
      // Whole tenths of a second go into the key: 1.27 s counts as 12. The "playing at" text
      // therefore makes a new key about ten times a second and not on each frame.
      t = t * 10.0f;
      h = hashValue(h, uint32_t(int64_t(t)));
    }
  }
  return h;
}

// Asks for frames while something moves without input: a recording, or a tooltip waiting for its
// time. A forced tip needs them until it expires. A hover tip needs them until it appears, after
// which shownTipId equals hoverTipId and the pane can rest.
bool SoundBankView::wantsFrame() {
  if (panel == kPanelRecord && bank && (bank->recorder.state == Recorder::kRecording || micActive)) return true;
  if (forcedTipId) return true;
  if (hoverTipId && hoverTipId != shownTipId) return true;
  return SoundView::wantsFrame();
}

// Layout.

void SoundBankView::layoutHeaderItems() {
  // Places the header from right to left: the add buttons end at the More button, the Audio FX
  // pill ends at them, and the chip with the bank's name gets what is left.
  float right;
  layoutHeader(&right);
  float h = measureHeaderHeight();
  const Element* more = findElement(kActionMore, 0);
  float r = more ? more->rect.left : width - 8;
  float b = touch ? 32 : 22, g = uiMetrics(touch)[0];
  float x0 = chipRight() > 0 ? chipRight() + 6 : 8;
  Painter p = painter(nullptr);
  FontSpec strong = uiStrongFont(touch);
  // Whole points, so the label measured here fits the pill drawn from it.
  float fxWidth = std::ceil(p.measureString(strong, soundText("Audio FX")).width);
  // True if the three add buttons and the full Audio FX pill fit between the chip and More. For a
  // label of 60 and g = 28 with a mouse that takes 60 + 18 + 8 + 84 + 4 = 174 points; with less,
  // the three become one Add button with a menu.
  wideHeader = r - x0 >= fxWidth + 9 + 9 + 8 + 3 * g + (touch ? 0 : 4);
  uint32_t noBank = bank ? 0u : uint32_t(kElementDisabled);
  float addLeft, gap;
  if (wideHeader) {
    float step = touch ? 0 : 2, top = std::floor((h - g) / 2);
    addLeft = r - 3 * g - 2 * step;
    int group = elements.add(-1, kKindGroupBox, "bank.add.ways", soundText("Add Sound"), addLeft, top, r, top + g, 0);
    elements[group].group = kGroupHeader;
    struct Way {
      const char* id;
      const char* label;
      int action;
    } ways[3] = {{"bank.add.make", "Make a Sound Effect", kActionAddMake},
                 {"bank.add.record", "Record a Sound\xE2\x80\xA6", kActionAddRecord},
                 {"bank.add.import", "Import Sounds\xE2\x80\xA6", kActionAddImport}};
    for (int i = 0; i < 3; ++i) {
      float x = addLeft + i * (g + step);
      int e = elements.add(group, kRoleButton, ways[i].id, soundText(ways[i].label), x, top, x + g, top + g,
                           kActionPress);
      elements[e].group = kGroupHeader;
      elements[e].command = ways[i].action;
      uint32_t flags = noBank;
      if (ways[i].action == kActionAddRecord && !hasMicrophone) {
        // Without a microphone Record is disabled whether or not there is a bank, and the
        // element's text gives the reason.
        flags = kElementDisabled;
        elements.setText(e, soundText("This device has no microphone"));
      }
      elements[e].flags = flags;
    }
    gap = 8;
  } else {
    // The extra widths mirror the drawing of this pill: 26 before the text for the icon, then a
    // gap of 5, a chevron of 9 and a margin of 9. Change them together with the chevron branch in
    // drawHeaderItems.
    float w = p.measureString(strong, soundText("Sound")).width + 26 + 5 + 9 + 9, top = std::floor((h - b) / 2);
    addLeft = r - w;
    int e = elements.add(-1, kRoleButton, "bank.add", soundText("Add Sound"), addLeft, top, r, top + b,
                         kActionPress | kOpensMenu);
    elements[e].group = kGroupHeader;
    elements[e].command = kActionBankAdd;
    elements[e].flags = kOpensMenu | noBank;
    gap = 6;
  }
  float fxRight = addLeft - gap, fxLeft = fxRight - (fxWidth + 18);
  // A pill that would run into the chip shrinks to the room there is, but not below 42 points.
  // With fxRight at 120, an x0 of 60 leaves 60 points, while an x0 of 100 still gives 42. The
  // label is shortened when drawn.
  if (fxLeft < x0) fxLeft = fxRight - std::max(fxRight - x0, 42.0f);
  // Audio FX works on the selected sound, so it needs one that is still in the bank, and it is off
  // while a panel is open.
  bool fxEnabled = bank && bank->findSound(bank->selectedId) && panel == kPanelList;
  float top = std::floor((h - b) / 2);
  int e = elements.add(-1, kRoleButton, "bank.fx-open", soundText("Audio FX"), fxLeft, top, fxRight, top + b,
                       kActionPress);
  elements[e].group = kGroupHeader;
  elements[e].command = kActionFxOpen;
  elements[e].flags = fxEnabled ? 0u : uint32_t(kElementDisabled);
  if (bank && chipRight() > 0) layoutChip(chipRight() + 6, bankDisplayName(*bank).c_str(), false, fxLeft - 6);
  pinHeaderElements();
  contentTop = h;
}

// Works in two passes. With add false it just returns the height of the two buttons, which the
// empty card needs before its own place is known; with add true it also creates them below the
// card's button.
float SoundBankView::emptyButtons(float centreX, float top, bool add) {
  Painter p = painter(nullptr);
  float h = uiMetrics(touch)[0];
  const char* record = soundText("Record\xE2\x80\xA6");
  const char* import = soundText("Import\xE2\x80\xA6");
  float wr = p.buttonWidth(2, record, true, false), wi = p.buttonWidth(2, import, true, false);
  bool side = width - 32 >= wr + wi + 8;
  // Both heights include the 8 points between the card's button and these. With h = 28 that is 36
  // side by side and 68 stacked, where the rows are 4 apart.
  float height = side ? h + 8 : 2 * h + 12;
  if (!add) return height;
  float xr, yr = top, xi, yi = top;
  if (side) {
    xr = std::round(centreX - (wr + wi + 8) / 2);
    xi = xr + wr + 8;
  } else {
    xr = std::round(centreX - wr / 2);
    xi = std::round(centreX - wi / 2);
    yi = top + h + 4;
  }
  int e = addControl(kRoleButton, kActionAddRecord, 1, "bank.empty.record", record, xr, yr, xr + wr, yr + h,
                     kActionPress, hasMicrophone ? 0u : uint32_t(kElementDisabled));
  if (!hasMicrophone) elements.setText(e, soundText("This device has no microphone"));
  addControl(kRoleButton, kActionAddImport, 1, "bank.empty.import", import, xi, yi, xi + wi, yi + h, kActionPress, 0);
  return height;
}

void SoundBankView::layoutList() {
  float h = measureHeaderHeight(), s = statusHeight();
  // The rows are children of this list and each play button is a child of its row.
  int list = addControl(kKindList, 0, 0, "bank.list", soundText("Sounds"), 0, h, width, height - s, 0, 0);
  float y = h + 6, r = touch ? 16 : 12;
  char id[48];
  for (const BankSound& sound : bank->sounds) {
    // The element's id comes from the sound's name, so it changes with a rename; the tag carries
    // the bank's id, which is what the actions use. beginRename builds the same string to find the
    // row.
    std::snprintf(id, sizeof id, "bank.sound.%s", sound.name.c_str());
    int row = addControl(kKindListItem, kActionBankRow, int(sound.id), id, sound.name.c_str(), 6, y, width - 6,
                         y + rowHeight, kActionPress, sound.id == bank->selectedId ? uint32_t(kElementSelected) : 0u);
    elements[row].parent = list;
    std::string second = durationText(sound.duration);
    if (sound.recipe.valid) second += std::string(" \xC2\xB7 ") + soundText("made here");
    elements.setText(row, second.c_str());
    float cy = y + rowHeight / 2;
    std::snprintf(id, sizeof id, "bank.play.%s", sound.name.c_str());
    std::string label = fillText(soundText(playsSound(sound) ? "Stop {sound}" : "Play {sound}"), "sound", sound.name);
    int play = addControl(kRoleButton, kActionBankPlay, int(sound.id), id, label.c_str(), 14, cy - r, 14 + 2 * r,
                          cy + r, kActionPress, 0);
    elements[play].parent = row;
    y += rowHeight + 2;
  }
  // Each row takes its height and 2 more, so ten rows of 40 need 420. The status line's height is
  // added at the end so that the last row can be scrolled clear of it.
  contentHeight = h + 6 + float(bank->sounds.size()) * (rowHeight + 2) + 6 + s;
}

// The header is laid out in all cases, followed by one of three bodies: the open panel, the list,
// or the card for an empty or absent bank.
void SoundBankView::layout() {
  rowHeight = touch ? 52 : 40;
  layoutHeaderItems();
  float h = measureHeaderHeight();
  if (bank && panel != kPanelList) {
    layoutPanel();
    return;
  }
  if (bank && !bank->sounds.empty()) {
    layoutList();
    return;
  }
  emptyButtonsHeight = bank ? emptyButtons(width / 2, 0, false) : 0;
  ElementState none{};
  Rect button{};
  Painter p = painter(nullptr);
  // messageCard draws and reports its button's rectangle in one call. Only the rectangle is wanted
  // here, so the drawing goes into a list that is thrown away.
  CommandBuffer scratch;
  p.list = &scratch;
  p.messageCard(0, h, width, height, 14, soundText("No sounds yet"), soundText("Start from a coin, a jump or a laser."),
                bank ? soundText("Make a Sound Effect") : nullptr, none, &button, emptyButtonsHeight);
  // Without a bank no button label was passed, and the card stands alone with no controls under
  // it.
  if (bank && button.right > button.left) {
    addControl(kRoleButton, kActionBankMake, 0, "bank.make", soundText("Make a Sound Effect"), button.left, button.top,
               button.right, button.bottom, kActionPress, 0);
    emptyButtons((button.left + button.right) / 2, button.bottom + 8, true);
  }
  contentHeight = height;
}

// Drawing.

void SoundBankView::drawHeaderItems(Painter& p) {
  CommandBuffer* list = p.list;
  drawHeader(list);
  drawChip(p, bank ? bankDisplayName(*bank).c_str() : "", "");
  FontSpec strong = uiStrongFont(touch);
  // Draws both header pills. With a chevron the text starts at a fixed 26 points after the icon
  // and textX is ignored; without one it starts at textX and is shortened to fit.
  auto pill = [&](const Element& e, const char* text, float textX, bool chevron) {
    ElementState s = elementState(e);
    const Rect& r = e.rect;
    float radius = (r.bottom - r.top) / 2;
    uint32_t fill = theme[s.pressed ? kFillPressed : s.hovered ? kFillHover : kFill];
    list->rect(r.left, r.top, r.right, r.bottom, radius, dimIfDisabled(fill, s));
    float base = p.centredBaseline(strong, r.top, r.bottom);
    if (chevron) {
      drawIcon(list, 14, r.left + 15, (r.top + r.bottom) / 2, 12, dimIfDisabled(theme[kText], s));
      p.text(r.left + 26, base, strong, 0, text, dimIfDisabled(theme[kText], s));
      drawIcon(list, 31, r.right - 13.5f, (r.top + r.bottom) / 2, 9, dimIfDisabled(theme[kTextSecondary], s));
    } else {
      // Shortened with "…" when the pill is narrow; drawn whole, never cut at a glyph's edge, when it fits.
      char cut[128];
      // An unshrunk Audio FX pill is the label's rounded width plus 18, so after 9 points on each
      // side the room equals the label. The half point keeps float rounding from shortening a
      // label that fits.
      const float room = r.right - 9 - (r.left + textX) + 0.5f;
      p.text(r.left + textX, base, strong, 0, ellipsize(p, strong, text, room, cut, sizeof cut),
             dimIfDisabled(theme[kText], s));
    }
    if (s.focused) p.focusRing(r.left, r.top, r.right, r.bottom, radius);
  };
  for (const Element& e : elements) {
    if (e.group != kGroupHeader) continue;
    if (e.command == kActionBankAdd) pill(e, soundText("Sound"), 0, true);
    if (e.command == kActionFxOpen) pill(e, soundText("Audio FX"), 9, false);
    if (e.command == kActionAddMake || e.command == kActionAddRecord || e.command == kActionAddImport) {
      // The hairline belongs to the group of three, so it is drawn once, 4 points left of the
      // first of them.
      if (e.command == kActionAddMake) {
        float half = touch ? 11 : 8, cy = (e.rect.top + e.rect.bottom) / 2;
        list->rect(e.rect.left - 4 - 1, cy - half, e.rect.left - 4, cy + half, 0, theme[kSeparator]);
      }
      uint8_t icon = e.command == kActionAddMake ? 41 : e.command == kActionAddRecord ? 42 : 43;
      p.button(e.rect.left, e.rect.top, e.rect.right, e.rect.bottom, 4, "", icon, elementState(e), true);
    }
  }
}

// Serves the filled list and the empty card alike, since the commands of the elements that
// layout() made decide what is drawn.
void SoundBankView::drawList(Painter& p) {
  CommandBuffer* list = p.list;
  for (const Element& e : elements) {
    if (e.group != kGroupContent) continue;
    ElementState s = elementState(e);
    const Rect& r = e.rect;
    if (e.command == kActionAddRecord || e.command == kActionAddImport) {
      p.button(r.left, r.top, r.right, r.bottom, 2, elements.text(e.label), e.command == kActionAddRecord ? 42 : 43, s,
               false);
    } else if (e.command == kActionBankMake) {
      // Repeats the call from layout() with the same sizes and texts, this time to draw, so the
      // visible button falls on its element. An argument changed in one place has to change in the
      // other.
      Rect unused;
      p.messageCard(0, measureHeaderHeight(), width, height, 14, soundText("No sounds yet"),
                    soundText("Start from a coin, a jump or a laser."), soundText("Make a Sound Effect"), s, &unused,
                    emptyButtonsHeight);
    } else if (e.command == kActionBankRow) {
      const BankSound* sound = bank->findSound(uint32_t(e.tag));
      // Skips a row whose sound is no longer in the bank.
      if (!sound) continue;
      bool selected = e.flags & kElementSelected;
      if (selected) list->rect(r.left, r.top, r.right, r.bottom, 8, theme[kAccentTint]);
      else if (s.pressed) list->rect(r.left, r.top, r.right, r.bottom, 8, theme[kFillHover]);
      else if (s.hovered) list->rect(r.left, r.top, r.right, r.bottom, 8, theme[kFill]);
      if (s.focused) p.focusRing(r.left, r.top, r.right, r.bottom, 8);
      float cy = (r.top + r.bottom) / 2, radius = touch ? 16 : 12;
      const Element* play = nullptr;
      // The play button is matched by the sound's id in its tag, so the order of the elements does
      // not matter. It is drawn with its row, after the row's fill, which would otherwise cover
      // it.
      for (const Element& c : elements)
        if (c.command == kActionBankPlay && c.tag == e.tag) play = &c;
      if (play) {
        ElementState ps = elementState(*play);
        const Rect& b = play->rect;
        uint32_t fill = selected ? theme[ps.pressed ? kAccentPressed : ps.hovered ? kAccentHover : kAccent]
                                 : theme[ps.pressed ? kFillPressed : ps.hovered ? kFillHover : kFill];
        list->rect(b.left, b.top, b.right, b.bottom, radius, fill);
        bool playing = playsSound(*sound);
        drawIcon(list, playing ? 2 : 1, (b.left + b.right) / 2 + (playing ? 0 : 1), cy, (b.bottom - b.top) / 2,
                 theme[selected ? kOnAccent : kText]);
        if (ps.focused) p.focusRing(b.left, b.top, b.right, b.bottom, radius);
      }
      FontSpec f4 = uiFont(4, touch), f5 = uiFont(5, touch);
      // Measuring the fixed letters "Ag" gives each row the same text block, whatever letters its
      // name has, so the baselines line up down the list.
      TextMetrics m4 = p.measureString(f4, "Ag"), m5 = p.measureString(f5, "Ag");
      float block = m4.ascent + m4.descent + 1 + m5.ascent + m5.descent;
      // Repeats the play button's place from layoutList: it starts at 14 and is two radii wide, so
      // with a mouse the text begins at 14 + 24 + 10 = 48. The radius must match the one used
      // there.
      float top = cy - block / 2, x = 14 + 2 * radius + 10;
      p.stringFitted(x, top + m4.ascent, f4, sound->name.c_str(), r.right - 60, theme[kText]);
      p.text(x, top + m4.ascent + m4.descent + 1 + m5.ascent, f5, 0, elements.text(e.valueText),
             theme[selected ? kText : kTextSecondary]);
      size_t count = sound->peaks.size();
      for (int i = 0; i < 14 && count; ++i) {
        // Splits the peaks into 14 nearly equal runs and keeps the loudest of each: with 100 peaks
        // the first bar covers 0 to 6 and the last 92 to 99. With fewer than 14 peaks a run could
        // be empty, so it is made at least one long and neighbouring bars repeat a peak.
        size_t from = count * size_t(i) / 14, to = std::max(count * size_t(i + 1) / 14, from + 1);
        float peak = 0;
        for (size_t k = from; k < to && k < count; ++k) peak = std::max(peak, sound->peaks[k]);
        // The bars share 44 points, starting 52 from the right edge, which is why the name ends at
        // 60. A silent bar is still 3 points tall, and a peak of 1 gives 19.
        float bx = r.right - 52 + float(i) * 44.0f / 14, half = peak * 8 + 1.5f;
        list->rect(bx, cy - half, bx + 2, cy + half, 1, theme[selected ? kAccentInk : kTextTertiary]);
      }
    }
  }
}

void SoundBankView::drawStatus() {
  // The bar shows how a script refers to the selected sound; with nothing selected it is drawn
  // without text.
  if (!listShows()) return;
  float s = statusHeight();
  const BankSound* selected = bank->findSound(bank->selectedId);
  std::string text = selected ? bank->scriptReference(*selected) : "";
  uint64_t key = fnv1a64(text);
  // The bar's place and length come from the pane's size, so a resize has to repaint it even when
  // the text is the same.
  key = hashValue(key, width);
  key = hashValue(key, height);
  Rect bar{0, height - s, width, height};
  bool changed = false;
  CommandBuffer* list = layer(3, key, 0, &bar, &changed);
  if (!changed) return;
  Painter p = painter(list);
  list->rect(0, height - s, width, height, 0, theme[kSurface]);
  list->rect(0, height - s, width, height - s + 1, 0, theme[kSeparator]);
  FontSpec f7 = uiFont(7, touch);
  p.text(10, p.centredBaseline(f7, height - s, height), f7, 0, text.c_str(), theme[kSuccess]);
}

// Picks at most one tip per frame. A tip forced by a long press comes before one from hovering and
// lasts 1.5 seconds; a hover tip appears after the pointer has rested for 0.6 seconds.
void SoundBankView::drawTooltips() {
  uint32_t tip = 0;
  if (forcedTipId) {
    int i = elements.indexOf(forcedTipId);
    if (i < 0) {
      forcedTipId = 0;
    } else {
      // onInput has no frame time and sets -1, so the clock starts with the first frame that sees
      // the tip.
      if (forcedSince < 0) forcedSince = now;
      if (now - forcedSince > 1.5) forcedTipId = 0;
      else tip = forcedTipId;
    }
  }
  if (!tip) {
    uint32_t resting = 0;
    if (!pressedId && pointerKind != kPointerTouch && hoverId) {
      int i = elements.indexOf(hoverId);
      if (i >= 0) {
        int c = elements[uint32_t(i)].command;
        if (c == kActionAddMake || c == kActionAddRecord || c == kActionAddImport) resting = hoverId;
      }
    }
    // Moving to another button, or off them all, starts the wait again.
    if (resting != hoverTipId) {
      hoverTipId = resting;
      hoverSince = now;
    }
    if (hoverTipId && now - hoverSince >= 0.6) tip = hoverTipId;
  }
  // wantsFrame compares this with hoverTipId to know whether it still has to wait, so it is set
  // even when there is no tip.
  shownTipId = tip;
  if (!tip) return;
  // The index needs no check: each way to set tip has found the same id in the elements earlier in
  // this call.
  const Element& e = elements[uint32_t(elements.indexOf(tip))];
  const char* text = elements.text(e.label);
  if (e.command == kActionAddRecord && (e.flags & kElementDisabled)) text = soundText("This device has no microphone");
  Rect all{0, 0, width, height};
  CommandBuffer* list = frameLayer(4, 0, &all);
  Painter p = painter(list);
  Rect box;
  p.tooltip((e.rect.left + e.rect.right) / 2, e.rect.bottom + 2, text, 4, width - 4, &box);
}

void SoundBankView::draw(double time) {
  now = time;
  // The recorder can leave its recording state without toggleRecording, and the bank can go away.
  // Either way the microphone is handed back here, on the next frame.
  if (micActive && (!bank || bank->recorder.state != Recorder::kRecording)) {
    micActive = false;
    postRequest(kRequestMicrophone, "stop", "");
  }
  applyReveal();
  revealPending = false;
  paneFrame(time);
  // Comes before the layers, whose keys and drawing read the elements.
  if (relayout) relayoutPane();
  if (bank) seenBankRevision = bank->viewRevision;

  uint64_t key = bank ? fnv1a64(bankDisplayName(*bank)) : 0;
  for (const Element& e : elements)
    if (e.command == kActionFxOpen || e.command == kActionAddRecord) key = hashValue(key, e.rect), key = hashValue(key, e.flags);
  bool changed = false;
  CommandBuffer* list = headerLayer(key, &changed);
  if (changed) {
    Painter p = painter(list);
    drawHeaderItems(p);
  }

  float bottom = listShows() ? height - statusHeight() : height;
  // In the Record panel the recorder's change count is part of the key, so incoming samples
  // repaint the growing waveform.
  key = panel == kPanelRecord && bank ? hashValue(kFnv1aOffsetBasis, bank->recorder.changeCount) : 0;
  list = contentLayer(key, bottom, &changed);
  if (changed) {
    Painter p = painter(list);
    if (bank && panel != kPanelList) drawPanel(p);
    else if (bank) drawList(p);
    // Cleared with each repaint of the content. drawTakeLayer, called next, sets it again while a
    // take plays, so the two must stay in this order.
    animating = false;
  }
  drawTakeLayer();
  drawStatus();
  drawTooltips();
}

// Operations.

void SoundBankView::togglePreview(uint32_t soundId) {
  if (!bank) return;
  BankSound* sound = bank->findSound(soundId);
  if (!sound) return;
  // Pressing Play on another sound does not stop here: it goes straight to playPreview with the
  // new buffer.
  if (playsSound(*sound)) stopPreview();
  else playPreview(sound->preview, 0);
  redraw = 1;
}

// Adds a sound from the first preset under a free name and plays it at once. The recipe is stored
// with it, which is how its row can say "made here".
void SoundBankView::makeSound() {
  if (!bank) return;
  std::string name = firstFreeSoundName(*bank);
  uint64_t seed = uint64_t(std::time(nullptr)) ^ (uint64_t(uint32_t(previewOwner)) << 32);
  // The clock counts whole seconds, so the pane's preview owner and the bank's revision are mixed
  // in. Two sounds made by one pane in the same second get different seeds if the revision moved
  // between them.
  seed = deterministicSeed(seed) ^ bank->revision;
  Recipe recipe = presetRecipe(0, seed);
  std::vector<uint8_t> wav = renderSfxWav(recipe.params, recipe.noiseSeed);
  uint32_t id = bank->addSound(name, std::move(wav), &recipe, 0);
  relayout = redraw = 1;
  // An id of 0 means the bank added nothing, so there is nothing to play.
  if (id) togglePreview(id);
}

void SoundBankView::beginRename(uint32_t soundId) {
  if (!bank) return;
  const BankSound* sound = bank->findSound(soundId);
  if (!sound) return;
  char id[48];
  // Uses the same format and buffer size as layoutList, so a long name is cut at the same place
  // and the ids still match. If the row is not laid out, no field opens.
  std::snprintf(id, sizeof id, "bank.sound.%s", sound->name.c_str());
  int i = elements.indexOf(elementId(id));
  if (i < 0) return;
  // The new name arrives later through onTextInput, which knows nothing but the text, so the sound
  // is remembered here.
  renameTarget = soundId;
  Rect r = elements[uint32_t(i)].rect;
  // Lays the field over the name. With a mouse the row starts at 6 and the field at 46, 2 points
  // before the text at 48, and it ends where the name must end, 60 from the row's right edge.
  Rect field{r.left + (touch ? 50.0f : 40.0f), r.top + 4, r.right - 60, r.bottom - 4};
  beginTextInput(&field, sound->name.c_str(), soundText("Sound name"), 0, true);
}

void SoundBankView::onTextInput(const char* text, int status) {
  // Status 2 leaves the name alone. The target is cleared in each case, so text that comes in
  // later cannot rename a sound by accident.
  if (status != 2 && bank && text && renameTarget) bank->renameSound(renameTarget, text);
  renameTarget = 0;
  relayout = redraw = 1;
}

void SoundBankView::openItemMenu(uint32_t soundId, float x, float y) {
  menuSound = soundId;
  MenuRow rows[] = {{kMenuRename, 0, kMenuRowEnabled, soundText("Rename\xE2\x80\xA6")},
                    {kMenuDuplicate, 0, kMenuRowEnabled, soundText("Duplicate")},
                    {kMenuAudioFx, 0, kMenuRowEnabled, soundText("Audio FX\xE2\x80\xA6")},
                    {0, 0, kMenuRowSeparator, ""},
                    {kMenuDelete, 0, kMenuRowEnabled, soundText("Delete")}};
  openMenu(rows, 5, x, y);
}

void SoundBankView::openBankMenu(const Element& e) {
  // This menu acts on the selection. A selected id that is no longer in the bank becomes 0, which
  // shows the four sound commands disabled.
  menuSound = bank && bank->findSound(bank->selectedId) ? bank->selectedId : 0;
  uint16_t on = menuSound ? uint16_t(kMenuRowEnabled) : uint16_t(0);
  MenuRow rows[10] = {{kMenuRename, 0, on, soundText("Rename\xE2\x80\xA6")},
                      {kMenuDuplicate, 0, on, soundText("Duplicate")},
                      {kMenuAudioFx, 0, on, soundText("Audio FX\xE2\x80\xA6")},
                      {kMenuDelete, 0, on, soundText("Delete")},
                      {0, 0, kMenuRowSeparator, ""}};
  // The first five rows are the bank's own, the last of them a separator; paneRows fills the other
  // five. The array size, this offset and the count given to openMenu belong together.
  paneRows(rows + 5);
  openMenu(rows, 10, e.rect.left, e.rect.bottom);
}

void SoundBankView::openAddMenu(const Element& e) {
  MenuRow rows[] = {{kMenuMake, 0, kMenuRowEnabled, soundText("Make a Sound Effect")},
                    {kMenuRecord, 0, hasMicrophone ? uint16_t(kMenuRowEnabled) : uint16_t(0), soundText("Record\xE2\x80\xA6")},
                    {kMenuImport, 0, kMenuRowEnabled, soundText("Import\xE2\x80\xA6")}};
  openMenu(rows, 3, e.rect.left, e.rect.bottom);
}

void SoundBankView::onMenuCommand(int id) {
  // The base class sees each command first, which covers the pane rows that openBankMenu added.
  PaneView::onMenuCommand(id);
  if (!bank) return;
  switch (id) {
    case kMenuMake: makeSound(); break;
    case kMenuRecord: openRecord(); break;
    case kMenuImport: postRequest(kRequestImport, "sound", ""); break;
    case kMenuRename: beginRename(menuSound); break;
    case kMenuDuplicate:
      if (menuSound) bank->duplicateSound(menuSound);
      break;
    case kMenuDelete:
      if (menuSound) {
        // Playback is stopped before the removal, while the sound can still be found and compared
        // with the player's buffer. Another sound that is playing goes on.
        if (const BankSound* s = bank->findSound(menuSound); s && playsSound(*s)) stopPreview();
        bank->removeSound(menuSound);
      }
      break;
    case kMenuAudioFx:
      if (menuSound) openAudioFx(menuSound);
      break;
    default: break;
  }
  relayout = redraw = 1;
}

void SoundBankView::selectBy(int step) {
  if (bank->sounds.empty()) return;
  uint32_t at = bank->indexOf(bank->selectedId);
  size_t next;
  // Stops at both ends instead of wrapping. The signed type matters: row 0 with a step of -1 must
  // become -1 and be clamped to 0, where an unsigned number would jump to a huge value. With no
  // valid selection either arrow picks the first sound.
  if (at == UINT32_MAX) next = 0;
  else next = size_t(std::clamp<int64_t>(int64_t(at) + step, 0, int64_t(bank->sounds.size()) - 1));
  bank->select(bank->sounds[next].id);
  relayout = redraw = 1;
}

bool SoundBankView::onInput(const KLUEvent* e) {
  // Events the open panel does not use skip the list's keys below, which need kPanelList, and go
  // on to SoundView. Delete pressed in a panel therefore cannot remove a sound here.
  if (bank && panel != kPanelList && panelInput(e)) return true;
  if (bank && panel == kPanelList) {
    if (e->type == kEventLongPress || e->type == kEventSecondaryPress) {
      int i = elements.hitTest(e->x, e->y, scrollY, e->pointerKind == kPointerTouch ? 6 : 0);
      if (i >= 0) {
        const Element& hit = elements[uint32_t(i)];
        // Touch has no hovering, so a long press on one of the add buttons shows its tip. The
        // secondary button does not do this.
        if (e->type == kEventLongPress &&
            (hit.command == kActionAddMake || hit.command == kActionAddRecord || hit.command == kActionAddImport)) {
          forcedTipId = hit.id;
          forcedSince = -1;
          redraw = 1;
          return true;
        }
        if (hit.command == kActionBankRow || hit.command == kActionBankPlay) {
          // Selecting first makes the highlighted row and the menu's target the same sound.
          bank->select(uint32_t(hit.tag));
          openItemMenu(uint32_t(hit.tag), e->x, e->y);
          relayout = redraw = 1;
          return true;
        }
      }
    }
    if (e->type == kEventKeyDown) {
      int fi = focusId ? elements.indexOf(focusId) : -1;
      const Element* f = fi >= 0 ? &elements[uint32_t(fi)] : nullptr;
      // Return and Space act on the selected sound when nothing or a row has the focus. On any
      // other element the keys fall through to SoundView.
      bool onRow = !f || f->command == kActionBankRow;
      bool selected = bank->findSound(bank->selectedId) != nullptr;
      switch (e->keyCode) {
        case kKeyCharacter:
          if ((e->modifiers & 8) && (e->character == 'z' || e->character == 'Z')) {
            if (selected) {
              // Undo is kept per sound, so the selected id goes along; modifier bit 1 turns it
              // into redo. The key counts as used even when nothing is selected.
              if (e->modifiers & 1) bank->redo(bank->selectedId);
              else bank->undo(bank->selectedId);
            }
            relayout = redraw = 1;
            return true;
          }
          break;
        case kKeyUp:
        case kKeyDown:
          selectBy(e->keyCode == kKeyUp ? -1 : 1);
          return true;
        case kKeyDelete:
        case kKeyBackspace:
          if (selected) {
            // Stops whatever this pane is playing, even if it is not the sound being removed.
            stopPreview();
            bank->removeSound(bank->selectedId);
            relayout = redraw = 1;
          }
          return true;
        case kKeyReturn:
          if (onRow) {
            beginRename(bank->selectedId);
            return true;
          }
          break;
        case kKeySpace:
          if (onRow) {
            togglePreview(bank->selectedId);
            return true;
          }
          break;
        default: break;
      }
    }
  }
  return SoundView::onInput(e);
}

bool SoundBankView::onAction(const Element& e, int how) {
  // An open panel gets the action first. Its commands are not known below, and those it declines,
  // such as More in the header, carry on here.
  if (bank && panel != kPanelList && panelAction(e, how)) return true;
  switch (e.command) {
    case kActionMore:
      openBankMenu(e);
      return true;
    case kActionBankAdd:
      openAddMenu(e);
      return true;
    case kActionBankRow:
      if (bank) bank->select(uint32_t(e.tag));
      relayout = redraw = 1;
      return true;
    case kActionBankPlay:
      if (bank) {
        bank->select(uint32_t(e.tag));
        togglePreview(uint32_t(e.tag));
      }
      relayout = redraw = 1;
      return true;
    case kActionFxOpen:
      // Looks the sound up again, since the button's enabled state dates from the last layout.
      if (bank && bank->findSound(bank->selectedId)) openAudioFx(bank->selectedId);
      return true;
    case kActionAddMake:
    case kActionAddRecord:
    case kActionAddImport:
      // Pressing one of the add buttons ends a tip that a long press left open.
      forcedTipId = 0;
      if (e.command == kActionAddImport) postRequest(kRequestImport, "sound", "");
      else if (e.command == kActionAddRecord) openRecord();
      else makeSound();
      return true;
    case kActionBankMake:
      makeSound();
      return true;
    default:
      return SoundView::onAction(e, how);
  }
}

}  // namespace klu::sound
