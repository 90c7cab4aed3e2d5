/*
 * Finds the accessibility bus in two steps: a short-lived session bus connection asks for the
 * address, then a private connection is opened to that address and registered. Failure at either
 * step comes back as an empty address or a null connection.
 */
#include "shells/platform/access/access_bus.h"

#include <dbus/dbus.h>

#include "shells/platform/services/session_bus.h"

namespace klshell {

std::string accessibilityBusAddress(int timeoutMs) {
  DBusConnection* session = openSessionBus();
  if (session == nullptr) return {};
  std::string address;
  DBusMessage* call = dbus_message_new_method_call("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress");
  DBusError error;
  dbus_error_init(&error);
  DBusMessage* reply = call ? dbus_connection_send_with_reply_and_block(session, call, timeoutMs, &error) : nullptr;
  const char* text = nullptr;
  if (reply != nullptr && dbus_message_get_args(reply, &error, DBUS_TYPE_STRING, &text, DBUS_TYPE_INVALID) &&
      text != nullptr) {
    // Copied before the reply is released, since text points into the reply's own memory.
    address = text;
  }
  dbus_error_free(&error);
  if (reply) dbus_message_unref(reply);
  if (call) dbus_message_unref(call);
  closeBus(session);
  return address;
}

DBusConnection* openAccessibilityBus(int timeoutMs) {
  const std::string address = accessibilityBusAddress(timeoutMs);
  if (address.empty()) return nullptr;
  DBusError error;
  dbus_error_init(&error);
  DBusConnection* bus = dbus_connection_open_private(address.c_str(), &error);
  // Opening by address does not introduce the connection to the bus; without registering it has no
  // unique name and cannot call other services.
  if (bus != nullptr && !dbus_bus_register(bus, &error)) {
    closeBus(bus);
    bus = nullptr;
  }
  dbus_error_free(&error);
  return bus;
}

}  // namespace klshell
