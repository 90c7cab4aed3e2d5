// 7-day share links without an account: the keyed signature of an upload,
// the reading of the share service's answer into a failure code or a link,
// the link's form and the messages a person sees. The shell carries the
// upload; these are the parts every platform must agree on.
#pragma once

#include <cstddef>
#include <string>

namespace klu {

// Share failure codes, shared by signing, answer reading and the messages.
enum ShareCode : int {
  kShareDone = 0,
  kShareUnreachable = 1,
  kShareTooLarge = 2,
  kShareRefused = 3,
  kShareTooMany = 4,
  kShareUnreadable = 5,
  kShareOtherError = 6,
  kShareNotAvailable = 7,
};

// The largest upload the service takes, in bytes (a body of exactly this size passes).
inline constexpr unsigned kShareMaxBytes = 20971520;

// HMAC-SHA-256 of the message under the key, as 64 lower-case hexadecimal digits.
std::string hmacSha256Hex(const void* key, size_t keyLength, const void* message, size_t messageLength);

}  // namespace klu

// The failure code of the upload's answer; the link when it is 0 (emptied first).
int share_read_answer(const char* endpoint, int status, const char* body, int length, std::string* link);
// The endpoint without "/share", "/", the 12-digit key and "/"; empty when either does not fit.
std::string share_link_address(const char* endpoint, const char* key);
// The localised message of a failure code; empty for 0. The text of code 6
// stays valid until the next call for that code.
const char* share_error_text(int code, int status);
// The share host's name the messages give ("play.kelto.app" unless set).
void share_set_host_name(const char* name);
const char* share_host_name();
