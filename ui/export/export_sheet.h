// The Export and Share sheet: the person picks a web build, a desktop build
// or a share link, starts it, watches it and acts on the result. The sheet
// builds and uploads nothing: it posts the person's choices to the shell as
// action requests ("web", "windows", "share", "reveal", "copy-link",
// "open-link", "share-link", "done"), and the shell reports back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/view/view.h"

namespace klu {

class ExportSheet : public View {
 public:
  enum Mode : int32_t { kWeb = 0, kDesktop = 1, kShare = 2 };
  enum Status : int32_t { kIdle = 0, kBuilding = 1, kBuilt = 2, kFailed = 3, kUploading = 4, kLinkReady = 5 };

  int32_t mode = kWeb;
  uint8_t shareOffered = 0;
  uint8_t linkCopied = 0;
  int32_t status = kIdle;
  std::string statusText;
  std::string gameName;

  // The mode rule every path that sets the mode follows.
  void applyMode(int requested);
  void setStatus(unsigned status, const char* text);
  void setShare(bool offer);

  float sheetHeight() override { return card.bottom - card.top; }
  void layout() override;
  void draw(double time) override;
  bool onInput(const KLUEvent* event) override;
  bool onAction(const Element& element, int how) override;
  const char* title() override;

  // Texts as the sheet shows them now (translated).
  const char* description() const;
  const char* startLabel() const;
  std::string footer() const;

  Rect card{0, 0, 0, 0};

 private:
  struct Line {
    float x, y;  // baseline
    unsigned role, colour;
    std::string text;
  };
  std::vector<Line> lines_;
  float pickerTop_ = 0, fileTop_ = 0, fileHeight_ = 0, linkTop_ = 0, linkHeight_ = 0, statusTop_ = 0;
  float statusHeight_ = 0;
  void pass(float top, bool addElements, float* end);
  float wrapped(const std::string& text, unsigned role, float x, float right, float y, unsigned colour, bool keep);
  void start();
};

}  // namespace klu
