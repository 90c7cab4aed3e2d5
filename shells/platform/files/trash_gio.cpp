/*
 * Hands the path to GIO's trash and waits for the outcome.
 */
#include "shells/platform/files/trash_gio.h"

#include <gio/gio.h>

namespace klshell {

bool trashPath(const std::string& path, std::string* error) {
  GFile* file = g_file_new_for_path(path.c_str());
  GError* failure = nullptr;
  const bool trashed = g_file_trash(file, nullptr, &failure) != FALSE;
  // The message belongs to the GError, so it is copied before that is freed.
  if (!trashed && error) *error = failure && failure->message ? failure->message : "the trash refused it";
  if (failure) g_error_free(failure);
  g_object_unref(file);
  return trashed;
}

}  // namespace klshell
