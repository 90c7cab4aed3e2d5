// The account section of the settings sheet as a person sees it: signed
// out, signed in (online or not), a deletion pending or done, the export's
// note, the published games with their buttons and menu, the devices with
// their chips and last-seen words, and the confirm sheets before anything
// is signed out, deleted or unpublished.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "project/app_settings/app_settings.h"
#include "support/l10n/l10n.h"
#include "ui/c_interface/account/klu_account.h"
#include "ui/c_interface/account/klu_age.h"
#include "ui/settings/settings_account_layout.h"
#include "ui/settings/settings_sheet.h"

namespace klu {
namespace {

// The device_id "here" matches the entry in kDevices that is marked current, so the signed-in
// sheet can tell its own device from the others. The token is granted for 900 seconds, and since
// the fixture's clock stands still it does not run out during a test.
constexpr const char* kSignIn =
    R"({"account":{"email":"robin@example.com"},"device_id":"here","access_token":"at-1",)"
    R"("access_expires_in":900,"refresh_token":"rt-1"})";
// The ages are chosen against kNow, 10:00 on 1 November 2026: "here" was seen an hour before and
// reads "today", the iPad 5 days and one hour before and reads "5 days ago", and Chrome two months
// before, which is written as a date.
constexpr const char* kDevices =
    R"({"devices":[{"id":"here","name":"Linux PC","platform":"linux","last_seen_at":"2026-11-01T09:00:00Z","current":true},)"
    R"({"id":"ipad","name":"iPad","platform":"ipad","last_seen_at":"2026-10-27T09:00:00Z"},)"
    R"({"id":"web","name":"Chrome","platform":"web","last_seen_at":"2026-09-01T09:00:00Z"}]})";
// 2026-11-01T10:00:00Z
constexpr double kNow = 1793527200;

// Drives the section without a network: the account client queues requests, the helpers play the
// service and answer them, and the sheet is then drawn again so that its element and item lists
// can be read.
struct AccountSection : ::testing::Test {
  SettingsSheet sheet;
  // The clock handed to the account client and to frame(). It is separate from sheet.now, which is
  // the calendar time that last-seen words are measured from. No test advances it.
  double now = 50;
  KLUAccountRequest last{};

