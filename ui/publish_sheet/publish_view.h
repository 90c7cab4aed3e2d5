// The Publish sheet (view kind 85): the modal sheet through which a person
// puts the open project on the publishing site, changes, republishes or
// unpublishes it, learns it was taken down and asks for a review, or,
// without an account, makes a 7-day link or exports the game. Its page
// follows the account, the age check and the publish client's state for the
// open project; it speaks to the shell only by requests of kind 17.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/publish/publish_client.h"
#include "ui/view/view.h"

namespace klu {

enum class PublishPage : int { signedOut = 0, younger = 1, form = 2, published = 3, confirmUnpublish = 4, takenDown = 5 };

class PublishView : public View {
 public:
  // The shell request kind of the sheet's words.
  static constexpr int kWordRequest = 17;
  // The element flag of a control whose request is on its way.
  static constexpr uint32_t kBusyFlag = 0x100;

  struct TextRun {
    float x, y;
    std::string text;
    uint8_t font, colour;
    float rightClip;
    uint8_t tint;
  };
  struct Box {
    float x0, y0, x1, y1;
    int kind;
  };

  std::string projectName, sheetTitle, ageLine;
  bool ageBlocked = false;
  int ageRevision = -1, accountRevision = -1, publishRevision = -1;
  bool loaded = false;
  game::Session* session = nullptr;
  int status = 0;
  bool hasPublication = false;
  publish::Publication publication;
  std::string ownError;
  bool requestPending = false, pagePending = false, snapshotKnown = false;
  std::vector<OriginFileChange> changes;
  int linkState = 0;
  publish::ShareLink link;
  PublishPage page = PublishPage::signedOut;
  std::string formTitle, formDescription, formAuthor;
  bool visibilityIsLink = true, showCode = true, allowOpen = true;
  bool formFilled = false, editingDetails = false, ownRequest = false, confirmingUnpublish = false;
  bool linkCopied = false, hasCover = false, authorFieldShown = false;
  int editingField = 0;
  // The publication the form was filled from ("" for none).
  std::string filledFrom;
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  std::vector<TextRun> runs;
  std::vector<Box> boxes;
  int layoutCount = 0;

  ~PublishView() override = default;
  float sheetHeight() override { return y1 - y0; }
  void layout() override;
  void draw(double time) override;
  bool wantsFrame() override;
  bool onInput(const KLUEvent* event) override;
  bool onAction(const Element& element, int how) override;
  void onTextInput(const char* text, int how) override;
  void onTextInputChanged(const char* text, unsigned length) override { onTextChanged(text, length); }
  void pasteText(const char* text, unsigned length) override { onTextChanged(text, length); }
  void onTextChanged(const char* text, unsigned length);
  const char* title() override { return sheetTitle.c_str(); }
  game::Session* project() override { return session; }

  void setGame(game::Session* game);
  void setName(const char* name);
  void refresh();
  void reload();
  void choosePage();
  void fillForm();
  publish::PublishDetails details() const;
  bool busy() const { return requestPending || ownRequest; }

  // Layout pieces shared by the pages; each returns the height it took.
  float textBlock(const std::string& text, int font, int colour, float left, float right, float top, const char* id);
  float fieldRow(int tag, const char* id, const std::string& caption, const std::string& value, float left,
                 float right, float top, const char* counter);
  int addElement(int kind, const char* id, const std::string& label, Rect r, int tag, uint32_t flags = 0);

 private:
  // One layout pass of the page from `top`; elements only when `place` is set. Returns the content's bottom.
  float pass(float top, bool place);
  float signedOutPage(float y, bool place);
  float formPage(float y, bool place, bool wide);
  float publishedPage(float y, bool place);
  float confirmPage(float y, bool place);
  float takenDownPage(float y, bool place);
  float addressBox(const std::string& shown, const char* id, const char* label, float left, float right, float y,
                   bool place);
  float switchRow(int tag, const char* id, const std::string& label, const std::string& hint, bool on,
                  uint32_t flags, int labelColour, const char* badge, float left, float right, float y, bool place);
  float messageRow(float left, float right, float y, const char* id, bool place);
  void post(const char* word, const std::string& data = "");
  void startEditing(int tag);
  std::string game() const;
  float sheetWidth() const;
  bool place_ = false;
  bool wide_ = false;
  int root_ = -1;
};

}  // namespace klu
