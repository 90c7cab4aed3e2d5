// The run tool: the project's game played headless in a session of its own
// (a muted copy of the working files) on a simulated clock, with scripted
// keys and mouse by frame. Its answer carries the console, the error that
// stopped it, worlds and pictures of chosen frames; the run is kept for the
// debugger tools as "run", the one before as "previous_run".
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <map>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/input_codes.h"
#include "project/inspection/log_json.h"
#include "project/inspection/shown_frame.h"
#include "project/inspection/value_json.h"
#include "project/session/session.h"
#include "support/json/json_fragments.h"
#include "ui/mcp/debugger_support.h"
#include "ui/mcp/tool_support.h"

namespace klu::mcp {

namespace {

constexpr int kMostFrames = 1800;
// Used twice in the default length: as the least input frame assumed and as the frames played
// after it.
constexpr int kFramesPastInputs = 30;
constexpr size_t kMostCaptures = 6;
constexpr size_t kMostRunConsoleLines = 500;
constexpr size_t kRunWorldLimit = 200;
constexpr double kStartClock = 1000.0;
// One fixed step and a microsecond, so each update normally steps one frame.
constexpr double kClockStep = 0.033334333333333334;
// An update may leave the frame number where it was; after this many tries the loop goes on with
// its next pass.
constexpr int kTriesPerFrame = 8;

// The has flags tell a part that was not mentioned from one set to zero, so an input that gives
// only x leaves y and the button as they were.
struct ScriptedInput {
  std::vector<std::pair<uint16_t, bool>> keys;
  bool hasMouse = false;
  bool hasX = false, hasY = false, hasLeft = false;
  float x = 0, y = 0;
  bool left = false;
};

// Inputs are keyed by the pass of the run loop they come before. The two frame sets are matched
// against the session's own frame number instead, and drop duplicates.
struct RunPlan {
  std::map<int, std::vector<ScriptedInput>> inputs;
  int lastInputFrame = 0;
  int frames = 0;
  std::set<uint32_t> worldFrames;
  std::set<uint32_t> captureFrames;
  WorldFilter filter;
  ValuesOption values;
  int scale = 0;
};

constexpr const char* kInputForm =
    "an input is {\"frame\": 5, \"keys\": {\"right\": true}, \"mouse\": {\"x\": 200, \"y\": 120, \"left\": true}}: "
    "frame, keys and mouse, and a mouse only x, y and left";

// The first member of an object whose key is not among `known`; null when there is none.
const JsonNode* unknownMember(const JsonNode* object, std::initializer_list<std::string_view> known) {
  for (const JsonNode* m = object->child; m; m = m->next) {
    if (std::find(known.begin(), known.end(), std::string_view(m->key, m->keySize)) == known.end()) return m;
  }
  return nullptr;
}

// The refusal of an input's member the run does not know, by name.
bool refuseMember(ToolCall& call, const char* where, const JsonNode* member) {
  refuse(call, std::string(where) + " \"" + std::string(member->key, member->keySize) + "\"", kInputForm);
  return false;
}

// A boolean true or a number other than zero means pressed; a value of another type means
// released.
bool isDown(const JsonNode* value) {
  return (value->type == JsonNode::kBool && value->boolean) || (value->type == JsonNode::kNumber && value->number != 0);
}

// Reads the arguments in the order they are checked; false with the
// refusal in `call`.
bool readPlan(ToolCall& call, RunPlan& plan) {
  if (const JsonNode* inputs = argument(call.args, "inputs")) {
    if (inputs->type != JsonNode::kArray) return refuse(call, "inputs: a list of {frame, keys?, mouse?}"), false;
    for (const JsonNode* item = inputs->child; item; item = item->next) {
      const JsonNode* frameNode = item->type == JsonNode::kObject ? json_node_member(item, "frame") : nullptr;
      // A missing or non-numeric frame becomes -1, so one test refuses it together with frames
      // below 1. Fractions are cut first: 1.9 is frame 1 and 0.9 is refused.
      const double frame = frameNode && frameNode->type == JsonNode::kNumber ? std::trunc(frameNode->number) : -1;
      if (!(frame >= 1)) return refuse(call, "each input needs a frame from 1"), false;
      // A member the run does not know (touches, a right button) would be dropped without a word.
      if (const JsonNode* unknown = unknownMember(item, {"frame", "keys", "mouse"}))
        return refuseMember(call, "inputs: an input has no member", unknown);
      const JsonNode* mouseNode = json_node_member(item, "mouse");
      if (mouseNode && mouseNode->type == JsonNode::kObject) {
        if (const JsonNode* unknown = unknownMember(mouseNode, {"x", "y", "left"}))
          return refuseMember(call, "inputs: a mouse has no member", unknown);
      }
      ScriptedInput input;
      if (const JsonNode* keys = json_node_member(item, "keys"); keys && keys->type == JsonNode::kObject) {
        for (const JsonNode* key = keys->child; key; key = key->next) {
          // Code 0 means the name is not a key, and the whole run is refused rather than played
          // without that key.
          const uint16_t code = kelto_script::input_code(key->key);
          if (code == 0) {
            return refuse(call, std::string("not a key name: ") + key->key,
                          "the names input.down() takes: \"left\", \"space\", \"a\"\xE2\x80\xA6"),
                   false;
          }
          input.keys.emplace_back(code, isDown(key));
        }
      }
      if (const JsonNode* mouse = json_node_member(item, "mouse"); mouse && mouse->type == JsonNode::kObject) {
        input.hasMouse = true;
        // A coordinate that is present but not a number still counts as given, with the value 0.
        if (const JsonNode* x = json_node_member(mouse, "x")) {
          input.hasX = true;
          input.x = x->type == JsonNode::kNumber ? float(x->number) : 0;
        }
        if (const JsonNode* y = json_node_member(mouse, "y")) {
          input.hasY = true;
          input.y = y->type == JsonNode::kNumber ? float(y->number) : 0;
        }
        if (const JsonNode* left = json_node_member(mouse, "left")) {
          input.hasLeft = true;
          input.left = left->type == JsonNode::kBool && left->boolean;
        }
      }
      // Bounded before the cast, as a huge double does not fit an int. The bound of 3600 stays
      // above the longest run on purpose of the check below: an input at 5000 becomes 3600, the
      // default length becomes 3630, and the call is refused. With an explicit length, such an
      // input is simply not reached.
      const int at = frame > kMostFrames * 2.0 ? kMostFrames * 2 : int(frame);
      plan.lastInputFrame = std::max(plan.lastInputFrame, at);
      // Inputs for the same frame are kept in list order and applied in that order, so the later
      // one wins.
      plan.inputs[at].push_back(std::move(input));
    }
  }
  double frames = 0;
  if (argument(call.args, "frames")) {
    const JsonNode* node = argument(call.args, "frames");
    frames = node->type == JsonNode::kNumber ? std::trunc(node->number) : 0;
  } else {
    // Without inputs this gives 60 frames; with the last input at 100 it gives 130. An input at
    // 1770 is the latest that still fits the 1800 limit by default.
    frames = std::max(kFramesPastInputs, plan.lastInputFrame) + kFramesPastInputs;
  }
  if (!(frames >= 1 && frames <= kMostFrames)) return refuse(call, "frames: from 1 to 1800"), false;
  plan.frames = int(frames);
  if (const JsonNode* at = argument(call.args, "world_at"); at && at->type == JsonNode::kArray) {
    // Entries that are not numbers or lie outside 0 to 1800 are skipped without a refusal.
    for (const JsonNode* item = at->child; item; item = item->next)
      if (item->type == JsonNode::kNumber && item->number >= 0 && item->number <= kMostFrames)
        plan.worldFrames.insert(uint32_t(item->number));
  }
  plan.filter.entities = stringSet(call.args, "entities", false);
  plan.filter.limit = kRunWorldLimit;
  plan.values = readValuesOption(call.args);
  if (const JsonNode* capture = argument(call.args, "capture")) {
    if (capture->type != JsonNode::kArray) return refuse(call, "capture: a list of frames, as [30, 90]"), false;
    for (const JsonNode* item = capture->child; item; item = item->next) {
      if (item->type != JsonNode::kNumber || !(item->number >= 0)) continue;
      // Frames beyond the run are kept, because the end of the run answers them with its last
      // frame. The value is bounded first so that the cast stays in range.
      plan.captureFrames.insert(item->number > double(UINT32_MAX) ? UINT32_MAX : uint32_t(item->number));
      // Tested after the insert on a set, so repeats don't count and the seventh different frame
      // is refused.
      if (plan.captureFrames.size() > kMostCaptures)
        return refuse(call, "capture: at most 6 frames a run", "run again for more"), false;
    }
  }
  plan.scale = std::max(0, intArgument(call.args, "scale", 0));
  return true;
}

}  // namespace

// Plays the plan in a new session and writes either the refusal or the answer to `out`. The kept
// runs are replaced only once a run has been played; a refused call leaves them as they are.
void Server::runHeadless(std::string* out, game::Session& work, const JsonNode* arguments, bool* error) {
  ToolCall call;
  call.args = arguments && arguments->type == JsonNode::kObject ? arguments : nullptr;
  RunPlan plan;
  if (!readPlan(call, plan)) {
    *out = std::move(call.result);
    *error = true;
    return;
  }
  auto run = std::make_unique<game::Session>();
  // Copies the bytes of each file, so the run plays the working files as they are now. A path
  // without bytes is skipped.
  for (const std::string& path : work.filePaths()) {
    if (const std::vector<uint8_t>* bytes = work.fileBytes(path)) run->putFile(path, *bytes);
  }
  run->markSilent();
  work.shareFileReaderWith(*run);
  double clock = kStartClock;
  run->start(clock);
  run->update(clock);
  // Taken after the start and the first update, so the wall time limit covers only the frame loop.
  const int64_t began = wallClock();

  std::vector<std::string> worlds, captures;
  std::set<uint32_t> captured;
  // Takes each frame once. A picture that can't be drawn still gets an entry, with the reason
  // under "none", so a failed capture does not end the run.
  auto capture = [&](uint32_t frame) {
    if (!captured.insert(frame).second) return;
    std::vector<uint32_t> pixels;
    uint32_t width = 0, height = 0;
    std::string problem;
    if (picture(*run, frame, plan.scale, &pixels, &width, &height, &problem)) {
      captures.push_back(attachPicture(pixels, width, height, frame, "run"));
    } else {
      std::string none = "{";
      appendNumberField(none, "frame", frame);
      appendQuotedField(none, "none", problem);
      captures.push_back(closeObject(none));
    }
  };
  // The pointer lives outside the loop because a script may change one part at a time. With x 200
  // and y 120 set at frame 5, an input of only x 50 at frame 9 sends 50, 120.
  float pointerX = 0, pointerY = 0;
  bool pointerLeft = false;
  bool stopped = false;
  // Ends early when the session leaves state 1. `i` counts passes and picks the inputs; it need
  // not equal the session's frame number.
  for (int i = 1; i <= plan.frames && run->runState() == 1; ++i) {
    if (const auto inputs = plan.inputs.find(i); inputs != plan.inputs.end()) {
      for (const ScriptedInput& input : inputs->second) {
        // A key is set once and not released here, so it is held until a later input says false.
        for (const auto& [code, down] : input.keys) run->setKey(code, down);
        if (!input.hasMouse) continue;
        if (input.hasX) pointerX = input.x;
        if (input.hasY) pointerY = input.y;
        if (input.hasLeft) pointerLeft = input.left;
        run->setPointer(pointerX, pointerY, pointerLeft ? 1 : 0, true);
      }
    }
    // Inputs are set before the clock moves, so the next step can see them. The clock then
    // advances until the frame number changes, the session leaves its running state or the tries
    // are used up.
    const uint32_t before = run->currentFrame();
    for (int tries = 0; tries < kTriesPerFrame && run->runState() == 1; ++tries) {
      clock += kClockStep;
      run->update(clock);
      if (run->currentFrame() != before) break;
    }
    const uint32_t e = run->currentFrame();
    if (plan.worldFrames.count(e)) {
      if (const World* world = run->shownWorld()) {
        std::string described = worldJson(*run, *world, int(e), plan.filter);
        if (plan.values.wanted) {
          const std::string values = valuesJson(*run, e, plan.values, nullptr);
          // Inserts before the closing brace, so the values become one more member of the finished
          // object.
          if (!values.empty()) described.insert(described.size() - 1, ",\"values\":" + values);
        }
        worlds.push_back(std::move(described));
      }
    }
    if (plan.captureFrames.count(e)) capture(e);
    // Checked after the pass, so its world and picture are already taken when time runs out. An
    // update in progress is not interrupted.
    if (wallClock() - began > kRunWallNanoseconds) {
      stopped = true;
      break;
    }
  }
  // Answers captures past the end with the last frame reached. If the run ends at 120, asking for
  // 300 and 900 gives one picture of 120, as the second is a repeat.
  for (const uint32_t frame : plan.captureFrames)
    if (frame > run->currentFrame()) capture(run->currentFrame());

  std::vector<std::string> console;
  if (!run->runRecords().empty()) {
    // Takes the lines from the front of the newest record, so a longer console loses its end, not
    // its beginning.
    for (const game::ConsoleLine& line : run->runRecords().back().lines) {
      if (console.size() >= kMostRunConsoleLines) break;
      console.push_back(consoleLineJson(line));
    }
  }
  run->stop();
  std::string object = "{";
  // A run that ended early is still ok if it left no error and did not hit the time limit.
  appendBoolField(object, "ok", !run->lastError().set && !stopped);
  appendNumberField(object, "frames", run->currentFrame());
  appendField(object, "console", jsonArray(console));
  if (run->lastError().set) appendField(object, "error", scriptErrorJson(run->lastError()));
  if (stopped) appendQuotedField(object, "stopped", "after 10 seconds of wall time, at the frame said");
  appendField(object, "worlds", jsonArray(worlds));
  if (argument(call.args, "capture")) appendField(object, "captures", jsonArray(captures));
  appendField(object, "kept", keptJson(*run));
  *out = closeObject(object);
  *error = false;

  // The order matters: the last run has to move to its older place before the new one takes over.
  // The answer is built earlier because it still reads through `run`, which is null after the
  // move.
  previousRun = std::move(lastRun);
  lastRun = std::move(run);
  // The marks in `readFrames` go by name, so they move along with the sessions. The old
  // "previous_run" mark is erased first; otherwise it would be left on a different session
  // whenever "run" has no mark to pass on. The new run starts with none.
  readFrames.erase("previous_run");
  if (const auto read = readFrames.find("run"); read != readFrames.end()) {
    readFrames["previous_run"] = read->second;
    readFrames.erase("run");
  }
}

}  // namespace klu::mcp
