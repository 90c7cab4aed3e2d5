// A screen reader's method calls on arbitrary bytes: the bytes choose the
// object, the interface, the method and the arguments (of any type and
// count). Every answer is a whole message the bus can send, and every
// request it makes names a shown object.
#include <dbus/dbus.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <unordered_map>
#include <vector>

#include "shells/platform/access/atspi_replies.h"

namespace {

// A fixed tree of five objects that calls are answered from: the root holds the window, and the
// window holds three items. The index maps each path to its position in objects, so the two must
// be filled together.
struct Picture {
  std::vector<klshell::AtspiObject> objects;
  std::unordered_map<std::string, int> index;
  int id = 0;
  Picture() {
    objects.resize(5);
    const char* paths[] = {klshell::kAtspiRootPath, "/org/a11y/atspi/accessible/window", "/org/a11y/atspi/accessible/1_1",
                           "/org/a11y/atspi/accessible/1_2", "/org/a11y/atspi/accessible/1_3"};
    for (size_t i = 0; i < objects.size(); ++i) {
      objects[i].path = paths[i];
      // Gives -1 for the root, 0 for the window and 1 for objects 2 to 4. The child lists set
      // after the loop must agree with these numbers.
      objects[i].parent = int(i) - 1 < 0 ? -1 : (i < 2 ? 0 : 1);
      objects[i].interfaces = klshell::kAtspiComponent | klshell::kAtspiAction | klshell::kAtspiValue |
                              klshell::kAtspiText | klshell::kAtspiSelection | (i == 0 ? klshell::kAtspiApplication : 0);
      objects[i].name = "n\xC3\xA9";
      // Multi-byte text makes byte and character offsets differ: 18 bytes here hold 15 characters
      // over three lines.
      objects[i].text = "one\n\xF0\x9F\x98\x80 two\nthree";
      objects[i].actionNames = {"click", "expand"};
      // Runs parallel to actionNames: click carries bit 1 and expand bit 8.
      objects[i].actionBits = {1, 8};
      objects[i].role = klshell::atspiRoleFor(int32_t(i) + 8);
      objects[i].states = klshell::atspiStatesFor(int32_t(i) + 8, i == 3 ? 0x44 : 0, 1);
      // Sizes grow from 0 for the root to 40 for the last object, so an empty rectangle is covered
      // too.
      objects[i].width = objects[i].height = 10 * int(i);
      index[paths[i]] = int(i);
    }
    objects[0].children = {1};
    objects[1].children = {2, 3, 4};
  }
};

const char* const kInterfaces[] = {"org.a11y.atspi.Accessible", "org.a11y.atspi.Application", "org.a11y.atspi.Component",
                                   "org.a11y.atspi.Action",     "org.a11y.atspi.Value",       "org.a11y.atspi.Text",
                                   "org.a11y.atspi.Selection",  "org.freedesktop.DBus.Properties"};
const char* const kMethods[] = {
    "GetChildAtIndex", "GetChildren", "GetIndexInParent", "GetRelationSet", "GetRole", "GetRoleName",
    "GetLocalizedRoleName", "GetState", "GetAttributes", "GetApplication", "GetInterfaces", "GetLocale", "Contains",
    "GetAccessibleAtPoint", "GetExtents", "GetPosition", "GetSize", "GetLayer", "GetMDIZOrder", "GrabFocus",
    "GetAlpha", "ScrollTo", "GetActions", "GetName", "GetLocalizedName", "GetDescription", "GetKeyBinding",
    "DoAction", "GetText", "SetCaretOffset", "GetCharacterAtOffset", "GetStringAtOffset", "GetTextAtOffset",
    "GetNSelections", "GetSelection", "GetCharacterExtents", "GetRangeExtents", "GetAttributeRun",
    "GetDefaultAttributes", "GetSelectedChild", "SelectChild", "DeselectSelectedChild", "IsChildSelected",
    "SelectAll", "ClearSelection", "Get", "GetAll", "Set"};
// Interface and property names for the string arguments. The argument bytes 2, 0, 2, 3 append
// "org.a11y.atspi.Accessible" and then "Name", the pair a Properties Get takes.
const char* const kWords[] = {"org.a11y.atspi.Accessible", "org.a11y.atspi.Value", "org.a11y.atspi.Application",
                              "Name", "CurrentValue", "Id", "ChildCount", "CaretOffset", "Parent", "x"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Built once and kept across inputs, so anything written through the id pointer passed below
  // would carry over to the next run.
  static Picture picture;
  if (size < 3) return 0;
  // Values below 250 share the five objects evenly, so 7 picks object 2. From 250 up the path is
  // one the index does not hold, which tests a call to an unknown object.
  const std::string path = data[0] < 250 ? picture.objects[data[0] % picture.objects.size()].path
                                         : std::string("/org/a11y/atspi/accessible/9_9");
  // Interface and method are picked independently, so a method is often asked of an interface that
  // does not have it.
  DBusMessage* call = dbus_message_new_method_call(":1.2", path.c_str(), kInterfaces[data[1] % std::size(kInterfaces)],
                                                   kMethods[data[2] % std::size(kMethods)]);
  // This call is never sent, so nothing else numbers it, and a reply needs a nonzero serial to
  // refer back to.
  dbus_message_set_serial(call, 3);
  DBusMessageIter it;
  dbus_message_iter_init_append(call, &it);
  // A few arguments: a message's signature holds at most 255 types.
  for (size_t at = 3; at + 1 < size && at < 3 + 2 * 12; at += 2) {
    // Two bytes make one argument, and a lone last byte is dropped. The value 255 gives -37 as
    // int32, 3 as uint32, true, about -0.33 as double, or the word "Id".
    const uint8_t kind = data[at] % 7, value = data[at + 1];
    int32_t i = int8_t(value) * 37;
    uint32_t u = value % 4;
    dbus_bool_t b = value & 1;
    double d = double(int8_t(value)) / 3.0;
    const char* s = kWords[value % std::size(kWords)];
    DBusMessageIter inner;
    switch (kind) {
      case 0: dbus_message_iter_append_basic(&it, DBUS_TYPE_INT32, &i); break;
      case 1: dbus_message_iter_append_basic(&it, DBUS_TYPE_UINT32, &u); break;
      case 2: dbus_message_iter_append_basic(&it, DBUS_TYPE_STRING, &s); break;
      case 3: dbus_message_iter_append_basic(&it, DBUS_TYPE_BOOLEAN, &b); break;
      case 4:
        // A variant's contents go through the inner iterator, which must be closed before the
        // outer one is used again.
        dbus_message_iter_open_container(&it, DBUS_TYPE_VARIANT, "d", &inner);
        dbus_message_iter_append_basic(&inner, DBUS_TYPE_DOUBLE, &d);
        dbus_message_iter_close_container(&it, &inner);
        break;
      case 5:
        dbus_message_iter_open_container(&it, DBUS_TYPE_VARIANT, "i", &inner);
        dbus_message_iter_append_basic(&inner, DBUS_TYPE_INT32, &i);
        dbus_message_iter_close_container(&it, &inner);
        break;
      default: dbus_message_iter_append_basic(&it, DBUS_TYPE_DOUBLE, &d); break;
    }
  }
  std::vector<klshell::AtspiRequest> requests;
  const klshell::AtspiPicture p{picture.objects, picture.index, ":1.2", ":1.0", klshell::kAtspiRootPath, "Kelto",
                                &picture.id};
  DBusMessage* reply = klshell::atspiAnswer(p, call, &requests);
  // No reply is an accepted outcome; only a reply that exists has to be well formed.
  if (reply != nullptr) {
    // The bus numbers a message as it sends it.
    dbus_message_set_serial(reply, 9);
    char* bytes = nullptr;
    int length = 0;
    if (!dbus_message_marshal(reply, &bytes, &length) || length <= 0) abort();
    DBusError error;
    dbus_error_init(&error);
    // Reading the bytes back makes libdbus validate the whole message, header and body, and a
    // serial of zero would be rejected here.
    DBusMessage* back = dbus_message_demarshal(bytes, length, &error);
    if (back == nullptr) abort();
    dbus_message_unref(back);
    dbus_free(bytes);
    dbus_message_unref(reply);
  }
  // Requests are checked even without a reply. The unknown path is absent from the index, so a
  // request that names it aborts.
  for (const klshell::AtspiRequest& r : requests)
    if (picture.index.count(r.path) == 0) abort();
  dbus_message_unref(call);
  return 0;
}
