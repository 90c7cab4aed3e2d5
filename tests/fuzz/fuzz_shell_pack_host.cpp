// The local pack host's answer to any request bytes: a served path is
// answered 200 with exactly its bytes, anything else with the one 404 text;
// the path read is the request's own text after "GET ", never more.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "shells/desktop/selftest/downloads/local_pack_host.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 65536) return 0;
  const std::string request(reinterpret_cast<const char*>(data), size);
  std::map<std::string, std::vector<uint8_t>> files;
  files["/Packs.json"] = {'{', '}'};
  files["/sp/1.0/sample_pack.keltopack"] = {1, 2, 3};
  const std::string path = klshell::requestedPath(request);
  if (!path.empty() && (request.compare(0, 4, "GET ") != 0 || request.find(path, 4) != 4)) abort();
  const std::string answer = klshell::packHostAnswer(files, request);
  const auto hit = files.find(path);
  if (size >= 4 && hit != files.end()) {
    const std::string head = "HTTP/1.0 200 OK\r\nContent-Length: " + std::to_string(hit->second.size()) + "\r\n\r\n";
    if (answer != head + std::string(hit->second.begin(), hit->second.end())) abort();
  } else if (answer != "HTTP/1.0 404 Not Found\r\nContent-Length: 0\r\n\r\n") {
    abort();
  }
  return 0;
}
