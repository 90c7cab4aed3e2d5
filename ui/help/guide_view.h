// The Guide pane: a short list of steps that teaches the tool inside the
// person's own project. Each step has a condition that the view tests
// against the workspace, the project's files and the running game, ticking
// steps off by itself. The guide is the project's "guide.json" or the
// built-in "First Steps"; its progress is a small JSON record the shell keeps.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/markdown/markdown.h"
#include "ui/help/help_view.h"

namespace klu {

struct GuideStep {
  std::string title;
  std::string text;
  std::string done;  // the condition
  std::vector<MarkdownBlock> blocks;
  std::vector<std::string> links;
};

// The element actions of the Guide (links keep help::kActionOpenLink).
enum GuideAction : int { kGuideStepRow = 100, kGuidePrevious = 101, kGuideNext = 102, kGuideClose = 103 };

class GuideView : public help::HelpView {
 public:
  GuideView();

  void layout() override;
  void draw(double time) override;
  bool wantsFrame() override;
  bool onAction(const Element& element, int how) override;
  const char* title() override;
  void setProject(game::Session* session) override;
  game::Session* project() override { return session; }

  void loadBuiltIn();
  bool readGuide(const char* text, int length);
  void reloadFromProject();
  void checkSteps();
  bool stepDone(unsigned index, bool ran, bool editRun, bool paused, bool opened);
  bool testValue(const std::string& expression);
  std::string summaryText() const;
  std::string progressJson() const;
  void restoreProgress(const char* json, int length);
  void startAt(unsigned count);
  float layoutEndCard(float x, float right, float y);
  void keepCurrentVisible();

  std::string title_, next;
  std::vector<GuideStep> steps;
  std::vector<bool> done;
  unsigned current = 0;
  uint32_t loadedRevision = 0;
  std::string cachedText;
  game::Session* session = nullptr;
  uint32_t seenRuns = 0, seenPauses = 0, seenRevision = 0, seenFileChanges = 0;
  uint8_t editedSinceRun = 0, baselinesTaken = 0;
  std::vector<std::string> setBaselines;
  std::vector<std::vector<uint8_t>> drewBaselines;
  uint32_t lastFrame = 0;
  float doneIconX = 0, doneIconY = 0, doneIconRadius = 0;
  int lastShownStep = -1;
  uint8_t lastShownDone = 0;
  float cardTop = 0, cardBottom = 0, buttonsTop = 0, buttonsBottom = 0;

 private:
  void takeBaselines();
  bool setConditionMet(unsigned index);
  void layoutButtons(float tx, float right, float& y);
  void drawRows(CommandBuffer* list);
};

}  // namespace klu
