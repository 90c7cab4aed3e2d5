/*
 * Serves the window's accessible objects to screen readers from a thread of its own. That thread
 * joins the bus, embeds the application in the registry and then loops in run, answering calls and
 * sending events. The window hands over pictures through publish and keys through notifyKey; both
 * queue under mutex_ and write a byte to a pipe that wakes the loop. sendPending moves the newest
 * picture into objects_ and index_, which answers are made from, and whatever a reader asks for
 * goes back through post_. stop joins the thread before it clears what the thread used.
 */
#include "shells/platform/access/atspi_bridge.h"

#include <dbus/dbus.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <unordered_map>

#include "shells/platform/access/access_bus.h"
#include "shells/platform/access/atspi_replies.h"
#include "shells/platform/services/session_bus.h"

namespace klshell {

namespace {

constexpr const char* kRegistryName = "org.a11y.atspi.Registry";
constexpr const char* kEventObject = "org.a11y.atspi.Event.Object";
constexpr const char* kEventFocus = "org.a11y.atspi.Event.Focus";
constexpr const char* kEventWindow = "org.a11y.atspi.Event.Window";
constexpr const char* kRegistryPath = "/org/a11y/atspi/registry";
constexpr const char* kRegistryInterface = "org.a11y.atspi.Registry";
constexpr const char* kControllerPath = "/org/a11y/atspi/registry/deviceeventcontroller";
constexpr const char* kControllerInterface = "org.a11y.atspi.DeviceEventController";
// The bus delivers a broadcast signal only to connections with a matching rule, so this is what
// makes the registry's signal arrive.
constexpr const char* kListenerMatch =
    "type='signal',interface='org.a11y.atspi.Registry',member='EventListenerRegistered'";
// How long a screen reader's first question waits for the window's first picture.
constexpr int kFirstPictureMs = 5000;
// How long the window's events wait for screen readers to hear the key before them.
constexpr int kKeyHeardMs = 1000;

// The registry's key event: pressed 0 or released 1, symbol, code, modifiers, time, text, whether it types. The
// registry reads the code and the modifiers as signed numbers, whatever its own description of the call says.
DBusMessage* keyMessage(const DesktopKey& key, bool down) {
  DBusMessage* call = dbus_message_new_method_call(kRegistryName, kControllerPath, kControllerInterface,
                                                   "NotifyListenersSync");
  if (call == nullptr) return nullptr;
  const uint32_t type = down ? 0 : 1;
  const int32_t symbol = int32_t(key.symbol), code = int32_t(key.code), modifiers = int32_t(key.modifiers);
  const int32_t time = int32_t(key.time);
  // libdbus accepts only valid UTF-8 in strings. The cleaned copy is a named variable because text
  // points into it until the append is done.
  const std::string valid = validUtf8(key.text);
  const char* text = valid.c_str();
  // libdbus reads a boolean through a pointer to its own 32-bit type, so the address of a C++ bool
  // would not do.
  const dbus_bool_t typesText = key.typesText ? TRUE : FALSE;
  DBusMessageIter it, s;
  dbus_message_iter_init_append(call, &it);
  dbus_message_iter_open_container(&it, DBUS_TYPE_STRUCT, nullptr, &s);
  dbus_message_iter_append_basic(&s, DBUS_TYPE_UINT32, &type);
  dbus_message_iter_append_basic(&s, DBUS_TYPE_INT32, &symbol);
  dbus_message_iter_append_basic(&s, DBUS_TYPE_INT32, &code);
  dbus_message_iter_append_basic(&s, DBUS_TYPE_INT32, &modifiers);
  dbus_message_iter_append_basic(&s, DBUS_TYPE_INT32, &time);
  dbus_message_iter_append_basic(&s, DBUS_TYPE_STRING, &text);
  dbus_message_iter_append_basic(&s, DBUS_TYPE_BOOLEAN, &typesText);
  dbus_message_iter_close_container(&it, &s);
  return call;
}

}  // namespace

// The bridge's side of one method call, on the bridge's thread.
struct AtspiCall {
  // Runs inside the dispatch in run. Anything but a method call is passed on, and so is a call
  // atspiAnswer has no reply for, which libdbus then answers with an error.
  static DBusHandlerResult handle(DBusConnection* connection, DBusMessage* message, void* data) {
    auto* bridge = static_cast<AtspiBridge*>(data);
    if (dbus_message_get_type(message) != DBUS_MESSAGE_TYPE_METHOD_CALL) return DBUS_HANDLER_RESULT_NOT_YET_HANDLED;
    bridge->wanted_ = true;
    if (!bridge->pictureTaken_) {
      // The window draws nothing for a screen reader until one asks: the first question waits for a picture.
      bridge->post_([refresh = bridge->refresh_] { refresh(); });
      std::unique_lock<std::mutex> lock(bridge->mutex_);
      // A picture already pending ends the wait at once. After 5000 ms the call is answered from
      // what there is, and pictureTaken_ stays false, so the next question asks for a picture
      // again.
      bridge->published_.wait_for(lock, std::chrono::milliseconds(kFirstPictureMs), [bridge] { return bridge->pending_; });
      // sendPending locks the same mutex, which is not recursive, so holding it here would
      // deadlock.
      lock.unlock();
      bridge->sendPending();
    }
    std::vector<AtspiRequest> requests;
    // Read without the lock: while the thread runs, objects_ and index_ are changed on this thread
    // alone, in sendPending.
    const AtspiPicture picture{bridge->objects_,      bridge->index_,   bridge->busName_, bridge->registryName_,
                               bridge->registryPath_, bridge->appName_, &bridge->applicationId_};
    DBusMessage* reply = atspiAnswer(picture, message, &requests);
    if (reply == nullptr) return DBUS_HANDLER_RESULT_NOT_YET_HANDLED;
    dbus_connection_send(connection, reply, nullptr);
    dbus_message_unref(reply);
    for (AtspiRequest& r : requests) {
      // The closure owns copies of the callback and the request, because it may run after this
      // call has returned.
      bridge->post_([perform = bridge->perform_, r = std::move(r)] { perform(r); });
    }
    return DBUS_HANDLER_RESULT_HANDLED;
  }
  // A screen reader started listening for events.
  static DBusHandlerResult signal(DBusConnection*, DBusMessage* message, void* data) {
    if (dbus_message_is_signal(message, kRegistryInterface, "EventListenerRegistered"))
      static_cast<AtspiBridge*>(data)->startListening();
    // Left unhandled even when it matched, so other filters and handlers still see the message.
    return DBUS_HANDLER_RESULT_NOT_YET_HANDLED;
  }
};

// True means the thread was started, not that a bus was found; the call returns false only when
// the wake pipe cannot be made.
bool AtspiBridge::start(const std::string& appName, Post post, Perform perform, std::function<void()> refresh,
                        int timeoutMs) {
  // Makes a second start possible: assigning to a thread_ that is still joinable would end the
  // process.
  stop();
  appName_ = appName;
  post_ = std::move(post);
  perform_ = std::move(perform);
  refresh_ = std::move(refresh);
  // Non-blocking at both ends: the window must not stall on a full pipe, and the drain loop in run
  // ends when a read finds nothing more.
  if (pipe2(wakeFds_, O_CLOEXEC | O_NONBLOCK) != 0) return false;
  // An earlier stop leaves the flag set, so it is cleared before the new thread can test it.
  stopping_ = false;
  // The bus is found and joined on the bridge's thread, so the window never waits for it.
  thread_ = std::thread([this, timeoutMs] {
    if (connect(timeoutMs)) run();
  });
  return true;
}

bool AtspiBridge::connect(int timeoutMs) {
  DBusConnection* connection = openAccessibilityBus(timeoutMs);
  if (connection == nullptr) return false;
  // With this on, libdbus would end the whole process when the bus goes away; with it off, run
  // just leaves its loop.
  dbus_connection_set_exit_on_disconnect(connection, FALSE);
  const char* unique = dbus_bus_get_unique_name(connection);
  busName_ = unique ? unique : "";
  connection_ = connection;
  static const DBusObjectPathVTable vtable = {nullptr, &AtspiCall::handle, nullptr, nullptr, nullptr, nullptr};
  // The object handler is in place before embed, so questions the registry sends once it knows the
  // application have an object to reach. stopping_ is tested first, as stop may have been called
  // while the bus was being opened.
  if (stopping_ || !dbus_connection_register_fallback(connection_, kAtspiObjectPrefix, &vtable, this) ||
      !embed(timeoutMs)) {
    dbus_connection_unregister_object_path(connection_, kAtspiObjectPrefix);
    closeBus(connection_);
    connection_ = nullptr;
    return false;
  }
  // Set before listeners are looked for: startListening asks for a picture, and publish drops
  // pictures while live_ is false.
  live_ = true;
  watchListeners(timeoutMs);
  return true;
}

void AtspiBridge::watchListeners(int timeoutMs) {
  // The signal is watched before the registry is asked, so a screen reader starting in between is heard.
  DBusError error;
  dbus_error_init(&error);
  // Given an error to fill, this call waits for the bus's answer, so the rule is in force before
  // the registry is asked below.
  dbus_bus_add_match(connection_, kListenerMatch, &error);
  dbus_error_free(&error);
  dbus_connection_add_filter(connection_, &AtspiCall::signal, this, nullptr);
  DBusMessage* call = dbus_message_new_method_call(kRegistryName, kRegistryPath, kRegistryInterface,
                                                   "GetRegisteredEvents");
  if (call == nullptr) return;
  dbus_error_init(&error);
  DBusMessage* reply = dbus_connection_send_with_reply_and_block(connection_, call, timeoutMs, &error);
  dbus_message_unref(call);
  DBusMessageIter r, list;
  if (reply != nullptr && dbus_message_iter_init(reply, &r) && dbus_message_iter_get_arg_type(&r) == DBUS_TYPE_ARRAY) {
    dbus_message_iter_recurse(&r, &list);
    // Each entry is a registered listener. An empty array shows the invalid type at once, and
    // listening then starts with the signal instead.
    if (dbus_message_iter_get_arg_type(&list) != DBUS_TYPE_INVALID) startListening();
  }
  dbus_error_free(&error);
  if (reply) dbus_message_unref(reply);
}

void AtspiBridge::startListening() {
  // exchange returns the old value, so of several signals, or a signal and a filled list, just the
  // first asks for a refresh.
  if (listening_.exchange(true)) return;
  // From now on every frame is pictured, and the window is pictured at once.
  wanted_ = true;
  post_([refresh = refresh_] { refresh(); });
}

// Keys with code 0 and keys pressed before the bus is joined are dropped, not kept for later.
void AtspiBridge::notifyKey(const DesktopKey& key, bool down) {
  if (!live_ || key.code == 0) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Added at the back and taken from the front by sendNextKey, so presses and releases go out in
    // the order they came.
    keys_.emplace_back(key, down);
  }
  const char byte = 1;
  if (write(wakeFds_[1], &byte, 1) < 0) {
    // A full pipe already holds a wake.
  }
}

