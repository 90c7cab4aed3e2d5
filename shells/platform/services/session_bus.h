// A private connection to the D-Bus session bus for one conversation with a
// desktop service (the settings portal, the file chooser), closed after use
// so that nothing of the bus stays in the process.
#pragma once

struct DBusConnection;

namespace klshell {

// Where the desktop portals answer.
constexpr const char* kPortalName = "org.freedesktop.portal.Desktop";
constexpr const char* kPortalPath = "/org/freedesktop/portal/desktop";

// Null without a session bus.
DBusConnection* openSessionBus();
void closeBus(DBusConnection* bus);

}  // namespace klshell
