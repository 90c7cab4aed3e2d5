// The desktop's file dialogs: the file chooser portal on a private session
// bus (a fake portal answers), zenity through a stand-in on PATH, and the
// file URIs the portal answers with.
#include "shells/platform/dialogs/file_dialog.h"

#include <dbus/dbus.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <mutex>
#include <thread>

#include "tests/shells/test_support/child_process.h"

namespace klshell {
namespace {

// Points the process at a session bus for as long as it lives.
struct BusAddress {
  std::string old;
  // Tells a variable that was unset from one that was set, so the destructor can restore either
  // state.
  bool had = false;
  explicit BusAddress(const std::string& address) {
    if (const char* a = getenv("DBUS_SESSION_BUS_ADDRESS")) {
      had = true;
      old = a;
    }
    setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
  }
  // Puts back what the constructor found, so objects that overlap must end in the reverse order of
  // their making.
  ~BusAddress() {
    if (had) setenv("DBUS_SESSION_BUS_ADDRESS", old.c_str(), 1);
    else unsetenv("DBUS_SESSION_BUS_ADDRESS");
  }
};

// A FileChooser that answers every call at once with `code` and `uris`,
// noting what it was asked.
class FakeChooser {
 public:
  // Opens a connection of its own, registers it, which a privately opened connection needs before
  // it can use the bus, and claims the portal's name without queueing for it. If a step fails, ok_
  // stays false and no thread starts. The filter is in place before the thread runs, so no call
  // can slip past it.
  FakeChooser(const std::string& address, uint32_t code, std::vector<std::string> uris)
      : code_(code), uris_(std::move(uris)) {
    DBusError error;
    dbus_error_init(&error);
    bus_ = dbus_connection_open_private(address.c_str(), &error);
    if (!bus_ || !dbus_bus_register(bus_, &error) ||
        dbus_bus_request_name(bus_, "org.freedesktop.portal.Desktop", DBUS_NAME_FLAG_DO_NOT_QUEUE, &error) !=
            DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER) {
      dbus_error_free(&error);
      return;
    }
    dbus_connection_add_filter(bus_, &FakeChooser::filter, this, nullptr);
    ok_ = true;
    thread_ = std::thread([this] {
      // Each wait lasts at most 50 ms, so the loop soon sees stop_. It also ends when the
      // connection is lost.
      while (!stop_ && dbus_connection_read_write_dispatch(bus_, 50)) {
      }
    });
  }
  ~FakeChooser() {
    // The thread is joined before the connection is closed, because it is still dispatching on it
    // until then. A private connection must be closed before its last reference goes.
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (bus_) {
      dbus_connection_close(bus_);
      dbus_connection_unref(bus_);
    }
  }
  bool ok() const { return ok_; }
  // "method title | key=value ..." of the last call.
  std::string asked() {
    std::lock_guard<std::mutex> hold(lock_);
    return asked_;
  }

