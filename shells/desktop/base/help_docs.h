// The help pages beside the program: every file of the help folder handed
// to the core's help store once per process, and the links that leave the
// program for the browser or the mail program.
#pragma once

#include <string>

namespace klshell {

// The resources folder + "/help"; empty without a resources folder.
std::string helpFolder();
// Sets the help language (`language`, or "en" when null or empty) and, when
// the folder is a directory, replaces the store's files with the folder's.
// The number of files handed over; 0 for a missing folder, files kept.
int loadHelpDocs(const std::string& helpFolder, const char* language);
// Hands over the files below root/relative (root itself for an empty
// relative), a folder's files before its subfolders, names starting with '.'
// left out; the paths given are relative to root. The number handed over.
int addHelpFiles(const std::string& root, const std::string& relative);
// Only the first call loads, from `helpFolder()` in the core's language.
int loadHelpOnce();

// True for the links the window opens: http, https and mailto, in any case.
bool isOpenableLink(const std::string& url);
using LinkOpener = void (*)(void* user, const char* url);
// A null opener brings back the desktop's own (xdg-open).
void setLinkOpener(LinkOpener opener, void* user);
// Opens an accepted link (`isOpenableLink`) through the opener; false for a
// refused scheme or when the desktop could not take it.
bool openLink(const char* url);

}  // namespace klshell