// Polled on each pass of run and never blocks. True means no key is outstanding, either because
// none was sent or because its answer came or its time ran out.
bool AtspiBridge::keyHeard() {
  if (keyCall_ == nullptr) return true;
  const bool answered = dbus_pending_call_get_completed(keyCall_);
  if (!answered && std::chrono::steady_clock::now() < keyDeadline_) return false;
  // A screen reader that does not answer in time keeps the window's events waiting no longer.
  if (!answered) dbus_pending_call_cancel(keyCall_);
  dbus_pending_call_unref(keyCall_);
  // Null is how run knows that the next key or picture may go.
  keyCall_ = nullptr;
  return true;
}

// Sends at most one key, and must be called only when keyHeard returned true: keyCall_ is
// overwritten here, and a call still held in it would be lost.
void AtspiBridge::sendNextKey() {
  std::pair<DesktopKey, bool> next;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (keys_.empty()) return;
    next = std::move(keys_.front());
    keys_.erase(keys_.begin());
  }
  DBusMessage* call = keyMessage(next.first, next.second);
  if (call == nullptr) return;
  // keyCall_ may be null afterwards, when memory ran out or the connection is closed; run then
  // treats the key as done and does not wait for it.
  if (!dbus_connection_send_with_reply(connection_, call, &keyCall_, kKeyHeardMs)) keyCall_ = nullptr;
  dbus_message_unref(call);
  // Kept here as well as given to libdbus, because run sleeps in its own poll, where libdbus's
  // timeout for the call is not served.
  keyDeadline_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(kKeyHeardMs);
}

