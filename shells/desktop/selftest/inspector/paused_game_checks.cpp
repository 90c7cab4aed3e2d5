/*
 * Opens sample games in a paused scene and compares what the Outliner and the Inspector show, as
 * text, with what is expected. Each group packs a sample, runs it to its pause, finds or picks one
 * entity, and only then reads the Inspector, since the reading follows the selection. A null check
 * record turns a group into plain set-up that ends early. Failed checks go to the record and do
 * not stop a group, while a game that does not open ends it at once.
 */
#include "shells/desktop/selftest/inspector/paused_game_checks.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "shells/desktop/session/session_package_disk.h"
#include "shells/desktop/session/session_project.h"
#include "shells/desktop/packs/pack_registration.h"
#include "project/session/picture/game_picture_record.h"
#include "ui/c_interface/game/klu_game_run.h"

namespace klshell {
namespace {

// The quotation marks belong to the shown value, and the comparisons with it are exact.
const char kQuotedAsset[] = "\"depths\"";

// Does nothing on a null record, so the groups can call it before they know whether they only set
// a scene up.
void check(Checks* checks, const char* name, bool ok, const std::string& detail = std::string()) {
  if (checks != nullptr) checks->check(name, ok, detail);
}

bool hasSection(const InspectorReading& reading, const char* name) {
  return std::find(reading.sections.begin(), reading.sections.end(), name) != reading.sections.end();
}

// The length is compared first: with a text shorter than the ending, the unsigned subtraction
// would wrap round.
bool endsWith(const std::string& text, const char* end) {
  const size_t n = std::strlen(end);
  return text.size() >= n && text.compare(text.size() - n, n, end) == 0;
}

// A search backwards from position 0 can match only there, so the rest of the text is not scanned.
bool startsWith(const std::string& text, const char* start) { return text.rfind(start, 0) == 0; }

// The sample packed as Package as .kelto packs it; the package result's texts in `result`.
bool packSample(const char* sample, std::vector<uint8_t>& bytes, PackageResult& result) {
  // An empty package counts as a failure even when packing reports success.
  return makePackage(arcadeSampleFolder(sample), bytes, result) && !bytes.empty();
}

// Shared by the map and hero groups. The packs are registered before the game is opened, and a
// sample that fails to pack never reaches the session.
bool openPlatformer(InspectorScene& scene, const KLUPlatform& platform, float chromeHeight) {
  std::vector<uint8_t> bytes;
  PackageResult result;
  if (!packSample(kPlatformerSample, bytes, result)) return false;
  registerPacksOnce();
  return scene.openAndRun(bytes, "Platformer", platform, chromeHeight);
}

void musicChecks(Checks* c, const InspectorReading& r) {
  check(c, "the Inspector has a Music section (a group for a reader)", hasSection(r, "Music"),
        joinWithCommas(r.sections));
  const std::string name = r.field("Music", "name");
  check(c, "name: the asset the script gave", name == kQuotedAsset, name);
  const std::string time = r.field("Music", "time");
  // Three characters is the least that leaves something in front of " s". "1.52 s" passes; "0.00
  // s" fails, because the track must have moved during the run.
  check(c, "time: seconds into the track", time.size() >= 3 && endsWith(time, " s") && time != "0.00 s", time);
  const std::string loop = r.field("Music", "loop"), finished = r.field("Music", "finished");
  const std::string volume = r.field("Music", "volume"), pan = r.field("Music", "pan");
  check(c, "loop, finished, volume, pan",
        loop == "True" && finished == "False" && isPlainNumber(volume) && isPlainNumber(pan),
        loop + " " + finished + " " + volume + " " + pan);
  const std::string beat = r.field("Music", "beat"), bar = r.field("Music", "bar");
  // A plain number may hold a minus sign, so the beat's first character is tested too; the bar may
  // be negative.
  check(c, "beat and bar from the decoder (a module's beat is 24 ticks)",
        isPlainNumber(beat) && beat[0] != '-' && isPlainNumber(bar),
        "beat " + beat + ", bar " + bar + ", phase " + r.field("Music", "phase") + ", tempo " +
            r.field("Music", "tempo"));
  const std::string channels = r.field("Music", "channels");
  int n = 0;
  // n stays 0 when the text does not begin with a number, as with "(none)", and the check below
  // then fails. A text of "4" asks for channels[0] to channels[3].
  std::from_chars(channels.data(), channels.data() + channels.size(), n);
  bool volumes = n > 0;
  // Stops at the first channel without a number; a missing one reads "(none)", which is not a
  // plain number.
  for (int i = 0; volumes && i < n; ++i) volumes = isPlainNumber(r.field("Music", "channels[" + std::to_string(i) + "]"));
  check(c, "every channel's volume", volumes,
        std::to_string(n) + " channels, channels[0] " + r.field("Music", "channels[0]"));
  const std::string depth = r.field("Flags", "depth");
  check(c, "and its Flags", hasSection(r, "Flags") && depth == "0", depth);
}

}  // namespace

bool musicScene(InspectorScene& scene, const KLUPlatform& platform, float chromeHeight, Checks* c) {
  std::vector<uint8_t> bytes;
  PackageResult result;
  const bool packed = packSample(kMusicSample, bytes, result);
  check(c, "Arcade/Depths packaged (the bytes of Package as .kelto)", packed,
        packed ? std::to_string(result.fileCount) + " files" : result.error);
  // A failed packing short-circuits the run, so an unpacked sample gives two failed checks: one
  // with the packer's error, one for the run.
  if (!packed || !scene.openAndRun(bytes, kMusicSample, platform, chromeHeight)) {
    check(c, "Depths runs and pauses", false);
    return false;
  }
  const uint64_t music = scene.findOutlinerRow("music");
  check(c, "the Outliner lists its \"music\" entity", music != 0);
  // Selected before the reading, which would otherwise show some other selection.
  klu_game_select(scene.session->game, music);
  const InspectorReading live = scene.readInspector();
  // Set-up ends here, with the music selected and no seek made, so a render shows the frame at
  // which the game paused.
  if (c == nullptr) return music != 0;
  musicChecks(c, live);
  // With a frame count of 90 this seeks to frame 85.
  klu_game_seek(scene.session->game, int(klu_game_frame_count(scene.session->game)) - 5);
  const InspectorReading past = scene.readInspector();
  const std::string beat = past.field("Music", "beat");
  check(c, "five frames back: the music's own values, the playhead at the live frame only",
        beat == "At the live frame only" && past.field("Music", "channels") == "(none)" &&
            past.field("Music", "name") == kQuotedAsset,
        beat);
  // Ends the look back before the scene is returned: -1 stands in place of a frame number, and the
  // step lets the workspace advance.
  klu_game_seek(scene.session->game, -1);
  scene.step();
  // True whatever the checks said; their outcome is in the record.
  return true;
}

bool gridmapScene(InspectorScene& scene, const KLUPlatform& platform, float chromeHeight, Checks* c) {
  const bool running = openPlatformer(scene, platform, chromeHeight);
  check(c, "the Platformer runs and pauses", running);
  if (!running) return false;
  const uint64_t level = scene.findOutlinerRow("level");
  check(c, "the Outliner lists its \"level\" map", level != 0);
  KLUGame* game = scene.session->game;
  // Used when the game has no picture yet or its scene width is 0.
  int width = 320, height = 180;
  if (const KLUGamePicture* picture = klu_game_picture(game); picture != nullptr && picture->sceneWidth != 0) {
    width = int(picture->sceneWidth);
    height = int(picture->sceneHeight);
  }
  InspectorReading kept;
  bool found = false;
  // The scan starts two rows above the height, so a smaller picture would start it at a negative
  // row.
  if (height >= 3) {
    const float x = float(width) * 0.5f + 0.5f;
    // Probes the middle column upwards from the bottom, every third row. A height of 180 gives
    // 178, 175 and so on to 4 and 1; the half added to each coordinate aims at a pixel's centre.
    for (int row = height - 2;; row -= 3) {
      // Another entity at the point gives another id, and the scan moves on. The Inspector is read
      // right after the hit, while it shows the cell just picked.
      if (klu_game_pick(game, x, float(row) + 0.5f) == level) {
        kept = scene.readInspector();
        const std::string tile = kept.field("GridMap", "tile");
        // A hit on the map is not enough: "None" is a cell without a tile, "(none)" a field the
        // Inspector does not show.
        found = tile != "None" && tile != "(none)";
      }
      // Tested after the probe, so the lowest row number reached is 1 to 3 and never negative.
      // `kept` holds the reading of the last hit, which is the one with a tile when the scan
      // succeeds.
      if (row < 4 || found) break;
    }
  }
  check(c, "a click on the ground picks the map (no sprite there)", found && klu_game_selected_entity(game) == level);
  if (c == nullptr) return found;
  check(c, "the Inspector has a GridMap section", hasSection(kept, "GridMap"), joinWithCommas(kept.sections));
  const std::string rows = kept.field("GridMap", "rows"), columns = kept.field("GridMap", "columns");
  const std::string size = kept.field("GridMap", "size"), image = kept.field("GridMap", "image");
  check(c, "rows, columns, size, image",
        isPlainNumber(rows) && isPlainNumber(columns) && startsWith(size, "(") && image == "ground",
        rows + " x " + columns + ", " + size + ", " + image);
  const std::string tiles = kept.field("GridMap", "tiles");
  check(c, "tiles set, wrap, active",
        isPlainNumber(tiles) && kept.field("GridMap", "wrap_x") == "False" && kept.field("GridMap", "active") == "True",
        tiles + " tiles");
  const std::string cell = kept.field("GridMap", "cell"), tile = kept.field("GridMap", "tile");
  const std::string tag = kept.field("GridMap", "tag");
  check(c, "the cell clicked, its tile and its tag",
        startsWith(cell, "(") && startsWith(tile, "(") && isPlainNumber(tag) && tag != "0",
        "cell " + cell + ", tile " + tile + ", tag " + tag);
  return found;
}

bool flagsScene(InspectorScene& scene, const KLUPlatform& platform, float chromeHeight, Checks* c) {
  if (!openPlatformer(scene, platform, chromeHeight)) {
    check(c, "the Platformer runs and pauses", false);
    return false;
  }
  const uint64_t hero = scene.findOutlinerRow("hero");
  klu_game_select(scene.session->game, hero);
  const InspectorReading r = scene.readInspector();
  // Set-up only needs the hero's row; the Inspector's heading is left to the checks.
  if (c == nullptr) return hero != 0;
  check(c, "the Outliner lists \"hero\"; the Inspector follows it", hero != 0 && r.heading == "hero", r.heading);
  check(c, "the Inspector has a Flags section", hasSection(r, "Flags"), joinWithCommas(r.sections));
  const std::string depth = r.field("Flags", "depth"), visible = r.field("Flags", "visible");
  const std::string shown = r.field("Flags", "world_visible");
  check(c, "depth 1 (a child of the level), visible, world_visible",
        depth == "1" && visible == "True" && shown == "True", depth + " " + visible + " " + shown);
  const std::string tag = r.field("Body", "tag"), mask = r.field("Body", "mask"), size = r.field("Body", "size");
  // The size is compared as the exact text shown, with its brackets and the space after the comma.
  check(c, "its Body: tag 0, the mask's tags, size", tag == "0" && startsWith(mask, "(") && size == "(12, 16)",
        tag + " " + mask + " " + size);
  return true;
}

}  // namespace klshell
