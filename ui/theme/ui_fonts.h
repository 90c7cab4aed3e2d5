// The UI core's text roles and control metrics, each in a desktop and a
// touch variant; views ask for a role, never for a literal font or size.
#pragma once

#include "ui/draw/command_buffer.h"

namespace klu {

// Roles 0-7 (a role of 8 or more counts as 3).
FontSpec uiFont(unsigned role, bool touch);
// Role 4's size with the semibold style 1: push-button labels.
FontSpec uiStrongFont(bool touch);
// The 15 metrics in points: row height, control height, icon size ...
const float* uiMetrics(bool touch);

constexpr unsigned kMetricCount = 15;

}  // namespace klu
