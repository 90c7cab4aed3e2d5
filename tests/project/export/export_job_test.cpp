/*
 * Drives an export job from start to finish: a project ZIP built in memory goes into setProject,
 * the job turns it into a list of named needs, supply fills those needs, and build produces a game
 * package wrapped in a downloadable archive. The order matters, because supply accepts a name once
 * setProject has listed it, and build refuses while a required need is still empty. Results are
 * checked by unzipping the package and the archive and comparing entry names, their order and
 * their bytes. Failures are checked through the exact error sentence and the absence of output.
 */
#include "project/export/export_job.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/zip/zip_reader.h"
#include "support/zip/zip_writer.h"
#include "tests/project/project_fixture.h"

namespace {

using project_test::bytesOf;

std::vector<uint8_t> package(const std::vector<klu::ZipEntry>& entries) { return klu::writeStoredZip(entries, 0); }

std::vector<std::string> needNames(const klu::ExportJob& job) {
  std::vector<std::string> names;
  for (const klu::ExportNeed& need : job.needs) names.push_back(need.name);
  return names;
}

// A MIDI file whose one track changes to the programs and plays a drum note.
std::vector<uint8_t> midiWith(std::vector<uint8_t> programs, bool drums) {
  // Each program becomes three bytes: a zero delta time, a program change on the first channel,
  // and the program number. The drum note is a note-on for key 36 on MIDI channel 10, the
  // percussion channel, which is why asking for drums is enough to make the job want a percussion
  // instrument.
  std::vector<uint8_t> events;
  for (uint8_t p : programs)
    for (uint8_t b : {uint8_t(0x00), uint8_t(0xC0), p}) events.push_back(b);
  if (drums)
    for (uint8_t b : {0x00, 0x99, 36, 100}) events.push_back(b);
  // The header announces format 0, one track and 96 ticks per quarter note. Just the lowest byte
  // of the four-byte track length is filled in, so the events must stay under 256 bytes: 83
  // programs plus the drum note take 253, and 84 would take 256 and wrap the length to 0.
  std::vector<uint8_t> out = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96, 'M', 'T', 'r', 'k', 0, 0, 0,
                              uint8_t(events.size())};
  for (uint8_t b : events) out.push_back(b);
  return out;
}

