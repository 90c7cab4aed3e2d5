// The desktop's look read from a settings portal on a session bus of the
// test's own: dark or light, and the accent; light without a portal.
#include <gtest/gtest.h>

#include <dbus/dbus.h>
#include <stdlib.h>

#include <signal.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "shells/desktop/base/look.h"
#include "shells/desktop/entry/qa_channel.h"
#include "shells/platform/files/file_posix.h"
#include "support/picture/png_image.h"
#include "tests/shells/test_support/child_process.h"
#include "tests/support/outside_oracle.h"

namespace klshell {
namespace {

// Answers org.freedesktop.portal.Settings.ReadOne for the appearance keys.
class FakePortal {
 public:
  // On failure ok_ stays false and no thread is started, so a test has to check ok() before it
  // relies on the portal. The connection is private, which keeps it apart from any shared one the
  // code under test may use in this process.
  FakePortal(const std::string& address, uint32_t scheme, bool accent) : scheme_(scheme), accent_(accent) {
    DBusError error;
    dbus_error_init(&error);
    bus_ = dbus_connection_open_private(address.c_str(), &error);
    // The order matters: a connection must register with the bus before it may ask for a name.
    // With DO_NOT_QUEUE a name that is already owned makes this fail at once instead of leaving
    // the portal waiting in line.
    if (bus_ == nullptr || !dbus_bus_register(bus_, &error) ||
        dbus_bus_request_name(bus_, "org.freedesktop.portal.Desktop", DBUS_NAME_FLAG_DO_NOT_QUEUE, &error) !=
            DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER) {
      dbus_error_free(&error);
      return;
    }
    // Added before the thread starts, so the first request dispatched already meets the filter. It
    // keeps a plain pointer to this object, which must therefore outlive the dispatching.
    dbus_connection_add_filter(bus_, &FakePortal::filter, this, nullptr);
    ok_ = true;
    // Each round waits at most 50 ms for traffic, so the loop soon notices stop_. It also ends
    // when the connection is lost.
    thread_ = std::thread([this] {
      while (!stop_ && dbus_connection_read_write_dispatch(bus_, 50)) {
      }
    });
  }
  ~FakePortal() {
    // The thread uses bus_, so it is stopped and joined before the connection goes. libdbus wants
    // a private connection closed before its last reference is dropped; this also covers a
    // constructor that failed after opening it.
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (bus_ != nullptr) {
      dbus_connection_close(bus_);
      dbus_connection_unref(bus_);
    }
  }
  bool ok() const { return ok_; }
  // The desktop switches its colour scheme and says so.
  void switchScheme(uint32_t scheme) {
    // Stored before the signal goes out, so that a listener who answers the signal with a new
    // ReadOne already gets the new value.
    scheme_ = scheme;
    DBusMessage* signal =
        dbus_message_new_signal("/org/freedesktop/portal/desktop", "org.freedesktop.portal.Settings", "SettingChanged");
    const char* space = "org.freedesktop.appearance";
    const char* key = "color-scheme";
    DBusMessageIter it, variant;
    dbus_message_iter_init_append(signal, &it);
    dbus_message_iter_append_basic(&it, DBUS_TYPE_STRING, &space);
    dbus_message_iter_append_basic(&it, DBUS_TYPE_STRING, &key);
    // The body is two strings and a variant holding a uint32, the same type the ReadOne reply
    // carries for this key.
    dbus_message_iter_open_container(&it, DBUS_TYPE_VARIANT, "u", &variant);
    dbus_uint32_t value = scheme;
    dbus_message_iter_append_basic(&variant, DBUS_TYPE_UINT32, &value);
    dbus_message_iter_close_container(&it, &variant);
    dbus_connection_send(bus_, signal, nullptr);
    // Sending only queues the message; the flush writes it out now instead of leaving that to the
    // other thread's next round.
    dbus_connection_flush(bus_);
    dbus_message_unref(signal);
  }

