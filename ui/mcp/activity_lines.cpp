// Activity lines: each tool call leaves one short line in the person's
// words ("Read main.py", "Checked: 2 problems") with its time, whether it
// was refused and the journal entry it made or extended.
#include <cmath>

#include "project/session/clock.h"
#include "support/arena.h"
#include "support/fnv1a.h"
#include "support/l10n/l10n.h"
#include "ui/mcp/mcp_server.h"
#include "ui/mcp/tool_support.h"

namespace klu::mcp {

namespace {

// The limit handed to l10n_format for a line with a filled placeholder, terminator included. Texts
// without a placeholder don't pass through this buffer.
constexpr unsigned kLineBytes = 400;

// One named value for a template. isNumber decides whether filled passes on the number or leaves
// it at 0, so {name, text} alone makes a text value.
struct Placeholder {
  const char* name;
  std::string text;
  bool isNumber = false;
  double number = 0;
};

// The looked-up text, kept until the language changes.
std::string lookedUp(L10nCachedText& cache, const char* english) {
  // The hash of the English text is the lookup key, so rewording a sentence in lineText also
  // changes the key it is looked up by.
  return l10n_cached_lookup(cache, fnv1a64(english), english);
}

// Fills a template that has a single kind of placeholder. The argument only borrows the name and
// text pointers, which is enough because the value outlives the l10n_format call.
std::string filled(const char* lookedUpTemplate, const Placeholder& value) {
  // A number past what a line can show is shown at the nearest end of the range.
  const double whole = std::trunc(value.number);
  // Converting a double outside the int64_t range is undefined, so both ends are tested just
  // inside 2^63, about 9.22e18. The negated first test also catches NaN, which fails every
  // comparison, and sends it to the low end. That end is INT64_MIN + 1, whose negation still fits.
  // So 3.9 shows as 3 and 1e19 as INT64_MAX.
  const int64_t number = !(whole > -9.2e18) ? INT64_MIN + 1 : whole > 9.2e18 ? INT64_MAX : int64_t(whole);
  L10nArg arg{value.name, value.isNumber, value.text.c_str(), value.isNumber ? number : 0};
  char buffer[kLineBytes];
  l10n_format(buffer, kLineBytes, lookedUpTemplate, &arg, 1);
  return buffer;
}

std::string plural(const char* one, const char* other, double count) {
  const double whole = std::trunc(count);
  const double size = std::fabs(whole);
  // 1.8e19 lies just under 2^64, so the conversion is defined. NaN fails the test and takes
  // UINT64_MAX.
  const uint64_t n = size < 1.8e19 ? uint64_t(size) : UINT64_MAX;
  return filled(l10n_lookup_plural(fnv1a64(one), one, other, n), {"count", {}, true, whole});
}

bool isOneOf(const std::string& tool, std::initializer_list<const char*> names) {
  for (const char* name : names) {
    if (tool == name) return true;
  }
  return false;
}

// The line's text for the call; `result` is the answer's root object or null.
std::string lineText(const std::string& tool, const JsonNode* arguments, const JsonNode* result, bool refused) {
  // Static, so a looked-up text outlives the call. Each cache belongs to one English sentence
  // below; a new sentence needs its own. The plural lines are looked up each time instead.
  static L10nCachedText read, changed, changedRefused, made, project, checkedRefused, noProblems, interface,
      stopped, frame, game, yourGame, followed, compared, settings, setting, storage, mechanics, mechanic, packs,
      pack, copied, changes, tookBack, help, saved, used;
  // The file the call named comes first; the answer's "file" member is used only when the
  // arguments give none.
  std::string file = stringArgument(arguments, "file");
  if (file.empty() && result) file = stringArgument(result, "file");
  const auto number = [&](const char* name, double fallback) {
    return result ? json_node_number(result, name, fallback) : fallback;
  };
  const auto with = [](L10nCachedText& cache, const char* english, const char* name, const std::string& text) {
    return filled(lookedUp(cache, english).c_str(), {name, text});
  };
  const auto withNumber = [](L10nCachedText& cache, const char* english, const char* name, double value) {
    return filled(lookedUp(cache, english).c_str(), {name, {}, true, value});
  };
  if (tool == "read_file") return with(read, "Read {file}", "file", file);
  // A refused write or edit falls through to the next test, which also takes a refused create_file
  // before the "Made" line can claim it. Keep these three tests in this order.
  if (isOneOf(tool, {"write_file", "edit_file"}) && !refused) return with(changed, "Changed {file}", "file", file);
  if (refused && isOneOf(tool, {"write_file", "edit_file", "create_file"}))
    return with(changedRefused, "Changed {file}: refused, nothing changed", "file", file);
  if (tool == "create_file") return with(made, "Made {file}", "file", file);
  if (tool == "read_project") return lookedUp(project, "Read the project");
  if (tool == "check") {
    if (refused) return lookedUp(checkedRefused, "Checked: refused");
    const double errors = number("errors", 0);
    // Truncated in the same way as the number plural shows, so 0.5 reads as no problems and not as
    // "0 problems".
    if (std::trunc(errors) != 0) return plural("Checked: {count} problem", "Checked: {count} problems", errors);
    return lookedUp(noProblems, "Checked: no problems");
  }
  if (tool == "interface")
    return with(interface, "Read the interface of {module}", "module", stringArgument(arguments, "module"));
  if (tool == "run") {
    // The mere presence of "error" means the run stopped. When it isn't an object there is no
    // frame to read, and the line says frame 0.
    const JsonNode* error = result ? json_node_member(result, "error") : nullptr;
    if (error) {
      const double at = error->type == JsonNode::kObject ? json_node_number(error, "frame", 0) : 0;
      return withNumber(stopped, "Ran it on its own: it stopped at frame {frame}", "frame", at);
    }
    return plural("Ran it on its own: {count} frame", "Ran it on its own: {count} frames", number("frames", 0));
  }
  if (isOneOf(tool, {"read_world", "capture_frame"})) {
    // Frame 0 is a real frame, so -1 marks an answer that gives none, and the line then leaves the
    // frame out.
    const double at = number("frame", -1);
    if (at >= 0) return withNumber(frame, "Looked at frame {frame}", "frame", at);
    return lookedUp(game, "Looked at the game");
  }
  if (tool == "game_state") return lookedUp(yourGame, "Looked at your game");
  if (tool == "world_history") return lookedUp(followed, "Followed a value over the frames");
  if (tool == "compare") return lookedUp(compared, "Compared two runs");
  if (tool == "set_project_setting")
    return with(settings, "Changed Project Settings: {key}", "key", stringArgument(arguments, "key"));
  if (tool == "set_mechanic_setting")
    return with(setting, "Changed the setting {name}", "name", stringArgument(arguments, "name"));
  if (tool == "read_storage") return lookedUp(storage, "Read the game\u2019s saved data");
  if (isOneOf(tool, {"list_mechanics", "read_mechanic"})) return lookedUp(mechanics, "Read the mechanics");
  if (tool == "add_mechanic") return with(mechanic, "Added the mechanic {id}", "id", stringArgument(arguments, "id"));
  if (isOneOf(tool, {"list_packs", "read_pack", "read_credits"})) return lookedUp(packs, "Looked at the asset packs");
  if (tool == "add_pack") return with(pack, "Added the pack {id}", "id", stringArgument(arguments, "id"));
  if (tool == "copy_from_pack") return with(copied, "Copied {file} from a pack", "file", file);
  if (tool == "list_changes") return lookedUp(changes, "Read its changes");
  if (tool == "revert_change") {
    const JsonNode* change = argument(arguments, "change");
    // A missing or non-numeric "change" argument is shown as 0.
    const double n = change && change->type == JsonNode::kNumber ? change->number : 0;
    return withNumber(tookBack, "Took back its change {number}", "number", n);
  }
  if (isOneOf(tool, {"rules", "search", "read_doc", "snippet"})) return lookedUp(help, "Read the help");
  if (tool == "save") return lookedUp(saved, "Saved the project");
  // Any tool not matched above is shown under its own name, so a new tool gets a line before it
  // has a sentence here.
  return with(used, "Used {tool}", "tool", tool);
}

}  // namespace

// Parses the answer, words the line with lineText and appends it to the activity list that
// assistantApp later reads. An answer or arguments that aren't JSON objects are treated as absent,
// so the wording falls back to its defaults.
void Server::recordActivity(const std::string& tool, const JsonNode* arguments, const std::string& result,
                            bool refused) {
  // Holds the parsed answer's nodes, so it has to live until lineText has returned. The line keeps
  // its own strings.
  Arena arena(65536);
  const JsonNode* root = json_node_parse_keeping_nul(result.data(), int(result.size()), &arena);
  if (root && root->type != JsonNode::kObject) root = nullptr;
  if (arguments && arguments->type != JsonNode::kObject) arguments = nullptr;
  ActivityLine line;
  line.tool = tool;
  line.text = lineText(tool, arguments, root, refused);
  line.time = clockSeconds();
  line.refused = refused;
  // Names the newest journal entry only if this call touched the journal. 0 means no entry, and
  // assistantApp leaves such a step unmarked.
  line.change = journalChanged && !journal.empty() ? journal.back().number : 0;
  activity.push_back(std::move(line));
  // Drops the oldest 100 lines at once, so the remaining lines are not shifted on every call past
  // the limit. This needs kMaxActivityLines to be at least 99, or there would be fewer than 100 to
  // erase.
  if (activity.size() > kMaxActivityLines) activity.erase(activity.begin(), activity.begin() + 100);
}

}  // namespace klu::mcp
