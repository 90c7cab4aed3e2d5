/*
 * Opens a project in a headless session, plays it for a moment, pauses it, and reads the
 * debugger's panes through their accessibility nodes. The scene's clock drives everything, and
 * each reading first steps the session so that the panes reflect the latest state. A caller runs
 * the game first, may then look up an Outliner row by its label, and reads the Inspector into a
 * plain record of sections and fields.
 */
#include "shells/desktop/selftest/inspector/paused_debug_session.h"

#include <charconv>
#include <cstring>

#include "shells/desktop/base/resources.h"
#include "shells/desktop/session/session_project.h"
#include "shells/platform/processes/process_facts.h"
#include "ui/c_interface/workspace/klu_chrome.h"
#include "ui/c_interface/game/klu_game_run.h"
#include "ui/c_interface/klu_views.h"

namespace klshell {
namespace {

constexpr int kOutlinerKind = 4, kInspectorKind = 5;
constexpr int kRoleGroup = 2, kRoleText = 16, kRoleHeading = 17;
// One update of about three seconds of play: 1/30 s and a millionth.
constexpr double kUpdateStep = 1.0 / 30.0 + 0.000001;
constexpr const char kRowPrefix[] = "outliner.row.";
constexpr const char kFieldPrefix[] = "inspector.field.";

// A pane of the right kind that is not shown does not count, so callers must expect null.
KLUView* shownView(ProjectSession& session, int viewKind) {
  for (const PaneInfo& pane : session.panes())
    if (pane.viewKind == viewKind && pane.shown) return pane.view;
  return nullptr;
}

// Null counts as no match, so a node without a key can be passed in directly.
bool startsWith(const char* text, const char* prefix) {
  return text != nullptr && std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

}  // namespace

// "(none)" means that there is no such field, while an empty string means a field without a value.
std::string InspectorReading::field(const std::string& section, const std::string& name) const {
  const auto found = fields.find(section + "/" + name);
  return found == fields.end() ? "(none)" : found->second;
}

InspectorScene::InspectorScene() = default;
InspectorScene::~InspectorScene() = default;

// The clock moves on even without a session, and it is not turned back, so times handed to the
// session keep rising.
void InspectorScene::step() {
  clock += 0.05;
  if (session) session->tick(clock);
}

bool InspectorScene::openAndRun(const std::vector<uint8_t>& package, const std::string& name,
                                const KLUPlatform& platform, float chromeHeight) {
  std::unique_ptr<ProjectSession> opened = ProjectSession::open(package, "", name, nullptr, &platform);
  session = std::move(opened);
  if (!session) return false;
  klu_chrome_resize(session->workspace, 1600, chromeHeight);
  klu_chrome_set_system_dark(session->workspace, 1);
  session->runWorkspaceCommand("workspace.debug");
  session->tick(clock);
  session->runWorkspaceCommand("run.run");
  // The game is updated directly here, 90 times about 1/30 s; the session itself ticks again only
  // after the pause, in step().
  for (int i = 0; i < 90; ++i) {
    clock += kUpdateStep;
    klu_game_update(session->game, clock);
  }
  klu_game_set_paused(session->game, 1);
  step();
  return klu_game_state(session->game) == 2;
}

// Looks for the label among the nodes and scrolls until it turns up. It scrolls one way until the
// first row stops changing, then the other way, and gives up when that end is reached too or after
// 400 passes. 0 means not found.
uint64_t InspectorScene::findOutlinerRow(const std::string& label) {
  step();
  if (!session) return 0;
  KLUView* outliner = shownView(*session, kOutlinerKind);
  if (outliner == nullptr) return 0;
  float amount = -120;
  int unchanged = 0;
  std::string previousFirst;
  for (int pass = 0; pass < 400; ++pass) {
    const int count = klu_view_access_build(outliner);
    std::string first;
    for (int i = 0; i < count; ++i) {
      KLUAccessNode node{};
      if (!klu_view_access_node(outliner, unsigned(i), &node) || !startsWith(node.idText, kRowPrefix)) continue;
      if (first.empty()) first = node.idText;
      if (node.label != nullptr && label == node.label) {
        // The key ends in the row's handle: outliner.row.42 gives 42. Digits that do not parse
        // leave 0, the same as not found.
        const char* digits = node.idText + std::strlen(kRowPrefix);
        uint64_t handle = 0;
        std::from_chars(digits, digits + std::strlen(digits), handle);
        return handle;
      }
    }
    // One unchanged pass is tolerated; the second in a row counts as the end of the list. It turns
    // the scrolling round, or stops the search if that was done already.
    if (first != previousFirst) {
      unchanged = 0;
    } else if (unchanged == 0) {
      unchanged = 1;
    } else if (amount > 0) {
      return 0;  // the list moves in neither direction
    } else {
      amount = 120;
      unchanged = 0;
    }
    previousFirst = first;
    KLUEvent scroll{};
    scroll.type = 4;
    scroll.time = clock;
    scroll.x = 100;
    scroll.y = 300;
    scroll.dy = amount;
    klu_view_event(outliner, &scroll);
    // Lets the session take in the scroll before the nodes are built again.
    step();
  }
  return 0;
}

// Gives an empty reading without a session or a shown Inspector. The heading is the last one met,
// and sections keep the order of the nodes.
InspectorReading InspectorScene::readInspector() {
  step();
  InspectorReading reading;
  KLUView* inspector = session ? shownView(*session, kInspectorKind) : nullptr;
  if (inspector == nullptr) return reading;
  const int count = klu_view_access_build(inspector);
  if (count <= 0) return reading;
  // Labels are kept by node index, so that a field can look up its parent's; a node that could not
  // be read leaves an empty one.
  std::vector<std::string> labels(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    KLUAccessNode node{};
    if (!klu_view_access_node(inspector, unsigned(i), &node)) continue;
    labels[size_t(i)] = node.label ? node.label : "";
    if (node.role == kRoleHeading) {
      reading.heading = labels[size_t(i)];
    } else if (node.role == kRoleGroup) {
      reading.sections.push_back(labels[size_t(i)]);
    } else if (node.role == kRoleText && node.parent >= 0 && node.parent < i && startsWith(node.idText, kFieldPrefix)) {
      // The parent has to come earlier, or its label would not be stored yet. A text Volume under
      // the group Music is filed as Music/Volume, the key that field() builds.
      reading.fields[labels[size_t(node.parent)] + "/" + labels[size_t(i)]] = node.value ? node.value : "";
    }
  }
  return reading;
}

// Looks at the characters alone, not at their order: -1.5 passes, while an empty text, 1e5 and +3
// do not.
bool isPlainNumber(const std::string& text) {
  if (text.empty()) return false;
  for (char c : text)
    if (!((c >= '0' && c <= '9') || c == '-' || c == '.')) return false;
  return true;
}

std::string arcadeSampleFolder(const std::string& sample) {
  return absolutePath(resourcesFolder() + "/..") + "/Arcade/" + sample;
}

}  // namespace klshell