// Fills the runtime files and the licence notice, and leaves packs and instruments empty, so a
// test that needs those supplies them itself. The contents are derived from the need's name, which
// lets a test prove that the right file landed under the right archive name.
void supplyAll(klu::ExportJob& job, const std::string& notice = "NOTICE\n") {
  // The loop walks the needs while supply is being called, so it relies on supply filling an entry
  // in place and not adding or removing any.
  for (klu::ExportNeed& need : job.needs) {
    if (need.kind != klu::kNeedRuntime) continue;
    const std::string bytes = "runtime " + need.name;
    job.supply(need.name, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  }
  job.supply(klu::kLicencesNeed, reinterpret_cast<const uint8_t*>(notice.data()), notice.size());
}

// Uses EXPECT because ASSERT can't be used in a function that returns a value. A failed unzip
// therefore marks the test as failed but still returns whatever entries were read.
std::vector<klu::ZipEntry> unzip(const std::vector<uint8_t>& bytes) {
  std::vector<klu::ZipEntry> out;
  EXPECT_TRUE(klu::unzipAll(bytes.data(), bytes.size(), out));
  return out;
}

std::vector<std::string> namesOf(const std::vector<klu::ZipEntry>& entries) {
  std::vector<std::string> names;
  for (const klu::ZipEntry& e : entries) names.push_back(e.name);
  return names;
}

// Returns the first entry with that name, or null. The pointer refers into the vector passed in,
// so with a temporary vector it may be used within the same full expression but not stored.
const klu::ZipEntry* entryNamed(const std::vector<klu::ZipEntry>& entries, const std::string& name) {
  for (const klu::ZipEntry& e : entries)
    if (e.name == name) return &e;
  return nullptr;
}

TEST(ExportJob, ListsRuntimeLicencesPacksAndInstrumentsInOrder) {
  klu::ExportJob job(klu::kExportDesktop);
  // Pack a is listed twice and b once, to separate two rules: the needs ask for a pack's files
  // once, while job.packs keeps all three entries. The programs 0 and 33 plus the drum note lead
  // to 000, 033 and 128. Program 70 sits in a file ending in .MID, and no 070 is expected, so the
  // upper-case extension is not searched for instruments.
  auto bytes = package({{"settings.keltoproj", bytesOf(R"({"packs":[{"id":"a"},{"id":"b","alias":"bee"},{"id":"a"}]})")},
                        {"music/song.mid", midiWith({0, 33}, true)},
                        {"music/other.MID", midiWith({70}, false)}});
  ASSERT_TRUE(job.setProject(bytes.data(), bytes.size()));
  const std::vector<std::string> expected = {
      "Linux/KeltoPlayer", "Linux/libcrypto.so.3", "Linux/libstb.so.0", "Linux/libxmp.so.4", "Linux/libzip.so.4",
      "export-licenses.txt", "a.keltopack", "a.json", "b.keltopack", "b.json",
      "Instruments-standard/000.sf2", "Instruments-standard/033.sf2", "Instruments-standard/128.sf2"};
  EXPECT_EQ(needNames(job), expected);
  ASSERT_EQ(job.packs.size(), 3u);
  // A pack without an alias takes its id as the alias, and b shows an explicit alias winning.
  EXPECT_EQ(job.packs[0].alias, "a");
  EXPECT_EQ(job.packs[1].alias, "bee");
  // What remains optional is the pack's .json and the .sf2 instruments: a build may go ahead
  // without them.
  for (const klu::ExportNeed& need : job.needs) EXPECT_EQ(need.required, need.kind == klu::kNeedRuntime || need.name == "export-licenses.txt" ||
                                                                  need.name.ends_with(".keltopack"));
}

TEST(ExportJob, APercussionProgramIsAskedForOnce) {
  klu::ExportJob job(klu::kExportWeb);
  // Program 128 and a drum note both lead to 128.sf2, so this file asks for the same instrument in
  // two ways. It also shows that the .midi extension is searched as well as .mid.
  auto bytes = package({{"m.midi", midiWith({128}, true)}});
  ASSERT_TRUE(job.setProject(bytes.data(), bytes.size()));
  const std::vector<std::string> expected = {"WebFull/kelto.js", "WebFull/kelto.wasm", "WebFull/index.html",
                                             "export-licenses.txt", "Instruments-standard/128.sf2"};
  EXPECT_EQ(needNames(job), expected);
}

TEST(ExportJob, NamesTheArchiveAfterTheTitleOrTheBuildName) {
  klu::ExportJob untitled(klu::kExportWeb);
  auto plain = package({{"main.py", bytesOf("pass\n")}});
  ASSERT_TRUE(untitled.setProject(plain.data(), plain.size()));
  EXPECT_EQ(untitled.archiveName, "KeltoGame (Web).zip");
  // The name arrives after the project here, so setName has to work out the archive name again at
  // once. Before that, a project with neither title nor name falls back to KeltoGame.
  untitled.setName("Night Run");
  EXPECT_EQ(untitled.archiveName, "Night Run (Web).zip");

  klu::ExportJob titled(klu::kExportDesktop);
  auto named = package({{"settings.keltoproj", bytesOf(R"({"title":"My Game!"})")}});
  // Here the name comes first and the title still wins, so the outcome does not depend on which
  // call is made first.
  titled.setName("Ignored");
  ASSERT_TRUE(titled.setProject(named.data(), named.size()));
  // File names drop the exclamation mark, while job.title keeps the text as written.
  EXPECT_EQ(titled.archiveName, "My Game (Linux).zip");
  EXPECT_EQ(titled.executableName, "My Game");
  EXPECT_EQ(titled.title, "My Game!");
}

TEST(ExportJob, SupplyingTakesOnlyListedNamesAndClearsTheBuild) {
  klu::ExportJob job(klu::kExportWeb);
  auto bytes = package({{"main.py", bytesOf("pass\n")}});
  ASSERT_TRUE(job.setProject(bytes.data(), bytes.size()));
  supplyAll(job);
  ASSERT_TRUE(job.build());
  const uint8_t same[] = {1};
  // A refused name must leave the finished build alone. An accepted one changes an input, so the
  // build no longer matches and the built flag has to drop until build runs again.
  EXPECT_FALSE(job.supply("WebFull/other.js", same, 1));
  EXPECT_TRUE(job.built);
  EXPECT_TRUE(job.supply("export-licenses.txt", same, 1));
  EXPECT_FALSE(job.built);
}

TEST(ExportJob, RefusesToBuildWithoutItsProjectRuntimeOrNotice) {
  struct Case {
    const char* why;
    int32_t kind;
    const char* missing;  // the need left unsupplied; null: no project at all
    const char* error;
  };
  const Case cases[] = {
      {"no project", klu::kExportWeb, nullptr, "No project to export"},
      {"no wasm", klu::kExportWeb, "WebFull/kelto.wasm", "Web runtime not found (WebFull)"},
      {"no page", klu::kExportWeb, "WebFull/index.html", "Web runtime not found (WebFull)"},
      {"no player", klu::kExportDesktop, "Linux/KeltoPlayer", "Linux runtime not found"},
      {"no libzip", klu::kExportDesktop, "Linux/libzip.so.4", "Linux runtime not found"},
      {"no notice", klu::kExportWeb, "export-licenses.txt", "licenses.txt not found in the app"},
      {"no notice on the desktop", klu::kExportDesktop, "export-licenses.txt", "licenses.txt not found in the app"},
  };
  // Each case supplies everything but one need, so the error can come from that need alone. A
  // fresh job per case keeps an earlier error or supply from leaking into the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    klu::ExportJob job(c.kind);
    if (c.missing) {
      auto bytes = package({{"main.py", bytesOf("pass\n")}});
      ASSERT_TRUE(job.setProject(bytes.data(), bytes.size()));
      for (klu::ExportNeed& need : job.needs)
        if (need.name != c.missing) job.supply(need.name, reinterpret_cast<const uint8_t*>("x"), 1);
    }
    EXPECT_FALSE(job.build());
    EXPECT_EQ(job.error, c.error);
    EXPECT_FALSE(job.built);
    // A refused build must not leave a partial archive or entry list that a caller could offer for
    // download.
    EXPECT_TRUE(job.archive.empty());
    EXPECT_TRUE(job.archiveEntries.empty());
  }
  // A package that isn't a ZIP is rejected by setProject, and the job then behaves as if no
  // project had been given.
  klu::ExportJob job(klu::kExportWeb);
  const std::string notZip = "no zip";
  EXPECT_FALSE(job.setProject(reinterpret_cast<const uint8_t*>(notZip.data()), notZip.size()));
  EXPECT_FALSE(job.build());
  EXPECT_EQ(job.error, "No project to export");
}

