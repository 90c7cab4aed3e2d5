// The application window's software-update client: it asks once whether to
// check automatically, checks the feed in the background once a day, offers
// a newer version, downloads and proves its installer under a progress
// dialog, and starts the installer when the window closes. It also answers
// Check for Updates and the settings rows and commands. Every member runs on
// the window thread; a check or download runs on a thread of its own and is
// handed back through the host's post. The dialogs never wait: each step
// goes on from the answer of the one before.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "shells/desktop/updates/update_client.h"
#include "shells/desktop/updates/update_dialogs.h"
#include "shells/desktop/updates/update_state.h"

struct KLUChrome;

namespace klshell {

class PrefsStore;

class WindowUpdates {
 public:
  // The build's configuration (with the environment's feed and key when set).
  explicit WindowUpdates(PrefsStore* prefs);
  WindowUpdates(PrefsStore* prefs, const updates::Config& config);
  ~WindowUpdates();
  WindowUpdates(const WindowUpdates&) = delete;
  WindowUpdates& operator=(const WindowUpdates&) = delete;

  // Called when a check starts or ends and after a settings command.
  std::function<void()> changed;
  // The window the dialogs show over and the work is posted to; null shows none.
  updates::UpdateHost* host = nullptr;

  bool enabled() const { return enabled_; }
  bool checking() const { return checking_; }
  const updates::Config& config() const { return config_; }
  // The chrome shows Check for Updates only while the updater is enabled.
  void attachChrome(KLUChrome* chrome) const;

  // The start-up step: old installers removed, the consent asked on the
  // second start, and the daily check started in the background when due.
  void onLaunch();
  // The background check's result taken, and its offer shown.
  void finishLaunchCheck();
  // Help › Check for Updates….
  void checkNow();
  // Offers the item and downloads it once the person accepts.
  void offer(const updates::Item& item, bool automatic);
  // The offer dialog alone; `done` gets the pressed button (2 closed). False when it cannot be shown.
  bool showOffer(const updates::Item& item, bool automatic, std::function<void(int button)> done);
  // The window is about to close: starts a proven installer waiting for it.
  // False when the window must stay open (the installer changed or did not start).
  bool installPending();
  // The quit was cancelled: the waiting installer is let go (its file stays).
  void dropPending();
  bool installerWaiting() const { return !pendingInstaller_.empty(); }
  // "updates-auto", then "updates-checked" and "updates-checking" when enabled.
  void describeSettings(const std::function<void(const char* key, const char* value)>& write) const;
  // "updates.check-now", "updates.auto:on" and "updates.auto:off"; true when it was the updater's.
  bool handleCommand(const std::string& id);
  // The progress dialog's bar follows the download; the window calls this on its timer.
  void tick();

 private:
  struct Job;
  void runWithProgress(const std::string& text, bool marquee, std::function<void(updates::Progress&)> work,
                       std::function<void(bool finished)> done);
  void jobEnded(Job* job);
  void showMessage(updates::DialogIcon icon, const std::string& instruction, const std::string& content,
                   const std::string& details);
  void showUpToDate(const std::string& version);
  // The verification box's final state stored when it differs from the record.
  void storeBox(bool ticked);
  bool boxTicked() const;
  void startLaunchCheck();
  void tellChanged();

  PrefsStore* prefs_;
  updates::Config config_;
  bool enabled_ = false;
  std::thread checkThread_;
  bool launchPending_ = false;
  bool checking_ = false;
  updates::CheckResult launchResult_;
  updates::Item pendingItem_;
  std::string pendingInstaller_;
  std::vector<std::unique_ptr<Job>> jobs_;
  Job* shownJob_ = nullptr;  // the job whose progress dialog shows
  // Work posted to the window thread runs only while the updater lives.
  std::shared_ptr<WindowUpdates*> alive_;
};

}  // namespace klshell
