// The files pane: the project's files as rows under collapsible sections,
// opening a file on a click, its context menu with open, rename, duplicate,
// delete and copy name, and undo and redo through the asset registry.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/files/files_rows.h"
#include "ui/view/view.h"

namespace klu {

enum FilesCommand : int {
  kFilesOpen = 1,
  kFilesRename = 2,
  kFilesDuplicate = 3,
  kFilesDelete = 4,
  kFilesDeleteConfirmed = 5,
  kFilesCopyName = 6,
  kFilesImport = 7,
  kFilesShowPage = 8,
  kFilesRemoveMechanic = 9,
  kFilesEditCopy = 10,
  kFilesShowInPack = 11,
  kFilesShowCredits = 12,
  kFilesEditAsText = 13,
  kFilesDraw = 14,
  kFilesReplaceWith = 15,
  kFilesOtherStyle = 16,
  kFilesRenameThings = 17,
  kFilesKeepNames = 18,
  kFilesReadMeLanguage = 100,
};

enum FilesRole : int { kFilesRoleSection = 1, kFilesRoleFile = 2, kFilesRoleDownload = 3, kFilesRoleAddMechanic = 4 };

class FilesView : public View {
 public:
  void layout() override;
  void draw(double time) override;
  bool wantsFrame() override;
  bool onInput(const KLUEvent* event) override;
  bool onAction(const Element& element, int action) override;
  void onMenuCommand(int command) override;
  void onTextInput(const char* text, int how) override;
  const char* title() override;
  int commandState(const char* command, const char** reason) override;
  void setProject(game::Session* session) override;
  game::Session* project() override { return session; }

  // Rebuilds the rows when what they were built from moved; true when it did.
  bool catchUp();
  const FilesRow* findRow(const std::string& path) const;
  const FilesRow* findMechanicRow(const std::string& path) const;
  void openContextMenu(const std::string& path, float x, float y);
  void beginRename(const std::string& path, const std::string& initial);
  void askRenameThings(const std::string& newPath, const std::string& oldName, const std::string& newName, int count,
                       float x, float y);
  // Edit a Copy… of a pack file: other files are copied at once, pictures
  // open in the sprite editor with its Edit a Copy sheet offered.
  void editCopy(const std::string& path);
  // The path rows are shown selected by: the followed file, else `selected`.
  std::string referencePath() const;
  // The C interface's edit functions: action 0 undo, 1 redo; with `state`, what can be done.
  static bool editAction(View* view, int action, int* state);

  game::Session* session = nullptr;
  std::vector<FilesRow> rows;
  std::vector<std::string> collapsed;
  std::string selected;
  uint32_t seenRevision = 0;
  uint32_t seenFocus = 0;
  std::vector<std::string> readMes;
  uint32_t seenLanguage = 0;
  std::string menuTarget;
  std::string renameTarget;
  std::string renameNote;
  std::string thingsOld, thingsNew;
  uint64_t thingsMark = 0;

 private:
  void activateRow(const FilesRow& row);
  // Selects and follows the file and asks the shell to show it.
  void showFile(const std::string& path);
  bool isReadMeTarget(const std::string& path) const;
  void deleteTarget(bool confirmed);
  void confirmDelete();
  void finishRename(const std::string& target, const std::string& text, int how);
  const Element* rowElement(const std::string& path) const;
  void drawRows(CommandBuffer* list);
};

}  // namespace klu