 private:
  // Runs on the portal's own thread. Messages other than ReadOne are passed on, so libdbus can
  // still handle them in its usual way.
  static DBusHandlerResult filter(DBusConnection* bus, DBusMessage* m, void* user) {
    auto* self = static_cast<FakePortal*>(user);
    if (!dbus_message_is_method_call(m, "org.freedesktop.portal.Settings", "ReadOne")) {
      return DBUS_HANDLER_RESULT_NOT_YET_HANDLED;
    }
    const char* space = nullptr;
    const char* key = nullptr;
    // The strings belong to the message and are not freed here. Without a second string key stays
    // null, which becomes "" below and ends in the NotFound reply.
    dbus_message_get_args(m, nullptr, DBUS_TYPE_STRING, &space, DBUS_TYPE_STRING, &key, DBUS_TYPE_INVALID);
    DBusMessage* reply = nullptr;
    std::string k = key ? key : "";
    if (k == "color-scheme") {
      reply = dbus_message_new_method_return(m);
      DBusMessageIter it, variant;
      dbus_message_iter_init_append(reply, &it);
      dbus_message_iter_open_container(&it, DBUS_TYPE_VARIANT, "u", &variant);
      // The append call takes the address of a plain value, so the atomic is read into a local
      // first.
      dbus_uint32_t scheme = self->scheme_.load();
      dbus_message_iter_append_basic(&variant, DBUS_TYPE_UINT32, &scheme);
      dbus_message_iter_close_container(&it, &variant);
    } else if (k == "accent-color" && self->accent_) {
      // The accent is a struct of three doubles from 0 to 1. Scaled to bytes, 1.0, 0.4 and 0.2 are
      // 255, 102 and 51, which is the 0xFF6633 the test expects, with full alpha behind it.
      reply = dbus_message_new_method_return(m);
      DBusMessageIter it, variant, fields;
      dbus_message_iter_init_append(reply, &it);
      dbus_message_iter_open_container(&it, DBUS_TYPE_VARIANT, "(ddd)", &variant);
      dbus_message_iter_open_container(&variant, DBUS_TYPE_STRUCT, nullptr, &fields);
      for (double v : {1.0, 0.4, 0.2}) dbus_message_iter_append_basic(&fields, DBUS_TYPE_DOUBLE, &v);
      dbus_message_iter_close_container(&variant, &fields);
      dbus_message_iter_close_container(&it, &variant);
    } else {
      // A portal made without an accent answers that key with an error, so the reader has to cope
      // with a scheme that comes alone.
      reply = dbus_message_new_error(m, "org.freedesktop.portal.Error.NotFound", "no such key");
    }
    dbus_connection_send(bus, reply, nullptr);
    // The connection holds its own reference to a queued message, so ours can be dropped at once.
    dbus_message_unref(reply);
    return DBUS_HANDLER_RESULT_HANDLED;
  }

  DBusConnection* bus_ = nullptr;
  // Atomic because switchScheme writes it on the test's thread while the filter reads it on the
  // portal's.
  std::atomic<uint32_t> scheme_;
  bool accent_;
  bool ok_ = false;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// Points DBUS_SESSION_BUS_ADDRESS at the given bus for as long as the object lives, or unsets it
// for "". The old value is copied, since the pointer from getenv may not survive the change, and
// had_ tells an unset variable from an empty one.
class SessionAddress {
 public:
  explicit SessionAddress(const std::string& address) {
    const char* old = getenv("DBUS_SESSION_BUS_ADDRESS");
    had_ = old != nullptr;
    if (old) old_ = old;
    if (address.empty()) {
      unsetenv("DBUS_SESSION_BUS_ADDRESS");
    } else {
      setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
    }
  }
  ~SessionAddress() {
    if (had_) {
      setenv("DBUS_SESSION_BUS_ADDRESS", old_.c_str(), 1);
    } else {
      unsetenv("DBUS_SESSION_BUS_ADDRESS");
    }
  }