// Offers this connection's name and root object to the registry and keeps the name and path it
// answers with, which become the application's parent in answers.
bool AtspiBridge::embed(int timeoutMs) {
  DBusMessage* call =
      dbus_message_new_method_call(kRegistryName, kAtspiRootPath, "org.a11y.atspi.Socket", "Embed");
  if (call == nullptr) return false;
  DBusMessageIter it;
  dbus_message_iter_init_append(call, &it);
  appendRef(&it, busName_, kAtspiRootPath);
  DBusError error;
  dbus_error_init(&error);
  DBusMessage* reply = dbus_connection_send_with_reply_and_block(connection_, call, timeoutMs, &error);
  dbus_message_unref(call);
  bool ok = false;
  DBusMessageIter r, s;
  // The reply's types are checked before each read, since reading a value as the wrong type is an
  // error in libdbus.
  if (reply != nullptr && dbus_message_iter_init(reply, &r) && dbus_message_iter_get_arg_type(&r) == DBUS_TYPE_STRUCT) {
    dbus_message_iter_recurse(&r, &s);
    const char* name = nullptr;
    const char* path = nullptr;
    if (dbus_message_iter_get_arg_type(&s) == DBUS_TYPE_STRING) {
      dbus_message_iter_get_basic(&s, &name);
      dbus_message_iter_next(&s);
      if (dbus_message_iter_get_arg_type(&s) == DBUS_TYPE_OBJECT_PATH) dbus_message_iter_get_basic(&s, &path);
    }
    if (name != nullptr && path != nullptr) {
      // Copied now, because both strings belong to the reply released below.
      registryName_ = name;
      registryPath_ = path;
      ok = true;
    }
  }
  dbus_error_free(&error);
  if (reply) dbus_message_unref(reply);
  return ok;
}

