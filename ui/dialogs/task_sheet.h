// The core's drawn dialogs: a card over the dimmed window with a title, an
// icon, an instruction and its text, an area the person can open and close
// (release notes, details), a check box, a progress bar and a row of
// buttons. The shell fills it, shows it without waiting, and reads back the
// button pressed and the check box once the sheet has an answer.
#pragma once

#include <string>
#include <vector>

#include "ui/view/view.h"

namespace klu {

class TaskSheet : public View {
 public:
  enum Icon : int { kNoIcon = 0, kInformation = 1, kWarning = 2, kError = 3 };
  enum Bar : int { kNoBar = 0, kDeterminate = 1, kMarquee = 2 };
  // Escape and closing the sheet answer with this button, as a dialog's Cancel does.
  static constexpr int kCancelButton = 2;

  struct Button {
    int id;
    std::string label;
  };
  struct Spec {
    int icon = kNoIcon;
    std::string title;
    std::string instruction;
    std::string content;
    std::string expanded;  // empty: no area to open
    std::string expandLabel, collapseLabel;
    bool startExpanded = false;
    std::string verification;  // empty: no check box
    bool checked = false;
    bool cancellable = true;
    int bar = kNoBar;
    std::vector<Button> buttons;  // the first is the default
  };

  void set(const Spec& spec);
  const Spec& spec() const { return spec_; }
  // The determinate bar's fill, 0 to 1000.
  void setProgress(int permille);
  // Answers as if that button were pressed; nothing once answered.
  void press(int button);

  int answer() const { return answer_; }  // 0 while the sheet waits
  bool checked() const { return checked_; }
  bool expandedNow() const { return expanded_; }
  int progress() const { return progress_; }
  const Rect& card() const { return card_; }

  float sheetHeight() override { return card_.bottom - card_.top; }
  void layout() override;
  void draw(double time) override;
  bool wantsFrame() override { return spec_.bar == kMarquee && answer_ == 0; }
  bool onInput(const KLUEvent* event) override;
  bool onAction(const Element& element, int how) override;
  const char* title() override { return spec_.title.c_str(); }

 private:
  struct Line {
    unsigned role, colour;
    float x, y;  // baseline
    std::string text;
  };
  float addText(float x0, float x1, float y, unsigned role, unsigned colour, const std::string& text,
                unsigned maxLines);
  int addElement(int parent, int kind, const std::string& id, const std::string& label, Rect r, int command);

  Spec spec_;
  int answer_ = 0;
  bool checked_ = false;
  bool expanded_ = false;
  int progress_ = 0;
  Rect card_{0, 0, 0, 0};
  Rect bar_{0, 0, 0, 0};
  Rect iconBox_{0, 0, 0, 0};
  std::vector<Line> lines_;
  std::vector<int> buttonElements_;
  int checkElement_ = -1, expandElement_ = -1;
};

}  // namespace klu
