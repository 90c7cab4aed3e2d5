// A font file picked for the font editor: asked for after the frame that
// requested it, given to the editor as its source, and a file that is no
// font told by its name.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "tests/shells/desktop/window/window_test_support.h"
#include "tests/support/outside_oracle.h"
#include "ui/c_interface/editors/klu_font.h"

namespace klshell {
namespace {

constexpr int kFontPane = 6;
constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

struct FontImportTest : ::testing::Test {
  klu::testing::TempDir prefs, files;
  std::unique_ptr<AppWindow> window;
  KLUView* font = nullptr;
  std::vector<std::string> shown;
  std::string picked;
  int asked = 0;

  void SetUp() override {
    window = test::hiddenWindow(true, prefs.path());
    ASSERT_TRUE(window);
    auto p = std::make_unique<test::CoreViewProject>();
    font = p->add(kFontPane, kViewFont, 0);
    ASSERT_NE(font, nullptr);
    window->adoptProject(std::move(p));
    window->system.showMessage = [this](const std::string&, const std::string& text, bool) { shown.push_back(text); };
    window->pickFontFileHook = [this](std::string* path) {
      ++asked;
      *path = picked;
      return !picked.empty();
    };
  }
  void TearDown() override {
    if (window) window->close();
  }
  // The editor's Import Font button, as the view asks for it.
  void askForFont() {
    klu::capi::viewOf(font)->postRequest(1, "font", "");
    test::frameAndPump(*window);
  }
};

TEST_F(FontImportTest, APickedFontBecomesTheEditorsSourceAfterTheFrame) {
  std::ifstream in(kDejaVu, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.empty()) GTEST_FAIL() << "DejaVu Sans is not installed";
  picked = files.write("picked.ttf", bytes);
  askForFont();
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(shown.empty());
  EXPECT_STREQ(klu_view_font_source_name(font), "DejaVu Sans") << "named as the font names itself";
  EXPECT_STREQ(klu_view_font_source_type(font), "ttf") << "the file's type, which the project's copy is named by";
  EXPECT_EQ(klu_view_font_source(font, nullptr, 0), bytes.size());
  // Later frames do not ask again.
  test::frameAndPump(*window);
  EXPECT_EQ(asked, 1);
}

TEST_F(FontImportTest, AFileThatIsNoFontIsToldByNameAndACancelSaysNothing) {
  picked = files.write("notes.ttf", "not a font at all");
  askForFont();
  EXPECT_EQ(shown, (std::vector<std::string>{"\u201Cnotes.ttf\u201D is not a font Kelto can read."}));
  EXPECT_STREQ(klu_view_font_source_name(font), "");
  picked.clear();
  askForFont();
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(shown.size(), 1u);
}

}  // namespace
}  // namespace klshell
