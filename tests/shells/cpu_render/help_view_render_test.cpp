// The Help pane drawn by the CPU renderer: the contents and a page with its
// code block, light and dark, kept as PNG goldens.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/shells/cpu_render/view_frame_pixels.h"
#include "tests/shells/test_support/picture_golden.h"
#include "ui/help/doc_store.h"
#include "ui/help/help_view.h"

namespace klshell {
namespace {

// Puts a small set of help files into the process-wide DocStore and compares what HelpView draws
// from them with the stored pictures. fill() empties the store, sets the language and adds a table
// of contents, one guide page and two reference pages through put(). The test then makes a fresh
// view for each look and path, so nothing carries over from one picture to the next, and clears
// the store at the end.
void put(const std::string& path, const std::string& text) {
  klu::help::DocStore::shared().addFile(path, reinterpret_cast<const uint8_t*>(text.data()), uint32_t(text.size()));
}

// Clears the store first, so that pages added earlier in the process cannot show up in the
// pictures. The language "en" matches the "en/" at the front of the page paths; the table of
// contents carries no such prefix.
void fill() {
  klu::help::DocStore& s = klu::help::DocStore::shared();
  s.clear();
  s.setLanguage("en");
  put("help-toc.json",
      R"J({"docs":[{"title":"Getting Started","pages":[{"slug":"first-game"}]}],
"reference":[{"title":"Game Engine","items":[{"slug":"kelto/world","title":"world","children":[
{"slug":"kelto/world/spawn","title":"spawn()"}]}]}]})J");
  put("en/docs/first-game.md",
      "---\ntitle: Your First Game\n---\n# Your First Game\n\nMake a hero **jump** with "
      "[spawn](/reference/kelto/world/spawn) and `input`.\n\n## Steps\n\n1. Open a project\n2. Press Run\n\n"
      "```\ndef update():\n    hero.x += 2  # move\n```\n\n> Save often.\n\n| key | does |\n|---|---|\n| Space | jump |\n");
  put("en/reference/kelto/world.md", "# world\n\nThe world.\n");
  put("en/reference/kelto/world/spawn.md", "# spawn()\n\nSpawns a thing.\n");
}

TEST(HelpViewRender, ContentsAndPageInEachLook) {
  fill();
  for (bool dark : {false, true}) {
    // The empty path gives the contents picture; the same test on *path picks the name, as in
    // help_contents_light.png and help_page_dark.png.
    for (const char* path : {"", "docs/first-game"}) {
      klu::help::HelpView view;
      view.contactAddress = "maker@example.org";
      view.socialHandle = "@maker.example.org";
      view.socialLink = "https://example.org/maker";
      view.attach(70, nullptr);
      view.setSystemDark(dark);
      view.setSize(640, 520);
      view.frame(0);
      view.openLink(path);
      std::string name = std::string("help_") + (*path ? "page" : "contents") + (dark ? "_dark.png" : "_light.png");
      SCOPED_TRACE(name);
      test::expectPictureGolden(name, test::viewFramePixels(view, 640, 520), 640, 520);
    }
  }
  klu::help::DocStore::shared().clear();
}

}  // namespace
}  // namespace klshell
