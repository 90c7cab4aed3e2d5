// The maker panel of the sound effect pane: presets, the sound card with
// its waveform and Play, the tone selector, the five main sliders, the
// Advanced section and the hint line, or the cards that stand in for them.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/sound/samples/sample_utilities.h"
#include "engine/sound/effects/sound_bank.h"
#include "ui/commands/command_table.h"
#include "ui/commands/shortcuts.h"
#include "ui/icons/icons.h"
#include "ui/paint/text_wrapping.h"
#include "ui/sound/sfx_rows.h"
#include "ui/sound/sfx_view.h"
#include "ui/theme/theme_colours.h"
#include "ui/theme/ui_fonts.h"
#include "ui/view/hash_bytes.h"

namespace klu::sound {

namespace {

// Measured in layout and drawn in drawPanel; both must use this same text, or the space reserved
// wouldn't fit the lines drawn.
constexpr const char* kSummary = "17 more: fade in and out, muffle, pitch jumps, echo";

// True for a parameter whose range goes below zero; its slider then runs from -1 to 1. Length is
// tested first, so it is not looked up with sfxParamInfo.
bool bipolar(int param) { return param != kParamLength && sfxParamInfo(uint32_t(param)).min < 0; }

}  // namespace

// Null means the parameter isn't one of the main sliders; drawPanel then tries advancedRow.
const MainSlider* mainSlider(int param) {
  for (const MainSlider& m : kMainSliders)
    if (m.param == param) return &m;
  return nullptr;
}

const AdvancedRow* advancedRow(int param) {
  for (const AdvancedRow& a : kAdvancedRows)
    if (a.param == param) return &a;
  return nullptr;
}

// The order is that of the recipe's waveform number, which is used as the index into these labels
// and as the tag of the tone radios. Reordering them would put the wrong name on a tone.
void toneLabels(const char* out[4]) {
  const char* english[4] = {"Retro", "Buzzy", "Soft", "Noise"};
  for (int i = 0; i < 4; ++i) out[i] = soundText(english[i]);
}

// Measures the translated words at both ends of all main sliders and returns the widest, rounded
// up, but not less than `least`. One shared width lets the tracks start and end in line.
float endWordWidth(const Painter& p, float least, bool touch) {
  float widest = least;
  for (const MainSlider& m : kMainSliders)
    for (const char* w : {m.low, m.high}) widest = std::max(widest, std::ceil(p.measureString(uiFont(5, touch), soundText(w)).width));
  return widest;
}

// Adds one slider with its value as text and as a number; main and advanced rows both come through
// here. The parameter is the tag, by which drawPanel finds the label and value again.
void SfxView::addParamSlider(int param, const char* label, float x0, float x1, float y, float rowHeight,
                             bool disabled) {
  char id[64];
  std::snprintf(id, sizeof id, "sfx.param.%s", param == kParamLength ? "length" : sfxParamInfo(uint32_t(param)).key);
  int e = addControl(kRoleSlider, kActionParam, param, id, soundText(label), x0, y, x1, y + rowHeight, 96,
                     disabled ? uint32_t(kElementDisabled) : 0u);
  // Length has no single field in the recipe: its value is the mean of the sustain and decay
  // times, so 0.3 and 0.5 show as 0.40. The others are read through the field pointer in their
  // parameter info.
  float value = param == kParamLength ? (recipe.params.sustainTime + recipe.params.decayTime) / 2
                                      : recipe.params.*(sfxParamInfo(uint32_t(param)).field);
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", double(value));
  elements.setText(e, text);
  elements.setExtent(e, bipolar(param) ? -1.0f : 0.0f, 1, value, 0.01f);
}

// Lays out the card from `y` with a waveform `p` high and returns the card's bottom edge. The
// waveform and the buttons are made children of the card.
float SfxView::layoutSoundCard(float y, float p) {
  Painter painter_ = painter(nullptr);
  float w = width, control = uiMetrics(touch)[0];
  // The card is added first, with no height, so that its children can name it as parent; its
  // bottom is set at the end, when the number of button rows is known.
  int card = addControl(kKindGroupBox, 0, 1, "sfx.card", soundText("Sound"), 20, y, w - 20, y, 0, 0);
  int wave = addControl(kKindGroupBox, 0, 0, "sfx.wave", soundText("Waveform"), 34, y + 12, w - 34, y + 12 + p, 0, 0);
  elements[wave].parent = card;
  float py = y + 12 + p + 10;
  const char* playLabel = soundText(isPreviewing() ? "Stop" : "Play");
  float b = painter_.buttonWidth(0, playLabel, true, false);
  int play = addControl(kRoleButton, kActionSfxPlay, 0, "sfx.play", playLabel, 34, py, 34 + b, py + control, 1, 0);
  elements[play].parent = card;
  if (hasRecipe) {
    const char* more = soundText("More Like This");
    float m = painter_.buttonWidth(1, more, true, false);
    float left = w - 34 - m, x0 = left, x1 = w - 34, top = py;
    // With less than 60 between the two buttons, More Like This moves to a row of its own and
    // takes the full inner width. In a pane of 300 with buttons 80 and 130 wide the gap is 136 -
    // 114 = 22, so it moves down.
    if (left - (34 + b) < 60) {
      x0 = 34;
      py += 8 + control;
      top = py;
    }
    int e = addControl(kRoleButton, kActionMoreLikeThis, 0, "sfx.more-like-this", more, x0, top, x1, top + control, 1, 0);
    elements[e].parent = card;
  }
  float bottom = py + control + 12;
  elements[card].rect.bottom = bottom;
  return bottom;
}

// Offers the four tones as segments, or as one drop-down when the segments don't fit between 100
// on the left and 20 on the right. Either way the row takes 38.
float SfxView::layoutTone(float y) {
  Painter p = painter(nullptr);
  float room = width - 120, control = uiMetrics(touch)[0], segment = uiMetrics(touch)[4];
  const char* labels[4];
  toneLabels(labels);
  Rect boxes[4];
  float total = p.segmentsWidth(0, 0, labels, 4, boxes, room);
  // A waveform number outside the four names falls back to the first, which keeps the lookup of
  // the drop-down's label inside the array.
  int wave = recipe.params.waveform < 4 ? recipe.params.waveform : 0;
  if (total > room + 0.5f) {
    float widest = 0;
    for (const char* l : labels) widest = std::max(widest, std::ceil(p.dropDownWidth(l)));
    float w = std::min(room, widest), top = y + (32 - control) / 2;
    int e = addControl(kRoleButton, kActionToneMenu, 0, "sfx.tone", soundText("Tone"), 100, top, 100 + w, top + control,
                       1, 8);
    elements.setText(e, labels[wave]);
  } else {
    const char* shapes[4] = {"Square", "Sawtooth", "Triangle", "Noise"};
    float dy = y + (32 - segment) / 2;
    for (int i = 0; i < 4; ++i) {
      char id[32], label[96];
      std::snprintf(id, sizeof id, "sfx.tone.%u", unsigned(i));
      std::snprintf(label, sizeof label, "%s (%s)", labels[i], soundText(shapes[i]));
      // The boxes were measured from the origin, so they are moved to the row's place here. These
      // radios take the input, while drawPanel paints the four as one control.
      const Rect& r = boxes[i];
      addControl(kKindRadio, kActionTone, i, id, label, r.left + 100, r.top + dy, r.right + 100, r.bottom + dy, 1,
                 i == recipe.params.waveform ? 6u : 2u);
    }
  }
  return y + 38;
}

// Lays the presets out from left to right in rows and returns the bottom of the last one. Without
// touch a tile takes 78 with its gap, so a pane of 320 has three in a row: a fourth would end at
// 324, past the edge at 300.
float SfxView::layoutPresets(float y) {
  float pw = touch ? 80 : 70, ph = touch ? 72 : 64, x = 20, r = width - 20;
  for (uint32_t i = 0; i < kPresetCount; ++i) {
    // The test for x > 20 keeps the first tile of a row in place even if the pane is narrower than
    // a tile; without it, each tile would open another row.
    if (x > 20 && x + pw > r) {
      x = 20;
      y += ph + 8;
    }
    char id[48];
    std::snprintf(id, sizeof id, "sfx.preset.%s", presetId(i));
    // A preset is marked only while there is a recipe that names it.
    uint32_t state = hasRecipe && recipe.preset == int32_t(i) ? 6u : 2u;
    addControl(kKindRadio, kActionPreset, int(i), id, soundText(kPresetLabels[i]), x, y, x + pw, y + ph, 1, state);
    x += pw + 8;
  }
  return y + ph;
}

// Finds the track shared by the main sliders, leaving room for the label and for an end word on
// each side. With a width of 400 and words of 44 it runs from 150 to 328. In a narrow pane it
// keeps a length of at least 40 and may then go past the right margin.
void SfxView::mainTrack(float* x0, float* x1) {
  float n = endWordWidth(painter(nullptr), touch ? 56 : 44, touch);
  *x0 = n + 106;
  *x1 = std::max(width - 20 - n - 8, n + 146);
}

// Wraps with the same font, width and limit of six lines as drawPanel, so the height matches what
// is drawn. An empty message still takes one line.
float SfxView::noRecipeTextHeight(const std::string& message) {
  Painter p = painter(nullptr);
  FontSpec f4 = uiFont(4, touch);
  std::vector<std::string> lines = wrapAndFit(p, f4, message.c_str(), width - 40, 6);
  TextMetrics ag = p.measureString(f4, "Ag");
  return float(std::max<size_t>(lines.size(), 1)) * (ag.ascent + ag.descent + 4);
}

// Runs the card's drawing code into a scratch list that is thrown away, just to learn where the
// button lands. drawPanel draws the same card with the same arguments, so the two calls have to be
// changed together. The button is asked for only when the bank has no sounds; otherwise its
// rectangle stays empty and no control is added.
void SfxView::layoutPickCard() {
  Painter p = painter(nullptr);
  CommandBuffer scratch;
  p.list = &scratch;
  ElementState none{};
  Rect button{};
  bool empty = bank->sounds.empty();
  p.messageCard(0, measureHeaderHeight(), width, height, 14, soundText("Pick a sound"),
                soundText("SFX shows the sound picked in the bank."), empty ? soundText("Make a Sound Effect") : nullptr,
                none, &button, 0);
  if (button.right > button.left)
    addControl(kRoleButton, kActionSfxMake, 0, "sfx.make", soundText("Make a Sound Effect"), button.left, button.top,
               button.right, button.bottom, 1, 0);
  contentHeight = height;
}

// Builds the controls from top to bottom, each part handing on the y where the next begins. There
// are early ends for a bank with no sound picked, for the tray, which has its own layout, and for
// a sound without a recipe.
void SfxView::layout() {
  float right;
  layoutHeader(&right);
  float h = measureHeaderHeight(), w = width, r = w - 20;
  if (bank && !holdsSound()) {
    pinHeaderElements();
    layoutPickCard();
    return;
  }
  float chipX = chipRight() > 0 ? chipRight() + 6 : 20;
  std::string name = soundName();
  layoutChip(chipX, name.c_str(), bank != nullptr, 1e9f);
  // This comes after the header's controls and the chip, and before the first control of the
  // content; the branch for the pick card keeps the same order.
  pinHeaderElements();
  contentTop = h;
  elements.scrollTop = h;
  if (insets.hasTray == 1) {
    layoutTray();
    return;
  }
  Painter p = painter(nullptr);
  float y = h + 16;
  addControl(kKindHeading, 0, 0, "sfx.start", soundText("Start from"), 20, y, r, y + 18, 0, 0);
  y = layoutSoundCard(layoutPresets(y + 26) + 14, 120) + 14;
  FontSpec f5 = uiFont(5, touch);
  // Without a recipe the presets and the sound card are still there, but a message takes the place
  // of the tone and the sliders.
  if (!hasRecipe) {
    std::string message = noRecipeMessage();
    float textHeight = noRecipeTextHeight(message);
    addControl(kKindText, kActionNoRecipe, 0, "sfx.no-recipe", message.c_str(), 20, y + 8, r, y + 8 + textHeight, 0, 0);
    contentHeight = y + textHeight + 40;
    return;
  }
  y = layoutTone(y);
  float rowHeight = touch ? 44 : 28;
  float x0, x1;
  mainTrack(&x0, &x1);
  for (const MainSlider& m : kMainSliders) {
    addParamSlider(m.param, m.label, x0, x1, y, rowHeight, false);
    y += rowHeight + 6;
  }
  y += 6;
  // Reset is offered only while the section is open and the recipe comes from a preset.
  bool showReset = recipe.preset != -1 && advancedOpen;
  float resetWidth = showReset ? p.buttonWidth(1, soundText("Reset to Preset"), false, true) : 0;
  float a = 260;
  // The Advanced button gives way to Reset but keeps its right edge at 60 or more: with r = 300
  // and a Reset button 120 wide, it ends at 172 in place of 260.
  if (showReset && r - resetWidth - 8 < 260) a = std::max(r - resetWidth - 8, 60.0f);
  int adv = addControl(kRoleButton, kActionAdvanced, 0, "sfx.advanced", soundText("Advanced"), 20, y, a, y + 32,
                       advancedOpen ? 17 : 9, advancedOpen ? 24u : 8u);
  (void)adv;
  if (showReset) {
    float small = uiMetrics(touch)[1], top = y + (32 - small) / 2;
    addControl(kRoleButton, kActionResetPreset, 0, "sfx.reset", soundText("Reset to Preset"), r - resetWidth, top, r,
               top + small, 1, 0);
  }
  // 0 means the summary fits beside the word Advanced. Otherwise it is wrapped below the button,
  // and the line count and top are kept for drawPanel, which wraps to the same width.
  summaryLines = 0;
  float room = showReset ? r - resetWidth - 8 : r;
  float need = p.measureString(uiStrongFont(touch), soundText("Advanced")).width + 48 +
               p.measureString(f5, soundText(kSummary)).width;
  y += 32;
  if (need > room) {
    std::vector<std::string> lines = wrapAndFit(p, f5, soundText(kSummary), r - 40, 3);
    summaryLines = int32_t(lines.size());
    summaryTop = y;
    TextMetrics ag = p.measureString(f5, "Ag");
    y += float(summaryLines) * (ag.ascent + ag.descent + 3) + 4;
  }
  if (advancedOpen) {
    float advRow = touch ? 44 : 26;
    for (int g = 0; g < 7; ++g) {
      y += 4;
      char id[32];
      std::snprintf(id, sizeof id, "sfx.group.%u", unsigned(g));
      addControl(kKindHeading, 0, 0, id, soundText(kSliderGroups[g].label), 20, y, r, y + 18, 0, 0);
      y += 20;
      for (int k = 0; k < kSliderGroups[g].count; ++k) {
        // Each group is a run in kAdvancedRows, given by its first index and its count.
        const AdvancedRow& row = kAdvancedRows[kSliderGroups[g].first + k];
        // The pulse group's sliders stay visible but disabled unless the waveform is 0, the square
        // one. The track is at least 40 wide, from 126 to 166, in a narrow pane.
        addParamSlider(row.param, row.label, 126, std::max(w - 92, 166.0f), y, advRow,
                       g == kPulseGroup && recipe.params.waveform != 0);
        y += advRow;
      }
    }
    y += 8;
  }
  contentHeight = y + 40;
}

// Draws the elements of one group from the rectangles that layout left, so a control is painted
// where it takes input. It is called for the scrolling content and, with a tray, again for the
// pinned card.
void SfxView::drawPanel(Painter& p, int group) {
  CommandBuffer* list = p.list;
  FontSpec f4 = uiFont(4, touch), f5 = uiFont(5, touch), f7 = uiFont(7, touch), strong = uiStrongFont(touch);
  if (group == kGroupContent && bank && !holdsSound()) {
    const Element* make = findElement(kActionSfxMake, 0);
    ElementState s = make ? elementState(*make) : ElementState{};
    Rect unused;
    p.messageCard(0, measureHeaderHeight(), width, height, 14, soundText("Pick a sound"),
                  soundText("SFX shows the sound picked in the bank."),
                  bank->sounds.empty() ? soundText("Make a Sound Effect") : nullptr, s, &unused, 0);
    return;
  }
  // Cards go first in a pass of their own, because their filled background would cover any child
  // painted before it. Tag 1 is the card; tag 0 is the waveform's box, drawn further down.
  for (const Element& e : elements)
    if (e.group == group && e.kind == kKindGroupBox && e.tag == 1) {
      list->rect(e.rect.left, e.rect.top, e.rect.right, e.rect.bottom, 12, theme[kSurface]);
      list->rectMarked(e.rect.left, e.rect.top, e.rect.right, e.rect.bottom, 12, theme[kHairline]);
    }
  bool segments = false;
  // The left edge starts far to the right, so that the first radio found replaces it and the
  // smallest one wins.
  Rect segmentsRect{1e9f, 0, 0, 0};
  for (const Element& e : elements) {
    if (e.group != group) continue;
    ElementState s = elementState(e);
    const Rect& r = e.rect;
    const char* label = elements.text(e.label);
    if (e.kind == kKindHeading) {
      bool start = e.command == 0 && std::string(elements.text(e.idText)) == "sfx.start";
      FontSpec f = start ? strong : f5;
      p.text(r.left, p.centredBaseline(f, r.top, r.bottom), f, 0, label, theme[start ? kText : kTextSecondary]);
    } else if (e.command == kActionPreset) {
      bool selected = e.flags & 4;
      list->rect(r.left, r.top, r.right, r.bottom, 10,
                 theme[selected ? kAccentTint : s.hovered ? kFillPressed : s.pressed ? kFillHover : kRaised]);
      list->rectMarked(r.left, r.top, r.right, r.bottom, 10, theme[selected ? kAccentOutline : kHairline]);
      uint32_t ink = theme[selected ? kAccentInk : kText];
      p.presetIcon(e.tag, (r.left + r.right) / 2, r.top + (r.bottom - r.top) * 0.38f, touch ? 22 : 18, ink);
      p.text((r.left + r.right) / 2, r.bottom - (touch ? 14 : 12), f5, kDrawCentreX, label, ink);
      if (s.focused) p.focusRing(r.left, r.top, r.right, r.bottom, 10);
    } else if (e.command == kActionSfxPlay) {
      p.button(r.left, r.top, r.right, r.bottom, 0, label, isPreviewing() ? 2 : 1, s, false);
      p.text(r.right + 8, p.centredBaseline(f5, r.top, r.bottom), f5, 0, soundText("Space"), theme[kTextTertiary]);
    } else if (e.command == kActionMoreLikeThis) {
      p.button(r.left, r.top, r.right, r.bottom, 1, label, 23, s, false);
    } else if (e.command == kActionParam) {
      float base = p.centredBaseline(f4, r.top, r.bottom);
      // A main slider has a word at each end of its track; an advanced one shows its technical
      // name at the right edge.
      if (const MainSlider* m = mainSlider(e.tag)) {
        p.text(20, base, f4, 0, label, dimIfDisabled(theme[kText], s));
        float b5 = p.centredBaseline(f5, r.top, r.bottom);
        p.text(r.left - 8, b5, f5, kDrawAlignRight, soundText(m->low), theme[kTextSecondary]);
        p.text(r.right + 8, b5, f5, 0, soundText(m->high), theme[kTextSecondary]);
      } else if (const AdvancedRow* a = advancedRow(e.tag)) {
        p.text(20, base, f4, 0, label, dimIfDisabled(theme[kText], s));
        p.text(width - 20, p.centredBaseline(f7, r.top, r.bottom), f7, kDrawAlignRight, soundText(a->technical),
               dimIfDisabled(theme[kTextSecondary], s));
      }
      p.slider(r.left, r.top, r.right, r.bottom, sliderValue(e.tag), bipolar(e.tag), s);
    } else if (e.command == kActionAdvanced) {
      if (s.hovered || s.pressed) list->rect(r.left, r.top, r.right, r.bottom, 8, theme[s.pressed ? kFillPressed : kFill]);
      float cy = (r.top + r.bottom) / 2;
      drawIcon(list, advancedOpen ? 31 : 32, r.left + 7, cy, 11, theme[kTextSecondary]);
      float base = p.centredBaseline(strong, r.top, r.bottom);
      p.text(r.left + 20, base, strong, 0, label, theme[kText]);
      const Element* reset = findElement(kActionResetPreset, 0);
      // On one line the summary is cut to end 8 before the Reset button, or at the right margin
      // when there is none.
      if (summaryLines == 0) {
        float x = r.left + 20 + p.measureString(strong, label).width + 8;
        p.stringFitted(x, p.centredBaseline(f5, r.top, r.bottom), f5, soundText(kSummary),
                       reset ? reset->rect.left - 8 : width - 20, theme[kTextSecondary]);
      } else {
        TextMetrics ag = p.measureString(f5, "Ag");
        float y = summaryTop + ag.ascent;
        for (const std::string& line : wrapAndFit(p, f5, soundText(kSummary), width - 20 - 40, 3)) {
          p.stringFitted(r.left + 20, y, f5, line.c_str(), width - 20, theme[kTextSecondary]);
          y += ag.ascent + ag.descent + 3;
        }
      }
      if (s.focused) p.focusRing(r.left, r.top, r.right, r.bottom, 8);
    } else if (e.command == kActionResetPreset) {
      p.button(r.left, r.top, r.right, r.bottom, 1, label, 0, s, true);
    } else if (e.command == kActionToneMenu) {
      p.text(20, p.centredBaseline(f4, r.top, r.bottom), f4, 0, soundText("Tone"), theme[kText]);
      p.dropDown(r.left, r.top, r.right, r.bottom, elements.text(e.valueText), s);
    } else if (e.command == kActionTone) {
      // The radios only leave their place here. The control is painted once, after the loop, when
      // the extent of all its segments is known.
      segments = true;
      segmentsRect.left = std::min(segmentsRect.left, r.left);
      segmentsRect.top = r.top;
      segmentsRect.bottom = r.bottom;
    } else if (e.kind == kKindGroupBox && e.tag == 0) {
      p.waveform(r.left, r.top, r.right, r.bottom, waveformPeaks.data(), unsigned(waveformPeaks.size()), 0, false);
    } else if (e.command == kActionNoRecipe) {
      TextMetrics ag = p.measureString(f4, "Ag");
      float y = r.top + ag.ascent;
      for (const std::string& line : wrapAndFit(p, f4, label, r.right - r.left, 6)) {
        p.text(r.left, y, f4, 0, line.c_str(), theme[kTextSecondary]);
        y += ag.ascent + ag.descent + 4;
      }
    }
  }
  // Collects which segment is hovered, pressed or focused, with -1 for none, since the segmented
  // control is drawn by a single call.
  if (segments) {
    const char* labels[4];
    toneLabels(labels);
    int hovered = -1, pressed = -1, focusedSegment = -1;
    for (const Element& e : elements) {
      if (e.command != kActionTone) continue;
      ElementState s = elementState(e);
      if (s.hovered) hovered = e.tag;
      if (s.pressed) pressed = e.tag;
      if (s.focused) focusedSegment = e.tag;
    }
    p.text(20, p.centredBaseline(f4, segmentsRect.top, segmentsRect.bottom), f4, 0, soundText("Tone"), theme[kText]);
    p.segmented(segmentsRect.left - 2, segmentsRect.top, labels, 4, recipe.params.waveform, hovered, pressed, false,
                focusedSegment, width - 20 - (segmentsRect.left - 2));
  }
  // The hint needs the Advanced button to be laid out in addition to a recipe. It is placed from
  // the bottom, in the 40 that layout leaves below the last row.
  if (group == kGroupContent && hasRecipe && findElement(kActionAdvanced, 0)) {
    Growable<char> shortcut;
    int row = commandIndex("edit.undo");
    // If the command isn't found, an empty shortcut is formatted and the sentence is filled with
    // what that gives.
    formatShortcut(row >= 0 ? commandAt(unsigned(row)).platforms[platform & 3].shortcut : "", unsigned(platform), true,
                   &shortcut);
    std::string undo = shortcut.count ? shortcut.data : "";
    std::string hint = bank ? fillText(soundText("Saved in {bank} as you go \xC2\xB7 {undo} undoes in this sound"), "bank",
                                       bankDisplayName(*bank), "undo", undo)
                            : fillText(soundText("Space plays it \xC2\xB7 {undo} undoes"), "undo", undo);
    p.text(20, contentHeight - 20, f5, 0, hint.c_str(), theme[kTextSecondary]);
  }
}

// The bank is read first, because a change in it can alter the recipe and the layout that the rest
// of the frame depends on. Each layer is then redrawn only if its key has changed, so a value that
// affects the picture must be part of the key.
void SfxView::draw(double time) {
  syncFromBank();
  paneFrame(time);
  if (relayout) relayoutPane();
  if (bank) seenBankRevision = bank->viewRevision;
  uint64_t key = hashValue(kFnv1aOffsetBasis, durationSeconds);
  key = hashValue(key, uint8_t(hasRecipe));
  key = hashValue(key, soundId);
  key = fnv1a64(soundName(), key);
  bool changed = false;
  CommandBuffer* list = headerLayer(key, &changed);
  if (changed) {
    Painter p = painter(list);
    drawHeader(list);
    std::string duration = durationText(durationSeconds);
    std::string subtitle = bank ? std::string(soundText(hasRecipe ? "made here" : "no recipe")) + " \xC2\xB7 " + duration
                                : duration;
    std::string name = soundName();
    drawChip(p, name.c_str(), subtitle.c_str());
  }
  // The scrolling content: below the header, or below the tray's handle.
  const bool tray = inTray();
  const float pageTop = tray ? insets.handleBottom : measureHeaderHeight();
  uint64_t peaksKey = kFnv1aOffsetBasis;
  // The peaks are hashed one by one, so an edit that changes the waveform redraws it even when no
  // control has moved.
  for (float v : waveformPeaks) peaksKey = hashValue(peaksKey, v);
  if (pageTop < height) {
    key = hashValue(peaksKey, contentHeight);
    key = hashValue(key, insets.hasTray);
    key = hashValue(key, pageTop);
    list = contentLayer(key, height, &changed, pageTop);
    if (changed) {
      Painter p = painter(list);
      drawPanel(p, kGroupContent);
      animating = false;
    }
  }
  // The sound card pinned between the header and the tray.
  const Rect pinned{0, measureHeaderHeight(), width, tray ? std::min(insets.trayTop, height) : measureHeaderHeight()};
  if (tray && pinned.bottom > pinned.top) {
    // This layer's key is put together by hand from the layout, the states of the pinned controls,
    // the pane's size and the clip rectangle; leaving one out could keep an old picture on screen.
    key = hashValue(peaksKey, layoutKey());
    key = hashValue(key, stateKey(kGroupPinned));
    key = hashValue(key, width);
    key = hashValue(key, height);
    key = hashValue(key, pinned);
    list = layer(kGroupPinned, key, 0, &pinned, &changed);
    if (changed) {
      Painter p = painter(list);
      drawPanel(p, kGroupPinned);
    }
  }
  // The moving waveform goes over the still one in a layer filled on each frame, so playing
  // doesn't redraw the panel. The wave's place is looked up by its id, and nothing is drawn if the
  // present layout has none.
  if (isPreviewing() && preview) {
    int i = elements.indexOf(elementId("sfx.wave"));
    if (i >= 0) {
      const Rect r = elements[uint32_t(i)].rect;
      const Rect body{0, pageTop, width, height};
      // With a tray the card is pinned, so the overlay is clipped to it and stays put; otherwise
      // it is clipped to the page and moves with the scrolling.
      CommandBuffer* head = frameLayer(5, 0, tray ? &pinned : &body);
      setLayerOffset(5, 0, tray ? 0 : -scrollY);
      Painter p = painter(head);
      float progress = previewProgress();
      // Covers the still waveform first, or its bars would show through the ones coloured by
      // progress.
      head->rect(r.left, r.top, r.right, r.bottom, 0, theme[kSurface]);
      p.waveform(r.left, r.top, r.right, r.bottom, waveformPeaks.data(), unsigned(waveformPeaks.size()), progress, false);
      float x = r.left + (r.right - r.left) * progress;
      head->rect(x - 1, r.top, x + 1, r.bottom, 0, theme[kText]);
      animating = true;
    }
  }
}

}  // namespace klu::sound
