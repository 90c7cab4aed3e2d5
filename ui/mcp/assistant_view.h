// The assistant pane: what AI apps do in the open project, one block per app
// with its name and state, its latest activity lines, the changes waiting
// for the person's decision (Accept, Reject), the rejected ones, and the
// changes it made (Revert each). The host fills the app records and takes
// the action texts the person's presses queue; the pane changes nothing itself.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/view/view.h"

namespace klu {

struct AssistantStep {
  std::string text;
  uint8_t muted = 0;
  int marked = 0;
};

struct AssistantProposal {
  uint32_t number = 0;
  std::string summary;
  std::string state;  // "waiting", "rejected", anything else shows nothing
  double time = 0;    // seconds since 1970 UTC
  uint8_t stale = 0;
};

struct AssistantChange {
  uint32_t number = 0;
  std::string description;
  double time = 0;
  uint8_t reverted = 0;
  uint8_t personsRevert = 0;
  uint32_t takenBack = 0;
};

struct AssistantApp {
  uint32_t id = 0;
  std::string clientId;
  std::string state;  // "working", "stopped", "gone"
  std::vector<AssistantStep> steps;
  std::vector<AssistantChange> changes;
  std::vector<AssistantProposal> proposals;
};

// The assistant's own colour, outside the theme (RGBA).
inline constexpr uint32_t kAssistantLight = 0x1F4FB8FF, kAssistantDark = 0xA9C3FFFF;

class AssistantView : public View {
 public:
  void layout() override;
  void draw(double time) override;
  bool onAction(const Element& element, int how) override;
  const char* title() override;

  std::vector<AssistantApp> apps;
  std::vector<std::string> actions;  // "stop:<app>", "revert:<app>:<n>", "accept:<app>:<n>", "reject:<app>:<n>"
  std::vector<uint64_t> shownProposals;

  struct Item {
    enum Kind : uint8_t { kText, kDot, kCard, kButton, kRule, kSeparator };
    Kind kind = kText;
    int role = 0;  // a text role 0-7, or kStrong
    int colour = 0;  // 0 primary, 1 secondary, 2 tertiary, 3 the assistant's
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // a text's x, baseline and right limit (0: none)
    std::string text;
    int element = -1, style = 0;
  };
  static constexpr int kStrong = 100;
  std::vector<Item> items;

 private:
  struct Card {
    uint64_t key;
    float top, bottom;
  };
  std::vector<Card> lastCards_;  // the waiting cards of the last layout
  float addWrappedText(float x0, float x1, float y, int role, int colour, const std::string& text, unsigned maxLines = 32);
  float addButton(float right, float y, int style, const char* visible, const std::string& label, int parent,
                  const std::string& id, int action, int tag);
  size_t addCard(float top, float right, int colour);
  float addCardTime(float inner, float top, double seconds, std::string* text);
  void addText(int role, int colour, float x, float baseline, float right, const std::string& text);
  int addElement(int parent, int kind, const std::string& id, const std::string& label, Rect r, int action, int tag);
  void layoutApp(size_t index, float& y, std::vector<Card>& cards);
  float layoutProposal(const AssistantApp& app, size_t index, const AssistantProposal& p, int parent, float y,
                       std::vector<Card>& cards);
  float layoutChange(size_t index, const AssistantChange& c, int parent, float y);
  float lineLine(int role) const;
  float ascentOf(int role) const;
  uint32_t colourOf(int kind) const;
};

// "%02d:%02d" of the time's hours and minutes, local (UTC when the clock is deterministic).
std::string assistantClock(double seconds);

}  // namespace klu
