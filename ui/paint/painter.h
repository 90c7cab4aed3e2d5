// The drawing context of the widgets: the draw list they paint into, the
// theme in force, the shell's text-measure hook and the touch flag, with the
// pieces every control shares (text, dimming, shadow, focus ring, selected fill).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/draw/command_buffer.h"
#include "ui/view/element_list.h"
#include "ui/view/geometry.h"
#include "ui/view/text_measure.h"
#include "ui/view/view.h"

namespace klu {

class Painter {
 public:
  Painter(CommandBuffer* list, const uint32_t* theme, const TextMeasure& measure, bool touch)
      : list(list), theme(theme), measure(measure), touch(touch) {}

  TextMetrics measureText(FontSpec font, const char* text, uint32_t length) const;
  TextMetrics measureString(FontSpec font, const char* text) const;
  // The baseline that centres one line ("Ag") between top and bottom, rounded.
  float centredBaseline(FontSpec font, float top, float bottom) const;
  void text(float x, float y, FontSpec font, uint8_t flags, const char* text, uint32_t colour);
  // Cut with a fade at the right edge when wider than the room.
  void textFitted(float x, float y, FontSpec font, const char* text, uint32_t length, float right, uint32_t colour);
  void stringFitted(float x, float y, FontSpec font, const char* text, float right, uint32_t colour);
  // Up to two lines centred on x, the last on baseline y; returns the lines drawn.
  unsigned wrappedText(FontSpec font, float x, float y, float maxWidth, const char* text, uint32_t colour);

  void shadow(float x0, float y0, float x1, float y1, float radius);
  // A modal sheet's ground: the whole view when it is presented as a sheet,
  // else a scrim with the card raised on it.
  void sheetGround(float width, float height, bool asSheet, bool dark, const Rect& card);
  void focusRing(float x0, float y0, float x1, float y1, float radius);
  void controlFill(float x0, float y0, float x1, float y1, float radius, bool bordered, const ElementState& state);

  // Push buttons: style 0 primary, 1 secondary, 2 plain, 3 destructive, 4 icon only.
  float buttonWidth(int style, const char* label, bool hasIcon, bool compact) const;
  float wrappedButtonHeight(int style, const char* label, float width, unsigned maxLines, bool compact) const;
  void button(float x0, float y0, float x1, float y1, int style, const char* label, uint8_t icon,
              const ElementState& state, bool compact);

  // Cards, banners and hints; the texts come already translated, the button
  // rectangles come back (all zeros when a button is not there).
  void banner(float x0, float y0, float x1, int kind, const char* message, const char* actionLabel,
              const ElementState& actionState, const ElementState& closeState, Rect* action, Rect* close);
  void sheetHeader(float x0, float y0, float x1, const char* title, const ElementState& closeState, Rect* close);
  void messageCard(float x0, float y0, float x1, float y1, uint8_t icon, const char* title, const char* body,
                   const char* buttonLabel, const ElementState& buttonState, Rect* button, float extraBottom);
  float tipCard(float x, float y, float maxWidth, const char* title, const char* text, const ElementState& gotItState,
                Rect* gotIt, const char* actionLabel, const ElementState& actionState, Rect* action,
                bool actionIsPrimary, uint8_t actionIcon);
  float tipCardHeight(float maxWidth, const char* title, const char* text) const;
  // Words of a hint in secondary text, "{run}" drawn as a Run pill; returns the height.
  float hintText(float x, float y, float width, const char* text, bool draw);
  void runPill(float x, float centreY);
  float runPillWidth() const;
  void tooltip(float centreX, float topY, const char* text, float minX, float maxX, Rect* box);

  // The workspace's panel widgets: tool panels, tool buttons, dividers, colour swatches.
  void panelFrame(float x0, float y0, float x1, float y1);
  void toolButton(float x0, float y0, float x1, float y1, uint8_t icon, const ElementState& state);
  // The pictogram of sound-effect preset 0 to 7, `size` points square around (cx, cy).
  void presetIcon(int preset, float cx, float cy, float size, uint32_t colour);
  void divider(float x, float y, bool horizontal);
  void controlBox(float x, float y, float size, uint32_t colour, const ElementState& state);

  // Form controls.
  float segmentsWidth(float x, float y, const char* const* labels, unsigned count, Rect* out,
                      float availableWidth) const;
  void fitSegmentLabels(const char* const* labels, unsigned count, float width, const char** out, char* buffer,
                        unsigned bytesPerLabel) const;
  void segmented(float x, float y, const char* const* labels, unsigned count, int selected, int hovered, int pressed,
                 bool disabled, int focused, float availableWidth);
  void iconRow(float x0, float y0, float x1, float y1, const char* label, uint8_t icon, bool showDot,
               const ElementState& state);
  float sectionLabel(float x, float y, const char* text);
  float textField(float x0, float y0, float x1, const char* text, const char* placeholder, const char* error,
                  const ElementState& state);
  void toggle(float x, float y, bool on, const ElementState& state);
  void checkbox(float x, float y, bool checked, const ElementState& state);
  float dropDownWidth(const char* label) const;
  void dropDown(float x0, float y0, float x1, float y1, const char* label, const ElementState& state);
  void slider(float x0, float y0, float x1, float y1, float value, bool fromCentre, const ElementState& state);
  void waveform(float x0, float y0, float x1, float y1, const float* peaks, unsigned count, float played, bool allDim);

  CommandBuffer* list;
  const uint32_t* theme;
  TextMeasure measure;
  bool touch;
};

float buttonPadding(int style, bool touch, bool compact);
uint32_t bannerColour(const uint32_t* theme, int kind);
struct ToggleSize {
  float width, height;
};
ToggleSize toggleSize(bool touch);
float checkboxSize(bool touch);
constexpr unsigned kMaxSegments = 16;
float toolPanelPadding(bool touch);
float toolButtonGap(bool touch);
float topBarHeight(bool touch);

// Disabled colours keep 40 % of their alpha.
uint32_t dimIfDisabled(uint32_t colour, const ElementState& state);
// A tip card's title lines: at most two, at least one.
std::vector<std::string> tipTitleLines(const Painter& painter, float maxWidth, const char* title);

}  // namespace klu