 private:
  // Writes a D-Bus value as text by recursion: containers become comma lists in brackets, so an
  // array holding the struct (0, "*.png") reads ((0,*.png)). A byte array is joined into plain
  // text without brackets or commas.
  static std::string describe(DBusMessageIter* v) {
    switch (dbus_message_iter_get_arg_type(v)) {
      case DBUS_TYPE_STRING: case DBUS_TYPE_OBJECT_PATH: {
        const char* s = nullptr;
        dbus_message_iter_get_basic(v, &s);
        return s;
      }
      case DBUS_TYPE_BOOLEAN: case DBUS_TYPE_UINT32: {
        // libdbus hands out a boolean as 32 bits, so both types can share this variable; a C++
        // bool would be too small.
        dbus_uint32_t b = 0;
        dbus_message_iter_get_basic(v, &b);
        return std::to_string(b);
      }
      case DBUS_TYPE_BYTE: {
        unsigned char c = 0;
        dbus_message_iter_get_basic(v, &c);
        // A zero byte is spelled out as \0, which lets a test see that a folder path was sent with
        // its terminator.
        return c ? std::string(1, char(c)) : std::string("\\0");
      }
      case DBUS_TYPE_ARRAY: case DBUS_TYPE_STRUCT: case DBUS_TYPE_VARIANT: {
        const bool bytes = dbus_message_iter_get_arg_type(v) == DBUS_TYPE_ARRAY &&
                           dbus_message_iter_get_element_type(v) == DBUS_TYPE_BYTE;
        std::string out = bytes ? "" : "(";
        DBusMessageIter inner;
        bool first = true;
        for (dbus_message_iter_recurse(v, &inner); dbus_message_iter_get_arg_type(&inner) != DBUS_TYPE_INVALID;
             dbus_message_iter_next(&inner)) {
          if (!first && !bytes) out += ",";
          first = false;
          out += describe(&inner);
        }
        return bytes ? out : out + ")";
      }
      default:
        return "?";
    }
  }
  // Runs on the chooser's thread for each incoming message and passes on whatever is not an
  // OpenFile or SaveFile call. For those it notes the title and options, returns a request handle,
  // then sends the Response signal for that handle with the prepared code and URIs.
  static DBusHandlerResult filter(DBusConnection* bus, DBusMessage* m, void* user) {
    auto* self = static_cast<FakeChooser*>(user);
    const char* chooser = "org.freedesktop.portal.FileChooser";
    const bool open = dbus_message_is_method_call(m, chooser, "OpenFile");
    if (!open && !dbus_message_is_method_call(m, chooser, "SaveFile")) return DBUS_HANDLER_RESULT_NOT_YET_HANDLED;
    DBusMessageIter it, dict;
    dbus_message_iter_init(m, &it);
    dbus_message_iter_next(&it);  // the parent window
    std::string asked = std::string(open ? "OpenFile " : "SaveFile ") + describe(&it) + " |";
    dbus_message_iter_next(&it);
    std::string token;
    for (dbus_message_iter_recurse(&it, &dict); dbus_message_iter_get_arg_type(&dict) == DBUS_TYPE_DICT_ENTRY;
         dbus_message_iter_next(&dict)) {
      DBusMessageIter entry, value;
      dbus_message_iter_recurse(&dict, &entry);
      const std::string key = describe(&entry);
      dbus_message_iter_next(&entry);
      dbus_message_iter_recurse(&entry, &value);
      const std::string text = describe(&value);
      // The token is kept out of the noted text, so the expected strings need not know it; it is
      // needed for the request's path below.
      if (key == "handle_token") token = text;
      else asked += " " + key + "=" + text;
    }
    {
      // Stored before any answer goes out, so a test that has its answer already finds the
      // question here.
      std::lock_guard<std::mutex> hold(self->lock_);
      self->asked_ = asked;
    }
    // The request path is built from the caller's unique name without its colon and with dots as
    // underscores: :1.42 becomes 1_42. The caller can work out the same path and listen there
    // before it calls.
    std::string sender = dbus_message_get_sender(m) + 1;
    for (char& c : sender)
      if (c == '.') c = '_';
    const std::string path = "/org/freedesktop/portal/desktop/request/" + sender + "/" + token;
    DBusMessage* reply = dbus_message_new_method_return(m);
    const char* handle = path.c_str();
    dbus_message_append_args(reply, DBUS_TYPE_OBJECT_PATH, &handle, DBUS_TYPE_INVALID);
    dbus_connection_send(bus, reply, nullptr);
    dbus_message_unref(reply);

    // Sent after the method's reply on the same connection, so the caller gets the handle first
    // and the result second.
    DBusMessage* response = dbus_message_new_signal(path.c_str(), "org.freedesktop.portal.Request", "Response");
    DBusMessageIter out, results, entry, variant, list;
    // The body is the code followed by a dictionary with the single entry "uris", a variant
    // holding a string array. Containers must be closed from the innermost outwards.
    dbus_message_iter_init_append(response, &out);
    dbus_message_iter_append_basic(&out, DBUS_TYPE_UINT32, &self->code_);
    dbus_message_iter_open_container(&out, DBUS_TYPE_ARRAY, "{sv}", &results);
    dbus_message_iter_open_container(&results, DBUS_TYPE_DICT_ENTRY, nullptr, &entry);
    const char* key = "uris";
    dbus_message_iter_append_basic(&entry, DBUS_TYPE_STRING, &key);
    dbus_message_iter_open_container(&entry, DBUS_TYPE_VARIANT, "as", &variant);
    dbus_message_iter_open_container(&variant, DBUS_TYPE_ARRAY, "s", &list);
    // With no URIs the array is still sent, just empty, as in the cancelled case.
    for (const std::string& u : self->uris_) {
      const char* s = u.c_str();
      dbus_message_iter_append_basic(&list, DBUS_TYPE_STRING, &s);
    }
    dbus_message_iter_close_container(&variant, &list);
    dbus_message_iter_close_container(&entry, &variant);
    dbus_message_iter_close_container(&results, &entry);
    dbus_message_iter_close_container(&out, &results);
    dbus_connection_send(bus, response, nullptr);
    dbus_connection_flush(bus);
    dbus_message_unref(response);
    return DBUS_HANDLER_RESULT_HANDLED;
  }

