/*
 * Feeds file names and bytes to an ImportBatch and checks what ends up in the Session it was
 * opened on. A batch runs in one order: importFile for a file, importPixels when the answer was 2
 * and the caller has decoded the picture, then finish, after which the names, problems, message
 * text, stored files and undo history are compared. The batch works on session.assets(), so the
 * Session is declared before it and outlives it. Inputs come from literals, fixture files, the
 * DejaVu font, and pictures and sounds made on the spot by ImageMagick and python3.
 */
#include "project/assets/import_batch.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "project/assets/asset_registry.h"
#include "project/font/font_document.h"
#include "project/session/session.h"
#include "support/picture/picture_decoder.h"
#include "support/picture/png_image.h"
#include "tests/project/project_fixture.h"
#include "tests/support/outside_oracle.h"

namespace {

using klu::game::ImportBatch;
using klu::game::Session;
using project_test::bytesOf;

// The project's files apart from the settings, which list the assets' ids.
std::vector<std::string> pathsOf(Session& session) {
  // The order of filePaths is kept, and callers compare the whole vector, so a change in that
  // order fails tests as surely as a missing file does.
  std::vector<std::string> paths;
  for (const std::string& path : session.filePaths()) {
    if (path != "settings.keltoproj") paths.push_back(path);
  }
  return paths;
}

constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// A file that can't be opened gives an empty vector, the same as an empty file. Callers therefore
// check for emptiness before they use the bytes, or a missing input would look like an import
// fault.
std::vector<uint8_t> readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// An empty vector may pass a null pointer here, with size 0. The batch takes that as an empty
// file, while a null pointer with a size above 0 counts as a file that couldn't be read.
int importBytes(ImportBatch& batch, const char* path, const std::vector<uint8_t>& bytes) {
  return batch.importFile(path, bytes.data(), bytes.size());
}

// Files made by outside programs: ImageMagick for pictures, python3 for sounds.
class Generated {
 public:
  // The command runs inside the temporary directory, so it can name its output without a path. A
  // failed command gives an empty vector, which callers assert against. Calls on one object share
  // the directory, so a repeated name is written over.
  std::vector<uint8_t> run(const std::string& command, const std::string& name) {
    if (!klu::testing::runCommand("cd '" + dir_.path() + "' && " + command)) return {};
    return readFile(dir_.path() + "/" + name);
  }
  // ImageMagick picks the format from the extension in the name. The sides differ, 5 by 3, so a
  // width and height that were swapped on the way would show.
  std::vector<uint8_t> picture(const std::string& name) { return run("convert -size 5x3 gradient:red-blue " + name, name); }
  // One channel of 2-byte samples makes 200 zero bytes into 100 frames, which is 12.5 ms of
  // silence at 8000 Hz.
  std::vector<uint8_t> wav() {
    return run(klu::testing::python3() +
                   " -c \"import wave; w=wave.open('a.wav','wb'); w.setnchannels(1); w.setsampwidth(2); "
                   "w.setframerate(8000); w.writeframes(bytes(200)); w.close()\"",
               "a.wav");
  }

