// The devices of the account section: each with its name, the chip on the
// device the sheet runs on, its platform and when it was last seen, and a
// Sign Out… button on every other device.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "support/fnv1a.h"
#include "support/l10n/l10n.h"
#include "ui/account/account_surface.h"
#include "ui/settings/settings_account_layout.h"
#include "ui/settings/settings_texts.h"

namespace klu {
namespace {

// What a "web" device shows as its platform: the address of the web app.
constexpr const char* kWebAppAddress = "app.kelto.app";

// Turns the platform word of a device into the name a person reads. The comparison is exact, and a
// word outside this list comes back unchanged, so the row still names something.
std::string platformName(const std::string& platform) {
  if (platform == "mac") return "Mac";
  if (platform == "ipad") return "iPad";
  if (platform == "windows") return "Windows";
  if (platform == "linux") return "Linux";
  if (platform == "web") return kWebAppAddress;
  return platform;
}

}  // namespace

// The age of the time picks the wording, from the most recent down, so the order of the tests
// matters. A device seen 3 hours ago gives d = 10800: past the 900 of "now", but days = 0, hence
// "today". Days are spans of 86400 seconds, not calendar dates. A time that does not read gives an
// empty string.
std::string SettingsSheet::lastSeenText(const char* iso) const {
  const double t = parseIsoTime(iso);
  if (t <= 0) return "";
  // A time slightly ahead of this clock makes d negative, which also reads as "now".
  const double d = (now > 0 ? now : double(std::time(nullptr))) - t;
  if (d < 900) return sheetText("now");
  const double days = std::floor(d / 86400);
  if (days < 1) return sheetText("today");
  if (days < 2) return sheetText("yesterday");
  if (days < 30) {
    char buffer[64];
    const L10nArg arg{"n", true, "", int64_t(days)};
    // The lookup key is the hash of the singular text, so the literal inside fnv1a64 and the one
    // beside it must change together.
    l10n_format(buffer, sizeof buffer,
                l10n_lookup_plural(fnv1a64("{n} day ago"), "{n} day ago", "{n} days ago", uint64_t(days)), &arg, 1);
    return buffer;
  }
  return isoDateText(iso);
}

// L.y is the running top edge: each branch has to move it past the rows it adds, or the next ones
// draw over them.
void SettingsSheet::layoutDevices(AccountLayout& L) {
  const AccountClient& c = account_state_block()->client;
  L.addHeading(sheetText("Devices signed in"));
  if (!c.devicesLoaded) {
    L.openRow();
    addItem(kItemRowTitle, sheetText("Checking\u2026"), L.left + L.I, L.y + L.G + L.ag3.ascent, L.right - L.I, 0);
    L.textRow("settings.app.account.devices", sheetText("Devices signed in"), sheetText("Checking\u2026"),
              L.left + L.I, L.y + L.G, L.right - L.I, L.y + L.G + L.L3);
    L.y += L.G + L.L3 + L.G;
  } else {
    for (unsigned i = 0; i < c.deviceCount; ++i) {
      const AccountDevice& d = c.devices[i];
      L.openRow();
      const float top = L.y + L.G;
      const char* signOut = sheetText("Sign Out\u2026");
      const float Bw = std::ceil(L.p.buttonWidth(1, signOut, false, false));
      // Where the text must end. Another device gives up its button's width and 16 more; with a
      // button 90 wide, that is 106 short of the inset edge.
      const float tr = d.current ? L.right - L.I : L.right - L.I - Bw - 16;
      float nameRight = tr;
      std::string label = d.name;
      if (d.current) {
        const char* here = thisDeviceLabel(platform);
        const float cw = std::ceil(L.p.measureString(L.f5, here).width) + 14;
        float nx = L.left + L.I + std::ceil(L.p.measureString(L.f3, d.name).width) + 6;
        // A long name gives way to the chip. With tr = 300, cw = 80 and nx = 250 the chip would
        // end at 330, so it moves to 220 and the name is cut at 214.
        if (nx + cw > tr) {
          nx = tr - cw;
          nameRight = nx - 6;
        }
        const size_t chip = addItem(kItemChip, here, nx, top + 1, nx + cw, 1);
        items[chip].y1 = top + L.L3 - 1;
        label += std::string("  \u00B7  ") + here;
      }
      addItem(kItemRowTitle, d.name, L.left + L.I, top + L.ag3.ascent, nameRight, 0);
      std::string second = platformName(d.platform);
      const std::string seen = lastSeenText(d.lastSeenAt);
      second += " \u00B7 " + seen;
      const float h = L.wrapText(second, L.left + L.I, tr, top + L.L3 + 3, false, 0);
      // A row is never lower than L.H, the height of its button.
      const float R = std::max(L.H, L.L3 + 3 + h);
      char id[160];
      std::snprintf(id, sizeof id, "settings.app.account.device.%u", i);
      L.textRow(id, label, second, L.left + L.I, top, tr, top + R);
      if (!d.current) {
        const float middle = std::floor(top + R / 2);
        std::snprintf(id, sizeof id, "settings.app.account.device.%u.sign-out", i);
        const std::string name = std::string(signOut) + " " + d.name;
        // The device's position travels as the row's tag.
        addRow(4, 27, int(i), id, name.c_str(), L.right - L.I - Bw, middle - L.H / 2, L.right - L.I, middle + L.H / 2,
               kActionPress, 0, 3, true);
      }
      L.y = top + R + L.G;
    }
  }
  // 27 is the command of the Sign Out buttons above, so errors of other account actions stay out
  // of this card.
  if (lastAccountAction == 27 && !L.errorMessage.empty()) {
    L.openRow();
    L.y += L.G + L.wrapText(L.errorMessage, L.left + L.I, L.right - L.I, L.y + L.G, false, 2) + L.G;
  }
  L.closeCard();
  L.y -= 16;
  L.y += L.wrapText(sheetText("A device you sign out keeps its projects. Signing in there again takes a new code."),
                    L.left + 4, L.right, L.y, false, 0) +
         20;
}

}  // namespace klu
