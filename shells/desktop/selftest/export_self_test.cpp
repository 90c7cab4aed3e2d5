#include "shells/desktop/selftest/export_self_test.h"

#include <memory>
#include <vector>

#include "shells/desktop/export/export_controller.h"
#include "shells/desktop/base/paths.h"
#include "shells/desktop/base/resources.h"
#include "shells/desktop/selftest/export/export_presses.h"
#include "shells/desktop/selftest/self_test_checks.h"
#include "shells/desktop/selftest/self_test_driving.h"
#include "shells/desktop/session/session_project.h"
#include "shells/platform/files/file_posix.h"
#include "support/zip/zip_reader.h"
#include "support/zip/zip_writer.h"
#include "ui/c_interface/workspace/klu_chrome.h"
#include "ui/c_interface/game/klu_export.h"
#include "ui/c_interface/workspace/klu_export_sheet.h"
#include "ui/c_interface/klu_views.h"

namespace klshell {
namespace {

constexpr const char* kSampleGame = "Platformer";

struct Shared {
  std::string folder;
  std::string suggested;
  std::string revealed;
  bool cancel = false;
  std::vector<uint8_t> package;
};

ExportHooks makeHooks(Shared& shared) {
  ExportHooks hooks;
  hooks.packProject = [&shared](std::vector<uint8_t>& out) {
    out = shared.package;
    return true;
  };
  hooks.askSavePath = [&shared](const std::string& suggested, std::string& path) {
    if (shared.cancel) return false;
    shared.suggested = suggested;
    path = shared.folder + "/" + suggested;
    return true;
  };
  hooks.revealFile = [&shared](const std::string& path) { shared.revealed = path; };
  return hooks;
}

bool readZip(const std::string& path, std::vector<klu::ZipEntry>& entries) {
  entries.clear();
  std::vector<uint8_t> bytes;
  return !path.empty() && readWholeFile(path, bytes) && klu::unzipAll(bytes.data(), bytes.size(), entries);
}

bool hasElement(KLUView* view, const char* id) {
  klu_view_frame(view, 1.0);
  FoundNode node;
  return findElementNode(view, id, &node, false);
}

std::vector<std::string> namesOf(const std::vector<klu::ZipEntry>& entries) {
  std::vector<std::string> names;
  for (const klu::ZipEntry& e : entries) names.push_back(e.name);
  return names;
}

bool writeEntry(const std::string& path, const klu::ZipEntry* entry) {
  return entry && writeFileSafely(path, entry->bytes.data(), entry->bytes.size(), nullptr);
}

}  // namespace

int runExportSelfTest(const std::string& folderArgument, FILE* out) {
  Checks checks{out};
  Shared shared;
  shared.folder = normalPath(folderArgument);
  ensureFolder(shared.folder);

  const std::string resources = resourcesFolder();
  const std::string samplePath = resources + "/" + kSampleGame + ".kelto";
  const bool read = !resources.empty() && readWholeFile(samplePath, shared.package);
  checks.check("the sample game Platformer is beside the program", read, samplePath);
  if (shared.package.empty()) {
    std::fprintf(out, "FAIL: %d failures\n", checks.failures);
    return 1;
  }
  std::unique_ptr<ProjectSession> session = ProjectSession::open(shared.package, samplePath, kSampleGame, nullptr, nullptr);
  checks.check("opened", session != nullptr);
  if (!session) return 1;

  std::vector<std::string> commands;
  session->onCommand = [&commands](const std::string& id, int) { commands.push_back(id); };
  klu_chrome_resize(session->workspace, 1280, 800);
  klu_chrome_frame(session->workspace, 1.0);
  const bool web = session->runWorkspaceCommand("file.export-web");
  const bool desktop = session->runWorkspaceCommand("file.export-windows");
  session->pollEvents();
  checks.check("File \xE2\x80\xBA Export \xE2\x80\xBA For the Web\xE2\x80\xA6 and For Linux\xE2\x80\xA6 reach the shell",
               web && desktop && commands == std::vector<std::string>{"file.export-web", "file.export-windows"});
  checks.check("Export\xE2\x80\xA6 alone is not a desktop command", !session->runWorkspaceCommand("file.export"));

  auto first = std::make_unique<ExportController>(nullptr, makeHooks(shared), 0);
  klu_view_resize(first->view, 1280, 800);
  checks.check("the sheet opens on Export Web", klu_export_sheet_mode(first->view) == 0);
  FoundNode build;
  checks.check(
      "the account on: the sheet's two modes, Export Web and Export Linux, open on Export Web",
      !hasElement(first->view, "export.mode.share") && hasElement(first->view, "export.mode.web") &&
          hasElement(first->view, "export.mode.windows") && !hasElement(first->view, "export.share") &&
          findElementNode(first->view, "export.build", &build, false));
  checks.check("Build asks for a web build", pressExportSheet(*first, "export.build", 2.0));
  // The sample carries its title, so the build is named after it.
  checks.check("the ZIP is named after the game", shared.suggested == "Coin Climb (Web).zip", shared.suggested);
  std::vector<klu::ZipEntry> webArchive;
  const bool webRead = readZip(first->revealPath, webArchive);
  const std::vector<std::string> webNames = {"kelto.js", "kelto.wasm", "index.html", "game.kelto", "licenses.txt"};
  const bool webOk = webRead && namesOf(webArchive) == webNames;
  checks.check("written: kelto.js, kelto.wasm, index.html, game.kelto, licenses.txt", webOk, first->revealPath);
  std::vector<uint8_t> notice;
  readWholeFile(resources + "/export-licenses.txt", notice);
  checks.check("licenses.txt is the resources' export-licenses.txt",
               webOk && !notice.empty() && webArchive[4].bytes == notice);

  KLUExportJob* direct = startExport(0, shared.package, 0, "");
  unsigned size = 0;
  const uint8_t* directPackage = klu_export_package(direct, &size);
  writeEntry(shared.folder + "/game-from-sheet.kelto", entryNamed(webArchive, "game.kelto"));
  if (directPackage) writeFileSafely(shared.folder + "/game-direct.kelto", directPackage, size, nullptr);
  klu_export_free(direct);
  std::vector<klu::ZipEntry> fromSheet, fromDirect;
  const bool bothRead = readZip(shared.folder + "/game-from-sheet.kelto", fromSheet) &&
                        readZip(shared.folder + "/game-direct.kelto", fromDirect);
  checks.check("game.kelto holds the Platformer's files, as a build made without the sheet does",
               webOk && directPackage && bothRead && !fromSheet.empty() && sameEntries(fromSheet, fromDirect),
               std::to_string(fromSheet.size()));
  checks.check("Ready: the file and Show in Folder", hasElement(first->view, "export.reveal"));
  checks.check("Show in Folder shows the file written",
               pressExportSheet(*first, "export.reveal", 3.0) && shared.revealed == first->revealPath);
  clickElement(first->view, "export.mode.windows", false);
  klu_view_frame(first->view, 4.0);
  checks.check("Export Linux chosen", klu_export_sheet_mode(first->view) == 1);
  shared.cancel = true;
  const std::string before = first->revealPath;
  checks.check("a cancelled save: back to Build", pressExportSheet(*first, "export.build", 5.0) &&
                                                      hasElement(first->view, "export.build") &&
                                                      !hasElement(first->view, "export.reveal"));
  shared.cancel = false;

  KLUExportNeed playerNeed{0, 1, 0, "Linux/KeltoPlayer"};
  const std::string player = findExportFile(playerNeed);
  if (player.empty()) {
    checks.line("skip the desktop build: no runtimes/Linux/KeltoPlayer beside the program (build KeltoPlayer)");
  } else {
    checks.check("Build asks for a Linux build", pressExportSheet(*first, "export.build", 6.0));
    std::vector<klu::ZipEntry> desktopArchive;
    const bool desktopRead = readZip(first->revealPath, desktopArchive) && first->revealPath != before;
    const std::vector<std::string> desktopNames = {"Coin Climb", "game.kelto", "libcrypto.so.3", "libstb.so.0",
                                                   "libxmp.so.4", "libzip.so.4", "Coin Climb.desktop", "licenses.txt"};
    const bool desktopOk = desktopRead && namesOf(desktopArchive) == desktopNames;
    checks.check("written: the game's program, game.kelto, the player's libraries, its launcher, licenses.txt",
                 desktopOk, first->revealPath);
    std::vector<uint8_t> playerBytes;
    readWholeFile(player, playerBytes);
    checks.check("the program is the desktop player as built", desktopOk && desktopArchive[0].bytes == playerBytes,
                 player);
    std::vector<klu::ZipEntry> fromDesktop;
    const bool written = desktopOk && writeEntry(shared.folder + "/game-desktop.kelto", entryNamed(desktopArchive, "game.kelto"));
    checks.check("the same game.kelto as the web build",
                 written && readZip(shared.folder + "/game-desktop.kelto", fromDesktop) && sameEntries(fromDesktop, fromDirect));
  }
  checks.check("Done finishes the sheet", pressExportSheet(*first, "export.done", 7.0) && first->done);

  ExportHooks named = makeHooks(shared);
  named.projectName = [] { return std::string("My Game"); };
  auto second = std::make_unique<ExportController>(nullptr, std::move(named), 0);
  klu_view_resize(second->view, 1280, 800);
  // A game without a title of its own takes the project's name.
  std::vector<uint8_t> untitled;
  {
    std::vector<klu::ZipEntry> entries;
    klu::unzipAll(shared.package.data(), shared.package.size(), entries);
    std::vector<klu::ZipEntry> kept;
    for (klu::ZipEntry& e : entries)
      if (e.name != "settings.keltoproj") kept.push_back(std::move(e));
    untitled = klu::writeStoredZip(kept, 0);
  }
  shared.package = untitled;
  checks.check("My Game: the web ZIP is My Game (Web).zip",
               pressExportSheet(*second, "export.build", 8.0) && shared.suggested == "My Game (Web).zip", shared.suggested);
  if (!player.empty()) {
    clickElement(second->view, "export.mode.windows", false);
    klu_view_frame(second->view, 9.0);
    std::vector<klu::ZipEntry> entries;
    const bool pressed = pressExportSheet(*second, "export.build", 10.0);
    const bool ok = pressed && readZip(second->revealPath, entries) && shared.suggested == "My Game (Linux).zip" &&
                    !entries.empty() && entries[0].name == "My Game";
    checks.check("My Game: the Linux ZIP holds the program My Game", ok,
                 shared.suggested + ", " + (entries.empty() ? std::string() : entries[0].name));
  }
  std::fprintf(out, "%s: %d failures\n", checks.failures == 0 ? "PASS" : "FAIL", checks.failures);
  std::fflush(out);
  return checks.exitCode();
}

int runExportSelfTestEntry(const ModeCall& call) { return runExportSelfTest(call.argv[2], call.out); }

}  // namespace klshell
