// The session as the Engine's platform: files with the built-in font and the
// host's source behind the project, lent buffers, images by name, warnings.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "engine/core/engine.h"
#include "project/session/default_font.h"
#include "project/session/session.h"
#include "support/picture/png_image.h"
#include "tests/engine/sound/sound_fixtures.h"
#include "tests/project/project_fixture.h"

namespace {

using klu::game::Session;
using project_test::putText;

// Makes a picture of one colour. The top byte of rgba is red and the lowest alpha, so 0x11223344
// decodes to the bytes 11, 22, 33, 44.
std::vector<uint8_t> pngOf(int width, int height, uint32_t rgba) {
  std::vector<uint32_t> pixels(size_t(width) * size_t(height), rgba);
  return klu::encodePng(pixels.data(), width, height);
}

// A host source that serves one file and counts its calls.
struct HostFiles {
  std::map<std::string, std::string> files;
  // Spoils only the copying call; the size question still gets the full answer, so the reader sees
  // a file that ends one byte early.
  bool shortRead = false;
  int calls = 0;
  std::map<std::string, int> callsFor;
  // A read takes two calls: a null buffer asks for the size, then a buffer of at least that size
  // gets the bytes. For "SF2DATA" the answers are 7 and 7, or 7 and 6 with shortRead. A missing
  // path or too small a buffer gives 0.
  static uint32_t read(void* user, const char* path, void* buffer, uint32_t capacity) {
    auto* self = static_cast<HostFiles*>(user);
    ++self->calls;
    // Counts size questions and misses too, so a count of 0 proves the path was never asked for.
    ++self->callsFor[path];
    auto found = self->files.find(path);
    if (found == self->files.end()) return 0;
    const uint32_t size = uint32_t(found->second.size());
    if (!buffer) return size;
    if (capacity < size) return 0;
    std::memcpy(buffer, found->second.data(), size);
    return self->shortRead ? size - 1 : size;
  }
};

// Gives null when there is no record yet or the newest one has no lines. The pointer leads into
// the session's own records, so fetch it again after anything that may add a line.
const klu::game::ConsoleLine* lastLine(const Session& s) {
  if (s.runRecords().empty() || s.runRecords().back().lines.empty()) return nullptr;
  return &s.runRecords().back().lines.back();
}

TEST(SessionPlatform, RunSettingsCarryTheSceneAndTheFixedFields) {
  Session s;
  putText(s, "settings.keltoproj", R"({"sceneSize":{"width":640,"height":360}})");
  s.loadRunSettings();
  RunSettings r;
  s.runSettings(&r);
  EXPECT_EQ(r.sceneWidth, 640);
  EXPECT_EQ(r.sceneHeight, 360);
  // The settings file names none of these three; they hold whatever the project says.
  EXPECT_EQ(r.entry, "main");
  EXPECT_TRUE(r.hostFlag);
  EXPECT_FALSE(r.touchSeen);
}

TEST(SessionPlatform, FilesComeFromTheProjectThenTheBuiltInFontThenTheHost) {
  Session s;
  HostFiles host;
  host.files["GeneralUser_GS.sf2"] = "SF2DATA";
  s.setFileReader(&HostFiles::read, &host);
  putText(s, "a.txt", "abc");
  s.putFile("empty.txt", std::vector<uint8_t>{});
  const char* json = nullptr;
  int jsonSize = 0;
  klu::game::defaultFontFiles(&json, &jsonSize, nullptr, nullptr);

  struct Case {
    const char* path;
    bool has;
    std::string bytes;
  };
  const Case cases[] = {
      {"a.txt", true, "abc"},
      {"empty.txt", true, ""},
      {"_default.font.json", true, std::string(json, size_t(jsonSize))},
      {"GeneralUser_GS.sf2", true, "SF2DATA"},
      {"missing.txt", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(s.hasFile(c.path), c.has);
    // Starts at 99 so that a missing file must set the size to 0 itself. An empty file also has
    // size 0 but gives a buffer that isn't null, which is how a caller tells the two apart.
    size_t size = 99;
    void* buffer = s.readFile(c.path, &size);
    EXPECT_EQ(buffer != nullptr, c.has);
    EXPECT_EQ(size, c.bytes.size());
    if (buffer) {
      EXPECT_EQ(std::string(static_cast<char*>(buffer), size), c.bytes);
    }
    // Also runs with null for the missing file, which must be harmless.
    s.releaseBuffer(buffer);
    EXPECT_EQ(s.lentBufferCount(), 0u);
  }
  // A project file of the built-in name wins over the built-in one.
  putText(s, "_default.font.json", "{}");
  size_t size = 0;
  void* own = s.readFile("_default.font.json", &size);
  EXPECT_EQ(size, 2u);
  s.releaseBuffer(own);
  // A short second read from the host gives nothing.
  host.shortRead = true;
  EXPECT_EQ(s.readFile("GeneralUser_GS.sf2", &size), nullptr);
  EXPECT_EQ(size, 0u);
  EXPECT_EQ(s.lentBufferCount(), 0u);
}

TEST(SessionPlatform, BuffersGoBackInAnyOrderAndTheRestAreFreedWithTheRun) {
  Session s;
  putText(s, "a.txt", "a");
  // Each read lends a buffer of its own, even for the same path, so three reads leave three to
  // give back.
  void* first = s.readFile("a.txt", nullptr);
  void* second = s.readFile("a.txt", nullptr);
  void* third = s.readFile("a.txt", nullptr);
  EXPECT_EQ(s.lentBufferCount(), 3u);
  // The middle one goes first, so the session can't be relying on last in, first out.
  s.releaseBuffer(second);
  // A local variable's address, which must never reach the freeing code.
  int stranger = 0;
  s.releaseBuffer(&stranger);  // not lent: ignored
  s.releaseBuffer(nullptr);
  EXPECT_EQ(s.lentBufferCount(), 2u);
  s.releaseBuffer(first);
  (void)third;
  // The last one is freed by the run's release (the sanitizer sees a leak otherwise).
  s.releaseRun();
  EXPECT_EQ(s.lentBufferCount(), 0u);
}

TEST(SessionPlatform, ImagesAreNumberedFromOneAndDecodedOnce) {
  Session s;
  s.putFile("hero.png", pngOf(3, 2, 0x11223344));
  s.putFile("tile.png", pngOf(1, 1, 0xFFFFFFFF));
  PlatformImage white;
  s.whiteImage(&white);
  EXPECT_EQ(white.width, 1);
  EXPECT_EQ(white.id, 0u);
  ASSERT_NE(s.imageRecord(0), nullptr);
  // One white pixel of four bytes. It holds number 0, so loaded images start at 1 and an id of 0
  // can also stand for no image.
  EXPECT_EQ(s.imageRecord(0)->pixels, std::vector<uint8_t>(4, 255));

  PlatformImage hero, again, tile, found;
  s.loadImage(&hero, "hero");
  s.loadImage(&again, "hero");
  s.loadImage(&tile, "tile");
  EXPECT_EQ(hero.id, 1u);
  EXPECT_EQ(hero.width, 3);
  EXPECT_EQ(hero.height, 2);
  EXPECT_EQ(again.id, 1u);
  EXPECT_EQ(tile.id, 2u);
  // White, hero and tile: the second load of hero found the first and added nothing.
  EXPECT_EQ(s.imageCount(), 3u);
  s.findImage(&found, 1);
  EXPECT_EQ(found.width, 3);
  // found still holds hero from the call before, so the zeros show that an unknown number clears
  // the result.
  s.findImage(&found, 7);
  EXPECT_EQ(found.id, 0u);
  EXPECT_EQ(found.width, 0);
  EXPECT_STREQ(s.imageName(1), "hero");
  EXPECT_STREQ(s.imageName(9), "");
  const klu::game::SessionImage* record = s.imageRecord(1);
  ASSERT_NE(record, nullptr);
  // Three by two pixels at four bytes each, 24 in all, in the order red, green, blue, alpha.
  ASSERT_EQ(record->pixels.size(), 3u * 2u * 4u);
  EXPECT_EQ(record->pixels[0], 0x11);
  EXPECT_EQ(record->pixels[3], 0x44);
}

TEST(SessionPlatform, AMissingOrUnreadableImageWarnsEachTime) {
  Session s;
  s.putFile("ghost.png", std::vector<uint8_t>{});  // held without bytes
  putText(s, "junk.png", "not a picture");
  PlatformImage image;
  s.loadImage(&image, "ghost");
  EXPECT_EQ(image.id, 0u);
  ASSERT_NE(lastLine(s), nullptr);
  EXPECT_EQ(lastLine(s)->level, klu::game::kLineWarning);
  EXPECT_EQ(lastLine(s)->text, "This game needs \u201cghost.png\u201d, which is not in the project.");
  s.loadImage(&image, "junk");
  EXPECT_EQ(lastLine(s)->text, "\u201cjunk.png\u201d is not an image Kelto can read.");
  // Outside a run every line is of frame 0, so none counts as a repeat.
  s.loadImage(&image, "junk");
  EXPECT_EQ(s.runRecords().back().lines.size(), 3u);
  EXPECT_EQ(s.runRecords().back().lines.back().repeatCount, 1u);
  // Failed loads use up no number, so only the white image is counted.
  EXPECT_EQ(s.imageCount(), 1u);
}

TEST(SessionPlatform, TheBuiltInAtlasLoadsOnlyWithoutAProjectFileOfItsName) {
  Session s;
  PlatformImage image;
  // Images are asked for without ".png", while the project file that takes this one's place is
  // stored with it.
  s.loadImage(&image, "_default.font");
  EXPECT_EQ(image.width, 128);
  EXPECT_EQ(image.height, 128);
  Session own;
  own.putFile("_default.font.png", pngOf(4, 4, 0xFF0000FF));
  own.loadImage(&image, "_default.font");
  EXPECT_EQ(image.width, 4);
}

TEST(SessionPlatform, ARestartKeepsOnlyTheWhiteImageAndSerialsKeepGrowing) {
  Session s;
  s.putFile("hero.png", pngOf(2, 2, 0xFFFFFFFF));
  putText(s, "main.py", "def update():\n    pass\n");
  s.start(0);
  PlatformImage image;
  s.loadImage(&image, "hero");
  // The number is copied, not the record's address, because the next start drops the record.
  const int32_t firstSerial = s.imageRecord(1)->serial;
  s.start(1);
  EXPECT_EQ(s.imageCount(), 1u);
  s.loadImage(&image, "hero");
  EXPECT_EQ(image.id, 1u);
  // The restart gives hero number 1 again, so the number alone can't tell the new picture from the
  // old one. The growing serial can.
  EXPECT_GT(s.imageRecord(1)->serial, firstSerial);
}

}  // namespace

TEST(SessionPlatform, TheGeneralMidiBankIsLoadedBeforeTheFirstFrameOfARunWithMidiMusic) {
  // The script names its MIDI music only on its third frame.
  constexpr const char* kLateMusic =
      "frames = 0\n"
      "def update():\n"
      "    global frames\n"
      "    frames += 1\n"
      "    if frames == 3:\n"
      "        m = Music('song')\n";
  // The same bytes are stored as song.mid or song.ogg, so the file name is all that differs
  // between the two passes.
  const std::string song = fixtures::smf(0, 480, {fixtures::ev(0, {0x90, 60, 100}) + fixtures::endOfTrack(480)});
  for (bool withMidi : {true, false}) {
    SCOPED_TRACE(withMidi);
    Session s;
    HostFiles host;
    host.files["GeneralUser_GS.sf2"] = fixtures::simpleFont().bytes();
    s.setFileReader(&HostFiles::read, &host);
    putText(s, "main.py", kLateMusic);
    putText(s, withMidi ? "song.mid" : "song.ogg", song);
    s.start(0);
    // State 1 is a running game; otherwise the script's error is printed, as the checks below
    // would mean nothing.
    ASSERT_EQ(s.runState(), 1) << s.lastError().message;
    EXPECT_EQ(s.engine()->generalMidi != nullptr, withMidi);
    // Looking up a path that was never asked for adds it with 0, which is what the pass without
    // MIDI needs.
    const int callsAtStart = host.callsFor["GeneralUser_GS.sf2"];
    EXPECT_EQ(callsAtStart > 0, withMidi);
    // Five updates at 0, 0.125, 0.25, 0.375 and 0.5 seconds. The check for frame 3 matters because
    // the script makes its Music there; stopping earlier would let the last check pass without
    // testing anything.
    for (int i = 0; i < 5; ++i) s.update(0.125 * i);
    EXPECT_GE(s.currentFrame(), 3u);
    EXPECT_EQ(host.callsFor["GeneralUser_GS.sf2"], callsAtStart);  // no frame reads the bank
  }
}
