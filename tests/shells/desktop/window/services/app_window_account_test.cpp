// The account in the window as a person uses it: Settings › Account ›
// Sign In… opens the sign-in sheet over the Settings window; the address is
// typed and sent, the code the service mailed is typed and its sixth digit
// signs in, changed Terms are accepted; then the account section shows the
// account, its devices and a published game, another device is signed out
// through its confirm sheet, and Sign Out leaves the section signed out.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>

#include "shells/desktop/base/shell_clock.h"
#include "shells/desktop/selftest/network/account_self_test.h"
#include "shells/desktop/selftest/network/stand_in_api.h"
#include "shells/platform/files/file_posix.h"
#include "tests/shells/desktop/window/window_test_support.h"
#include "tests/support/outside_oracle.h"
#include "ui/c_interface/c_boundary.h"
#include "ui/c_interface/account/klu_account.h"
#include "ui/c_interface/account/klu_age.h"
#include "ui/c_interface/klu_views.h"
#include "ui/view/view.h"

namespace klshell {
namespace {

constexpr unsigned kReturn = 0x0D;

struct AccountWindow : ::testing::Test {
  klu::testing::TempDir dir;
  standin::ApiServer server;
  std::unique_ptr<AppWindow> window;

  void SetUp() override {
    klu_account_reset();
    klu_age_reset();
    server.mailLog = dir.path() + "/mail.log";
    server.requireTerms = true;
    standin::Publication game;
    game.id = "p1";
    game.slug = "cave-jump-k3f1";
    game.title = "Cave Jump";
    server.publications.push_back(game);
    ASSERT_TRUE(server.start());
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    WindowOptions o;
    o.scale = 1;
    o.width = 900;
    o.height = 700;
    o.show = false;
    o.theme = 1;
    o.home = true;
    o.prefsFolder = dir.path() + "/prefs";
    o.libraryFolder = dir.path() + "/library";
    o.accounts = true;
    o.accountApiBase = server.baseUrl();
    window = std::make_unique<AppWindow>(o);
    std::string error;
    ASSERT_TRUE(window->create(&error)) << error;
  }
  void TearDown() override {
    if (window) window->close();
    klu_account_reset();
    klu_age_reset();
  }
  AppWindow* settings() { return window->settingsWindow(); }
  bool waitFor(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
      test::frameAndPump(*window);
      if (done()) return true;
    }
    return done();
  }
  int status() {
    KLUAccountState s;
    klu_account_get_state(nowSeconds(), &s);
    return s.status;
  }
  // What a screen reader reads of the view.
  std::string reads(KLUView* view) {
    klu_view_frame(view, nowSeconds());
    klu_view_access_build(view);
    const int size = klu_view_access_text(view, nullptr, 0);
    std::string text(size_t(size > 0 ? size : 0) + 1, '\0');
    klu_view_access_text(view, text.data(), size + 1);
    return text.c_str();
  }
  // A click on the element of that id, as the pointer gives it, through the settings window.
  bool click(KLUView* view, const char* id) {
    klu_view_frame(view, nowSeconds());
    const int count = klu_view_access_build(view);
    for (int i = 0; i < count; ++i) {
      KLUAccessNode node{};
      if (!klu_view_access_node(view, unsigned(i), &node) || !node.idText || std::string(node.idText) != id) continue;
      const float caption = 620 - klu::capi::viewOf(view)->height;  // the Settings window is 620 high
      PointerRecord p;
      p.x = int(node.x + node.width / 2);
      p.y = int(node.y + node.height / 2 + caption);
      p.inContact = 1;
      settings()->onPointer(PointerMessage::update, p);
      settings()->onPointer(PointerMessage::down, p);
      p.inContact = 0;
      settings()->onPointer(PointerMessage::up, p);
      test::frameAndPump(*window);
      return true;
    }
    return false;
  }
  void type(const std::string& text) {
    for (char c : text) settings()->onText(std::string(1, c));
    test::frameAndPump(*window);
  }
  // Settings › Account › Sign In…, the address typed and sent: the code step, its field open.
  void toCodeStep() {
    window->openAppSettings("account");
    test::frameAndPump(*window);
    ASSERT_NE(settings(), nullptr);
    KLUView* section = settings()->view();
    EXPECT_NE(reads(section).find("Not signed in"), std::string::npos);
    ASSERT_TRUE(click(section, "settings.app.account.sign-in"));
    ASSERT_TRUE(waitFor([&] { return settings()->overlay() != nullptr; }));
    KLUView* sheet = settings()->overlay();
    EXPECT_EQ(settings()->focusContext(), sheet) << "the sheet has the keyboard";
    ASSERT_TRUE(waitFor([&] { return settings()->editBox() != nullptr; })) << "the Email field opens with the sheet";

    ASSERT_TRUE(click(sheet, "signIn.age"));
    ASSERT_TRUE(waitFor([&] { return settings()->editBox() != nullptr; }) || click(sheet, "signIn.email"));
    type("robin@example.com");
    settings()->onKey(true, kReturn, 0, 0, 0, false);
    settings()->onKey(false, kReturn, 0, 0, 0, false);
    ASSERT_TRUE(waitFor([&] { return status() == 4; })) << accountStateDetail() << "\n" << reads(sheet)
                                                       << (settings()->editBox() ? "box" : "no box");
    EXPECT_NE(reads(sheet).find("We sent it to robin@example.com."), std::string::npos);
    ASSERT_TRUE(waitFor([&] { return settings()->editBox() != nullptr; })) << "the code's field opens";
  }
};

TEST_F(AccountWindow, SignInByTheMailedCodeThenDevicesGamesAndSignOut) {
  ASSERT_NO_FATAL_FAILURE(toCodeStep());
  KLUView* section = settings()->view();
  KLUView* sheet = settings()->overlay();
  const std::string code = mailedCode(server.mailLog, "robin@example.com", 0, nullptr);
  ASSERT_EQ(code.size(), 6u) << "the code the service mailed";
  type(code);
  ASSERT_TRUE(waitFor([&] { return status() == 6; })) << "the Terms changed: the sheet asks for them";
  EXPECT_NE(reads(sheet).find("The Terms have changed"), std::string::npos);
  ASSERT_TRUE(click(sheet, "signIn.accept"));
  ASSERT_TRUE(waitFor([&] { return status() == 7 && settings()->overlay() == nullptr; }));
  EXPECT_EQ(settings()->focusContext(), section);
  EXPECT_EQ(PrefsStore(dir.path() + "/prefs").read("account.email"), "robin@example.com");

  ASSERT_TRUE(waitFor([&] {
    const std::string text = reads(section);
    return text.find("Chrome on Windows") != std::string::npos && text.find("Cave Jump") != std::string::npos;
  }));
  std::string text = reads(section);
  EXPECT_NE(text.find("robin@example.com"), std::string::npos);
  EXPECT_NE(text.find("Linux PC  \xC2\xB7  This computer"), std::string::npos);
  EXPECT_NE(text.find("Copy Link"), std::string::npos);

  ASSERT_TRUE(click(section, "settings.app.account.device.1.sign-out"));
  EXPECT_NE(reads(section).find("Sign out iPad?"), std::string::npos);
  ASSERT_TRUE(click(section, "settings.app.account.confirm.ok"));
  ASSERT_TRUE(waitFor([&] { return server.saw("DELETE /v1/me/devices/device-ipad"); }));
  ASSERT_TRUE(waitFor([&] { return klu_account_device_count() == 2; }));
  EXPECT_EQ(reads(section).find("Sign Out\xE2\x80\xA6 iPad"), std::string::npos) << "the iPad is gone from the list";

  ASSERT_TRUE(click(section, "settings.app.account.sign-out"));
  ASSERT_TRUE(click(section, "settings.app.account.confirm.ok"));
  ASSERT_TRUE(waitFor([&] { return status() == 1; }));
  EXPECT_TRUE(waitFor([&] { return reads(section).find("Not signed in") != std::string::npos; }));
  EXPECT_FALSE(pathExists(dir.path() + "/prefs/account.dat"));
}

// Half an answer to the right code: the sheet says the server could not be
// reached, the person stays at the code step and Settings stays signed out.
TEST_F(AccountWindow, AHalfAnswerToTheCodeSignsNobodyIn) {
  ASSERT_NO_FATAL_FAILURE(toCodeStep());
  server.cutSignInAnswer = true;
  KLUView* sheet = settings()->overlay();
  type(mailedCode(server.mailLog, "robin@example.com", 0, nullptr));
  ASSERT_TRUE(waitFor([&] { return status() == 6; }));
  ASSERT_TRUE(click(sheet, "signIn.accept"));
  ASSERT_TRUE(waitFor([&] { return server.saw("POST /v1/auth/code/verify") && status() == 4; }))
      << accountStateDetail();
  EXPECT_NE(reads(sheet).find("We can't reach Kelto's server right now."), std::string::npos) << reads(sheet);
  EXPECT_EQ(settings()->overlay(), sheet) << "the sheet stays, at the code step";
  EXPECT_FALSE(pathExists(dir.path() + "/prefs/account.dat")) << "no session kept";
  settings()->closeSignInSheet();
  EXPECT_TRUE(waitFor([&] { return reads(settings()->view()).find("Not signed in") != std::string::npos; }));
}

// The code's digits show in their six boxes as they are typed: the box that
// takes the keys draws nothing over them.
TEST_F(AccountWindow, TypedDigitsShowInTheirBoxes) {
  ASSERT_NO_FATAL_FAILURE(toCodeStep());
  KLUView* sheet = settings()->overlay();
  ASSERT_NE(sheet, nullptr);
  type("12345");
  klu_view_frame(sheet, nowSeconds());
  const int count = klu_view_access_build(sheet);
  KLUAccessNode field{};
  for (int i = 0; i < count; ++i) {
    KLUAccessNode node{};
    if (klu_view_access_node(sheet, unsigned(i), &node) && node.idText && std::string(node.idText) == "signIn.code") field = node;
  }
  ASSERT_GT(field.width, 0.f);
  std::vector<uint32_t> rgba;
  int w = 0, h = 0;
  ASSERT_TRUE(settings()->renderOffscreen(&rgba, &w, &h));
  const float caption = float(h) - klu::capi::viewOf(sheet)->height;
  // The boxes as the sheet draws them: six apart by a gap, a dash after the third.
  const float gap = 6, box = std::floor((field.width - 6 * gap - 8) / 6);
  auto inkIn = [&](int index) {
    const float left = field.x + float(index) * (box + gap) + (index >= 3 ? gap + 8 : 0);
    int ink = 0;
    for (int y = int(field.y + caption + 8); y < int(field.y + caption + field.height - 8); ++y)
      for (int x = int(left + 6); x < int(left + box - 6); ++x) {
        const uint32_t p = rgba[size_t(y) * size_t(w) + size_t(x)];
        if ((p >> 24) < 0x80 && ((p >> 16) & 0xFF) < 0x80 && ((p >> 8) & 0xFF) < 0x80) ++ink;
      }
    return ink;
  };
  EXPECT_GT(inkIn(1), 0) << "the second digit in the second box";
  EXPECT_GT(inkIn(4), 0) << "the fifth digit in the fifth box";
  EXPECT_EQ(inkIn(5), 0) << "the sixth box still empty";
  EXPECT_EQ(status(), 4) << "five digits send nothing";
}

}  // namespace
}  // namespace klshell
