// An import batch given a file name and bytes from one input (before and
// after the first NUL): whatever it stores is listed, whatever it refuses
// is a problem, and finishing and undoing leaves the project empty.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "project/assets/asset_registry.h"
#include "project/assets/import_batch.h"
#include "project/session/session.h"
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto [path, bytes] = kelto_fuzz::twoTexts(data, size);
  klu::game::Session session;
  klu::game::ImportBatch batch(session.assets());
  const std::string name(path);
  const int answer = batch.importFile(name.c_str(), reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  if (answer == klu::game::kDecodePicture) {
    const uint32_t pixel = 0x11223344u;
    batch.importPixels(name.c_str(), &pixel, 1, 1);
  }
  const size_t names = size_t(batch.finish());
  if (answer == klu::game::kRefused && (names != 0 || batch.problems().size() != 1)) abort();
  if (answer == klu::game::kImported && names != 1) abort();
  batch.messageText();
  if (names > 0) {
    if (!session.assets()->undo()) abort();
    for (const std::string& file : session.filePaths()) {
      if (file != "settings.keltoproj") abort();
    }
  }
  return 0;
}
