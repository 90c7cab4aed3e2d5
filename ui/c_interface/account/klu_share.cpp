/*
 * Signs a share upload for a C shell, turns the service's answer into a link or a failure code,
 * and gives the message for a code. The work runs inside guarded, so an exception becomes a
 * fallback result and never reaches the shell.
 */
#include "ui/c_interface/account/klu_share.h"

#include <cstring>
#include <string>

#include "ui/c_interface/c_boundary.h"
#include "ui/publish/share_links.h"

using klu::capi::guarded;

extern "C" {

int klu_share_sign(const void* body, unsigned length, const void* key, unsigned keyLength, char* out) {
  if (out) out[0] = '\0';
  if (!key || keyLength == 0) return klu::kShareNotAvailable;
  if (length > klu::kShareMaxBytes) return klu::kShareTooLarge;
  // A null body passes only with length 0, so an empty body can still be signed.
  if (!body && length > 0) return klu::kShareUnreadable;
  return guarded(int(klu::kShareOtherError), [&] {
    const std::string hex = klu::hmacSha256Hex(key, keyLength, body, length);
    // The copy takes the NUL too: 64 digits make 65 bytes. No size comes with out, so the caller
    // must provide that room.
    if (out) std::memcpy(out, hex.c_str(), hex.size() + 1);
    return int(klu::kShareDone);
  });
}

int klu_share_read_answer(const char* endpoint, int status, const char* body, int length, char* out, int size) {
  return guarded(int(klu::kShareOtherError), [&] {
    std::string link;
    int code = share_read_answer(endpoint, status, body, length, &link);
    if (out && size > 0) {
      // A link of 20 characters needs size 21. With less it is dropped whole and a success turns
      // into kShareOtherError, so code 0 never comes with a cut link.
      if (link.size() + 1 > size_t(size)) {
        link.clear();
        if (code == klu::kShareDone) code = klu::kShareOtherError;
      }
      std::memcpy(out, link.c_str(), link.size() + 1);
    }
    return code;
  });
}

const char* klu_share_error_text(int code, int status) {
  return guarded<const char*>("", [&] { return share_error_text(code, status); });
}

void klu_share_set_host_name(const char* name) {
  guarded([&] { share_set_host_name(name); });
}

}  // extern "C"
