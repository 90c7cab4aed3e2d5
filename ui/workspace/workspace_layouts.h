// The four workspaces (Code, Pixel Art, Sound, Debug) with their own and
// remembered layouts on three device classes, the built-in layouts, and the
// two documents the shell keeps them in: the layouts document (remembered
// layouts and the current workspace, per project) and the workspaces
// document (the workspaces' own layouts, per user).
#pragma once

#include <cstdint>

#include "ui/workspace/layout.h"

namespace klu {

inline constexpr unsigned kWorkspaceCount = 4;
inline constexpr unsigned kDeviceClassCount = 3;
inline constexpr unsigned kWorkspaceSlots = kWorkspaceCount * kDeviceClassCount;

// "code", "pixel-art", "sound", "debug"; "" out of range.
const char* workspaceId(unsigned workspace);
// "desktop", "tablet-landscape", "tablet-portrait"; "" out of range.
const char* deviceClassId(unsigned deviceClass);
int workspaceFromId(const char* id);
int deviceClassFromId(const char* id);
const char* workspaceTitle(unsigned workspace);

// Clears the layout and builds the workspace's built-in layout for the device class.
void buildDefaultLayout(unsigned workspace, unsigned deviceClass, Layout& out);

struct WorkspaceLayouts {
  const Allocator* allocator = nullptr;
  uint32_t workspace = 0;
  uint32_t deviceClass = 0;
  Layout own[kWorkspaceSlots];  // slot = deviceClass * 4 + workspace
  uint8_t ownSet[kWorkspaceSlots] = {};
  Layout remembered[kWorkspaceSlots];
  uint8_t rememberedSet[kWorkspaceSlots] = {};

  void init(const Allocator* allocator);
  void release();
  void layoutFor(unsigned workspace, Layout& out) const;
  void remember(const Layout& layout);
  bool differsFromOwn(const Layout& layout) const;
  void updateOwn(const Layout& layout);
  void resetToOwn(Layout& layout);
  void layoutsJson(JsonWriter& writer) const;
  bool readLayoutsJson(const char* text, int length);
  void workspacesJson(JsonWriter& writer) const;
  bool readWorkspacesJson(const char* text, int length);

  unsigned slot() const { return deviceClass * kWorkspaceCount + workspace; }
};

}  // namespace klu
