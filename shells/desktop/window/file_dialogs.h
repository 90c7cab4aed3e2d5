// The shell's questions for files: one function per kind of question, each
// with its file type, default extension, starting folder and title fixed.
// The dialog itself is the desktop's (`show`); a test passes its own.
#pragma once

#include <string>
#include <vector>

#include "shells/platform/dialogs/file_dialog.h"

namespace klshell {

// True when the person chose a file; the single-path outputs are untouched otherwise.
bool pickProjectFile(std::string& path, FileDialogShow show = showSystemFileDialog);
bool pickProjectSavePath(const std::string& name, std::string& path, FileDialogShow show = showSystemFileDialog);
bool pickExportZipPath(const std::string& name, std::string& path, FileDialogShow show = showSystemFileDialog);
bool pickScreenshotPath(const std::string& name, std::string& path, FileDialogShow show = showSystemFileDialog);
bool pickJsonSavePath(const std::string& name, std::string& path, FileDialogShow show = showSystemFileDialog);
bool pickSpriteExportPath(const std::string& name, bool gif, std::string& path,
                          FileDialogShow show = showSystemFileDialog);
// `pattern` is "*.wav;*.ogg"; the title also names the file type.
bool pickOpenFile(const std::string& title, const std::string& pattern, std::string& path,
                  FileDialogShow show = showSystemFileDialog);
// Cleared and filled with every chosen path, in the dialog's order.
bool pickOpenFiles(const std::string& title, const std::string& pattern, std::vector<std::string>& paths,
                   FileDialogShow show = showSystemFileDialog);

// The same questions by their parts, for the window's dialog hooks: an open
// dialog with a title, a file type's name and patterns; a save dialog whose
// file type, default extension and folder are those of the fixed question
// with these patterns ("*.kelto", "*.zip", "*.png", "*.json", "*.gif"),
// else the first pattern's.
bool askOpenFile(const std::string& title, const std::string& filterName, const std::string& patterns,
                 std::string& path, FileDialogShow show = showSystemFileDialog);
bool askSavePath(const std::string& title, const std::string& name, const std::string& patterns, std::string& path,
                 FileDialogShow show = showSystemFileDialog);

// A saved name without an extension gets the default one.
std::string withDefaultExtension(const std::string& path, const std::string& extension);

}  // namespace klshell
