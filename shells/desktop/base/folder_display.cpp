/*
 * Builds display texts and file addresses from paths by string work alone, without asking the file
 * system. Every function but fileUrl drops trailing slashes first. folderDisplayName and
 * locationText then take the path apart with splitPath, and locationText words the parent through
 * folderDisplayName.
 */
#include "shells/desktop/base/folder_display.h"

namespace klshell {
namespace {

constexpr const char kArrow[] = " \xE2\x80\xBA ";  // " › "
constexpr const char kDot[] = " \xC2\xB7 ";        // " · "

}  // namespace

std::string trimmedPath(const std::string& path) {
  std::string p = path;
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  return p;
}

std::string splitPath(const std::string& path, std::string* parent) {
  const std::string p = trimmedPath(path);
  // For "/Pong" the slash is at 0 and the parent keeps one character, "/". For "/" itself both
  // parts are empty, which makes folderDisplayName return the path unchanged.
  const size_t slash = p.rfind('/');
  // The root is the parent of what lies right under it, as a drive's root is elsewhere.
  if (parent) *parent = slash == std::string::npos ? std::string() : p.substr(0, slash == 0 && p.size() > 1 ? 1 : slash);
  return slash == std::string::npos ? p : p.substr(slash + 1);
}

// "/home/ann/Kelto/" splits into "/home/ann" and "Kelto", the parent's own name is "ann", and the
// result is "ann › Kelto".
std::string folderDisplayName(const std::string& path) {
  const std::string p = trimmedPath(path);
  if (p.empty()) return {};
  std::string parent;
  const std::string name = splitPath(p, &parent);
  if (parent.empty() || name.empty()) return p;
  const std::string parentName = splitPath(parent, nullptr);
  return parentName.empty() ? name : parentName + kArrow + name;
}

std::string locationText(const std::string& path, bool labelled, const char* label) {
  const std::string p = trimmedPath(path);
  if (p.empty()) return {};
  std::string parent;
  const std::string name = splitPath(p, &parent);
  const std::string folder = folderDisplayName(parent);
  if (!labelled) return name + kDot + folder;
  return std::string(label ? label : "") + kDot + folder + kArrow + name;
}

std::string explorerSelectArgument(const std::string& path) { return fileUrl(trimmedPath(path)); }

std::string fileUrl(const std::string& path) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string url = "file://";
  // Unsigned bytes keep c >> 4 within 0 to 15 above 0x7F too: "é" is C3 A9 and becomes "%C3%A9".
  for (unsigned char c : path) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                       c == '.' || c == '_' || c == '~' || c == '/';
    if (plain) {
      url += char(c);
    } else {
      url += '%';
      url += kHex[c >> 4];
      url += kHex[c & 15];
    }
  }
  return url;
}

}  // namespace klshell
