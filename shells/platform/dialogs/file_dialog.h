// The open and save dialogs of the desktop: the xdg-desktop-portal file
// chooser over D-Bus when a portal answers, else zenity. Each question has
// one file type, given as a name and its patterns.
#pragma once

#include <string>
#include <vector>

namespace klshell {

enum class FileDialogKind { open, openMany, save };

struct FileDialogRequest {
  FileDialogKind kind = FileDialogKind::open;
  std::string title;       // empty: the desktop's own
  std::string filterName;  // "Kelto project (*.kelto)"
  std::vector<std::string> patterns;  // {"*.kelto"}
  std::string fileName;     // suggested name (save)
  std::string startFolder;  // a suggestion; empty for none
};

// What the person chose; false when cancelled or no dialog could be shown.
using FileDialogShow = bool (*)(const FileDialogRequest& request, std::vector<std::string>& paths);

enum class PortalAnswer { noPortal, cancelled, chosen };

// The file chooser portal; noPortal when none answers on the session bus.
PortalAnswer askFileChooserPortal(const FileDialogRequest& request, std::vector<std::string>& paths);
// zenity's arguments for the request, the program first.
std::vector<std::string> zenityArguments(const FileDialogRequest& request);
// zenity --file-selection; false when cancelled or zenity is missing.
bool askZenity(const FileDialogRequest& request, std::vector<std::string>& paths);
// The portal, else zenity.
bool showSystemFileDialog(const FileDialogRequest& request, std::vector<std::string>& paths);

// A file:// URI's path, percent escapes decoded; empty for any other URI.
std::string pathOfFileUri(const std::string& uri);

}  // namespace klshell
