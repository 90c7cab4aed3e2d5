/*
 * Plays a mechanic's test scene in a session and reports whether it ran, what it warned about and
 * how one frame looked. runDemo fills a new session with files, decodes the recorded keys and
 * hands both to runSession. The files have to be in the session before runSession starts it. Each
 * frame then goes through the same order: check for a stopped run, take the picture if it is due,
 * apply the keys, step. Required mechanics are looked up in the pack registry, so they must be
 * registered before the demo is put together.
 */
#include "shells/content_packer/demo_run.h"

#include <set>

#include "engine/core/input_codes.h"
#include "project/packs/pack_registry.h"
#include "project/session/run_log.h"
#include "shells/cpu_render/game_renderer.h"
#include "shells/cpu_render/screenshot_requests.h"
#include "support/json/json_reader.h"
#include "support/picture/png_image.h"
#include "ui/c_interface/c_boundary.h"
#include "ui/c_interface/game/klu_game_run.h"

namespace klshell::content {

namespace {

// The closing slash keeps a folder such as `tests/` from matching, and cutting the prefix by its
// length turns `test/main.py` into `main.py`.
constexpr char kTestFolder[] = "test/";
constexpr char kInputs[] = "test/inputs.json";
constexpr int32_t kPictureScale = 2;

// A key may be recorded as true or false or as a number, where 0 is released and anything else is
// held. A value of another type, such as a string, counts as released.
bool heldValue(const JsonValue& value) {
  if (value.type == JsonValue::kBool) return value.boolean != 0;
  return value.type == JsonValue::kNumber && value.number != 0;
}

std::string frameText(uint32_t frame) { return "frame " + std::to_string(frame); }

// Gives an empty vector when the session has no picture or the renderer fails; the mechanic
// builder takes that as a failed demo.
std::vector<uint8_t> picturePng(klu::game::Session& session) {
  KLUGame* game = klu::capi::handle(&session);
  const KLUGamePicture* picture = klu_game_picture(game);
  if (!picture) return {};
  GameRenderer renderer;
  std::vector<uint8_t> rgba;
  int width = 0, height = 0;
  if (!renderer.readPixels(picture, gameImageLookup, game, kPictureScale, &rgba, &width, &height)) return {};
  std::vector<uint8_t> rgb(size_t(width) * size_t(height) * 3);
  // Drops the fourth byte of each pixel, as the encoder takes three: pixel 2 is read from bytes 8
  // to 10 and written to bytes 6 to 8.
  for (size_t i = 0, n = size_t(width) * size_t(height); i < n; ++i)
    for (size_t c = 0; c < 3; ++c) rgb[i * 3 + c] = rgba[i * 4 + c];
  return klu::encodePngRgb(rgb.data(), width, height);
}

// Reads the latest run record only, so a session that was run before does not bring its older
// warnings along.
void collectWarnings(const klu::game::Session& session, DemoRun& out) {
  if (session.runRecords().empty()) return;
  for (const klu::game::ConsoleLine& line : session.runRecords().back().lines)
    if (line.level >= klu::game::kLineWarning) out.warnings.push_back(line.source + ": " + line.text);
}

}  // namespace

std::vector<DemoKeys> readDemoKeys(const std::vector<uint8_t>& json) {
  std::vector<DemoKeys> out;
  JsonValue root;
  if (json.empty() || !klu::parseJsonWhole(reinterpret_cast<const char*>(json.data()), json.size(), root) ||
      root.type != JsonValue::kArray)
    return out;
  for (const JsonValue& item : root.items) {
    if (item.type != JsonValue::kObject) continue;
    DemoKeys frame;
    frame.frame = int32_t(klu::jsonNumber(item, "frame", 0));
    // A missing frame number reads as 0, so such an item is dropped here too.
    if (frame.frame <= 0) continue;
    if (const JsonValue* keys = klu::jsonMember(item, "keys"); keys && keys->type == JsonValue::kObject) {
      for (const JsonMember& key : keys->members) {
        const uint16_t code = kelto_script::input_code(key.key);
        if (code != 0) frame.keys.emplace_back(code, heldValue(key.value));
      }
    }
    out.push_back(std::move(frame));
  }
  return out;
}

bool putDemoFiles(klu::game::Session& session, const klu::mechanics::Mechanic& mechanic) {
  // Checked first, so a mechanic without a demo leaves the session untouched.
  if (!klu::packs::findMechanicFile(mechanic, "test/main.py")) return false;
  const std::string folder = kTestFolder;
  for (const klu::packs::PackFile& file : mechanic.archiveFiles) {
    if (file.name.compare(0, folder.size(), folder) != 0 || file.name == kInputs) continue;
    session.putFile(file.name.substr(folder.size()), file.bytes);
  }
  // The mechanic's own modules and those of the mechanics it requires.
  std::vector<std::string> work{mechanic.id};
  // Ids already handled. Two mechanics that require each other still come to an end: the second
  // visit to an id fails to insert and is skipped.
  std::set<std::string> done;
  while (!work.empty()) {
    const std::string id = work.back();
    work.pop_back();
    // The starting mechanic is taken from the argument, not looked up, so its modules come from
    // the same record as its test files. A required id that is not registered is passed over.
    const klu::mechanics::Mechanic* m = id == mechanic.id ? &mechanic : klu::packs::findMechanic(id);
    if (!m || !done.insert(id).second) continue;
    for (const std::string& path : m->files)
      if (const klu::packs::PackFile* file = klu::packs::findMechanicFile(*m, path)) session.putFile(path, file->bytes);
    work.insert(work.end(), m->requiredMechanics.begin(), m->requiredMechanics.end());
  }
  return true;
}

DemoRun runSession(klu::game::Session& session, const std::vector<DemoKeys>& keys, int32_t frames,
                   int32_t pictureFrame) {
  DemoRun out;
  session.start(1000.0);
  out.sceneWidth = session.sceneWidth();
  out.sceneHeight = session.sceneHeight();
  for (int32_t frame = 1; frame <= frames; ++frame) {
    // Looked at before each step, so an error raised by one step is reported on the next turn, in
    // the form `frame 12: main.py:7: message`.
    if (session.runState() == 3 || session.runState() == 0) {
      const klu::game::RunError& error = session.lastError();
      out.problem = frameText(session.currentFrame()) + ": " + error.file + ":" + std::to_string(error.line) + ": " +
                    error.message;
      collectWarnings(session, out);
      return out;
    }
    // Taken before this frame's keys and step: a picture at frame 10 shows the scene after nine
    // steps.
    if (frame == pictureFrame) out.picture = picturePng(session);
    // The whole list is searched for each frame, so the recording need not be in order, and
    // several items for one frame are applied in list order.
    for (const DemoKeys& recorded : keys)
      if (recorded.frame == frame)
        for (const auto& [code, down] : recorded.keys) session.setKey(code, down);
    // Frame 1 is what the start leaves, so 60 frames take 59 steps.
    if (frame < frames) session.step();
  }
  collectWarnings(session, out);
  // The last step has no further turn of the loop to check it, so its outcome is judged here.
  out.ran = session.runState() == 1;
  if (!out.ran) out.problem = frameText(session.currentFrame()) + ": " + session.lastError().message;
  return out;
}

DemoRun runDemo(const klu::mechanics::Mechanic& mechanic, int32_t frames, int32_t pictureFrame) {
  klu::game::Session session;
  if (!putDemoFiles(session, mechanic)) {
    DemoRun out;
    out.problem = mechanic.id + " has no test/main.py";
    return out;
  }
  const klu::packs::PackFile* inputs = klu::packs::findMechanicFile(mechanic, kInputs);
  return runSession(session, inputs ? readDemoKeys(inputs->bytes) : std::vector<DemoKeys>{}, frames, pictureFrame);
}

}  // namespace klshell::content
