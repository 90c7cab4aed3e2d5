/*
 * Carries the UI core's age state across runs: load feeds the file's first line to the core, and
 * save writes the core's text back only when its revision differs from the one noted.
 */
#include "shells/desktop/base/age_file.h"

#include <cstdint>
#include <vector>

#include "shells/platform/files/file_posix.h"
#include "ui/c_interface/account/klu_age.h"

namespace klshell {

std::string ageTxtPath(const std::string& prefsFolder) {
  return prefsFolder.empty() ? std::string() : prefsFolder + "/age.txt";
}

bool AgeFile::load(const std::string& region) {
  std::vector<uint8_t> bytes;
  const bool read = !path.empty() && readWholeFile(path, bytes);
  std::string text = read ? std::string(bytes.begin(), bytes.end()) : std::string();
  text = text.substr(0, text.find_first_of("\r\n"));
  klu_age_restore(text.c_str());
  // Noted after the restore but before the country is set, so a revision moved by the country
  // still counts as a change for save.
  revision = klu_age_revision();
  // Without a region the state keeps the one it had.
  if (!region.empty()) klu_age_set_country(region.c_str());
  return read;
}

bool AgeFile::save() {
  const int now = klu_age_revision();
  if (now == revision || path.empty()) return false;
  revision = now;
  ensureFolder(path.substr(0, path.find_last_of('/')));
  const std::string text = std::string(klu_age_state_text()) + "\n";
  return writeFileSafely(path, text.data(), text.size(), nullptr);
}

}  // namespace klshell
