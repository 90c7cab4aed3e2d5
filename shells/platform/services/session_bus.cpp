/*
 * Connects to the bus named in the environment and registers there, giving the caller a connection
 * to hand back through closeBus.
 */
#include "shells/platform/services/session_bus.h"

#include <dbus/dbus.h>

#include <cstdlib>

namespace klshell {

DBusConnection* openSessionBus() {
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (address == nullptr || *address == 0) return nullptr;
  DBusError error;
  dbus_error_init(&error);
  DBusConnection* bus = dbus_connection_open_private(address, &error);
  if (bus == nullptr || !dbus_bus_register(bus, &error)) {
    dbus_error_free(&error);
    if (bus != nullptr) {
      dbus_connection_close(bus);
      dbus_connection_unref(bus);
    }
    return nullptr;
  }
  return bus;
}

void closeBus(DBusConnection* bus) {
  // A private connection must be closed before its last reference is dropped; unref alone does not
  // close it.
  dbus_connection_close(bus);
  dbus_connection_unref(bus);
}

}  // namespace klshell
