// The debugger's self-test and renders put a sample game into a known paused
// state in a headless session of the Debug workspace, on a scene clock that
// moves only when they move it, and read the Outliner and the Inspector as a
// screen reader does: through the views' accessibility nodes.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "support/text/text_join.h"
#include "ui/view/platform_record.h"

namespace klshell {

class ProjectSession;

// One reading of the Inspector's nodes.
struct InspectorReading {
  std::map<std::string, std::string> fields;  // "Section/value" to the value shown; a later node replaces
  std::vector<std::string> sections;          // in node order, repeats kept
  std::string heading;                        // the last heading's label

  // The value shown under section/name, "(none)" when the Inspector shows none.
  std::string field(const std::string& section, const std::string& name) const;
};

struct InspectorScene {
  InspectorScene();
  ~InspectorScene();
  InspectorScene(const InspectorScene&) = delete;
  InspectorScene& operator=(const InspectorScene&) = delete;

  std::unique_ptr<ProjectSession> session;
  double clock = 10.0;  // seconds; only moves forward

  // Opens the package in memory, dark, in the Debug workspace, runs it 90 updates and pauses it:
  // whether the game ended up paused.
  bool openAndRun(const std::vector<uint8_t>& package, const std::string& name, const KLUPlatform& platform,
                  float chromeHeight);
  // The Outliner's row with exactly that label, scrolled to wherever it lies; 0 when none.
  uint64_t findOutlinerRow(const std::string& label);
  // The Inspector's heading, sections and values as its nodes give them; empty without an Inspector.
  InspectorReading readInspector();
  // 0.05 s on the scene clock, then the workspace advanced without drawing.
  void step();
};

// Not empty, and only digits, "-" and ".".
bool isPlainNumber(const std::string& text);
// The texts in order with ", " between them.
using klu::joinWithCommas;
// The folder of one of the source tree's arcade samples, which the build puts beside the program.
std::string arcadeSampleFolder(const std::string& sample);

}  // namespace klshell
