// The preferences store: a folder with one small text file per key. The
// store does not look into the texts; a file that cannot be read is set
// aside as "<name>.damaged" so that no later write destroys it.
#pragma once

#include <string>

#include "shells/desktop/base/environment.h"
#include "support/json/json_value.h"

namespace klshell {

class PrefsStore {
 public:
  // An empty folder takes the default (the configuration folder's "kelto");
  // the folder is made only when a key is first written.
  explicit PrefsStore(const std::string& folder, const EnvLookup& env = processEnvironment());
  virtual ~PrefsStore();

  // The key's text; empty when it is absent or cannot be read.
  virtual std::string read(const std::string& key);
  // Replaces the key's file safely, its folder made first; a failure leaves the old file.
  virtual void write(const std::string& key, const std::string& text);
  // The key's JSON value; false (with `out` null) when the key is absent or
  // empty, or holds text that is not JSON, which is then set aside as damaged.
  bool readJson(const std::string& key, JsonValue& out);

  std::string pathFor(const std::string& key) const;
  const std::string& folder() const { return folder_; }

 private:
  std::string folder_;
};

// Letters, digits and '-' kept, every other byte '_'; "untitled" when empty.
std::string prefsFileName(const std::string& key);
// Moves a file that could not be used to "<path>.damaged", replacing an older one.
void setAsideDamaged(const std::string& path);

}  // namespace klshell