TEST(ExportJob, UnreadableSettingsStopTheBuild) {
  klu::ExportJob job(klu::kExportWeb);
  // The settings are valid JSON, but an array where an object is expected. setProject still
  // accepts the package, and the problem surfaces in build, after all the required needs are
  // filled, so no missing file can mask it.
  auto bytes = package({{"settings.keltoproj", bytesOf("[1]")}});
  ASSERT_TRUE(job.setProject(bytes.data(), bytes.size()));
  supplyAll(job);
  EXPECT_FALSE(job.build());
  EXPECT_EQ(job.error, "settings.keltoproj is not readable");
}

// The manifest names three sounds, but none.wav is not in the bank. On export a bank is unpacked
// into a folder, and its files are named after the sound and not the stored file: a.wav becomes
// sfx/jump.wav, b.wav becomes sfx/coin.wav, and gap yields nothing.
std::vector<uint8_t> soundBank() {
  return klu::writeStoredZip({{"manifest.json", bytesOf(R"({"name":"sfx","sounds":[{"name":"jump","file":"a.wav"},)"
                                                         R"({"name":"gap","file":"none.wav"},{"name":"coin","file":"b.wav"}]})")},
                              {"a.wav", bytesOf("RIFFa")},
                              {"b.wav", bytesOf("RIFFb")}},
                             0);
}

