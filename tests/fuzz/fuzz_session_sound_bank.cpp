// A sound bank from outside put into a session: its sounds land only in the
// bank's folder as ".wav" files, never over a file of the project, and
// taking the bank out leaves the project's own files exactly as they were.
#include <cstdlib>
#include <string>
#include <vector>

#include "project/session/session.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  const std::vector<uint8_t> own = {'M', 'I', 'N', 'E'};
  klu::game::Session session;
  session.putFile("sfx/jump.wav", own);
  session.putFile("sfx.soundbank", data, uint32_t(size));
  if (const std::vector<std::string>* unpacked = session.bankFiles("sfx.soundbank")) {
    for (const std::string& path : *unpacked) {
      if (path.rfind("sfx/", 0) != 0 || path.find('/', 4) != std::string::npos || path.size() < 9 ||
          path.compare(path.size() - 4, 4, ".wav") != 0 || path == "sfx/jump.wav" || !session.fileBytes(path))
        abort();
    }
  }
  if (*session.fileBytes("sfx/jump.wav") != own) abort();
  session.putFile("sfx.soundbank", nullptr, 0);
  if (session.filePaths() != std::vector<std::string>{"sfx/jump.wav"}) abort();
  return 0;
}