  // Settings, account, age answer and language are shared by the whole process, so they are put in
  // a known state before the sheet is opened. The age answer 1 is what lets the section offer Sign
  // In; platform 1 is the one worded as "this computer". The closing frame() fills the element
  // list the tests look in.
  void SetUp() override {
    l10n_set_language(0);
    settings::resetAll();
    klu_account_reset();
    klu_age_reset();
    klu_account_configure("https://api.example/v1", "Linux PC", "linux", "linux/1");
    klu_age_declare(1);
    sheet.attach(80, nullptr);
    sheet.setPlatform(1);
    sheet.setSize(860, 620);
    sheet.now = kNow;
    sheet.open("account");
    frame();
  }
  // Clears the process-wide state again, so that a signed-in account or an age answer does not
  // reach the next test.
  void TearDown() override {
    klu_account_reset();
    klu_age_reset();
    settings::resetAll();
  }
  void frame() { sheet.frame(now); }
  // Answers one waiting request with the given reply and returns it as "METHOD /path", or "" when
  // nothing was waiting. What it answers is not added to requests, so a test that cares must check
  // the returned line.
  std::string serve(int status, const std::string& body) {
    if (!klu_account_next_request(now, &last)) return "";
    const std::string line = std::string(last.method) + " " + std::string(last.url).substr(22);
    klu_account_on_response(last.id, status, body.data(), int(body.size()), now);
    return line;
  }
  // Answers whatever the section asks for as the service would.
  void serveAll() {
    // An answer can lead to further requests, and so can drawing, so the loop draws and answers in
    // turn until a round finds nothing waiting. The limits of 6 rounds and 12 requests a round
    // make a client that keeps asking end in a failed check instead of a hang.
    for (int round = 0; round < 6; ++round) {
      frame();
      int served = 0;
      for (; served < 12 && klu_account_next_request(now, &last); ++served) {
        const std::string path = std::string(last.url).substr(22);
        std::string body = "{}";
        int status = 200;
        if (path == "/me/devices") body = kDevices;
        if (path == "/me/publications") body = publications;
        // The path alone decides the body, whatever the method, so a DELETE of /me would also get
        // the account here. The deletion test therefore answers that request itself through
        // serve().
        if (path == "/me") body = account;
        // A prefix match: "/me/devices/ipad" is a single device and gets 204, while the list at
        // "/me/devices" keeps its 200 and its body.
        if (std::string(last.method) == "DELETE" && path.rfind("/me/devices/", 0) == 0) status = 204;
        // Recorded in the order answered and not cleared between calls, so a search in requests
        // also finds what was sent while signing in.
        requests.push_back(std::string(last.method) + " " + path);
        klu_account_on_response(last.id, status, body.data(), int(body.size()), now);
      }
      if (served == 0) break;
    }
    frame();
  }
  // Walks the whole sign-in: ask for a code, have it accepted, trade it for the tokens, then
  // answer what the section reads next. A test that needs another account or other publications
  // must set those members before calling this, because they are served here.
  void signIn() {
    klu_account_request_code("robin@example.com", 0);
    serve(202, "{}");
    klu_account_verify_code("480317");
    serve(200, kSignIn);
    serveAll();
  }
  // Finds a drawn element by its full id. The pointer leads into the sheet's own list, so look it
  // up again after a frame. Null means the element was not drawn, which several tests check for.
  const Element* element(const std::string& id) {
    for (const Element& e : sheet.elements)
      if (sheet.elements.text(e.idText) == id) return &e;
    return nullptr;
  }
  std::string label(const std::string& id) {
    const Element* e = element(id);
    return e ? sheet.elements.text(e->label) : "<none>";
  }
  std::string description(const std::string& id) {
    const Element* e = element(id);
    return e ? sheet.elements.text(e->valueText) : "<none>";
  }
  // Works an element by its id, passing action code 1 straight to onAction without a hit test,
  // then draws so that the result can be read. A missing id is a fatal failure, but that leaves
  // just this helper; the calling test goes on.
  void act(const std::string& id) {
    const Element* e = element(id);
    ASSERT_NE(e, nullptr) << id;
    // A copy, because the reference would otherwise point into the element list while the action
    // changes what the sheet shows.
    const Element copy = *e;
    sheet.onAction(copy, 1);
    frame();
  }
  // Compares the whole text of an item, not a part of it. Where a test knows just a piece of the
  // text it searches the items itself.
  bool shows(const std::string& text) {
    return std::any_of(sheet.items.begin(), sheet.items.end(), [&](const SheetItem& i) { return i.text == text; });
  }
  // Takes the waiting events off the sheet's queue, so a second call returns just what came after
  // the first.
  std::vector<SettingsSheet::Event> drain() {
    std::vector<SettingsSheet::Event> out;
    SettingsSheet::Event e;
    while (sheet.nextEvent(&e)) out.push_back(e);
    return out;
  }
  std::string account = R"({"email":"robin@example.com"})";
  std::string publications = R"({"publications":[],"cap":50,"counted":0})";
  std::vector<std::string> requests;
};

TEST_F(AccountSection, SignedOutItSaysWhatAnAccountIsForAndOffersSignIn) {
  EXPECT_EQ(label("settings.app.account.state"), "Not signed in");
  EXPECT_NE(description("settings.app.account.state").find("play.kelto.app"), std::string::npos);
  EXPECT_EQ(label("settings.app.account.sign-in"), "Sign In\u2026");
  EXPECT_TRUE(shows("Free, for people 16 and over. No password: we email you a code."));
  // The sheet does not sign in by itself. The press leaves one command event for its host, and the
  // exact count shows that nothing else was sent along.
  act("settings.app.account.sign-in");
  const auto events = drain();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].kind, kSheetEventCommand);
  EXPECT_EQ(events[0].text, "account.sign-in");
}

