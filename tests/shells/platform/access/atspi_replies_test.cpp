// The answers a screen reader's calls get, read back from the D-Bus
// messages as a screen reader's library reads them: roles, names, children,
// states, actions with the requests they make, text, unknown objects.
#include "shells/platform/access/atspi_replies.h"

#include <dbus/dbus.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace klshell {
namespace {

// Asks questions of a small hand-built object tree by D-Bus messages made in memory, and compares
// the answers as text. A test makes a message with call, adds arguments with withInt or
// withStrings and hands it to ask, which passes it with the Fixture's picture to atspiAnswer and
// has first flatten the reply. ask releases the call and first the reply, so a message serves for
// one question only. Parents and children are positions in Fixture::objects and index maps paths
// to the same positions, so these must be changed together.
struct Fixture {
  std::vector<AtspiObject> objects;
  std::unordered_map<std::string, int> index;
  int applicationId = 0;
  Fixture() {
    objects.resize(4);
    objects[0].path = kAtspiRootPath;
    objects[0].role = {75, "application"};
    objects[0].name = "Kelto";
    objects[0].interfaces = kAtspiApplication;
    objects[0].children = {1};
    objects[1].path = "/org/a11y/atspi/accessible/window";
    objects[1].parent = 0;
    objects[1].role = {23, "frame"};
    objects[1].name = "Game \xE2\x80\x94 Kelto";
    objects[1].interfaces = kAtspiComponent;
    objects[1].x = 100;
    objects[1].y = 50;
    objects[1].width = 800;
    objects[1].height = 600;
    objects[1].children = {2, 3};
    objects[2].path = "/org/a11y/atspi/accessible/1_7";
    objects[2].parent = 1;
    objects[2].role = atspiRoleFor(4);
    objects[2].name = "Run\xFF";  // not UTF-8: the bus is told a valid text
    objects[2].states = atspiStatesFor(4, 0, 1);
    objects[2].interfaces = kAtspiComponent | kAtspiAction;
    objects[2].actionNames = {"click"};
    objects[2].actionBits = {1};
    objects[2].keyBinding = "Ctrl+R";
    objects[2].x = 110;
    objects[2].y = 60;
    objects[2].width = 40;
    objects[2].height = 20;
    objects[3].path = "/org/a11y/atspi/accessible/2_9";
    objects[3].parent = 1;
    objects[3].role = atspiRoleFor(14);
    objects[3].interfaces = kAtspiComponent | kAtspiText;
    objects[3].text = "one\ntwo\n";
    // Offset 5 lies inside the second line, which covers characters 4 to 8 with its line end.
    objects[3].caret = 5;
    // Filled last, once the paths are set. A test that adds an object later must enter it here
    // itself.
    for (size_t i = 0; i < objects.size(); ++i) index[objects[i].path] = int(i);
  }
  // References to these objects come back under ":1.5", while ":1.0" with the root path is what
  // the root object answers as its parent.
  AtspiPicture picture() { return {objects, index, ":1.5", ":1.0", kAtspiRootPath, "Kelto", &applicationId}; }
};

DBusMessage* call(const std::string& path, const char* interface, const char* method) {
  DBusMessage* m = dbus_message_new_method_call(":1.5", path.c_str(), interface, method);
  // A message that was never sent has serial 0, and libdbus accepts no reply to serial 0, so one
  // is set by hand.
  dbus_message_set_serial(m, 7);
  return m;
}

// The reply's first argument read whole, as text: "u 43", "s Run", "a(so) [...]" and so on.
std::string first(DBusMessage* reply) {
  if (reply == nullptr) return "(none)";
  // Releases the reply on whichever return is taken.
  std::unique_ptr<DBusMessage, void (*)(DBusMessage*)> kept(reply, dbus_message_unref);
  // Checked before the arguments, since an error's first argument is its message text and would
  // read like an ordinary string.
  if (dbus_message_get_type(reply) == DBUS_MESSAGE_TYPE_ERROR) return std::string("error ") + dbus_message_get_error_name(reply);
  DBusMessageIter it;
  if (!dbus_message_iter_init(reply, &it)) return "(empty)";
  std::string out;
  // Writes the values alone, without their types, and calls itself for containers. A generic
  // lambda cannot name itself, so it is handed in as self.
  auto read = [&](auto& self, DBusMessageIter* at) -> void {
    const int type = dbus_message_iter_get_arg_type(at);
    if (type == DBUS_TYPE_STRING || type == DBUS_TYPE_OBJECT_PATH) {
      const char* s = nullptr;
      dbus_message_iter_get_basic(at, &s);
      // The pointer belongs to the message, so the text is copied into out before the reply is
      // released.
      out += s;
    } else if (type == DBUS_TYPE_UINT32 || type == DBUS_TYPE_INT32) {
      // Both kinds are four bytes wide and share this variable; the cast below brings back the
      // sign of an INT32.
      uint32_t v = 0;
      dbus_message_iter_get_basic(at, &v);
      out += type == DBUS_TYPE_INT32 ? std::to_string(int32_t(v)) : std::to_string(v);
    } else if (type == DBUS_TYPE_BOOLEAN) {
      dbus_bool_t b = 0;
      dbus_message_iter_get_basic(at, &b);
      out += b ? "true" : "false";
    } else if (type == DBUS_TYPE_ARRAY || type == DBUS_TYPE_STRUCT || type == DBUS_TYPE_VARIANT ||
               type == DBUS_TYPE_DICT_ENTRY) {
      DBusMessageIter inner;
      dbus_message_iter_recurse(at, &inner);
      // Structs, variants and dictionary entries share round brackets, so a variant holding a
      // reference reads "((:1.5 /path))", and an empty array reads "[]".
      out += type == DBUS_TYPE_ARRAY ? "[" : "(";
      bool firstItem = true;
      while (dbus_message_iter_get_arg_type(&inner) != DBUS_TYPE_INVALID) {
        if (!firstItem) out += " ";
        firstItem = false;
        self(self, &inner);
        dbus_message_iter_next(&inner);
      }
      out += type == DBUS_TYPE_ARRAY ? "]" : ")";
    }
  };
  read(read, &it);
  return out;
}

std::string ask(Fixture& f, DBusMessage* m, std::vector<AtspiRequest>* requests = nullptr) {
  std::vector<AtspiRequest> ignored;
  // The picture is made anew for each question, so changes a test makes to the fixture between two
  // questions are seen.
  const std::string out = first(atspiAnswer(f.picture(), m, requests ? requests : &ignored));
  dbus_message_unref(m);
  return out;
}

DBusMessage* withInt(DBusMessage* m, int32_t a) {
  dbus_message_append_args(m, DBUS_TYPE_INT32, &a, DBUS_TYPE_INVALID);
  return m;
}

DBusMessage* withStrings(DBusMessage* m, const char* a, const char* b) {
  // Properties.Get takes an interface and a property, GetAll only the interface; a null b leaves
  // the second argument out.
  if (b) dbus_message_append_args(m, DBUS_TYPE_STRING, &a, DBUS_TYPE_STRING, &b, DBUS_TYPE_INVALID);
  else dbus_message_append_args(m, DBUS_TYPE_STRING, &a, DBUS_TYPE_INVALID);
  return m;
}

constexpr const char* kAccessible = "org.a11y.atspi.Accessible";
constexpr const char* kProperties = "org.freedesktop.DBus.Properties";
const std::string kButton = "/org/a11y/atspi/accessible/1_7", kText = "/org/a11y/atspi/accessible/2_9",
                  kWindow = "/org/a11y/atspi/accessible/window";

// Method answers read bare, while Properties.Get wraps its value in a variant and so gains a pair
// of brackets: "43" against "(2)".
TEST(AtspiReplies, TheTreeReadsAsAScreenReaderWalksIt) {
  Fixture f;
  EXPECT_EQ(ask(f, call(kButton, kAccessible, "GetRole")), "43");
  EXPECT_EQ(ask(f, call(kButton, kAccessible, "GetRoleName")), "push button");
  // The stray byte 0xFF comes back as U+FFFD, the three bytes EF BF BD.
  EXPECT_EQ(ask(f, withStrings(call(kButton, kProperties, "Get"), kAccessible, "Name")), "(Run\xEF\xBF\xBD)");
  EXPECT_EQ(ask(f, withStrings(call(kButton, kProperties, "Get"), kAccessible, "Parent")),
            "((:1.5 /org/a11y/atspi/accessible/window))");
  EXPECT_EQ(ask(f, withStrings(call(kAtspiRootPath, kProperties, "Get"), kAccessible, "Parent")),
            "((:1.0 /org/a11y/atspi/accessible/root))");
  EXPECT_EQ(ask(f, withStrings(call(kWindow, kProperties, "Get"), kAccessible, "ChildCount")), "(2)");
  EXPECT_EQ(ask(f, call(kWindow, kAccessible, "GetChildren")),
            "[(:1.5 /org/a11y/atspi/accessible/1_7) (:1.5 /org/a11y/atspi/accessible/2_9)]");
  EXPECT_EQ(ask(f, withInt(call(kWindow, kAccessible, "GetChildAtIndex"), 1)), "(:1.5 /org/a11y/atspi/accessible/2_9)");
  // The window has two children; an index past them gets the null reference, not an error.
  EXPECT_EQ(ask(f, withInt(call(kWindow, kAccessible, "GetChildAtIndex"), 5)), "(:1.5 /org/a11y/atspi/null)");
  EXPECT_EQ(ask(f, call(kText, kAccessible, "GetIndexInParent")), "1");
  // Accessible is listed although the fixture's flags for the button name only Component and
  // Action.
  EXPECT_EQ(ask(f, call(kButton, kAccessible, "GetInterfaces")),
            "[org.a11y.atspi.Accessible org.a11y.atspi.Component org.a11y.atspi.Action]");
  // Made with the fixture's own arguments, so this checks that both words arrive in order, not
  // which states they hold.
  const AtspiStates s = atspiStatesFor(4, 0, 1);
  EXPECT_EQ(ask(f, call(kButton, kAccessible, "GetState")),
            "[" + std::to_string(s.words[0]) + " " + std::to_string(s.words[1]) + "]");
  EXPECT_EQ(ask(f, withStrings(call(kAtspiRootPath, kProperties, "Get"), "org.a11y.atspi.Application", "ToolkitName")),
            "(Kelto)");
  // The expected text fixes the order of the properties too. An empty string in its variant reads
  // "()".
  EXPECT_EQ(ask(f, withStrings(call(kButton, kProperties, "GetAll"), kAccessible, nullptr)),
            "[(Name (Run\xEF\xBF\xBD)) (Description ()) (Locale ()) (AccessibleId ()) (HelpText ()) (ChildCount (0)) "
            "(Parent ((:1.5 /org/a11y/atspi/accessible/window)))]");
}

TEST(AtspiReplies, ExtentsAreOnTheScreenOrInTheWindow) {
  Fixture f;
  uint32_t screen = 0, window = 1;
  DBusMessage* m = call(kButton, "org.a11y.atspi.Component", "GetExtents");
  dbus_message_append_args(m, DBUS_TYPE_UINT32, &screen, DBUS_TYPE_INVALID);
  EXPECT_EQ(ask(f, m), "(110 60 40 20)");
  // ask has released the first message, so the second question needs a new one. The window starts
  // at 100, 50, which turns the button's 110, 60 into 10, 10.
  m = call(kButton, "org.a11y.atspi.Component", "GetExtents");
  dbus_message_append_args(m, DBUS_TYPE_UINT32, &window, DBUS_TYPE_INVALID);
  EXPECT_EQ(ask(f, m), "(10 10 40 20)");
  int32_t x = 120, y = 70;
  m = call(kWindow, "org.a11y.atspi.Component", "GetAccessibleAtPoint");
  dbus_message_append_args(m, DBUS_TYPE_INT32, &x, DBUS_TYPE_INT32, &y, DBUS_TYPE_UINT32, &screen, DBUS_TYPE_INVALID);
  EXPECT_EQ(ask(f, m), "(:1.5 /org/a11y/atspi/accessible/1_7)");
}

TEST(AtspiReplies, APointOverASheetAnswersTheSheetWhateverLiesBelow) {
  Fixture f;
  const AtspiStates showing = atspiStatesFor(4, 0, 1);
  // A label inside the button, deeper than anything of the sheet laid over both.
  AtspiObject label;
  label.path = "/org/a11y/atspi/accessible/1_8";
  label.parent = 2;
  label.states = showing;
  label.x = 115;
  label.y = 62;
  label.width = 30;
  label.height = 16;
  f.objects.push_back(label);
  f.objects[2].children = {4};
  f.objects[3].states = showing;
  f.objects[3].x = 100;
  f.objects[3].y = 50;
  f.objects[3].width = 300;
  f.objects[3].height = 200;
  f.objects[1].states = showing;
  // Must be the position push_back gave the label, behind the fixture's four objects.
  f.index[label.path] = 4;
  uint32_t screen = 0;
  auto at = [&](int32_t x, int32_t y) {
    DBusMessage* m = call(kWindow, "org.a11y.atspi.Component", "GetAccessibleAtPoint");
    dbus_message_append_args(m, DBUS_TYPE_INT32, &x, DBUS_TYPE_INT32, &y, DBUS_TYPE_UINT32, &screen, DBUS_TYPE_INVALID);
    return ask(f, m);
  };
  // The point lies in the button (110 to 150 across, 60 to 80 down), its label and the sheet. The
  // sheet is the window's later child and so lies on top.
  EXPECT_EQ(at(120, 70), "(:1.5 /org/a11y/atspi/accessible/2_9)");
  f.objects[1].children = {3, 2};  // the button's group laid over the sheet instead
  // With the button last it is on top, and the search goes on down to the label inside it.
  EXPECT_EQ(at(120, 70), "(:1.5 /org/a11y/atspi/accessible/1_8)");
  // Left of and above the button, so the sheet under it answers.
  EXPECT_EQ(at(105, 55), "(:1.5 /org/a11y/atspi/accessible/2_9)");
  // The sheet ends at 400 across and the window at 900, so only the window holds this point; the
  // next one is outside that as well.
  EXPECT_EQ(at(850, 600), "(:1.5 /org/a11y/atspi/accessible/window)");
  EXPECT_EQ(at(950, 700), "(:1.5 /org/a11y/atspi/null)");
}

TEST(AtspiReplies, AnActionOfferedBecomesARequestAndOneNotOfferedNothing) {
  Fixture f;
  std::vector<AtspiRequest> requests;
  EXPECT_EQ(ask(f, withInt(call(kButton, "org.a11y.atspi.Action", "GetName"), 0)), "click");
  EXPECT_EQ(ask(f, withInt(call(kButton, "org.a11y.atspi.Action", "GetKeyBinding"), 0)), "Ctrl+R");
  // One struct of three strings for each action; the fixture gives just a name and a key binding,
  // and the name fills the first two.
  EXPECT_EQ(ask(f, call(kButton, "org.a11y.atspi.Action", "GetActions")), "[(click click Ctrl+R)]");
  EXPECT_EQ(ask(f, withInt(call(kButton, "org.a11y.atspi.Action", "DoAction"), 0), &requests), "true");
  // Stops the test here if nothing was queued, as the lines below read the first element.
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].kind, AtspiRequest::action);
  EXPECT_EQ(requests[0].path, kButton);
  // The request carries the bits stored for the action, not the index the caller sent.
  EXPECT_EQ(requests[0].actionBits, 1u);
  // Emptied so that the checks below show the refused calls added nothing.
  requests.clear();
  EXPECT_EQ(ask(f, withInt(call(kButton, "org.a11y.atspi.Action", "DoAction"), 3), &requests), "false");
  EXPECT_TRUE(requests.empty());
  // An interface the object has not is no method of it.
  EXPECT_EQ(ask(f, withInt(call(kText, "org.a11y.atspi.Action", "DoAction"), 0), &requests), "(none)");
  EXPECT_TRUE(requests.empty());
}

