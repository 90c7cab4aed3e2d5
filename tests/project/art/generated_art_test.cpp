// The generated style: its random source against the published PCG32's
// reference outputs, and the pictures' determinism and shapes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "project/art/art_drawing.h"
#include "project/art/art_random.h"
#include "project/art/art_styles.h"
#include "tests/project/art/role_list_fixture.h"

namespace klu::art {
namespace {

// A value-returning function can't use ASSERT, so a failed draw is recorded by EXPECT and the
// image comes back as it stands. The caller then goes on comparing it.
IndexedImage generated(const Role& role, uint32_t seed, const char* palette = "kelto16") {
  IndexedImage out;
  EXPECT_TRUE(role.drawSlots(kStyleGenerated, palette, seed, out));
  return out;
}

// Slots lie row after row and there is no range check, so x must stay below the width. Values 0 to
// 15 are opaque slots and 16 is transparent, which is why the tests ask for "below 16".
uint8_t at(const IndexedImage& p, int x, int y) { return p.pixels[size_t(y * p.width + x)]; }

TEST(ArtRandom, PcgGivesThePublishedReferenceOutputs) {
  // The minimal PCG32's demo, seeded with 42 and 54.
  Pcg32 random;
  random.seed(42u, 54u);
  const uint32_t want[6] = {0xa15c02b7, 0x7b47f409, 0xba1d3330, 0x83d2f293, 0xbfa4784b, 0xcbed606e};
  // These six draws must come before the coins: the flips go on from the state they leave behind.
  for (uint32_t w : want) EXPECT_EQ(random.next(), w);
  // The demo then flips 65 coins with a bounded draw below 2.
  std::string coins;
  for (int i = 0; i < 65; ++i) coins += random.bounded(2) ? 'H' : 'T';
  EXPECT_EQ(coins, "HHTTTHTHHHTHTTTHHHHHTTTHHHTHTHTHTTHTTTHHHHHHTTTTHHTTTTTHTTTTTTTHT");
}

TEST(ArtRandom, NameHashAndNoiseAreFixed) {
  EXPECT_EQ(nameHash(""), 0x14650FB0739D0383ull);
  // One letter shows the order within a step: xor with the byte first, then multiply, modulo 2^64.
  // The empty name above takes no step and gives the bare start value.
  EXPECT_EQ(nameHash("a"), (0x14650FB0739D0383ull ^ 'a') * 0x100000001B3ull);
  Pcg32 random;
  random.seed(1, 2);
  ValueNoise noise;
  noise.init(random, 4, 4, 4);
  // On the grid's corners the value is the grid's byte; the grid wraps.
  EXPECT_EQ(noise.at(0, 0), noise.grid[0][0]);
  // The grid is indexed row first. With 4 pixels between corners, x 4 is column 1 and y 8 is row
  // 2.
  EXPECT_EQ(noise.at(4, 8), noise.grid[2][1]);
  // 16 / 4 is column 4, one past a grid of 4, and wraps to column 0.
  EXPECT_EQ(noise.at(16, 0), noise.grid[0][0]);
  // Between corners the value is mixed from its neighbours and must still fit a byte; 16 by 16
  // pixels cover the grid once before it repeats.
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      EXPECT_GE(noise.at(x, y), 0);
      EXPECT_LE(noise.at(x, y), 255);
    }
}

TEST(GeneratedArt, TheSameRoleAndSeedGiveTheSamePictureAndPaletteLeavesSlots) {
  const RoleList list = listOf(R"([{"role":"hero"},{"role":"slime"},{"role":"coin"},{"role":"ground"},
      {"role":"big"},{"role":"blob","kind":"foe","frames":2},{"role":"bricks"}])");
  for (const Role& role : list.roles) {
    SCOPED_TRACE(role.name);
    // The second picture repeats the call exactly, the third changes nothing but the palette.
    // Slots are palette indices, so even that one must match.
    const IndexedImage a = generated(role, 10), b = generated(role, 10), c = generated(role, 10, "gameboy");
    EXPECT_EQ(a.pixels, b.pixels);
    EXPECT_EQ(a.pixels, c.pixels);
    EXPECT_EQ(a.width, role.sheetWidth());
    EXPECT_EQ(a.height, role.sheetHeight());
  }
  // A generator that ignored its seed would pass the loop above, so two roles, hero and blob, must
  // also differ between seeds.
  EXPECT_NE(generated(list.roles[0], 10).pixels, generated(list.roles[0], 15).pixels);
  EXPECT_NE(generated(list.roles[5], 10).pixels, generated(list.roles[5], 15).pixels);
}

TEST(GeneratedArt, ALargeFoeIsItsSmallPictureDoubled) {
  const RoleList small = listOf(R"([{"role":"blob","kind":"foe","frames":2}])");
  const RoleList large = listOf(R"([{"role":"blob","kind":"foe","frames":2,"size":[32,32]}])");
  const IndexedImage s = generated(small.roles[0], 4), l = generated(large.roles[0], 4);
  ASSERT_EQ(l.width, 32);
  ASSERT_EQ(l.height, 64);
  int opaque = 0;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 32; ++x) {
      // Halving both coordinates maps a 2 by 2 block onto one source pixel: (2,2), (3,2), (2,3)
      // and (3,3) are read from (1,1).
      ASSERT_EQ(at(l, x, y), at(s, x / 2, y / 2)) << x << "," << y;
      opaque += at(l, x, y) < 16;
    }
  // Two blank pictures would match as well, so something opaque must have been seen.
  EXPECT_GT(opaque, 0);
}

