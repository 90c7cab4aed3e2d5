// A code view over a project with pictures, sounds, music, fonts and a
// tilemap for the tests of the editor's asset features: the files made in
// memory, the session they live in and the view that reads them.
#pragma once

#include <string>
#include <vector>

#include "engine/sound/samples/wav.h"
#include "project/session/session.h"
#include "support/picture/png_image.h"
#include "ui/draw/command_buffer.h"
#include "ui/view/frame_record.h"
#include "tests/ui/code/code_view_support.h"

namespace klu::code::testing {

// A w x h picture whose pixel (x, y) is colour(x, y).
template <typename Colour>
std::vector<uint8_t> picture(int w, int h, Colour colour) {
  std::vector<uint32_t> pixels(size_t(w) * size_t(h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) pixels[size_t(y) * size_t(w) + size_t(x)] = colour(x, y);
  return encodePng(pixels.data(), w, h);
}

inline std::vector<uint8_t> plainPicture(int w, int h, uint32_t colour) {
  return picture(w, h, [&](int, int) { return colour; });
}

// `seconds` of a quiet tone, mono at 22050 Hz.
inline std::vector<uint8_t> tone(float seconds) {
  std::vector<float> samples(size_t(seconds * 22050), 0.0f);
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = (i / 20) % 2 ? 0.25f : -0.25f;
  return sound::encodeWav(samples.data(), uint32_t(samples.size()), 22050, 1);
}

inline std::vector<uint8_t> bytesOf(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

// hero: a 64 x 16 sheet of four 16 x 16 cells (red, green, blue, white) with
// the animations idle (cells 0, 1) and run (cells 2, 3 at 8 fps); jump and
// sfx/coin (in the bank sfx) sounds; theme music; the font pixel; the map level.
struct AssetProject {
  game::Session session;
  static constexpr uint32_t kCells[4] = {0xFF0000FFu, 0x00FF00FFu, 0x0000FFFFu, 0xFFFFFFFFu};

  AssetProject() {
    session.putFile("hero.png", picture(64, 16, [](int x, int) { return kCells[x / 16]; }));
    session.putFile("hero.meta.json",
                    bytesOf(R"({"gridSize":16,"animations":[{"name":"idle","fps":4,"tiles":[0,1]},)"
                            R"({"name":"run","fps":8,"tiles":[2,3]}]})"));
    session.putFile("jump.wav", tone(0.5f));
    session.putFile("sfx.soundbank", bytesOf("bank"));
    session.putFile("sfx/coin.wav", tone(0.25f));
    session.putFile("theme.mid", bytesOf("MThd"));
    session.putFile("pixel.font.json", bytesOf(R"({"size":8,"lineHeight":10,"glyphs":{}})"));
    session.putFile("pixel.font.png", plainPicture(16, 16, 0xFFFFFFFFu));
    session.putFile("level.tilemap", bytesOf(R"({"image":"hero","cell":[16,16],"rows":2,"columns":3,)"
                                             R"("cells":[{"r":0,"c":0,"tile":[1,0]},{"r":1,"c":2,"tile":[3,0]}]})"));
  }
};

// The pictures a frame draws: each image command's rectangle and id.
struct DrawnPicture {
  float x0, y0, x1, y1;
  unsigned id;
};

inline std::vector<DrawnPicture> picturesOf(const KLUFrame& frame) {
  std::vector<DrawnPicture> out;
  for (uint32_t i = 0; i < frame.layerCount; ++i)
    for (uint32_t c = 0; c < frame.layers[i].commandCount; ++c) {
      const DrawCommand& d = frame.layers[i].commands[c];
      if (d.kind == kDrawPicture) out.push_back({d.x0, d.y0, d.x1, d.y1, d.textOffset});
    }
  return out;
}

// The texts a frame draws, in order.
inline std::vector<std::string> textsOf(const KLUFrame& frame) {
  std::vector<std::string> out;
  for (uint32_t i = 0; i < frame.layerCount; ++i)
    for (uint32_t c = 0; c < frame.layers[i].commandCount; ++c) {
      const KLULayerEntry& e = frame.layers[i];
      const DrawCommand& d = e.commands[c];
      if (d.kind == kDrawText && uint64_t{d.textOffset} + d.textLength <= e.textSize)
        out.emplace_back(e.textPool + d.textOffset, d.textLength);
    }
  return out;
}

inline bool drawsText(const KLUFrame& frame, const std::string& text) {
  for (const std::string& t : textsOf(frame))
    if (t == text) return true;
  return false;
}

// The pixel (x, y) of a picture the view hands the shell, 0xRRGGBBAA; 0 outside it.
inline uint32_t pixelOf(const KLUImage* image, int x, int y) {
  if (!image || x < 0 || y < 0 || x >= image->width || y >= image->height) return 0;
  const uint8_t* p = image->pixels + (size_t(y) * size_t(image->width) + size_t(x)) * 4;
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

struct AssetView : AssetProject {
  ViewFixture f;
  CodeView& view = f.view;
  explicit AssetView(float width = 640, float height = 480) : f(false, width, height) { view.setProject(&session); }
};

}  // namespace klu::code::testing