// May be called at any time, also twice or before a start. The join comes first; the pipe, the
// connection and the picture are released only when the thread can no longer use them.
void AtspiBridge::stop() {
  if (thread_.joinable()) {
    // Set before the byte is written, so the woken thread finds it set.
    stopping_ = true;
    const char byte = 1;
    if (write(wakeFds_[1], &byte, 1) < 0) {
      // The thread also ends on its next wake; the pipe is never full while it runs.
    }
    thread_.join();
  }
  for (int& fd : wakeFds_) {
    if (fd >= 0) close(fd);
    // Marked closed so that a second stop cannot close a descriptor number that has since been
    // given to something else.
    fd = -1;
  }
  live_ = false;
  listening_ = false;
  // A key still unanswered is given up while its connection exists.
  if (keyCall_ != nullptr) {
    dbus_pending_call_cancel(keyCall_);
    dbus_pending_call_unref(keyCall_);
    keyCall_ = nullptr;
  }
  if (connection_ != nullptr) {
    dbus_connection_remove_filter(connection_, &AtspiCall::signal, this);
    // The registry learns the application left when its connection closes.
    dbus_connection_unregister_object_path(connection_, kAtspiObjectPrefix);
    closeBus(connection_);
    connection_ = nullptr;
  }
  objects_.clear();
  index_.clear();
  pictureTaken_ = false;
  wanted_ = false;
  // Pictures, events and keys not yet sent are dropped, so a later start does not tell a new bus
  // about an old window.
  std::lock_guard<std::mutex> lock(mutex_);
  pendingObjects_.clear();
  pendingEvents_.clear();
  pending_ = false;
  keys_.clear();
}

