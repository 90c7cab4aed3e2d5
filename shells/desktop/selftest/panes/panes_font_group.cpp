// The Font pane made from a font file and drawn into with the Pencil, its
// undo its own, then the Project Settings sheet: the title typed into its
// native field, Bloom on, Done; the saved package holds all of it.
#include <memory>

#include "project/assets/new_asset.h"
#include "shells/desktop/selftest/panes/panes_driving.h"
#include "shells/desktop/selftest/panes/panes_self_test.h"
#include "shells/desktop/selftest/self_test_checks.h"
#include "shells/desktop/session/core_settings_sheet_view.h"
#include "shells/desktop/session/session_project.h"
#include "shells/desktop/session/session_project_sheet.h"
#include "shells/platform/files/file_posix.h"
#include "support/zip/zip_reader.h"
#include "support/zip/zip_writer.h"
#include "ui/c_interface/workspace/klu_chrome.h"
#include "ui/c_interface/editors/klu_font.h"
#include "ui/c_interface/game/klu_game_files.h"
#include "ui/c_interface/editors/klu_sprite.h"
#include "ui/c_interface/klu_views.h"
#include "ui/view/event.h"
#include "ui/workspace/pane_kinds.h"
#include "ui/workspace/view_factory.h"

namespace klshell {
namespace {

constexpr int kFontKind = 2;
// The name handed over with the picked bytes. The project keeps the file under the font's own
// name, screenshot.ttf, as the checks below expect.
constexpr const char* kPickedName = "DejaVuSans.ttf";

// Asks for the size first and then fills a buffer of that size. A missing pane or an atlas of size
// 0 gives an empty vector.
std::vector<uint8_t> atlasOf(ProjectSession& session, int paneId) {
  const PaneInfo* pane = session.findPane(paneId);
  if (!pane) return {};
  const unsigned size = klu_view_font_atlas_png(pane->view, nullptr, 0);
  std::vector<uint8_t> png(size);
  if (size) klu_view_font_atlas_png(pane->view, reinterpret_cast<char*>(png.data()), size);
  return png;
}

std::vector<uint8_t> bytesOf(const ProjectSession& session, const char* path) {
  std::vector<uint8_t> bytes;
  session.readFileBytes(path, bytes);
  return bytes;
}

// Copies out the whole node, because the pencil stroke needs its position and size and not just
// its id. `out` is untouched when no node matches.
bool nodeRect(KLUView* view, const char* elementId, KLUAccessNode* out) {
  const int count = klu_view_access_build(view);
  for (int i = 0; i < count; ++i) {
    KLUAccessNode node{};
    if (klu_view_access_node(view, unsigned(i), &node) && node.idText && std::string(node.idText) == elementId) {
      *out = node;
      return true;
    }
  }
  return false;
}

// Each event gets a later time than the one before, 0.01 s on. Pending edits are flushed before
// the event goes to the chrome, and what it caused is polled right after.
void sendStamped(ProjectSession& session, KLUEvent e) {
  panesClock += 0.01;
  e.time = panesClock;
  session.flushEditors();
  klu_chrome_event(session.workspace, &e);
  session.pollEvents();
}

// A mouse stroke between the Pencil and Choose a File…, on rows about the pane's middle, until the glyph changes.
bool pencilStroke(ProjectSession& session, int paneId) {
  // Seven rows are tried, from the middle outwards: r is 0.5, 0.55, 0.45, 0.6, 0.4, 0.65 and 0.35.
  // At attempt 3, k is 2 and the sign is plus, so r is 0.5 + 2 * 0.05 = 0.6.
  for (int attempt = 0; attempt < 7; ++attempt) {
    const PaneInfo* pane = session.findPane(paneId);
    KLUAccessNode pencil{}, choose{};
    if (!pane || !nodeRect(pane->view, "font.tool.pencil", &pencil) || !nodeRect(pane->view, "font.choose", &choose))
      return false;
    // The view's generation is compared after the stroke; a change is taken as proof that the
    // stroke drew something.
    const int generation = klu_view_generation(pane->view);
    const int k = (attempt + 1) / 2;
    const float r = 0.5f + float(k) * 0.05f * (attempt % 2 == 1 ? 1.0f : -1.0f);
    // The stroke stays between the two controls, 8 points past the Pencil's right edge and 16
    // short of the Choose button, so it presses neither.
    const float left = pencil.x + pencil.width + 8, right = choose.x - 16;
    // With the Pencil at y 100 and a pane 708 high, the span is 600, so r = 0.55 gives row 430.
    const float row = pencil.y + r * (pane->height - 8 - pencil.y);
    // Node positions are relative to the pane's view, while the events go to the chrome, so the
    // pane's own origin is added.
    const float px = pane->x, py = pane->y;
    auto at = [&](int type, float f, int clicks) {
      KLUEvent e{};
      e.type = type;
      e.x = px + left + f * (right - left);
      e.y = py + row;
      e.clickCount = clicks;
      return e;
    };
    sendStamped(session, at(klu::kEventHover, 0.2f, 0));
    sendStamped(session, at(klu::kEventPointerDown, 0.2f, 1));
    // Twelve steps of 0.05 lead from 0.2 to 0.8, the very point where the button is then released.
    for (int step = 1; step <= 12; ++step) sendStamped(session, at(klu::kEventPointerDrag, 0.2f + 0.05f * step, 0));
    sendStamped(session, at(klu::kEventPointerUp, 0.8f, 0));
    // The events may have changed the panes, so the pane is found again before its view is asked.
    pane = session.findPane(paneId);
    if (pane && klu_view_generation(pane->view) != generation) return true;
  }
  return false;
}

// What the font checks leave for the settings checks, which save the project and compare the
// reopened package with the picked file, the edited atlas and the descriptor.
struct FontState {
  int paneId = 0;
  std::vector<uint8_t> fixture, before, after;
  std::string descriptor;
};

// False only when no Font pane opened; other failures are recorded and the run goes on, so the
// settings are still checked.
bool fontChecks(Checks& c, ProjectSession& session, FontState& s) {
  pumpPanes(session);
  klu_chrome_open_file(session.workspace, "screenshot.font.json", klu::kPaneFont);
  session.pollEvents();
  pumpPanes(session);
  const PaneInfo* pane = findPaneOfKind(session, klu::kViewFontEditor, false);
  c.check("font: screenshot.font.json opens in a Font pane", pane != nullptr);
  if (!pane) return false;
  s.paneId = pane->paneId;
  KLUView* view = pane->view;
  // Must come before any edit, as it shows that merely opening the font leaves the project
  // unedited.
  c.check("font: opening it writes nothing (the project not edited)",
          !session.edited && !session.readFileText("screenshot.font.json").empty());
  const bool chose = pressElement(view, "font.choose");
  // The press only leaves a request in the view; the next frame carries it, with kind 1 and the
  // text "font" for a font file.
  const KLUFrame* frame = nextViewFrame(view);
  const bool asked = chose && frame && frame->shellRequest != 0 && frame->shellRequestKind == 1 &&
                     frame->shellRequestText && std::string(frame->shellRequestText) == "font";
  c.check("font: Choose a File\xE2\x80\xA6 asks the shell for a font file", asked);
  // No file dialog is shown: the checks answer the request themselves with these bytes. If the
  // file can't be read, the fixture stays empty and the next check fails.
  readWholeFile(fixtureFontPath(), s.fixture);
  c.check("font: the file made into the font",
          asked && !s.fixture.empty() && session.giveFile(view, kPickedName, s.fixture));
  pumpPanes(session);
  const std::vector<uint8_t> kept = bytesOf(session, "screenshot.ttf");
  c.check("font: the font file kept beside it", !kept.empty() && kept == s.fixture);
  c.check("font: the descriptor says so",
          session.readFileText("screenshot.font.json").find("\"sourceType\" : \"custom\"") != std::string::npos);
  pane = session.findPane(s.paneId);
  // The glyph is chosen first and the Pencil after it; if either press fails, no stroke is tried.
  const bool glyph = pane && pressElement(pane->view, "font.glyph.77");
  const bool pencil = glyph && pressElement(pane->view, "font.tool.pencil");
  pumpPanes(session);
  // Read after the pump, so the glyph and tool choices have settled and the stroke alone accounts
  // for a difference in `after`.
  s.before = atlasOf(session, s.paneId);
  const bool stroked = pencil && pencilStroke(session, s.paneId);
  pumpPanes(session);
  s.after = atlasOf(session, s.paneId);
  c.check("font: a glyph edited with the Pencil", stroked && s.after != s.before);
  c.check("font: the atlas reached the session",
          bytesOf(session, "screenshot.font.png") == s.after && session.edited);
  pane = session.findPane(s.paneId);
  // Edit action 0 is undo and 1 is redo; a result of 1 means that the view took it.
  c.check("font: Undo is the pane's", pane && klu_view_edit_action(pane->view, 0) == 1);
  pumpPanes(session);
  // One undo must take back the whole stroke, for all its drag events.
  c.check("font: undone", bytesOf(session, "screenshot.font.png") == s.before);
  pane = session.findPane(s.paneId);
  // Redone not only as a check: the package saved later must hold the edited glyph.
  if (pane) klu_view_edit_action(pane->view, 1);
  pumpPanes(session);
  c.check("font: redone", bytesOf(session, "screenshot.font.png") == s.after);
  s.descriptor = session.readFileText("screenshot.font.json");
  return true;
}

// True when the title was committed and the sheet is still open, which is what pump() reports; the
// Done check relies on the same result turning false.
bool typeTitle(ProjectSheet& sheet, KLUView* view) {
  klu_view_resize(view, 1440, 2400);
  nextViewFrame(view);
  if (!actThroughReader(view, "settings.title", 4) && !actThroughReader(view, "settings.title", 1)) return false;
  const KLUFrame* frame = nextViewFrame(view);
  if (!frame || frame->textInputRequest == 0) return false;
  // The whole title is passed with the end of the text request, with no paste before it as in
  // typeIntoField.
  klu_view_text_input_done(view, int(frame->textInputRequest), "Panes Title", 0);
  nextViewFrame(view);
  return sheet.pump();
}

void settingsChecks(Checks& c, ProjectSession& session, const KLUPlatform* platform, const std::string& copy,
                    const FontState& s) {
  const std::string before = session.readFileText("settings.keltoproj");
  std::unique_ptr<ProjectSheet> sheet =
      std::make_unique<ProjectSheet>(CoreSettingsSheetView::make(platform, kSettingsSheet), &session);
  KLUView* view = sheet->handle();
  c.check("settings: File \xE2\x80\xBA Project Settings\xE2\x80\xA6 makes the sheet", view != nullptr);
  if (!view) return;
  const bool open = typeTitle(*sheet, view);
  c.check("settings: the title typed into its native field reached settings.keltoproj",
          open && session.readFileText("settings.keltoproj").find("\"Panes Title\"") != std::string::npos);
  const bool bloom = pressElement(view, "settings.effect.bloom");
  // The press takes effect in a frame, and the sheet's pump then brings the changed settings to
  // the session, so the file is read only after both.
  nextViewFrame(view);
  sheet->pump();
  const std::string text = session.readFileText("settings.keltoproj");
  // The match includes the exact spacing and line break, so a change in how the settings are laid
  // out fails here too. On failure the first 120 characters are shown.
  c.check("settings: Bloom on, written as the app writes it",
          bloom && text.find("\"bloom\" : {\n      \"enabled\" : true") != std::string::npos &&
              text.find("\"runtime\" : \"kelto-script\"") != std::string::npos,
          text.substr(0, 120));
  c.check("settings: the project is edited", session.edited && text != before);
  const bool done = pressElement(view, "settings.done");
  nextViewFrame(view);
  c.check("settings: Done closes the sheet", done && !sheet->pump());
  std::string error;
  c.check("font + settings: saved", session.saveAs(copy, &error), error);
  std::unique_ptr<ProjectSession> back = openPanesProject(copy, "back", nullptr, platform);
  c.check("font + settings: the .kelto has the edited glyph's atlas, the font file and the descriptor",
          back && bytesOf(*back, "screenshot.font.png") == s.after && bytesOf(*back, "screenshot.ttf") == s.fixture &&
              back->readFileText("screenshot.font.json") == s.descriptor);
  // The settings are compared by the length handed back here, with the running game's text on one
  // side and the reopened package's on the other.
  int length = 0;
  const char* written = klu_game_settings_text(session.game, &length);
  c.check("font + settings: and the settings",
          back && written && length > 0 &&
              std::string(written, size_t(length)) == back->readFileText("settings.keltoproj"));
}

}  // namespace

// A fixed system path: without the DejaVu fonts installed there, the check that makes the font
// fails.
std::string fixtureFontPath() { return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"; }

// Writes the Platformer starter with a new font asset's files added to it. False when the starter
// can't be read or unpacked, no font files were made, or the write failed.
bool writeFontProject(const std::string& resources, const std::string& to) {
  std::vector<uint8_t> starter;
  std::vector<klu::ZipEntry> entries;
  if (!readWholeFile(resources + "/StarterPlatformer.kelto", starter) ||
      !klu::unzipAll(starter.data(), starter.size(), entries))
    return false;
  klu::NewAssetRequest font;
  font.kind = kFontKind;
  // Gives the files their names, such as the screenshot.font.json that the checks open.
  font.name = "screenshot";
  std::vector<klu::ZipEntry> made = klu::newAssetFiles(font);
  if (made.empty()) return false;
  for (klu::ZipEntry& e : made) entries.push_back(std::move(e));
  const std::vector<uint8_t> package = klu::writeStoredZip(entries, 0);
  return writeFileSafely(to, package.data(), package.size(), nullptr);
}

void panesFontGroup(PanesRun& run) {
  const std::string copy = run.folder + "/panes-font.kelto";
  if (!writeFontProject(run.resources, copy)) {
    run.checks.check("font: the Screenshot project copied", false);
    return;
  }
  std::unique_ptr<ProjectSession> session = openPanesProject(copy, "Screenshot", nullptr, run.platform);
  run.checks.check("font: opened", session != nullptr);
  if (!session) return;
  FontState state;
  // The settings checks compare against the state filled in here, so they run only when the Font
  // pane opened.
  if (fontChecks(run.checks, *session, state)) settingsChecks(run.checks, *session, run.platform, copy, state);
}

}  // namespace klshell
