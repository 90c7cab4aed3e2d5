/*
 * Fills in plain Dialog records and returns them by value; nothing is shown or remembered here.
 * Each builder sets only what differs from the struct's defaults, so the title stays "Software
 * Update". The record goes to UpdateHost::showDialog, whose answer is a button id, and the order
 * of the buttons matters because the first is the default.
 */
#include "shells/desktop/updates/update_dialogs.h"

namespace klshell::updates {

Dialog consentDialog() {
  Dialog d;
  d.instruction = "Check for updates automatically?";
  d.content =
      "Kelto can look for a new version once a day and tell you when there is one. Nothing is downloaded until you "
      "say so. You can change this in Help \xE2\x80\xBA Check for Updates\xE2\x80\xA6.";
  d.buttons = {{kButtonInstall, "Check Automatically"}, {kButtonLater, "Don\xE2\x80\x99t Check"}};
  // The person must choose: no Escape, no close.
  d.cancellable = false;
  return d;
}

Dialog offerDialog(const Item& item, const std::string& version, bool automatic, bool boxTicked) {
  Dialog d;
  d.icon = DialogIcon::information;
  d.instruction = "Kelto " + item.shortVersion + " is available";
  d.content = "You have Kelto " + version + ". Kelto saves your work, closes, installs it and opens again.";
  d.expanded = releaseNotesText(item.description);
  d.expandLabel = "What\xE2\x80\x99s new";
  d.collapseLabel = "Hide what\xE2\x80\x99s new";
  d.startExpanded = true;
  d.verification = kVerification;
  d.checked = boxTicked;
  d.buttons = {{kButtonInstall, "Install and Relaunch"}, {kButtonLater, "Remind Me Later"}};
  // An offer the person asked for has just the two buttons above, with no way to skip the version.
  if (automatic) d.buttons.push_back({kButtonSkip, "Skip This Version"});
  return d;
}

Dialog upToDateDialog(const std::string& version, bool boxTicked) {
  Dialog d;
  d.icon = DialogIcon::information;
  d.instruction = "You\xE2\x80\x99re up to date";
  d.content = "Kelto " + version + " is the newest version.";
  d.verification = kVerification;
  d.checked = boxTicked;
  d.buttons = {{kButtonOk, "OK"}};
  return d;
}

Dialog messageDialog(DialogIcon icon, const std::string& instruction, const std::string& content,
                     const std::string& details) {
  Dialog d;
  d.icon = icon;
  d.instruction = instruction;
  d.content = content;
  // Empty details leave no area to open, so the two labels below then have no effect.
  d.expanded = details;
  d.expandLabel = "Show details";
  d.collapseLabel = "Hide details";
  d.buttons = {{kButtonOk, "OK"}};
  return d;
}

Dialog progressDialog(const std::string& text, bool marquee) {
  Dialog d;
  d.instruction = text;
  d.bar = marquee ? DialogBar::marquee : DialogBar::determinate;
  // The id is the one Escape and closing answer with, so the caller handles all of them as one
  // cancel.
  d.buttons = {{kButtonClosed, "Cancel"}};
  return d;
}

}  // namespace klshell::updates
