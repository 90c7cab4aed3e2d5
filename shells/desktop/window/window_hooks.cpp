/*
 * Fills the window's table of system effects with thin adapters over the platform's dialogs,
 * clipboard, links and trash. The adapters hold no state, so the table can be copied freely, as it
 * is for child windows. Callers test a member before calling it, since some are left empty.
 */
#include "shells/desktop/window/window_hooks.h"

#include "shells/desktop/window/file_dialogs.h"
#include "shells/desktop/base/help_docs.h"
#include "shells/desktop/library/library_files.h"
#include "shells/platform/devices/clipboard_sdl.h"
#include "shells/platform/dialogs/colour_dialog_zenity.h"
#include "shells/platform/dialogs/zenity_run.h"

#include "shells/platform/devices/window_sdl.h"

namespace klshell {

WindowSystem defaultWindowSystem() {
  WindowSystem s;
  s.reveal = [](const std::string& path, bool select) { return revealInFileManager(path, select); };
  // A null path is refused before the dialog opens, because the dialog's function takes a
  // reference.
  s.pickOpenFile = [](const std::string& title, const std::string& filterName, const std::string& patterns,
                      std::string* path) { return path && askOpenFile(title, filterName, patterns, *path); };
  s.pickOpenFiles = [](const std::string& title, const std::string& patterns, std::vector<std::string>* paths) {
    return paths && pickOpenFiles(title, patterns, *paths);
  };
  s.pickSavePath = [](const std::string& title, const std::string& name, const std::string& patterns,
                      std::string* path) { return path && askSavePath(title, name, patterns, *path); };
  s.setClipboardText = [](const std::string& text) { return klshell::setClipboardText(text); };
  // The read's own result is not passed on; if it writes nothing, the caller gets an empty string.
  s.clipboardText = [] {
    std::string text;
    getClipboardText(text);
    return text;
  };
  s.setClipboardPng = [](const std::vector<uint8_t>& png) { return setClipboardData(png); };
  s.clipboardPng = [] {
    std::vector<uint8_t> png;
    getClipboardData(png);
    return png;
  };
  s.openLink = [](const std::string& url) { return openLink(url.c_str()); };
  s.trash = [](const std::string& path, std::string* error) { return moveToRecycleBin(path, error); };
  // Checked once, while the table is made: without zenity the colour member stays empty.
  if (zenityAvailable())
    s.pickColour = [](uint32_t start, uint32_t* chosen) { return chosen && askZenityColour(start, *chosen); };
  return s;
}

}  // namespace klshell
