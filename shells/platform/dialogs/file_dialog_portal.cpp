// The file dialog through the xdg-desktop-portal FileChooser: the call
// returns a request object at once, and the person's answer comes later as
// that request's Response signal.
#include <dbus/dbus.h>
#include <unistd.h>

#include <atomic>
#include <string>

#include "shells/platform/dialogs/file_dialog.h"
#include "shells/platform/services/session_bus.h"
#include "support/hex_digit.h"

namespace klshell {
namespace {

constexpr const char* kChooser = "org.freedesktop.portal.FileChooser";
constexpr const char* kRequest = "org.freedesktop.portal.Request";

// Options are a{sv}: each entry a key and a variant of the given signature.
template <typename Fill>
void addOption(DBusMessageIter* dict, const char* key, const char* signature, Fill fill) {
  // libdbus builds nested containers through one iterator per level. While an inner one is open
  // its parent must not be appended to, so the variant is closed before the entry and the entry
  // before the caller adds the next option.
  DBusMessageIter entry, variant;
  dbus_message_iter_open_container(dict, DBUS_TYPE_DICT_ENTRY, nullptr, &entry);
  dbus_message_iter_append_basic(&entry, DBUS_TYPE_STRING, &key);
  dbus_message_iter_open_container(&entry, DBUS_TYPE_VARIANT, signature, &variant);
  fill(&variant);
  dbus_message_iter_close_container(&entry, &variant);
  dbus_message_iter_close_container(dict, &entry);
}

void addString(DBusMessageIter* dict, const char* key, const std::string& value) {
  addOption(dict, key, "s", [&](DBusMessageIter* v) {
    // dbus_message_iter_append_basic takes the address of the value, so a string needs a pointer
    // variable of its own to point at.
    const char* text = value.c_str();
    dbus_message_iter_append_basic(v, DBUS_TYPE_STRING, &text);
  });
}

void addBool(DBusMessageIter* dict, const char* key, bool value) {
  addOption(dict, key, "b", [&](DBusMessageIter* v) {
    // D-Bus booleans are 32 bits wide in libdbus, so the one-byte C++ bool is widened before its
    // address is passed.
    dbus_bool_t b = value ? TRUE : FALSE;
    dbus_message_iter_append_basic(v, DBUS_TYPE_BOOLEAN, &b);
  });
}

// One filter: (name, [(0, glob)...]).
void addFilters(DBusMessageIter* dict, const FileDialogRequest& r) {
  addOption(dict, "filters", "a(sa(us))", [&](DBusMessageIter* v) {
    // One iterator for each level of a(sa(us)): the list of filters, the one filter struct in it,
    // and that filter's array of patterns. The signature given on opening must agree with what is
    // then appended.
    DBusMessageIter list, filter, globs;
    dbus_message_iter_open_container(v, DBUS_TYPE_ARRAY, "(sa(us))", &list);
    dbus_message_iter_open_container(&list, DBUS_TYPE_STRUCT, nullptr, &filter);
    const char* name = r.filterName.c_str();
    dbus_message_iter_append_basic(&filter, DBUS_TYPE_STRING, &name);
    dbus_message_iter_open_container(&filter, DBUS_TYPE_ARRAY, "(us)", &globs);
    for (const std::string& p : r.patterns) {
      DBusMessageIter glob;
      dbus_message_iter_open_container(&globs, DBUS_TYPE_STRUCT, nullptr, &glob);
      dbus_uint32_t kind = 0;
      const char* pattern = p.c_str();
      dbus_message_iter_append_basic(&glob, DBUS_TYPE_UINT32, &kind);
      dbus_message_iter_append_basic(&glob, DBUS_TYPE_STRING, &pattern);
      dbus_message_iter_close_container(&globs, &glob);
    }
    dbus_message_iter_close_container(&filter, &globs);
    dbus_message_iter_close_container(&list, &filter);
    dbus_message_iter_close_container(v, &list);
  });
}

// A folder as the portal takes it: bytes with their terminating NUL.
void addFolder(DBusMessageIter* dict, const std::string& folder) {
  addOption(dict, "current_folder", "ay", [&](DBusMessageIter* v) {
    DBusMessageIter bytes;
    dbus_message_iter_open_container(v, DBUS_TYPE_ARRAY, "y", &bytes);
    const char* data = folder.c_str();
    // The extra byte is the NUL that c_str() guarantees: "/tmp" is sent as five bytes.
    dbus_message_iter_append_fixed_array(&bytes, DBUS_TYPE_BYTE, &data, int(folder.size() + 1));
    dbus_message_iter_close_container(v, &bytes);
  });
}

// The request object the portal will answer on, from our unique name and the token.
std::string requestPath(DBusConnection* bus, const std::string& token) {
  // A unique name such as ":1.42" loses its colon and has its dots replaced, giving "1_42", since
  // neither character may stand in an object path. With token "kelto77_1" the path ends in
  // "/request/1_42/kelto77_1".
  std::string sender = dbus_bus_get_unique_name(bus);
  if (!sender.empty() && sender[0] == ':') sender.erase(0, 1);
  for (char& c : sender)
    if (c == '.') c = '_';
  return std::string(kPortalPath) + "/request/" + sender + "/" + token;
}

void watchRequest(DBusConnection* bus, const std::string& path) {
  const std::string rule = "type='signal',interface='" + std::string(kRequest) + "',member='Response',path='" + path + "'";
  // With no error argument libdbus queues the rule without waiting for the bus to confirm it.
  // Messages keep their order on the connection, so the rule still reaches the bus ahead of a call
  // sent later.
  dbus_bus_add_match(bus, rule.c_str(), nullptr);
}

// The "uris" of a Response's results.
void readUris(DBusMessageIter* results, std::vector<std::string>& paths) {
  // Each type is checked before it is read or entered, because libdbus requires the iterator to
  // stand on a matching value. Results of another shape add no paths.
  if (dbus_message_iter_get_arg_type(results) != DBUS_TYPE_ARRAY) return;
  DBusMessageIter entries;
  for (dbus_message_iter_recurse(results, &entries); dbus_message_iter_get_arg_type(&entries) == DBUS_TYPE_DICT_ENTRY;
       dbus_message_iter_next(&entries)) {
    DBusMessageIter entry, value, list;
    dbus_message_iter_recurse(&entries, &entry);
    if (dbus_message_iter_get_arg_type(&entry) != DBUS_TYPE_STRING) continue;
    const char* key = nullptr;
    dbus_message_iter_get_basic(&entry, &key);
    // Stepping on moves from the entry's key to its variant; other keys are passed over.
    if (std::string(key) != "uris" || !dbus_message_iter_next(&entry)) continue;
    // Entering the variant puts the iterator on the value it wraps, which for "uris" has to be an
    // array.
    dbus_message_iter_recurse(&entry, &value);
    if (dbus_message_iter_get_arg_type(&value) != DBUS_TYPE_ARRAY) continue;
    for (dbus_message_iter_recurse(&value, &list); dbus_message_iter_get_arg_type(&list) == DBUS_TYPE_STRING;
         dbus_message_iter_next(&list)) {
      const char* uri = nullptr;
      dbus_message_iter_get_basic(&list, &uri);
      // A URI with no file-system path (a remote place) is left out.
      std::string path = pathOfFileUri(uri);
      if (!path.empty()) paths.push_back(std::move(path));
    }
  }
}

}  // namespace

std::string pathOfFileUri(const std::string& uri) {
  constexpr std::string_view prefix = "file://";
  if (uri.compare(0, prefix.size(), prefix) != 0) return {};
  size_t at = prefix.size();
  // Only local files: an empty host or "localhost".
  if (uri.compare(at, 9, "localhost") == 0) at += 9;
  // The index stays on the slash so that the path keeps it. A longer host such as "localhostx"
  // also fails here, as 'x' stands where the slash must be.
  if (at >= uri.size() || uri[at] != '/' || uri.find('\0') != std::string::npos) return {};
  std::string path;
  for (size_t i = at; i < uri.size(); ++i) {
    // An escape needs two hex digits after the '%'. Anything else, such as "%zz" or a '%' at the
    // end, is copied as it stands.
    if (uri[i] == '%' && i + 2 < uri.size() && klu::hexDigitValue(uri[i + 1]) >= 0 && klu::hexDigitValue(uri[i + 2]) >= 0) {
      // "%41" gives 4 * 16 + 1 = 65, the letter 'A'. Bytes are decoded one at a time, so a
      // multi-byte UTF-8 character comes together from several escapes.
      const char c = char(klu::hexDigitValue(uri[i + 1]) * 16 + klu::hexDigitValue(uri[i + 2]));
      if (c == 0) return {};  // no NUL inside a path
      path.push_back(c);
      i += 2;
    } else {
      path.push_back(uri[i]);
    }
  }
  return path;
}

// Blocks the calling thread until the request's Response arrives or the bus connection drops. The
// paths are replaced only when the result is chosen.
PortalAnswer askFileChooserPortal(const FileDialogRequest& request, std::vector<std::string>& paths) {
  DBusConnection* bus = openSessionBus();
  if (!bus) return PortalAnswer::noPortal;
  // The process id and an atomic count make each call's token distinct, even when several threads
  // ask at once, so no dialog takes another's answer.
  static std::atomic<unsigned> serial{0};
  const std::string token = "kelto" + std::to_string(getpid()) + "_" + std::to_string(++serial);
  std::string path = requestPath(bus, token);
  // Watched before the call, so an answer that comes at once is not missed.
  watchRequest(bus, path);

  // Opening one file and opening many use the same portal method; only the "multiple" option tells
  // them apart.
  const bool save = request.kind == FileDialogKind::save;
  DBusMessage* call = dbus_message_new_method_call(kPortalName, kPortalPath, kChooser, save ? "SaveFile" : "OpenFile");
  DBusMessageIter args, dict;
  dbus_message_iter_init_append(call, &args);
  const char* parent = "";
  const char* title = request.title.c_str();
  dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &parent);
  dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &title);
  dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "{sv}", &dict);
  addString(&dict, "handle_token", token);
  addBool(&dict, "modal", true);
  if (request.kind == FileDialogKind::openMany) addBool(&dict, "multiple", true);
  if (!request.patterns.empty()) addFilters(&dict, request);
  if (save && !request.fileName.empty()) addString(&dict, "current_name", request.fileName);
  if (save && !request.startFolder.empty()) addFolder(&dict, request.startFolder);
  dbus_message_iter_close_container(&args, &dict);

  DBusError error;
  dbus_error_init(&error);
  // The five seconds limit the wait for the request handle, not for the person's choice. Signals
  // that arrive meanwhile stay queued on the connection for the loop below.
  DBusMessage* reply = dbus_connection_send_with_reply_and_block(bus, call, 5000, &error);
  dbus_message_unref(call);
  // An error reply or a timeout also yields a null reply, so the details of the error can be
  // released unread.
  dbus_error_free(&error);
  if (!reply) {
    closeBus(bus);
    return PortalAnswer::noPortal;
  }
  const char* handle = nullptr;
  // The handle points into the reply's own memory, so it is compared and copied into path before
  // the reply is released.
  if (dbus_message_get_args(reply, nullptr, DBUS_TYPE_OBJECT_PATH, &handle, DBUS_TYPE_INVALID) && handle &&
      path != handle) {
    // Older portals choose the request's path themselves.
    path = handle;
    watchRequest(bus, path);
  }
  dbus_message_unref(reply);

  PortalAnswer answer = PortalAnswer::cancelled;
  bool answered = false;
  // Waits up to 200 ms at a time for traffic and returns false once the connection is lost, which
  // ends the loop with the answer still cancelled.
  while (!answered && dbus_connection_read_write(bus, 200)) {
    // The queue is emptied even after the answer is found, so that every popped message gets its
    // unref.
    while (DBusMessage* m = dbus_connection_pop_message(bus)) {
      if (!answered && dbus_message_is_signal(m, kRequest, "Response") && dbus_message_get_path(m) &&
          path == dbus_message_get_path(m)) {
        answered = true;
        DBusMessageIter it;
        dbus_uint32_t code = 2;
        if (dbus_message_iter_init(m, &it) && dbus_message_iter_get_arg_type(&it) == DBUS_TYPE_UINT32) {
          dbus_message_iter_get_basic(&it, &code);
          std::vector<std::string> chosen;
          // Only code 0 goes on to the results; any other code leaves the answer as cancelled.
          if (code == 0 && dbus_message_iter_next(&it)) readUris(&it, chosen);
          // A success whose URIs all lack a local path counts as cancelled too, so chosen promises
          // at least one path.
          if (!chosen.empty()) {
            // A single-file caller gets exactly one entry, even if the answer lists more.
            if (request.kind != FileDialogKind::openMany) chosen.resize(1);
            paths = std::move(chosen);
            answer = PortalAnswer::chosen;
          }
        }
      }
      dbus_message_unref(m);
    }
  }
  closeBus(bus);
  return answer;
}

}  // namespace klshell
