// The age signals' state kept between runs in age.txt in the preferences
// folder: one line, restored into the UI core at start and written back
// whenever the core's age revision moved.
#pragma once

#include <string>

namespace klshell {

struct AgeFile {
  std::string path;  // empty: nothing is read or written
  int revision = 0;  // the core's age revision as of the last load or write

  // Restores the file's first line (nothing when it cannot be read), then
  // hands the core the region; true when the file was read.
  bool load(const std::string& region);
  // Writes the state text and a line feed when the revision moved; false
  // without a change, without a path, or when the write failed.
  bool save();
};

// The folder + "/age.txt"; empty for an empty folder.
std::string ageTxtPath(const std::string& prefsFolder);

}  // namespace klshell
