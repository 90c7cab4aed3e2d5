// The window's side of the accessibility bus: a connection of its own,
// registered with the bus's registry as an application, whose objects are the
// last picture the window published. A thread of its own answers screen
// readers from that picture, so they never wait for a frame; what they ask
// to be done goes to the window's thread. Without a bus, nothing runs.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "shells/platform/access/atspi_objects.h"
#include "shells/platform/devices/desktop_key.h"

struct DBusConnection;
struct DBusPendingCall;

namespace klshell {

class AtspiBridge {
 public:
  // Runs a job on the window's thread; any thread may call it.
  using Post = std::function<void(std::function<void()>)>;
  // Carries out one request on the window's thread; whether the core did it.
  using Perform = std::function<bool(const AtspiRequest&)>;

  AtspiBridge() = default;
  ~AtspiBridge() { stop(); }
  AtspiBridge(const AtspiBridge&) = delete;
  AtspiBridge& operator=(const AtspiBridge&) = delete;

  // Finds the bus on a thread of its own, registers the application named
  // `appName` there and answers; without a bus the thread ends and nothing
  // runs. `refresh` is posted when a screen reader asks before any picture
  // was published. False only when the thread cannot be made.
  bool start(const std::string& appName, Post post, Perform perform, std::function<void()> refresh, int timeoutMs);
  void stop();
  // Registered with the accessibility bus and answering.
  bool running() const { return live_.load(); }
  // A screen reader asked something of the application: from now on the
  // window keeps the picture fresh after every frame.
  bool wanted() const { return wanted_.load(); }
  // The new picture of the window's objects (objects[0] is the application)
  // and what changed since the last one; the bus hears the events after the
  // picture is in place.
  void publish(std::vector<AtspiObject> objects, std::vector<AtspiEvent> events);
  // A key went down or up in the window: the registry passes it to screen
  // readers before any later picture's events are sent, so a screen reader
  // knows which key moved the caret. Any thread may call it.
  void notifyKey(const DesktopKey& key, bool down);
  // A screen reader listens for the application's events (it may not have asked anything yet).
  bool listening() const { return listening_.load(); }

 private:
  void run();
  void sendPending();
  bool connect(int timeoutMs);
  bool embed(int timeoutMs);
  // Asks the registry whether screen readers listen, and hears when one starts to.
  void watchListeners(int timeoutMs);
  void startListening();
  // Whether the last key was heard (or waited for long enough); then the next one goes.
  bool keyHeard();
  void sendNextKey();
  friend struct AtspiCall;

  DBusConnection* connection_ = nullptr;
  std::string busName_;
  std::string appName_;
  std::string registryName_, registryPath_;  // the desktop the application is embedded in
  Post post_;
  Perform perform_;
  std::function<void()> refresh_;
  std::thread thread_;
  int wakeFds_[2] = {-1, -1};
  std::atomic<bool> stopping_{false};
  std::atomic<bool> wanted_{false};
  std::atomic<bool> live_{false};
  std::atomic<bool> listening_{false};
  DBusPendingCall* keyCall_ = nullptr;  // the registry passing a key on, on the bridge's thread
  std::chrono::steady_clock::time_point keyDeadline_;

  std::mutex mutex_;
  std::condition_variable published_;
  std::vector<AtspiObject> objects_;  // answered from, on the bridge's thread
  std::unordered_map<std::string, int> index_;
  int applicationId_ = 0;  // the registry's number for the application
  bool pictureTaken_ = false;         // a picture was published at least once
  std::vector<AtspiObject> pendingObjects_;
  std::vector<std::pair<AtspiEvent, std::string>> pendingEvents_;  // with the object's path
  bool pending_ = false;
  std::vector<std::pair<DesktopKey, bool>> keys_;  // not yet passed on, with whether each went down
};

}  // namespace klshell
