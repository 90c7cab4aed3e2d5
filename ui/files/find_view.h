// The Find in Project pane: the query and replacement fields, Match Case and
// Whole Words, Replace All and the summary over the list of results (files
// with their matching lines, then the matching file names).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/files/find_search.h"
#include "ui/view/view.h"

namespace klu {

enum FindRole : int {
  kFindRoleQuery = 1,
  kFindRoleReplacement = 2,
  kFindRoleCase = 3,
  kFindRoleWord = 4,
  kFindRoleReplaceAll = 5,
  kFindRoleFile = 6,
  kFindRoleLine = 7,
  kFindRoleName = 8,
};

class FindView : public View {
 public:
  void layout() override;
  void draw(double time) override;
  bool wantsFrame() override;
  bool onAction(const Element& element, int action) override;
  void onTextInput(const char* text, int how) override;
  void pasteText(const char* text, unsigned length) override;
  const char* title() override;
  void setProject(game::Session* session) override;
  game::Session* project() override { return session; }

  uint64_t currentKey() const { return findSearchKey(session, options); }
  void runSearch();
  // Replaces what the results show, as one undoable step; the files changed.
  int replaceAll();
  bool canReplace() const;

  game::Session* session = nullptr;
  FindOptions options;
  std::string replacement;
  FindResults results;
  uint64_t searchKey = 0;
  std::string summary;
  int32_t editing = -1;
  std::vector<std::string> collapsed;
  float headerHeight = 0;
  int32_t summaryLines = 1;
  uint32_t sourceSerial = 0;
  int32_t sourceLine = 0, sourceColumn = 0;
  std::string sourceModule;

 private:
  void drawHeader(CommandBuffer* list);
  void drawList(CommandBuffer* list);
  void drawLine(CommandBuffer* list, const Element& e, const FindLineResult& line);
};

}  // namespace klu
