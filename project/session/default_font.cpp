/*
 * Hands out the addresses and sizes of the font description and atlas linked into the program;
 * nothing is copied, so the caller must not free them.
 */
#include "project/session/default_font.h"

namespace klu::game {

// Defined in the source made at build time.
extern const uint8_t kDefaultFontJsonBytes[];
extern const int kDefaultFontJsonBytesSize;
extern const uint8_t kDefaultFontPngBytes[];
extern const int kDefaultFontPngBytesSize;

void defaultFontFiles(const char** json, int* jsonSize, const uint8_t** png, int* pngSize) {
  // Take the length from jsonSize; nothing here promises a terminating zero.
  if (json) *json = reinterpret_cast<const char*>(kDefaultFontJsonBytes);
  if (jsonSize) *jsonSize = kDefaultFontJsonBytesSize;
  if (png) *png = kDefaultFontPngBytes;
  if (pngSize) *pngSize = kDefaultFontPngBytesSize;
}

}  // namespace klu::game
