// The New Asset self-test's last group: the code's font size keys reaching
// the settings file, Ctrl+S writing the project, and every new file read back
// from the written package.
#include <algorithm>

#include "shells/desktop/input/key_codes.h"
#include "shells/desktop/selftest/assets/new_asset_self_test.h"
#include "shells/desktop/session/session_project.h"
#include "shells/desktop/window/app_window.h"
#include "shells/platform/files/file_posix.h"
#include "ui/c_interface/klu_app.h"
#include "ui/c_interface/game/klu_game_files.h"

namespace klshell {
namespace {

std::string codeFontSize() {
  const char* text = klu_settings_get("kelto.codeFontSize");
  return text ? text : "";
}

}  // namespace

void newAssetEnd(NewAssetDriver& driver, const std::string& folder) {
  AppWindow& window = *driver.window;
  // The keys are the code's while a script is in front: over a picture or a map they zoom.
  if (ProjectSession* session = windowSession(driver.window)) session->openFile("enemy.py");
  pumpFrames(driver.window, 3);
  sendWindowKey(driver, kVirtualEquals, true, false, '=');
  sendWindowKey(driver, kVirtualEquals, true, false, '=');
  const std::string raised = codeFontSize();
  sendWindowKey(driver, kVirtualMinus, true, false, '-');
  const std::string lowered = codeFontSize();
  window.applyPreferences();
  const std::string settings = readFileText(folder + "/prefs/settings.json");
  const bool stored = settings.find("\"kelto.codeFontSize\": 14") != std::string::npos;
  driver.check("Ctrl+= twice, Ctrl+- once: the code at 14 pt, in the prefs' settings.json",
               raised == "15" && lowered == "14" && stored,
               raised + " then " + lowered + ", stored " + (stored ? "1" : "0"));
  klu_settings_set("kelto.codeFontSize", "0");

  sendWindowKey(driver, 'S', true, false);
  std::vector<uint8_t> bytes;
  KLUGame* game = nullptr;
  bool opened = false;
  if (readWholeFile(folder + "/new-asset.kelto", bytes) && !bytes.empty()) {
    game = klu_game_create();
    opened = game && klu_game_open(game, "", bytes.data(), unsigned(bytes.size()));
  }
  ProjectSession* session = windowSession(driver.window);
  driver.check("Ctrl+S: written, nothing pending", opened && session && !session->edited);
  for (const NewAssetRow& row : newAssetRows()) {
    bool agree = opened && session;
    for (const std::string& file : row.files) {
      if (!agree) break;
      int length = 0;
      const uint8_t* written = klu_game_file(game, file.c_str(), &length);
      std::vector<uint8_t> held;
      agree = written && session->readFileBytes(file, held) && held.size() == size_t(length) &&
              std::equal(held.begin(), held.end(), written);
    }
    driver.check("read back: " + joinWithComma(row.files), agree);
  }
  if (game) klu_game_destroy(game);
}

}  // namespace klshell
