// The system's high-contrast colours as a shell reports them, in the order
// of its contrast themes (0xRRGGBBAA). Part of the C interface.
#pragma once

#include <stdint.h>

typedef struct KLUContrastColours {
  uint32_t background, text, selectedBackground, selectedText, hyperlink, inactiveText, buttonBackground,
      buttonText;
} KLUContrastColours;
