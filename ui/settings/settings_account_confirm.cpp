// The account section's confirm sheets: a panel over the settings sheet
// with a title, paragraphs and OK and Cancel, before this device or another
// is signed out, the account deleted or a game unpublished, and when the
// person reads why a game was taken down; and what OK and Cancel do.
#include <algorithm>
#include <cmath>

#include "support/l10n/l10n.h"
#include "ui/account/account_surface.h"
#include "ui/paint/painter.h"
#include "ui/paint/text_wrapping.h"
#include "ui/publish/publish_client.h"
#include "ui/settings/settings_sheet.h"
#include "ui/settings/settings_texts.h"
#include "ui/theme/ui_fonts.h"

namespace klu {
namespace {

// Looks the game up by id on every use, as it may leave the list while its sheet is open; null
// means it is gone. Use the pointer at once and keep only the id.
const publish::Publication* pendingPublication(const std::string& id) {
  for (const publish::Publication& p : publish::publications())
    if (p.id == id) return &p;
  return nullptr;
}

}  // namespace

// Lays the panel out as if its top were 0, then moves everything down once the wrapped text has
// settled its height. A null okLabel leaves Cancel as the only button, and a nonzero okState shows
// OK disabled.
void SettingsSheet::layoutConfirm(const std::string& title, const std::vector<std::string>& paragraphs,
                                  const char* okLabel, const char* idPrefix, bool bullets, int okState) {
  Painter p(nullptr, theme, measure, touch != 0);
  const float H = uiMetrics(touch)[0];
  const FontSpec f1 = uiFont(1, touch), f3 = uiFont(3, touch);
  const TextMetrics ag1 = p.measureString(f1, "Ag"), ag3 = p.measureString(f3, "Ag");
  const float L1 = ag1.ascent + ag1.descent, L3 = ag3.ascent + ag3.descent;
  // Leaves at least 16 on either side and stops growing at 440: a width of 400 gives N 368 at x0
  // 16, a width of 800 gives 440 at 180.
  const float N = std::min(width - 32, 440.0f), x0 = std::floor((width - N) / 2);
  const size_t panel = addItem(kItemModal, "", x0, 0, x0 + N);
  items[panel].layer = 2;
  // Items from here on are the panel's contents. The loop at the end moves just these, while the
  // panel, added before them, gets its bounds directly.
  const size_t first = items.size();
  float F = 24;
  uint32_t starts[24], lengths[24];
  unsigned n = wrapLines(p, f1, title.c_str(), N - 48, starts, lengths, 4);
  for (unsigned i = 0; i < n; ++i) {
    addItem(kItemLargeText, title.substr(starts[i], lengths[i]), x0 + 24, F + ag1.ascent, x0 + N - 24);
    // Title lines are 2 apart, and the last one leaves 8 before the first paragraph.
    F += i + 1 < n ? L1 + 2 : L1 + 8;
  }
  std::string description = title;
  for (const std::string& paragraph : paragraphs) {
    // Bulleted paragraphs wrap 8 narrower to leave room for the mark, which only the first line of
    // each carries in its style.
    n = wrapLines(p, f3, paragraph.c_str(), N - 48 - (bullets ? 8 : 0), starts, lengths, 24);
    for (unsigned i = 0; i < n; ++i) {
      const size_t at = addItem(kItemPlainText, paragraph.substr(starts[i], lengths[i]), x0 + 24,
                                F + float(i) * (L3 + 3) + ag3.ascent, x0 + N - 24);
      items[at].style = bullets && i == 0 ? 1 : 0;
    }
    F += float(n) * (L3 + 3) + 8;
    description += " " + paragraph;
  }
  F += 10;
  const char* cancel = cancelLabel.empty() ? sheetText("Cancel") : cancelLabel.c_str();
  const float okW = okLabel ? std::ceil(p.buttonWidth(confirmDestructive ? 3 : 0, okLabel, false, false)) : 0;
  const float cancelW = std::ceil(p.buttonWidth(1, cancel, false, false));
  // Added before its height is known, so its rectangle is filled in at the end. It has to exist by
  // now because the buttons are added as its children.
  const int container = elements.add(-1, 15, idPrefix, title.c_str(), x0, 0, x0 + N, 0, 0);
  elements[container].flags = kElementModal;
  // confirmInput lets presses and hovers through only for this group, so each element of the sheet
  // must carry it.
  elements[container].group = 5;
  // The panel is drawn over the sheet where it stands, whatever the section's scroll.
  elements[container].scrolls = 0;
  elements.setText(container, description.c_str());
  const std::string okId = std::string(idPrefix) + ".ok", cancelId = std::string(idPrefix) + ".cancel";
  Rect ok{}, no{};
  float B;
  // The buttons share a line if both and the gap of 8 fit between the insets. With N 440 there is
  // room for 392, so 120 + 8 + 90 fits; with N 288 there is 240, and 150 + 8 + 90 = 248 puts OK
  // above a full-width Cancel.
  if (!okLabel || okW + 8 + cancelW <= N - 48) {
    ok = {x0 + N - 24 - okW, F, x0 + N - 24, F + H};
    // Without OK, Cancel moves into the right-hand corner.
    const float cancelRight = okLabel ? ok.left - 8 : x0 + N - 24;
    no = {cancelRight - cancelW, F, cancelRight, F + H};
    B = F + H;
  } else {
    ok = {x0 + 24, F, x0 + N - 24, F + H};
    no = {x0 + 24, F + H + 8, x0 + N - 24, F + 2 * H + 8};
    B = F + 2 * H + 8;
  }
  // Centres the panel in the sheet's height: with height 700 and P 301, top is 199.
  const float P = B + 24, top = std::floor((height - P) / 2);
  // Elements get the shift as they are added, while the items wait for the loop below; adding top
  // in both places for the same thing would move it twice.
  auto button = [&](const std::string& id, const char* label, Rect r, int action, uint32_t state) {
    const int e = elements.add(container, 4, id.c_str(), label, r.left, r.top + top, r.right, r.bottom + top,
                               kActionPress);
    elements[e].command = action;
    elements[e].flags = state;
    elements[e].group = 5;
    elements[e].scrolls = 0;
  };
  if (okLabel) button(okId, okLabel, ok, 32, okState ? uint32_t(kElementDisabled) : 0u);
  button(cancelId, cancel, no, kSheetConfirmCancel, 0);
  for (size_t i = first; i < items.size(); ++i) {
    items[i].layer = 2;
    items[i].y0 += top;
    items[i].y1 += top;
  }
  items[panel].y0 = top;
  items[panel].y1 = top + P;
  elements[container].rect = {x0, top, x0 + N, top + P};
}

// Runs again with every layout while a sheet is open, so its texts follow the current account and
// publication.
void SettingsSheet::layoutAccountConfirm() {
  const char* prefix = "settings.app.account.confirm";
  const AccountClient& c = account_state_block()->client;
  switch (confirmKind) {
    case AccountConfirm::SignOut: {
      const char* title = platform == 1   ? "Sign out on this computer?"
                          : platform == 3 ? "Sign out in this browser?"
                          : platform == 2 ? "Sign out on this iPad?"
                                          : "Sign out on this Mac?";
      layoutConfirm(sheetText(title), {sheetText("Nothing here is lost: your projects and your settings stay on this device.")},
                    sheetText("Sign Out"), prefix, false, 0);
      break;
    }
    case AccountConfirm::SignOutDevice:
      layoutConfirm(filled("Sign out {device}?", "device", pendingDeviceName),
                    {sheetText("It keeps its projects and its settings. Signing in there again takes a new code.")},
                    sheetText("Sign Out"), prefix, false, 0);
      break;
    case AccountConfirm::DeleteAccount: {
      // The account's own address may still be empty; the client's then stands in, as in the
      // section itself.
      const std::string email = c.account.email[0] ? c.account.email : c.email;
      layoutConfirm(sheetText("Delete your Kelto Account?"),
                    {sheetText("Now: every device is signed out, this one too."),
                     sheetText("In 30 days: the account, its email and its devices are deleted for good."),
                     sheetText("What stays: every project on your devices, and the files you exported."),
                     filled("Until then, sign in and choose Keep My Account to cancel. We'll send the date to {email}.",
                            "email", email)},
                    sheetText("Delete Account"), prefix, true, 0);
      break;
    }
    case AccountConfirm::Unpublish: {
      const publish::Publication* pub = pendingPublication(pendingPublicationId);
      // The game has left the list, so there is nothing to confirm and the sheet closes itself
      // during layout. The taken-down case does the same.
      if (!pub) {
        confirmKind = AccountConfirm::None;
        break;
      }
      layoutConfirm(filled("Unpublish {game}?", "game", pub->title),
                    {sheetText("The page stops working for everyone who has the link. Your project stays as it is, and "
                               "publishing it again brings the page back at the same address.")},
                    sheetText("Unpublish"), prefix, false, 0);
      break;
    }
    case AccountConfirm::TakenDown: {
      const publish::Publication* pub = pendingPublication(pendingPublicationId);
      if (!pub) {
        confirmKind = AccountConfirm::None;
        break;
      }
      std::vector<std::string> paragraphs;
      const std::string date = publish::dateText(pub->updated_at);
      if (!date.empty()) paragraphs.push_back(date);
      paragraphs.push_back(sheetText("The page was reported and checked by the studio."));
      const std::string reason = publish::reportReasonText(pub->takedown_reason.c_str());
      // Without a text for the reason, the paragraph points to the email instead of showing an
      // empty "Why:".
      paragraphs.push_back(reason.empty() ? sheetText("Why: the email we sent to your account's address says it.")
                                          : filled("Why: {reason}", "reason", reason));
      paragraphs.push_back(sheetText("Your project is untouched on your devices."));
      paragraphs.push_back(pub->reviewText());
      if (pub->reviewErrorText()[0]) paragraphs.push_back(pub->reviewErrorText());
      // A reviewStatus of 1 disables OK, while Cancel still closes the sheet.
      layoutConfirm(filled("{game} was taken down", "game", pub->title), paragraphs, pub->reviewActionLabel(), prefix,
                    false, pub->reviewStatus == 1 ? 1 : 0);
      break;
    }
    default: break;
  }
}

// Carries out or drops what the open sheet asks. Cancel, and Escape through confirmInput, only
// close it; the pending ids stay but do nothing until another sheet sets them.
void SettingsSheet::confirmAction(bool ok) {
  if (!ok) {
    confirmKind = AccountConfirm::None;
    cancelLabel.clear();
    relayout = redraw = 1;
    return;
  }
  // This sheet stays open after OK, so confirmKind and the Cancel label are kept and the next
  // layout can show the state of the review in place.
  if (confirmKind == AccountConfirm::TakenDown) {
    publish::requestReview(pendingPublicationId.c_str());
    relayout = redraw = 1;
    return;
  }
  // Copied because the sheet is closed before the action starts, and the switch still needs to
  // know which one it was.
  const AccountConfirm kind = confirmKind;
  confirmKind = AccountConfirm::None;
  cancelLabel.clear();
  switch (kind) {
    case AccountConfirm::SignOut:
      // Set before the call so that an error it leaves appears under the Sign Out row, which asks
      // for message(29); deletion does the same with 30.
      lastAccountAction = 29;
      account_sign_out();
      break;
    case AccountConfirm::SignOutDevice:
      lastAccountAction = 27;
      account_remove_device(pendingDeviceId.c_str());
      break;
    case AccountConfirm::DeleteAccount:
      lastAccountAction = 30;
      account_request_deletion();
      break;
    case AccountConfirm::Unpublish:
      publishFromSheet = true;
      publish::withdraw(pendingPublicationId.c_str());
      break;
    default: break;
  }
  relayout = redraw = 1;
}

}  // namespace klu
