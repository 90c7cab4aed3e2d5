#include "shells/desktop/access/access_module.h"

#include <utility>

namespace klshell {

namespace {
// How long the bus may take to answer when the window looks for it.
constexpr int kBusTimeoutMs = 3000;
}  // namespace

AccessModule::AccessModule(AccessHost host) : host_(std::move(host)), self_(std::make_shared<AccessModule*>(this)) {}

void AccessModule::start() {
  std::weak_ptr<AccessModule*> self = self_;
  // A job reaches the window's thread only while the module lives there.
  AtspiBridge::Post post = [post = host_.post, self](std::function<void()> job) {
    if (!post) return;
    post([self, job = std::move(job)] {
      if (self.lock()) job();
    });
  };
  auto perform = [this](const AtspiRequest& request) {
    if (!tree_.perform(request)) return false;
    publish();
    if (host_.changed) host_.changed();
    return true;
  };
  bridge_.start("Kelto", std::move(post), perform, [this] { publish(); }, kBusTimeoutMs);
}

void AccessModule::afterFrame() {
  if (bridge_.running() && bridge_.wanted()) publish();
}

void AccessModule::publish() {
  if (!bridge_.running() || !host_.window || !host_.contexts) return;
  tree_.setContexts(host_.contexts());
  const AccessWindow window = host_.window();
  std::vector<AtspiEvent> events;
  if (!pictured_ && bridge_.listening()) {
    // A screen reader that was listening before the window opened hears it come to the front, with its focus.
    tree_.picture(window, &events);
    tree_.forgetFront();
    events.clear();
  }
  pictured_ = true;
  std::vector<AtspiObject> objects = tree_.picture(window, &events);
  bridge_.publish(std::move(objects), std::move(events));
}

void AccessModule::shutdown() {
  bridge_.stop();
  tree_.clear();
  pictured_ = false;
}

}  // namespace klshell