  DBusConnection* bus_ = nullptr;
  bool ok_ = false;
  // Set by the destroying thread and read by the dispatching one, hence atomic.
  std::atomic<bool> stop_{false};
  std::thread thread_;
  dbus_uint32_t code_;
  std::vector<std::string> uris_;
  // Guards asked_ alone. The code and the URIs are set before the thread starts and do not change
  // afterwards.
  std::mutex lock_;
  std::string asked_;
};

// A private bus, the process pointed at it, and a chooser answering there.
struct ChooserOnBus {
  // The member order matters: the bus must exist before its address is used, and on the way out
  // the portal disconnects while the bus still runs.
  test::SessionBus bus;
  BusAddress use{bus.address()};
  FakeChooser portal;
  ChooserOnBus(uint32_t code, std::vector<std::string> uris) : portal(bus.address(), code, std::move(uris)) {}
  bool ok() const { return bus.ok() && portal.ok(); }
};

FileDialogRequest saveRequest() {
  FileDialogRequest r;
  r.kind = FileDialogKind::save;
  r.title = "Save Screenshot";
  r.filterName = "PNG image (*.png)";
  r.patterns = {"*.png"};
  r.fileName = "shot.png";
  r.startFolder = "/home/ana/Pictures";
  return r;
}

// Has no file name or folder, so the expected questions for it carry neither.
FileDialogRequest importRequest() {
  FileDialogRequest r;
  r.kind = FileDialogKind::openMany;
  r.title = "Import Images or Sounds…";
  r.filterName = "Import Images or Sounds…";
  r.patterns = {"*.png", "*.wav"};
  return r;
}

TEST(FileChooserPortal, TheSaveQuestionCarriesItsTypeNameAndFolder) {
  ChooserOnBus chooser(0, {"file:///home/ana/Pictures/my%20shot.png"});
  ASSERT_TRUE(chooser.ok());
  // The old entry shows that a chosen answer replaces the list instead of adding to it.
  std::vector<std::string> paths = {"kept"};
  EXPECT_EQ(askFileChooserPortal(saveRequest(), paths), PortalAnswer::chosen);
  EXPECT_EQ(paths, std::vector<std::string>({"/home/ana/Pictures/my shot.png"}));
  EXPECT_EQ(chooser.portal.asked(),
            "SaveFile Save Screenshot | modal=1 filters=((PNG image (*.png),((0,*.png)))) current_name=shot.png "
            "current_folder=/home/ana/Pictures\\0");
}

TEST(FileChooserPortal, SeveralFilesComeInTheirOrderAndRemoteOnesAreLeftOut) {
  // Four URIs give three paths: the sftp one is skipped without turning the whole answer into a
  // failure.
  ChooserOnBus chooser(0, {"file:///a/1.png", "sftp://host/2.png", "file:///b/3.wav", "file:///c/4.png"});
  ASSERT_TRUE(chooser.ok());
  std::vector<std::string> paths;
  EXPECT_EQ(askFileChooserPortal(importRequest(), paths), PortalAnswer::chosen);
  EXPECT_EQ(paths, std::vector<std::string>({"/a/1.png", "/b/3.wav", "/c/4.png"}));
  EXPECT_EQ(chooser.portal.asked(),
            "OpenFile Import Images or Sounds… | modal=1 multiple=1 "
            "filters=((Import Images or Sounds…,((0,*.png),(0,*.wav))))");
}

TEST(FileChooserPortal, CancellingLeavesThePathsAlone) {
  // Response code 1 is the portal's way of saying the user cancelled.
  ChooserOnBus chooser(1, {});
  ASSERT_TRUE(chooser.ok());
  std::vector<std::string> paths = {"kept"};
  EXPECT_EQ(askFileChooserPortal(saveRequest(), paths), PortalAnswer::cancelled);
  EXPECT_EQ(paths, std::vector<std::string>({"kept"}));
}

TEST(FileChooserPortal, ABusWithoutAPortalOrNoBusMeansNone) {
  test::SessionBus bus;
  ASSERT_TRUE(bus.ok());
  std::vector<std::string> paths;
  {
    // The inner scope restores the address before the next case sets its own.
    BusAddress use(bus.address());
    EXPECT_EQ(askFileChooserPortal(saveRequest(), paths), PortalAnswer::noPortal);
  }
  BusAddress none("");
  EXPECT_EQ(askFileChooserPortal(saveRequest(), paths), PortalAnswer::noPortal);
}

TEST(FileUris, OnlyLocalFilesGiveAPath) {
  // Escapes are decoded once, as bytes: %C3%A9 gives the two bytes of é, and %25 gives a bare
  // percent sign. A malformed escape stays as written, while another host, another scheme or an
  // encoded NUL gives no path.
  const std::pair<const char*, const char*> cases[] = {
      {"file:///tmp/a%20b/%C3%A9.png", "/tmp/a b/é.png"},
      {"file://localhost/x", "/x"},
      {"file:///50%25", "/50%"},
      {"file:///bad%zz", "/bad%zz"},
      {"file://server/share/x", ""},
      {"https://example.com/x", ""},
      {"file:///nul%00here", ""},
      {"file://", ""},
  };
  for (const auto& [uri, path] : cases) EXPECT_EQ(pathOfFileUri(uri), path) << uri;
  EXPECT_EQ(pathOfFileUri(std::string("file:///a\0b", 11)), "") << "no NUL inside a path";
}

TEST(ZenityDialogs, ArgumentsFollowTheQuestion) {
  EXPECT_EQ(zenityArguments(saveRequest()),
            std::vector<std::string>({"zenity", "--file-selection", "--save", "--confirm-overwrite",
                                      "--title=Save Screenshot", "--file-filter=PNG image (*.png) | *.png",
                                      "--filename=/home/ana/Pictures/shot.png"}));
  // The newline separator replaces zenity's own bar, which may occur in a file name.
  EXPECT_EQ(zenityArguments(importRequest()),
            std::vector<std::string>({"zenity", "--file-selection", "--multiple", "--separator=\n",
                                      "--title=Import Images or Sounds…",
                                      "--file-filter=Import Images or Sounds… | *.png *.wav"}));
}

// A zenity of our own, first on PATH: prints `answer`, exits with `code`,
// and writes its arguments one per line to args.txt.
class FakeZenity : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the real name over the X's, so this has to be a writable array.
    char pattern[] = "/tmp/kelto-zenity-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
    if (const char* p = getenv("PATH")) oldPath_ = p;
    // The old folders stay behind the new one, so other programs are still found.
    setenv("PATH", (folder_ + ":" + oldPath_).c_str(), 1);
  }
  void TearDown() override {
    setenv("PATH", oldPath_.c_str(), 1);
    test::runChild({"/bin/rm", "-rf", folder_});
  }
  // The text becomes the format of the shell's printf, so callers write \\n to get a newline in
  // the output, and it must not contain a single quote or a stray percent sign. Each run
  // overwrites args.txt.
  void answer(const std::string& out, int code) {
    std::ofstream script(folder_ + "/zenity");
    script << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << folder_ << "/args.txt'\nprintf '"
           << out << "'\nexit " << code << "\n";
    // Closing writes out the buffered script before anything tries to run it.
    script.close();
    chmod((folder_ + "/zenity").c_str(), 0755);
  }
  std::string folder_, oldPath_;
};

