// Reading one XInput2 device event of a pen into a pen sample.
#pragma once

#include <X11/extensions/XInput2.h>

#include "shells/platform/devices/pen_xinput.h"

namespace klshell {

// A motion, press or release of the pen (its tip, button 1, or a barrel
// button, 2 or 3) updates the pen's pressure and gives the sample; other
// events and buttons (a pen's scroll buttons) give false.
bool penSampleFromEvent(const XIDeviceEvent& event, PenDevice& pen, PenSample* out);

}  // namespace klshell