 private:
  bool had_ = false;
  std::string old_;
};

TEST(LookSystem, DarkAndAccentFromTheSettingsPortal) {
  test::SessionBus bus;
  ASSERT_TRUE(bus.ok());
  // Declared after the bus, so it is destroyed first and the variable is restored while the bus
  // still exists.
  SessionAddress use(bus.address());
  {
    // A bus without a portal: light, no accent.
    Look look = readSystemLook();
    EXPECT_FALSE(look.dark);
    EXPECT_EQ(look.accentOnLight, 0u);
  }
  {
    // Scheme 1 is dark and 2 is light. Each portal has its own block, because the next one can
    // take the bus name only after this one has let go of it.
    FakePortal portal(bus.address(), 1, true);
    ASSERT_TRUE(portal.ok());
    Look look = readSystemLook();
    EXPECT_TRUE(look.dark);
    EXPECT_EQ(look.accentOnLight, 0xFF6633FFu);
    EXPECT_EQ(look.accentOnDark, 0xFF6633FFu);
  }
  {
    FakePortal portal(bus.address(), 2, false);
    ASSERT_TRUE(portal.ok());
    Look look = readSystemLook();
    EXPECT_FALSE(look.dark);
    EXPECT_EQ(look.accentOnDark, 0u);
  }
}

TEST(LookSystem, NoSessionBusMeansLight) {
  SessionAddress none("");
  EXPECT_FALSE(readSystemLook().dark);
  // The first object is still alive here. Destruction runs backwards, so this one unsets the
  // variable again and then the first restores the original.
  SessionAddress nowhere("unix:path=/nonexistent/bus");
  EXPECT_FALSE(readSystemLook().dark);
}

TEST(LookSystem, TheWindowFollowsTheDesktopUnlessTheOptionsSayOtherwise) {
  test::SessionBus bus;
  ASSERT_TRUE(bus.ok());
  FakePortal portal(bus.address(), 1, false);
  ASSERT_TRUE(portal.ok());
  struct Case {
    std::vector<std::string> extra;
    bool dark;
  };
  // The portal says dark in both rows; only the option on the command line makes the second one
  // light.
  const Case cases[] = {{{}, true}, {{"--light"}, false}};
  for (const Case& c : cases) {
    klu::testing::TempDir dir;
    std::vector<std::string> argv = {test::keltoProgram(), "--kit", "--scale", "1", "--quit-after", "300",
                                     "--capture-dir", dir.path(), "--tag", "look"};
    argv.insert(argv.end(), c.extra.begin(), c.extra.end());
    test::ChildResult r =
        test::runChild(argv, {{"SDL_VIDEODRIVER=offscreen", "DBUS_SESSION_BUS_ADDRESS=" + bus.address()}});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(readWholeFile(dir.path() + "/look-offscreen.png", bytes));
    std::shared_ptr<std::vector<uint32_t>> pixels;
    int w = 0, h = 0;
    ASSERT_TRUE(klu::decodePng(bytes.data(), int(bytes.size()), pixels, &w, &h));
    // Pixels hold red in the top byte and alpha in the lowest. The three colours add up to at most
    // 765, and 384 is about half: 0x202020FF gives 96 and counts as dark, 0xF0F0F0FF gives 720 and
    // counts as light.
    uint32_t corner = (*pixels)[2];
    int luminance = int((corner >> 24) & 255) + int((corner >> 16) & 255) + int((corner >> 8) & 255);
    EXPECT_EQ(luminance < 384, c.dark) << std::hex << corner;
  }
}

// Judges a capture by the same pixel and limit as the test above. A picture that cannot be read
// records a failure and returns false, so the caller carries on.
bool darkPicture(const std::string& path) {
  std::vector<uint8_t> bytes;
  std::shared_ptr<std::vector<uint32_t>> pixels;
  int w = 0, h = 0;
  if (!readWholeFile(path, bytes) || !klu::decodePng(bytes.data(), int(bytes.size()), pixels, &w, &h)) {
    ADD_FAILURE() << "no picture at " << path;
    return false;
  }
  uint32_t corner = (*pixels)[2];
  return int((corner >> 24) & 255) + int((corner >> 16) & 255) + int((corner >> 8) & 255) < 384;
}

TEST(LookSystem, ARunningWindowFollowsTheDesktopWhenItChanges) {
  test::SessionBus bus;
  ASSERT_TRUE(bus.ok());
  FakePortal portal(bus.address(), 1, false);
  ASSERT_TRUE(portal.ok());
  klu::testing::TempDir runtime;
  // A runtime folder is meant for its owner alone, hence the mode. The window's socket is looked
  // for in it.
  chmod(runtime.path().c_str(), 0700);
  test::Child window = test::startChild(
      {test::keltoProgram(), "--kit", "--qa-channel", "--scale", "1", "--size", "300,200"},
      {"SDL_VIDEODRIVER=offscreen", "XDG_RUNTIME_DIR=" + runtime.path(),
       "DBUS_SESSION_BUS_ADDRESS=" + bus.address(), "KELTO_SHELL_PREFS=" + runtime.path() + "/prefs"});
  ASSERT_GT(window.pid, 0);
  std::string socket = test::waitForQaSocket(runtime.path(), window.pid);
  // Asks the running window for a picture and hands back its path; a reply of 1 is what counts as
  // done.
  auto capture = [&](const std::string& name) {
    int64_t reply = 0;
    std::string path = runtime.path() + "/" + name;
    EXPECT_TRUE(sendChannelRequest(socket, kQaMark, kQaKind, "capture " + path, 5000, &reply));
    EXPECT_EQ(reply, 1);
    return path;
  };
  // Taken before the switch, to prove that the window really started dark.
  EXPECT_TRUE(darkPicture(capture("before.png")));
  portal.switchScheme(2);
  // The signal reaches the window in its own time, so each round takes a fresh picture until one
  // is light or the wait runs out.
  EXPECT_TRUE(test::waitUntil([&] { return !darkPicture(capture("after.png")); }, 20000));
  window.kill(SIGTERM);
  // SIGTERM has to lead to an ordinary exit with code 0, not to death by the signal.
  EXPECT_EQ(window.wait(20000), 0);
}

}  // namespace
}  // namespace klshell
