// The window's accessibility: the window's content offered to screen
// readers on the accessibility bus. Nothing is read or sent until a screen
// reader asks; from then on every frame the window shows is pictured afresh
// with what changed, and the screen reader's requests reach the core.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "shells/desktop/access/access_tree.h"
#include "shells/platform/access/atspi_bridge.h"

namespace klshell {

// What the module asks of the window, on the window's thread.
struct AccessHost {
  std::function<AccessWindow()> window;
  // The contexts the window shows now, the workspace first.
  std::function<std::vector<AccessContext>()> contexts;
  // Runs a job on the window's thread; any thread may call it.
  std::function<bool(std::function<void()>)> post;
  // A request changed the content: the window draws a frame.
  std::function<void()> changed;
};

class AccessModule {
 public:
  explicit AccessModule(AccessHost host);
  ~AccessModule() { shutdown(); }
  AccessModule(const AccessModule&) = delete;
  AccessModule& operator=(const AccessModule&) = delete;

  // Looks for the accessibility bus without waiting for it.
  void start();
  // After each frame and each tick of the window's timer.
  void afterFrame();
  // A key went down or up in the window: screen readers hear it.
  void key(const DesktopKey& key, bool down) { bridge_.notifyKey(key, down); }
  void shutdown();

 private:
  void publish();
  AccessHost host_;
  AccessTree tree_;
  AtspiBridge bridge_;
  bool pictured_ = false;  // the window was pictured for the bus at least once
  // Jobs posted to the window's thread run only while the module lives.
  std::shared_ptr<AccessModule*> self_;
};

}  // namespace klshell
