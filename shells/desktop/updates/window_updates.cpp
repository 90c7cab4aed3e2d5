/*
 * Runs the updater for one window: the start-up check, the check a person asks for, the offer, the
 * download and the hand-over to the installer. Network work goes to threads that use a copy of the
 * configuration and post their end back through the host, where results are read, dialogs shown
 * and preferences written. Callbacks hold a weak pointer to alive_ and do nothing once the object
 * is gone. A verified download is only noted as pending and the application asked to close;
 * installPending is what starts it. The host must outlive the threads, since they post to it.
 */
#include "shells/desktop/updates/window_updates.h"

#include <atomic>
#include <ctime>

#include "shells/desktop/updates/update_build.h"
#include "ui/c_interface/workspace/klu_chrome.h"

namespace klshell {
namespace {

using namespace updates;

// The id the updater presses on its own progress dialog when the work ends.
constexpr int kWorkFinished = 1000;

int64_t nowUnix() { return int64_t(std::time(nullptr)); }

// True for kinds 1 to 4; kCheckNotHere (0) and kCheckNetwork (5) are left out, so they do not move
// the last check time.
bool reachedServer(int kind) { return kind >= kCheckCurrent && kind <= kCheckNotAFeed; }

std::string supportSentence() {
  return std::string("Try again later; if this keeps happening, write to ") + kSupportAddress + ".";
}

}  // namespace

// One piece of background work with its progress dialog. jobs_ owns it until jobEnded, even after
// a cancel, because the worker still uses progress. The worker touches no other field, so only
// progress needs to be atomic.
struct WindowUpdates::Job {
  Progress progress;
  std::thread worker;
  bool marquee = false;
  bool shown = false;      // its dialog is up
  bool cancelled = false;  // the person closed its dialog; its result is dropped
  std::function<void(bool finished)> done;
};

WindowUpdates::WindowUpdates(PrefsStore* prefs) : WindowUpdates(prefs, defaultConfig()) {}

WindowUpdates::WindowUpdates(PrefsStore* prefs, const Config& config)
    : prefs_(prefs), config_(config), enabled_(isConfigured(config)), alive_(std::make_shared<WindowUpdates*>(this)) {}

WindowUpdates::~WindowUpdates() {
  // Order matters: with alive_ gone first, ends and answers that arrive later find no object. The
  // threads are then joined because they use memory owned here: the start-up check writes
  // launchResult_ and each worker uses its Job's progress. The start-up check has no cancel flag,
  // so its fetch is waited out.
  alive_.reset();
  if (checkThread_.joinable()) checkThread_.join();
  for (const std::unique_ptr<Job>& job : jobs_) {
    job->progress.cancel.exchange(true);
    if (job->worker.joinable()) job->worker.join();
  }
}

void WindowUpdates::attachChrome(KLUChrome* chrome) const {
  if (chrome) klu_chrome_set_updates(chrome, enabled_ ? 1 : 0);
}

void WindowUpdates::tellChanged() {
  if (changed) changed();
}

bool WindowUpdates::boxTicked() const { return readState(prefs_).automatic == 1; }

void WindowUpdates::storeBox(bool ticked) {
  // A person who had not answered and leaves the box clear says "off".
  if (ticked != boxTicked()) setAutomatic(prefs_, ticked);
}

void WindowUpdates::onLaunch() {
  if (!enabled_) return;
  removeOldInstallers(config_);
  switch (noteLaunch(config_, prefs_, nowUnix())) {
    case kLaunchAsk: {
      std::weak_ptr<WindowUpdates*> weak = alive_;
      auto answered = [weak](int button, bool) {
        auto alive = weak.lock();
        if (!alive || (button != kButtonInstall && button != kButtonLater)) return;
        WindowUpdates* self = *alive;
        setAutomatic(self->prefs_, button == kButtonInstall);
        // A yes checks at once, whenever the last check was.
        if (button == kButtonInstall) self->startLaunchCheck();
        self->tellChanged();
      };
      if (host) host->showDialog(consentDialog(), answered);
      return;
    }
    case kLaunchCheckDue:
      startLaunchCheck();
      return;
    default:
      return;
  }
}

void WindowUpdates::startLaunchCheck() {
  // One start-up check at a time; a thread that has ended but is not yet joined still counts.
  // Without a host there is nothing to post the end to.
  if (checkThread_.joinable() || host == nullptr) return;
  launchPending_ = true;
  checking_ = true;
  tellChanged();
  std::weak_ptr<WindowUpdates*> weak = alive_;
  UpdateHost* window = host;
  // The thread gets its own copy, so it does not read config_. The one member it writes is
  // launchResult_, which is read only after the thread is joined.
  const Config config = config_;
  checkThread_ = std::thread([this, weak, window, config] {
    std::unique_ptr<Transport> transport = makeTransport();
    launchResult_ = checkFeed(config, *transport, nullptr);
    window->post([weak] {
      if (auto alive = weak.lock()) (*alive)->finishLaunchCheck();
    });
  });
}

void WindowUpdates::finishLaunchCheck() {
  // The thread posts as its last step, so this wait is short, and after it launchResult_ is
  // complete.
  if (checkThread_.joinable()) checkThread_.join();
  // Check for Updates took over meanwhile: its own result is shown instead.
  if (!launchPending_) return;
  launchPending_ = false;
  const CheckResult result = launchResult_;
  // A failed check leaves the next start due.
  if (reachedServer(result.kind)) setLastCheck(prefs_, nowUnix());
  checking_ = false;
  tellChanged();
  // Every other outcome of the background check is silent.
  if (result.kind == kCheckOffered && isNotSkipped(prefs_, result.item)) offer(result.item, true);
}

void WindowUpdates::checkNow() {
  if (!enabled_) {
    showMessage(DialogIcon::information, "This copy of Kelto doesn\xE2\x80\x99t check for updates",
                std::string("Development builds don\xE2\x80\x99t update themselves. Kelto from ") + kMakerSite +
                    " does.",
                "");
    return;
  }
  // A start-up check still running is waited for, and its result dropped.
  if (checkThread_.joinable()) checkThread_.join();
  // The finishLaunchCheck that the start-up thread posted will see this and return without showing
  // or storing anything.
  launchPending_ = false;
  checking_ = true;
  tellChanged();
  // Shared by the work, which fills it, and the end callback. After a cancel the worker may still
  // be writing, so the callback reads it only when finished is true.
  auto result = std::make_shared<CheckResult>();
  const Config config = config_;
  std::weak_ptr<WindowUpdates*> weak = alive_;
  runWithProgress(
      "Checking for updates\xE2\x80\xA6", true,
      [result, config](Progress& progress) {
        std::unique_ptr<Transport> transport = makeTransport();
        *result = checkFeed(config, *transport, &progress);
      },
      [weak, result](bool finished) {
        auto alive = weak.lock();
        if (!alive) return;
        WindowUpdates* self = *alive;
        if (finished && reachedServer(result->kind)) setLastCheck(self->prefs_, nowUnix());
        self->checking_ = false;
        self->tellChanged();
        if (!finished) return;
        switch (result->kind) {
          case kCheckCurrent:
            self->showUpToDate(self->config_.version);
            break;
          case kCheckOffered:
            // Asked for, a skipped build is offered all the same.
            self->offer(result->item, false);
            break;
          case kCheckFeedRefused:
          case kCheckNotAFeed:
            self->showMessage(DialogIcon::warning, "The update information could not be verified",
                              "Nothing was downloaded. " + supportSentence(), result->message);
            break;
          default:
            self->showMessage(DialogIcon::warning, "Kelto couldn\xE2\x80\x99t check for updates",
                              "The update server didn\xE2\x80\x99t answer. Check the connection and try again later.",
                              result->message);
            break;
        }
      });
}

// The box is stored before done runs, whichever button was pressed, so closing the offer can
// change the setting too. Without a host the result is false and done is not called.
bool WindowUpdates::showOffer(const Item& item, bool automatic, std::function<void(int button)> done) {
  if (host == nullptr) return false;
  std::weak_ptr<WindowUpdates*> weak = alive_;
  return host->showDialog(offerDialog(item, config_.version, automatic, boxTicked()),
                          [weak, done](int button, bool ticked) {
                            auto alive = weak.lock();
                            if (!alive) return;
                            (*alive)->storeBox(ticked);
                            if (done) done(button);
                          });
}

// Takes an offer through to a kept installer. Skip stores the build, Install starts the download,
// and any other answer only dismisses the offer, so a later check can make it again.
void WindowUpdates::offer(const Item& item, bool automatic) {
  std::weak_ptr<WindowUpdates*> weak = alive_;
  showOffer(item, automatic, [weak, item](int button) {
    auto alive = weak.lock();
    if (!alive) return;
    WindowUpdates* self = *alive;
    if (button == kButtonSkip) {
      skipVersion(self->prefs_, item);
      return;
    }
    if (button != kButtonInstall) return;
    auto result = std::make_shared<DownloadResult>();
    const Config config = self->config_;
    self->runWithProgress(
        "Downloading Kelto " + item.shortVersion + "\xE2\x80\xA6", false,
        [result, config, item](Progress& progress) {
          std::unique_ptr<Transport> transport = makeTransport();
          *result = downloadInstaller(config, item, *transport, &progress);
        },
        [weak, result, item](bool finished) {
          auto alive = weak.lock();
          // Cancelled: nothing is said, and a file the work still kept stays in the folder.
          if (!alive || !finished) return;
          WindowUpdates* self = *alive;
          switch (result->kind) {
            case kDownloadVerified:
              self->pendingItem_ = item;
              self->pendingInstaller_ = result->path;
              // The window closes as if the person quit, and starts the installer on its way out.
              if (self->host) self->host->closeApplication();
              break;
            case kDownloadDisk:
              self->showMessage(DialogIcon::warning, "The update couldn\xE2\x80\x99t be saved",
                                "There may be no room left on the disk.", result->message);
              break;
            case kDownloadNetwork:
              self->showMessage(DialogIcon::warning, "The update couldn\xE2\x80\x99t be downloaded",
                                "Check the connection and try again later.", result->message);
              break;
            default:
              self->showMessage(DialogIcon::error, "The update could not be verified",
                                "The downloaded file is not the one Tolvane signed, so Kelto did not keep it. " +
                                    supportSentence(),
                                result->message);
              break;
          }
        });
  });
}

void WindowUpdates::showUpToDate(const std::string& version) {
  if (host == nullptr) return;
  std::weak_ptr<WindowUpdates*> weak = alive_;
  host->showDialog(upToDateDialog(version, boxTicked()), [weak](int, bool ticked) {
    if (auto alive = weak.lock()) {
      (*alive)->storeBox(ticked);
      (*alive)->tellChanged();
    }
  });
}

void WindowUpdates::showMessage(DialogIcon icon, const std::string& instruction, const std::string& content,
                                const std::string& details) {
  if (host) host->showDialog(messageDialog(icon, instruction, content, details), nullptr);
}

// Returns true when nothing was pending or the installer started, and false after a failed start.
// The path is cleared before the launch, so a failed one is not retried: the next call finds
// nothing pending and returns true.
bool WindowUpdates::installPending() {
  if (pendingInstaller_.empty()) return true;
  const std::string path = pendingInstaller_;
  pendingInstaller_.clear();
  std::string commandLine;
  switch (launchInstaller(config_, pendingItem_, path, &commandLine, nullptr)) {
    case kLaunchStarted:
      return true;
    case kLaunchRefused:
      showMessage(DialogIcon::warning, "The update couldn\xE2\x80\x99t be started",
                  "The installer changed after it was downloaded, so Kelto did not start it.", "");
      return false;
    default:
      showMessage(DialogIcon::warning, "The update couldn\xE2\x80\x99t be started",
                  "Linux did not start the installer. Try Help \xE2\x80\xBA Check for Updates\xE2\x80\xA6 again.", "");
      return false;
  }
}

void WindowUpdates::dropPending() { pendingInstaller_.clear(); }

void WindowUpdates::describeSettings(const std::function<void(const char*, const char*)>& write) const {
  const auto [automatic, checked] = settingsSummary(config_, prefs_);
  // When updates are not configured this value is empty and is written all the same. The pointers
  // last only as long as the local strings, so write must copy what it keeps.
  write("updates-auto", automatic.c_str());
  // Without an updater the settings sheet shows no Updates row.
  if (automatic.empty()) return;
  write("updates-checked", checked.c_str());
  write("updates-checking", checking_ ? "1" : "0");
}

bool WindowUpdates::handleCommand(const std::string& id) {
  if (!enabled_) return false;
  // The command counts as handled even when nothing starts. checking_ is set during the start-up
  // check too, so the command does not interrupt that one.
  if (id == "updates.check-now") {
    // A running check is not started twice.
    if (!checking_) checkNow();
    return true;
  }
  if (applySettingCommand(config_, prefs_, id)) {
    tellChanged();
    return true;
  }
  return false;
}

void WindowUpdates::tick() {
  if (shownJob_ == nullptr || shownJob_->marquee || host == nullptr) return;
  const uint64_t total = shownJob_->progress.total.load();
  if (total == 0) return;
  // The two counters are separate atomics and need not match at a given moment, so the cap keeps
  // the bar within 1000. As an example, 512000 of 2048000 bytes gives 250.
  const uint64_t received = std::min(shownJob_->progress.received.load(), total);
  host->setDialogProgress(int(received * 1000 / total));
}

// Runs work on its own thread under a progress dialog and calls done at most once: with true from
// jobEnded, or with false as soon as the person closes the dialog, when the worker may still be
// running. If the host cannot show the dialog, the work goes on and done still hears of its end.
void WindowUpdates::runWithProgress(const std::string& text, bool marquee, std::function<void(Progress&)> work,
                                    std::function<void(bool finished)> done) {
  if (host == nullptr) {
    // No window to show the dialog over: the work runs to its end here.
    Progress progress;
    work(progress);
    if (done) done(true);
    return;
  }
  // Each Job has its own allocation, so the raw pointer held by the worker and the callbacks stays
  // valid when jobs_ grows.
  jobs_.push_back(std::make_unique<Job>());
  Job* job = jobs_.back().get();
  job->marquee = marquee;
  job->done = std::move(done);
  std::weak_ptr<WindowUpdates*> weak = alive_;
  UpdateHost* window = host;
  job->worker = std::thread([job, work, weak, window] {
    work(job->progress);
    window->post([weak, job] {
      if (auto alive = weak.lock()) (*alive)->jobEnded(job);
    });
  });
  job->shown = host->showDialog(progressDialog(text, marquee), [weak, job](int button, bool) {
    auto alive = weak.lock();
    // jobEnded presses kWorkFinished itself; returning here keeps a finished job from being
    // treated as cancelled.
    if (!alive || button == kWorkFinished) return;
    WindowUpdates* self = *alive;
    // Closed before the work ended: the fetch is told to stop, and nothing is shown.
    job->progress.cancel.exchange(true);
    job->cancelled = true;
    job->shown = false;
    if (self->shownJob_ == job) self->shownJob_ = nullptr;
    if (job->done) job->done(false);
  });
  if (job->shown) shownJob_ = job;
}

void WindowUpdates::jobEnded(Job* job) {
  if (job->worker.joinable()) job->worker.join();
  // The Job leaves jobs_ before any callback runs, since done may lead to a new job being added
  // there. owned keeps it alive to the end of this method and frees it on every return.
  std::unique_ptr<Job> owned;
  for (auto it = jobs_.begin(); it != jobs_.end(); ++it) {
    if (it->get() == job) {
      owned = std::move(*it);
      jobs_.erase(it);
      break;
    }
  }
  if (!owned || owned->cancelled) return;
  if (shownJob_ == job) shownJob_ = nullptr;
  if (owned->shown && host) {
    if (!owned->marquee) host->setDialogProgress(1000);
    // The progress dialog is answered first, so that a dialog shown by done does not meet it still
    // open.
    host->pressDialog(kWorkFinished);
  }
  if (owned->done) owned->done(true);
}

}  // namespace klshell
