// The local share endpoint's request reader on arbitrary bytes, delivered in
// blocks whose sizes the input's first byte varies: the request line, the
// headers, the declared length against a small limit, the body, the
// signature and the archive check. Whatever arrives, at most one answer
// goes back, it is well formed, and an accepted archive is exactly as long
// as declared.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <string>

#include "shells/desktop/selftest/share/local_share_endpoint.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const size_t step = size_t(data[0] & 0x3f) + 1;
  const uint8_t* rest = data + 1;
  size_t left = size - 1, at = 0;
  klshell::LocalShareEndpoint endpoint;
  endpoint.key = {'k', 'e', 'y'};
  endpoint.maxArchiveBytes = 4096;
  if (data[0] & 0x40) endpoint.forcedStatus = 500;
  int answers = 0;
  std::string answer;
  klshell::ShareConnection connection;
  connection.receive = [&](uint8_t* buffer, size_t room) -> long {
    const size_t n = std::min({step, room, left - at});
    std::memcpy(buffer, rest + at, n);
    at += n;
    return long(n);
  };
  connection.send = [&](const std::string& bytes) {
    ++answers;
    answer = bytes;
  };
  endpoint.handle(connection);
  if (answers > 1) abort();
  if (answers == 1 && (answer.compare(0, 9, "HTTP/1.1 ") != 0 || answer.find("\r\n\r\n") == std::string::npos))
    abort();
  for (const klshell::ShareUpload& u : endpoint.uploads)
    if (u.archive.size() != klshell::declaredLength(u.contentLength) || u.id.size() != 12) abort();
  if (endpoint.requests.size() > 1 || endpoint.statuses.size() > 1) abort();
  return 0;
}
