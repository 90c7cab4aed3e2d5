// The sign-in sheet as a person meets it: its three steps following the
// account, the age statement and its warning, the address check, the code
// that signs in by its sixth digit, new codes and their countdown, the
// Terms step, the signals it posts once, its sentences and its frame.
#include <gtest/gtest.h>

#include <string>

#include "support/l10n/l10n.h"
#include "ui/account/account_surface.h"
#include "ui/c_interface/account/klu_account.h"
#include "ui/c_interface/account/klu_age.h"
#include "ui/sign_in/sign_in_view.h"

namespace klu {
namespace {

// Zeroed first, so the key comes without modifiers or a character.
KLUEvent escapeKey() {
  KLUEvent e{};
  e.type = kEventKeyDown;
  e.keyCode = kKeyEscape;
  return e;
}

// The server is played by hand: pressing and typing make the account want a request, serve fetches
// and answers it, and the next frame shows the step that follows. Time moves just when a test adds
// to now, which makes expiry and countdown exact.
struct SignIn : ::testing::Test {
  SignInView sheet;
  double now = 100;
  KLUAccountRequest last{};

  void SetUp() override {
    l10n_set_language(0);
    // The account and the age answer are kept outside the sheet, so a new sheet alone is no fresh
    // start. Both are reset and the account configured before the first frame reads them.
    klu_account_reset();
    klu_age_reset();
    klu_account_configure("https://api.example/v1", "Linux PC", "linux", "linux/1");
    sheet.attach(84, nullptr);
    sheet.setSize(700, 760);
    frame();
  }
  void TearDown() override {
    klu_account_reset();
    klu_age_reset();
  }
  void frame() { sheet.frame(now); }
  // The shell's poll: the account learns the time, and nothing is due.
  void tick() {
    KLUAccountRequest r;
    ASSERT_EQ(klu_account_next_request(now, &r), 0);
    frame();
  }
  // Draws a frame before looking, so a test can ask right after a change. The pointer leads into
  // the sheet's list; a value to compare across a change is copied out first, as topBefore is.
  const Element* element(const std::string& id) {
    frame();
    for (const Element& e : sheet.elements)
      if (sheet.elements.text(e.idText) == id) return &e;
    return nullptr;
  }
  std::string label(const std::string& id) {
    const Element* e = element(id);
    // The placeholder tells a missing element from one whose label is empty when a comparison
    // fails.
    return e ? sheet.elements.text(e->label) : "<none>";
  }
  void press(const std::string& id) {
    const Element* e = element(id);
    ASSERT_NE(e, nullptr) << id;
    const Element copy = *e;
    sheet.onAction(copy, 1);
    frame();
  }
  // The signal the sheet posted, "" when none.
  std::string signal() {
    int kind = 0;
    const char *text = nullptr, *data = nullptr;
    // Other requests come through the same call, such as the Terms link with kind 5, and count as
    // no signal. Reading does not use the signal up, so asking twice gives the same answer.
    if (!sheet.pendingShellRequest(&kind, &text, &data) || kind != 18) return "";
    return text;
  }
  // The next request's "METHOD path" and its answer.
  std::string serve(int status, const std::string& body) {
    // An empty result means that no request was due, which fails any caller expecting a path.
    if (!klu_account_next_request(now, &last)) return "";
    // The server address from SetUp has 22 characters: 8 for the scheme, 11 for the host and 3 for
    // the version path. Cutting them off leaves a path such as /auth/code, so a different address
    // there needs a different number here.
    const std::string line = std::string(last.method) + " " + std::string(last.url).substr(22);
    klu_account_on_response(last.id, status, body.data(), int(body.size()), now);
    frame();
    return line;
  }
  void toCodeStep() {
    press("signIn.age");
    sheet.onTextChanged("robin@example.com", 17);
    press("signIn.continue");
    ASSERT_EQ(serve(202, "{}"), "POST /auth/code");
    ASSERT_EQ(sheet.stage, SignInView::kCodeStep);
  }
};

TEST(SignInTexts, PlausibleAddressesAndTheSentencesOfErrors) {
  for (const char* good : {"a@b.c", "robin@example.com"}) EXPECT_TRUE(isPlausibleEmail(good)) << good;
  // Each address breaks one rule: nothing before the @, no @, a dot right behind it, a dot at the
  // end, a second @, a space, no text at all, no dot in the domain, and a line break at the end.
  for (const char* bad : {"@b.c", "ab.c", "a@.c", "a@b.", "a@b@c.d", "a b@c.d", "", "a@bc", "a@b.c\n"})
    EXPECT_FALSE(isPlausibleEmail(bad)) << bad;
  l10n_set_language(0);
  // An empty sentence means there is no error to show. The second argument says whether the code
  // has expired, which picks between the two sentences for code_invalid.
  EXPECT_STREQ(signInErrorText("", false), "");
  EXPECT_STREQ(signInErrorText("session_ended", false), "");
  EXPECT_STREQ(signInErrorText("terms_required", false), "");
  EXPECT_STREQ(signInErrorText("code_invalid", true), "This code has expired: codes work for 10 minutes.");
  EXPECT_STREQ(signInErrorText("code_invalid", false),
               "That code doesn't match. Check the newest mail from Kelto, or send a new code.");
  EXPECT_STREQ(signInErrorText("unavailable", false),
               "We can't reach Kelto's server right now. Try again in a few minutes. Everything else in Kelto works.");
}

// The first press warns and decides nothing. The second, still without the tick, counts as the
// answer: the sheet records the younger side of 16 and signals the shell, and the account is left
// without a request.
TEST_F(SignIn, ContinueWithoutTheTickWarnsThenTakesThePersonForYounger) {
  press("signIn.continue");
  EXPECT_EQ(signal(), "");
  EXPECT_NE(element("signIn.ageLine"), nullptr) << "the warning line shows";
  EXPECT_EQ(label("signIn.ageLine"), "Tick the box to go on. A Kelto Account is for people 16 and over.");
  press("signIn.continue");
  EXPECT_EQ(signal(), "younger");
  EXPECT_STREQ(klu_age_state_text(), "box=younger@16");
  KLUAccountRequest r;
  EXPECT_EQ(klu_account_next_request(now, &r), 0) << "no code is asked for";
}

// The warning is not final: a tick after it leads on to the code step as usual, and the age is
// recorded as over.
TEST_F(SignIn, TickingAfterTheWarningAsksForACode) {
  press("signIn.continue");
  press("signIn.age");
  sheet.onTextChanged("robin@example.com", 17);
  press("signIn.continue");
  EXPECT_EQ(serve(202, "{}"), "POST /auth/code");
  EXPECT_STREQ(klu_age_state_text(), "box=over@16");
  EXPECT_EQ(sheet.stage, SignInView::kCodeStep);
  EXPECT_EQ(label("signIn.lead"), "It works for 10 minutes. We sent it to robin@example.com.");
}

TEST_F(SignIn, ABadAddressIsShownUnderTheFieldAndNothingIsSent) {
  press("signIn.age");
  // Code 0 commits the field, which checks the address just as Continue would. This one fails
  // because its domain has no dot.
  sheet.onTextInput("robin@example", 0);
  frame();
  EXPECT_EQ(label("signIn.error"), "That doesn't look like an email address.");
  KLUAccountRequest r;
  EXPECT_EQ(klu_account_next_request(now, &r), 0);
  sheet.onTextChanged("robin@example.com", 17);
  frame();
  EXPECT_EQ(element("signIn.error"), nullptr) << "typing clears the error";
}

TEST_F(SignIn, TheSheetOpensTheFieldOfItsStep) {
  // Field 1 is the e-mail address and field 2 the code. The frame in SetUp has already opened the
  // first.
  EXPECT_EQ(sheet.focusedField, 1);
  EXPECT_TRUE(sheet.inputOpen) << "the e-mail field takes the keyboard as the sheet opens";
  toCodeStep();
  EXPECT_EQ(sheet.focusedField, 2) << "then the code's field";
}

// The typing box lies over the field it types into: when the warning line
// makes the sheet taller, and so moves it up, the same box moves with it.
TEST_F(SignIn, TheTypingBoxFollowsItsFieldWhenTheSheetGrows) {
  sheet.onTextChanged("robin@example.com", 17);
  const Element* before = element("signIn.email");
  ASSERT_NE(before, nullptr);
  const float topBefore = before->rect.top;
  // This number identifies the typing box to the shell. If it changed when the sheet moves, the
  // shell would see a new box rather than the old one in a new place, so it has to stay the same
  // while the rectangle follows the field.
  const uint32_t box = sheet.lastFrame().textInputRequest;
  ASSERT_NE(box, 0u);
  press("signIn.continue");
  ASSERT_NE(element("signIn.ageLine"), nullptr);
  const Element* field = element("signIn.email");
  ASSERT_NE(field, nullptr);
  ASSERT_NE(field->rect.top, topBefore) << "the taller sheet sits higher";
  const KLUFrame& f = sheet.lastFrame();
  EXPECT_EQ(f.textInputRequest, box) << "the same box, with what was typed in it";
  EXPECT_EQ(f.textInputRect[0], field->rect.left);
  EXPECT_EQ(f.textInputRect[1], field->rect.top);
  EXPECT_EQ(f.textInputRect[2], field->rect.width());
  EXPECT_EQ(f.textInputRect[3], field->rect.height());
}

TEST_F(SignIn, PastedDigitsKeepSixAndTheSixthSignsIn) {
  toCodeStep();
  // Eight characters hold six digits: the space and the hyphen are dropped, which leaves 480317.
  // The sixth digit sends the code, without a press of the button.
  sheet.onTextChanged("48 03-17", 8);
  frame();
  ASSERT_EQ(klu_account_next_request(now, &last), 1);
  EXPECT_NE(std::string(last.body).find("\"code\":\"480317\""), std::string::npos) << last.body;
  const std::string signedIn =
      R"({"account":{"email":"robin@example.com"},"access_token":"a","access_expires_in":900,"refresh_token":"r"})";
  klu_account_on_response(last.id, 200, signedIn.data(), unsigned(signedIn.size()), now);
  frame();
  EXPECT_EQ(signal(), "signed-in");
  const KLUEvent escape = escapeKey();
  sheet.handleEvent(&escape);
  // Escape would signal "done", but the sheet has already reported its outcome, and the first
  // signal stands.
  EXPECT_EQ(signal(), "signed-in") << "one signal at most";
  sheet.setCode("12345678", 8, false);
  EXPECT_EQ(sheet.code, "123456");
}

TEST_F(SignIn, AnExpiredCodeIsNotSentAndTheMainButtonAsksForANewOne) {
  toCodeStep();
  EXPECT_EQ(label("signIn.signIn"), "Sign In");
  // A code works for 10 minutes, or 600 seconds, so 601 is just past the end. The tick has to come
  // before the digits, since the account learns the time from the poll and would otherwise still
  // take the code as valid.
  now += 601;
  tick();
  sheet.onTextChanged("480317", 6);
  frame();
  KLUAccountRequest r;
  EXPECT_EQ(klu_account_next_request(now, &r), 0) << "an expired code goes nowhere";
  EXPECT_EQ(label("signIn.signIn"), "Send a New Code");
  // The main button now does the work of the link, so the link is left out.
  EXPECT_EQ(element("signIn.resend"), nullptr);
  press("signIn.signIn");
  EXPECT_EQ(sheet.code, "") << "the typed code goes with a new one";
  EXPECT_EQ(serve(202, "{}"), "POST /auth/code");
}

TEST_F(SignIn, TheCountdownShowsWholeSecondsThenTheLink) {
  toCodeStep();
  // The wait is 30 seconds. After 4.8 of them 25.2 are left, shown rounded up as 26, so the text
  // does not reach zero before the wait is over.
  now += 4.8;
  tick();
  EXPECT_EQ(label("signIn.resendIn"), "Send a new code in 26 s");
  EXPECT_EQ(element("signIn.resend"), nullptr);
  now += 25.2;
  KLUAccountRequest r;
  // Polled directly instead of through tick, which would draw a frame; wantsFrame has to be asked
  // before the sheet has caught up with the new time.
  klu_account_next_request(now, &r);
  EXPECT_TRUE(sheet.wantsFrame()) << "a frame when the whole seconds change";
  frame();
  EXPECT_EQ(element("signIn.resendIn"), nullptr);
  EXPECT_EQ(label("signIn.resend"), "Send a New Code");
}

TEST_F(SignIn, UseAnotherEmailGoesBackToTheAddress) {
  toCodeStep();
  press("signIn.another");
  EXPECT_EQ(sheet.stage, SignInView::kEmailStep);
  EXPECT_EQ(sheet.focusedField, 1) << "the e-mail field takes the keyboard again";
}

TEST_F(SignIn, ChangedTermsAreAcceptedAndSignInOnce) {
  toCodeStep();
  sheet.onTextChanged("480317", 6);
  frame();
  // The server refuses the right code until the new Terms are accepted. The sheet takes this
  // answer as a step to show and not as an error.
  EXPECT_EQ(serve(403, R"({"error":{"code":"terms_required"}})"), "POST /auth/code/verify");
  EXPECT_EQ(sheet.stage, SignInView::kTermsStep);
  EXPECT_EQ(label("signIn.title"), "The Terms have changed");
  EXPECT_EQ(element("signIn.error"), nullptr) << "terms_required is no error to show";
  press("signIn.accept");
  ASSERT_EQ(klu_account_next_request(now, &last), 1);
  // Accepting sends a request that names the accepted Terms in its body.
  EXPECT_NE(std::string(last.body).find("\"terms\":\"2026-10\""), std::string::npos);
  const std::string signedIn = R"({"access_token":"a","access_expires_in":900,"refresh_token":"r"})";
  klu_account_on_response(last.id, 200, signedIn.data(), unsigned(signedIn.size()), now);
  frame();
  EXPECT_EQ(signal(), "signed-in");
  // Cancel after the sign-in must not replace the signal already posted.
  press("signIn.cancel");
  EXPECT_EQ(signal(), "signed-in");
}

TEST_F(SignIn, EscapeLeavesOnceAndTakesTheAccountBackToTheAddress) {
  toCodeStep();
  const KLUEvent escape = escapeKey();
  EXPECT_TRUE(sheet.handleEvent(&escape));
  // Leaving also resets the account's progress, not just the sheet, so the code step does not
  // linger for the next time.
  EXPECT_EQ(signal(), "done");
  KLUAccountState s;
  klu_account_get_state(now, &s);
  EXPECT_EQ(s.status, 1);
}

TEST_F(SignIn, TheAgeLineShowsTheConsentAgeInAPillAndTheTermsAsALink) {
  const Element* terms = element("signIn.terms");
  ASSERT_NE(terms, nullptr);
  EXPECT_EQ(terms->command, 12);
  EXPECT_EQ(sheet.pills.size(), 1u);
  bool number = false;
  // The age is a text run of its own, in its own font and colour, because it stands in the pill.
  // The label of the tick box still reads as one whole sentence.
  for (const SignInView::TextRun& r : sheet.runs) number = number || (r.text == "16" && r.font == 3 && r.colour == 4);
  EXPECT_TRUE(number);
  EXPECT_EQ(label("signIn.age"), "I'm 16 or older and I accept the Terms");
  press("signIn.terms");
  int kind = 0;
  const char *text = nullptr, *data = nullptr;
  ASSERT_TRUE(sheet.pendingShellRequest(&kind, &text, &data));
  EXPECT_EQ(kind, 5);
  EXPECT_STREQ(text, SignInView::kTermsAddress);
  // The consent age follows the country: 16 after the reset, 13 for Denmark. The next frame takes
  // it up without a new sheet.
  klu_age_set_country("DK");
  frame();
  EXPECT_EQ(label("signIn.age"), "I'm 13 or older and I accept the Terms");
}

TEST_F(SignIn, TheSheetIsCentredNarrowedOrWholeInItsOwnWindow) {
  sheet.setSize(400, 2000);
  frame();
  // A margin of 16 on each side leaves 400 - 32 = 368. In the wide view below, the width stops at
  // 440.
  EXPECT_FLOAT_EQ(sheet.x1 - sheet.x0, 368);
  EXPECT_GT(sheet.y0, 16);
  sheet.setSize(700, 200);
  frame();
  // Too little height for centring: the top stays at the margin of 16 instead of moving out of
  // view.
  EXPECT_FLOAT_EQ(sheet.y0, 16);
  EXPECT_FLOAT_EQ(sheet.x1 - sheet.x0, 440);
  // In a window of its own the sheet fills the width without margins, and sheetHeight gives the
  // height its content takes.
  sheet.setSheet(true);
  frame();
  EXPECT_FLOAT_EQ(sheet.x0, 0);
  EXPECT_FLOAT_EQ(sheet.x1, 700);
  EXPECT_FLOAT_EQ(sheet.y0, 0);
  EXPECT_FLOAT_EQ(sheet.sheetHeight(), sheet.y1 - sheet.y0);
}

TEST_F(SignIn, ANarrowSheetPutsUseAnotherEmailBelowTheCountdown) {
  toCodeStep();
  sheet.setSize(240, 900);
  frame();
  const Element* wait = element("signIn.resendIn");
  const Element* another = element("signIn.another");
  ASSERT_NE(wait, nullptr);
  ASSERT_NE(another, nullptr);
  // At 240 wide the two do not fit side by side, so the second moves down to a line of its own
  // instead of overlapping the first.
  EXPECT_GE(another->rect.top, wait->rect.bottom);
}

TEST_F(SignIn, ALongHeadingWrapsToTwelveLinesAtMost) {
  std::string words;
  for (int i = 0; i < 200; ++i) words += "word ";
  sheet.setGame(words.c_str());
  frame();
  int titleLines = 0;
  // Each line of the heading is one run in font 0, so counting those runs counts the lines. Two
  // hundred words would need far more than twelve.
  for (const SignInView::TextRun& r : sheet.runs) titleLines += r.font == 0;
  EXPECT_EQ(titleLines, 12);
}

}  // namespace
}  // namespace klu