 private:
  klu::testing::TempDir dir_;
};

// Kinds go by the end of the name, in either case. As the tests below show, kind 2 is stored once
// it decodes, 3 waits for pixels from the caller, 4 is checked as a sound, 5 is turned into a
// bitmap font, and an mp3, kind 6, is refused with advice to convert it. A name needs something
// before the extension, so ".png" is 0, and "x.font.png" is a plain PNG although "a.font.json" is
// matched by its double ending.
TEST(Import, ClassesByExtension) {
  struct Case {
    const char* name;
    int kind;
  };
  const Case cases[] = {
      {"a.font.json", 1}, {"A.META.JSON", 1}, {"m.py", 1},      {"r.md", 1},   {"l.tilemap", 1}, {"s.soundbank", 1},
      {"p.PNG", 2},       {"x.png", 2},       {"f.jpeg", 3},    {"t.TiFf", 3}, {"i.ico", 3},     {"w.wav", 4},
      {"m.MIDI", 4},      {"s.s3m", 4},       {"F.TTF", 5},     {"o.otf", 5},  {"a.mp3", 6},     {"c.caf", 6},
      {".png", 0},        {"png", 0},         {"notes.txt", 0}, {"Makefile", 0}, {"x.font.png", 2}, {"", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(klu::game::importKind(c.name), c.kind) << c.name;
}

// Both slash styles end a folder, so the colon of "C:" goes with the path while the one in
// "a:b.png" becomes a dash. Replacement is one for one: the tab, the angle brackets, the bar, the
// quote and the star in the sixth case give six dashes. Case is kept here; the batch lowers the
// extension later, as "Song.ogg" shows in the next test. An empty result means that no usable name
// is left.
TEST(Import, FileNames) {
  struct Case {
    const char* path;
    const char* name;
  };
  const Case cases[] = {
      {"C:/music/Song.OGG", "Song.OGG"}, {"C:\\pics\\a.png", "a.png"}, {"..hidden.png", "hidden.png"},
      {"a:b.png", "a-b.png"},            {"a?.png", "a-.png"},         {"x\ty<z>|\"*.md", "x-y-z----.md"},
      {" . .", ""},                      {"dir/", ""},                 {"plain", "plain"},
  };
  for (const Case& c : cases) EXPECT_EQ(klu::game::importFileName(c.path), c.name) << c.path;
}

// A sound is imported only when the sound pane and the game can read it, as
// a PNG is only when it decodes: its first bytes are not enough.
TEST(Import, SoundsAreCheckedAsThePaneReadsThem) {
  Session session;
  Generated made;
  const std::vector<uint8_t> wav = made.wav();
  ASSERT_FALSE(wav.empty());
  // The same header with a data chunk that claims 4 GB.
  std::vector<uint8_t> huge = wav;
  const std::string text(wav.begin(), wav.end());
  const size_t data = text.find("data");
  // Without this stop, a missing tag would make the offset npos and the fill below would write
  // outside the vector.
  ASSERT_NE(data, std::string::npos);
  // In a RIFF file the chunk's size follows its four-letter tag, so the fill starts 4 bytes after
  // the tag's first letter. Only the claimed size changes; the 200 bytes of samples stay.
  std::fill_n(huge.begin() + long(data) + 4, 4, uint8_t(0xFF));
  const std::string fixtures = std::string(KELTO_TEST_DATA_DIR) + "/../fixtures/import/";
  const std::vector<uint8_t> ogg = readFile(fixtures + "theme.ogg"), mod = readFile(fixtures + "theme.mod");
  ASSERT_FALSE(ogg.empty());
  ASSERT_FALSE(mod.empty());
  // The explicit length is needed because the text holds zero bytes, at which a plain C string
  // would end. It adds up to a 14-byte header chunk and a 12-byte track chunk, whose only event is
  // the end of the track.
  const std::string midiText("MThd\0\0\0\x06\0\0\0\x01\0\x60MTrk\0\0\0\x04\0\xFF\x2F\0", 26);
  // The round brackets matter: they make 1083 bytes of value 7, where braces would make a vector
  // of two elements.
  const std::vector<uint8_t> midi(midiText.begin(), midiText.end()), shortMod(1083, 7);
  struct Case {
    const char* path;
    std::vector<uint8_t> bytes;
    // What importFile returns: 1 for a file taken in, 3 for one refused with an entry in the
    // message text. The third answer, 2, asks the caller to decode the file and call importPixels.
    int answer;
  };
  const Case cases[] = {
      {"C:/music/Song.OGG", ogg, 1},
      {"voice.wav", wav, 1},
      {"t.mod", mod, 1},
      {"song.mid", midi, 1},
      {"Other.ogg", bytesOf("RIFF...."), 3},
      {"fake.ogg", bytesOf("OggS...."), 3},
      {"fake.wav", bytesOf("RIFF0000AVIX"), 3},
      {"huge.wav", huge, 3},
      {"short.mod", shortMod, 3},
      {"fake.mid", bytesOf("MThd"), 3},
      {"mod.xm", bytesOf("Extended Module: x"), 3},
      {"i.it", bytesOf("IMPX"), 3},
  };
  ImportBatch batch(session.assets());
  for (const Case& c : cases) EXPECT_EQ(importBytes(batch, c.path, c.bytes), c.answer) << c.path;
  // Only the four files answered with 1 count. The eight refusals neither stop the batch nor undo
  // what it has already taken.
  EXPECT_EQ(batch.finish(), 4);
  EXPECT_EQ(batch.importedNames()[0], "Song.ogg");
  // A missing file compares as an empty vector, so the test fails with a message instead of
  // reading through a null pointer.
  EXPECT_EQ(session.fileBytes("voice.wav") ? *session.fileBytes("voice.wav") : std::vector<uint8_t>(), wav);
  EXPECT_EQ(session.fileBytes("huge.wav"), nullptr);
  EXPECT_NE(batch.messageText().find("\xE2\x80\x9Chuge.wav\xE2\x80\x9D can't be imported: the file couldn't be read."),
            std::string::npos)
      << batch.messageText();
}

// An unknown extension is answered with 2, not 3, because the caller's decoder may still know the
// format. Null pixels then say that it didn't, and only at that point is the refusal written. A
// name with nothing left after cleaning, such as " . ..", is refused at once.
TEST(Import, RefusalsAndTheirTexts) {
  Session session;
  ImportBatch batch(session.assets());
  EXPECT_EQ(importBytes(batch, "track.mp3", bytesOf("ID3")), 3);
  EXPECT_EQ(importBytes(batch, "dir/notes.txt", bytesOf("hi")), 2);
  EXPECT_FALSE(batch.importPixels("dir/notes.txt", nullptr, 0, 0));
  EXPECT_EQ(importBytes(batch, "Makefile", bytesOf("all:")), 2);
  EXPECT_FALSE(batch.importPixels("Makefile", nullptr, 0, 0));
  EXPECT_EQ(importBytes(batch, " . ..", bytesOf("x")), 3);
  EXPECT_EQ(batch.importFile("lost.png", nullptr, 1), 3);
  EXPECT_EQ(importBytes(batch, "broken.png", bytesOf("\x89PNG\r\n\x1a\n garbage")), 3);
  EXPECT_EQ(batch.finish(), 0);
  // Problems are listed in the order they arose, with a line break between them and none at the
  // end. They show the name without its folder but before cleaning, so " . .." appears as given.
  // The literal is split before "broken.png" because b is a hex digit and would be read as part of
  // the escape.
  EXPECT_EQ(batch.messageText(),
            "\xE2\x80\x9Ctrack.mp3\xE2\x80\x9D can't be imported: Kelto plays WAV, OGG, MOD, XM, IT, S3M and MIDI. "
            "Convert it to OGG first.\n"
            "\xE2\x80\x9Cnotes.txt\xE2\x80\x9D can't be imported: Kelto doesn't know .txt files.\n"
            "\xE2\x80\x9CMakefile\xE2\x80\x9D can't be imported: Kelto doesn't know this kind of file.\n"
            "\xE2\x80\x9C . ..\xE2\x80\x9D can't be imported: Kelto doesn't know this kind of file.\n"
            "\xE2\x80\x9Clost.png\xE2\x80\x9D can't be imported: the file couldn't be read.\n"
            "\xE2\x80\x9C" "broken.png\xE2\x80\x9D can't be imported: the file couldn't be read.");
  EXPECT_TRUE(pathsOf(session).empty());
  // A batch that took nothing must not leave an empty step in the undo history.
  EXPECT_EQ(session.assets()->undoGroupCount(), 0u);
}

TEST(Import, NamesWindowsCannotHoldGiveTheNamingRule) {
  Session session;
  ImportBatch batch(session.assets());
  // The temporary vector lives until the end of the whole statement, so its data pointer stays
  // valid throughout encodePng.
  const std::vector<uint8_t> png = klu::encodePng(std::vector<uint32_t>(4, 0xFF0000FFu).data(), 2, 2);
  // The pixels are valid, so the name alone can be the cause of the refusal. The value has the
  // same bytes in either byte order, which lets one constant serve both encodePng and
  // importPixels.
  const uint32_t pixels[4] = {0xFF0000FFu, 0xFF0000FFu, 0xFF0000FFu, 0xFF0000FFu};
  EXPECT_EQ(importBytes(batch, "pics/CON.png", png), 3);
  EXPECT_EQ(importBytes(batch, "COM1.py", bytesOf("x = 1\n")), 3);
  EXPECT_EQ(importBytes(batch, "aux.md", bytesOf("# notes\n")), 3);
  EXPECT_FALSE(batch.importPixels("lpt1.jpg", pixels, 2, 2));
  EXPECT_EQ(importBytes(batch, "hero.png", png), 1);
  EXPECT_EQ(batch.finish(), 1);
  const std::string rule = " can't be imported: Some systems can't hold a file of this name.";
  EXPECT_EQ(batch.messageText(), "\xE2\x80\x9C" "CON.png\xE2\x80\x9D" + rule + "\n\xE2\x80\x9C" "COM1.py\xE2\x80\x9D" +
                                     rule + "\n\xE2\x80\x9C" "aux.md\xE2\x80\x9D" + rule +
                                     "\n\xE2\x80\x9Clpt1.jpg\xE2\x80\x9D" + rule);
  EXPECT_EQ(pathsOf(session), std::vector<std::string>{"hero.png"});
}

// The first two names both clean to hero.png, so the second gets a number although nothing by that
// name was in the project when the batch began. An empty file is a valid import for a page.
TEST(Import, SameNameTwiceAndOneUndo) {
  Session session;
  Generated made;
  const std::vector<uint8_t> png = made.picture("hero.png");
  ASSERT_FALSE(png.empty());
  {
    ImportBatch batch(session.assets());
    EXPECT_EQ(importBytes(batch, "..hero.png", png), 1);
    EXPECT_EQ(importBytes(batch, "/x/hero.PNG", png), 1);
    EXPECT_EQ(importBytes(batch, "notes.md", {}), 1);
    EXPECT_EQ(importBytes(batch, "a:b.py", bytesOf("x = 1\n")), 1);
    EXPECT_EQ(batch.finish(), 4);
    EXPECT_EQ(batch.importedNames(), (std::vector<std::string>{"hero.png", "hero 2.png", "notes.md", "a-b.py"}));
    // After finish the batch is closed: a further file is refused, but without a new problem, so
    // the message text stays as it was.
    EXPECT_EQ(batch.importFile("late.md", nullptr, 0), 3);
    EXPECT_EQ(batch.problems().size(), 0u);
  }
  // A null pointer means that the file is absent, and a pointer to an empty vector that it exists
  // with no bytes. The next line relies on the first being ruled out.
  ASSERT_NE(session.fileBytes("notes.md"), nullptr);
  EXPECT_TRUE(session.fileBytes("notes.md")->empty());
  EXPECT_EQ(*session.fileBytes("hero 2.png"), png);  // stored as it came
  EXPECT_EQ(session.assets()->undoGroupCount(), 1u);
  ASSERT_TRUE(session.assets()->undo());
  EXPECT_TRUE(pathsOf(session).empty());
}

// A folder that ignores case can't hold both names. The newcomer keeps its own spelling and gets
// the number before its extension, while the file already there is left alone.
TEST(Import, NamesThatDifferByCaseGetANumber) {
  Session session;
  project_test::putText(session, "Hero.md", "a");
  ImportBatch batch(session.assets());
  EXPECT_EQ(importBytes(batch, "hero.md", bytesOf("b")), 1);
  batch.finish();
  EXPECT_EQ(batch.importedNames()[0], "hero 2.md");
}

// The shell's part of a picture import: the platform's decoder, then the
// pixels as bytes red, green, blue, alpha.
bool decodeAsTheShellDoes(const std::vector<uint8_t>& file, const std::string& name, klu::DecodedPicture& decoded,
                          std::vector<uint32_t>& rgba) {
  if (!klu::decodePicture(klu::pictureFormatOf(file.data(), file.size(), name), file.data(), file.size(), decoded))
    return false;
  rgba.resize(decoded.pixels.size());
  for (size_t i = 0; i < rgba.size(); ++i) {
    const uint32_t p = decoded.pixels[i];
    // Decoded pixels are words with red in the top byte, so 0x11223344 must lie in memory as 11 22
    // 33 44. Taking the bytes out by shifts and copying them gives that layout whatever the byte
    // order of the machine.
    const uint8_t bytes[4] = {uint8_t(p >> 24), uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p)};
    std::memcpy(&rgba[i], bytes, 4);
  }
  return true;
}

TEST(Import, DecodedPicturesBecomePng) {
  Session session;
  Generated made;
  const std::vector<uint8_t> jpeg = made.picture("photo.JPG");
  ASSERT_FALSE(jpeg.empty());
  // Occupies the name the converted picture would take: the clash is looked for under the new .png
  // name, not under photo.JPG.
  project_test::putText(session, "photo.png", "taken");
  ImportBatch batch(session.assets());
  ASSERT_EQ(importBytes(batch, "C:/p/photo.JPG", jpeg), 2);
  klu::DecodedPicture decoded;
  std::vector<uint32_t> rgba;
  ASSERT_TRUE(decodeAsTheShellDoes(jpeg, "photo.JPG", decoded, rgba));
  EXPECT_TRUE(batch.importPixels("C:/p/photo.JPG", rgba.data(), decoded.width, decoded.height));
  EXPECT_FALSE(batch.importPixels("bad.JPG", nullptr, 0, 0));
  // Sized for the larger call, so both stay inside the buffer. A width of 16384 is the largest
  // accepted here, and 16385 is refused. These calls also show that importPixels needs no
  // importFile before it.
  std::vector<uint32_t> wide(16385, 0xFFFFFFFFu);
  EXPECT_TRUE(batch.importPixels("wide.gif", wide.data(), 16384, 1));
  EXPECT_FALSE(batch.importPixels("wider.gif", wide.data(), 16385, 1));
  EXPECT_EQ(batch.finish(), 2);
  EXPECT_EQ(batch.importedNames()[0], "photo 2.png");
  std::shared_ptr<std::vector<uint32_t>> pixels;
  int w = 0, h = 0;
  const std::vector<uint8_t>* stored = session.fileBytes("photo 2.png");
  ASSERT_NE(stored, nullptr);
  ASSERT_TRUE(klu::decodePng(stored->data(), int(stored->size()), pixels, &w, &h));
  EXPECT_EQ(w, 5);
  EXPECT_EQ(h, 3);
  // Exact equality even for a JPEG, since the loss happened when it was decoded. It also proves
  // that the byte order given to importPixels was the one it reads.
  EXPECT_EQ(*pixels, decoded.pixels);
  EXPECT_EQ(batch.messageText(),
            "\xE2\x80\x9C" "bad.JPG\xE2\x80\x9D can't be imported: the file couldn't be read.\n"
            "\xE2\x80\x9Cwider.gif\xE2\x80\x9D can't be imported: the file couldn't be read.");
}

// Each format gets a fresh Session, because the result is called Pic.png every time and a shared
// project would start numbering. A failed ASSERT leaves the whole test, so the formats after it
// are not run; the trace names the one that failed.
TEST(Import, EveryPictureFormatTheShellDecodes) {
  Generated made;
  struct Case {
    const char* extension;
    bool cutIsRefused;  // stb reads a cut TGA or PSD as far as it goes
  };
  const Case cases[] = {{"jpg", true},  {"gif", true}, {"bmp", true},  {"tif", true},
                        {"webp", true}, {"tga", false}, {"psd", false}, {"heic", true}};
  for (const Case& c : cases) {
    const char* extension = c.extension;
    SCOPED_TRACE(extension);
    const std::string name = std::string("Pic.") + extension;
    const std::vector<uint8_t> file = made.picture(name);
    ASSERT_FALSE(file.empty());
    Session session;
    ImportBatch batch(session.assets());
    ASSERT_EQ(importBytes(batch, name.c_str(), file), 2);
    klu::DecodedPicture decoded;
    std::vector<uint32_t> rgba;
    ASSERT_TRUE(decodeAsTheShellDoes(file, name, decoded, rgba));
    EXPECT_TRUE(batch.importPixels(name.c_str(), rgba.data(), decoded.width, decoded.height));
    // A damaged copy fails to decode: a clear refusal and nothing stored.
    const std::vector<uint8_t> damaged(file.begin(), file.begin() + long(file.size() / 2));
    const std::string damagedName = std::string("Cut.") + extension;
    // Still 2 for half a file: importFile doesn't judge the content of these formats, so damage
    // only shows when the caller decodes.
    ASSERT_EQ(importBytes(batch, damagedName.c_str(), damaged), 2);
    klu::DecodedPicture none;
    std::vector<uint32_t> noPixels;
    if (c.cutIsRefused) {
      EXPECT_FALSE(decodeAsTheShellDoes(damaged, damagedName, none, noPixels));
    }
    // Null pixels stand for a failed decode. They are passed for every format, including the two
    // whose cut copy may still decode, so the refusal is checked for all of them.
    EXPECT_FALSE(batch.importPixels(damagedName.c_str(), nullptr, 0, 0));
    EXPECT_EQ(batch.finish(), 1);
    EXPECT_EQ(pathsOf(session), std::vector<std::string>{"Pic.png"});
    std::shared_ptr<std::vector<uint32_t>> stored;
    int w = 0, h = 0;
    const std::vector<uint8_t>& png = *session.fileBytes("Pic.png");
    ASSERT_TRUE(klu::decodePng(png.data(), int(png.size()), stored, &w, &h));
    EXPECT_EQ(w, 5);
    EXPECT_EQ(h, 3);
    EXPECT_EQ(*stored, decoded.pixels);
    EXPECT_EQ(batch.messageText(), "\xE2\x80\x9C" + damagedName + "\xE2\x80\x9D can't be imported: the file couldn't be read.");
  }
}

TEST(Import, FontsBecomeBitmapFonts) {
  const std::vector<uint8_t> ttf = readFile(kDejaVu);
  if (ttf.empty()) GTEST_FAIL() << "fonts-dejavu-core is missing";
  Session session;
  {
    ImportBatch batch(session.assets());
    EXPECT_EQ(importBytes(batch, "fonts/Pixel Font.TTF", ttf), 1);
    // One font counts as one import although three files are stored, and importedNames lists just
    // the .font.json.
    EXPECT_EQ(batch.finish(), 1);
    EXPECT_EQ(batch.importedNames()[0], "Pixel Font.font.json");
  }
  EXPECT_EQ(pathsOf(session),
            (std::vector<std::string>{"Pixel Font.font.json", "Pixel Font.font.png", "Pixel Font.ttf"}));
  EXPECT_EQ(*session.fileBytes("Pixel Font.ttf"), ttf);
  klu::font::FontDocument font;
  const std::vector<uint8_t>& json = *session.fileBytes("Pixel Font.font.json");
  const std::vector<uint8_t>& png = *session.fileBytes("Pixel Font.font.png");
  ASSERT_TRUE(font.load(reinterpret_cast<const char*>(json.data()), json.size(), png.data(), png.size(), nullptr, 0,
                        nullptr));
  EXPECT_EQ(font.sourceType, "custom");
  EXPECT_EQ(font.source, "DejaVu Sans");
  // The printable ASCII characters, codes 32 to 126, are 95.
  EXPECT_EQ(font.glyphs.size(), 95u);
  EXPECT_EQ(font.imageWidth, font.atlasWidth);

  // The source font's name is taken: the three files move to the next stem.
  session.putFile("Pixel Font.font.json", nullptr, 0);
  {
    ImportBatch batch(session.assets());
    EXPECT_EQ(importBytes(batch, "Pixel Font.ttf", ttf), 1);
    batch.finish();
    // The .font.png and .ttf of the first import still hold their names. One number is chosen for
    // the whole set, so the three files keep a common stem.
    EXPECT_EQ(batch.importedNames(), std::vector<std::string>{"Pixel Font 2.font.json"});
  }
  EXPECT_NE(session.fileBytes("Pixel Font 2.font.png"), nullptr);
  EXPECT_NE(session.fileBytes("Pixel Font 2.ttf"), nullptr);
}

TEST(Import, ADamagedFontAddsNothing) {
  const std::vector<uint8_t> ttf = readFile(kDejaVu);
  if (ttf.empty()) GTEST_FAIL() << "fonts-dejavu-core is missing";
  Session session;
  project_test::putText(session, "keep.md", "k");
  // Read after keep.md is stored, so any later change to the project, even one taken back again,
  // would show as a different revision.
  const uint32_t revision = session.revision();
  ImportBatch batch(session.assets());
  std::vector<uint8_t> damaged(ttf.begin(), ttf.begin() + 300);
  EXPECT_EQ(importBytes(batch, "bad.otf", damaged), 3);
  EXPECT_EQ(importBytes(batch, "empty.ttf", {}), 3);
  EXPECT_EQ(importBytes(batch, "CON.ttf", ttf), 3);  // no Windows folder holds it
  EXPECT_EQ(batch.finish(), 0);
  EXPECT_EQ(session.revision(), revision);
  EXPECT_EQ(pathsOf(session), std::vector<std::string>{"keep.md"});
  EXPECT_EQ(batch.problems().size(), 3u);
  EXPECT_EQ(batch.problems()[0].kind, klu::game::kUnreadable);
}

TEST(Import, AFontsCompanionNamesAreFreeByCaseToo) {
  const std::vector<uint8_t> ttf = readFile(kDejaVu);
  if (ttf.empty()) GTEST_FAIL() << "fonts-dejavu-core is missing";
  Session session;
  project_test::putText(session, "F.FONT.PNG", "x");
  ImportBatch batch(session.assets());
  EXPECT_EQ(importBytes(batch, "f.ttf", ttf), 1);
  batch.finish();
  EXPECT_EQ(pathsOf(session), (std::vector<std::string>{"F.FONT.PNG", "f 2.font.json", "f 2.font.png", "f 2.ttf"}));
}

}  // namespace
