// Screenshots and the project cover: the request the shell polls, synthetic
// deliveries, the automatic cover at frame 90, the cover's size rule and box
// filter, read back by python3.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "project/session/picture/cover_scaling.h"
#include "project/session/session.h"
#include "support/picture/png_image.h"
#include "tests/project/project_fixture.h"
#include "tests/support/outside_oracle.h"

namespace {

using klu::game::Session;
using project_test::putText;

// The smallest game that keeps running: it draws no errors, so the frame count can go on to the
// cover.
constexpr const char* kGame = "def update():\n    pass\n";

// python3's reading of a PNG's IHDR: "width height".
std::string pngSize(const std::vector<uint8_t>* png) {
  // Problems come back as text, so the caller's comparison fails and shows the reason. On success
  // the string ends with the newline from print, as in "512 288\n".
  if (!png) return "missing";
  klu::testing::TempDir dir;
  const std::string path = dir.write("cover.png", png->data(), png->size());
  const auto output = klu::testing::runPython(dir, R"PY(
import struct, sys, zlib
d = open(sys.argv[1], 'rb').read()
assert d[:8] == b'\x89PNG\r\n\x1a\n'
length, kind = struct.unpack('>I4s', d[8:16])
assert kind == b'IHDR' and length == 13
assert zlib.crc32(d[12:29]) == struct.unpack('>I', d[29:33])[0]
w, h = struct.unpack('>II', d[16:24])
print(w, h)
)PY", {path});
  return output ? *output : "no python";
}

// Steps directly, without the clock. The second condition ends the loop when the run ends, since
// the frame count would then no longer reach its goal.
void stepWhileRunning(Session& s, uint32_t frame) {
  while (s.currentFrame() < frame && s.runState() == 1) s.step();
}

// A game stepped to frame 90, where it asks for the cover: the request's id.
int32_t runToTheCover(Session& s) {
  putText(s, "main.py", kGame);
  s.start(0);
  stepWhileRunning(s, 90);
  return s.screenshotRequest(nullptr);
}

// Width x height pixels of 4 bytes, each pixel's bytes from its place.
std::vector<uint8_t> shellPixels(uint32_t width, uint32_t height, uint32_t stride) {
  // The stride may be larger than 4 * width; the bytes between the rows stay 0.
  std::vector<uint8_t> bytes(size_t(stride) * height);
  for (uint32_t y = 0; y < height; ++y)
    for (uint32_t x = 0; x < width; ++x) {
      uint8_t* p = &bytes[size_t(y) * stride + 4 * x];
      // The colours wrap at 256. The fourth byte is 7 and not 255, so a test can tell whether the
      // delivered alpha was replaced.
      p[0] = uint8_t(x), p[1] = uint8_t(y), p[2] = uint8_t(x + y), p[3] = 7;
    }
  return bytes;
}

TEST(Screenshots, NothingIsAskedWithoutAnEngine) {
  Session s;
  s.requestScreenshot();
  // Starts at -1 so that the 0 expected below must have been written by the call.
  int scale = -1;
  EXPECT_EQ(s.screenshotRequest(&scale), 0);
  EXPECT_EQ(scale, 0);
  EXPECT_EQ(s.screenshotRequest(nullptr), 0);
}

TEST(Screenshots, TheCoverIsAskedAtFrameNinetyAndStoredAtMost512Long) {
  Session s;
  putText(s, "main.py", kGame);
  s.start(0);
  EXPECT_EQ(s.coverFrame(), 90);
  // One frame short of the cover, to show that the request comes at frame 90 and not before.
  stepWhileRunning(s, 89);
  EXPECT_EQ(s.screenshotRequest(nullptr), 0);
  s.step();
  int scale = 0;
  const int32_t id = s.screenshotRequest(&scale);
  ASSERT_NE(id, 0);
  // A cover is asked for at scale 1; a screenshot, in the tests below, at scale 3.
  EXPECT_EQ(scale, 1);
  // Once the cover has been asked for, no frame is waiting for it any more.
  EXPECT_EQ(s.coverFrame(), 0);
  const uint32_t writes = s.sessionWrites();
  const std::vector<uint8_t> pixels = shellPixels(1280, 720, 1280 * 4);
  s.deliverScreenshot(id + 1, pixels.data(), 1280, 720, 1280 * 4);  // not the pending one
  EXPECT_EQ(s.fileBytes("cover.png"), nullptr);
  s.deliverScreenshot(id, pixels.data(), 1280, 720, 1280 * 4);
  EXPECT_EQ(s.screenshotRequest(&scale), 0);
  EXPECT_EQ(scale, 0);
  // 1280 becomes 512, and 720 * 512 / 1280 = 288.
  EXPECT_EQ(pngSize(s.fileBytes("cover.png")), "512 288\n");
  EXPECT_EQ(s.sessionWrites(), writes + 1);
  EXPECT_EQ(s.screenshotSerial(), 0u);  // a cover is no screenshot
  // Delivered again, or later in the run: nothing more.
  s.deliverScreenshot(id, pixels.data(), 1280, 720, 1280 * 4);
  stepWhileRunning(s, 200);
  EXPECT_EQ(s.screenshotRequest(nullptr), 0);
}

TEST(Screenshots, AProjectWithACoverIsNotAskedForOne) {
  Session s;
  putText(s, "main.py", kGame);
  // These bytes are no PNG: a file of that name is enough to keep the run from asking.
  putText(s, "cover.png", "mine");
  s.start(0);
  EXPECT_EQ(s.coverFrame(), 0);
  stepWhileRunning(s, 120);
  EXPECT_EQ(s.screenshotRequest(nullptr), 0);
}

// The project saved and opened in a new session, as after a restart.
std::unique_ptr<Session> openedAgain(Session& s) {
  const std::vector<uint8_t> saved = s.archive();
  auto again = std::make_unique<Session>();
  // An empty archive or a result of 0 or less counts as a failed opening and gives null, which the
  // caller checks through between().
  if (saved.empty() || again->openArchive("", saved.data(), uint32_t(saved.size())) <= 0) return nullptr;
  return again;
}

// The cover a run took follows the game, in one session and when the project
// is saved and opened again between the runs: an unchanged game keeps it, the
// first run after a change takes it again, so the project's card shows the
// game as it is now. A cover the person chose stays.
TEST(Screenshots, ACoverARunTookIsTakenAgainAfterAChangeAlsoAfterARestartButAChosenOneStays) {
  for (const bool restart : {false, true}) {
    SCOPED_TRACE(restart ? "saved and opened again between the runs" : "in one session");
    auto s = std::make_unique<Session>();
    // Captures s by reference, because a restart puts a new Session in its place. Pointers into
    // the old session are invalid after this call.
    const auto between = [&] {
      s->stop();
      if (restart) s = openedAgain(*s);
      return s != nullptr;
    };
    const int32_t first = runToTheCover(*s);
    ASSERT_NE(first, 0);
    const std::vector<uint8_t> before = shellPixels(640, 360, 640 * 4);
    s->deliverScreenshot(first, before.data(), 640, 360, 640 * 4);
    ASSERT_NE(s->fileBytes("cover.png"), nullptr);
    // A copy, since the session that owns these bytes may be replaced by between() and the file is
    // rewritten later.
    const std::vector<uint8_t> taken = *s->fileBytes("cover.png");
    ASSERT_TRUE(between());
    s->start(0);
    // Well past frame 90, so a late request would be seen too.
    stepWhileRunning(*s, 120);
    EXPECT_EQ(s->screenshotRequest(nullptr), 0) << "nothing changed: the cover stands";
    ASSERT_TRUE(between());
    // Only blank lines and a comment are added. The game behaves as before, but its changed text
    // is enough for the cover to be taken again.
    putText(*s, "main.py", "def update():\n    pass\n\n\n# changed\n");
    s->start(0);
    stepWhileRunning(*s, 90);
    const int32_t second = s->screenshotRequest(nullptr);
    ASSERT_NE(second, 0) << "the next run asks for the cover again";
    // One flat value in all bytes, alpha included, so the picture stays the same after scaling and
    // differs from the first one.
    const std::vector<uint8_t> after(before.size(), 0x40);
    s->deliverScreenshot(second, after.data(), 640, 360, 640 * 4);
    const std::vector<uint8_t>* retaken = s->fileBytes("cover.png");
    ASSERT_NE(retaken, nullptr);
    EXPECT_NE(*retaken, taken) << "the cover shows the later run";
    std::shared_ptr<std::vector<uint32_t>> pixels;
    int w = 0, h = 0;
    ASSERT_TRUE(klu::decodePng(retaken->data(), int(retaken->size()), pixels, &w, &h));
    // Red is in the top byte and alpha in the lowest: the three colours keep 0x40, while the
    // delivered alpha of 0x40 has become 0xff.
    EXPECT_EQ((*pixels)[0], 0x404040ffu);
    // Chosen by the person: no run replaces it.
    const std::vector<uint8_t> chosen = klu::encodePng(std::vector<uint32_t>(64 * 36, 0xff0000ffu).data(), 64, 36);
    ASSERT_TRUE(s->setCoverPng(chosen.data(), int32_t(chosen.size())));
    // Holds what the session stored, which is what must survive the restart and the next run.
    const std::vector<uint8_t> own = *s->fileBytes("cover.png");
    ASSERT_TRUE(between());
    // The game changes once more. A cover taken by a run would be asked for again here, so the
    // missing request below comes from the person's choice.
    putText(*s, "main.py", kGame);
    s->start(0);
    stepWhileRunning(*s, 120);
    EXPECT_EQ(s->screenshotRequest(nullptr), 0);
    EXPECT_EQ(*s->fileBytes("cover.png"), own);
  }
}

TEST(Screenshots, AScreenshotReplacesAPendingCoverWhichIsAskedAgainAfterIt) {
  Session s;
  const int32_t cover = runToTheCover(s);
  ASSERT_NE(cover, 0);
  s.requestScreenshot();
  int scale = 0;
  const int32_t shot = s.screenshotRequest(&scale);
  EXPECT_GT(shot, cover);
  EXPECT_EQ(scale, 3);
  // The cover was asked for but not delivered, so its frame is due again.
  EXPECT_EQ(s.coverFrame(), 90);
  const uint32_t changes = s.changeCounter();
  const std::vector<uint8_t> pixels = shellPixels(960, 540, 960 * 4);
  // Has the id of the replaced request, so it must neither complete the screenshot nor store a
  // cover.
  s.deliverScreenshot(cover, pixels.data(), 960, 540, 960 * 4);  // replaced: dropped
  EXPECT_EQ(s.screenshotSerial(), 0u);
  s.deliverScreenshot(shot, pixels.data(), 960, 540, 960 * 4);
  EXPECT_EQ(s.screenshotSerial(), 1u);
  // One change for the two deliveries together: the dropped one does not count.
  EXPECT_EQ(s.changeCounter(), changes + 1);
  EXPECT_EQ(s.screenshotWidth(), 960);
  EXPECT_EQ(s.screenshotHeight(), 540);
  EXPECT_EQ(pngSize(&s.screenshotPng()), "960 540\n");
  EXPECT_EQ(s.fileBytes("cover.png"), nullptr);
  // Frame 90 has passed, so the waiting cover is asked for on the very next step, under a new and
  // higher id.
  s.step();
  const int32_t again = s.screenshotRequest(&scale);
  EXPECT_GT(again, shot);
  EXPECT_EQ(scale, 1);
  s.deliverScreenshot(again, pixels.data(), 960, 540, 960 * 4);
  EXPECT_EQ(pngSize(s.fileBytes("cover.png")), "512 288\n");
}

TEST(Screenshots, AnEmptyDeliveryClearsTheRequestAndMakesNothing) {
  struct Case {
    const char* name;
    bool nullPixels;
    uint32_t width, height;
  };
  const Case cases[] = {{"null pixels", true, 64, 64}, {"no width", false, 0, 64}, {"no height", false, 64, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Session s;
    const int32_t id = runToTheCover(s);
    ASSERT_NE(id, 0);
    const std::vector<uint8_t> pixels(64 * 64 * 4, 9);
    // Unlike a delivery with a wrong id, an empty one with the right id answers the request and
    // ends it.
    s.deliverScreenshot(id, c.nullPixels ? nullptr : pixels.data(), c.width, c.height, 0);
    EXPECT_EQ(s.screenshotRequest(nullptr), 0);
    EXPECT_EQ(s.fileBytes("cover.png"), nullptr);
    stepWhileRunning(s, 150);
    EXPECT_EQ(s.screenshotRequest(nullptr), 0);  // not asked again this run
  }
}

// A picture no PNG can hold is refused before anything is made of it, and
// the request stays for the shell to answer again.
TEST(Screenshots, ADeliveryPastThePictureLimitsKeepsTheRequest) {
  struct Case {
    const char* name;
    uint32_t width, height, stride;
  };
  // In the last case a 32-bit product of the sides would wrap around to 1, so a check made on such
  // a product would let the picture through.
  const Case cases[] = {{"wider than any PNG", 16385, 1, 0},
                        {"taller than any PNG", 1, 16385, 0},
                        {"both sides past the limit", 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Session s;
    putText(s, "main.py", kGame);
    s.start(0);
    s.requestScreenshot();
    const int32_t id = s.screenshotRequest(nullptr);
    ASSERT_NE(id, 0);
    const uint32_t changes = s.changeCounter();
    // Far fewer bytes than the sizes claim: nothing may be read of them.
    const std::vector<uint8_t> few(64, 9);
    s.deliverScreenshot(id, few.data(), c.width, c.height, c.stride);
    int scale = 0;
    // The same id at the same scale: the refused delivery did not use up the request, and the
    // small picture below can still answer it.
    EXPECT_EQ(s.screenshotRequest(&scale), id);
    EXPECT_EQ(scale, 3);
    EXPECT_EQ(s.screenshotSerial(), 0u);
    EXPECT_EQ(s.changeCounter(), changes);
    const std::vector<uint8_t> pixels = shellPixels(4, 2, 16);
    s.deliverScreenshot(id, pixels.data(), 4, 2, 16);
    EXPECT_EQ(s.screenshotRequest(nullptr), 0);
    EXPECT_EQ(s.screenshotSerial(), 1u);
    EXPECT_EQ(s.screenshotWidth(), 4);
  }
}

TEST(Screenshots, RowsAreAtLeastAWholeRowApartAndAlphaIsOpaque) {
  // A row of five pixels takes 20 bytes. Strides 0 and 12 are shorter and count as 20; 28 leaves 8
  // bytes of padding after each row.
  const uint32_t strides[] = {0, 3 * 4, 5 * 4 + 8};
  for (uint32_t stride : strides) {
    SCOPED_TRACE(stride);
    Session s;
    putText(s, "main.py", kGame);
    s.start(0);
    s.requestScreenshot();
    // Applies the same rule to the test's own buffer, so it holds all the bytes the delivery
    // reads.
    const uint32_t rowBytes = stride < 5 * 4 ? 5 * 4 : stride;
    const std::vector<uint8_t> pixels = shellPixels(5, 3, rowBytes);
    s.deliverScreenshot(s.screenshotRequest(nullptr), pixels.data(), 5, 3, stride);
    ASSERT_EQ(s.screenshotPixels().size(), 15u);
    // The pixel at x = 4, y = 2 must be 0x040206FF: red 4, green 2, blue 6, and alpha 255 in place
    // of the delivered 7.
    for (uint32_t y = 0; y < 3; ++y)
      for (uint32_t x = 0; x < 5; ++x)
        EXPECT_EQ(s.screenshotPixels()[y * 5 + x], x << 24 | y << 16 | (x + y) << 8 | 0xFFu);
    std::shared_ptr<std::vector<uint32_t>> back;
    int w = 0, h = 0;
    ASSERT_TRUE(klu::decodePng(s.screenshotPng().data(), int(s.screenshotPng().size()), back, &w, &h));
    EXPECT_EQ(*back, s.screenshotPixels());
  }
}

TEST(Screenshots, RequestIdsCountUpAndARunStartClearsThePendingOne) {
  Session s;
  putText(s, "main.py", kGame);
  s.start(0);
  s.requestScreenshot();
  const int32_t first = s.screenshotRequest(nullptr);
  s.requestScreenshot();
  // The second request replaces the first and takes the next id, so a late answer to the first can
  // be told apart.
  EXPECT_EQ(s.screenshotRequest(nullptr), first + 1);
  s.start(0);
  EXPECT_EQ(s.screenshotRequest(nullptr), 0);
  s.requestScreenshot();
  EXPECT_EQ(s.screenshotRequest(nullptr), first + 2);  // for the life of the session
}

TEST(CoverScaling, TheLongerSideBecomes512) {
  struct Case {
    uint32_t width, height, coverWidth, coverHeight;
  };
  // The shorter side is scaled along and rounded: 100 * 512 / 1000 = 51.2 gives 51. It does not
  // fall below 1, though 1 * 512 / 2000 is about 0.26. A picture within 512 on both sides, such as
  // 300 x 200, is not enlarged.
  const Case cases[] = {{1280, 720, 512, 288}, {100, 1000, 51, 512}, {512, 512, 512, 512},
                        {2000, 1, 512, 1},     {1, 3000, 1, 512},     {300, 200, 300, 200},
                        {513, 513, 512, 512}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    uint32_t w = 0, h = 0;
    klu::game::coverSize(c.width, c.height, &w, &h);
    EXPECT_EQ(w, c.coverWidth);
    EXPECT_EQ(h, c.coverHeight);
    Session s;
    // One colour is enough, as only the sizes are compared.
    const std::vector<uint32_t> words(size_t(c.width) * c.height, 0x336699FFu);
    ASSERT_TRUE(s.setCoverImage(words.data(), c.width, c.height));
    EXPECT_EQ(pngSize(s.fileBytes("cover.png")),
              std::to_string(c.coverWidth) + " " + std::to_string(c.coverHeight) + "\n");
  }
}

TEST(CoverScaling, AnUnscaledPictureIsStoredAsItIs) {
  Session s;
  std::vector<uint32_t> words(512 * 512);
  // A varied pattern, so shifted or blended pixels would show. The low byte is set to 255 to keep
  // the pixels opaque, which leaves alpha out of the comparison.
  for (size_t i = 0; i < words.size(); ++i) words[i] = uint32_t(i * 2654435761u) | 0xFF;
  ASSERT_TRUE(s.setCoverImage(words.data(), 512, 512));
  ASSERT_NE(s.fileBytes("cover.png"), nullptr);
  EXPECT_EQ(*s.fileBytes("cover.png"), klu::encodePng(words.data(), 512, 512));
}

TEST(CoverScaling, EachChannelIsTheRoundedAverageOfItsBox) {
  // 1024 x 4 to 512 x 2: every output pixel averages two columns of two rows.
  std::vector<uint32_t> words(1024 * 4);
  // Odd columns hold 0xFF0001FF; even ones hold 0 on even rows and 3 on odd rows. Every 2 x 2 box
  // therefore has the same four words, and all output pixels must be equal.
  for (uint32_t y = 0; y < 4; ++y)
    for (uint32_t x = 0; x < 1024; ++x) words[y * 1024 + x] = x % 2 ? 0xFF0001FFu : 0x00000000u | (y % 2 ? 3 : 0);
  const std::vector<uint32_t> out = klu::game::boxScale(words.data(), 1024, 4, 512, 2);
  ASSERT_EQ(out.size(), 1024u);
  // red (0 + 255 + 0 + 255 + 2) / 4 = 128; blue (0 + 1 + 0 + 1 + 2) / 4 = 1;
  // alpha (0 + 255 + 3 + 255 + 2) / 4 = 128.
  for (uint32_t word : out) EXPECT_EQ(word, 0x80000180u);
  // A box narrower than one source column takes the column at its start.
  const uint32_t two[2] = {0x10203040u, 0x50607080u};
  // Each box is half a column wide. They start at 0, 0.5, 1 and 1.5, which gives columns 0, 0, 1
  // and 1.
  EXPECT_EQ(klu::game::boxScale(two, 2, 1, 4, 1), (std::vector<uint32_t>{two[0], two[0], two[1], two[1]}));
}

TEST(CoverPng, BadBytesLeaveTheProjectAsItWas) {
  Session s;
  // Begins like a PNG signature and then breaks off, so looking at the first four bytes alone
  // would not reject it.
  const std::vector<uint8_t> junk = {0x89, 'P', 'N', 'G', 1, 2, 3};
  EXPECT_FALSE(s.setCoverPng(nullptr, 10));
  EXPECT_FALSE(s.setCoverPng(junk.data(), 0));
  EXPECT_FALSE(s.setCoverPng(junk.data(), -5));
  EXPECT_FALSE(s.setCoverPng(junk.data(), int32_t(junk.size())));
  EXPECT_FALSE(s.setCoverImage(nullptr, 4, 4));
  // A real pixel, so the width of 0 is the only reason for the refusal.
  const uint32_t one = 0xFFFFFFFFu;
  EXPECT_FALSE(s.setCoverImage(&one, 0, 1));
  EXPECT_EQ(s.fileBytes("cover.png"), nullptr);
  EXPECT_EQ(s.sessionWrites(), 0);
}

TEST(CoverPng, APersonsOwnCoverStopsTheAutomaticOne) {
  Session s;
  putText(s, "main.py", kGame);
  s.start(0);
  std::vector<uint32_t> words(1000 * 100, 0xAABBCCFFu);
  const std::vector<uint8_t> png = klu::encodePng(words.data(), 1000, 100);
  ASSERT_TRUE(s.setCoverPng(png.data(), int32_t(png.size())));
  // The run is still at its first frame with the cover due at 90; setting one by hand cancels that
  // at once.
  EXPECT_EQ(s.coverFrame(), 0);
  // 100 * 512 / 1000 = 51.2, so the shorter side becomes 51: a chosen PNG is scaled by the same
  // rule as a delivered picture.
  EXPECT_EQ(pngSize(s.fileBytes("cover.png")), "512 51\n");
  stepWhileRunning(s, 120);
  EXPECT_EQ(s.screenshotRequest(nullptr), 0);
}

}  // namespace