void AtspiBridge::publish(std::vector<AtspiObject> objects, std::vector<AtspiEvent> events) {
  if (!live_) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Events of a picture not yet sent stay: they still tell what changed,
    // of the objects named by their paths, which outlive the picture.
    for (AtspiEvent& e : events) {
      // With three objects, an event for object 3 or -1 names nothing and is dropped.
      if (e.object < 0 || size_t(e.object) >= objects.size()) continue;
      // An index means something only within its own picture, so the path is stored in its place.
      // This must come before objects is moved away.
      pendingEvents_.emplace_back(std::move(e), objects[size_t(e.object)].path);
    }
    pendingObjects_ = std::move(objects);
    pending_ = true;
  }
  // Wakes a first question waiting in AtspiCall::handle; the byte below wakes the loop when it is
  // sleeping in poll. Either may be where the thread is.
  published_.notify_all();
  const char byte = 1;
  if (write(wakeFds_[1], &byte, 1) < 0) {
    // A full pipe already holds a wake.
  }
}

void AtspiBridge::sendPending() {
  std::vector<std::pair<AtspiEvent, std::string>> events;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!pending_) return;
    // Everything is moved out under the lock and sent after it is released, so publish does not
    // wait for the bus.
    objects_ = std::move(pendingObjects_);
    // A moved-from vector has no promised contents, so it is emptied explicitly.
    pendingObjects_.clear();
    events = std::move(pendingEvents_);
    pendingEvents_.clear();
    pending_ = false;
  }
  pictureTaken_ = true;
  index_.clear();
  // Rebuilt for each picture, as positions change: an event stored for a path at position 4 of an
  // older picture may find it at 2 here.
  for (size_t i = 0; i < objects_.size(); ++i) index_[objects_[i].path] = int(i);
  for (const auto& [e, path] : events) {
    auto found = index_.find(path);
    // The object left before its event was sent, so there is nothing to tell about.
    if (found == index_.end()) continue;
    const AtspiObject& o = objects_[size_t(found->second)];
    const bool window = e.kind == AtspiEvent::windowActivated || e.kind == AtspiEvent::windowDeactivated;
    const char* interface = e.kind == AtspiEvent::focus ? kEventFocus : window ? kEventWindow : kEventObject;
    const char* member = "Focus";
    std::string detail = e.detail;
    int detail1 = e.detail1;
    switch (e.kind) {
      case AtspiEvent::focus: break;
      case AtspiEvent::stateChanged: member = "StateChanged"; break;
      case AtspiEvent::nameChanged:
        member = "PropertyChange";
        detail = "accessible-name";
        break;
      case AtspiEvent::valueChanged:
        member = "PropertyChange";
        detail = "accessible-value";
        break;
      case AtspiEvent::childrenChanged:
        // The children were laid out anew: told as the last one added, which a screen reader reads them again on.
        member = "ChildrenChanged";
        detail = "add";
        // Index of the last child: three children give 2, none gives 0.
        detail1 = o.children.empty() ? 0 : int(o.children.size()) - 1;
        break;
      case AtspiEvent::caretMoved:
        member = "TextCaretMoved";
        // Taken from the newest picture, not the event, so moves that piled up report where the
        // caret is now.
        detail1 = o.caret;
        break;
      case AtspiEvent::textChanged: member = "TextChanged"; break;
      case AtspiEvent::windowActivated: member = "Activate"; break;
      case AtspiEvent::windowDeactivated: member = "Deactivate"; break;
    }
    DBusMessage* signal = dbus_message_new_signal(o.path.c_str(), interface, member);
    if (signal == nullptr) continue;
    DBusMessageIter it, v, props;
    dbus_message_iter_init_append(signal, &it);
    const std::string valid = validUtf8(detail);
    const char* d = valid.c_str();
    int32_t d1 = detail1, d2 = e.detail2;
    // The order of the appends is the signal's signature: detail text, two numbers, a variant,
    // then a dictionary of properties.
    dbus_message_iter_append_basic(&it, DBUS_TYPE_STRING, &d);
    dbus_message_iter_append_basic(&it, DBUS_TYPE_INT32, &d1);
    dbus_message_iter_append_basic(&it, DBUS_TYPE_INT32, &d2);
    if (e.kind == AtspiEvent::nameChanged || e.kind == AtspiEvent::textChanged) {
      // A name is read from the newest picture, but changed text comes from the event, since the
      // picture does not say which part changed.
      const std::string name = validUtf8(e.kind == AtspiEvent::nameChanged ? o.name : e.text);
      const char* n = name.c_str();
      // The signature given for a variant must match the one value put in it, so each branch opens
      // its own.
      dbus_message_iter_open_container(&it, DBUS_TYPE_VARIANT, "s", &v);
      dbus_message_iter_append_basic(&v, DBUS_TYPE_STRING, &n);
    } else if (e.kind == AtspiEvent::valueChanged) {
      const double current = o.current;
      dbus_message_iter_open_container(&it, DBUS_TYPE_VARIANT, "d", &v);
      dbus_message_iter_append_basic(&v, DBUS_TYPE_DOUBLE, &current);
    } else if (e.kind == AtspiEvent::childrenChanged) {
      dbus_message_iter_open_container(&it, DBUS_TYPE_VARIANT, "(so)", &v);
      // Children are positions in objects_. With none left, the null path fills the reference, as
      // the variant still needs one.
      appendRef(&v, busName_, o.children.empty() ? std::string(kAtspiNullPath) : objects_[size_t(o.children.back())].path);
    } else {
      const int32_t zero = 0;
      dbus_message_iter_open_container(&it, DBUS_TYPE_VARIANT, "i", &v);
      dbus_message_iter_append_basic(&v, DBUS_TYPE_INT32, &zero);
    }
    dbus_message_iter_close_container(&it, &v);
    // Opened and closed empty: the argument is part of the signature even with no properties to
    // give.
    dbus_message_iter_open_container(&it, DBUS_TYPE_ARRAY, "{sv}", &props);
    dbus_message_iter_close_container(&it, &props);
    dbus_connection_send(connection_, signal, nullptr);
    dbus_message_unref(signal);
  }
  dbus_connection_flush(connection_);
}

