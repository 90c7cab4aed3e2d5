// Cut, copy and paste in the core's code view and sprite editor through the
// window's clipboard hooks, the pixel clipboard kept in step with the
// system's picture, and a picked picture put in place of the sprite editor's file.
#include <gtest/gtest.h>

#include "project/session/session.h"
#include "support/picture/png_image.h"
#include "tests/shells/desktop/window/window_test_support.h"
#include "tests/support/outside_oracle.h"
#include "ui/c_interface/editors/klu_code_view.h"
#include "ui/c_interface/editors/klu_sprite.h"
#include "ui/c_interface/klu_views.h"
#include "ui/sprite/sprite_view.h"

namespace klshell {
namespace {

constexpr int kCodePane = 4, kSpritePane = 9;

std::vector<uint8_t> picture(int width, int height, uint32_t colour) {
  std::vector<uint32_t> pixels(size_t(width) * size_t(height), colour);
  return klu::encodePng(pixels.data(), width, height);
}

// The pixel clipboard's picture size; 0 x 0 when it is empty or no PNG.
std::pair<int, int> pixelClipboardSize() {
  std::vector<uint8_t> png(klu_image_clipboard_png(nullptr, 0));
  if (png.empty()) return {0, 0};
  klu_image_clipboard_png(reinterpret_cast<char*>(png.data()), unsigned(png.size()));
  std::shared_ptr<std::vector<uint32_t>> pixels;
  int w = 0, h = 0;
  if (!klu::decodePng(png.data(), int(png.size()), pixels, &w, &h)) return {0, 0};
  return {w, h};
}

// The sprite editor's picture as pixels; empty when it gives no PNG.
std::vector<uint32_t> editorPixels(KLUView* sprite, int* w, int* h) {
  std::vector<uint8_t> png(klu_view_image_png(sprite, nullptr, 0));
  klu_view_image_png(sprite, reinterpret_cast<char*>(png.data()), unsigned(png.size()));
  std::shared_ptr<std::vector<uint32_t>> pixels;
  if (!klu::decodePng(png.data(), int(png.size()), pixels, w, h)) return {};
  return *pixels;
}

using test::codeText;

struct ClipboardWindowTest : ::testing::Test {
  klu::testing::TempDir prefs, files;
  std::unique_ptr<AppWindow> window;
  test::CoreViewProject* project = nullptr;
  KLUView* code = nullptr;
  KLUView* sprite = nullptr;
  // The system clipboard the hooks stand for.
  std::string clipText;
  std::vector<uint8_t> clipPng;
  uint32_t sequence = 1;
  int textWrites = 0, pngWrites = 0, pngReads = 0;

