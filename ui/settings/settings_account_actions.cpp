// What the account section's elements do, and the settings sheet's input
// while one of its confirm sheets is open.
#include "ui/account/account_surface.h"
#include "ui/settings/settings_sheet.h"

namespace klu {

// Clears what belongs to one visit of the section. Taking the current export count as the mark
// keeps earlier downloads from being announced again.
void SettingsSheet::resetAccountVisit() {
  confirmKind = AccountConfirm::None;
  accountRefreshed = false;
  lastAccountAction = 0;
  publicationsRequested = false;
  publishFromSheet = false;
  cancelLabel.clear();
  exportMark = account_state_block()->surface.exportCount;
}

// Returns true when the command belongs to this section. Sign-out and deletion only open a confirm
// sheet here; the work itself waits for confirmAction.
bool SettingsSheet::accountAction(const Element& el) {
  const AccountClient& c = account_state_block()->client;
  switch (el.command) {
    case kSheetSignIn:
      postEvent(kSheetEventCommand, "account.sign-in");
      return true;
    case kSheetNews:
      account_set_news(!c.account.news);
      break;
    case kSheetDeviceSignOut:
      // The tag is an index from the last layout and the device list may have shrunk since, so a
      // stale press is swallowed.
      if (el.tag < 0 || uint32_t(el.tag) >= c.deviceCount) return true;
      // Id and name are kept instead of the index, so the sheet still means the same device if the
      // list changes while it is open.
      pendingDeviceId = c.devices[el.tag].id;
      pendingDeviceName = c.devices[el.tag].name;
      confirmKind = AccountConfirm::SignOutDevice;
      confirmDestructive = false;
      focusId = 0;
      break;
    case kSheetDownload:
      account_export_data();
      break;
    case kSheetSignOut:
      confirmKind = AccountConfirm::SignOut;
      confirmDestructive = false;
      focusId = 0;
      break;
    case kSheetDelete:
      confirmKind = AccountConfirm::DeleteAccount;
      confirmDestructive = true;
      focusId = 0;
      break;
    case kSheetKeep:
      account_restore();
      break;
    case kSheetConfirmOk:
      confirmAction(true);
      return true;
    case kSheetGameMain:
    case kSheetGameMenu:
      publicationAction(el);
      break;
    default:
      return false;
  }
  relayout = redraw = 1;
  return true;
}

// While a confirm sheet is open only its own elements take the pointer.
bool SettingsSheet::confirmInput(const KLUEvent* e, bool* handled) {
  if (confirmKind == AccountConfirm::None) return false;
  if (e->type == kEventKeyDown && e->keyCode == kKeyEscape) {
    confirmAction(false);
    *handled = true;
    return true;
  }
  if (e->type == kEventScroll) {
    *handled = true;
    return true;
  }
  if (e->type == kEventPointerDown || e->type == kEventHover) {
    // Group 5 is what layoutConfirm gives its own elements. Anything else is swallowed, and the
    // hover is cleared so nothing beneath stays highlighted.
    const int hit = elements.hitTest(e->x, e->y, scrollY, touchNow() ? 6 : 0);
    if (hit < 0 || elements[unsigned(hit)].group != 5) {
      if (hoverId) {
        hoverId = 0;
        redraw = 1;
      }
      *handled = true;
      return true;
    }
  }
  return false;
}

}  // namespace klu
