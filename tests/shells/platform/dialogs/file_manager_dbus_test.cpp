// Showing a file in the file manager: ShowItems reaches a file manager on
// the session bus with the file's URI; without one the call fails, so the
// window falls back to opening the folder.
#include "shells/platform/dialogs/file_manager_dbus.h"

#include <dbus/dbus.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "tests/shells/test_support/child_process.h"

namespace klshell {
namespace {

// A file manager of the test's own on the bus: it answers ShowItems and keeps what it was shown.
class FakeFileManager {
 public:
  explicit FakeFileManager(const std::string& address) {
    DBusError error;
    dbus_error_init(&error);
    bus_ = dbus_connection_open_private(address.c_str(), &error);
    if (bus_ && dbus_bus_register(bus_, &error) &&
        dbus_bus_request_name(bus_, kFileManagerName, DBUS_NAME_FLAG_DO_NOT_QUEUE, &error) ==
            DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER)
      ready_ = true;
    dbus_error_free(&error);
    if (ready_) thread_ = std::thread([this] { serve(); });
  }
  ~FakeFileManager() {
    stopping_ = true;
    if (thread_.joinable()) thread_.join();
    if (bus_) {
      dbus_connection_close(bus_);
      dbus_connection_unref(bus_);
    }
  }
  bool ready() const { return ready_; }
  std::vector<std::string> shown;

 private:
  void serve() {
    while (!stopping_ && dbus_connection_read_write(bus_, 50)) {
      while (DBusMessage* m = dbus_connection_pop_message(bus_)) {
        if (dbus_message_is_method_call(m, kFileManagerName, "ShowItems")) {
          DBusMessageIter args, array;
          if (dbus_message_iter_init(m, &args) && dbus_message_iter_get_arg_type(&args) == DBUS_TYPE_ARRAY) {
            dbus_message_iter_recurse(&args, &array);
            while (dbus_message_iter_get_arg_type(&array) == DBUS_TYPE_STRING) {
              const char* uri = nullptr;
              dbus_message_iter_get_basic(&array, &uri);
              shown.push_back(uri ? uri : "");
              dbus_message_iter_next(&array);
            }
          }
          DBusMessage* reply = dbus_message_new_method_return(m);
          dbus_connection_send(bus_, reply, nullptr);
          dbus_connection_flush(bus_);
          dbus_message_unref(reply);
        }
        dbus_message_unref(m);
      }
    }
  }
  DBusConnection* bus_ = nullptr;
  bool ready_ = false;
  std::atomic<bool> stopping_{false};
  std::thread thread_;
};

// The session bus the test's children and the code under test find, given back as it was.
struct BusVariable {
  test::KeptEnvironment kept{"DBUS_SESSION_BUS_ADDRESS"};
  explicit BusVariable(const std::string& address) { setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1); }
};

TEST(FileManagerDbus, ShowItemsReachesTheFileManagerWithTheUri) {
  test::SessionBus bus;
  ASSERT_TRUE(bus.ok());
  BusVariable variable(bus.address());
  {
    FakeFileManager manager(bus.address());
    ASSERT_TRUE(manager.ready());
    EXPECT_TRUE(fileManagerShowItems({"file:///home/ann/Kelto/Pong.kelto"}));
    EXPECT_EQ(manager.shown, std::vector<std::string>{"file:///home/ann/Kelto/Pong.kelto"});
  }
  EXPECT_FALSE(fileManagerShowItems({"file:///home/ann/Kelto/Pong.kelto"}, 1000)) << "no file manager on the bus";
  EXPECT_FALSE(fileManagerShowItems({})) << "nothing to show";
}

TEST(FileManagerDbus, WithoutASessionBusItFails) {
  BusVariable variable("");
  EXPECT_FALSE(fileManagerShowItems({"file:///tmp/x"}));
}

}  // namespace
}  // namespace klshell
