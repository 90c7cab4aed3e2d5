// The pictures the core's MCP server answers with (a captured frame, say):
// drawn offscreen by the same game renderer as the preview, so what an AI
// app sees is what the person sees.
#pragma once

#include <cstdint>
#include <memory>

#include "shells/cpu_render/game_renderer.h"
#include "ui/c_interface/workspace/klu_mcp.h"

namespace klshell {

struct McpPictureRenderer {
  int pictures = 0;  // pictures delivered
  std::unique_ptr<GameRenderer> gameRenderer;

  // Makes the game renderer; false when it can't be made.
  bool init();
  // Installs renderMcpPicture on the context when both exist.
  void install(KLUMcp* mcp);
};

// The renderer callback of klu_mcp_set_renderer; 1 when `rgba` was filled
// with exactly the picture's size times the scale.
int renderMcpPicture(void* user, const KLUGamePicture* picture, KLUMcpImageLookup lookup, void* lookupContext,
                     int scale, uint8_t* rgba);

}  // namespace klshell
