// The colour picker's state: the literal it is bound to, the text it had when
// the picker opened, the palette and the project's colours it offers, and the
// pending request for the shell's colour dialog.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/text/text_lines.h"
#include "ui/code/pickers/colour_literals.h"
#include "ui/code/pickers/picker_edit.h"

namespace klu::code {

struct ColourPicker {
  bool open = false;
  uint8_t openFlags = 0;  // bit 0: opened from the keyboard; the arrows move through the swatches
  TextPos syncedCaret;
  TextPos start;
  TextPos key;
  std::string originalText;
  std::string name;
  PickerEdit edit;
  std::string paletteId;
  std::vector<uint32_t> palette;
  std::vector<ColourUse> projectColours;  // at most 16
  bool hasColour = false;
  uint32_t colour = 0;
  std::string alphaText;
  float alpha = 1;
  int32_t selected = -1;  // palette swatches first, then the project's colours
  int32_t hovered = -1;
  bool dragging = false;
  uint32_t customRequest = 0;
  bool customHovered = false;
};

inline constexpr size_t kMaxProjectColours = 16;

// Whether the shell can show a colour dialog; the shell tells the core once.
void setColourDialogAvailable(bool available);
bool colourDialogAvailable();

}  // namespace klu::code
