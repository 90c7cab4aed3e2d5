// The time-travel debugger for AI apps: which session a source names and
// which kept frame the arguments ask for, and the tools game_state,
// read_world, read_entity and read_console. Reading never moves the
// person's game; each source remembers the frame read last.
#include <algorithm>
#include <cmath>

#include "project/inspection/log_json.h"
#include "project/inspection/shown_frame.h"
#include "project/inspection/value_json.h"
#include "project/session/session.h"
#include "support/json/json_fragments.h"
#include "ui/mcp/debugger_support.h"
#include "ui/mcp/tool_support.h"

namespace klu::mcp {

namespace {

// Used when a call gives no limit; readWorld clamps a given one to between 1 and kMostWorldLimit.
constexpr int kDefaultWorldLimit = 50;
constexpr int kMostWorldLimit = 200;
// readConsole goes on counting matches past this cap, so the answer can say how many were left
// out.
constexpr size_t kMostConsoleLines = 500;

const char* const kSourceNames = "source: \"game\", \"run\" or \"previous_run\"";

// Any value other than 1, 2 or 3 reads as stopped.
const char* runStateName(int32_t state) {
  if (state == 1) return "running";
  if (state == 2) return "paused";
  if (state == 3) return "error";
  return "stopped";
}

const char* runEndName(uint8_t kind) {
  if (kind == game::kRunOpen) return "running";
  if (kind == game::kRunStopped) return "stopped";
  if (kind == game::kRunEndedByError) return "error";
  return "restarted";
}

}  // namespace

std::string keptJson(const game::Session& session) {
  uint32_t first = 0, last = 0;
  session.keptRange(&first, &last);
  std::string object = "{";
  appendNumberField(object, "first", first);
  appendNumberField(object, "last", last);
  return closeObject(object);
}

// The string is the JSON literal null, placed unquoted by gameState, so a run that hasn't happened
// still has its field.
std::string runSummaryJson(const game::Session* session) {
  if (!session) return "null";
  std::string object = "{";
  appendNumberField(object, "frames", session->currentFrame());
  appendField(object, "kept", keptJson(*session));
  return closeObject(object);
}

// The range starts out as 0 to 0, which could also be a real range holding just frame 0, so the
// test is whether a World is kept for the last frame. Null is accepted, and the callers here rely
// on that.
bool hasRun(const game::Session* session) {
  if (!session) return false;
  uint32_t first = 0, last = 0;
  session->keptRange(&first, &last);
  return session->keptWorld(last) != nullptr;
}

uint32_t personShownFrame(const game::Session& session) {
  return session.shownFrame() == game::kLiveFrame ? session.currentFrame() : session.shownFrame();
}

// Cuts toward zero, so 2.9 gives 2 and -2.9 gives -2. A number written as a string is refused, and
// out is left untouched whenever the result is false.
bool numberArgument(const JsonNode* arguments, const char* name, double* out) {
  const JsonNode* member = argument(arguments, name);
  if (!member || member->type != JsonNode::kNumber) return false;
  *out = std::trunc(member->number);
  return true;
}

// A missing member and one that is no array both give an empty set, the same as an empty array;
// duplicates collapse.
std::set<std::string> stringSet(const JsonNode* arguments, const char* name, bool lower) {
  std::set<std::string> out;
  const JsonNode* items = argument(arguments, name);
  if (!items || items->type != JsonNode::kArray) return out;
  for (const JsonNode* item = items->child; item; item = item->next)
    if (item->type == JsonNode::kString) out.insert(lower ? lowerAscii(nodeText(item)) : nodeText(item));
  return out;
}

void addSourceHeader(std::string& object, const std::string& resolved, uint32_t frame, const game::Session& source,
                     const game::Session* person) {
  appendQuotedField(object, "source", resolved);
  appendNumberField(object, "frame", frame);
  appendField(object, "kept", keptJson(source));
  // Compares the session objects, not the source's name: only in the person's own session does the
  // frame on their screen mean anything beside the frame read.
  if (&source == person) appendNumberField(object, "person_sees", personShownFrame(source));
}

// Turns a source name into a session, or null with the reason in error. resolved is set in both
// cases; it is the name the answers show and the key under which readFrames remembers the last
// frame.
game::Session* Server::sourceSession(const std::string& name, std::string* resolved, std::string* error) {
  std::string chosen = name;
  // Without a name the person's game comes first and the last headless run stands in when the game
  // has no kept frame.
  if (chosen.empty()) chosen = hasRun(session) ? "game" : "run";
  *resolved = chosen;
  if (chosen == "game") {
    if (hasRun(session)) return session;
    *error = "the game hasn't run in Kelto: run it headless (run), then read source \"run\"";
  } else if (chosen == "run") {
    if (hasRun(lastRun.get())) return lastRun.get();
    *error = "no run yet: call run first";
  } else if (chosen == "previous_run") {
    if (hasRun(previousRun.get())) return previousRun.get();
    *error = "no run before the last one: run again after your change";
  } else {
    *error = kSourceNames;
  }
  return nullptr;
}

// Picks the frame by precedence: "frame", then "step" from the frame read last in this source,
// then the fallback. With frame 120 read last, a step of -1 asks for 119. It only reads
// readFrames; the callers store the new frame once they accept it.
bool Server::sourceFrame(game::Session& source, const std::string& resolved, const JsonNode* arguments,
                         uint32_t* frame, std::string* error) {
  uint32_t first = 0, last = 0;
  source.keptRange(&first, &last);
  // In the person's session the default is what they are looking at, which may be a rewound frame;
  // in a run it is the newest kept one.
  const uint32_t fallback = &source == session ? personShownFrame(source) : last;
  double wanted = 0;
  if (!numberArgument(arguments, "frame", &wanted)) {
    double step = 0;
    if (numberArgument(arguments, "step", &step)) {
      const auto read = readFrames.find(resolved);
      // Added as doubles so that going below zero stays visible: frame 3 with step -5 gives -2,
      // where unsigned arithmetic would wrap to a huge frame.
      wanted = double(read != readFrames.end() ? read->second : fallback) + step;
    } else {
      wanted = fallback;
    }
  }
  // The bounds are tested before the cast, as converting a double outside the range of uint32_t is
  // undefined. On success keptWorld is known to be non-null for this frame, and the readers
  // dereference it without asking again.
  if (wanted >= 0 && wanted <= double(UINT32_MAX) && source.keptWorld(uint32_t(wanted))) {
    *frame = uint32_t(wanted);
    return true;
  }
  *error = "frame " + numberText(wanted) + " isn't kept: frames " + std::to_string(first) + " to " +
           std::to_string(last) + " are";
  return false;
}

void Server::readDebugger(std::string* out, const std::string& name, game::Session* person,
                          const JsonNode* arguments, bool* error) {
  // The tools take the person's game from the session member, so it is swapped for the length of
  // the call and put back before the results are handed out. An early return between the two would
  // leave the wrong session in place.
  game::Session* const own = session;
  session = person;
  ToolCall call;
  // Arguments that aren't an object count as none, so the tools fall back to their defaults.
  call.args = arguments && arguments->type == JsonNode::kObject ? arguments : nullptr;
  if (name == "game_state") gameState(call);
  else if (name == "read_world") readWorld(call, false);
  else if (name == "capture_frame") readWorld(call, true);
  else if (name == "read_entity") readEntity(call);
  else if (name == "read_console") readConsole(call);
  else if (name == "world_history") worldHistory(call);
  else if (name == "compare") compareFrames(call);
  else refuse(call, "no such tool: " + name);
  session = own;
  *out = std::move(call.result);
  *error = call.error;
}

void Server::gameState(ToolCall& call) {
  std::string object = "{";
  std::string game = "{";
  if (hasRun(session)) {
    appendQuotedField(game, "state", runStateName(session->runState()));
    appendNumberField(game, "frame", session->currentFrame());
    appendField(game, "kept", keptJson(*session));
    appendNumberField(game, "shown", personShownFrame(*session));
    // Both tests are needed: a seek that landed on the newest frame isn't live but isn't rewound
    // either. At current frame 300, shown 300 gives false and shown 240 gives true.
    const bool rewound = session->shownFrame() != game::kLiveFrame && session->shownFrame() != session->currentFrame();
    appendBoolField(game, "rewound", rewound);
    if (session->selected() != 0) appendQuotedField(game, "picked", entityIdText(session->selected()));
  } else {
    appendQuotedField(game, "state", "not run");
    appendQuotedField(game, "note", "the game hasn't run in Kelto since it opened");
  }
  appendField(object, "game", closeObject(game));
  appendField(object, "run", runSummaryJson(lastRun.get()));
  appendField(object, "previous_run", runSummaryJson(previousRun.get()));
  appendQuotedField(object, "note", "read_world, capture_frame and world_history read these frames; nothing moves the person's game");
  call.result = closeObject(object);
}

// Serves two tools: with pictureOnly it returns the picture alone, otherwise the world with
// optional values and picture.
void Server::readWorld(ToolCall& call, bool pictureOnly) {
  std::string resolved, problem;
  game::Session* source = sourceSession(stringArgument(call.args, "source"), &resolved, &problem);
  uint32_t frame = 0;
  if (!source || !sourceFrame(*source, resolved, call.args, &frame, &problem)) return refuse(call, problem);
  // Stored before any picture is taken, so a later "step" counts from this frame even if the
  // picture fails.
  readFrames[resolved] = frame;
  std::string object = "{";
  addSourceHeader(object, resolved, frame, *source, session);
  const int scale = std::max(0, intArgument(call.args, "scale", 0));
  std::vector<uint32_t> pixels;
  uint32_t width = 0, height = 0;
  if (pictureOnly) {
    // The picture is all that was asked for here, so a failure refuses the call; further down,
    // with "image", the problem text takes the picture's place and the world is still returned.
    if (!picture(*source, frame, scale, &pixels, &width, &height, &problem)) return refuse(call, problem);
    appendField(object, "picture", attachPicture(pixels, width, height, frame, resolved));
    call.result = closeObject(object);
    return;
  }
  WorldFilter filter;
  filter.entities = stringSet(call.args, "entities", false);
  // Component names are lower-cased and entity names are left as given.
  filter.components = stringSet(call.args, "components", true);
  // A limit of 0 becomes 1 and one of 500 becomes 200.
  filter.limit = size_t(std::clamp(intArgument(call.args, "limit", kDefaultWorldLimit), 1, kMostWorldLimit));
  appendField(object, "world", worldJson(*source, *source->keptWorld(frame), int(frame), filter));
  const ValuesOption option = readValuesOption(call.args);
  if (option.wanted) {
    std::vector<std::string> changed;
    const std::string values = valuesJson(*source, frame, option, &changed);
    if (!values.empty()) {
      appendField(object, "values", values);
      appendField(object, "changed", jsonArray(changed));
    }
  }
  if (const JsonNode* image = argument(call.args, "image"); image && image->type == JsonNode::kBool && image->boolean) {
    if (picture(*source, frame, scale, &pixels, &width, &height, &problem))
      appendField(object, "picture", attachPicture(pixels, width, height, frame, resolved));
    else
      appendQuotedField(object, "picture", problem);
  }
  call.result = closeObject(object);
}

void Server::readEntity(ToolCall& call) {
  std::string resolved, problem;
  game::Session* source = sourceSession(stringArgument(call.args, "source"), &resolved, &problem);
  uint32_t frame = 0;
  if (!source || !sourceFrame(*source, resolved, call.args, &frame, &problem)) return refuse(call, problem);
  const std::string text = stringArgument(call.args, "entity");
  const World& world = *source->keptWorld(frame);
  uint64_t entity = 0;
  if (!findEntity(world, text, &entity)) {
    return refuse(call, "no entity " + text + " is alive at frame " + std::to_string(frame),
                  "read_world {\"frame\":" + std::to_string(frame) + "} lists those that are");
  }
  // Stored only once the entity is found, so a failed lookup doesn't shift where the next "step"
  // starts.
  readFrames[resolved] = frame;
  std::string object = "{";
  addSourceHeader(object, resolved, frame, *source, session);
  const DescribedFrame described = describeShownFrame(*source);
  // Frame 0 has no predecessor, and subtracting 1 from it would wrap around.
  const World* before = frame > 0 ? source->keptWorld(frame - 1) : nullptr;
  std::vector<ComponentLine> lines;
  describeEntityComponents(described, world, Entity::fromBits(entity), before, lines, false);
  appendField(object, "entity", entityJson(world, entity, lines));
  // The answer takes one of three forms: a note when there is nothing to compare with, "appeared"
  // when the entity wasn't alive one frame earlier, or a list of changed fields.
  if (!before) {
    appendQuotedField(object, "changed", "the frame before isn't kept");
  } else if (!before->isAlive(Entity::fromBits(entity))) {
    appendBoolField(object, "appeared", true);
  } else {
    const auto now = entityFields(described, world, entity, nullptr);
    const auto then = entityFields(described, *before, entity, nullptr);
    std::vector<std::string> changes;
    // Goes through the fields present now: one without an earlier value is listed without "was",
    // and one that has vanished since the frame before isn't listed.
    for (const auto& field_value : now) {
      const std::string& field = field_value.first;
      const std::string& value = field_value.second;
      const auto was = std::find_if(then.begin(), then.end(), [&](const auto& f) { return f.first == field; });
      if (was != then.end() && was->second == value) continue;
      std::string change = "{";
      appendQuotedField(change, "field", field);
      if (was != then.end()) appendQuotedField(change, "was", was->second);
      appendQuotedField(change, "now", value);
      changes.push_back(closeObject(change));
    }
    appendField(object, "changed", jsonArray(changes));
  }
  call.result = closeObject(object);
}

void Server::readConsole(ToolCall& call) {
  std::string name = stringArgument(call.args, "source");
  // Looks at the run records and not at hasRun, because console lines come from the records and
  // need no kept World.
  if (name.empty()) name = session && !session->runRecords().empty() ? "game" : "run";
  game::Session* source = nullptr;
  if (name == "game") source = session;
  else if (name == "run") source = lastRun.get();
  else if (name == "previous_run") source = previousRun.get();
  else return refuse(call, kSourceNames);
  if (!source || source->runRecords().empty()) {
    if (name == "game")
      return refuse(call, "the game hasn't run in Kelto since it opened",
                    "run it headless (run), then read_console {\"source\":\"run\"}");
    if (name == "run") return refuse(call, "no run yet", "call run first");
    return refuse(call, "no run before the last one", "call run first");
  }
  const std::vector<game::RunRecord>& records = source->runRecords();
  // The newest record is the default; "run" picks another by its number, not by its position in
  // the list.
  const game::RunRecord* record = &records.back();
  if (argument(call.args, "run") && argument(call.args, "run")->type == JsonNode::kNumber) {
    const int number = std::max(0, intArgument(call.args, "run", 0));
    const auto found = std::find_if(records.begin(), records.end(), [&](const auto& r) { return r.number == number; });
    if (found == records.end()) {
      return refuse(call, "run " + std::to_string(number) + " isn't kept: runs " + std::to_string(records.front().number) +
                              " to " + std::to_string(records.back().number) + " are");
    }
    record = &*found;
  }
  const uint32_t since = uint32_t(std::max(0, intArgument(call.args, "since_frame", 0)));
  const std::string levelName = stringArgument(call.args, "level");
  // Sets the lowest level let through: "warning" also lets problems pass, and any other text,
  // including none, lets through lines from level 0 up.
  const int level = levelName == "problem" ? 2 : levelName == "warning" ? 1 : 0;
  std::vector<std::string> lines;
  size_t matched = 0;
  for (const game::ConsoleLine& line : record->lines) {
    // Goes by the later of the two frames, so a line spanning frames 10 to 90 still shows for
    // since_frame 50.
    if (line.level < level || std::max(line.firstFrame, line.lastFrame) < since) continue;
    ++matched;
    // Keeps the first matches and counts the rest: with 620 matching lines, "shown" is 500 and
    // "matched" is 620.
    if (lines.size() < kMostConsoleLines) lines.push_back(consoleLineJson(line));
  }
  std::string object = "{";
  appendQuotedField(object, "source", name);
  appendNumberField(object, "run", record->number);
  appendQuotedField(object, "state", runEndName(record->endKind));
  if (name == "game") {
    std::vector<std::string> numbers;
    for (const game::RunRecord& r : records) numbers.push_back(std::to_string(r.number));
    appendField(object, "runs", jsonArray(numbers));
  }
  appendField(object, "lines", jsonArray(lines));
  if (lines.size() < matched) {
    appendNumberField(object, "shown", double(lines.size()));
    appendNumberField(object, "matched", double(matched));
  }
  // lastError belongs to the session and not to a record, so it is attached only when the newest
  // run is the one being read.
  if (record == &records.back() && source->lastError().set)
    appendField(object, "error", scriptErrorJson(source->lastError()));
  call.result = closeObject(object);
}

}  // namespace klu::mcp
