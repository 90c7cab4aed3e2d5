// The share service's answer on arbitrary bytes: read under every status
// the service may give, with the link into buffers of several sizes. A link
// must be empty or the endpoint's form, and always fit its buffer.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ui/c_interface/account/klu_share.h"
#include "ui/publish/share_links.h"

namespace {

constexpr int kStatuses[] = {200, 201, 299, 400, 403, 413, 429, 500, 0};
constexpr const char* kEndpoints[] = {"https://play.kelto.app/share", "http://127.0.0.1:9/share", "ftp://h/share"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const char* body = reinterpret_cast<const char*>(data);
  const int length = int(size);
  for (const char* endpoint : kEndpoints) {
    const std::string prefix = std::string(endpoint, std::strlen(endpoint) - 5);
    for (int status : kStatuses) {
      std::string link;
      const int code = share_read_answer(endpoint, status, body, length, &link);
      if (code < 0 || code > 6) abort();
      if ((code == 0) != !link.empty()) abort();
      if (code == 0 && (link.size() != prefix.size() + 13 || link.compare(0, prefix.size(), prefix) != 0)) abort();
      for (int bufferSize : {0, 1, 24, 512}) {
        char out[512];
        std::memset(out, 'x', sizeof out);
        const int again = klu_share_read_answer(endpoint, status, body, length, bufferSize ? out : nullptr, bufferSize);
        if (bufferSize > 0 && std::strlen(out) >= size_t(bufferSize)) abort();
        if (again != code && !(code == 0 && again == 6)) abort();
      }
      if (std::strlen(klu_share_error_text(code, status)) >= 256) abort();
    }
  }
  return 0;
}
