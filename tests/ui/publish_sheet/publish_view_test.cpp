// The Publish sheet as a person meets it, with the account signed in
// against answers the test gives: the signed-out page with its link rows,
// the form filled from the project and its rules, publishing through the
// account's hand-off, the published page with its address, changes since
// and Republish, the unpublish confirmation, Escape, and the taken-down page.
#include <gtest/gtest.h>

#include <string>

#include "tests/ui/c_interface/game/game_handle.h"
#include "support/l10n/l10n.h"
#include "ui/c_interface/account/klu_account.h"
#include "ui/c_interface/account/klu_age.h"
#include "ui/publish_sheet/publish_view.h"
#include "ui/workspace/view_factory.h"

namespace klu {
namespace {

// Drives the sheet without a window or a network. The fixture draws frames, finds elements by id,
// presses them, and plays the server by taking the account's next request and answering it. A
// press may queue a request or a word for the shell; serving the answer changes the account, and
// the following frame shows the new page. Account and age state live outside the sheet, so the
// fixture resets both before and after each test. Requests are answered in the order the account
// hands them out, so a test must serve each one before it can expect the next.
constexpr const char* kSignIn =
    R"({"account":{"email":"robin@example.com"},"device_id":"here","access_token":"at-1",)"
    R"("access_expires_in":900,"refresh_token":"rt-1"})";

// The extra text goes in just before the closing brace, so it must begin with a comma. The project
// id matches the one the fixture writes into the project's settings, which ties the publication to
// the open game.
std::string publicationJson(const std::string& state, const std::string& extra = "") {
  return R"({"id":"pub1","slug":"space-cats","url":"https://play.kelto.app/space-cats/","title":"Space Cats",)"
         R"("description":"Jump","author":"Robin","project_id":"p-cats","state":")" +
         state + R"(","pending":false,"published_at":"2026-11-01T10:00:00Z")" + extra + "}";
}

struct Sheet : ::testing::Test {
  PublishView sheet;
  capi_test::Game game;
  // Frames and account calls share this clock, and it stands still, so the access token's 900
  // seconds never run out during a test.
  double now = 100;
  // Filled by serve, so a test can look at the request it has just answered.
  KLUAccountRequest last{};

  // The resets come first because an earlier test may have left an account or an age behind. The
  // age is declared as 1 since 0 leads to the younger page, and the closing frame makes the page
  // current before the test body starts.
  void SetUp() override {
    l10n_set_language(0);
    klu_account_reset();
    klu_age_reset();
    klu_account_configure("https://api.example/v1", "Linux PC", "linux", "linux/1");
    klu_age_declare(1);
    game.put("settings.keltoproj", R"({"meta":{"projectID":"p-cats"}})");
    game.put("main.py", "def update():\n    pass\n");
    sheet.attach(kViewPublish, nullptr);
    sheet.setSize(700, 900);
    sheet.setGame(&game.session());
    sheet.setName("Space Cats");
    frame();
  }
  void TearDown() override {
    klu_account_reset();
    klu_age_reset();
  }
  void frame() { sheet.frame(now); }
  // Draws a frame before searching, so the result reflects whatever the test has just changed.
  // Null means the page doesn't show that element.
  const Element* element(const std::string& id) {
    frame();
    for (const Element& e : sheet.elements)
      if (sheet.elements.text(e.idText) == id) return &e;
    return nullptr;
  }
  std::string label(const std::string& id) {
    const Element* e = element(id);
    return e ? sheet.elements.text(e->label) : "<none>";
  }
  // False also when the element is missing, so a true result proves that it is there and disabled.
  bool disabled(const std::string& id) {
    const Element* e = element(id);
    return e && (e->flags & kElementDisabled);
  }
  // A failed assertion here leaves only this helper; the test itself goes on.
  void press(const std::string& id) {
    const Element* e = element(id);
    ASSERT_NE(e, nullptr) << id;
    // The action gets a copy, which stays whole whatever the action does to the sheet's own
    // elements.
    const Element copy = *e;
    sheet.onAction(copy, 1);
    frame();
  }
  std::string word() {
    int kind = 0;
    const char *text = nullptr, *data = nullptr;
    if (!sheet.pendingShellRequest(&kind, &text, &data) || kind != PublishView::kWordRequest) return "";
    return std::string(text) + (data && data[0] ? std::string(" ") + data : "");
  }
  std::string serve(int status, const std::string& body) {
    if (!klu_account_next_request(now, &last)) return "";
    const std::string line = std::string(last.method) + " " + std::string(last.url).substr(22);
    klu_account_on_response(last.id, status, body.data(), int(body.size()), now);
    frame();
    return line;
  }
  // Signing in takes four answers in this order: the code request, the tokens, the account's
  // details and the list of publications. An empty argument makes an empty list.
  void signIn(const std::string& publications) {
    ASSERT_EQ(klu_account_request_code("robin@example.com", 0), 1);
    serve(202, "{}");
    ASSERT_EQ(klu_account_verify_code("480317"), 1);
    serve(200, kSignIn);
    serve(200, R"({"email":"robin@example.com"})");
    ASSERT_EQ(serve(200, R"({"publications":[)" + publications + "]}"), "GET /me/publications");
  }
};

