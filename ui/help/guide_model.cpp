// The Guide's model: reading a guide document, finding the project's guide,
// testing the steps' conditions and the progress record.
#include <cmath>

#include "engine/world/world.h"
#include "project/session/session.h"
#include "support/arena.h"
#include "support/fnv1a.h"
#include "support/json/json_escape.h"
#include "support/json/json_node.h"
#include "support/l10n/l10n.h"
#include "support/markdown/markdown_text.h"
#include "ui/help/guide_conditions.h"
#include "ui/help/guide_view.h"
#include "ui/workspace/chrome.h"

namespace klu {

namespace {

using help::helpText;

// title and text are English and are translated when the guide is built. done is a condition that
// stepDone compares literally, so it must stay untranslated.
struct BuiltInStep {
  const char* title;
  const char* done;
  const char* text;
};

// The last step has no condition, so checkSteps completes it once it becomes current.
constexpr BuiltInStep kFirstSteps[] = {
    {"Run your game", "run", "Press **Run**. Your game starts in the Preview, and the arrow keys move the hero."},
    {"Change a number", "edit-run",
     "In `main`, change `SPEED = 2` to `SPEED = 4`, then press **Run** again. The hero walks faster."},
    {"Stop on a frame", "pause",
     "Press **Pause** in the Preview. The game holds still on one frame, and the Debug workspace looks inside it."},
    {"Read about spawn", "",
     "Everything in a game comes from [world.spawn()](/reference/kelto/world/spawn). Its page says what it takes."},
};

void appendQuoted(std::string& out, std::string_view text) {
  quoteJson(text, JsonQuoteStyle::compact, [&out](const char* bytes, size_t count) { out.append(bytes, count); });
}

bool startsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// Empty text skips the lookup and stays empty.
std::string localised(const char* text) { return text[0] != '\0' ? helpText(text) : std::string(); }

const std::vector<uint8_t>* projectFile(game::Session* session, const std::string& path) {
  return session != nullptr ? session->fileBytes(path) : nullptr;
}

// A missing file and an empty one both give empty text, so callers need no separate case for
// either.
std::string fileText(game::Session* session, const std::string& path) {
  const std::vector<uint8_t>* bytes = projectFile(session, path);
  return bytes != nullptr ? std::string(bytes->begin(), bytes->end()) : std::string();
}

// The number of entities holding the component of that name in the world.
double componentCount(const World& world, const std::string& name) {
  // Conditions name a component by text, so the pools are searched by name. An unknown name counts
  // as 0, which means "count(Coin)==0" also holds when no such pool exists.
  for (const auto& entry : world.pools())
    if (entry.second.name() == name) return double(entry.second.size());
  return 0;
}

}  // namespace

// Writes the built-in steps as a guide document and hands it to readGuide, so built-in and project
// guides take the same path and get the same reset of progress.
void GuideView::loadBuiltIn() {
  std::string doc = "{\"title\":";
  appendQuoted(doc, localised("First Steps"));
  doc += ",\"steps\":[";
  for (const BuiltInStep& step : kFirstSteps) {
    // Only a finished step ends in "}", so the first one, which follows "[", gets no comma.
    if (doc.back() == '}') doc += ',';
    doc += "{\"title\":";
    appendQuoted(doc, localised(step.title));
    doc += ",\"text\":";
    appendQuoted(doc, localised(step.text));
    doc += ",\"done\":";
    appendQuoted(doc, step.done);
    doc += '}';
  }
  doc += "]}";
  readGuide(doc.data(), int(doc.size()));
}

// Replaces the guide only after the root and a "steps" array with at least one element have been
// found. Until then nothing is touched, so a false result leaves the steps and their progress as
// they were.
bool GuideView::readGuide(const char* text, int length) {
  if (text == nullptr || length < 0) return false;
  Arena arena(0x8000);
  const JsonNode* root = json_node_parse(text, length, &arena);
  if (root == nullptr || root->type != JsonNode::kObject) return false;
  const JsonNode* list = json_node_member(root, "steps");
  if (list == nullptr || list->type != JsonNode::kArray || list->child == nullptr) return false;
  // Returns a copy, because the parsed nodes belong to an arena that ends with this call. A
  // missing key and a value that is not a string both read as empty.
  auto stringOf = [](const JsonNode* object, const char* key) {
    const JsonNode* value = json_node_member(object, key);
    return value != nullptr && value->type == JsonNode::kString ? std::string(value->text) : std::string();
  };
  const JsonNode* titleNode = json_node_member(root, "title");
  title_ = titleNode != nullptr && titleNode->type == JsonNode::kString ? localised(titleNode->text)
                                                                          : std::string(helpText("Guide"));
  next = localised(stringOf(root, "next").c_str());
  steps.clear();
  for (const JsonNode* item = list->child; item != nullptr; item = item->next) {
    GuideStep step;
    // Elements that are no objects read as steps with every key absent.
    if (item->type == JsonNode::kObject) {
      step.title = localised(stringOf(item, "title").c_str());
      step.text = localised(stringOf(item, "text").c_str());
      step.done = stringOf(item, "done");
    }
    // The text is parsed once here, and layout works from the stored blocks.
    MarkdownDocument parsed = parseMarkdown(step.text);
    step.blocks = std::move(parsed.blocks);
    step.links = std::move(parsed.links);
    steps.push_back(std::move(step));
  }
  // done must stay as long as steps, since other methods index both with the same number. Old
  // progress and baselines belong to steps that no longer exist, so both start over.
  done.assign(steps.size(), false);
  current = 0;
  baselinesTaken = 0;
  markChanged();
  return true;
}

// Setting the same session again returns early and keeps the progress.
void GuideView::setProject(game::Session* s) {
  if (s == session) return;
  session = s;
  loadedRevision = 0;
  // Without this, a new project whose guide.json has the same text would carry on with the old
  // project's progress.
  cachedText.clear();
  baselinesTaken = 0;
  markChanged();
}

// Filters twice: an unchanged revision ends the call at once, and an unchanged guide text ends it
// after the lookup. An edit to another file moves the revision but must not reset the progress.
void GuideView::reloadFromProject() {
  if (session == nullptr || session->revision() == loadedRevision) return;
  loadedRevision = session->revision();
  if (const std::vector<uint8_t>* bytes = session->fileBytes("guide.json")) {
    std::string text(bytes->begin(), bytes->end());
    if (text == cachedText) return;
    // The text is remembered even when readGuide rejects it; the previous guide then stays, and
    // the same text is not parsed again at the next revision.
    cachedText = std::move(text);
    readGuide(cachedText.data(), int(cachedText.size()));
    return;
  }
  cachedText.clear();
  // Loading the built-in guide again would clear its progress, so its title is used to tell that
  // it is already shown.
  if (title_ != helpText("First Steps")) loadBuiltIn();
}

// Records the counters, values and pictures as they are now, so that nothing done earlier
// completes a step. focusContext must be set; checkSteps tests that before calling.
void GuideView::takeBaselines() {
  baselinesTaken = 1;
  seenRuns = focusContext->runsStarted;
  seenPauses = focusContext->runPauses;
  seenFileChanges = focusContext->fileCounter;
  seenRevision = session != nullptr ? session->revision() : 0;
  editedSinceRun = 0;
  // Both lists have one place per step, so a step's index finds its baseline; places for other
  // kinds of condition stay empty.
  setBaselines.assign(steps.size(), std::string());
  drewBaselines.assign(steps.size(), std::vector<uint8_t>());
  for (size_t i = 0; i < steps.size(); ++i) {
    const std::string& condition = steps[i].done;
    if (startsWith(condition, "set:")) {
      std::string left, op, module, global;
      double number = 0;
      // Skips "set:". From "set:level.GRAVITY>9" the left part is "level.GRAVITY", which leads to
      // GRAVITY in level.py.
      splitComparison(std::string_view(condition).substr(4), left, op, number);
      moduleForGlobal(left, module, global);
      setBaselines[i] = assignedValueText(fileText(session, module), global);
    } else if (startsWith(condition, "drew:")) {
      if (const std::vector<uint8_t>* bytes = projectFile(session, condition.substr(5))) drewBaselines[i] = *bytes;
    }
  }
}

// Compares the counters with those of the previous call, stores the new ones and then tests every
// open step, not just the current one. A step further down can therefore be completed ahead of its
// turn.
void GuideView::checkSteps() {
  if (focusContext == nullptr) return;
  const uint32_t revision = session != nullptr ? session->revision() : 0;
  // The first call after a reset only takes baselines, since there is nothing yet to compare with.
  if (!baselinesTaken) {
    takeBaselines();
    return;
  }
  const bool revisionMoved = revision != seenRevision;
  // Counts an edit from an earlier call as well as one seen in this call, so an edit and a run
  // between two frames still belong together.
  const bool edited = revisionMoved || editedSinceRun;
  if (revisionMoved) editedSinceRun = 1;
  const bool ran = focusContext->runsStarted != seenRuns;
  // Comes after edited is taken, so this run still sees the edit while the next one does not.
  // After an edit, the first run gives editRun true and a second run without a new edit gives
  // false.
  if (ran) editedSinceRun = 0;
  const bool editRun = ran && edited;
  const bool paused = focusContext->runPauses != seenPauses;
  const bool opened = focusContext->fileCounter != seenFileChanges;
  // Storing the counters makes each run, pause or file change count in one call only.
  seenRuns = focusContext->runsStarted;
  seenPauses = focusContext->runPauses;
  seenFileChanges = focusContext->fileCounter;
  seenRevision = revision;
  if (session != nullptr) lastFrame = session->currentFrame();
  for (unsigned i = 0; i < steps.size(); ++i) {
    // A step that is done is not tested again, so changing the value back later does not reopen
    // it.
    if (done[i] || !stepDone(i, ran, editRun, paused, opened)) continue;
    done[i] = true;
    redraw = 1;
  }
  // The last step shows Close in place of Next, so a last step without a condition has no button
  // to complete it and is done on arrival.
  if (!steps.empty() && current == steps.size() - 1 && steps[current].done.empty() && !done[current]) {
    done[current] = true;
    redraw = 1;
  }
}

// Expects a "set:" condition, since it cuts off four characters unchecked. The value must have
// changed from its baseline as well as pass the comparison.
bool GuideView::setConditionMet(unsigned index) {
  std::string left, op, module, global;
  double number = 0;
  splitComparison(std::string_view(steps[index].done).substr(4), left, op, number);
  moduleForGlobal(left, module, global);
  const std::string value = assignedValueText(fileText(session, module), global);
  // With "set:SPEED>=4" and a baseline of "5", the step stays open at 5 and is met once the script
  // says 6. An empty value means the script did not parse or does not assign the name.
  if (value.empty() || (index < setBaselines.size() && value == setBaselines[index])) return false;
  // Without an operator any new value will do.
  if (op.empty()) return true;
  char* end = nullptr;
  const double read = std::strtod(value.c_str(), &end);
  // When strtod reads nothing, end stays at the start; a quoted string therefore fails instead of
  // comparing as 0.
  return end != value.c_str() && compareNumbers(read, op, number);
}

// Tells whether the condition holds right now; the four flags are events found by checkSteps. An
// empty or unknown condition gives false, and empty ones are completed by checkSteps or the Next
// button instead.
bool GuideView::stepDone(unsigned index, bool ran, bool editRun, bool paused, bool opened) {
  if (index >= steps.size()) return false;
  const std::string& condition = steps[index].done;
  if (condition == "run") return ran;
  if (condition == "edit-run") return editRun;
  if (condition == "pause") return paused;
  // Checked only on a run, so an edit counts once the game has been started with it, and the
  // script is not parsed at every call.
  if (ran && startsWith(condition, "set:") && setConditionMet(index)) return true;
  if (session != nullptr && startsWith(condition, "value:") && testValue(condition.substr(6))) return true;
  if (session != nullptr && startsWith(condition, "drew:")) {
    const std::vector<uint8_t>* bytes = session->fileBytes(condition.substr(5));
    // A picture that was missing or empty when the baselines were taken has nothing to differ
    // from, so its step stays open.
    if (bytes != nullptr && index < drewBaselines.size() && !drewBaselines[index].empty() &&
        *bytes != drewBaselines[index])
      return true;
  }
  if (opened && startsWith(condition, "open:") && focusContext != nullptr) {
    const std::string file = focusContext->file, target = condition.substr(5);
    // Both names lose ".py", so "open:level" matches the file level.py.
    if (file == target || stripPyExtension(file) == stripPyExtension(target)) return true;
  }
  return false;
}

// Understands three left sides: "count(Name)", a module's global such as "main.SPEED", and an
// entity's "x" or "y". A condition without an operator is false, as is one whose name leads
// nowhere.
bool GuideView::testValue(const std::string& expression) {
  if (session == nullptr || session->runState() != 1) return false;
  const World* world = session->shownWorld();
  if (world == nullptr) return false;
  std::string left, op;
  double number = 0;
  splitComparison(expression, left, op, number);
  if (op.empty()) return false;
  double value = 0;
  // The fixed parts take 7 characters, so a longer text has a name inside. "count(Coin)" has 11,
  // and 11 - 7 = 4 characters from index 6 give "Coin".
  if (left.size() > 7 && startsWith(left, "count(") && left.back() == ')') {
    value = componentCount(*world, left.substr(6, left.size() - 7));
  } else {
    const size_t dot = left.find('.');
    if (dot == std::string::npos || dot + 1 == left.size()) return false;
    const std::string a = left.substr(0, dot), b = left.substr(dot + 1);
    // A script file of that name wins over an entity of the same name, even when reading the
    // global fails.
    if (session->fileBytes(a + ".py") != nullptr) {
      if (!session->readGlobal(left, &value)) return false;
    } else {
      const Entity e = world->findByName(a);
      // Index 0 is taken as no entity found, and the capacity test keeps transform within the
      // world's range.
      if (e.index == 0 || e.index >= world->capacity() || (b != "x" && b != "y")) return false;
      const Transform& t = world->transform(e.index);
      value = b == "x" ? double(t.x) : double(t.y);
    }
  }
  return compareNumbers(value, op, number);
}

// Names the first open step, or gives the count and the guide's closing text when none is open.
// The result is Markdown, which layoutEndCard parses.
std::string GuideView::summaryText() const {
  char text[512];
  for (size_t i = 0; i < done.size() && i < steps.size(); ++i) {
    if (done[i]) continue;
    char label[64];
    const L10nArg n{"n", true, "", int64_t(i + 1)};
    l10n_format(label, sizeof label, helpText("Step {n}"), &n, 1);
    // For index 1 this gives a link with the target "#step-2", the numbering from 1 that onAction
    // turns back into an index.
    const std::string link = "[" + std::string(label) + "](#step-" + std::to_string(i + 1) + ")";
    const L10nArg step{"step", false, link.c_str(), 0};
    l10n_format(text, sizeof text, helpText("{step} is still open."), &step, 1);
    return text;
  }
  // The lookup key is the hash of the singular English form, so the two texts must change
  // together.
  const char* form = l10n_lookup_plural(fnv1a64("You did {count} step."), "You did {count} step.",
                                        "You did all {count} steps.", steps.size());
  const L10nArg count{"count", true, "", int64_t(steps.size())};
  l10n_format(text, sizeof text, form, &count, 1);
  std::string summary = text;
  if (!next.empty()) summary += " " + next;
  return summary;
}

// Stores done steps as a list of indexes counted from 0, along with the title's slug, by which
// restoreProgress recognises the guide.
std::string GuideView::progressJson() const {
  std::string out = "{\"current\":" + std::to_string(current) + ",\"done\":[";
  bool first = true;
  for (size_t i = 0; i < done.size(); ++i) {
    if (!done[i]) continue;
    if (!first) out += ',';
    out += std::to_string(i);
    first = false;
  }
  // The anchor form holds no quote, backslash or control byte.
  out += "],\"guide\":\"" + markdownSlug(title_) + "\"}";
  return out;
}

// Takes over a record written by progressJson. It must be called after the guide is loaded,
// because readGuide clears the progress and the record is checked against the present title and
// steps.
void GuideView::restoreProgress(const char* json, int length) {
  if (json == nullptr || length < 0) return;
  Arena arena(4096);
  const JsonNode* root = json_node_parse(json, length, &arena);
  if (root == nullptr || root->type != JsonNode::kObject) return;
  const JsonNode* guide = json_node_member(root, "guide");
  // A record of another guide is ignored. One without a guide name is accepted.
  if (guide != nullptr && guide->type == JsonNode::kString && guide->text[0] != '\0' &&
      markdownSlug(title_) != guide->text)
    return;
  // Starts from nothing done, so steps absent from the record become open again. Indexes outside
  // the present steps are skipped.
  done.assign(steps.size(), false);
  const JsonNode* list = json_node_member(root, "done");
  if (list != nullptr && list->type == JsonNode::kArray)
    for (const JsonNode* item = list->child; item != nullptr; item = item->next)
      if (item->type == JsonNode::kNumber && item->number >= 0 && item->number < double(steps.size()))
        done[size_t(item->number)] = true;
  const JsonNode* at = json_node_member(root, "current");
  // A missing or outlying position falls back to the first step.
  current = at != nullptr && at->type == JsonNode::kNumber && at->number >= 0 && at->number < double(steps.size())
                ? unsigned(at->number)
                : 0;
  markChanged();
}

// Opens the step with index count and marks those before it done: with four steps, startAt(2)
// completes the first two and shows the third. A count with no step of that index leaves the
// progress alone.
void GuideView::startAt(unsigned count) {
  // Reloading later would clear the progress set below, so it has to happen now.
  reloadFromProject();
  if (steps.empty()) loadBuiltIn();
  if (count >= steps.size()) return;
  done.resize(steps.size(), false);
  for (unsigned i = 0; i < count; ++i) done[i] = true;
  current = count;
  markChanged();
}

// Looks for the changes that draw and checkSteps react to, but stores nothing, so asking does not
// use up an event.
bool GuideView::wantsFrame() {
  if (session != nullptr && session->revision() != loadedRevision) return true;
  // A running game asks for frames here only while an open step waits for a "value:" condition, as
  // the others do not depend on the world's state.
  if (session != nullptr && session->runState() == 1 && session->currentFrame() != lastFrame) {
    for (size_t i = 0; i < done.size() && i < steps.size(); ++i)
      if (!done[i] && startsWith(steps[i].done, "value:")) return true;
  }
  if (focusContext != nullptr &&
      (focusContext->runsStarted != seenRuns || focusContext->runPauses != seenPauses ||
       focusContext->fileCounter != seenFileChanges || (session != nullptr && session->revision() != seenRevision)))
    return true;
  return false;
}

}  // namespace klu