// Saying one is younger than the age for an account, from the sign-in sheet
// over the section, shows at once: no Sign In… but the note for the younger.
TEST_F(AccountSection, TheAnswerThatOneIsYoungerShowsAtOnce) {
  ASSERT_NE(element("settings.app.account.sign-in"), nullptr);
  // The frame drawn in SetUp has settled the sheet. Without this check, a true wantsFrame() after
  // the new answer could be left over from before it.
  EXPECT_TRUE(sheet.wantsFrame() == false);
  // The answer is given to the age store and not to the sheet, so the sheet has to notice the
  // change through its own wantsFrame().
  klu_age_declare(0);
  EXPECT_TRUE(sheet.wantsFrame()) << "the section asks to be drawn again";
  frame();
  EXPECT_EQ(element("settings.app.account.sign-in"), nullptr);
  EXPECT_TRUE(std::any_of(sheet.items.begin(), sheet.items.end(), [](const SheetItem& i) {
    return i.text.find("A Kelto Account is for people 16 and over.") != std::string::npos;
  }));
}

TEST_F(AccountSection, AnEndedSessionSaysWhichDeviceWasSignedOut) {
  klu_account_restore_session("rt-9");
  // The service refuses the restored session with 401, which ends it. The section then tells of a
  // sign-out instead of showing the plain "Not signed in".
  serve(401, "");
  // Platform 2 changes the wording from the computer to "This iPad". It is set after the session
  // has ended, so the title is worked out when the frame is drawn.
  sheet.setPlatform(2);
  frame();
  EXPECT_EQ(label("settings.app.account.state"), "This iPad was signed out");
  EXPECT_FALSE(shows("Free, for people 16 and over. No password: we email you a code."));
}

TEST_F(AccountSection, SignedInItShowsTheAccountItsDevicesAndItsButtons) {
  signIn();
  EXPECT_EQ(label("settings.app.account.email"), "robin@example.com");
  EXPECT_EQ(description("settings.app.account.email"), "Signed in on this computer");
  const auto avatar = std::find_if(sheet.items.begin(), sheet.items.end(), [](const SheetItem& i) { return i.kind == kItemAvatar; });
  ASSERT_NE(avatar, sheet.items.end());
  EXPECT_EQ(avatar->text, "R");
  EXPECT_TRUE(shows("Your email is never shown on your games."));
  EXPECT_NE(std::find(requests.begin(), requests.end(), "GET /me/devices"), requests.end()) << "the visit reads the devices again";
  EXPECT_EQ(label("settings.app.account.device.0"), "Linux PC  \u00B7  This computer");
  EXPECT_EQ(element("settings.app.account.device.0.sign-out"), nullptr) << "this device has no Sign Out";
  EXPECT_EQ(label("settings.app.account.device.1.sign-out"), "Sign Out\u2026 iPad");
  EXPECT_EQ(description("settings.app.account.device.1"), "iPad \u00B7 5 days ago");
  // The expected date is built with the same helper the section's texts are compared with
  // elsewhere, so the check does not depend on how a date is spelled out. A web device is named by
  // the app's address and not by its platform.
  EXPECT_EQ(description("settings.app.account.device.2"), "app.kelto.app \u00B7 " + isoDateText("2026-09-01T09:00:00Z"));
  EXPECT_EQ(description("settings.app.account.device.0"), "Linux \u00B7 today") << "this system's own name, as the others have";
  for (const char* id : {"settings.app.account.news", "settings.app.account.download", "settings.app.account.sign-out",
                         "settings.app.account.delete"})
    EXPECT_NE(element(id), nullptr) << id;
  EXPECT_EQ(description("settings.app.account.published"),
            "No published games yet. File \u203A Publish\u2026 gives a game a page of its own.");
}

