// Every starter's art list drawn in every style, checked from outside: PIL
// decodes each picture and checks its size, that it holds the palette's
// colours only and that it is not empty; the same seed gives the same bytes;
// and a contact sheet of every style is kept as a golden in
// tests/project/golden (KELTO_UPDATE_GOLDEN=1 writes it anew).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "project/art/art_drawing.h"
#include "project/art/art_styles.h"
#include "project/art/preview_scene.h"
#include "support/json/json_reader.h"
#include "support/json/json_text.h"
#include "support/json/json_value.h"
#include "support/picture/png_image.h"
#include "tests/support/outside_oracle.h"

namespace klu::art {
namespace {

struct StarterArt {
  std::string id;
  RoleList roles;
};

// A file that can't be opened gives an empty vector, so a missing golden or list shows up as a
// failed check and not as a crash.
std::vector<uint8_t> readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Reads Starters.json by a path relative to the test data folder and keeps the starters that have
// an art list with at least one role. A broken list is recorded as a failure here, yet reading
// goes on, so one run reports the others too.
std::vector<StarterArt> startersWithArt() {
  const std::vector<uint8_t> bytes = readFile(std::string(KELTO_TEST_DATA_DIR) + "/../../resources/Starters.json");
  JsonValue root;
  std::vector<StarterArt> out;
  EXPECT_TRUE(parseJson(reinterpret_cast<const char*>(bytes.data()), bytes.size(), root));
  for (const JsonValue& s : root.items) {
    const JsonValue* art = jsonMember(s, "art");
    if (!art) continue;
    StarterArt a;
    a.id = jsonString(s, "id", "");
    // parseRoles() takes text, so the parsed member is written back to JSON first; the starter's
    // art then goes through the same parser as a list that stands alone.
    const std::string text = toJsonText(*art);
    std::string error;
    EXPECT_TRUE(parseRoles(text.data(), text.size(), a.roles, &error)) << a.id << ": " << error;
    if (!a.roles.roles.empty()) out.push_back(std::move(a));
  }
  return out;
}

constexpr const char* kPalettes[] = {"kelto16", "pico8", "gameboy"};

// Checks every PNG of the folder against its line of the manifest: "file
// width height colour,colour,...".
constexpr const char* kChecker = R"(
import sys
from PIL import Image
bad = 0
for line in open(sys.argv[1]):
    name, w, h, colours = line.split()
    allowed = set(int(c, 16) for c in colours.split(','))
    im = Image.open(sys.argv[2] + '/' + name)
    if im.size != (int(w), int(h)):
        print('size', name, im.size); bad += 1; continue
    im = im.convert('RGBA')
    seen = 0
    for r, g, b, a in im.getdata():
        if a == 0:
            continue
        if a != 255 or (r << 16 | g << 8 | b) not in allowed:
            print('colour', name, hex(r << 16 | g << 8 | b), a); bad += 1; break
        seen += 1
    if seen == 0:
        print('empty', name); bad += 1
print('checked', bad)
)";

// Runs in two stages. The loops draw every combination of starter, style and palette, write the
// PNGs and add one manifest line for each; then a single python run checks the whole folder. The
// checker splits a manifest line at white space into exactly four fields, so starter ids and role
// names must hold no spaces.
TEST(StarterArt, EveryStyleDrawsEveryStartersRolesInThePalettesColours) {
  const std::vector<StarterArt> starters = startersWithArt();
  // Guards against a pass that checks nothing: with no starters the manifest would be empty and
  // the checker would still print "checked 0".
  ASSERT_GE(starters.size(), 5u);
  testing::TempDir dir;
  std::string manifest;
  int pictures = 0;
  for (const StarterArt& starter : starters) {
    for (unsigned style = 0; style < kStyleCount; ++style) {
      for (const char* palette : kPalettes) {
        SCOPED_TRACE(starter.id + " " + styleId(style) + " " + palette);
        std::vector<Picture> drawn;
        ASSERT_TRUE(starter.roles.draw(style, palette, 4, drawn));
        ASSERT_EQ(drawn.size(), starter.roles.roles.size());
        // The colours a picture may hold: one bit keeps two slots, the
        // placeholders always draw in kelto16.
        const ArtPalette* row = findArtPalette(style == kStylePlaceholders ? "kelto16" : palette);
        std::string colours;
        for (int s = 0; s < 16; ++s) {
          // One bit may use slots 0 and 5 alone, so its manifest line lists two colours where the
          // other styles list sixteen.
          if (style == kStyleOneBit && s != 0 && s != 5) continue;
          char hex[8];
          // Six digits with leading zeros: 0x00ff00 becomes "00ff00". The checker reads it back as
          // a number and compares it with r << 16 | g << 8 | b.
          std::snprintf(hex, sizeof hex, "%06x", unsigned(row->colours[s]));
          colours += (colours.empty() ? "" : ",") + std::string(hex);
        }
        for (size_t i = 0; i < drawn.size(); ++i) {
          const Role& role = starter.roles.roles[i];
          const std::vector<uint8_t> png = encodePicture(drawn[i]);
          const std::string name = starter.id + "-" + styleId(style) + "-" + palette + "-" + role.name + ".png";
          dir.write(name, png.data(), png.size());
          // The expected size comes from the role and not from the drawn picture, so a picture of
          // the wrong size can't vouch for itself.
          manifest += name + " " + std::to_string(role.sheetWidth()) + " " + std::to_string(role.sheetHeight()) + " " +
                      colours + "\n";
          ++pictures;
        }
        // The same seed gives the same bytes.
        std::vector<Picture> again;
        // The fourth picture argument, the seed 4, must stay equal to that of the first draw, or
        // the comparison below loses its meaning.
        ASSERT_TRUE(starter.roles.draw(style, palette, 4, again));
        for (size_t i = 0; i < drawn.size(); ++i) EXPECT_EQ(encodePicture(again[i]), encodePicture(drawn[i]));
      }
    }
  }
  // A machine without python fails the test instead of skipping it, as the pictures would
  // otherwise go unchecked.
  if (testing::python3().empty()) GTEST_FAIL() << "python3 is missing";
  dir.write("manifest.txt", manifest);
  const auto out = testing::runPython(dir, kChecker, {dir.path() + "/manifest.txt", dir.path()});
  ASSERT_TRUE(out.has_value()) << "python3 with PIL did not run";
  // The checker prints a line for each bad picture before the total, so on a failure the output
  // names the pictures and the reason.
  EXPECT_EQ(*out, "checked 0\n") << pictures << " pictures";
}

// One row per style, one preview scene per starter, 4 pixels apart.
std::vector<uint32_t> contactSheet(const std::vector<StarterArt>& starters, int* width, int* height) {
  const int gap = 4;
  *width = int(starters.size()) * (kPreviewWidth + gap) + gap;
  *height = int(kStyleCount) * (kPreviewHeight + gap) + gap;
  // This fill stays visible in the gaps and wherever a scene came back empty.
  std::vector<uint32_t> sheet(size_t(*width) * size_t(*height), 0x202020FFu);
  for (unsigned style = 0; style < kStyleCount; ++style) {
    for (size_t i = 0; i < starters.size(); ++i) {
      const std::vector<uint32_t> scene =
          drawPreviewScene(starters[i].roles, style, "kelto16", style == kStyleGenerated ? 4 : 0);
      EXPECT_EQ(scene.size(), size_t(kPreviewWidth * kPreviewHeight)) << starters[i].id << " " << styleId(style);
      // The size check above has recorded the failure; copying from an empty scene would read past
      // its end.
      if (scene.empty()) continue;
      // Column i and row style, each after its own gap: starter 2 in style 1 starts at x = 4 + 2 *
      // (kPreviewWidth + 4) and y = 4 + (kPreviewHeight + 4).
      const int x0 = gap + int(i) * (kPreviewWidth + gap), y0 = gap + int(style) * (kPreviewHeight + gap);
      for (int y = 0; y < kPreviewHeight; ++y)
        for (int x = 0; x < kPreviewWidth; ++x)
          sheet[size_t(y0 + y) * size_t(*width) + size_t(x0 + x)] = scene[size_t(y * kPreviewWidth + x)];
    }
  }
  return sheet;
}

TEST(StarterArt, TheContactSheetOfEveryStyleMatchesItsGolden) {
  const std::vector<StarterArt> starters = startersWithArt();
  int width = 0, height = 0;
  const std::vector<uint32_t> sheet = contactSheet(starters, &width, &height);
  const std::vector<uint8_t> png = encodePng(sheet.data(), width, height);
  // Needed before the comparison: an empty encoding would equal the empty vector that readFile()
  // gives for a missing golden.
  ASSERT_FALSE(png.empty());
  const std::string path = std::string(KELTO_TEST_DATA_DIR) + "/golden/art_styles_contact_sheet.png";
  // The stream is a temporary that closes at the end of the statement, so the file is complete
  // when it is read back below. An update run therefore compares the sheet with what it has just
  // written.
  if (std::getenv("KELTO_UPDATE_GOLDEN"))
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
  // Compares encoded bytes and not pixels, so a change in the PNG encoder also calls for a new
  // golden.
  EXPECT_EQ(png, readFile(path));
  // Drawn twice, the sheet is the same.
  int w2 = 0, h2 = 0;
  EXPECT_EQ(contactSheet(starters, &w2, &h2), sheet);
}

}  // namespace
}  // namespace klu::art
