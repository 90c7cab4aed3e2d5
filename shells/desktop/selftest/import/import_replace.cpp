// Replace With… on a picture's row: a PNG of the same size replaces it at
// once, a JPEG of another size opens the sprite editor's Replace sheet, whose
// Replace scales it to fit; one Edit › Undo brings each picture back.
#include "shells/desktop/selftest/import/import_fixtures.h"
#include "shells/desktop/selftest/import/import_self_test.h"
#include "shells/desktop/session/session_project.h"
#include "shells/desktop/window/app_window.h"
#include "ui/c_interface/klu_views.h"
#include "ui/workspace/view_factory.h"

namespace klshell {
namespace {

// Searched afresh on each call, so the caller gets the view as the panes stand now; null without a
// session or a sprite editor.
KLUView* spriteView(ImportRun& run) {
  ProjectSession* s = importSession(run);
  if (s == nullptr) return nullptr;
  for (const PaneInfo& pane : s->panes())
    if (pane.viewKind == klu::kViewSpriteEditor && pane.view) return pane.view;
  return nullptr;
}

// The first node of that key in the sprite editor; 0 when there is none.
uint32_t spriteNode(ImportRun& run, const char* key) {
  KLUView* view = spriteView(run);
  if (view == nullptr) return 0;
  // Building comes first: it gives the count, and the nodes are then read by index.
  const int count = klu_view_access_build(view);
  for (int i = 0; i < count; ++i) {
    KLUAccessNode node{};
    if (klu_view_access_node(view, unsigned(i), &node) && node.idText && std::string(key) == node.idText) return node.id;
  }
  return 0;
}

// The sheet is recognised by its node's key alone, so this is also false when no sprite editor is
// open.
bool sheetShown(ImportRun& run) { return spriteNode(run, "sprite.replace") != 0; }

struct Picture {
  bool read = false;
  int width = 0, height = 0;
  uint8_t rgb[3] = {0, 0, 0};
};

// Reads the picture from the project, not from the screen; when that fails, read stays false and
// the checks built on it fail.
Picture photo(ImportRun& run) {
  Picture p;
  ProjectSession* s = importSession(run);
  p.read = s && readProjectPicture(*s, "Photo.png", &p.width, &p.height, p.rgb);
  return p;
}

// The command is addressed to the Files pane, and the three frames let the window settle before
// the picture is read again.
void undoWithFiles(ImportRun& run) {
  PaneInfo files;
  filesPane(run, &files);
  run.window->runCommand("edit.undo", files.paneId, "");
  importFrames(run, 3);
}

// The fixture is 0xFF8000, but Photo.png came through a JPEG, so red and blue get a margin. Both
// replacements have red 0 and fail this test.
bool orangeBack(const Picture& p) { return p.read && p.width == 6 && p.rgb[0] >= 241 && p.rgb[2] <= 19; }

}  // namespace

void replaceWithChecks(ImportRun& run) {
  Checks& c = run.checks;
  // Photo.png is 6x4: the blue picture matches it and the green one is twice as large each way, so
  // the two take the two different routes.
  const std::string blue = run.files + "/blue.png", green = run.files + "/green.jpg";
  const bool written = writeSolidPicture(PictureKind::png, blue, 6, 4, 0x0040FF) &&
                       writeSolidPicture(PictureKind::jpeg, green, 12, 8, 0x00C000);
  c.check("Replace With\xE2\x80\xA6: the pictures written (a 6x4 PNG, a 12x8 JPG)", written);
  // Set before the menu is used, because the hook copies this answer at the moment the window asks
  // for a file.
  run.pictureAnswer = blue;
  const bool first = chooseFromRowMenu(run, "Photo.png", "Replace With\xE2\x80\xA6");
  c.check("Photo.png's row menu: Replace With\xE2\x80\xA6", first, joined(run.lastMenuRows, ", "));
  importFrames(run, 6);
  c.check("Replace With\xE2\x80\xA6: the window's dialog asked once, without another request's help",
          run.pictureAsked == 1, std::to_string(run.pictureAsked));
  Picture p = photo(run);
  // Blue 0x0040FF has red and blue at the opposite ends from the orange, so the old picture cannot
  // pass for the new one.
  c.check("Replace With\xE2\x80\xA6 a PNG of the same size: replaced at once, no sheet",
          p.read && p.width == 6 && p.height == 4 && p.rgb[2] >= 241 && p.rgb[0] <= 19 && !sheetShown(run),
          rgbText(p.rgb));
  undoWithFiles(run);
  p = photo(run);
  c.check("Replace With\xE2\x80\xA6: one Undo brings the picture back", orangeBack(p), rgbText(p.rgb));

  run.pictureAnswer = green;
  const bool again = chooseFromRowMenu(run, "Photo.png", "Replace With\xE2\x80\xA6");
  c.check("Photo.png's row menu: Replace With\xE2\x80\xA6 again", again, joined(run.lastMenuRows, ", "));
  importFrames(run, 6);
  // The counter runs on from the first replacement and is not reset, hence 2.
  c.check("Replace With\xE2\x80\xA6 a JPG: the dialog asked again", run.pictureAsked == 2,
          std::to_string(run.pictureAsked));
  const bool sheet = sheetShown(run);
  c.check("Replace With\xE2\x80\xA6 a picture of another size: the Replace sheet", sheet);
  // Without the sheet the run goes on: Photo.png is then still orange, and the next check fails on
  // its colour.
  if (sheet) {
    const uint32_t apply = spriteNode(run, "sprite.replace.apply");
    // spriteNode gives 0 for a missing button, so nothing is acted on in that case.
    if (apply != 0) klu_view_access_act(spriteView(run), int(apply), 1);
    importFrames(run, 3);
  }
  p = photo(run);
  // 0x00C000 has green 192. The wide margins (151 and up, the others 59 at most) allow for JPEG
  // loss and scaling, while the orange's red of 255 still fails.
  c.check("the Replace sheet's Replace: the JPG scaled to fit, 6x4",
          p.read && p.width == 6 && p.height == 4 && p.rgb[1] >= 151 && p.rgb[0] <= 59 && p.rgb[2] <= 59 &&
              !sheetShown(run),
          std::to_string(p.width) + "x" + std::to_string(p.height) + " " + rgbText(p.rgb));
  undoWithFiles(run);
  p = photo(run);
  c.check("Replace With\xE2\x80\xA6 the JPG: one Undo brings the picture back", orangeBack(p), rgbText(p.rgb));
}

}  // namespace klshell
