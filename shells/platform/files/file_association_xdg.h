// The desktop's association of .kelto files with the program: a shared-mime-
// info type for *.kelto, a kelto.desktop entry that opens them, and the
// default application in mimeapps.list, all under one data folder
// ($XDG_DATA_HOME, or another root in tests); written, removed and checked.
#pragma once

#include <string>
#include <vector>

namespace klshell {

struct AssociationFile {
  std::string path;  // below the root
  std::string text;
};

struct FileAssociation {
  std::string root;  // the data folder everything is written below
  std::string extension = ".kelto";
  std::string mimeType = "application/x-kelto-project";
  std::string typeName = "Kelto Project";
  std::string exePath;  // the running program
  std::string appName = "Kelto";
  std::string desktopId = "kelto.desktop";

  // The mime XML and the desktop entry, as they are written.
  std::vector<AssociationFile> files() const;
  // Refused (false, nothing written) without a program, a root, a mime type
  // or an extension that begins with ".". `refresh` runs the desktop's cache
  // updaters when they are installed.
  bool registerAssociation(bool refresh) const;
  // Removes this program's files and its lines of mimeapps.list; other
  // programs' lines stay. False when a file of ours could not be removed.
  bool unregisterAssociation(bool refresh) const;
  // Whether mimeapps.list makes this program the type's default and its
  // entry is there; the entry's Exec line through `command`.
  bool isRegistered(std::string* command) const;
};

// The Exec value of a desktop entry that opens one file with the program:
// the path quoted as the freedesktop.org Desktop Entry format asks, then %f.
std::string desktopExecLine(const std::string& exePath);
// mimeapps.list's text with the type's default set to the desktop id (or,
// with an empty id, this id's entries for the type removed); other lines kept.
std::string mimeAppsWith(const std::string& text, const std::string& mimeType, const std::string& desktopId,
                         bool set);

}  // namespace klshell
