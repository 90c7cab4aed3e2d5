// The updater's dialogs, all titled "Software Update" with fixed English
// texts, as records a window shows through its drawn sheet: the consent
// question, the offer with its release notes, the up-to-date note, the
// messages with their details and the progress of a check or download. The
// window shows them without waiting and hands the answer back on its thread.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "shells/desktop/updates/appcast_reader.h"

namespace klshell::updates {

enum class DialogIcon : int { none = 0, information = 1, warning = 2, error = 3 };
enum class DialogBar : int { none = 0, determinate = 1, marquee = 2 };

struct DialogButton {
  int id;
  std::string label;
};

struct Dialog {
  DialogIcon icon = DialogIcon::none;
  std::string title = "Software Update";
  std::string instruction, content;
  std::string expanded;  // empty: no area to open
  std::string expandLabel, collapseLabel;
  bool startExpanded = false;
  std::string verification;  // empty: no check box
  bool checked = false;
  bool cancellable = true;  // Escape and closing answer button 2
  DialogBar bar = DialogBar::none;
  std::vector<DialogButton> buttons;  // the first is the default
};

// Button ids the dialogs use.
enum DialogButtonId : int {
  kButtonClosed = 2,
  kButtonInstall = 100,  // also "Check Automatically"
  kButtonLater = 101,    // also "Don't Check"
  kButtonSkip = 102,
  kButtonOk = 1,
};

// The pressed button (kButtonClosed for Escape) and the check box's last state.
using DialogDone = std::function<void(int button, bool checked)>;

// The window the updater shows its dialogs over.
class UpdateHost {
 public:
  virtual ~UpdateHost() = default;
  // Shows the dialog without waiting; `done` runs on the window thread once it
  // is answered. False when the window can show none.
  virtual bool showDialog(const Dialog& dialog, DialogDone done) = 0;
  // The shown dialog's determinate bar, 0 to 1000.
  virtual void setDialogProgress(int permille) = 0;
  // Answers the shown dialog as if that button were pressed.
  virtual void pressDialog(int button) = 0;
  // Runs `job` on the window thread; any thread may call it.
  virtual bool post(std::function<void()> job) = 0;
  // The application window closes as if the person quit it.
  virtual void closeApplication() = 0;
};

Dialog consentDialog();
// The offer of an item to a person who has `version`; automatic offers have Skip This Version.
Dialog offerDialog(const Item& item, const std::string& version, bool automatic, bool boxTicked);
Dialog upToDateDialog(const std::string& version, bool boxTicked);
Dialog messageDialog(DialogIcon icon, const std::string& instruction, const std::string& content,
                     const std::string& details);
Dialog progressDialog(const std::string& text, bool marquee);

inline constexpr const char* kVerification = "Check for updates automatically";

}  // namespace klshell::updates