TEST(AtspiReplies, TextIsReadByCharactersAndLines) {
  Fixture f;
  DBusMessage* m = call(kText, "org.a11y.atspi.Text", "GetText");
  // An end of -1 means the end of the text, so characters 4 to 8 are read.
  int32_t a = 4, b = -1;
  dbus_message_append_args(m, DBUS_TYPE_INT32, &a, DBUS_TYPE_INT32, &b, DBUS_TYPE_INVALID);
  EXPECT_EQ(ask(f, m), "two\n");
  EXPECT_EQ(ask(f, withStrings(call(kText, kProperties, "Get"), "org.a11y.atspi.Text", "CaretOffset")), "(5)");
  EXPECT_EQ(ask(f, withStrings(call(kText, kProperties, "Get"), "org.a11y.atspi.Text", "CharacterCount")), "(8)");
  m = call(kText, "org.a11y.atspi.Text", "GetStringAtOffset");
  uint32_t line = 3;
  a = 5;
  dbus_message_append_args(m, DBUS_TYPE_INT32, &a, DBUS_TYPE_UINT32, &line, DBUS_TYPE_INVALID);
  // Offset 5 gives the whole line around it with its line end, then its start and the offset just
  // past it.
  EXPECT_EQ(ask(f, m), "(two\n 4 8)");
  std::vector<AtspiRequest> requests;
  EXPECT_EQ(ask(f, withInt(call(kText, "org.a11y.atspi.Text", "SetCaretOffset"), 99), &requests), "true");
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].kind, AtspiRequest::setCaret);
  // 99 is past the eight characters, so the request holds 8, the end of the text, and the call
  // still answers true.
  EXPECT_EQ(requests[0].index, 8);
}

// Three failures answer differently: an unknown path and missing arguments get an error each, an
// unknown method gets no reply from atspiAnswer at all.
TEST(AtspiReplies, AnObjectNoLongerShownAnswersSo) {
  Fixture f;
  EXPECT_EQ(ask(f, call("/org/a11y/atspi/accessible/9_9", kAccessible, "GetRole")),
            "error org.freedesktop.DBus.Error.UnknownObject");
  EXPECT_EQ(ask(f, call(kButton, kAccessible, "NoSuchMethod")), "(none)");
  EXPECT_EQ(ask(f, call(kButton, kAccessible, "GetChildAtIndex")), "error org.freedesktop.DBus.Error.InvalidArgs");
}

}  // namespace
}  // namespace klshell
