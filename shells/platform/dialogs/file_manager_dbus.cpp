/*
 * Asks the desktop's file manager to show a set of URIs by one blocking D-Bus call. The connection
 * is opened for the call and closed on each path after that, and success means a normal method
 * return came back in time.
 */
#include "shells/platform/dialogs/file_manager_dbus.h"

#include <dbus/dbus.h>

#include "shells/platform/services/session_bus.h"

namespace klshell {

bool fileManagerShowItems(const std::vector<std::string>& uris, int timeoutMs) {
  if (uris.empty()) return false;
  DBusConnection* bus = openSessionBus();
  if (!bus) return false;
  DBusMessage* call = dbus_message_new_method_call(kFileManagerName, kFileManagerPath, kFileManagerName, "ShowItems");
  bool ok = false;
  if (call) {
    DBusMessageIter args, array;
    dbus_message_iter_init_append(call, &args);
    // The result of each append is carried along in built, so a message that ran out of memory
    // halfway is not sent.
    bool built = dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, DBUS_TYPE_STRING_AS_STRING, &array);
    for (const std::string& uri : uris) {
      const char* text = uri.c_str();
      built = built && dbus_message_iter_append_basic(&array, DBUS_TYPE_STRING, &text);
    }
    built = dbus_message_iter_close_container(&args, &array) && built;
    // ShowItems takes a startup id after the URIs; an empty one is still sent to complete the
    // signature.
    const char* startup = "";
    built = built && dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &startup);
    if (built) {
      DBusError error;
      dbus_error_init(&error);
      DBusMessage* reply = dbus_connection_send_with_reply_and_block(bus, call, timeoutMs, &error);
      ok = reply != nullptr && dbus_message_get_type(reply) == DBUS_MESSAGE_TYPE_METHOD_RETURN;
      if (reply) dbus_message_unref(reply);
      dbus_error_free(&error);
    }
    dbus_message_unref(call);
  }
  closeBus(bus);
  return ok;
}

}  // namespace klshell
