/*
 * Draws a picture with the game renderer and copies it into the caller's buffer. The context is
 * given a pointer to this object, so once installed it must stay in place for as long as the
 * context can ask for pictures.
 */
#include "shells/desktop/mcp/mcp_picture_renderer.h"

#include <cstring>
#include <new>
#include <vector>

namespace klshell {

bool McpPictureRenderer::init() {
  gameRenderer.reset(new (std::nothrow) GameRenderer());
  return gameRenderer != nullptr;
}

void McpPictureRenderer::install(KLUMcp* mcp) {
  if (mcp != nullptr && gameRenderer) klu_mcp_set_renderer(mcp, renderMcpPicture, this);
}

int renderMcpPicture(void* user, const KLUGamePicture* picture, KLUMcpImageLookup lookup, void* lookupContext,
                     int scale, uint8_t* rgba) {
  auto* renderer = static_cast<McpPictureRenderer*>(user);
  if (renderer == nullptr || picture == nullptr || rgba == nullptr || scale == 0 || !renderer->gameRenderer) return 0;
  std::vector<uint8_t> pixels;
  int width = 0, height = 0;
  if (!renderer->gameRenderer->readPixels(picture, lookup, lookupContext, scale, &pixels, &width, &height)) return 0;
  // The game renderer clamps the scale; a picture of another size than asked is not delivered.
  if (int64_t(width) != int64_t(picture->sceneWidth) * scale || int64_t(height) != int64_t(picture->sceneHeight) * scale ||
      pixels.size() != size_t(width) * size_t(height) * 4)
    return 0;
  // A 320 by 180 scene at scale 2 gets here only with 640 * 360 * 4 = 921600 bytes, and `rgba`
  // must have room for them.
  std::memcpy(rgba, pixels.data(), pixels.size());
  ++renderer->pictures;
  return 1;
}

}  // namespace klshell
