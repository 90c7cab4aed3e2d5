// The system dialogs and effects the application window asks for: open and
// save dialogs, reveal, trash, the clipboard, popup menus, message boxes,
// beeps and links. Each is one function object, so the dialogs and the
// fuller clipboard of the platform layer are wired in with one line each
// and a test replaces any of them. An empty member means the effect is not
// available here, which the window treats as a cancelled dialog or a
// refused action.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ui/view/frame_record.h"

namespace klshell {

struct WindowSystem {
  // Open dialog for one file: the filter's name ("Pictures") and patterns
  // ("*.png;*.jpg"); true with the chosen path.
  std::function<bool(const std::string& title, const std::string& filterName, const std::string& patterns,
                     std::string* path)>
      pickOpenFile;
  // Open dialog for several files with one filter; true with the chosen paths.
  std::function<bool(const std::string& title, const std::string& patterns, std::vector<std::string>* paths)>
      pickOpenFiles;
  // Save dialog with a suggested file name; true with the chosen path.
  std::function<bool(const std::string& title, const std::string& suggestedName, const std::string& patterns,
                     std::string* path)>
      pickSavePath;
  // The colour chooser, starting at 0xRRGGBB; true with the chosen colour.
  std::function<bool(uint32_t start, uint32_t* chosen)> pickColour;
  // Shows a file selected in the file manager (select) or opens a folder.
  std::function<bool(const std::string& path, bool select)> reveal;
  // Moves a file or folder to the desktop's trash.
  std::function<bool(const std::string& path, std::string* error)> trash;
  std::function<bool(const std::string& text)> setClipboardText;
  std::function<std::string()> clipboardText;
  // Bytes under the clipboard's PNG type, and the clipboard's change count
  // (0 when the clipboard cannot tell).
  std::function<bool(const std::vector<uint8_t>& png)> setClipboardPng;
  std::function<std::vector<uint8_t>()> clipboardPng;
  std::function<uint32_t()> clipboardSequence;
  // A popup menu at (x, y) in window pixels; the chosen row's index + 1, 0 when dismissed.
  std::function<int(const std::vector<MenuRow>& rows, int x, int y)> popupMenu;
  // Empty: the window's own SDL message box.
  std::function<void(const std::string& caption, const std::string& text, bool warning)> showMessage;
  std::function<void()> beep;
  // Opens a web or mail link with the desktop's handler.
  std::function<bool(const std::string& url)> openLink;
};

// What the desktop gives: the open and save dialogs (the file chooser
// portal, else zenity), the clipboard's text through SDL and its pictures
// through xclip, reveal through the file manager's D-Bus interface (else
// xdg-open of the folder), links through xdg-open, and the desktop's trash
// through GIO. Popup menus are left empty (the window draws its own).
WindowSystem defaultWindowSystem();

}  // namespace klshell