TEST_F(Sheet, SignedOutOffersSignInALinkAndTheExports) {
  EXPECT_EQ(sheet.page, PublishPage::signedOut);
  EXPECT_EQ(label("publish.title"), "Publish Space Cats");
  EXPECT_EQ(label("publish.page"), "A page on play.kelto.app where anyone can play it.");
  press("publish.signIn");
  EXPECT_EQ(word(), "sign-in");
  EXPECT_EQ(label("publish.done"), "Cancel");
  press("publish.link");
  // The request is still unanswered here, so the row shows its progress and can't be pressed
  // twice.
  EXPECT_EQ(label("publish.link"), "Making the Link\u2026");
  EXPECT_TRUE(disabled("publish.link"));
  ASSERT_EQ(serve(201, R"({"url":"https://play.kelto.app/s/0123456789ab/","expires_at":"2099-11-08T10:00:00Z"})"),
            "POST /links");
  ASSERT_NE(element("publish.linkAddress"), nullptr);
  // The row shows the address without its scheme and final slash, while Copy hands over the full
  // link.
  EXPECT_STREQ(sheet.elements.text(element("publish.linkAddress")->valueText), "play.kelto.app/s/0123456789ab");
  EXPECT_EQ(label("publish.done"), "Done") << "a live link ends the page with Done";
  press("publish.linkCopy");
  EXPECT_EQ(word(), "copy-link https://play.kelto.app/s/0123456789ab/");
  EXPECT_EQ(label("publish.linkCopy"), "Copied");
}

TEST_F(Sheet, AYoungerPersonGetsTheExportsOnly) {
  // The fixture has already declared 1, so the age is reset before the other answer is given.
  klu_age_reset();
  klu_age_declare(0);
  frame();
  EXPECT_EQ(sheet.page, PublishPage::younger);
  EXPECT_EQ(element("publish.signIn"), nullptr);
  EXPECT_EQ(element("publish.link"), nullptr);
  EXPECT_EQ(label("publish.done"), "Done");
}

TEST_F(Sheet, TheFormPublishesAndThePublishedPageShowsTheAddress) {
  signIn("");
  EXPECT_EQ(sheet.page, PublishPage::form);
  EXPECT_EQ(sheet.formTitle, "Space Cats") << "the form starts from the project's name";
  // The name gives the start of the address; the rest stays open until the service answers with
  // the real one.
  EXPECT_STREQ(sheet.elements.text(element("publish.form.address")->valueText), "play.kelto.app/space-cats-\u2026");
  ASSERT_NE(element("publish.form.author"), nullptr) << "no publication names an author yet";
  EXPECT_TRUE(disabled("publish.go")) << "an empty author holds Publish back";
  press("publish.form.author");
  // Spaces around the typed name are dropped in the form itself, and the upload below is checked
  // for the same trimmed name.
  sheet.onTextInput("  Robin ", 0);
  EXPECT_EQ(sheet.formAuthor, "Robin");
  press("publish.form.title");
  sheet.onTextInput("   ", 0);
  EXPECT_TRUE(disabled("publish.go")) << "a title of spaces is no title";
  press("publish.form.title");
  sheet.onTextInput("Space Cats", 0);
  press("publish.form.description");
  // Text over the limit is cut to 200 characters, not refused.
  sheet.onTextChanged(std::string(250, 'x').c_str(), 250);
  EXPECT_EQ(sheet.formDescription.size(), 200u);
  // Hiding the code also switches off opening it and disables that choice; showing it again
  // switches it back on.
  press("publish.form.showCode");
  EXPECT_FALSE(sheet.allowOpen);
  EXPECT_TRUE(disabled("publish.form.allowOpen"));
  press("publish.form.showCode");
  EXPECT_TRUE(sheet.allowOpen);
  press("publish.go");
  EXPECT_EQ(label("publish.go"), "Publishing\u2026");
  EXPECT_TRUE(disabled("publish.go"));
  ASSERT_EQ(serve(201, publicationJson("live")), "POST /publications");
  // The body is multipart form data and is taken by its length. The blank line in the search ends
  // the part's headers, so the match covers the field's exact value.
  const std::string sent(last.body ? last.body : "", size_t(last.bodyLength));
  EXPECT_NE(sent.find("name=\"author\"\r\n\r\nRobin\r\n"), std::string::npos);
  EXPECT_EQ(sheet.page, PublishPage::published);
  EXPECT_EQ(label("publish.title"), "Space Cats is published");
  EXPECT_STREQ(sheet.elements.text(element("publish.address")->valueText), "play.kelto.app/space-cats");
  EXPECT_NE(element("publish.snapshot"), nullptr) << "published from this device";
  EXPECT_EQ(element("publish.republish"), nullptr);
  press("publish.copyLink");
  EXPECT_EQ(word(), "copy-link https://play.kelto.app/space-cats/");
  // An edit makes the page out of date: Republish sends it again.
  game.put("main.py", "def update():\n    jump()\n");
  sheet.setGame(&game.session());
  // Answers whatever request is waiting with the unchanged publication, so that the serve after
  // Republish meets the PUT.
  serve(200, R"({"publications":[)" + publicationJson("live") + "]}");
  frame();
  EXPECT_EQ(sheet.status, 5);
  ASSERT_NE(element("publish.changes"), nullptr);
  // Only the second line of main.py differs from the fixture's, pass against jump(), hence one
  // line added and one removed.
  EXPECT_STREQ(sheet.elements.text(element("publish.changes")->valueText), "main.py  +1 \u22121");
  press("publish.republish");
  EXPECT_EQ(label("publish.republish"), "Republishing\u2026");
  // Republishing updates the existing publication by its id, where the first publish posted a new
  // one.
  ASSERT_EQ(serve(200, publicationJson("live")), "PUT /publications/pub1");
  EXPECT_EQ(sheet.status, 4);
}

TEST_F(Sheet, UnpublishAsksFirstAndEscapeStepsBack) {
  signIn(publicationJson("live"));
  ASSERT_EQ(sheet.page, PublishPage::published);
  EXPECT_NE(element("publish.elsewhere"), nullptr) << "no snapshot on this device";
  press("publish.unpublish");
  EXPECT_EQ(sheet.page, PublishPage::confirmUnpublish);
  EXPECT_EQ(label("publish.title"), "Unpublish Space Cats?");
  // One event serves both steps back: from the confirmation and from editing the details.
  KLUEvent escape{};
  escape.type = kEventKeyDown;
  escape.keyCode = kKeyEscape;
  sheet.onInput(&escape);
  frame();
  EXPECT_EQ(sheet.page, PublishPage::published);
  press("publish.edit");
  EXPECT_EQ(label("publish.title"), "Edit Details");
  EXPECT_EQ(element("publish.form.author"), nullptr) << "no author field while editing details";
  sheet.onInput(&escape);
  frame();
  EXPECT_EQ(sheet.page, PublishPage::published);
  press("publish.unpublish");
  press("publish.confirm");
  ASSERT_EQ(serve(204, ""), "POST /publications/pub1/withdraw");
  // The withdrawal's own answer is empty, so the list is asked for again, and its "withdrawn"
  // state is what brings the form back.
  ASSERT_EQ(serve(200, R"({"publications":[)" + publicationJson("withdrawn") + "]}"), "GET /me/publications");
  EXPECT_EQ(sheet.page, PublishPage::form);
  EXPECT_EQ(sheet.status, 6);
  EXPECT_NE(std::string(sheet.elements.text(element("publish.form.addressSaid")->label))
                .find("Unpublished. Publishing it again brings the page back at this address."),
            std::string::npos);
}

TEST_F(Sheet, ATakenDownGameShowsItsReasonAndAsksForAReview) {
  // The reason "mystery" must reach the person as the general sentence, never as the raw word.
  signIn(publicationJson("taken_down", R"(,"takedown_reason":"mystery","updated_at":"2026-11-02T10:00:00Z")"));
  ASSERT_EQ(sheet.page, PublishPage::takenDown);
  EXPECT_EQ(label("publish.reason"), "Why: It breaks the rules for published games.");
  EXPECT_EQ(label("publish.review"), "Ask for a Review\u2026");
  press("publish.review");
  ASSERT_EQ(serve(202, "{}"), "POST /publications/pub1/review");
  EXPECT_EQ(element("publish.review"), nullptr) << "once asked, only Done is left";
  EXPECT_EQ(label("publish.reviewSaid"),
            "Review asked: someone else at the studio looks again, and we'll email you what we decide.");
}

TEST_F(Sheet, APublicationThatArrivesAfterTheFormFillsItAgain) {
  // Signed in from a kept session: the sheet shows its form before the list comes.
  ASSERT_EQ(klu_account_request_code("robin@example.com", 0), 1);
  // The sign-in is spelled out because the fixture's signIn also answers the list, and this test
  // needs to look at the form before that.
  serve(202, "{}");
  ASSERT_EQ(klu_account_verify_code("480317"), 1);
  serve(200, kSignIn);
  serve(200, R"({"email":"robin@example.com"})");
  EXPECT_EQ(sheet.page, PublishPage::form);
  EXPECT_EQ(sheet.formTitle, "Space Cats");
  ASSERT_EQ(serve(200, R"({"publications":[)" + publicationJson("withdrawn") + "]}"),
            "GET /me/publications");
  EXPECT_EQ(sheet.status, 6);
  EXPECT_EQ(sheet.formDescription, "Jump") << "the form takes the publication's details";
  EXPECT_EQ(element("publish.form.author"), nullptr) << "the account's games name their author";
}

TEST_F(Sheet, AWideShortViewLaysTheFormOutInTwoColumns) {
  signIn("");
  // The fixture starts at 700 by 900. At 900 by 500 the form widens to 820, and the right column
  // must begin past the title field's right edge.
  sheet.setSize(900, 500);
  frame();
  EXPECT_EQ(sheet.x1 - sheet.x0, 820);
  const Element* title = element("publish.form.title");
  const Element* who = element("publish.form.who.0");
  ASSERT_TRUE(title && who);
  EXPECT_GT(who->rect.left, title->rect.right) << "who can play sits in the right column";
  // This view is even shorter than the last, so its single column comes from the width alone.
  sheet.setSize(700, 400);
  frame();
  EXPECT_EQ(sheet.x1 - sheet.x0, 520) << "below 760 px it stays one column however tall";
}

}  // namespace
}  // namespace klu