// Each pass dispatches, moves keys and then pictures along, flushes, and sleeps until the bus, the
// pipe or a key's deadline wakes it. It ends on stop or when the bus is gone.
void AtspiBridge::run() {
  int fd = -1;
  dbus_connection_get_unix_fd(connection_, &fd);
  while (!stopping_) {
    // Messages libdbus has already read no longer make the socket readable, so they must be
    // handled before poll or they would wait for the next traffic.
    while (dbus_connection_get_dispatch_status(connection_) == DBUS_DISPATCH_DATA_REMAINS)
      dbus_connection_dispatch(connection_);
    // A picture's events wait until screen readers heard the keys before it, so they read what the key did.
    if (keyHeard()) sendNextKey();
    // With two keys and a picture queued, the first pass sends key one, the next sends key two
    // once the first is answered or 1000 ms old, and the picture goes after the second.
    if (keyCall_ == nullptr) sendPending();
    // poll watches for input alone, so output must be written before sleeping.
    dbus_connection_flush(connection_);
    int waitMs = -1;
    if (keyCall_ != nullptr) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(keyDeadline_ -
                                                                              std::chrono::steady_clock::now());
      // With 250 ms left poll sleeps at most 250; a deadline already past gives 0, because a
      // negative wait would mean no limit.
      waitMs = left.count() > 0 ? int(left.count()) : 0;
    }
    pollfd fds[2] = {{fd, POLLIN, 0}, {wakeFds_[0], POLLIN, 0}};
    // An interrupted wait goes round again, which tests stopping_ first.
    if (poll(fds, 2, waitMs) < 0) continue;
    if (fds[1].revents & POLLIN) {
      char drain[64];
      // Several wakes are taken as one. The queues are looked at after the drain, on the next
      // pass, so nothing queued before a drained byte is missed.
      while (read(wakeFds_[0], drain, sizeof drain) > 0) {
      }
      if (stopping_) break;
    }
    // Hang-ups and errors are let through too, since the read is what reports a lost connection.
    // Its zero timeout keeps it from blocking.
    if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
      // A bus that went away leaves the window as it was, without a screen reader.
      if (!dbus_connection_read_write(connection_, 0)) break;
    }
  }
}

}  // namespace klshell
