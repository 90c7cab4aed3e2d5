/*
 * Plays short projects through the game interface and judges them by numbers: the peak and RMS of
 * the audio they render, and how often the SoundFont was asked for. A project is copied into the
 * test folder and opened as a session. A counting reader is then set on its game, and runAndListen
 * drives it frame by frame without waiting for real time. The music snippet is played with the
 * font served, with an empty folder in its place, and with no reader at all. The game keeps a bare
 * pointer to the counter, so the reader is taken off before that counter goes out of scope.
 */
#include "shells/desktop/selftest/sound/midi_self_test.h"

#include <chrono>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "shells/desktop/base/resources.h"
#include "shells/desktop/selftest/self_test_checks.h"
#include "shells/desktop/session/session_project.h"
#include "shells/platform/files/file_posix.h"
#include "shells/platform/processes/process_facts.h"
#include "support/zip/zip_reader.h"
#include "ui/c_interface/game/klu_game_files.h"
#include "ui/c_interface/game/klu_game_run.h"

namespace klshell {
namespace {

constexpr const char* kSoundFont = "GeneralUser_GS.sf2";

double millisecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Passed to the reader as its user pointer, so it must outlive the time the reader is set on a
// game. The counts add up over runs, as nothing here resets them.
struct SoundFontReadCount {
  const std::string* folder = nullptr;  // null: the resources folder
  // A call with a null buffer counts as a size query, and one with a buffer as a read, whatever
  // either returns.
  int sizeQueries = 0, reads = 0;
  double readingMs = 0;
};

// Hands every request on to resourceFileSource unchanged, so the game gets the same answer as
// without counting. Only requests for exactly kSoundFont are tallied; a null name is passed on but
// not compared.
unsigned countingSoundFontReader(void* user, const char* name, void* buffer, unsigned capacity) {
  auto* count = static_cast<SoundFontReadCount*>(user);
  const bool counted = name && std::strcmp(name, kSoundFont) == 0;
  const auto start = std::chrono::steady_clock::now();
  // The cast only drops const to fit the parameter. A null folder stays null and means the
  // resources folder.
  const unsigned result = resourceFileSource(const_cast<std::string*>(count->folder), name, buffer, capacity);
  if (counted && buffer) {
    ++count->reads;
    count->readingMs += millisecondsSince(start);
  } else if (counted) {
    ++count->sizeQueries;
  }
  return result;
}

// Peak and RMS cover the samples of both channels together. startMs is the time inside
// klu_game_run alone; runMs includes it and lasts until the game has stopped.
struct RunSound {
  float peak = 0;
  double rms = 0;
  int frames = 0;
  double runMs = 0, startMs = 0;
};

// Steps game time at 30 updates a second, as fast as the machine allows. For 4 seconds the loop
// runs i from 0 to 120: 121 updates and 120 blocks of audio.
RunSound runAndListen(KLUGame* game, double seconds) {
  RunSound r;
  // Frames of audio in one update's time. At 44100 Hz that is 1470 frames, so the buffer holds
  // 2940 floats, two per frame.
  const unsigned block = unsigned(klu_game_sample_rate() / 30);
  std::vector<float> buffer(size_t(block) * 2);
  const auto whole = std::chrono::steady_clock::now();
  klu_game_run(game);
  r.startMs = millisecondsSince(whole);
  double squares = 0;
  uint64_t samples = 0;
  for (int i = 0; i <= int(seconds * 30); ++i) {
    r.frames += klu_game_update(game, i / 30.0);
    // The update at time 0 has no time behind it, so it gets no audio. Skipping it keeps the audio
    // as long as the game time passed.
    if (i == 0) continue;
    klu_game_audio(game, buffer.data(), block);
    for (float s : buffer) {
      r.peak = std::max(r.peak, std::fabs(s));
      squares += double(s) * double(s);
    }
    samples += buffer.size();
  }
  klu_game_stop(game);
  r.runMs = millisecondsSince(whole);
  // A run shorter than one update step pulls no audio, and the guard then avoids dividing by zero.
  r.rms = samples ? std::sqrt(squares / double(samples)) : 0;
  return r;
}

std::string formatFixed(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

// Works on a copy so that the source project is left alone. Returns null when the source can't be
// read or the copy can't be written, and otherwise whatever opening gives, so callers must test
// the result.
std::unique_ptr<ProjectSession> openProjectCopy(const std::string& source, const std::string& target,
                                                const char* name, const KLUPlatform* platform) {
  std::vector<uint8_t> bytes;
  if (!readWholeFile(source, bytes) || !writeFileSafely(target, bytes.data(), bytes.size(), nullptr)) return nullptr;
  return ProjectSession::open(bytes, target, name, nullptr, platform);
}

std::string soundDetail(const RunSound& r) {
  return "peak " + formatFixed(r.peak, 4) + ", RMS " + formatFixed(r.rms, 4) + " over " + std::to_string(r.frames) +
         " frames";
}

// Expects a freshly opened session whose SoundFont can be served. The order matters: the counter
// must still be zero before the first run, and the checks after the two runs look for traces that
// playing left in the project.
void musicChecks(Checks& c, ProjectSession& s) {
  int length = 0;
  klu_game_file(s.game, "song.mid", &length);
  c.check("it has a General MIDI song", length > 0, std::to_string(length) + " bytes");
  SoundFontReadCount count;
  klu_game_set_file_reader(s.game, countingSoundFontReader, &count);
  c.check("nothing read at open", count.sizeQueries == 0 && count.reads == 0);
  const RunSound first = runAndListen(s.game, 4);
  c.check("the MIDI music is heard (peak > 0.05, RMS > 0.005)", first.peak > 0.05f && first.rms > 0.005,
          soundDetail(first));
  c.check("the SoundFont read once in the run", count.reads == 1,
          std::to_string(count.reads) + " reads, " + std::to_string(count.sizeQueries) + " size queries, " +
              formatFixed(count.readingMs, 1) + " ms reading; Run took " + formatFixed(first.startMs, 1) +
              " ms (the read and the parse), the run " + formatFixed(first.runMs, 0) + " ms");
  const RunSound second = runAndListen(s.game, 1);
  // The counter carries over from the first run, so one read per run makes 2 here. A font kept
  // between runs would leave it at 1.
  c.check("each run reads it again (the engine is the run's), and only then", second.peak > 0.05f && count.reads == 2,
          std::to_string(count.reads) + " reads");
  int sf = 0;
  c.check("not a project file", klu_game_file(s.game, kSoundFont, &sf) == nullptr || sf <= 0);
  bool listed = false;
  for (int i = 0, n = klu_game_file_count(s.game); i < n; ++i) {
    const char* path = klu_game_file_path(s.game, unsigned(i));
    if (path && (std::strstr(path, ".sf2") || std::strstr(path, ".sf3"))) listed = true;
  }
  c.check("not listed in Files", !listed);
  int size = 0;
  const uint8_t* archive = klu_game_archive(s.game, &size);
  std::vector<klu::ZipEntry> entries;
  // The song must be found as well as the font missing. Otherwise an archive that can't be
  // unpacked would pass merely because nothing was seen in it.
  bool song = false, font = false;
  if (archive && size > 0 && klu::unzipAll(archive, size_t(size), entries)) {
    for (const klu::ZipEntry& e : entries) {
      song = song || e.name == "song.mid";
      font = font || e.name == kSoundFont;
    }
  }
  c.check("not in the saved .kelto", song && !font);
  c.check("the project not edited by playing", !s.edited);
  // The counter is a local and the session outlives this function, so the game must let go of it
  // here.
  klu_game_set_file_reader(s.game, nullptr, nullptr);
}

}  // namespace

// Checks what the resource source serves first, then the run without MIDI, then the music. If a
// music project doesn't open, the test ends with 1, since the later checks need its session.
int runMidiSelfTest(const std::string& folderArgument, FILE* out) {
  Checks c{out};
  const KLUPlatform platform{};
  const std::string folder = absolutePath(folderArgument);
  ensureFolder(folder);
  const std::string empty = folder + "/no-soundfont";
  ensureFolder(empty);
  const std::string resources = resourcesFolder();
  c.line("resources: %s", resources.c_str());
  // A null buffer with capacity 0 asks for the size only, and 0 means the name isn't served.
  const unsigned size = resourceFileSource(nullptr, kSoundFont, nullptr, 0);
  c.check("GeneralUser_GS.sf2 is beside the app", size > 1000000, std::to_string(size) + " bytes");
  // StarterBlank.kelto does lie in the resources folder, as it is opened from there below. Its
  // refusal therefore comes from its name and not from a missing file.
  c.check("no other name is served", resourceFileSource(nullptr, "Instruments-standard/000.sf2", nullptr, 0) == 0 &&
                                         resourceFileSource(nullptr, "StarterBlank.kelto", nullptr, 0) == 0 &&
                                         resourceFileSource(nullptr, "song.mid", nullptr, 0) == 0);
  std::string withheld = empty;
  c.check("withheld: the empty folder serves none", resourceFileSource(&withheld, kSoundFont, nullptr, 0) == 0);

  if (auto blank = openProjectCopy(resources + "/StarterBlank.kelto", folder + "/Blank.kelto", "Blank", &platform)) {
    c.check("the Blank starter opened", true);
    SoundFontReadCount count;
    klu_game_set_file_reader(blank->game, countingSoundFontReader, &count);
    const RunSound r = runAndListen(blank->game, 2);
    // Two seconds make 61 updates, i from 0 to 60. If each returns 1 the sum is 61, so the limit
    // of 59 leaves room for two that don't.
    c.check("a run without MIDI never reads the SoundFont", count.reads == 0 && r.frames >= 59,
            std::to_string(r.frames) + " frames, " + std::to_string(count.reads) + " reads");
    klu_game_set_file_reader(blank->game, nullptr, nullptr);
  } else {
    c.check("the Blank starter opened", false);
  }

  const std::string snippet = resources + "/Snippets/music_play.kelto";
  auto music = openProjectCopy(snippet, folder + "/music_play.kelto", "music_play", &platform);
  c.check("the music_play snippet opened", music != nullptr, snippet);
  if (!music) {
    std::fprintf(out, "FAIL: %d failures\n", c.failures);
    return 1;
  }
  musicChecks(c, *music);
  music.reset();

  // The same snippet under another file name, so that the served folder is what differs from the
  // run that was heard.
  auto again = openProjectCopy(snippet, folder + "/music_play-withheld.kelto", "music_play", &platform);
  c.check("a second copy opened", again != nullptr);
  if (!again) {
    std::fprintf(out, "FAIL: %d failures\n", c.failures);
    return 1;
  }
  SoundFontReadCount count;
  count.folder = &withheld;
  klu_game_set_file_reader(again->game, countingSoundFontReader, &count);
  const RunSound silent = runAndListen(again->game, 4);
  // Compared with exactly 0 and not a small threshold: a single nonzero sample in the 4 seconds
  // fails it.
  c.check("withheld: the MIDI music is silent", silent.peak == 0 && silent.rms == 0,
          soundDetail(silent) + "; Run took " + formatFixed(silent.startMs, 1) + " ms");
  klu_game_set_file_reader(again->game, nullptr, nullptr);
  const RunSound none = runAndListen(again->game, 1);
  c.check("no reader at all: silent too", none.peak == 0);
  again.reset();
  std::fprintf(out, "%s: %d failures\n", c.failures == 0 ? "PASS" : "FAIL", c.failures);
  std::fflush(out);
  return c.exitCode();
}

int runMidiSelfTestEntry(const ModeCall& call) { return runMidiSelfTest(call.argv[2], call.out); }

}  // namespace klshell
