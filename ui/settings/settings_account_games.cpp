// The published games of the account section: one row per publication with
// its chips, link and status line, its main button and its menu, and the
// menu's answer.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "support/l10n/l10n.h"
#include "ui/account/account_surface.h"
#include "ui/publish/publish_client.h"
#include "ui/settings/settings_account_layout.h"
#include "ui/settings/settings_texts.h"

namespace klu {
namespace {

// The format must hold exactly one unsigned placeholder. The result owns its text, so a caller may
// pass c_str() of the temporary straight into a call; it lasts until that call returns.
std::string indexedId(const char* format, unsigned index) {
  char id[160];
  std::snprintf(id, sizeof id, format, index);
  return id;
}

struct Chip {
  std::string text;
  uint32_t style;
};

}  // namespace

// Lays out one row per publication that is not hidden, moving L.y down as it goes. The buttons
// carry the position in publish::publications() as their tag, and publicationAction indexes the
// same list with it, so hidden entries are skipped but still counted.
void SettingsSheet::layoutPublishedGames(AccountLayout& L, int status) {
  // Layout can run many times, so the flag keeps it from asking for the list on every pass. It is
  // set before the request goes out.
  if (status == kShownSignedIn && !publicationsRequested) {
    publicationsRequested = true;
    publish::requestList();
  }
  L.addHeading(sheetText("Published Games"));
  const std::vector<publish::Publication>& list = publish::publications();
  bool shown = false;
  if (publish::hasList()) {
    for (unsigned index = 0; index < list.size(); ++index) {
      const publish::Publication& pub = list[index];
      if (pub.hidden) continue;
      shown = true;
      L.openRow();
      const float top = L.y + L.G;
      const int state = publish::stateCode(pub);
      const bool isPrivate = pub.visibility == "private";
      // A null label means no main button. A taken-down game gets one even without an address,
      // since its button explains rather than links; the others need an address and must be
      // neither in the making (3) nor unpublished (6).
      const char* mainLabel = nullptr;
      if (state == 7)
        mainLabel = sheetText("Read Why");
      else if (state != 3 && state != 6 && !pub.url.empty())
        mainLabel = isPrivate ? sheetText("Open Page") : sheetText("Copy Link");
      const float mainW = mainLabel ? std::ceil(L.p.buttonWidth(1, mainLabel, false, false)) : 0;
      const bool menu = state != 6 && state != 7;
      // cx is where text and chips must stop. With an inset edge at 500, mainW = 80 and L.H = 28,
      // both buttons present leave 500 - 92 - 36 = 372.
      const float x = L.left + L.I, cx = L.right - L.I - (mainLabel ? mainW + 12 : 0) - (menu ? L.H + 8 : 0);
      addItem(kItemRowTitle, pub.title, x, top + L.ag3.ascent, cx, 1);
      std::vector<Chip> chips;
      if (state == 7) {
        chips.push_back({sheetText("Taken down"), 4});
      } else if (state == 6) {
        chips.push_back({sheetText("Unpublished"), 2});
      } else {
        chips.push_back({isPrivate ? sheetText("Only me") : sheetText("Anyone with the link"), 2});
        if (state == 3) chips.push_back({sheetText("Being made"), 2});
        if (state == 8) chips.push_back({sheetText("Couldn't be made"), 4});
      }
      // The minimum keeps the first chip from starting past cx. A title that fills the row puts
      // chipX at cx, where no chip fits.
      float chipX = x + std::min(std::ceil(L.p.measureString(L.f3, pub.title.c_str()).width) + 12, cx - x);
      std::string description;
      for (const Chip& chip : chips) {
        const float w = std::ceil(L.p.measureString(L.f5, chip.text.c_str()).width) + 14;
        // A chip that does not fit is not drawn and leaves chipX where it was, so a narrower one
        // after it may still fit. Its words go into the description either way, so the spoken row
        // loses nothing.
        if (chipX + w <= cx) {
          const size_t at = addItem(kItemChip, chip.text, chipX, top + 1, chipX + w, chip.style);
          items[at].y1 = top + L.L3 - 1;
          chipX += w + 6;
        }
        if (!description.empty()) description += ", ";
        description += chip.text;
      }
      const std::string link = publish::displayAddress(pub.url);
      addItem(kItemRoleSixText, link, x, top + L.L3 + 4 + L.ag6.ascent, cx);
      // Offset of the status line from the row's top: the title line, a gap of 4, the link line
      // and a gap of 3.
      const float s = L.L3 + 4 + L.L6 + 3;
      std::string statusLine;
      unsigned colour = 0;
      float statusHeight = 0;
      if (state == 7) {
        std::string reason = publish::reportReasonText(pub.takedown_reason.c_str());
        if (reason.empty()) reason = sheetText("Taken down by the studio.");
        const std::string date = publish::dateText(pub.updated_at);
        colour = 2;
        if (!date.empty()) {
          char buffer[1024];
          // The arguments only point into date and reason, so both strings must live until
          // l10n_format has returned.
          const L10nArg args[2] = {{"date", false, date.c_str(), 0}, {"reason", false, reason.c_str(), 0}};
          l10n_format(buffer, sizeof buffer, sheetText("{date}: {reason}"), args, 2);
          statusLine = buffer;
        } else {
          statusLine = reason;
        }
        // When date and reason do not fit on one line together, each wraps by itself. The reason
        // starts below whatever the date took: with a date 14 high, at top + s + 14. The
        // description keeps the joined sentence.
        if (!date.empty() && L.p.measureString(L.f5, statusLine.c_str()).width > cx - x) {
          statusHeight = L.wrapText(date, x, cx, top + s, false, 2);
          statusHeight += L.wrapText(reason, x, cx, top + s + statusHeight, false, 2);
        } else {
          statusHeight = L.wrapText(statusLine, x, cx, top + s, false, 2);
        }
      } else {
        if (state == 6) {
          statusLine = sheetText("Publishing the project again brings it back at this address.");
        } else {
          const std::string date = publish::dateText(pub.published_at);
          if (!date.empty()) statusLine = filled("Published {date}", "date", date);
          // The separator goes in only after a date, so a publication without a readable one
          // starts with the words about its code.
          if (!statusLine.empty()) statusLine += " \u00B7 ";
          statusLine += pub.show_code ? sheetText("the code readable") : sheetText("the code hidden");
          if (state == 8) statusLine += std::string(" \u00B7 ") + sheetText("Republish it from the project to try again.");
        }
        statusHeight = L.wrapText(statusLine, x, cx, top + s, false, colour);
      }
      description += ". " + link + ". " + statusLine;
      const float R = std::max(L.H, s + statusHeight);
      L.textRow(indexedId("settings.app.account.published.%u", index).c_str(), pub.title, description, x, top, cx,
                top + R);
      const float c = std::floor(top + R / 2);
      if (mainLabel) {
        const float end = L.right - L.I - (menu ? L.H + 8 : 0);
        addRow(4, 33, int(index), indexedId("settings.app.account.published.%u.action", index).c_str(), mainLabel,
               end - mainW, c - L.H / 2, end, c + L.H / 2, kActionPress, 0, 3, true);
      }
      if (menu) {
        addRow(4, 34, int(index), indexedId("settings.app.account.published.%u.menu", index).c_str(),
               filled("More for {game}", "game", pub.title).c_str(), L.right - L.I - L.H, c - L.H / 2, L.right - L.I,
               c + L.H / 2, kActionPress, 0, 3, true);
      }
      L.y = top + R + L.G;
    }
  }
  // True while the list is still loading, when it is empty and when each entry in it is hidden;
  // hasList() tells the first case from the other two.
  if (!shown) {
    L.openRow();
    const std::string text = publish::hasList()
                                 ? sheetText("No published games yet. File \u203A Publish\u2026 gives a game a page of its own.")
                                 : sheetText("Checking\u2026");
    const float h = L.wrapText(text, L.left + L.I, L.right - L.I, L.y + L.G, false, 0);
    L.textRow("settings.app.account.published", sheetText("Published Games"), text, L.left + L.I, L.y + L.G,
              L.right - L.I, L.y + L.G + h);
    L.y = L.y + L.G + h + L.G;
  }
  // Limits the publish error to changes started from this sheet: the visibility row of the menu
  // sets the flag and the next press on a game's button clears it.
  if (publishFromSheet) {
    const std::string note = publish::errorText(publish::lastMessage());
    if (!note.empty()) {
      L.openRow();
      L.y += L.G + L.wrapText(note, L.left + L.I, L.right - L.I, L.y + L.G, false, 2) + L.G;
    }
  }
  L.closeCard();
  L.y -= 16;
  L.y += L.wrapText(sheetText("Published games are reached by their link only: there is no public list of them, and "
                              "search engines are asked to leave them out."),
                    L.left + 4, L.right, L.y, false, 0) +
         20;
}

// Answers both buttons of a row: 34 opens the menu, the other command does what the main button's
// label says. A tag outside the list, as when the list shrank after layout, counts as handled and
// does nothing.
bool SettingsSheet::publicationAction(const Element& el) {
  const std::vector<publish::Publication>& list = publish::publications();
  if (el.tag < 0 || size_t(el.tag) >= list.size()) return true;
  const publish::Publication& pub = list[size_t(el.tag)];
  // The menu answers later, when positions may have shifted, so the publication is remembered by
  // its id and publicationMenuCommand looks it up again.
  pendingPublicationId = pub.id;
  publishFromSheet = false;
  if (el.command == 34) {
    // While a publish request runs, the two rows that would change the publication are disabled;
    // copying and opening stay available.
    const bool busy = publish::busy();
    // The menu row holds a pointer into this string, so it has to outlive the openMenu call.
    const std::string visibility =
        pub.visibility == "private" ? sheetText("Show to Anyone with the Link") : sheetText("Show Only to Me");
    const MenuRow rows[4] = {{1, 0, 1, sheetText("Copy Link")},
                             {2, 0, 1, sheetText("Open Page")},
                             {3, 0, uint16_t(busy ? 0 : 1), visibility.c_str()},
                             {4, 0, uint16_t(busy ? 0 : 1), sheetText("Unpublish\u2026")}};
    // The scroll offset applies only to elements that scroll. The menu opens from the button's
    // lower left corner.
    const Rect r = elements.screenRect(el, el.scrolls ? scrollY : 0);
    menuKind = 3;
    openMenu(rows, 4, r.left, r.bottom);
    return true;
  }
  if (publish::stateCode(pub) == 7) {
    confirmKind = AccountConfirm::TakenDown;
    confirmDestructive = false;
    cancelLabel = sheetText("Close");
    focusId = 0;
  } else {
    // Follows the label chosen in layoutPublishedGames: a private game posts the same event as the
    // menu's Open Page, another the same as Copy Link.
    postEvent(pub.visibility == "private" ? kSheetEventAddress : kSheetEventAccount, pub.url);
  }
  return true;
}

void SettingsSheet::publicationMenuCommand(int row) {
  const std::vector<publish::Publication>& list = publish::publications();
  // If the publication left the list while the menu was open, the choice is dropped.
  auto it = std::find_if(list.begin(), list.end(), [&](const publish::Publication& p) { return p.id == pendingPublicationId; });
  if (it == list.end()) return;
  // A copy, so that pub stays valid even if a call below changes the list.
  const publish::Publication pub = *it;
  switch (row) {
    case 1: postEvent(kSheetEventAccount, pub.url); break;
    case 2: postEvent(kSheetEventAddress, pub.url); break;
    case 3: {
      // Set before the request, so that an error it brings is shown in this card.
      publishFromSheet = true;
      publish::PublishDetails details;
      // Flips the current value: "private" becomes "link", and anything else becomes "private".
      details.visibility = pub.visibility == "private" ? "link" : "private";
      publish::patchDetails(pub.id.c_str(), details);
      break;
    }
    // Only raises the confirmation; nothing is unpublished at this point.
    case 4:
      confirmKind = AccountConfirm::Unpublish;
      confirmDestructive = true;
      cancelLabel.clear();
      focusId = 0;
      break;
    default: break;
  }
}

}  // namespace klu
