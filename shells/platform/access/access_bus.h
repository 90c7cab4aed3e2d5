// The accessibility bus: a D-Bus bus of its own that screen readers listen
// on, found through the session bus's org.a11y.Bus service. The window's
// accessible objects are offered there when one runs; without one, nothing.
#pragma once

#include <string>

struct DBusConnection;

namespace klshell {

// The accessibility bus's address as the session bus's service gives it; empty when there is no session bus or
// no answer comes within timeoutMs.
std::string accessibilityBusAddress(int timeoutMs);
// A private, registered connection to the accessibility bus; null when none runs. Closed with closeBus.
DBusConnection* openAccessibilityBus(int timeoutMs);

}  // namespace klshell
