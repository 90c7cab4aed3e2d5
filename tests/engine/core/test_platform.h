// A platform for tests of the Engine and of whole games: run settings, files,
// images and the stored-values text served from maps, every request counted
// and every buffer handed out checked back in.
#pragma once

#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/engine_platform.h"

struct TestPlatform : EnginePlatform {
  RunSettings settings{320, 180, "main", true, false};
  std::map<std::string, std::string> files;           // path -> bytes
  std::map<std::string, PlatformImage> images;        // base name -> size (the id is given on load)
  std::string storage;                                 // what readStorage gives
  std::vector<std::string> storageWrites;              // what writeStorage got, in order
  std::map<std::string, int> fileRequests;             // readFile calls per path
  std::map<std::string, int> hasFileRequests;          // hasFile calls per path
  std::vector<std::string> imageLoads;                 // loadImage bases, in order
  std::vector<std::string> netCalls;                   // "connect <address> <kind>", "host", "send", ...
  std::set<void*> outstanding;                         // buffers not yet released

  ~TestPlatform() override {
    for (void* b : outstanding) std::free(b);
  }

  void runSettings(RunSettings* out) override { *out = settings; }
  bool hasFile(const std::string& path) override {
    ++hasFileRequests[path];
    return files.count(path) != 0;
  }
  void* readFile(const std::string& path, size_t* size) override {
    ++fileRequests[path];
    *size = 0;
    auto found = files.find(path);
    if (found == files.end()) return nullptr;
    // One byte more so that an empty file still gives a buffer to release.
    void* buffer = std::malloc(found->second.size() + 1);
    if (!buffer) return nullptr;
    std::memcpy(buffer, found->second.data(), found->second.size());
    *size = found->second.size();
    outstanding.insert(buffer);
    return buffer;
  }
  void releaseBuffer(void* buffer) override {
    if (outstanding.erase(buffer)) std::free(buffer);
  }
  void loadImage(PlatformImage* out, const std::string& base) override {
    imageLoads.push_back(base);
    auto found = images.find(base);
    if (found == images.end()) {
      *out = {};
      return;
    }
    if (found->second.id == 0) found->second.id = nextImageId++;
    *out = found->second;
  }
  void findImage(PlatformImage* out, uint32_t id) override {
    *out = {};
    for (const auto& [base, image] : images)
      if (id != 0 && image.id == id) *out = image;
  }
  void whiteImage(PlatformImage* out) override { *out = PlatformImage{1, 1, 0}; }
  void readStorage(std::string* out) override { *out = storage; }
  void writeStorage(const std::string& text) override { storageWrites.push_back(text); }
  void netConnect(NetSession*, const std::string& address, uint8_t kind) override {
    netCalls.push_back("connect " + address + " " + std::to_string(kind));
  }
  void netHost(NetSession*, int32_t port, uint32_t mode) override {
    netCalls.push_back("host " + std::to_string(port) + " " + std::to_string(mode));
  }
  void netSend(const void* data, size_t length, int32_t peer) override {
    netCalls.push_back("send " + bytesText(data, length) + " to " + std::to_string(peer));
  }
  void netBroadcast(const void* data, size_t length) override {
    netCalls.push_back("broadcast " + bytesText(data, length));
  }
  static std::string bytesText(const void* data, size_t length) {
    return length ? std::string(static_cast<const char*>(data), length) : std::string();
  }
  void netDisconnect() override { netCalls.push_back("disconnect"); }
  void netStopHosting() override { netCalls.push_back("stop hosting"); }

  // Images with a fixed id, for tests that give sprites an image directly.
  void addImage(const std::string& base, int32_t width, int32_t height, uint32_t id) {
    images[base] = PlatformImage{width, height, id};
    if (id >= nextImageId) nextImageId = id + 1;
  }

  uint32_t nextImageId = 1;
};
