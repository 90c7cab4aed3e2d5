// What the Engine needs from outside itself: run settings, project files and
// their buffers, images, the stored-values text and the network transport.
// The game session implements it; tests serve it from maps.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct NetSession;

struct RunSettings {
  int32_t sceneWidth = 0;
  int32_t sceneHeight = 0;
  std::string entry;      // the module whose start() and update() run
  bool hostFlag = false;  // true in the session
  bool touchSeen = false;
};

// A loaded picture; id 0 is the white image and the absence of an image.
struct PlatformImage {
  int32_t width = 0;
  int32_t height = 0;
  uint32_t id = 0;
};

// Transport kinds of an outgoing connection, from the address's scheme.
constexpr uint8_t kNetWebSocket = 0;
constexpr uint8_t kNetSecureWebSocket = 1;
constexpr uint8_t kNetSocket = 2;
constexpr uint8_t kNetSteam = 3;

class EnginePlatform {
 public:
  virtual ~EnginePlatform() = default;
  virtual void runSettings(RunSettings* out) = 0;
  // True when readFile of the same path gives bytes.
  virtual bool hasFile(const std::string& path) = 0;
  // A heap buffer of the file's bytes, valid until releaseBuffer; null and
  // size 0 when absent.
  virtual void* readFile(const std::string& path, size_t* size) = 0;
  virtual void releaseBuffer(void* buffer) = 0;
  // Loads base + ".png" once and numbers it; id 0 when it cannot be loaded.
  virtual void loadImage(PlatformImage* out, const std::string& base) = 0;
  // 0, 0 and id 0 for an id the platform does not hold.
  virtual void findImage(PlatformImage* out, uint32_t id) = 0;
  // Width 1, height 1, id 0.
  virtual void whiteImage(PlatformImage* out) = 0;
  // "" when the project has no stored values.
  virtual void readStorage(std::string* out) = 0;
  virtual void writeStorage(const std::string& text) = 0;
  // Called only by the network session object; none waits for the
  // transport. The bytes are valid only during the call.
  virtual void netConnect(NetSession* session, const std::string& address, uint8_t kind) = 0;
  virtual void netHost(NetSession* session, int32_t port, uint32_t mode) = 0;
  virtual void netSend(const void* data, size_t length, int32_t peer) = 0;
  virtual void netBroadcast(const void* data, size_t length) = 0;
  virtual void netDisconnect() = 0;
  virtual void netStopHosting() = 0;
};

// The bytes of a file the platform has, handed to `use` (bytes, size) before
// the buffer goes back; false when there are no bytes.
template <class Use>
bool withPlatformFile(EnginePlatform* platform, const std::string& path, Use&& use) {
  if (!platform) return false;
  size_t size = 0;
  void* buffer = platform->readFile(path, &size);
  const bool read = buffer && size > 0;
  if (read) use(static_cast<const char*>(buffer), size);
  if (buffer) platform->releaseBuffer(buffer);
  return read;
}