  void SetUp() override {
    window = test::hiddenWindow(true, prefs.path());
    ASSERT_TRUE(window);
    auto p = std::make_unique<test::CoreViewProject>();
    project = p.get();
    code = p->add(kCodePane, kViewCode, 0);
    sprite = p->add(kSpritePane, kViewSprite, 300);
    ASSERT_NE(code, nullptr);
    ASSERT_NE(sprite, nullptr);
    window->adoptProject(std::move(p));
    window->system.setClipboardText = [this](const std::string& t) {
      clipText = t;
      ++textWrites;
      ++sequence;
      return true;
    };
    window->system.clipboardText = [this] { return clipText; };
    window->system.setClipboardPng = [this](const std::vector<uint8_t>& png) {
      clipPng = png;
      ++pngWrites;
      ++sequence;
      return true;
    };
    window->system.clipboardPng = [this] {
      ++pngReads;
      return clipPng;
    };
    window->system.clipboardSequence = [this] { return sequence; };
    window->system.showMessage = [this](const std::string&, const std::string& text, bool) { shown.push_back(text); };
  }
  void TearDown() override {
    if (window) window->close();
  }
  std::vector<std::string> shown;
};

TEST_F(ClipboardWindowTest, CodeCutCopyAndPasteGoThroughTheClipboard) {
  const std::string text = "print(1)";
  klu_view_code_set_text(code, text.data(), unsigned(text.size()));
  // Nothing selected: the clipboard is left alone and nothing is refreshed.
  const int polls = project->polls;
  window->runCommand("edit.copy", kCodePane, "");
  EXPECT_EQ(textWrites, 0);
  EXPECT_EQ(project->polls, polls);

  window->runCommand("edit.select-all", kCodePane, "");
  window->runCommand("edit.copy", kCodePane, "");
  EXPECT_EQ(clipText, text);
  EXPECT_EQ(codeText(code), text);
  window->runCommand("edit.cut", kCodePane, "");
  EXPECT_EQ(textWrites, 2);
  EXPECT_EQ(clipText, text);
  EXPECT_EQ(codeText(code), "");

  clipText = "x = 2";
  window->runCommand("edit.paste", kCodePane, "");
  window->runCommand("edit.paste", kCodePane, "");
  EXPECT_EQ(codeText(code), "x = 2x = 2");
  EXPECT_GT(project->textChanges, 0);
}

TEST_F(ClipboardWindowTest, PixelsCopiedInTheSpriteEditorReachTheSystemClipboardOnce) {
  const std::vector<uint8_t> red = picture(3, 2, 0xFF0000FFu);
  ASSERT_EQ(klu_view_image_load(sprite, red.data(), unsigned(red.size()), nullptr, 0), 1);
  window->runCommand("edit.select-all", kSpritePane, "");
  window->runCommand("edit.copy", kSpritePane, "");
  ASSERT_EQ(pngWrites, 1);
  std::shared_ptr<std::vector<uint32_t>> pixels;
  int w = 0, h = 0;
  ASSERT_TRUE(klu::decodePng(clipPng.data(), int(clipPng.size()), pixels, &w, &h));
  EXPECT_EQ(w, 3);
  EXPECT_EQ(h, 2);
  EXPECT_EQ((*pixels)[0], 0xFF0000FFu);
  // The same picture again is on the clipboard already.
  window->runCommand("edit.copy", kSpritePane, "");
  EXPECT_EQ(pngWrites, 1);
  // Pasting what the window put there does not read the clipboard back.
  window->runCommand("edit.paste", kSpritePane, "");
  EXPECT_EQ(pngReads, 0);
  EXPECT_EQ(textWrites, 0) << "pixels never go to the text clipboard";
}

TEST_F(ClipboardWindowTest, APictureCopiedElsewhereBecomesThePixelClipboardOnPaste) {
  const std::vector<uint8_t> blank = picture(8, 8, 0);
  ASSERT_EQ(klu_view_image_load(sprite, blank.data(), unsigned(blank.size()), nullptr, 0), 1);
  clipPng = picture(5, 4, 0x00FF00FFu);
  ++sequence;  // another program wrote the clipboard
  window->runCommand("edit.paste", kSpritePane, "");
  EXPECT_EQ(pngReads, 1);
  EXPECT_EQ(pixelClipboardSize(), std::make_pair(5, 4));
  // Read once: the next paste of the same content does not ask again.
  window->runCommand("edit.paste", kSpritePane, "");
  EXPECT_EQ(pngReads, 1);
  EXPECT_EQ(pngWrites, 0);
  // Bytes that are no PNG leave the pixel clipboard as it was.
  clipPng = {'n', 'o', 't'};
  ++sequence;
  window->runCommand("edit.paste", kSpritePane, "");
  EXPECT_EQ(pixelClipboardSize(), std::make_pair(5, 4));
  // Ctrl+V in the focused sprite editor brings the new picture in before the editor pastes.
  project->focused = 1;
  clipPng = picture(2, 7, 0x00FF00FFu);
  ++sequence;
  const int reads = pngReads;
  window->sendQaKey('V', klu::kModPrimary);
  EXPECT_EQ(pngReads, reads + 1);
  EXPECT_EQ(pixelClipboardSize(), std::make_pair(2, 7));
}

TEST_F(ClipboardWindowTest, ThePicturePickedForTheSpriteEditorReplacesItsFile) {
  klu::game::Session session;
  const std::vector<uint8_t> blank = picture(8, 8, 0);
  session.putFile("hero.png", blank);
  auto* view = static_cast<klu::sprite::SpriteView*>(klu::capi::viewOf(sprite));
  view->setProject(&session);
  view->setFile("hero.png");
  ASSERT_EQ(klu_view_image_load(sprite, blank.data(), unsigned(blank.size()), nullptr, 0), 1);
  const std::vector<uint8_t> blue = picture(8, 8, 0x0000FFFFu);
  std::string path = files.write("mine.png", blue.data(), blue.size());
  int asked = 0;
  window->pickPictureFileHook = [&](std::string* picked) {
    ++asked;
    *picked = path;
    return true;
  };
  klu::capi::viewOf(sprite)->postRequest(1, "image", "");
  test::frameAndPump(*window);
  test::frameAndPump(*window);
  EXPECT_EQ(asked, 1) << "one request, one dialog";
  EXPECT_TRUE(shown.empty());
  // The same size replaces the file at once, and the editor follows it.
  EXPECT_EQ(*session.fileBytes("hero.png"), blue);
  int w = 0, h = 0;
  const std::vector<uint32_t> pixels = editorPixels(sprite, &w, &h);
  ASSERT_FALSE(pixels.empty());
  EXPECT_EQ(w, 8);
  EXPECT_EQ(pixels[0], 0x0000FFFFu);

  // Another size asks first, in the Replace sheet.
  const std::vector<uint8_t> wide = picture(6, 3, 0xFF0000FFu);
  path = files.write("wide.png", wide.data(), wide.size());
  klu::capi::viewOf(sprite)->postRequest(1, "image", "");
  test::frameAndPump(*window);
  EXPECT_TRUE(view->replaceSheet.open);
  EXPECT_EQ(view->replaceSheet.pictureName, "wide.png");
  EXPECT_EQ(*session.fileBytes("hero.png"), blue);
  view->closeReplaceSheet();

  // A file that is no picture is refused by name, and the editor keeps its picture.
  const std::string notes = files.write("notes.png", "not a picture");
  window->pickPictureFileHook = [&](std::string* picked) {
    *picked = notes;
    return true;
  };
  const int generation = klu_view_generation(sprite);
  klu::capi::viewOf(sprite)->postRequest(1, "image", "");
  test::frameAndPump(*window);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], "notes.png");
  EXPECT_EQ(klu_view_generation(sprite), generation);
  EXPECT_EQ(*session.fileBytes("hero.png"), blue);
  view->setProject(nullptr);
}