TEST(ExportJob, TheGamePackageHoldsWhatThePlayerReads) {
  klu::ExportJob job(klu::kExportWeb);
  auto pack = klu::writeStoredZip({{"tiles.png", bytesOf("PNG")}}, 0);
  // Several entries come in near-identical pairs to pin down the filter. The .origin folder's
  // content is dropped, but a file called just .origin stays; a lower-case .ttf is dropped, but
  // .TTF stays; metadata with nothing but a grid size is dropped, but metadata with animations
  // stays. The credits file is dropped too.
  auto bytes = package({{"settings.keltoproj", bytesOf(R"({"packs":[{"id":"woods","alias":"forest"}]})")},
                        {"main.py", bytesOf("pass\n")},
                        {".origin/main.py", bytesOf("old")},
                        {".origin", bytesOf("kept")},
                        {".credits.json", bytesOf("{}")},
                        {"fonts/Title.ttf", bytesOf("font")},
                        {"fonts/Title.TTF", bytesOf("kept font")},
                        {"hero.meta.json", bytesOf(R"({"gridSize":16})")},
                        {"run.meta.json", bytesOf(R"({"animations":[{"name":"r","fps":8,"tiles":[0]}]})")},
                        {"sfx.soundbank", soundBank()},
                        {"song.mid", midiWith({33}, false)}});
  ASSERT_TRUE(job.setProject(bytes.data(), bytes.size()));
  supplyAll(job);
  job.supply("woods.keltopack", pack.data(), pack.size());
  const std::string font = "SF2";
  job.supply("Instruments-standard/033.sf2", reinterpret_cast<const uint8_t*>(font.data()), font.size());
  ASSERT_TRUE(job.build()) << job.error;
  // Project entries keep their original order, with the sound bank expanded where it stood. Pack
  // contents follow under the alias, forest and not woods, and instruments come last, under a
  // shorter folder name than the one they were requested by.
  const std::vector<std::string> expected = {"settings.keltoproj", "main.py",       ".origin",
                                             "fonts/Title.TTF",    "run.meta.json", "sfx/jump.wav",
                                             "sfx/coin.wav",       "song.mid",      "forest/tiles.png",
                                             "instruments/033.sf2"};
  EXPECT_EQ(namesOf(unzip(job.package)), expected);
  const auto archive = unzip(job.archive);
  EXPECT_EQ(namesOf(archive),
            (std::vector<std::string>{"kelto.js", "kelto.wasm", "index.html", "game.kelto", "licenses.txt"}));
  EXPECT_EQ(entryNamed(archive, "game.kelto")->bytes, job.package);
  EXPECT_EQ(entryNamed(archive, "kelto.wasm")->bytes, bytesOf("runtime WebFull/kelto.wasm"));
  EXPECT_EQ(entryNamed(unzip(job.package), "sfx/coin.wav")->bytes, bytesOf("RIFFb"));
}

TEST(ExportJob, TheDesktopBuildHoldsThePlayerItsLibrariesAndALauncher) {
  klu::ExportJob job(klu::kExportDesktop);
  auto bytes = package({{"settings.keltoproj", bytesOf(R"({"title":"Coin Climb"})")}, {"main.py", bytesOf("pass\n")}});
  ASSERT_TRUE(job.setProject(bytes.data(), bytes.size()));
  supplyAll(job);
  ASSERT_TRUE(job.build()) << job.error;
  const auto archive = unzip(job.archive);
  EXPECT_EQ(namesOf(archive),
            (std::vector<std::string>{"Coin Climb", "game.kelto", "libcrypto.so.3", "libstb.so.0", "libxmp.so.4",
                                      "libzip.so.4", "Coin Climb.desktop", "licenses.txt"}));
  // The player is stored under the game's executable name, so its bytes are the way to tell that
  // entry 0 really is the player.
  EXPECT_EQ(archive[0].bytes, bytesOf("runtime Linux/KeltoPlayer"));
  const std::string launcher(archive[6].bytes.begin(), archive[6].bytes.end());
  EXPECT_NE(launcher.find("Name=Coin Climb\n"), std::string::npos);
  EXPECT_NE(launcher.find("./Coin Climb"), std::string::npos);
  // The index refers to the archive's entry order: 0 is the player and 6 the launcher, both of
  // which must be executable, while 1 is the game package. Changing the order of entries changes
  // what these indexes mean.
  EXPECT_TRUE(job.isRunnableEntry(0));
  EXPECT_TRUE(job.isRunnableEntry(6));
  EXPECT_FALSE(job.isRunnableEntry(1));
}

TEST(ExportJob, BothKindsCarryTheSameGamePackage) {
  const auto bytes = package({{"settings.keltoproj",
                               bytesOf(R"({"meta":{"projectID":"P"},"assets":[{"name":"main.py","id":"M"}]})")},
                              {"main.py", bytesOf("pass\n")}});
  std::vector<uint8_t> packages[2];
  // The kind also serves as the index into packages, so the two constants must be 0 and 1.
  for (int32_t kind : {klu::kExportWeb, klu::kExportDesktop}) {
    klu::ExportJob job(kind);
    // A fixed time keeps the clock out of the output; without it, the byte comparisons below could
    // not be relied on.
    job.setTime(1700000000);
    ASSERT_TRUE(job.setProject(bytes.data(), bytes.size()));
    supplyAll(job);
    ASSERT_TRUE(job.build());
    const std::vector<uint8_t> first = job.archive;
    ASSERT_TRUE(job.build());
    EXPECT_EQ(job.archive, first);  // no invented ids: the same bytes
    packages[kind] = job.package;
  }
  EXPECT_EQ(packages[0], packages[1]);
}

