// `--selftest-folders`: a project kept as a folder through the home's save
// sheet, without a window (Keep as File or Folder, driven on the library's
// sheet view as the window drives it), then how a folder project is written.
#include <map>
#include <memory>

#include "shells/desktop/base/paths.h"
#include "shells/desktop/base/prefs_store.h"
#include "shells/desktop/base/resources.h"
#include "shells/desktop/library/home_library.h"
#include "shells/desktop/selftest/projects/folders_self_test.h"
#include "shells/desktop/selftest/self_test_driving.h"
#include "shells/desktop/session/session_package_disk.h"
#include "shells/desktop/session/session_project.h"
#include "shells/platform/files/file_posix.h"
#include "shells/platform/services/font_lookup.h"
#include "shells/text/text_system.h"
#include "ui/c_interface/klu_app.h"
#include "ui/c_interface/klu_views.h"
#include "ui/view/event.h"

namespace klshell {
namespace {

// Checks projects kept as folders without a window. In keepAs a Slot holds the open project where
// the window would, and the library's callbacks read, replace and clear it. Clicks are pointer
// events sent to the save sheet's view at places read from its access nodes, with frames before
// and after on a made-up clock that the helpers share. The steps of keepAs depend on their order,
// since later ones rely on names already taken and on the choice remembered from the last save.
// runFoldersSelfTest sets up the deadline, the guard and text measuring, then runs keepAs and
// folderWrites on one check record.
double folderClock = 1.0;

// Time moves on by 0.05 s a frame however long the frame really takes, so a slow machine sees the
// same times as a fast one.
void frame(KLUView* view) {
  folderClock += 0.05;
  klu_view_frame(view, folderClock);
}

// The node of that id after a frame; its flags, or -1 when it is not there.
long nodeFlags(KLUView* view, const char* key, KLUAccessNode* out = nullptr) {
  frame(view);
  const int count = klu_view_access_build(view);
  for (int i = 0; i < count; ++i) {
    KLUAccessNode node{};
    if (!klu_view_access_node(view, unsigned(i), &node) || node.idText == nullptr || std::string(node.idText) != key)
      continue;
    if (out) *out = node;
    return long(node.flags);
  }
  // Not 0, which is a valid answer for an element that is there with no flag set; callers test for
  // >= 0.
  return -1;
}

// The sign is tested first because -1 has all its bits set, so a missing element would otherwise
// pass the mask as selected.
bool selected(KLUView* view, const char* key) {
  const long flags = nodeFlags(view, key);
  return flags >= 0 && (flags & 0x40) != 0;
}

// Owns the open project; putting another one in destroys the one before, and pointers to it go
// stale.
struct Slot {
  std::unique_ptr<ProjectSession> session;
};

// Replaces the slot's project even on failure, when the slot is left empty. The name set here is
// the one Save later builds the folder's or file's name from.
bool startBlankProject(Slot& slot, HomeLibrary& library, const char* name) {
  std::string error;
  slot.session = library.startFromCatalogue(0, "StarterBlank", "", &error);
  if (!slot.session) return false;
  slot.session->setName(name);
  return true;
}

}  // namespace

// False, with no event sent, when the element is not there. True says that the events went out,
// not that the view did anything with them.
bool clickAccessNode(KLUView* view, const char* key) {
  KLUAccessNode node{};
  if (nodeFlags(view, key, &node) < 0) return false;
  const float x = node.x + node.width / 2, y = node.y + node.height / 2;
  for (int type : {int(klu::kEventHover), int(klu::kEventPointerDown), int(klu::kEventPointerUp)}) {
    KLUEvent e = pointerAt(type, x, y, type == klu::kEventPointerDown ? 1 : 0);
    klu_view_event(view, &e);
  }
  frame(view);
  klu_view_access_build(view);
  return true;
}

// Looks up each of the project's files in the folder, then compares the counts to notice extra
// files, which it doesn't name. With 5 files on disk and 4 in the project it says "the folder
// holds 5 files, the project 4".
std::string compareFolderWithProject(ProjectSession& session, const std::string& folder) {
  std::vector<PackageFile> files;
  PackageResult result;
  if (!readFolderProject(folder, files, result)) return "the folder can't be read: " + result.error;
  // Holds pointers into files, which must therefore stay unchanged until the end.
  std::map<std::string, const std::vector<uint8_t>*> disk;
  for (const PackageFile& f : files)
    if (!klu::game::isOriginEntry(f.path)) disk[f.path] = &f.bytes;
  size_t counted = 0;
  for (const std::string& name : session.fileNames()) {
    // Origin entries are left out on both sides; skipping them on one side alone would upset the
    // counts.
    if (name.find('/') != std::string::npos || klu::game::isOriginEntry(name)) continue;
    auto found = disk.find(name);
    if (found == disk.end()) return name + " is not in the folder";
    ++counted;
    // Counted before it is skipped, so the totals still agree though its bytes are not compared.
    if (name == "settings.keltoproj") continue;
    std::vector<uint8_t> bytes;
    session.readFileBytes(name, bytes);
    if (bytes != *found->second) return name + " differs";
  }
  if (counted == disk.size()) return std::string();
  return "the folder holds " + std::to_string(disk.size()) + " files, the project " + std::to_string(counted);
}

// An empty file gives "", so a check can tell it from one that can't be read.
std::string readDiskText(const std::string& path) {
  std::vector<uint8_t> bytes;
  if (!readWholeFile(path, bytes)) return "(none)";
  return std::string(bytes.begin(), bytes.end());
}

void keepAs(Checks& c, const std::string& folder, const KLUPlatform& platform) {
  const std::string L = folder + "/library";
  removeTree(L);
  // Old preferences would bring back an earlier run's choice, and the check for the first time
  // expects .kelto File.
  removeTree(folder + "/prefs");
  auto prefs = std::make_unique<PrefsStore>(folder + "/prefs");
  auto library = std::make_unique<HomeLibrary>(L, prefs.get(), platform, resourcesFolder(), std::string());
  Slot slot;
  std::vector<std::string> messages;
  library->currentProject = [&slot] { return slot.session.get(); };
  library->confirmClose = [] { return true; };
  // The library hands a project over here, so the slot's session may be another one after a save;
  // S() therefore asks the slot each time.
  library->showProject = [&slot](std::unique_ptr<ProjectSession> s) { slot.session = std::move(s); };
  library->closeToHome = [&slot] { slot.session.reset(); };
  library->tell = [&messages](const std::string& m) { messages.push_back(m); };
  // No window gives these views a size, and the clicks need elements that have been laid out.
  klu_view_resize(library->homeView, 1280, 860);
  klu_view_resize(library->sheetView, 1280, 860);
  library->loadCatalogues();
  library->refresh();
  KLUView* v = library->sheetView;
  const auto S = [&slot] { return slot.session.get(); };
  const auto placeOf = [&] { return S() ? S()->place : std::string("no project"); };

  bool started = startBlankProject(slot, *library, "Cave Jump");
  c.check("Keep as: a new project, unsaved", started && S()->place.empty());
  library->openSaveSheet(false);
  const bool file = nodeFlags(v, "home.save.keep-as.file") >= 0, asFolder = nodeFlags(v, "home.save.keep-as.folder") >= 0;
  c.check("Keep as: Save\xE2\x80\xA6 offers .kelto File and Folder", file && asFolder && library->saveSheetOpen);
  const bool onFile = selected(v, "home.save.keep-as.file");
  c.check("Keep as: the first time on .kelto File", onFile && !selected(v, "home.save.keep-as.folder"));
  const bool clicked = clickAccessNode(v, "home.save.keep-as.folder");
  c.check("Keep as: Folder chosen", clicked && selected(v, "home.save.keep-as.folder"));
  const bool saved = clickAccessNode(v, "home.sheet.save");
  // No window loop runs here, so the library's events are pumped by hand before the result is
  // looked at.
  library->pumpEvents();
  c.check("Keep as Folder: Save writes the folder project \"Cave Jump\" in the projects folder",
          saved && !library->saveSheetOpen && S() && samePath(S()->place, L + "/Cave Jump") &&
              isFolderProject(L + "/Cave Jump"),
          placeOf());
  const std::string difference = S() ? compareFolderWithProject(*S(), L + "/Cave Jump") : std::string();
  c.check("Keep as Folder: its files are the project's, byte for byte", S() && difference.empty(), difference);
  c.check("Keep as Folder: nothing half-made beside it",
          !pathExists(L + "/.Cave Jump.unpacking") && !pathExists(L + "/Cave Jump.kelto"));
  c.check("Keep as Folder: the project's place, a folder project from now on", S() && S()->isFolderProject());
  library->refresh();
  // Points into library->rows, so it must not be used after another refresh.
  const LibraryRow* row = nullptr;
  for (const LibraryRow& r : library->rows)
    if (samePath(r.path, L + "/Cave Jump")) row = &r;
  // Translated the same way as the listing, so the check doesn't depend on the language.
  const std::string folderWord = klu_tr("Folder");
  c.check("Keep as Folder: listed, counted, as \"Folder\"",
          row && (row->flags & 1) != 0 && row->subtitle.find(folderWord) != std::string::npos,
          row ? row->subtitle : "not listed");
  if (S()) {
    const std::string text = "# kept as a folder\n" + S()->readFileText("main.py");
    S()->setFile("main.py", text);
    std::string error;
    const bool ok = S()->saveAs(S()->place, &error);
    c.check("Keep as Folder: written in place as you work", ok && readDiskText(L + "/Cave Jump/main.py") == text,
            error);
  }
  // Uses the name of the project just saved on purpose: it tests the remembered choice and then
  // the numbering, "Cave Jump 2".
  startBlankProject(slot, *library, "Cave Jump");
  library->openSaveSheet(false);
  c.check("Keep as: the next Save\xE2\x80\xA6 opens on Folder (remembered)", selected(v, "home.save.keep-as.folder"));
  clickAccessNode(v, "home.sheet.save");
  library->pumpEvents();
  c.check("Keep as Folder: a name taken gives \"Cave Jump 2\"",
          S() && samePath(S()->place, L + "/Cave Jump 2") && isFolderProject(L + "/Cave Jump 2"),
          S() ? S()->place : "");
  // Choosing File again must be remembered too, which the sheet for "Next" then shows.
  startBlankProject(slot, *library, "Lava Run");
  library->openSaveSheet(false);
  clickAccessNode(v, "home.save.keep-as.file");
  clickAccessNode(v, "home.sheet.save");
  library->pumpEvents();
  const std::string lava = L + "/Lava Run.kelto";
  c.check("Keep as .kelto File: Save writes a .kelto",
          S() && samePath(S()->place, lava) && pathExists(lava) && !isDirectory(lava) && !S()->isFolderProject(),
          S() ? S()->place : "");
  startBlankProject(slot, *library, "Next");
  library->openSaveSheet(false);
  c.check("Keep as: the next Save\xE2\x80\xA6 opens on .kelto File again", selected(v, "home.save.keep-as.file"));
  clickAccessNode(v, "home.sheet.close");
  library->pumpEvents();
  // Gathers the whole group: a message at any step above fails this check, and the first one is
  // printed.
  c.check("Keep as: nothing said that shouldn't be", messages.empty(), messages.empty() ? "" : messages.front());
  // The session goes first, then the library, and last the preferences, to which the library was
  // given a bare pointer.
  slot.session.reset();
  library.reset();
  prefs.reset();
}

int runFoldersSelfTest(const std::string& given, FILE* out) {
  // Started before anything else, so the 120 s cover the setup as well.
  startDeadline(out, 120000, "--selftest-folders");
  std::string folder;
  if (!guardedTestFolder(given, out, &folder)) return 1;
  // Must outlive both groups, because the platform carries its measuring hook.
  TextSystem text;
  if (!text.init(makeSystemFontLookup())) {
    std::fprintf(out, "FAIL the text system\n");
    return 1;
  }
  const klu::TextMeasure hook = text.measureHook();
  const KLUPlatform platform{hook.user, hook.measure};
  Checks c;
  c.out = out;
  keepAs(c, folder, platform);
  folderWrites(c, folder, platform);
  std::fprintf(out, "%s: %d failure%s\n", c.failures == 0 ? "PASS" : "FAIL", c.failures, c.failures == 1 ? "" : "s");
  std::fflush(out);
  return c.exitCode();
}

int runFoldersSelfTestEntry(const ModeCall& call) { return runFoldersSelfTest(call.argv[2], call.out); }

}  // namespace klshell
