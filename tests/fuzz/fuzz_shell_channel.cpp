// What the single-instance and QA channels read from their sockets: the
// eight-byte head, then the text as the instance handler and the QA command
// reader take it, and the key names of QA commands.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "shells/desktop/base/instance_channel.h"
#include "shells/desktop/entry/qa_channel.h"
#include "shells/platform/services/local_socket.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 8) return 0;
  const char instanceMark[3] = {'K', 'L', 'T'};
  uint8_t kind = 0;
  uint32_t length = 0;
  std::string text(reinterpret_cast<const char*>(data) + 8, size - 8);
  if (klshell::readChannelHead(data, instanceMark, klshell::kInstanceMaxBytes, &kind, &length)) {
    if (length > klshell::kInstanceMaxBytes) abort();
    klshell::InstanceChannel::Handler handler;
    handler.isOpenHere = [](const std::string& path) { return !path.empty() && path[0] == '/'; };
    handler.openHere = [](const std::string& path) { return path.find('\0') == std::string::npos; };
    int64_t reply = klshell::answerInstanceRequest(handler, klshell::ChannelRequest{kind, text});
    if (reply != 0 && reply != kind) abort();
  }
  if (klshell::readChannelHead(data, klshell::kQaMark, klshell::kQaMaxBytes, &kind, &length)) {
    for (const std::string& word : klshell::qaCommandWords(klshell::ChannelRequest{kind, text})) {
      if (word.empty() || word.find(' ') != std::string::npos) abort();
      int code = klshell::qaKeyCode(word);
      if (code < 0) abort();
    }
  }
  return 0;
}
