/*
 * Fills the core's help store from a folder tree and opens links that pass a scheme check.
 * loadHelpOnce starts the load, loadHelpDocs sets the language and clears the store, and
 * addHelpFiles walks the folders recursively. Links go to the opener kept in the two variables
 * below, or to the desktop when none is set.
 */
#include "shells/desktop/base/help_docs.h"

#include <strings.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "shells/desktop/base/resources.h"
#include "shells/platform/files/file_posix.h"
#include "shells/platform/devices/window_sdl.h"
#include "ui/c_interface/klu_app.h"
#include "ui/c_interface/workspace/klu_help.h"

namespace klshell {

namespace {

LinkOpener linkOpener = nullptr;
void* linkOpenerUser = nullptr;

}  // namespace

std::string helpFolder() {
  const std::string resources = resourcesFolder();
  return resources.empty() ? std::string() : resources + "/help";
}

int loadHelpDocs(const std::string& folder, const char* language) {
  klu_help_set_language(language != nullptr && language[0] != '\0' ? language : "en");
  // Checked before the store is cleared, so a missing folder leaves the earlier pages in place,
  // while the language set above still applies.
  if (folder.empty() || !isDirectory(folder)) return 0;
  klu_help_clear();
  return addHelpFiles(folder, std::string());
}

int addHelpFiles(const std::string& root, const std::string& relative) {
  const std::string folder = relative.empty() ? root : root + "/" + relative;
  std::vector<std::string> subfolders;
  std::vector<uint8_t> bytes;
  int count = 0;
  for (const FolderEntry& entry : listFolder(folder)) {
    if (entry.name.empty() || entry.name[0] == '.') continue;
    const std::string path = relative.empty() ? entry.name : relative + "/" + entry.name;
    if (entry.isFolder) {
      subfolders.push_back(path);
      continue;
    }
    // The size is handed over as 32 bits, so a larger file is skipped rather than passed on with a
    // cut length; skipped files are not counted.
    if (!readWholeFile(root + "/" + path, bytes) || bytes.size() > UINT32_MAX) continue;
    // An empty file is still a file: the store keeps it under a non-null buffer.
    static const uint8_t kNothing = 0;
    klu_help_add_file(path.c_str(), bytes.empty() ? &kNothing : bytes.data(), uint32_t(bytes.size()));
    ++count;
  }
  for (const std::string& sub : subfolders) count += addHelpFiles(root, sub);
  return count;
}

int loadHelpOnce() {
  static bool done = false;
  if (done) return 0;
  // Set before loading, so a first call that finds no folder is not repeated by later calls.
  done = true;
  return loadHelpDocs(helpFolder(), klu_language());
}

bool isOpenableLink(const std::string& url) {
  // Schemes are case-insensitive: HTTPS://… and MailTo:… are the same links.
  auto starts = [&url](const char* scheme) { return strncasecmp(url.c_str(), scheme, std::strlen(scheme)) == 0; };
  return starts("https://") || starts("http://") || starts("mailto:");
}

void setLinkOpener(LinkOpener opener, void* user) {
  linkOpener = opener;
  linkOpenerUser = opener != nullptr ? user : nullptr;
}

bool openLink(const char* url) {
  if (url == nullptr || !isOpenableLink(url)) return false;
  if (linkOpener != nullptr) {
    // The opener reports nothing back, so handing the link over counts as success.
    linkOpener(linkOpenerUser, url);
    return true;
  }
  return openUrl(url);
}

}  // namespace klshell