TEST(ExportJob, LicencesAreTheNoticeAndTheCredits) {
  const std::string notice = "The notice.\n";
  klu::ExportJob plain(klu::kExportWeb);
  auto bare = package({{"main.py", bytesOf("pass\n")}});
  ASSERT_TRUE(plain.setProject(bare.data(), bare.size()));
  supplyAll(plain, notice);
  ASSERT_TRUE(plain.build());
  auto entries = unzip(plain.archive);
  // With no credits the notice passes through byte for byte, and no separate credits file is
  // added.
  EXPECT_EQ(entryNamed(entries, "licenses.txt")->bytes, bytesOf(notice));
  EXPECT_EQ(entryNamed(entries, "CREDITS.txt"), nullptr);

  klu::ExportJob thanked(klu::kExportDesktop);
  auto withThanks = package({{"main.py", bytesOf("pass\n")}, {".credits.json", bytesOf(R"({"thanks":"Thank you, Ana."})")}});
  ASSERT_TRUE(thanked.setProject(withThanks.data(), withThanks.size()));
  supplyAll(thanked, notice);
  ASSERT_TRUE(thanked.build());
  entries = unzip(thanked.archive);
  // Guards the size() - 2 index below, which would wrap around on a shorter list.
  ASSERT_GE(entries.size(), 2u);
  EXPECT_EQ(entries[entries.size() - 2].name, "licenses.txt");
  EXPECT_EQ(entries.back().name, "CREDITS.txt");
  const std::string licences(entries[entries.size() - 2].bytes.begin(), entries[entries.size() - 2].bytes.end());
  const std::string credits(entries.back().bytes.begin(), entries.back().bytes.end());
  ASSERT_EQ(credits.compare(0, 7, "Credits"), 0);
  // Skips the opening of CREDITS.txt, which the licence file does not repeat. What follows is the
  // part the two files share.
  const std::string t = credits.substr(90);
  EXPECT_NE(t.find("Thank you, Ana."), std::string::npos);
  const std::string rule(60, '=');
  EXPECT_EQ(licences, notice + "\n\n" + rule + "\nArt and sound in this game\n" + rule + "\n\n" + t);
  // The 152 is the text between notice and credits: 2 newlines, a rule of 60, 28 for the heading
  // line with its newlines, another 60, and 2 more newlines.
  EXPECT_EQ(licences.size(), notice.size() + 152 + t.size());
}

}  // namespace

// A pack the game uses that the build cannot hold whole stops the build with
// a sentence naming the pack and why; nothing is built.
TEST(ExportJob, APackTheBuildCannotHoldWholeStopsIt) {
  std::vector<uint8_t> damaged = klu::writeStoredZip({{"a.png", bytesOf("first")}, {"b.png", bytesOf("second")}}, 0);
  const std::string marker = "second";
  // Entries are stored uncompressed, so the text can be found directly in the ZIP's bytes.
  // Flipping its first byte leaves the ZIP structure readable but makes the content disagree with
  // its checksum, so a.png reads well and b.png fails.
  auto at = std::search(damaged.begin(), damaged.end(), marker.begin(), marker.end());
  ASSERT_NE(at, damaged.end());
  *at ^= 0xFF;
  const std::string open = "\xE2\x80\x9C" "woods.keltopack\xE2\x80\x9D can't go into the build: ";
  struct Case {
    const char* name;
    std::vector<uint8_t> pack;  // empty: not supplied
    std::string error;
  };
  // In the last case the literal is split before b.png because b is a hex digit and would
  // otherwise be taken as part of the escape before it.
  const Case cases[] = {
      {"missing", {}, open + "the game uses it, and it isn't on this computer."},
      {"not a ZIP", bytesOf("not a zip"), open + "it is damaged and can't be read."},
      {"one entry damaged", damaged, open + "it is damaged, \xE2\x80\x9C" "b.png\xE2\x80\x9D in it can't be read."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    klu::ExportJob job(klu::kExportWeb);
    // The second pack entry has no id. setProject must accept it, and the error must still be
    // about woods.
    auto bytes = package({{"settings.keltoproj", bytesOf(R"({"packs":[{"id":"woods"},{}]})")},
                          {"main.py", bytesOf("pass\n")}});
    ASSERT_TRUE(job.setProject(bytes.data(), bytes.size()));
    supplyAll(job);
    if (!c.pack.empty()) job.supply("woods.keltopack", c.pack.data(), c.pack.size());
    EXPECT_FALSE(job.build());
    EXPECT_EQ(job.error, c.error);
    EXPECT_FALSE(job.built);
    EXPECT_TRUE(job.archive.empty());
  }
}
