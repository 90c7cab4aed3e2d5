// The shell's clock: seconds of the monotonic clock, or a pinned time that
// self-tests and render modes set so that animations repeat.
#pragma once

namespace klshell {

// The pinned time when above 0, else the monotonic clock in seconds.
double nowSeconds();
// Pins the clock; 0 or less returns to the real clock.
void setClockOverride(double seconds);

}  // namespace klshell
