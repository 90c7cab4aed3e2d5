// The Help pane: Back, Forward, Contents and the search field above a
// scrolling page that shows the contents, a help page, search results or the
// project's Read Me. Its history is a HelpHistory; its page is laid out into
// items, link targets and anchors that its draw step paints.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "ui/help/doc_store.h"
#include "ui/help/help_history.h"
#include "ui/help/page_layout.h"
#include "ui/view/view.h"

struct KLUGame;

namespace klu::help {

// The element actions of the toolbar (links use kActionOpenLink).
enum HelpAction : int {
  kHelpBack = 1,
  kHelpForward = 2,
  kHelpContents = 3,
  kHelpSearch = 4,
  kHelpClearSearch = 5,
  kHelpCancelSearch = 7,
};

class HelpView : public View {
 public:
  HelpView();

  void layout() override;
  void draw(double time) override;
  bool wantsFrame() override;
  bool onInput(const KLUEvent* event) override;
  bool onAction(const Element& element, int how) override;
  void onTextInput(const char* text, int how) override;
  void pasteText(const char* text, unsigned length) override { onText(text, length); }
  const char* title() override;
  const KLUImage* texture(unsigned id) override;

  // The live text of the open native search field.
  void onText(const char* text, unsigned length);
  void openLink(std::string_view link);
  std::string currentPath() const { return help::currentPath(history.location); }
  bool step(int direction);
  void setSearchText(std::string_view text);
  // Fills the Read Me page from the file's text (pictures from the game) and shows it.
  void showReadme(std::string_view text, KLUGame* game);

  // Index of the link under the pointer or focus, -1 for none; `block` says it is a whole row.
  int hoveredLink(bool* block) const;
  void drawItems(CommandBuffer* list, int hovered, bool block);

  uint32_t addText(std::string_view text);

  HelpHistory history;
  // Where the maker can be reached, for the contents' footer; an entry
  // without its text is left out (no address is built in).
  std::string contactAddress, socialHandle, socialLink;
  std::vector<LaidItem> items;
  std::string textPool;
  std::vector<std::string> linkTargets;
  std::unordered_map<std::string, float> anchors;
  int32_t seenGeneration = 0;
  int32_t layoutCount = 0;
  float toolbarHeight = 40;
  std::vector<PictureEntry> pictures;
  uint32_t nextPictureId = 1;
  std::unordered_map<std::string, float> measureCache;
  HelpPage readMe;
  std::map<std::string, HelpBytes> readMePictures;
  int32_t readMeRevision = 0;
  uint8_t compactToolbar = 0;

 protected:
  void markChanged() {
    relayout = 1;
    redraw = 1;
  }
  void layoutToolbar();
  void openSearchField(const Element& element);
  void closeExpandedSearch();
  void drawToolbar(CommandBuffer* list);
  // Lays out again at once and keeps the scroll offset within the new content.
  void relayoutNow();
};

}  // namespace klu::help
