// The sign-in sheet (view kind 84): the modal sheet in which a person signs
// in, or makes an account, with a code sent by e-mail. Its three steps (the
// address with the age statement, the six-digit code, changed Terms) follow
// the account's status; it drives the account surface and the age signals
// and tells the shell by a signal request when the person is signed in
// ("signed-in"), too young ("younger") or leaves ("done").
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/view/view.h"

namespace klu {

// The sentence for an account error code ("" for none); the account section shows the same.
const char* signInErrorText(const char* code, bool expired);
bool isPlausibleEmail(const std::string& address);

class SignInView : public View {
 public:
  enum Stage : int { kEmailStep = 0, kCodeStep = 1, kTermsStep = 2 };
  // The shell request kind of the sheet's signals.
  static constexpr int kSignalRequest = 18;
  // The maker's page of the Terms that the age line and the terms step open.
  static constexpr const char* kTermsAddress = "https://kelto.app/terms";

  struct TextRun {
    float x, y, right;
    uint8_t font, colour;
    std::string text;
  };

  std::string gameName;
  std::string email;
  std::string code;
  uint8_t ageTicked = 0, newsTicked = 0;
  uint8_t tickWarning = 0;
  uint8_t badAddress = 0;
  int focusedField = 0;
  uint8_t signalPosted = 0;
  int stage = kEmailStep;
  int seenAccountRevision = 0, seenAgeRevision = 0;
  int shownResendSeconds = -1;
  uint8_t shownMayResend = 0;
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  std::vector<TextRun> runs;
  std::vector<Rect> pills;
  // Where each check row's box sits (its first label line), by tag.
  struct Box {
    int tag;
    float x, y;
  };
  std::vector<Box> boxes;
  // The native text input is open over a field of the sheet.
  bool inputOpen = false;

  float sheetHeight() override { return y1 - y0; }
  void layout() override;
  void draw(double time) override;
  bool wantsFrame() override;
  bool onInput(const KLUEvent* event) override;
  bool onAction(const Element& element, int how) override;
  void onTextInput(const char* text, int how) override;
  // The native field's text while it is typed.
  void pasteText(const char* text, unsigned length) override { onTextChanged(text, length); }
  void onTextChanged(const char* text, unsigned length);
  const char* title() override;
  std::string heading() const;

  void submitEmail();
  void setCode(const char* text, unsigned length, bool force);
  void setGame(const char* name);
  void setEmail(const char* address);

 private:
  // One pass of the layout from `top`; elements and runs only when placing.
  float pass(float top, bool place);
  float textBlock(int font, int colour, const std::string& text, float left, float right, float top, const char* id,
                  bool place);
  float checkRow(int tag, const char* id, const std::string& label, float top, bool checked, bool marks, bool place);
  float errorLine(float y, bool place);
  int addElement(int kind, const char* id, const std::string& label, Rect r, int tag, uint32_t flags = 0);
  void signal(const char* word);
  void followAccount();
  bool mayResend() const;
  int resendSeconds() const;
  std::string errorSentence() const;
  void drawCodeField(class Painter& p, const Element& e);
  // The element of the e-mail field (1) or the code field (2); null for any other.
  const Element* fieldElement(int field) const;
  int root_ = -1;
};

}  // namespace klu
