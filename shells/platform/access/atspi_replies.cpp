/*
 * Answers one D-Bus method call from a screen reader out of the published picture of the window's
 * objects. atspiAnswer looks up the object by path, bundles it with the message into a Call and
 * picks an answer function by the interface the message names; those functions build the reply
 * through replyWith and the append helpers. What would change the window is not done here: it is
 * added to the caller's request list and the reply is built at once, so a reply of true means
 * passed on, not done. The one thing written directly is the application's number, through a
 * pointer in the picture. A null result means that no reply was made for the call.
 */
#include "shells/platform/access/atspi_replies.h"

#include <dbus/dbus.h>

#include <algorithm>
#include <cstring>

#include "shells/platform/access/atspi_text.h"
#include "support/text/utf8.h"

namespace klshell {
namespace {

constexpr const char* kAccessible = "org.a11y.atspi.Accessible";
constexpr const char* kApplication = "org.a11y.atspi.Application";
constexpr const char* kComponent = "org.a11y.atspi.Component";
constexpr const char* kAction = "org.a11y.atspi.Action";
constexpr const char* kValue = "org.a11y.atspi.Value";
constexpr const char* kText = "org.a11y.atspi.Text";
constexpr const char* kSelection = "org.a11y.atspi.Selection";
// Not an interface of an object in the sense of offers(): it wraps the others, so atspiAnswer has
// to treat it before asking offers().
constexpr const char* kProperties = "org.freedesktop.DBus.Properties";

// Coordinates asked for relative to the screen, the window or the parent.
constexpr uint32_t kCoordScreen = 0, kCoordWindow = 1, kCoordParent = 2;
constexpr uint32_t kLayerWidget = 3, kLayerWindow = 7;
// A state's number, handed to states.has as it is; it is not a mask.
constexpr uint32_t kStateShowing = 25;

// What every answer function works on. It holds references into the picture, so it must not
// outlive the atspiAnswer call that made it, and the picture must not change meanwhile.
struct Call {
  const AtspiPicture& p;
  DBusMessage* message;
  const AtspiObject& o;
  // The index of `o` in p.objects. Children and parents are given as such indices, so this is what
  // gets compared with them.
  int self;
  // May be null; then addRequest drops the request while the reply stays the same.
  std::vector<AtspiRequest>* requests;
};

// libdbus takes only valid UTF-8 as a string, so the text is repaired first. The repaired copy
// must stay alive until the append, which reads the characters through the address of the pointer
// and copies them into the message.
void appendString(DBusMessageIter* it, const std::string& text) {
  const std::string valid = validUtf8(text);
  const char* s = valid.c_str();
  dbus_message_iter_append_basic(it, DBUS_TYPE_STRING, &s);
}
void appendInt(DBusMessageIter* it, int32_t v) { dbus_message_iter_append_basic(it, DBUS_TYPE_INT32, &v); }
void appendUint(DBusMessageIter* it, uint32_t v) { dbus_message_iter_append_basic(it, DBUS_TYPE_UINT32, &v); }
// A D-Bus boolean is read through the pointer as a 32-bit dbus_bool_t. The address of a one-byte
// C++ bool would make libdbus read past it, hence the widening.
void appendBool(DBusMessageIter* it, bool b) {
  dbus_bool_t v = b ? TRUE : FALSE;
  dbus_message_iter_append_basic(it, DBUS_TYPE_BOOLEAN, &v);
}
void appendDouble(DBusMessageIter* it, double v) { dbus_message_iter_append_basic(it, DBUS_TYPE_DOUBLE, &v); }

// The reference of object `index`; the application's parent for -1, nothing for any other out of range.
void appendObject(DBusMessageIter* it, const AtspiPicture& p, int index) {
  // -1 is what `parent` holds for the application, whose parent lives under another bus name.
  // Until that name is known the null path under our own name is given.
  if (index == -1) {
    if (!p.parentName.empty()) appendRef(it, p.parentName, p.parentPath);
    else appendRef(it, p.busName, kAtspiNullPath);
  } else if (index >= 0 && size_t(index) < p.objects.size()) {
    appendRef(it, p.busName, p.objects[size_t(index)].path);
  } else {
    // Callers that found nothing pass -2 to get here; -1 would wrongly name the application's
    // parent.
    appendRef(it, p.busName, kAtspiNullPath);
  }
}

// An empty reply, enough by itself where a method returns nothing, as Set does. The caller owns
// the message.
DBusMessage* reply(const Call& c) { return dbus_message_new_method_return(c.message); }

// `fill` runs before this returns, so it may capture locals by reference. It must append exactly
// the values the method's signature promises, in that order. Null when the message cannot be
// allocated.
template <typename Fill>
DBusMessage* replyWith(const Call& c, Fill fill) {
  DBusMessage* r = reply(c);
  if (r == nullptr) return nullptr;
  DBusMessageIter it;
  dbus_message_iter_init_append(r, &it);
  fill(&it);
  return r;
}

// The pointers given choose the expected arguments: `a` alone is one int, with `b` two ints, with
// `b` and `u` two ints and an unsigned. `u` without `b` is ignored, which is why readIntAndUint
// exists. A wrong type makes it false, and the error libdbus filled in is released either way.
bool readInts(DBusMessage* m, int32_t* a, int32_t* b = nullptr, uint32_t* u = nullptr) {
  DBusError error;
  dbus_error_init(&error);
  bool ok;
  if (u != nullptr && b != nullptr) {
    ok = dbus_message_get_args(m, &error, DBUS_TYPE_INT32, a, DBUS_TYPE_INT32, b, DBUS_TYPE_UINT32, u,
                               DBUS_TYPE_INVALID);
  } else if (b != nullptr) {
    ok = dbus_message_get_args(m, &error, DBUS_TYPE_INT32, a, DBUS_TYPE_INT32, b, DBUS_TYPE_INVALID);
  } else {
    ok = dbus_message_get_args(m, &error, DBUS_TYPE_INT32, a, DBUS_TYPE_INVALID);
  }
  dbus_error_free(&error);
  return ok;
}

bool readIntAndUint(DBusMessage* m, int32_t* a, uint32_t* u) {
  DBusError error;
  dbus_error_init(&error);
  const bool ok = dbus_message_get_args(m, &error, DBUS_TYPE_INT32, a, DBUS_TYPE_UINT32, u, DBUS_TYPE_INVALID);
  dbus_error_free(&error);
  return ok;
}

// The caller gets an error at once, where no reply at all would leave it waiting for its timeout.
DBusMessage* badArguments(const Call& c) {
  return dbus_message_new_error(c.message, DBUS_ERROR_INVALID_ARGS, "the arguments do not read");
}

// Objects keep screen coordinates, so another origin is subtracted. With the window (objects[1])
// at 300,150, an object at 340,210 lies at 40,60 in the window. Without a window or a parent to
// measure from, the screen coordinates stay.
void extentsIn(const Call& c, const AtspiObject& o, uint32_t coords, int* x, int* y) {
  *x = o.x;
  *y = o.y;
  if (coords == kCoordWindow && c.p.objects.size() > 1) {
    *x -= c.p.objects[1].x;
    *y -= c.p.objects[1].y;
  } else if (coords == kCoordParent && o.parent >= 0 && size_t(o.parent) < c.p.objects.size()) {
    *x -= c.p.objects[size_t(o.parent)].x;
    *y -= c.p.objects[size_t(o.parent)].y;
  }
}

// Fills in the path, so callers leave it empty. A path is used because an index holds only within
// this picture, and the request is carried out later on another thread.
void addRequest(const Call& c, AtspiRequest r) {
  r.path = c.o.path;
  if (c.requests) c.requests->push_back(std::move(r));
}

// -1 for the application, which has no parent in the list, and for an object its parent does not
// list.
int indexInParent(const Call& c) {
  if (c.o.parent < 0 || size_t(c.o.parent) >= c.p.objects.size()) return -1;
  const std::vector<int>& siblings = c.p.objects[size_t(c.o.parent)].children;
  auto at = std::find(siblings.begin(), siblings.end(), c.self);
  return at == siblings.end() ? -1 : int(at - siblings.begin());
}

// Gives object indices, in the order of the children; either of the two states is enough. A place
// in this list is not a place among the children: with children 4, 5, 6 and only 6 chosen, place 0
// here is object 6.
std::vector<int> selectedChildren(const Call& c) {
  std::vector<int> out;
  for (int child : c.o.children)
    if (c.p.objects[size_t(child)].states.has(23) || c.p.objects[size_t(child)].states.has(4)) out.push_back(child);
  return out;
}

// Accessible has no bit, since every object has it. An interface added here needs its row in
// offers() too, or it would be announced and then refused.
std::vector<std::string> interfaceNames(const AtspiObject& o) {
  std::vector<std::string> names{kAccessible};
  if (o.interfaces & kAtspiApplication) names.push_back(kApplication);
  if (o.interfaces & kAtspiComponent) names.push_back(kComponent);
  if (o.interfaces & kAtspiAction) names.push_back(kAction);
  if (o.interfaces & kAtspiValue) names.push_back(kValue);
  if (o.interfaces & kAtspiText) names.push_back(kText);
  if (o.interfaces & kAtspiSelection) names.push_back(kSelection);
  return names;
}

// An interface name that is not in the table counts as not offered, whatever bits the object has.
bool offers(const AtspiObject& o, const char* interface) {
  if (std::strcmp(interface, kAccessible) == 0) return true;
  const struct {
    const char* name;
    uint32_t bit;
  } table[] = {{kApplication, kAtspiApplication}, {kComponent, kAtspiComponent}, {kAction, kAtspiAction},
               {kValue, kAtspiValue},             {kText, kAtspiText},           {kSelection, kAtspiSelection}};
  for (const auto& t : table)
    if (std::strcmp(interface, t.name) == 0) return (o.interfaces & t.bit) != 0;
  return false;
}

// One property's value as a variant; false for a property the interface has not.
bool appendProperty(const Call& c, const char* interface, const char* name, DBusMessageIter* it) {
  const AtspiObject& o = c.o;
  // Wraps one value in a variant. The signature must match what `fill` appends, as libdbus holds
  // the contents to it. It returns true so that each property below can be answered in a single
  // return.
  auto variant = [&](const char* signature, auto fill) {
    DBusMessageIter v;
    dbus_message_iter_open_container(it, DBUS_TYPE_VARIANT, signature, &v);
    fill(&v);
    dbus_message_iter_close_container(it, &v);
    return true;
  };
  auto text = [&](const std::string& s) { return variant("s", [&](DBusMessageIter* v) { appendString(v, s); }); };
  auto integer = [&](int32_t n) { return variant("i", [&](DBusMessageIter* v) { appendInt(v, n); }); };
  auto real = [&](double d) { return variant("d", [&](DBusMessageIter* v) { appendDouble(v, d); }); };
  // Comes before any property name is compared, so CurrentValue is refused for an object without
  // the Value interface. Whenever this function returns false, nothing has been appended to `it`.
  if (!offers(o, interface)) return false;
  if (std::strcmp(interface, kAccessible) == 0) {
    if (std::strcmp(name, "Name") == 0) return text(o.name);
    if (std::strcmp(name, "Description") == 0) return text(o.description);
    if (std::strcmp(name, "Locale") == 0) return text("");
    if (std::strcmp(name, "AccessibleId") == 0) return text(o.accessibleId);
    if (std::strcmp(name, "HelpText") == 0) return text("");
    if (std::strcmp(name, "ChildCount") == 0) return integer(int32_t(o.children.size()));
    if (std::strcmp(name, "Parent") == 0)
      return variant("(so)", [&](DBusMessageIter* v) { appendObject(v, c.p, o.parent); });
  } else if (std::strcmp(interface, kApplication) == 0) {
    if (std::strcmp(name, "ToolkitName") == 0) return text(c.p.toolkit);
    if (std::strcmp(name, "Version") == 0) return text("1.0");
    if (std::strcmp(name, "AtspiVersion") == 0) return text("2.1");
    // The number that answerProperties stored through the same pointer when it was set; 0 when
    // there is no place to keep one.
    if (std::strcmp(name, "Id") == 0) return integer(c.p.applicationId ? *c.p.applicationId : 0);
  } else if (std::strcmp(interface, kAction) == 0) {
    if (std::strcmp(name, "NActions") == 0) return integer(int32_t(o.actionNames.size()));
  } else if (std::strcmp(interface, kValue) == 0) {
    if (std::strcmp(name, "MinimumValue") == 0) return real(o.minimum);
    if (std::strcmp(name, "MaximumValue") == 0) return real(o.maximum);
    if (std::strcmp(name, "MinimumIncrement") == 0) return real(o.step);
    if (std::strcmp(name, "CurrentValue") == 0) return real(o.current);
    if (std::strcmp(name, "Text") == 0) return text(o.valueText);
  } else if (std::strcmp(interface, kText) == 0) {
    if (std::strcmp(name, "CharacterCount") == 0) return integer(characterCount(o.text));
    if (std::strcmp(name, "CaretOffset") == 0) return integer(o.caret);
  } else if (std::strcmp(interface, kSelection) == 0) {
    if (std::strcmp(name, "NSelectedChildren") == 0) return integer(int32_t(selectedChildren(c).size()));
  }
  return false;
}

// The names GetAll tries, for all interfaces together; appendProperty sorts out which belong. A
// property added there must be added here too, or Get would find it and GetAll would leave it out.
const char* const kPropertyNames[] = {"Name",        "Description",  "Locale",       "AccessibleId",     "HelpText",
                                      "ChildCount",  "Parent",       "ToolkitName",  "Version",          "AtspiVersion",
                                      "Id",          "NActions",     "MinimumValue", "MaximumValue",     "MinimumIncrement",
                                      "CurrentValue", "Text",        "CharacterCount", "CaretOffset", "NSelectedChildren"};

DBusMessage* answerProperties(const Call& c, const char* method) {
  DBusError error;
  dbus_error_init(&error);
  // The interface whose property is wanted, named in the arguments, not the one the message was
  // sent to. Both strings point into the message, so they are not freed and last as long as it
  // does.
  const char* interface = nullptr;
  const char* name = nullptr;
  if (std::strcmp(method, "Get") == 0) {
    const bool ok = dbus_message_get_args(c.message, &error, DBUS_TYPE_STRING, &interface, DBUS_TYPE_STRING, &name,
                                          DBUS_TYPE_INVALID);
    dbus_error_free(&error);
    if (!ok) return badArguments(c);
    DBusMessage* r = reply(c);
    DBusMessageIter it;
    dbus_message_iter_init_append(r, &it);
    if (!appendProperty(c, interface, name, &it)) {
      // The reply already begun is given up, since a call gets either a return or an error.
      dbus_message_unref(r);
      return dbus_message_new_error(c.message, DBUS_ERROR_UNKNOWN_PROPERTY, "no such property");
    }
    return r;
  }
  if (std::strcmp(method, "GetAll") == 0) {
    const bool ok = dbus_message_get_args(c.message, &error, DBUS_TYPE_STRING, &interface, DBUS_TYPE_INVALID);
    dbus_error_free(&error);
    if (!ok) return badArguments(c);
    // An interface the object does not offer yields an empty dictionary here, where Get answers
    // with an error.
    return replyWith(c, [&](DBusMessageIter* it) {
      DBusMessageIter dict;
      dbus_message_iter_open_container(it, DBUS_TYPE_ARRAY, "{sv}", &dict);
      for (const char* property : kPropertyNames) {
        // A property of another interface is left out: the entry is only closed when it was filled.
        DBusMessage* probe = dbus_message_new_method_return(c.message);
        DBusMessageIter pit;
        dbus_message_iter_init_append(probe, &pit);
        // Only the result counts. The key is written before the value, so whether there is a value
        // must be known before the entry is opened; the value is then appended a second time, into
        // the real reply.
        const bool has = appendProperty(c, interface, property, &pit);
        dbus_message_unref(probe);
        if (!has) continue;
        DBusMessageIter entry;
        // For dictionary entries and structs libdbus wants a null signature, as the array around
        // them already fixes the types.
        dbus_message_iter_open_container(&dict, DBUS_TYPE_DICT_ENTRY, nullptr, &entry);
        const char* key = property;
        dbus_message_iter_append_basic(&entry, DBUS_TYPE_STRING, &key);
        appendProperty(c, interface, property, &entry);
        dbus_message_iter_close_container(&dict, &entry);
      }
      dbus_message_iter_close_container(it, &dict);
    });
  }
  // Read with an iterator because dbus_message_get_args cannot fetch a variant. Each step checks
  // the type before the value is taken, so a message that is not string, string, variant ends as
  // bad arguments.
  if (std::strcmp(method, "Set") == 0) {
    DBusMessageIter it;
    if (!dbus_message_iter_init(c.message, &it) || dbus_message_iter_get_arg_type(&it) != DBUS_TYPE_STRING)
      return badArguments(c);
    dbus_message_iter_get_basic(&it, &interface);
    if (!dbus_message_iter_next(&it) || dbus_message_iter_get_arg_type(&it) != DBUS_TYPE_STRING) return badArguments(c);
    dbus_message_iter_get_basic(&it, &name);
    if (!dbus_message_iter_next(&it) || dbus_message_iter_get_arg_type(&it) != DBUS_TYPE_VARIANT) return badArguments(c);
    DBusMessageIter v;
    dbus_message_iter_recurse(&it, &v);
    const int type = dbus_message_iter_get_arg_type(&v);
    // Takes effect at once instead of becoming a request, so the next Get of Id returns the new
    // number.
    if (std::strcmp(interface, kApplication) == 0 && std::strcmp(name, "Id") == 0 && type == DBUS_TYPE_INT32) {
      int32_t id = 0;
      dbus_message_iter_get_basic(&v, &id);
      if (c.p.applicationId) *c.p.applicationId = id;
      return reply(c);
    }
    // Only passed on: `current` in the picture stays as it is, so a Get right after this still
    // returns the old value until a new picture is published.
    if (std::strcmp(interface, kValue) == 0 && std::strcmp(name, "CurrentValue") == 0 && type == DBUS_TYPE_DOUBLE &&
        (c.o.interfaces & kAtspiValue)) {
      double value = 0;
      dbus_message_iter_get_basic(&v, &value);
      AtspiRequest r{AtspiRequest::setValue, {}};
      r.value = value;
      addRequest(c, r);
      return reply(c);
    }
    // Also reached when the property could be set but the variant holds another type, such as an
    // int for CurrentValue.
    return dbus_message_new_error(c.message, DBUS_ERROR_PROPERTY_READ_ONLY, "the property cannot be set");
  }
  return nullptr;
}

DBusMessage* answerAccessible(const Call& c, const char* method) {
  const AtspiObject& o = c.o;
  if (std::strcmp(method, "GetChildAtIndex") == 0) {
    int32_t i = 0;
    if (!readInts(c.message, &i)) return badArguments(c);
    // With three children, indices 0 to 2 give a child; 3 or -1 gives -2, which appendObject turns
    // into the null reference. An index out of range is thus answered, not refused.
    const int child = i >= 0 && size_t(i) < o.children.size() ? o.children[size_t(i)] : -2;
    return replyWith(c, [&](DBusMessageIter* it) { appendObject(it, c.p, child); });
  }
  if (std::strcmp(method, "GetChildren") == 0) {
    return replyWith(c, [&](DBusMessageIter* it) {
      DBusMessageIter list;
      dbus_message_iter_open_container(it, DBUS_TYPE_ARRAY, "(so)", &list);
      for (int child : o.children) appendObject(&list, c.p, child);
      dbus_message_iter_close_container(it, &list);
    });
  }
  if (std::strcmp(method, "GetIndexInParent") == 0)
    return replyWith(c, [&](DBusMessageIter* it) { appendInt(it, indexInParent(c)); });
  // The picture keeps no relations, so the list is empty, but it still needs its full element
  // signature to be a valid reply.
  if (std::strcmp(method, "GetRelationSet") == 0) {
    return replyWith(c, [&](DBusMessageIter* it) {
      DBusMessageIter list;
      dbus_message_iter_open_container(it, DBUS_TYPE_ARRAY, "(ua(so))", &list);
      dbus_message_iter_close_container(it, &list);
    });
  }
  if (std::strcmp(method, "GetRole") == 0) return replyWith(c, [&](DBusMessageIter* it) { appendUint(it, o.role.number); });
  if (std::strcmp(method, "GetRoleName") == 0 || std::strcmp(method, "GetLocalizedRoleName") == 0)
    return replyWith(c, [&](DBusMessageIter* it) { appendString(it, o.role.name); });
  // Both words are sent even when one is zero, words[0] first: the protocol has the state set as
  // an array of two 32-bit numbers.
  if (std::strcmp(method, "GetState") == 0) {
    return replyWith(c, [&](DBusMessageIter* it) {
      DBusMessageIter list;
      dbus_message_iter_open_container(it, DBUS_TYPE_ARRAY, "u", &list);
      appendUint(&list, o.states.words[0]);
      appendUint(&list, o.states.words[1]);
      dbus_message_iter_close_container(it, &list);
    });
  }
  if (std::strcmp(method, "GetAttributes") == 0) {
    return replyWith(c, [&](DBusMessageIter* it) {
      DBusMessageIter dict;
      dbus_message_iter_open_container(it, DBUS_TYPE_ARRAY, "{ss}", &dict);
      // An object without a key gets an empty dictionary, not an entry with an empty id.
      if (!o.accessibleId.empty()) {
        DBusMessageIter entry;
        dbus_message_iter_open_container(&dict, DBUS_TYPE_DICT_ENTRY, nullptr, &entry);
        appendString(&entry, "id");
        appendString(&entry, o.accessibleId);
        dbus_message_iter_close_container(&dict, &entry);
      }
      dbus_message_iter_close_container(it, &dict);
    });
  }
  if (std::strcmp(method, "GetApplication") == 0)
    return replyWith(c, [&](DBusMessageIter* it) { appendObject(it, c.p, 0); });
  if (std::strcmp(method, "GetInterfaces") == 0) {
    return replyWith(c, [&](DBusMessageIter* it) {
      DBusMessageIter list;
      dbus_message_iter_open_container(it, DBUS_TYPE_ARRAY, "s", &list);
      for (const std::string& n : interfaceNames(o)) appendString(&list, n);
      dbus_message_iter_close_container(it, &list);
    });
  }
  return nullptr;
}

DBusMessage* answerApplication(const Call& c, const char* method) {
  // The same empty answer as the Locale property of Accessible.
  if (std::strcmp(method, "GetLocale") == 0) return replyWith(c, [&](DBusMessageIter* it) { appendString(it, ""); });
  return nullptr;
}

// The right and bottom edges are outside: x = 10 with width 20 holds 10 to 29, not 30. Neighbours
// that touch therefore never both claim a pixel, and a box of no width holds nothing.
bool holds(const AtspiObject& o, int x, int y) {
  return o.states.has(kStateShowing) && x >= o.x && y >= o.y && x < o.x + o.width && y < o.y + o.height;
}

// The deepest showing object under the point in the subtree of `node`, the later of equals winning.
void deepestIn(const Call& c, int node, int depth, int x, int y, int* best, int* bestDepth) {
  const AtspiObject& o = c.p.objects[size_t(node)];
  // Levels 0 to 64 are looked at; the limit keeps a very deep tree from using up the stack.
  if (depth > 64) return;
  if (holds(o, x, y) && depth >= *bestDepth) {
    *best = node;
    *bestDepth = depth;
  }
  // The children are searched even when the object itself does not hold the point, so a child
  // reaching out of its parent's box is still found.
  for (int child : o.children) deepestIn(c, child, depth + 1, x, y, best, bestDepth);
}

// The object under a screen point: the window's children are tried from the last, so a sheet over
// everything answers before the panes below it, and a pane of its own before the workspace.
int objectAt(const Call& c, int x, int y) {
  // Without a window at index 1 there is nothing to search; -2 becomes the null reference.
  if (c.p.objects.size() < 2) return -2;
  const std::vector<int>& tops = c.p.objects[1].children;
  for (auto top = tops.rbegin(); top != tops.rend(); ++top) {
    int best = -2, bestDepth = -1;
    deepestIn(c, *top, 0, x, y, &best, &bestDepth);
    // The first subtree with a hit ends the search, however much deeper a hit in an earlier
    // sibling would be.
    if (best >= 0) return best;
  }
  // The window itself answers only where none of its children does.
  return holds(c.p.objects[1], x, y) ? 1 : -2;
}

DBusMessage* answerComponent(const Call& c, const char* method) {
  const AtspiObject& o = c.o;
  int32_t x = 0, y = 0;
  uint32_t coords = kCoordScreen;
  if (std::strcmp(method, "Contains") == 0 || std::strcmp(method, "GetAccessibleAtPoint") == 0) {
    if (!readInts(c.message, &x, &y, &coords)) return badArguments(c);
    // The reverse of extentsIn: with the window at 300,150, the point 40,60 becomes 340,210, which
    // can be compared with the boxes in the picture.
    if (coords == kCoordWindow && c.p.objects.size() > 1) {
      x += c.p.objects[1].x;
      y += c.p.objects[1].y;
    }
    if (std::strcmp(method, "Contains") == 0)
      return replyWith(c, [&](DBusMessageIter* it) {
        // The same edges as in holds(), but an object that is not showing can contain the point
        // too.
        appendBool(it, x >= o.x && y >= o.y && x < o.x + o.width && y < o.y + o.height);
      });
    // Searches the whole window, whichever object was asked.
    const int found = objectAt(c, x, y);
    return replyWith(c, [&](DBusMessageIter* it) { appendObject(it, c.p, found); });
  }
  if (std::strcmp(method, "GetExtents") == 0 || std::strcmp(method, "GetPosition") == 0) {
    DBusError error;
    dbus_error_init(&error);
    const bool ok = dbus_message_get_args(c.message, &error, DBUS_TYPE_UINT32, &coords, DBUS_TYPE_INVALID);
    dbus_error_free(&error);
    if (!ok) return badArguments(c);
    // Only the position depends on the coordinates asked for; width and height are the same in all
    // of them.
    extentsIn(c, o, coords, &x, &y);
    const bool whole = std::strcmp(method, "GetExtents") == 0;
    return replyWith(c, [&](DBusMessageIter* it) {
      DBusMessageIter s;
      dbus_message_iter_open_container(it, DBUS_TYPE_STRUCT, nullptr, &s);
      appendInt(&s, x);
      appendInt(&s, y);
      if (whole) {
        appendInt(&s, o.width);
        appendInt(&s, o.height);
      }
      dbus_message_iter_close_container(it, &s);
    });
  }
  if (std::strcmp(method, "GetSize") == 0) {
    return replyWith(c, [&](DBusMessageIter* it) {
      DBusMessageIter s;
      dbus_message_iter_open_container(it, DBUS_TYPE_STRUCT, nullptr, &s);
      appendInt(&s, o.width);
      appendInt(&s, o.height);
      dbus_message_iter_close_container(it, &s);
    });
  }
  // Index 1 is the window throughout this code, so it alone reports the window's layer.
  if (std::strcmp(method, "GetLayer") == 0)
    return replyWith(c, [&](DBusMessageIter* it) { appendUint(it, c.self == 1 ? kLayerWindow : kLayerWidget); });
  // The protocol has a 16-bit number here, so appendInt would give the reply the wrong type.
  if (std::strcmp(method, "GetMDIZOrder") == 0) {
    return replyWith(c, [&](DBusMessageIter* it) {
      int16_t z = 0;
      dbus_message_iter_append_basic(it, DBUS_TYPE_INT16, &z);
    });
  }
  if (std::strcmp(method, "GetAlpha") == 0) return replyWith(c, [&](DBusMessageIter* it) { appendDouble(it, 1.0); });
  // Without the state nothing is requested and the answer is false.
  if (std::strcmp(method, "GrabFocus") == 0) {
    const bool focusable = o.states.has(11);
    if (focusable) addRequest(c, AtspiRequest{AtspiRequest::focus, {}});
    return replyWith(c, [&](DBusMessageIter* it) { appendBool(it, focusable); });
  }
  // The kind of scrolling in the message is not read, so each kind leads to the same request. The
  // bits are fixed here instead of coming from the object's actionBits.
  if (std::strcmp(method, "ScrollTo") == 0) {
    AtspiRequest r{AtspiRequest::action, {}};
    r.actionBits = 0x80;
    addRequest(c, r);
    return replyWith(c, [&](DBusMessageIter* it) { appendBool(it, true); });
  }
  return nullptr;
}

DBusMessage* answerAction(const Call& c, const char* method) {
  const AtspiObject& o = c.o;
  if (std::strcmp(method, "GetActions") == 0) {
    return replyWith(c, [&](DBusMessageIter* it) {
      DBusMessageIter list;
      dbus_message_iter_open_container(it, DBUS_TYPE_ARRAY, "(sss)", &list);
      for (const std::string& n : o.actionNames) {
        DBusMessageIter s;
        dbus_message_iter_open_container(&list, DBUS_TYPE_STRUCT, nullptr, &s);
        appendString(&s, n);
        appendString(&s, n);
        // The first action is recognised by its address, so `n` must stay a reference; a copy
        // would never match. With actions "click" and "toggle", only "click" carries the shortcut.
        appendString(&s, &n == &o.actionNames.front() ? o.keyBinding : std::string());
        dbus_message_iter_close_container(&list, &s);
      }
      dbus_message_iter_close_container(it, &list);
    });
  }
  int32_t i = 0;
  const bool named = std::strcmp(method, "GetName") == 0 || std::strcmp(method, "GetLocalizedName") == 0;
  const bool other = std::strcmp(method, "GetDescription") == 0 || std::strcmp(method, "GetKeyBinding") == 0;
  const bool act = std::strcmp(method, "DoAction") == 0;
  // Must come before the index is read: otherwise an unknown method would be answered as bad
  // arguments instead of being left unanswered.
  if (!named && !other && !act) return nullptr;
  if (!readInts(c.message, &i)) return badArguments(c);
  const bool known = i >= 0 && size_t(i) < o.actionNames.size();
  if (act) {
    if (known) {
      AtspiRequest r{AtspiRequest::action, {}};
      // `known` was checked against actionNames only, so the picture must give actionBits an entry
      // for each name, in the same order.
      r.actionBits = o.actionBits[size_t(i)];
      addRequest(c, r);
    }
    return replyWith(c, [&](DBusMessageIter* it) { appendBool(it, known); });
  }
  // Descriptions stay empty, as do names asked for by an index out of range.
  std::string text = named && known ? o.actionNames[size_t(i)] : std::string();
  if (std::strcmp(method, "GetKeyBinding") == 0 && i == 0) text = o.keyBinding;
  return replyWith(c, [&](DBusMessageIter* it) { appendString(it, text); });
}

void appendTextAndBounds(DBusMessageIter* it, const std::string& text, int start, int end) {
  DBusMessageIter s;
  dbus_message_iter_open_container(it, DBUS_TYPE_STRUCT, nullptr, &s);
  appendString(&s, text);
  appendInt(&s, start);
  appendInt(&s, end);
  dbus_message_iter_close_container(it, &s);
}

// Offsets in the messages and in the picture count characters, not bytes, so the text is never cut
// by them directly but through the helpers for characters and lines.
DBusMessage* answerText(const Call& c, const char* method) {
  const AtspiObject& o = c.o;
  int32_t a = 0, b = 0;
  if (std::strcmp(method, "GetText") == 0) {
    if (!readInts(c.message, &a, &b)) return badArguments(c);
    return replyWith(c, [&](DBusMessageIter* it) { appendString(it, charactersOf(o.text, a, b)); });
  }
  if (std::strcmp(method, "SetCaretOffset") == 0) {
    if (!readInts(c.message, &a)) return badArguments(c);
    AtspiRequest r{AtspiRequest::setCaret, {}};
    // The end of the text is a valid place: for 5 characters 0 to 5 are kept and 9 becomes 5. The
    // answer is true even when the offset was moved.
    r.index = std::clamp(a, 0, characterCount(o.text));
    addRequest(c, r);
    return replyWith(c, [&](DBusMessageIter* it) { appendBool(it, true); });
  }
  if (std::strcmp(method, "GetCharacterAtOffset") == 0) {
    if (!readInts(c.message, &a)) return badArguments(c);
    const std::string ch = charactersOf(o.text, a, a + 1);
    int32_t code = 0;
    // Past the text there is no character, and the code stays 0.
    if (!ch.empty()) {
      const unsigned char lead = static_cast<unsigned char>(ch[0]);
      // The lead byte tells how many bytes follow and how many of its own bits count: 0x3F >>
      // extra leaves five, four or three. For the bytes E2 82 AC extra is 2 and the lead gives 2;
      // adding six bits from each of the others makes 0x82, then 0x20AC, the euro sign.
      const int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
      code = extra == 0 ? lead : lead & (0x3F >> extra);
      for (size_t k = 1; k < ch.size(); ++k) code = (code << 6) | (static_cast<unsigned char>(ch[k]) & 0x3F);
    }
    return replyWith(c, [&](DBusMessageIter* it) { appendInt(it, code); });
  }
  if (std::strcmp(method, "GetStringAtOffset") == 0 || std::strcmp(method, "GetTextAtOffset") == 0) {
    uint32_t granularity = 0;
    if (!readIntAndUint(c.message, &a, &granularity)) return badArguments(c);
    // A character (granularity or boundary 0), else the line.
    std::string text;
    int start = 0, end = 0;
    if (granularity == 0) {
      // In "abc" offset 1 gives "b" with bounds 1 and 2. Offset 3 or more gives an empty text with
      // both bounds 3, so the end of the text is answered without an error.
      start = std::clamp(a, 0, characterCount(o.text));
      end = std::min(start + 1, characterCount(o.text));
      text = charactersOf(o.text, start, end);
    } else {
      text = lineAt(o.text, a, &start, &end);
    }
    return replyWith(c, [&](DBusMessageIter* it) {
      if (std::strcmp(method, "GetTextAtOffset") == 0) {
        appendString(it, text);
        appendInt(it, start);
        appendInt(it, end);
      } else {
        appendTextAndBounds(it, text, start, end);
      }
    });
  }
  // There is at most one selection, and a range of no length counts as none: 2 to 5 gives 1, 4 to
  // 4 gives 0.
  if (std::strcmp(method, "GetNSelections") == 0)
    return replyWith(c, [&](DBusMessageIter* it) { appendInt(it, o.selectionEnd > o.selectionStart ? 1 : 0); });
  if (std::strcmp(method, "GetSelection") == 0) {
    if (!readInts(c.message, &a)) return badArguments(c);
    // Only selection 0 can exist; any other number gets 0 and 0, the same as no selection.
    const bool has = a == 0 && o.selectionEnd > o.selectionStart;
    return replyWith(c, [&](DBusMessageIter* it) {
      appendInt(it, has ? o.selectionStart : 0);
      appendInt(it, has ? o.selectionEnd : 0);
    });
  }
  if (std::strcmp(method, "GetCharacterExtents") == 0 || std::strcmp(method, "GetRangeExtents") == 0) {
    // Where a character lies is not told: the whole text's box stands for it.
    return replyWith(c, [&](DBusMessageIter* it) {
      appendInt(it, o.x);
      appendInt(it, o.y);
      appendInt(it, o.width);
      appendInt(it, o.height);
    });
  }
  // No formatting is told. The bounds say that the empty set holds for the whole text, so a reader
  // going from run to run is done after one.
  if (std::strcmp(method, "GetAttributes") == 0 || std::strcmp(method, "GetAttributeRun") == 0) {
    return replyWith(c, [&](DBusMessageIter* it) {
      DBusMessageIter dict;
      dbus_message_iter_open_container(it, DBUS_TYPE_ARRAY, "{ss}", &dict);
      dbus_message_iter_close_container(it, &dict);
      appendInt(it, 0);
      appendInt(it, characterCount(o.text));
    });
  }
  if (std::strcmp(method, "GetDefaultAttributes") == 0 || std::strcmp(method, "GetDefaultAttributeSet") == 0) {
    return replyWith(c, [&](DBusMessageIter* it) {
      DBusMessageIter dict;
      dbus_message_iter_open_container(it, DBUS_TYPE_ARRAY, "{ss}", &dict);
      dbus_message_iter_close_container(it, &dict);
    });
  }
  return nullptr;
}

// The index means two things here: GetSelectedChild counts among the chosen children, while
// SelectChild and IsChildSelected count among all of them.
DBusMessage* answerSelection(const Call& c, const char* method) {
  const std::vector<int> selected = selectedChildren(c);
  int32_t i = 0;
  // Refused without making a request.
  if (std::strcmp(method, "SelectAll") == 0 || std::strcmp(method, "ClearSelection") == 0)
    return replyWith(c, [&](DBusMessageIter* it) { appendBool(it, false); });
  const bool get = std::strcmp(method, "GetSelectedChild") == 0;
  const bool select = std::strcmp(method, "SelectChild") == 0;
  const bool is = std::strcmp(method, "IsChildSelected") == 0;
  const bool deselect = std::strcmp(method, "DeselectSelectedChild") == 0 || std::strcmp(method, "DeselectChild") == 0;
  if (!get && !select && !is && !deselect) return nullptr;
  if (!readInts(c.message, &i)) return badArguments(c);
  if (get) {
    const int child = i >= 0 && size_t(i) < selected.size() ? selected[size_t(i)] : -2;
    return replyWith(c, [&](DBusMessageIter* it) { appendObject(it, c.p, child); });
  }
  const bool known = i >= 0 && size_t(i) < c.o.children.size();
  if (is) {
    // The position is first turned into an object index, since `selected` holds those: with
    // children 4, 5, 6 and 6 chosen, position 2 is on and position 0 is not.
    const bool on = known && std::find(selected.begin(), selected.end(), c.o.children[size_t(i)]) != selected.end();
    return replyWith(c, [&](DBusMessageIter* it) { appendBool(it, on); });
  }
  if (select && known) {
    AtspiRequest r{AtspiRequest::select, {}};
    // The position among all children; together with the container's path it tells the window's
    // thread which one to choose.
    r.index = i;
    addRequest(c, r);
  }
  // A chosen item stays chosen until another is: nothing is deselected alone.
  return replyWith(c, [&](DBusMessageIter* it) { appendBool(it, select && known); });
}

}  // namespace

std::string validUtf8(const std::string& text) { return klu::toValidUtf8(text); }

// The pair of bus name and path by which the accessibility bus refers to an object. The path is
// appended unrepaired, so it must already be a valid D-Bus object path: libdbus does not accept an
// empty one or one without a leading slash.
void appendRef(DBusMessageIter* it, const std::string& name, const std::string& path) {
  DBusMessageIter s;
  dbus_message_iter_open_container(it, DBUS_TYPE_STRUCT, nullptr, &s);
  appendString(&s, name);
  const char* p = path.c_str();
  dbus_message_iter_append_basic(&s, DBUS_TYPE_OBJECT_PATH, &p);
  dbus_message_iter_close_container(it, &s);
}

// The message returned is new and belongs to the caller. The picture's index and objects must
// match, as an index found by path is used without a further check.
DBusMessage* atspiAnswer(const AtspiPicture& picture, DBusMessage* call, std::vector<AtspiRequest>* requests) {
  if (dbus_message_get_type(call) != DBUS_MESSAGE_TYPE_METHOD_CALL) return nullptr;
  const char* path = dbus_message_get_path(call);
  const char* interface = dbus_message_get_interface(call);
  const char* method = dbus_message_get_member(call);
  if (path == nullptr || method == nullptr) return nullptr;
  auto found = picture.index.find(path);
  // A screen reader may still hold a path from an earlier picture, so this is answered with an
  // error instead of being left open.
  if (found == picture.index.end()) {
    return dbus_message_new_error(call, DBUS_ERROR_UNKNOWN_OBJECT, "the object is no longer shown");
  }
  const Call c{picture, call, picture.objects[size_t(found->second)], found->second, requests};
  // D-Bus lets a call leave out the interface; such a call is not answered, as a method name alone
  // could belong to several, GetAttributes for one.
  if (interface == nullptr) return nullptr;
  if (std::strcmp(interface, kProperties) == 0) return answerProperties(c, method);
  // From here on the answer functions may count on the object having the interface they serve.
  if (!offers(c.o, interface)) return nullptr;
  if (std::strcmp(interface, kAccessible) == 0) return answerAccessible(c, method);
  if (std::strcmp(interface, kApplication) == 0) return answerApplication(c, method);
  if (std::strcmp(interface, kComponent) == 0) return answerComponent(c, method);
  if (std::strcmp(interface, kAction) == 0) return answerAction(c, method);
  if (std::strcmp(interface, kText) == 0) return answerText(c, method);
  if (std::strcmp(interface, kSelection) == 0) return answerSelection(c, method);
  // Calls to an offered Value interface end here: it is served through its properties alone.
  return nullptr;
}

}  // namespace klshell