TEST_F(FakeZenity, TheChosenPathsComeBackAndCancellingGivesNone) {
  answer("/a/one.png\\n/b/two|three.wav\\n", 0);
  std::vector<std::string> paths;
  EXPECT_TRUE(askZenity(importRequest(), paths));
  EXPECT_EQ(paths, std::vector<std::string>({"/a/one.png", "/b/two|three.wav"}));
  // Read back from the script's own record, so this checks the arguments that reached the program.
  EXPECT_NE(test::readText(folder_ + "/args.txt").find("--multiple\n"), std::string::npos);

  // A save question takes one path, so the second line is dropped, and the two paths from the run
  // before are replaced.
  answer("/a/only.png\\n/b/ignored.png\\n", 0);
  EXPECT_TRUE(askZenity(saveRequest(), paths));
  EXPECT_EQ(paths, std::vector<std::string>({"/a/only.png"}));

  // Exit code 1 means cancelled: the call returns false and leaves the list as it was.
  answer("", 1);
  paths = {"kept"};
  EXPECT_FALSE(askZenity(saveRequest(), paths));
  EXPECT_EQ(paths, std::vector<std::string>({"kept"}));
}

TEST_F(FakeZenity, WithoutAPortalTheDialogIsZenitys) {
  // An empty private bus keeps a portal on the desktop's own bus from answering, so the dialog has
  // to fall through to zenity.
  test::SessionBus bus;
  ASSERT_TRUE(bus.ok());
  BusAddress use(bus.address());
  answer("/x/chosen.kelto\\n", 0);
  std::vector<std::string> paths;
  EXPECT_TRUE(showSystemFileDialog(saveRequest(), paths));
  EXPECT_EQ(paths, std::vector<std::string>({"/x/chosen.kelto"}));
}

}  // namespace
}  // namespace klshell
