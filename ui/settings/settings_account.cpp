// The account section of the settings sheet: who is signed in on this
// device, the published games and the devices (their own files), the news
// choice and the account's buttons; or, signed out, what an account is for
// and Sign In…. It keeps no copy of the account: every layout reads it anew.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "support/l10n/l10n.h"
#include "support/l10n/localised_dates.h"
#include "ui/account/account_surface.h"
#include "ui/account/age_signals.h"
#include "ui/paint/text_wrapping.h"
#include "ui/settings/settings_account_layout.h"
#include "ui/settings/settings_texts.h"
#include "ui/sign_in/sign_in_view.h"
#include "ui/theme/ui_fonts.h"

namespace klu {
namespace {

// The sample has a capital and a descender, so its ascent plus descent serves as the line height
// wherever this layout stacks text.
TextMetrics agOf(const Painter& p, FontSpec font) { return p.measureString(font, "Ag"); }

// The first character of the address, an ASCII letter upper-cased.
std::string avatarText(const std::string& email) {
  if (email.empty()) return "";
  // Takes in the UTF-8 continuation bytes (10xxxxxx) after the first byte, up to four bytes in
  // all, so a character is not cut in half: for "é", C3 A9, n ends at 2.
  size_t n = 1;
  while (n < email.size() && n < 4 && (static_cast<unsigned char>(email[n]) & 0xC0) == 0x80) ++n;
  std::string first = email.substr(0, n);
  if (first[0] >= 'a' && first[0] <= 'z') first[0] = char(first[0] - 'a' + 'A');
  return first;
}

}  // namespace

// Turns an ISO 8601 text into seconds since 1970 in UTC. Null, or text without a full year, month
// and day, gives 0; missing time fields stay 0, so a bare date means midnight.
double parseIsoTime(const char* text) {
  if (!text) return 0;
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  const int fields = std::sscanf(text, "%4d-%2d-%2dT%2d:%2d:%2d", &year, &month, &day, &hour, &minute, &second);
  if (fields < 3) return 0;
  // Years are counted from March, which puts the leap day at the very end of a year; January and
  // February therefore belong to the year before.
  const int64_t y = month <= 2 ? int64_t(year) - 1 : year;
  // Division truncates towards zero, so negative years are moved down by 399 first to get the
  // floor. An era is 400 years, or 146097 days.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  // Days since 1 March: 1 March itself gives 2 / 5 + 1 - 1 = 0, and 1 January, as month 10, gives
  // 1532 / 5 = 306.
  const int64_t doy = (153 * (month <= 2 ? month + 9 : month - 3) + 2) / 5 + day - 1;
  // The last constant moves day 0 to 1 January 1970. That date has era 4, yoe 369 and doy 306:
  // 584388 + 134685 + 92 - 3 + 306 - 719468 = 0.
  const int64_t days = era * 146097 + yoe * 365 + yoe / 4 - yoe / 100 + doy - 719468;
  double seconds = double(days * 86400 + hour * 3600 + minute * 60 + second);
  // The date and time fill 19 characters. Searching after them keeps the hyphens of the date from
  // being read as a minus sign and passes over fractions of a second; the length check keeps the
  // search inside the string.
  if (std::strlen(text) >= 19) {
    const char* zone = std::strpbrk(text + 19, "Z+-");
    if (zone && *zone != 'Z') {
      int hh = 0, mm = 0;
      // A zone ahead of UTC shows a later clock, so its offset is taken away: 12:00:00+02:00 is
      // 10:00 UTC.
      if (std::sscanf(zone + 1, "%2d:%2d", &hh, &mm) >= 1) seconds += (*zone == '+' ? -1 : 1) * double(hh * 3600 + mm * 60);
    }
  }
  return seconds;
}

std::string isoDateText(const char* iso) {
  const double t = parseIsoTime(iso);
  // Zero is also the parser's answer for unreadable text, so 1970's first second and anything
  // earlier give an empty text too.
  if (t <= 0) return "";
  char buffer[64];
  l10n_format_date(t, buffer, sizeof buffer);
  return buffer;
}

const char* thisDeviceLabel(int platform) {
  switch (platform) {
    case 1: return sheetText("This computer");
    case 3: return sheetText("This browser");
    case 2: return sheetText("This iPad");
    default: return sheetText("This Mac");
  }
}

// Measures the fonts and sizes once, for touch or pointer, before anything is placed. From then on
// y is the cursor: the top of the next free space, which callers move down as they add content.
AccountLayout::AccountLayout(SettingsSheet& sheet, float l, float r, float top)
    : s(sheet), p(nullptr, sheet.theme, sheet.measure, sheet.touch != 0), left(l), right(r), y(top) {
  const bool touch = sheet.touch != 0;
  I = touch ? 16 : 14;
  G = touch ? 12 : 9;
  H = uiMetrics(touch)[0];
  A = touch ? 40 : 32;
  T = toggleSize(touch);
  f3 = uiFont(3, touch);
  f5 = uiFont(5, touch);
  f6 = uiFont(6, touch);
  ag3 = agOf(p, f3);
  ag5 = agOf(p, f5);
  ag6 = agOf(p, f6);
  L3 = ag3.ascent + ag3.descent;
  L5 = ag5.ascent + ag5.descent;
  L6 = ag6.ascent + ag6.descent;
}

// Rows opened without a closeCard between them share one card. After filling a row the caller must
// move y below it, because the next row and the card's bottom edge both start from y.
void AccountLayout::openRow() {
  s.beginCard(&open, &card, left, y, right, &rows);
  s.rowSeparator(&rows, left, I, y, right);
}

// The card's height is known only after its last row, so its bottom is filled in here, followed by
// a gap of 20. With no card open nothing moves, so callers need not check first.
void AccountLayout::closeCard() {
  if (!open) return;
  s.items[card].y1 = y;
  open = false;
  y += 20;
}

void AccountLayout::addHeading(const char* text) {
  closeCard();
  s.addItem(kItemSectionHeading, text, left + 4, y + 12, right);
  y += 22;
}

// Places the wrapped lines from top downwards and returns the height they take, 0 for empty text.
// It leaves y alone, so the caller must add the result. With ascent plus descent of 15, two lines
// return 2 * 18 = 36.
float AccountLayout::wrapText(const std::string& text, float x0, float x1, float top, bool body, unsigned colour) {
  if (text.empty()) return 0;
  const FontSpec font = body ? f3 : f5;
  const TextMetrics ag = body ? ag3 : ag5;
  const float line = ag.ascent + ag.descent + 3;
  uint32_t starts[24], lengths[24];
  const unsigned n = wrapLines(p, font, text.c_str(), x1 - x0, starts, lengths, 24);
  for (unsigned i = 0; i < n; ++i) {
    const size_t at = s.addItem(body ? kItemPlainText : kItemSmallText, text.substr(starts[i], lengths[i]), x0,
                                top + float(i) * line + ag.ascent, x1);
    // The colour sits above the low 16 bits of the style, so colour 2 is stored as 0x20000.
    s.items[at].style = colour << 16;
  }
  return float(n) * line;
}

// Adds a button with up to two notes below it, in the open card or a new one, and leaves y below
// the row. The second note has its own colour because it carries results and errors.
void AccountLayout::addActionRow(int action, int style, const char* id, const char* label, const std::string& note1,
                                 const std::string& note2, unsigned note2Colour) {
  openRow();
  const float top = y + G;
  const float w = std::ceil(p.buttonWidth(style, label, false, false));
  // The button keeps its natural width unless that would pass the row's right inset.
  s.addRow(4, action, style == 3 ? 1 : 0, id, label, left + I, top, std::min(right - I, left + I + w), top + H,
           kActionPress, 0, 3, true);
  float h = H;
  // The gap of 6 counts twice in the code but once in the height: it lowers the note, then joins
  // the total. A 28 high button and an 18 high note give 52.
  if (!note1.empty()) h += wrapText(note1, left + I, right - I, top + h + 6, false, 0) + 6;
  if (!note2.empty()) h += wrapText(note2, left + I, right - I, top + h + 4, false, note2Colour) + 4;
  y = top + h + G;
}

// Puts an element without an action over text already placed as items, giving that area an id, a
// label and a description.
void AccountLayout::textRow(const char* id, const std::string& label, const std::string& description, float x0,
                            float y0, float x1, float y1) {
  const unsigned index = s.addRow(16, 0, 0, id, label.c_str(), x0, y0, x1, y1, 0, 0, 3, true);
  s.elements.setText(int(index), description.c_str());
}

const char* AccountLayout::byPlatform(const char* windows, const char* web, const char* ipad, const char* mac) const {
  switch (s.platform) {
    case 1: return sheetText(windows);
    case 3: return sheetText(web);
    case 2: return sheetText(ipad);
    default: return sheetText(mac);
  }
}

// Lays the section out from top and returns the y below it. Signed out, it places one card and
// returns early; otherwise come the identity, any notices, the account's lists and choices, and
// the buttons. The error text is settled first because the rows below read it.
float SettingsSheet::layoutAccount(float left, float right, float top) {
  AccountLayout L(*this, left, right, top);
  const AccountState& state = *account_state_block();
  const AccountClient& c = state.client;
  const int status = account_status();
  const std::string code = account_error_text();
  const bool offline = code == "offline";
  // These two codes have wording of their own further down, so they must not also appear as an
  // error under a button.
  L.errorMessage = code.empty() || code == "session_ended" || code == "offline" ? "" : signInErrorText(code.c_str(), false);
  // An error is shown only beneath the row whose action was the last one started.
  auto message = [&](int action) { return lastAccountAction == action ? L.errorMessage : std::string(); };
  const bool signedIn = status == kShownResuming || status == kShownSignedIn || status == kShownDeletionPending;
  if (!signedIn) {
    // Forgetting the refresh here makes the next sign-in fetch the account again.
    accountRefreshed = false;
    L.openRow();
    const float rowTop = L.y + L.G;
    std::string title = sheetText("Not signed in"), text;
    if (status == kShownDeleted) {
      text = filled("Your account will be deleted on {date}. Every device was signed out. To keep it, sign in before then.",
                    "date", isoDateText(state.surface.purgeDate));
    } else if (code == "session_ended") {
      title = L.byPlatform("This computer was signed out", "This browser was signed out", "This iPad was signed out",
                           "This Mac was signed out");
      text = sheetText("From another device, or after six months without using the account here. Everything here is "
                       "where it was.");
    } else {
      text = sheetText("A Kelto Account publishes your games on play.kelto.app. Everything else in Kelto works "
                       "without one.");
    }
    addItem(kItemRowTitle, title, left + L.I, rowTop + L.ag3.ascent, right - L.I, 1);
    const float h = L.wrapText(text, left + L.I, right - L.I, rowTop + L.L3 + 3, false, 0);
    L.textRow("settings.app.account.state", title, text, left + L.I, rowTop, right - L.I, rowTop + L.L3 + 3 + h);
    L.y = rowTop + L.L3 + 3 + h + L.G;
    std::string note;
    // This note is for a plain signed-out state; after a deletion or with any error code the row
    // has the button alone.
    if (status != kShownDeleted && code.empty()) {
      char buffer[1024];
      const L10nArg arg{"n", true, "", age_consent_age()};
      l10n_format(buffer, sizeof buffer, sheetText("Free, for people {n} and over. No password: we email you a code."),
                  &arg, 1);
      note = buffer;
    }
    L.addActionRow(25, 1, "settings.app.account.sign-in", sheetText("Sign In\u2026"), note, "", 0);
    L.closeCard();
    return L.y;
  }

  if (status == kShownSignedIn && !accountRefreshed) {
    // Set before the call, so later layouts in the same visit do not ask again; resetAccountVisit
    // clears it.
    accountRefreshed = true;
    account_refresh();
  }
  // Until the flag is set the mark follows the export count, so older exports are not announced.
  // Afterwards it stands still, and a differing count brings up the "Saved as" note below.
  if (!accountRefreshed) exportMark = state.surface.exportCount;

  // Who is signed in.
  L.openRow();
  const float rowTop = L.y + L.G;
  const std::string email = c.account.email[0] ? c.account.email : c.email;
  const size_t avatar = addItem(kItemAvatar, avatarText(email), left + L.I, rowTop, left + L.I + L.A);
  items[avatar].y1 = rowTop + L.A;
  const float B = L.L3 + 3 + L.L5;
  // Centres the two text lines beside the avatar. With A 40 and B 35 the offset is 2; with A 32 it
  // would be negative, so the text starts at the row's top and sets the row's height instead.
  const float o = std::max(0.0f, std::floor((L.A - B) / 2));
  addItem(kItemRowTitle, email, left + L.I + L.A + 12, rowTop + o + L.ag3.ascent, right - L.I, 1);
  std::string line = L.byPlatform("Signed in on this computer", "Signed in in this browser", "Signed in on this iPad",
                                  "Signed in on this Mac");
  if (offline) line += std::string(" \u00B7 ") + sheetText("offline");
  L.wrapText(line, left + L.I + L.A + 12, right - L.I, rowTop + o + L.L3 + 3, false, 0);
  L.textRow("settings.app.account.email", email, line, left + L.I, rowTop, right - L.I, rowTop + std::max(L.A, B));
  L.y = rowTop + std::max(L.A, B) + L.G;
  L.closeCard();

  if (status != kShownDeletionPending) {
    // closeCard left a gap of 20; taking back 16 puts this caption 4 below the card it belongs to.
    L.y -= 16;
    L.y += L.wrapText(sheetText("Your email is never shown on your games."), left + 4, right, L.y, false, 0) + 20;
  }
  if (offline) {
    const char* note = sheetText("You're offline. You're still signed in here. Devices, Download My Data and Delete "
                                 "need the internet. Everything else in Kelto works.");
    // The panel goes in before its text, and its bottom is filled in once the wrapped height is
    // known: 10 above the text and 10 below.
    const size_t panel = addItem(kItemPanel, "", left, L.y, right);
    const float h = L.wrapText(note, left + 12, right - 12, L.y + 10, false, 3);
    items[panel].y1 = L.y + h + 20;
    L.textRow("settings.app.account.offline", note, "", left, L.y, right, L.y + h + 20);
    L.y += h + 20 + 12;
  }
  if (status == kShownDeletionPending) {
    const std::string date = isoDateText(c.account.purgeAfter);
    const std::string pending =
        c.account.deletionClosed ? filled("This account was closed and will be deleted on {date}.", "date", date)
                                 : filled("This account will be deleted on {date}.", "date", date);
    const float h = L.wrapText(pending, left + 4, right, L.y, true, 3);
    L.textRow("settings.app.account.pending", pending, "", left + 4, L.y, right, L.y + h);
    L.y += h + 12;
    // A closed account gets no Keep My Account row, only the notice.
    if (!c.account.deletionClosed)
      L.addActionRow(31, 0, "settings.app.account.keep", sheetText("Keep My Account"), sheetText("Cancels the deletion."),
                     message(31), 2);
  } else {
    layoutPublishedGames(L, status);
    layoutDevices(L);
    // News about Kelto.
    L.openRow();
    const float newsTop = L.y + L.G;
    const float textRight = right - L.I - L.T.width - 16;
    const char* newsTitle = sheetText("News about Kelto");
    addItem(kItemRowTitle, newsTitle, left + L.I, newsTop + L.ag3.ascent, textRight, 0);
    float h = L.L3 + 3;
    h += L.wrapText(sheetText("Now and then, a mail about what's new. Every one has a link to stop them."), left + L.I,
                    textRight, newsTop + h, false, 0);
    if (lastAccountAction == 26 && !L.errorMessage.empty())
      h += 4 + L.wrapText(L.errorMessage, left + L.I, textRight, newsTop + h + 4, false, 2);
    // Waits until h is final, since an error line makes the text taller and the toggle is centred
    // on all of it.
    const float middle = std::floor(newsTop + h / 2);
    addRow(8, 26, 0, "settings.app.account.news", newsTitle, right - L.I - L.T.width, middle - L.T.height / 2,
           right - L.I, middle + L.T.height / 2, kActionPress | kActionToggle, 2 | (c.account.news ? 4 : 0), 3, true);
    L.y = newsTop + h + L.G;
  }
  // Download My Data and Sign Out, in the open card.
  std::string saved;
  if (state.surface.exportCount != exportMark) saved = filled("Saved as {file}.", "file", kAccountExportName);
  // A failed download takes the place of the saved note, in the error colour, even if an earlier
  // export in this visit succeeded.
  const bool downloadFailed = lastAccountAction == 28 && !L.errorMessage.empty();
  L.addActionRow(28, 1, "settings.app.account.download", sheetText("Download My Data\u2026"),
                 sheetText("Your account, its devices and what you agreed to, in one file."),
                 downloadFailed ? L.errorMessage : saved, downloadFailed ? 2 : 0);
  L.addActionRow(29, 1, "settings.app.account.sign-out", sheetText("Sign Out\u2026"),
                 sheetText("Nothing on this device is lost."), message(29), 2);
  // Deletion gets a card of its own, and no row at all while one is already pending.
  if (status != kShownDeletionPending) {
    L.closeCard();
    L.addActionRow(30, 3, "settings.app.account.delete", sheetText("Delete Account\u2026"),
                   sheetText("Every device is signed out, and the account goes after 30 days."), message(30), 2);
  }
  L.closeCard();
  // Comes last so that the confirm sheet's items follow the section's; it does not change the
  // height returned.
  if (confirmKind != AccountConfirm::None) layoutAccountConfirm();
  return L.y;
}

}  // namespace klu