TEST_F(AccountSection, LastSeenInWordsAndDatesAsTheServiceWritesThem) {
  struct Case {
    double ago;
    const char* text;
  };
  // The words go by elapsed time and not by calendar day: 23 hours before 10:00 is 11:00 on the
  // day before, yet it reads "today". 36 hours is one and a half days and reads "yesterday". A
  // time 60 seconds ahead, as from a clock that runs fast, counts as "now".
  const Case cases[] = {{600, "now"}, {-60, "now"}, {23 * 3600, "today"}, {36 * 3600, "yesterday"}, {5 * 86400, "5 days ago"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    char iso[32];
    const time_t t = time_t(kNow - c.ago);
    // gmtime keeps the text in UTC, as its Z says, so the result does not shift with the time zone
    // of the machine that runs the test.
    std::strftime(iso, sizeof iso, "%Y-%m-%dT%H:%M:%SZ", std::gmtime(&t));
    EXPECT_EQ(sheet.lastSeenText(iso), c.text);
  }
  EXPECT_EQ(sheet.lastSeenText("not a time"), "");
  EXPECT_DOUBLE_EQ(parseIsoTime("1970-01-02"), 86400);
  // The offset is taken off: 01:00 at +01:00 is midnight UTC, one day after the epoch, so 86400
  // seconds.
  EXPECT_DOUBLE_EQ(parseIsoTime("1970-01-02T01:00:00+01:00"), 86400);
  EXPECT_DOUBLE_EQ(parseIsoTime("1970-01-01T00:00:00Z"), 0);
  // Zero stands both for the epoch itself and for text that can't be read, such as "2026-11"
  // without a day. isoDateText therefore gives an empty text for zero instead of a date in 1970.
  EXPECT_EQ(isoDateText("1970-01-01T00:00:00Z"), "");
  EXPECT_DOUBLE_EQ(parseIsoTime("2026-11"), 0);
}

TEST_F(AccountSection, OfflineTheSectionSaysSoInsteadOfAnError) {
  signIn();
  act("settings.app.account.download");
  // Status 0 stands for a request that got no answer at all. The account stays signed in and just
  // gains the offline note.
  ASSERT_EQ(serve(0, ""), "POST /me/export");
  frame();
  EXPECT_EQ(description("settings.app.account.email"), "Signed in on this computer \u00B7 offline");
  EXPECT_NE(element("settings.app.account.offline"), nullptr);
}

TEST_F(AccountSection, ADeviceIsSignedOutOnlyThroughItsConfirmSheet) {
  signIn();
  act("settings.app.account.device.1.sign-out");
  EXPECT_EQ(sheet.confirmKind, AccountConfirm::SignOutDevice);
  EXPECT_EQ(label("settings.app.account.confirm"), "Sign out iPad?");
  KLUAccountRequest r;
  EXPECT_EQ(klu_account_next_request(now, &r), 0) << "nothing is sent before OK";
  // The row behind the sheet is still in the element list, or act() would fail to find it. What
  // stops it is onAction, which ignores it while the confirm sheet is open.
  act("settings.app.account.download");
  EXPECT_EQ(sheet.confirmKind, AccountConfirm::SignOutDevice) << "only the sheet's buttons act while it is open";
  act("settings.app.account.confirm.ok");
  EXPECT_EQ(sheet.confirmKind, AccountConfirm::None);
  serveAll();
  EXPECT_NE(std::find(requests.begin(), requests.end(), "DELETE /me/devices/ipad"), requests.end());
  // The list served by this fixture still names three devices, so the third row goes because the
  // client drops the iPad once the 204 arrives. Chrome then moves up from index 2 to index 1.
  EXPECT_EQ(element("settings.app.account.device.2"), nullptr) << "two devices are left";
}

TEST_F(AccountSection, TheConfirmPanelIsCentredAndEscapeClosesIt) {
  signIn();
  act("settings.app.account.sign-out");
  const Element* panel = element("settings.app.account.confirm");
  ASSERT_NE(panel, nullptr);
  // Centred in a sheet 860 wide: (860 - 440) / 2 = 210.
  EXPECT_EQ(panel->rect.left, 210);
  EXPECT_EQ(panel->rect.right - panel->rect.left, 440);
  EXPECT_EQ(label("settings.app.account.confirm"), "Sign out on this computer?");
  EXPECT_FALSE(sheet.confirmDestructive);
  sheet.setSize(300, 620);
  frame();
  panel = element("settings.app.account.confirm");
  // A sheet of 300 can't hold the 440 panel, so the panel shrinks to leave a margin of 16 at both
  // sides: 300 - 2 * 16 = 268.
  EXPECT_EQ(panel->rect.left, 16);
  EXPECT_EQ(panel->rect.right - panel->rect.left, 268);
  KLUEvent escape{};
  escape.type = kEventKeyDown;
  escape.keyCode = kKeyEscape;
  sheet.handleEvent(&escape);
  frame();
  EXPECT_EQ(element("settings.app.account.confirm"), nullptr);
  EXPECT_TRUE(drain().empty()) << "Escape closed the panel, not the sheet";
}

// The confirm panel stands still over the section: with the section scrolled,
// a click on its Sign Out is a click on Sign Out, and the short signed-out
// section that follows is in sight.
TEST_F(AccountSection, SigningOutFromAScrolledSectionClicksTheConfirmWhereItIsAndShowsSignIn) {
  signIn();
  // scrollTo returns the offset it reached, so a result above zero shows that there was something
  // to scroll. Without it the click below would prove nothing about scrolling.
  ASSERT_GT(sheet.scrollTo(200), 0.f) << "the section is longer than the sheet";
  frame();
  act("settings.app.account.sign-out");
  const Element* ok = element("settings.app.account.confirm.ok");
  ASSERT_NE(ok, nullptr);
  const Rect r = ok->rect;
  KLUEvent e{};
  e.type = kEventPointerDown;
  // The click goes through handleEvent, and so through the hit test, at the panel's placed
  // position with no scroll taken off. If the panel were treated as scrolling content, the click
  // would land elsewhere.
  e.x = (r.left + r.right) / 2;
  e.y = (r.top + r.bottom) / 2;
  sheet.handleEvent(&e);
  e.type = kEventPointerUp;
  sheet.handleEvent(&e);
  frame();
  serveAll();
  EXPECT_NE(std::find(requests.begin(), requests.end(), "POST /auth/sign-out"), requests.end());
  KLUAccountState state;
  klu_account_get_state(now, &state);
  EXPECT_EQ(state.status, 1) << "signed out";
  const Element* signInButton = element("settings.app.account.sign-in");
  ASSERT_NE(signInButton, nullptr);
  // The Sign In button belongs to the scrolling content, so its place on screen is its rect less
  // scrollY. The offset reached in the longer section has to be brought back for the button to be
  // in sight.
  EXPECT_GE(signInButton->rect.top - sheet.scrollY, 0) << "the shorter section is not left scrolled past its end";
  EXPECT_LT(signInButton->rect.bottom - sheet.scrollY, sheet.height);
}

TEST_F(AccountSection, DeletingAsksFirstThenShowsTheNotice) {
  signIn();
  act("settings.app.account.delete");
  EXPECT_TRUE(sheet.confirmDestructive);
  EXPECT_EQ(label("settings.app.account.confirm.ok"), "Delete Account");
  const std::string text = description("settings.app.account.confirm");
  EXPECT_NE(text.find("Now: every device is signed out, this one too."), std::string::npos);
  EXPECT_NE(text.find("robin@example.com"), std::string::npos);
  act("settings.app.account.confirm.ok");
  // Answered by hand because the purge date has to come in this reply. The 401 that follows is the
  // service turning away a session that the deletion has already ended.
  ASSERT_EQ(serve(200, R"({"purge_after":"2026-12-01T10:00:00Z"})"), "DELETE /me");
  serve(401, "");
  frame();
  EXPECT_EQ(label("settings.app.account.state"), "Not signed in");
  EXPECT_EQ(description("settings.app.account.state"),
            "Your account will be deleted on " + isoDateText("2026-12-01T10:00:00Z") +
                ". Every device was signed out. To keep it, sign in before then.");
  EXPECT_FALSE(shows("Free, for people 16 and over. No password: we email you a code."));
}

TEST_F(AccountSection, APendingDeletionOfAClosedAccountOffersNoKeepAndNoDelete) {
  // Set before signIn(), which serves it as the reply to /me. With "closed" true the person can't
  // take the deletion back, so neither Keep nor Delete is offered, but the export and signing out
  // remain.
  account = R"({"email":"m@example.com","deletion":{"closed":true,"purge_after":"2026-12-01T10:00:00Z"}})";
  signIn();
  EXPECT_EQ(label("settings.app.account.pending"),
            "This account was closed and will be deleted on " + isoDateText("2026-12-01T10:00:00Z") + ".");
  EXPECT_EQ(element("settings.app.account.keep"), nullptr);
  EXPECT_EQ(element("settings.app.account.delete"), nullptr);
  EXPECT_NE(element("settings.app.account.download"), nullptr);
  EXPECT_NE(element("settings.app.account.sign-out"), nullptr);
}

TEST_F(AccountSection, AFinishedExportIsNotedUntilTheSectionIsLeft) {
  signIn();
  act("settings.app.account.download");
  serveAll();
  EXPECT_TRUE(shows("Saved as kelto-account.json."));
  sheet.showSection(settings::kSectionGeneral, true);
  // No frame is drawn between leaving and coming back, so it is the change of section that clears
  // the note, not the drawing of another one.
  sheet.showSection(settings::kSectionAccount, true);
  frame();
  EXPECT_FALSE(shows("Saved as kelto-account.json."));
}

TEST_F(AccountSection, PublishedGamesWithTheirChipsButtonsAndMenu) {
  // One game for each case a row has to tell apart: live and shared by link, still rendering,
  // hidden, and taken down. The hidden p3 draws no row but keeps its place, so p4 is found under
  // index 3 and not 2.
  publications =
      R"({"publications":[{"id":"p1","url":"https://play.kelto.app/cave-k1/","title":"Cave","visibility":"link",)"
      R"("state":"live","show_code":false,"published_at":"2026-11-01T10:00:00Z"},)"
      R"({"id":"p2","url":"https://play.kelto.app/sky","title":"Sky","visibility":"private","state":"rendering"},)"
      R"({"id":"p3","title":"Hidden","hidden":true},)"
      R"({"id":"p4","url":"https://play.kelto.app/gone","title":"Gone","state":"taken_down","takedown_reason":"spam",)"
      R"("updated_at":"2026-11-01T10:00:00Z"}],"cap":50,"counted":3})";
  signIn();
  EXPECT_EQ(label("settings.app.account.published.0"), "Cave");
  // The address is shown without its scheme and closing slash, while the event further down
  // carries the full link as the service gave it.
  EXPECT_EQ(description("settings.app.account.published.0"),
            "Anyone with the link. play.kelto.app/cave-k1. Published " + isoDateText("2026-11-01T10:00:00Z") +
                " \u00B7 the code hidden");
  EXPECT_EQ(label("settings.app.account.published.0.action"), "Copy Link");
  EXPECT_EQ(element("settings.app.account.published.1.action"), nullptr) << "no page yet, no button";
  EXPECT_NE(element("settings.app.account.published.1.menu"), nullptr);
  EXPECT_EQ(element("settings.app.account.published.2"), nullptr) << "a hidden game keeps its index but no row";
  EXPECT_EQ(label("settings.app.account.published.3.action"), "Read Why");
  EXPECT_EQ(element("settings.app.account.published.3.menu"), nullptr);
  act("settings.app.account.published.0.action");
  auto events = drain();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].kind, kSheetEventAccount) << "a link shared by link is copied";
  EXPECT_EQ(events[0].text, "https://play.kelto.app/cave-k1/");
  act("settings.app.account.published.0.menu");
  EXPECT_EQ(sheet.menuKind, 3);
  // The menu's commands are the sheet's own row numbers: 3 sends a PATCH for the game at once,
  // while 4 just opens the confirm sheet and needs its OK before the withdraw is sent.
  sheet.onMenuCommand(3);
  serveAll();
  EXPECT_NE(std::find(requests.begin(), requests.end(), "PATCH /publications/p1"), requests.end());
  act("settings.app.account.published.0.menu");
  sheet.onMenuCommand(4);
  frame();
  EXPECT_EQ(label("settings.app.account.confirm"), "Unpublish Cave?");
  act("settings.app.account.confirm.ok");
  serveAll();
  EXPECT_NE(std::find(requests.begin(), requests.end(), "POST /publications/p1/withdraw"), requests.end());
  // The served list is the same after the withdraw, so the taken-down game is still under index 3.
  // Its button opens a confirm sheet that explains: the reason "spam" is turned into a sentence,
  // and Cancel reads "Close" because nothing is being called off.
  act("settings.app.account.published.3.action");
  EXPECT_EQ(sheet.confirmKind, AccountConfirm::TakenDown);
  EXPECT_EQ(label("settings.app.account.confirm"), "Gone was taken down");
  EXPECT_EQ(label("settings.app.account.confirm.cancel"), "Close");
  EXPECT_NE(description("settings.app.account.confirm").find("Why: It is spam, or it misleads the people who play it."),
            std::string::npos);
  EXPECT_EQ(label("settings.app.account.confirm.ok"), "Ask for a Review\u2026");
}

}  // namespace
}  // namespace klu