TEST(GeneratedArt, TexturesShowTheTopBandOnlyWhereNothingJoinsAbove) {
  const RoleList plain = listOf(R"([{"role":"mud","kind":"tileset","frames":16,"autotile":false}])");
  const RoleList joined = listOf(R"([{"role":"mud","kind":"tileset","frames":16}])");
  const Role& p = plain.roles[0];
  const Role& j = joined.roles[0];
  ASSERT_FALSE(p.autotile);
  ASSERT_TRUE(j.autotile);
  const IndexedImage a = generated(p, 4), b = generated(j, 4);
  // Without autotile every frame is the same noise.
  for (int f = 1; f < 16; ++f) {
    // The frames lie below one another in a single column here, so frame f starts at row 16 * f.
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) ASSERT_EQ(at(a, x, y + 16 * f), at(a, x, y)) << f;
  }
  // With it, the frames whose bit 1 is clear have a band of one slot over
  // their inner columns, and the frames joined above show the noise there.
  int x15 = 0, y15 = 0;
  // Frame 15 has its four join bits set, so it shows the noise without a band and serves as the
  // reference for the other frames.
  j.cellOrigin(0, 15, &x15, &y15);
  for (int f = 0; f < 16; ++f) {
    int x0 = 0, y0 = 0;
    j.cellOrigin(0, f, &x0, &y0);
    bool sameAsFull = true;
    // Row 2 is compared over columns 1 to 14. The outermost columns are left out, as they belong
    // to the left and right sides, whose joins differ from frame to frame.
    for (int x = 1; x < 15; ++x) sameAsFull = sameAsFull && at(b, x0 + x, y0 + 2) == at(b, x15 + x, y15 + 2);
    // Bit 1 means joined above: frame 5 (1 | 4) must show the noise, frame 4 must show the band.
    if (f & 1) {
      EXPECT_TRUE(sameAsFull) << f;
    } else {
      for (int x = 2; x < 14; ++x) EXPECT_EQ(at(b, x0 + x, y0 + 2), at(b, x0 + 1, y0 + 2)) << f;
    }
  }
}

TEST(GeneratedArt, ACoinSpinsInPlaceAndItemsFloat) {
  const RoleList list = listOf(R"([{"role":"coin"},{"role":"orb","kind":"item","frames":2}])");
  const IndexedImage coin = generated(list.roles[0], 4);
  // Counts the columns of a frame that hold at least one opaque pixel, which is the drawn width
  // even if the shape has holes.
  auto columns = [&](const IndexedImage& p, int frame) {
    int n = 0;
    for (int x = 0; x < 16; ++x) {
      bool any = false;
      for (int y = 0; y < 16; ++y) any = any || at(p, x, 16 * frame + y) < 16;
      n += any;
    }
    return n;
  };
  // The first row with an opaque pixel, or 16 for a blank frame.
  auto topRow = [&](const IndexedImage& p, int frame) {
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x)
        if (at(p, x, 16 * frame + y) < 16) return y;
    return 16;
  };
  // The spin is seen in the widths: frame 0 is the widest, frame 2 the narrowest, and frames 1 and
  // 3 are equal in between. The top row must not move meanwhile.
  EXPECT_LT(columns(coin, 2), columns(coin, 1));
  EXPECT_LT(columns(coin, 1), columns(coin, 0));
  EXPECT_EQ(columns(coin, 1), columns(coin, 3));
  for (int f = 1; f < 4; ++f) EXPECT_EQ(topRow(coin, f), topRow(coin, 0)) << f;
  const IndexedImage orb = generated(list.roles[1], 4);
  // Rows count downwards, so one less means the second frame sits one pixel higher.
  EXPECT_EQ(topRow(orb, 1), topRow(orb, 0) - 1);
}

TEST(GeneratedArt, SmallItemsKeepTheSmallestRadius) {
  // A 5x5 item has radius 2: its inside reaches no further than 2 pixels
  // from the centre, so the corners stay clear.
  for (uint32_t seed : {3u, 4u, 10u, 13u, 51u}) {
    const RoleList list = listOf(R"([{"role":"dot","kind":"item","size":[5,5]}])");
    const IndexedImage p = generated(list.roles[0], seed);
    EXPECT_EQ(at(p, 0, 0), 16) << seed;
    EXPECT_EQ(at(p, 4, 4), 16) << seed;
    EXPECT_LT(at(p, 2, 2), 16) << seed;
  }
}

TEST(GeneratedArt, PaddlesUiAndFxShowTheirHouseArtOrTheirFlatPicture) {
  const RoleList list = listOf(R"([{"role":"paddle"},{"role":"meter","kind":"ui"}])");
  IndexedImage house, flat;
  // The paddle keeps a house sprite and falls back to its pixel art; the meter has none and falls
  // back to the flat picture. The references use seed 0 and no palette, so seed 4 must make no
  // difference either.
  ASSERT_TRUE(list.roles[0].drawSlots(kStylePixel, nullptr, 0, house));
  EXPECT_EQ(generated(list.roles[0], 4).pixels, house.pixels);
  ASSERT_TRUE(list.roles[1].drawSlots(kStyleFlat, nullptr, 0, flat));
  EXPECT_EQ(generated(list.roles[1], 4).pixels, flat.pixels);
}

}  // namespace
}  // namespace klu::art
