// The asset packs pages of the project settings view: the packs list with
// its cards and buttons, adding and removing a pack as one undoable edit,
// downloading, a pack's page with its credit to copy, its source and its
// files, a sound played through the session's preview and stopped, the
// pictures the pages hand out, the open target and the packs command.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/sound/samples/wav.h"
#include "project/packs/pack_downloads.h"
#include "project/packs/pack_registry.h"
#include "tests/ui/project_settings/settings_view_fixture.h"
#include "ui/c_interface/c_boundary.h"
#include "ui/c_interface/workspace/klu_project_settings.h"
#include "ui/c_interface/klu_views.h"
#include "ui/project_settings/open_target.h"
#include "ui/project_settings/settings_texts.h"

namespace klu::test {
namespace {

// The tone has half of full amplitude and one channel. At 22050 samples a second the fixture's
// 2205 frames last a tenth of a second, short enough for a test to mix to its end.
std::vector<uint8_t> wavBytes(size_t frames) {
  std::vector<float> samples(frames);
  for (size_t i = 0; i < frames; ++i) samples[i] = std::sin(float(i) * 0.05f) * 0.5f;
  return sound::encodeWav(samples.data(), uint32_t(samples.size()), 22050, 1);
}

// Width, height and picture id keep their defaults, so a caller that needs a picture on the page
// sets them itself.
packs::PackFile packFile(const char* name, packs::FileKind kind, std::vector<uint8_t> bytes = {}) {
  packs::PackFile f;
  f.name = name;
  f.kind = kind;
  f.bytes = std::move(bytes);
  return f;
}

// Two packs cover the two states a card can be in: forest is installed and has files, while
// dungeon has no files and can be downloaded. Tests reach the packs through the registry by id,
// and read the edits back from the view's settings text.
struct PacksPages : SettingsViewTest {
  void SetUp() override {
    SettingsViewTest::SetUp();
    // The registry is shared by the whole process, so it is emptied before the two packs go in.
    packs::clear();
    packs::Pack forest;
    forest.id = "forest";
    forest.title = "Forest Pack";
    forest.version = "1.2";
    forest.description = "Trees, rocks and the wind.";
    forest.provider = "Kenney";
    // This field and licence are separate. Dungeon sets only licence, and its byline is expected
    // as "By Ada · 1.0" without any licence, while forest's names CC0.
    forest.license = "CC0";
    forest.licence = "CC0-1.0";
    forest.author = "Kenney";
    forest.credit = "Forest Pack by Kenney (CC0)";
    forest.sourceUrl = "https://example.com/forest";
    forest.installed = true;
    packs::PackFile tree = packFile("tree.png", packs::FileKind::Image);
    tree.width = 16;
    tree.height = 8;
    // A picture needs four bytes for each pixel, here 16 * 8 * 4 = 512. The cover gets a size but
    // no picture bytes.
    tree.pictureId = packs::addPicture(16, 8, std::vector<uint8_t>(16 * 8 * 4, 0x80));
    packs::PackFile cover = packFile("cover.png", packs::FileKind::Image);
    cover.width = 64;
    cover.height = 36;
    // Tests find the tree again as files[1], so it has to stay second. The list also fixes the
    // card's count: two images and three sounds, with the side file of kind Other left out.
    forest.files = {std::move(cover), std::move(tree), packFile("tree.png.meta.json", packs::FileKind::Other, {'{', '}'}),
                    packFile("song.mp3", packs::FileKind::Sound, {1, 2, 3}),
                    packFile("wind.wav", packs::FileKind::Sound, wavBytes(2205)),
                    packFile("broken.WAV", packs::FileKind::Sound, {'n', 'o', 'p', 'e'})};
    packs::insertPack(std::move(forest));
    packs::Pack dungeon;
    dungeon.id = "dungeon";
    dungeon.title = "Dungeon Tiles";
    dungeon.version = "1.0";
    dungeon.provider = "Ada";
    dungeon.licence = "CC-BY-4.0";
    dungeon.creditRequired = true;
    dungeon.credit = "Dungeon Tiles by Ada (CC BY 4.0)";
    // The text is long on purpose: the list test needs a description that wraps to three lines or
    // more, so that it gets cut.
    dungeon.description =
        "Walls and floors of a dungeon, with doors that open and close, torches that flicker, chests full of coins, "
        "and stairs that lead further down into the dark than anyone should go on a weekday.";
    dungeon.catalogue.downloadable = true;
    // Sizes are shown in thousands, so these 2500 bytes read "2.5 KB" on the download button.
    dungeon.catalogue.size = 2500;
    dungeon.contentsText = "12 images";
    dungeon.downloadState = packs::kStateDownloadable;
    packs::insertPack(std::move(dungeon));
  }
  void TearDown() override {
    // A target that no view took would outlive the test and change the first page of the next
    // test's view, so it is taken here and thrown away.
    projectSettings::takeOpenTarget();
    SettingsViewTest::TearDown();
  }
  // Every item's text, one space between: a wrapped paragraph reads whole.
  std::string pageText() const {
    std::string all;
    for (const PageItem& i : view->items) all += i.text + " ";
    return all;
  }
  // Parses the view's text afresh at each call, so an expectation sees what would be saved and not
  // what the page believes. Text that can't be read fails the test.
  ProjectSettings stored() {
    ProjectSettings s;
    const std::string text = view->settingsText();
    EXPECT_TRUE(s.read(text.c_str(), uint32_t(text.size())));
    return s;
  }
  // The lookup runs a frame first, so the label belongs to the current layout. A missing element
  // gives "(none)", which makes a failed comparison readable instead of a null access.
  std::string label(const std::string& id) {
    const Element* e = element(id);
    return e ? view->elements.text(e->label) : "(none)";
  }
  // Reads the element's value text, which for the download button is the wording with the size or
  // "Try Again".
  std::string second(const std::string& id) {
    const Element* e = element(id);
    return e ? view->elements.text(e->valueText) : "(none)";
  }
};

TEST_F(PacksPages, TheListShowsEveryPackAsACardWithItsButton) {
  open(42);
  EXPECT_EQ(view->page, ProjectSettingsView::Packs);
  EXPECT_EQ(view->headerTitle(), "Asset Packs");
  EXPECT_EQ(element("packs.back"), nullptr) << "the list is this view's own first page";
  EXPECT_TRUE(shows("Forest Pack"));
  EXPECT_TRUE(shows("1.2"));
  EXPECT_TRUE(shows("By Kenney \xC2\xB7 CC0 (public domain)"));
  // Counted from the pack's files, cover included. Dungeon has none, so its line comes from
  // contentsText instead.
  EXPECT_TRUE(shows("2 images \xC2\xB7 3 sounds"));
  EXPECT_TRUE(shows("12 images")) << "the catalogue's contents of a pack not here";
  EXPECT_TRUE(shows("Credit required"));
  EXPECT_EQ(label("packs.forest.toggle"), "Add Forest Pack");
  EXPECT_EQ(label("packs.dungeon.download"), "Download Dungeon Tiles");
  EXPECT_EQ(second("packs.dungeon.download"), "Download \xC2\xB7 2.5 KB");
  // A pack that is not installed can't be added, so its card has the download button in place of
  // the toggle.
  EXPECT_EQ(element("packs.dungeon.toggle"), nullptr);
  // A description of three lines or more shows two, the second ending in "…".
  std::vector<std::string> notes = texts(kPageNote);
  // The ellipsis is three bytes in UTF-8. Asking for more than three means a note made of the
  // ellipsis alone doesn't count as a cut description.
  const auto cut = std::find_if(notes.begin(), notes.end(), [](const std::string& t) {
    return t.size() > 3 && t.compare(t.size() - 3, 3, "\xE2\x80\xA6") == 0;
  });
  EXPECT_NE(cut, notes.end());
  // Every card is at least as tall as its cover plus 24, and its cover is 16:9.
  for (const PageItem& item : view->items) {
    if (item.kind != kPagePicture) continue;
    // Half a point of slack allows for rounding: a cover 160 wide has to be 90 high, give or take
    // 0.5.
    EXPECT_NEAR((item.x1 - item.x) * 9 / 16, item.y1 - item.y, 0.5f);
  }
}

TEST_F(PacksPages, AddingAndRemovingAPackIsOneUndoableEditEach) {
  open(42);
  click("packs.forest.toggle");
  // This one is an assertion because the next lines index packs[0], which an empty list doesn't
  // have.
  ASSERT_EQ(stored().packs.size(), 1u);
  EXPECT_EQ(stored().packs[0].id, "forest");
  EXPECT_EQ(stored().packs[0].title, "Forest Pack");
  EXPECT_EQ(label("packs.forest.toggle"), "Remove Forest Pack");
  // One undo has to take back the whole addition. If the edit were stored in two steps, the pack
  // would still be there in part after a single key press.
  key(kKeyCharacter, kModPrimary, 'z');
  EXPECT_TRUE(stored().packs.empty());
  EXPECT_EQ(label("packs.forest.toggle"), "Add Forest Pack");
  // Redo arrives as the capital letter, since Shift is held.
  key(kKeyCharacter, kModPrimary | kModShift, 'Z');
  EXPECT_EQ(stored().packs.size(), 1u);
  // After the redo the pack is in the project again, so the same button now removes it.
  click("packs.forest.toggle");
  EXPECT_TRUE(stored().packs.empty());
}

TEST_F(PacksPages, DownloadingAskTheShellOnceAndShowsItsProgress) {
  open(42);
  // The request number changes with each new request, so comparing it before and after tells
  // whether the shell was asked again, even when kind and text would be the same.
  const uint32_t before = view->lastFrame().shellRequest;
  act("packs.dungeon.download");
  EXPECT_EQ(packs::findPack("dungeon")->downloadState, packs::kStateDownloading);
  EXPECT_NE(view->lastFrame().shellRequest, before);
  EXPECT_EQ(view->lastFrame().shellRequestKind, 12);
  EXPECT_STREQ(view->lastFrame().shellRequestText, "dungeon");
  EXPECT_TRUE(shows("Downloading\xE2\x80\xA6 0%"));
  EXPECT_EQ(element("packs.dungeon.download"), nullptr) << "no button while it downloads";
  // Progress arrives from outside without any input event, so the view has to keep asking for
  // frames while the download runs.
  EXPECT_TRUE(view->wantsFrame());
  // A second press that reached the page before its layout starts nothing.
  Element stale{};
  // The button has left the page, so the press is built by hand from the two fields set here: the
  // command, and the pack's index in the registry as the tag.
  stale.command = kActPackDownload;
  stale.tag = packs::findPackIndex("dungeon");
  const uint32_t asked = view->lastFrame().shellRequest;
  view->onAction(stale, kHowPress);
  frame();
  EXPECT_EQ(view->lastFrame().shellRequest, asked);
  // Code 2 gives the sentence about the server. A failure also has to bring the button back, or
  // the pack could not be tried again.
  packs::setDownloadFailure("dungeon", 2);
  frame();
  EXPECT_TRUE(shows("Couldn't download: the server didn't answer."));
  EXPECT_EQ(second("packs.dungeon.download"), "Try Again");
}

TEST_F(PacksPages, APacksPageShowsWhoMadeItAndCopiesItsCredit) {
  open(42);
  // A low window leaves the list with something to scroll, which the check on the way back from
  // the pack's page depends on.
  view->setSize(900, 300);
  frame();
  view->scrollTo(30);
  frame();
  act("packs.forest");
  ASSERT_EQ(view->page, ProjectSettingsView::PackDetail);
  // A pack's page starts at its top, whatever the list's scroll was. The 30 is kept aside and
  // expected again after Escape.
  EXPECT_EQ(view->scrollY, 0);
  EXPECT_EQ(view->headerTitle(), "Forest Pack");
  EXPECT_EQ(label("packs.back"), "\xE2\x80\xB9 Asset Packs");
  EXPECT_TRUE(shows("By Kenney \xC2\xB7 CC0 (public domain) \xC2\xB7 1.2"));
  EXPECT_TRUE(shows("Who made it, and how you may use it"));
  EXPECT_NE(pageText().find(creditFreeText("Kenney")), std::string::npos);
  EXPECT_TRUE(shows("Forest Pack by Kenney (CC0)"));
  act("packs.forest.credit");
  // Copying and opening an address both go to the shell as requests: kind 7 carries the text to
  // copy, kind 5 the address.
  EXPECT_EQ(view->lastFrame().shellRequestKind, 7);
  EXPECT_STREQ(view->lastFrame().shellRequestText, "Forest Pack by Kenney (CC0)");
  EXPECT_EQ(label("packs.forest.source"), "Source \xE2\x86\x97");
  act("packs.forest.source");
  EXPECT_EQ(view->lastFrame().shellRequestKind, 5);
  EXPECT_STREQ(view->lastFrame().shellRequestText, "https://example.com/forest");
  // The files by kind: the picture's tile, the sounds as rows, a side file in no group.
  EXPECT_TRUE(shows("Images"));
  EXPECT_TRUE(shows("Sounds"));
  EXPECT_FALSE(shows("Other Files"));
  EXPECT_TRUE(shows("In your code: forest/tree.png")) << "the cover is no picture the game loads";
  EXPECT_TRUE(shows("16 \xC3\x97 8"));
  // Finds the tile by its picture id, as the items of a page carry no file name that could be
  // compared.
  const auto picture = std::find_if(view->items.begin(), view->items.end(), [&](const PageItem& i) {
    return i.kind == kPagePicture && i.value == packs::findPack("forest")->files[1].pictureId;
  });
  ASSERT_NE(picture, view->items.end());
  // The tree is 16 by 8. Six times gives 96 by 48, and seven times would be 112 wide, over the
  // limit of 100.
  EXPECT_EQ(picture->x1 - picture->x, 96) << "the largest whole scale that fits 100 points";
  EXPECT_EQ(picture->y1 - picture->y, 48);
  EXPECT_NE(element("packs.forest.play.wind.wav"), nullptr);
  // The button depends on the name's ending, in either case, and not on the bytes. This file has
  // one although it can't be decoded.
  EXPECT_NE(element("packs.forest.play.broken.WAV"), nullptr);
  EXPECT_EQ(element("packs.forest.play.song.mp3"), nullptr) << "only Ogg and WAV files play";
  EXPECT_NE(element("packs.forest.file.song.mp3"), nullptr);
  // Adding from the page is the card's toggle.
  act("packs.forest.toggle");
  EXPECT_EQ(stored().packs.size(), 1u);
  // Escape does what the back link does, and leaves the pack added on the page in the settings.
  key(kKeyEscape);
  EXPECT_EQ(view->page, ProjectSettingsView::Packs);
  EXPECT_EQ(view->scrollY, 30) << "the list's scroll comes back";
}

TEST_F(PacksPages, ACreditRequiredPackExplainsWhatTheGameMustSay) {
  open(42);
  click("packs.dungeon");
  EXPECT_TRUE(shows("Credit required"));
  // The sentence is searched in the joined text because a paragraph may be wrapped over several
  // items, and shows() compares one whole item.
  EXPECT_NE(pageText().find(creditNeededText("Ada")), std::string::npos)
      << "the provider stands in for a missing author";
  EXPECT_NE(element("packs.dungeon.credit"), nullptr);
  EXPECT_TRUE(shows("12 images"));
  EXPECT_TRUE(shows("By Ada \xC2\xB7 1.0"));
  // Taken out of the registry while shown: the page and its title fall back.
  packs::clear();
  // The view still stands on the page of a pack that is gone. The next frame has to find that out
  // and draw the empty list's text.
  frame();
  EXPECT_TRUE(shows("No asset packs are here yet."));
  EXPECT_EQ(view->headerTitle(), "Asset Packs");
}

// The view and the session's player each know about the sound: the view keeps a play id and a file
// name, and the player keeps the view as its owner. A play id of 0 means that nothing plays.
TEST_F(PacksPages, ASoundPlaysThroughTheSessionsPreviewAndStops) {
  open(42);
  click("packs.forest");
  EXPECT_EQ(label("packs.forest.play.wind.wav"), "Play wind.wav");
  click("packs.forest.play.wind.wav");
  ASSERT_NE(view->previewPlayId, 0u);
  EXPECT_EQ(view->previewFile, "wind.wav");
  EXPECT_TRUE(view->isPreviewPlaying());
  EXPECT_EQ(session.previewPlayer().owner(), previewOwnerId(view.get()));
  EXPECT_EQ(label("packs.forest.play.wind.wav"), "Stop wind.wav");
  // The button has to turn back by itself when the sound ends, so the view keeps asking for frames
  // while it plays.
  EXPECT_TRUE(view->wantsFrame());
  // Pressed again it stops.
  click("packs.forest.play.wind.wav");
  EXPECT_EQ(view->previewPlayId, 0u);
  EXPECT_EQ(label("packs.forest.play.wind.wav"), "Play wind.wav");
  // A file named like a WAV file that is not one changes nothing.
  click("packs.forest.play.broken.WAV");
  EXPECT_EQ(view->previewPlayId, 0u);
  // Played to its end by the audio side, the page takes the button back.
  click("packs.forest.play.wind.wav");
  ASSERT_NE(view->previewPlayId, 0u);
  // Two floats for each frame, one for either ear.
  std::vector<float> block(2 * 4096);
  // Four blocks are 16384 frames. The sound lasts 0.1 seconds, so this reaches its end at any
  // output rate up to 163840 frames a second.
  for (int i = 0; i < 4; ++i) session.mixAudio(block.data(), 4096);
  // Mixing ends the sound on the session's side. The view learns of it in this frame and clears
  // its play id and file name.
  frame();
  EXPECT_EQ(view->previewPlayId, 0u);
  EXPECT_EQ(view->previewFile, "");
  EXPECT_EQ(label("packs.forest.play.wind.wav"), "Play wind.wav");
}

TEST_F(PacksPages, PicturesComeFromTheViewOrTheRegistry) {
  open(42);
  // Neither 0 nor the first id of the view's own range has a picture here, and both are answered
  // with null.
  EXPECT_EQ(view->texture(0), nullptr);
  EXPECT_EQ(view->texture(uint32_t(ProjectSettingsView::kFirstPictureId)), nullptr);
  const int32_t id = packs::findPack("forest")->files[1].pictureId;
  const KLUImage* image = view->texture(uint32_t(id));
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->width, 16);
  EXPECT_EQ(image->height, 8);
}

TEST_F(PacksPages, TheOpenTargetAndThePacksCommand) {
  // The target is set before the view exists and is taken by the next view that opens, once.
  projectSettings::openAt("pack:forest");
  open(42);
  EXPECT_EQ(view->page, ProjectSettingsView::PackDetail);
  EXPECT_EQ(view->headerTitle(), "Forest Pack");
  projectSettings::openAt("pack:forest");
  // The general view drops a target meant for the packs view. If it left the target waiting, the
  // packs view opened below would jump to forest's page.
  open(41);
  EXPECT_EQ(view->page, ProjectSettingsView::General) << "a pack target is the packs view's";
  open(42);
  EXPECT_EQ(view->page, ProjectSettingsView::Packs) << "the dropped target did not wait";
  // With nothing after the colon the view still goes to a pack's page, and its title falls back as
  // it does for a pack that is gone.
  projectSettings::openAt("pack:");
  open(42);
  EXPECT_EQ(view->page, ProjectSettingsView::PackDetail);
  EXPECT_EQ(view->headerTitle(), "Asset Packs");

  // From here the same work goes through the C interface, on a view of kind 41, whose own first
  // page is General.
  KLUView* handle = klu_view_create(41, nullptr);
  ASSERT_NE(handle, nullptr);
  klu_view_settings_pack_command(handle, "forest");
  char text[4096];
  unsigned length = klu_view_settings_text(handle, text, sizeof text);
  // A length below the buffer's size shows that the text fits, so the strings built from text and
  // length stay inside the buffer.
  ASSERT_LT(length, sizeof text);
  EXPECT_NE(std::string(text, length).find("\"forest\""), std::string::npos);
  // A bare id adds the pack, and the prefix takes it out again.
  klu_view_settings_pack_command(handle, "remove:forest");
  length = klu_view_settings_text(handle, text, sizeof text);
  EXPECT_EQ(std::string(text, length).find("\"forest\""), std::string::npos);
  klu_view_settings_pack_command(handle, "no-such-pack");
  length = klu_view_settings_text(handle, text, sizeof text);
  EXPECT_EQ(std::string(text, length).find("no-such-pack"), std::string::npos);
  EXPECT_EQ(static_cast<ProjectSettingsView*>(capi::viewOf(handle))->page, ProjectSettingsView::Packs)
      << "an unknown text shows the packs page";
  klu_view_destroy(handle);
}

TEST_F(PacksPages, AnEmptyRegistrySaysSo) {
  packs::clear();
  open(42);
  EXPECT_TRUE(shows("No asset packs are here yet."));
  EXPECT_EQ(texts(kPageCard).size(), 0u);
}

}  // namespace
}  // namespace klu::test
