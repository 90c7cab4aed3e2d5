/*
 * Turns each question for a file into a FileDialogRequest, hands it to the `show` callback and
 * passes back what was chosen. The fixed questions are constants; the pick functions and
 * askSavePath select one, add a suggested name and sometimes a starting folder, and go through
 * askOne, which also completes the extension for saves. pickOpenFiles calls `show` itself because
 * it returns several paths. Nothing is remembered between calls.
 */
#include "shells/desktop/window/file_dialogs.h"

#include "shells/desktop/base/environment.h"
#include "shells/desktop/base/paths.h"
#include "support/text/split_text.h"

namespace klshell {
namespace {

// The text fields only point at characters owned elsewhere: literals for the constants, the
// caller's strings for a Question built inside a function. Such a Question must not outlive that
// call.
struct Question {
  FileDialogKind kind;
  const char* filterName;
  const char* pattern;
  const char* extension;  // without the dot; null for none
  const char* title;      // null: the desktop's own
};

constexpr Question kProject = {FileDialogKind::open, "Kelto project (*.kelto)", "*.kelto", nullptr,
                               "Open a Kelto project"};
constexpr Question kProjectSave = {FileDialogKind::save, "Kelto project (*.kelto)", "*.kelto", "kelto", nullptr};
constexpr Question kZip = {FileDialogKind::save, "ZIP archive (*.zip)", "*.zip", "zip", "Export"};
constexpr Question kScreenshot = {FileDialogKind::save, "PNG image (*.png)", "*.png", "png", "Save Screenshot"};
constexpr Question kJson = {FileDialogKind::save, "JSON (*.json)", "*.json", "json", nullptr};
constexpr Question kSpriteGif = {FileDialogKind::save, "GIF image (*.gif)", "*.gif", "gif", "Export Sprite"};
constexpr Question kSpritePng = {FileDialogKind::save, "PNG image (*.png)", "*.png", "png", "Export Sprite"};

std::vector<std::string> splitPatterns(const std::string& pattern) { return klu::splitNonEmpty(pattern, ';'); }

FileDialogRequest requestFor(const Question& q, const std::string& name, const std::string& folder) {
  FileDialogRequest r;
  r.kind = q.kind;
  r.title = q.title ? q.title : "";
  r.filterName = q.filterName;
  r.patterns = splitPatterns(q.pattern);
  r.fileName = name;
  r.startFolder = folder;
  return r;
}

bool askOne(const Question& q, const std::string& name, const std::string& folder, std::string& path,
            FileDialogShow show) {
  std::vector<std::string> paths;
  // An absent callback, a false answer, an empty list and an empty first path all leave here
  // before `path` is written, so the caller's value survives.
  if (!show || !show(requestFor(q, name, folder), paths) || paths.empty() || paths[0].empty()) return false;
  path = q.extension ? withDefaultExtension(paths[0], q.extension) : paths[0];
  return true;
}

std::string knownFolder(const char* kind, const char* fallback) {
  return userFolder(processEnvironment(), kind, fallback);
}

}  // namespace

// Looks only at the part after the last slash, so a dot in a folder's name does not count:
// "/a.b/shot" with "png" becomes "/a.b/shot.png".
std::string withDefaultExtension(const std::string& path, const std::string& extension) {
  const size_t slash = path.rfind('/');
  const std::string name = path.substr(slash == std::string::npos ? 0 : slash + 1);
  // ".hidden" alone is a name, not an extension.
  const size_t dot = name.rfind('.');
  // A dot marks an extension only with text on both sides: "a.jpg" stays, ".hidden" becomes
  // ".hidden.png", and "a." becomes "a.png" without a second dot. A path ending in a slash has no
  // name to extend; returning it here also keeps back() off an empty string.
  if (name.empty() || (dot != std::string::npos && dot > 0 && dot + 1 < name.size())) return path;
  return path + (name.back() == '.' ? "" : ".") + extension;
}

bool askOpenFile(const std::string& title, const std::string& filterName, const std::string& patterns,
                 std::string& path, FileDialogShow show) {
  const Question q = {FileDialogKind::open, filterName.c_str(), patterns.c_str(), nullptr, title.c_str()};
  return askOne(q, "", "", path, show);
}

bool askSavePath(const std::string& title, const std::string& name, const std::string& patterns, std::string& path,
                 FileDialogShow show) {
  // kSpritePng is not in the list because its pattern equals kScreenshot's: "*.png" here means the
  // screenshot question and its pictures folder.
  for (const Question* q : {&kProjectSave, &kZip, &kScreenshot, &kJson, &kSpriteGif}) {
    // The whole pattern text must match, so "*.png;*.jpg" matches no fixed question and goes on to
    // the general case below.
    if (patterns != q->pattern) continue;
    Question asked = *q;
    if (!title.empty()) asked.title = title.c_str();
    std::string folder;
    if (q == &kScreenshot) folder = knownFolder("PICTURES", "/Pictures");
    if (q == &kJson) folder = knownFolder("DOWNLOAD", "/Downloads");
    return askOne(asked, name, folder, path, show);
  }
  const std::vector<std::string> list = splitPatterns(patterns);
  std::string extension;
  // Only a plain "*.ext" first pattern yields an extension: "*.wav;*.ogg" gives "wav", while "*.*"
  // has a wildcard after the dot and gives none.
  if (!list.empty() && list[0].rfind("*.", 0) == 0 && list[0].find_first_of("*?[", 2) == std::string::npos)
    extension = list[0].substr(2);
  // With no separate name for the file type, the pattern text is shown in its place.
  const Question q = {FileDialogKind::save, patterns.c_str(), patterns.c_str(),
                      extension.empty() ? nullptr : extension.c_str(), title.empty() ? nullptr : title.c_str()};
  return askOne(q, name, "", path, show);
}

bool pickProjectFile(std::string& path, FileDialogShow show) { return askOne(kProject, "", "", path, show); }

bool pickProjectSavePath(const std::string& name, std::string& path, FileDialogShow show) {
  return askOne(kProjectSave, name, "", path, show);
}

bool pickExportZipPath(const std::string& name, std::string& path, FileDialogShow show) {
  return askOne(kZip, name, "", path, show);
}

bool pickScreenshotPath(const std::string& name, std::string& path, FileDialogShow show) {
  return askOne(kScreenshot, name, knownFolder("PICTURES", "/Pictures"), path, show);
}

bool pickJsonSavePath(const std::string& name, std::string& path, FileDialogShow show) {
  return askOne(kJson, name, knownFolder("DOWNLOAD", "/Downloads"), path, show);
}

bool pickSpriteExportPath(const std::string& name, bool gif, std::string& path, FileDialogShow show) {
  return askOne(gif ? kSpriteGif : kSpritePng, name, "", path, show);
}

bool pickOpenFile(const std::string& title, const std::string& pattern, std::string& path, FileDialogShow show) {
  const Question q = {FileDialogKind::open, title.c_str(), pattern.c_str(), nullptr, title.c_str()};
  return askOne(q, "", "", path, show);
}

bool pickOpenFiles(const std::string& title, const std::string& pattern, std::vector<std::string>& paths,
                   FileDialogShow show) {
  const Question q = {FileDialogKind::openMany, title.c_str(), pattern.c_str(), nullptr, title.c_str()};
  std::vector<std::string> chosen;
  if (!show || !show(requestFor(q, "", ""), chosen)) return false;
  // Cleared only once the dialog has answered true, so a cancelled dialog leaves the caller's list
  // alone.
  paths.clear();
  for (std::string& p : chosen)
    if (!p.empty()) paths.push_back(std::move(p));
  return !paths.empty();
}

}  // namespace klshell
