/*
 * Asks the session for a pending request, renders its current picture into a local buffer and
 * delivers the result under the same request number.
 */
#include "shells/cpu_render/screenshot_requests.h"

namespace klshell {

// The untyped pointer must be the KLUGame itself, as serveScreenshotRequest passes it.
const KLUImage* gameImageLookup(void* session, int id) { return klu_game_image(static_cast<KLUGame*>(session), id); }

bool serveScreenshotRequest(GameRenderer* renderer, KLUGame* session) {
  int scale = 0;
  int request = session ? klu_game_screenshot_request(session, &scale) : 0;
  if (request == 0) return false;
  std::vector<uint8_t> pixels;
  int width = 0, height = 0;
  const KLUGamePicture* picture = klu_game_picture(session);
  if (renderer && picture && renderer->readPixels(picture, gameImageLookup, session, scale, &pixels, &width, &height)) {
    // The last argument is the bytes in a row: 320 pixels give 1280.
    klu_game_deliver_screenshot(session, request, pixels.data(), unsigned(width), unsigned(height),
                                unsigned(width) * 4);
  } else {
    klu_game_deliver_screenshot(session, request, nullptr, 0, 0, 0);
  }
  return true;
}

}  // namespace klshell
