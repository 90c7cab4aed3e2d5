/*
 * Reads the desktop's colour scheme and accent from the settings portal, and watches for changes
 * to them. readDesktopAppearance opens a bus connection for one round of questions and closes it
 * again. AppearanceWatcher keeps a connection of its own, served by one thread that dispatches
 * signals to onSignal, which calls the stored callback. The callback carries no values, so its
 * receiver has to read the appearance anew.
 */
#include "shells/platform/services/appearance_dbus.h"

#include "shells/platform/services/session_bus.h"

#include <dbus/dbus.h>

#include <cmath>
#include <initializer_list>
#include <cstdlib>
#include <cstring>

namespace klshell {
namespace {

constexpr const char* kSettings = "org.freedesktop.portal.Settings";
constexpr const char* kNamespace = "org.freedesktop.appearance";

// The reply of ReadOne (a variant) or of the older Read (a variant in a
// variant), opened down to the value itself; null when the call failed.
DBusMessage* readSetting(DBusConnection* bus, const char* key, int timeoutMs, DBusMessageIter* value) {
  // On success the caller owns the reply and must keep it until it is done with `value`, because
  // the iterator points into the message.
  for (const char* method : {"ReadOne", "Read"}) {
    DBusMessage* call = dbus_message_new_method_call(kPortalName, kPortalPath, kSettings, method);
    if (call == nullptr) return nullptr;
    const char* space = kNamespace;
    dbus_message_append_args(call, DBUS_TYPE_STRING, &space, DBUS_TYPE_STRING, &key, DBUS_TYPE_INVALID);
    DBusError error;
    dbus_error_init(&error);
    DBusMessage* reply = dbus_connection_send_with_reply_and_block(bus, call, timeoutMs, &error);
    dbus_message_unref(call);
    // Only a portal too old for ReadOne is asked again with Read.
    bool older = reply == nullptr && dbus_error_has_name(&error, DBUS_ERROR_UNKNOWN_METHOD);
    dbus_error_free(&error);
    if (reply == nullptr) {
      if (older) continue;
      return nullptr;
    }
    DBusMessageIter it;
    if (dbus_message_iter_init(reply, &it)) {
      // Opens one layer for ReadOne and two for Read, so callers see the same plain value either
      // way.
      while (dbus_message_iter_get_arg_type(&it) == DBUS_TYPE_VARIANT) {
        DBusMessageIter inner;
        dbus_message_iter_recurse(&it, &inner);
        it = inner;
      }
      *value = it;
      return reply;
    }
    dbus_message_unref(reply);
  }
  return nullptr;
}

// Expects 0..1, which the caller checks first: 0.5 gives 127.5, rounded to 128.
uint8_t channel(double v) { return uint8_t(std::lround(v * 255)); }

DBusHandlerResult onSignal(DBusConnection*, DBusMessage* m, void* user) {
  if (!dbus_message_is_signal(m, kSettings, "SettingChanged")) return DBUS_HANDLER_RESULT_NOT_YET_HANDLED;
  const char* space = nullptr;
  if (dbus_message_get_args(m, nullptr, DBUS_TYPE_STRING, &space, DBUS_TYPE_INVALID) && space != nullptr &&
      std::strcmp(space, kNamespace) == 0) {
    (*static_cast<std::function<void()>*>(user))();
  }
  return DBUS_HANDLER_RESULT_HANDLED;
}

}  // namespace

bool AppearanceWatcher::start(std::function<void()> changed) {
  // Ends an earlier watch first, since assigning to a thread that is still joinable would
  // terminate the program.
  stop();
  bus_ = openSessionBus();
  if (bus_ == nullptr) return false;
  // Stored before the filter is added and the thread starts, because the filter keeps a pointer to
  // this member, not a copy.
  changed_ = std::move(changed);
  DBusError error;
  dbus_error_init(&error);
  dbus_bus_add_match(bus_,
                     "type='signal',interface='org.freedesktop.portal.Settings',member='SettingChanged',"
                     "arg0='org.freedesktop.appearance'",
                     &error);
  if (dbus_error_is_set(&error)) {
    dbus_error_free(&error);
    closeBus(bus_);
    bus_ = nullptr;
    return false;
  }
  dbus_connection_add_filter(bus_, onSignal, &changed_, nullptr);
  stopping_ = false;
  thread_ = std::thread([this] {
    // Each round waits at most 100 ms, so a stop is noticed soon even when no signal comes. The
    // loop also ends when the connection is lost.
    while (!stopping_ && dbus_connection_read_write_dispatch(bus_, 100)) {
    }
  });
  return true;
}

void AppearanceWatcher::stop() {
  if (bus_ == nullptr) return;
  stopping_ = true;
  // The thread is joined before the filter and the connection go, so no callback runs once they
  // are taken down. As it waits for that thread, stop must not be called from within `changed`.
  if (thread_.joinable()) thread_.join();
  dbus_connection_remove_filter(bus_, onSignal, &changed_);
  closeBus(bus_);
  bus_ = nullptr;
}


DesktopAppearance readDesktopAppearance(int timeoutMs) {
  DesktopAppearance look;
  DBusConnection* bus = openSessionBus();
  if (bus == nullptr) return look;
  DBusMessageIter value;
  if (DBusMessage* reply = readSetting(bus, "color-scheme", timeoutMs, &value)) {
    if (dbus_message_iter_get_arg_type(&value) == DBUS_TYPE_UINT32) {
      dbus_uint32_t scheme = 0;
      dbus_message_iter_get_basic(&value, &scheme);
      look.answered = true;
      // Other values, such as 0 for no preference, count as an answer but not as dark.
      look.dark = scheme == 1;
    }
    dbus_message_unref(reply);
  }
  // The accent is asked for only after the scheme was answered, which spares a second wait when no
  // portal is there.
  if (look.answered) {
    if (DBusMessage* reply = readSetting(bus, "accent-color", timeoutMs, &value)) {
      if (dbus_message_iter_get_arg_type(&value) == DBUS_TYPE_STRUCT) {
        DBusMessageIter field;
        dbus_message_iter_recurse(&value, &field);
        double rgb[3];
        int got = 0;
        for (; got < 3 && dbus_message_iter_get_arg_type(&field) == DBUS_TYPE_DOUBLE; ++got) {
          dbus_message_iter_get_basic(&field, &rgb[got]);
          dbus_message_iter_next(&field);
        }
        // Values outside 0..1 mean the desktop has no accent.
        bool inRange = got == 3;
        // All three numbers must be present and in range; a NaN fails the comparison too.
        for (int i = 0; i < got; ++i) inRange = inRange && rgb[i] >= 0 && rgb[i] <= 1;
        if (inRange) {
          look.hasAccent = true;
          // Red 1, green 0.5 and blue 0 give 0xFF8000FF, the last byte being full opacity.
          look.accent = uint32_t(channel(rgb[0])) << 24 | uint32_t(channel(rgb[1])) << 16 |
                        uint32_t(channel(rgb[2])) << 8 | 0xFF;
        }
      }
      dbus_message_unref(reply);
    }
  }
  closeBus(bus);
  return look;
}

}  // namespace klshell
