// The shared help store behind the klu_help_* functions.
#include "ui/c_interface/workspace/klu_help.h"

#include <climits>

#include "ui/c_interface/c_boundary.h"
#include "ui/help/doc_store.h"
#include "ui/help/store_readers.h"

using klu::capi::guarded;
using klu::help::DocStore;

extern "C" {

void klu_help_add_file(const char* path, const uint8_t* bytes, uint32_t size) {
  // A null path ends the call before the store is reached, while null bytes go on to addFile
  // together with the path.
  if (!path) return;
  guarded([&] {
    klu::help::installSharedHelpPages();
    DocStore::shared().addFile(path, bytes, size);
  });
}

void klu_help_clear(void) {
  guarded([] {
    klu::help::installSharedHelpPages();
    DocStore::shared().clear();
  });
}

int klu_help_file_count(void) {
  return guarded(0, [] {
    const size_t count = DocStore::shared().fileCount();
    // The size_t count is capped at INT_MAX, because a larger value cast straight to int could
    // come out negative.
    return count > INT_MAX ? INT_MAX : static_cast<int>(count);
  });
}

int klu_help_generation(void) {
  // The zero is what the guard gives back when the body fails, so a caller can't tell it from a
  // store whose generation is 0.
  return guarded(0, [] { return int(DocStore::shared().generation()); });
}

void klu_help_set_language(const char* code) {
  guarded([&] { DocStore::shared().setLanguage(code); });
}

}  // extern "C"