TEST(PictureForSprite, RefusesWhatItCannotTakeAndKeepsTransparency) {
  KLUView* sprite = klu_view_create(kViewSprite, nullptr);
  ASSERT_NE(sprite, nullptr);
  FileBytes unread{"a.png", false, {}};
  EXPECT_FALSE(importPictureIntoSprite(sprite, unread));
  EXPECT_FALSE(importPictureIntoSprite(nullptr, FileBytes{"a.png", true, picture(2, 2, 0xFFFFFFFFu)}));
  EXPECT_FALSE(importPictureIntoSprite(sprite, FileBytes{"big.png", true, picture(4097, 1, 0xFFFFFFFFu)}));
  uint32_t two[2] = {0x11223344u, 0};
  std::vector<uint8_t> png = klu::encodePng(two, 2, 1);
  EXPECT_TRUE(importPictureIntoSprite(sprite, FileBytes{"two.png", true, png}));
  int w = 0, h = 0;
  const std::vector<uint32_t> pixels = editorPixels(sprite, &w, &h);
  ASSERT_EQ(w, 2);
  ASSERT_EQ(pixels.size(), 2u);
  EXPECT_EQ(pixels[0], 0x11223344u);
  EXPECT_EQ(pixels[1], 0u);
  klu_view_destroy(sprite);
}

TEST(ClipboardImageHash, IsTheOffsetFnvOfTheBytesXorTheirLength) {
  const uint8_t bytes[] = {'a'};
  // (1469598103934665603 ^ 'a') * 1099511628211 mod 2^64, then XOR 1.
  const uint64_t expected = ((1469598103934665603ull ^ 0x61u) * 1099511628211ull) ^ 1u;
  EXPECT_EQ(clipboardImageHash(bytes, 1), expected);
  EXPECT_EQ(clipboardImageHash(nullptr, 0), 1469598103934665603ull);
}

}  // namespace
}  // namespace klshell
