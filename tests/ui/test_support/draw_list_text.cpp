/*
 * Turns draw commands into text and checks that text against a stored file. frameText writes a
 * header for each layer and passes the layer's commands and text pool to drawListText, which
 * builds an entry per command from the small number, colour and flag formatters. expectGolden
 * takes the finished text and either compares it with the golden file or, in update mode, writes
 * it there.
 */
#include "tests/ui/test_support/draw_list_text.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace klu::test {

namespace {

// %g keeps six significant digits and drops trailing zeros, so 10.0f gives "10" and 0.1f gives
// "0.1" without its float error.
std::string number(float v) {
  char b[32];
  std::snprintf(b, sizeof b, "%g", static_cast<double>(v));
  return b;
}

std::string colour(uint32_t c) {
  char b[16];
  std::snprintf(b, sizeof b, "#%08X", c);
  return b;
}

// Each word brings its own leading space, so the result can be appended as it is and no flags add
// nothing.
std::string flagText(uint8_t flags) {
  std::string s;
  if (flags & kDrawCentreX) s += " centre";
  if (flags & kDrawAlignRight) s += " right";
  if (flags & kDrawCutAtClip) s += " cut";
  if (flags & kDrawOutline) s += " outline";
  return s;
}

}  // namespace

std::string drawListText(const DrawCommand* commands, uint32_t count, const char* pool, uint32_t poolSize) {
  std::string out;
  for (uint32_t i = 0; i < count; ++i) {
    const DrawCommand& d = commands[i];
    std::string box = number(d.x0) + " " + number(d.y0) + " " + number(d.x1) + " " + number(d.y1);
    switch (d.kind) {
      case kDrawRect:
        out += "rect " + box + " r" + number(d.radius) + " " + colour(d.colour) + flagText(d.flags);
        break;
      case kDrawLine:
        // A line keeps its width in the radius field, as a text keeps its size there.
        out += "line " + box + " w" + number(d.radius) + " " + colour(d.colour);
        break;
      case kDrawText: {
        // The sum is made in 64 bits so that it cannot wrap: in 32 bits, offset 0xFFFFFFFF plus
        // length 2 would be 1 and pass the check.
        std::string t = uint64_t{d.textOffset} + d.textLength <= poolSize
                            ? std::string(pool + d.textOffset, d.textLength)
                            : std::string("<out of pool>");
        out += "text " + number(d.x0) + " " + number(d.y0) + " style" + std::to_string(d.style) + " size" +
               number(d.radius) + " " + colour(d.colour) + flagText(d.flags) + " \"" + t + "\"";
        if (d.flags & kDrawCutAtClip) out += " clip " + number(d.x1);
        break;
      }
      default:
        // Pictures reuse textOffset as their id, and the kind number stays in the word so that
        // different picture kinds never read the same.
        out += "picture" + std::to_string(d.kind) + " " + box + " id" + std::to_string(d.textOffset) + " r" +
               number(d.radius) + " " + colour(d.colour);
        break;
    }
    out += "\n";
  }
  return out;
}

std::string drawListText(const CommandBuffer& list) {
  return drawListText(list.commands(), list.count(), list.textPool(), list.textLength());
}

std::string frameText(const KLUFrame& frame) {
  std::string out;
  for (uint32_t i = 0; i < frame.layerCount; ++i) {
    const KLULayerEntry& e = frame.layers[i];
    out += "layer " + std::to_string(e.id) + " [" + number(e.rect[0]) + " " + number(e.rect[1]) + " " +
           number(e.rect[2]) + " " + number(e.rect[3]) + "] flags " + std::to_string(e.flags) + "\n";
    out += drawListText(e.commands, e.commandCount, e.textPool, e.textSize);
  }
  return out;
}

void expectGolden(const std::string& name, const std::string& text) {
  std::string path = std::string(KELTO_TEST_DATA_DIR) + "/golden/" + name;
  // Being set is enough, so even the value 0 rewrites the file, and nothing is compared in that
  // run.
  if (std::getenv("KELTO_UPDATE_GOLDEN")) {
    std::ofstream(path, std::ios::binary) << text;
    return;
  }
  std::ifstream in(path, std::ios::binary);
  // A failed ASSERT leaves this function only; the test that called it carries on.
  ASSERT_TRUE(in) << "no golden file " << path << " (KELTO_UPDATE_GOLDEN=1 makes it)";
  std::stringstream s;
  s << in.rdbuf();
  EXPECT_EQ(s.str(), text) << "golden " << path;
}

}  // namespace klu::test
