// The code editor's undo and redo: edits in document byte offsets, gathered
// into groups that one undo takes back. Runs of typing and of deleting join
// into one growing edit; the history keeps at most 1000 groups and a bounded
// number of bytes, dropping the oldest first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace klu::code {

enum class EditKind : uint8_t {
  Command = 0,
  Typing = 1,
  Deleting = 2,
  Composition = 3,
  Picker = 4,
};

struct TextEdit {
  int32_t offset = 0;    // document byte offset where the change starts
  std::string removed;   // the bytes taken out
  std::string inserted;  // the bytes put in, line breaks as LF
};

struct UndoGroup {
  std::vector<TextEdit> edits;  // in the order they were made
  int32_t anchorBefore = 0;
  int32_t caretBefore = 0;
  int32_t anchorAfter = 0;
  int32_t caretAfter = 0;
  EditKind kind = EditKind::Command;
};

inline constexpr size_t kMaxUndoGroups = 1000;
// The text kept by both stacks; past it the oldest undo steps go, never the
// newest one, however large.
inline constexpr size_t kMaxUndoBytes = size_t(64) << 20;

class UndoHistory {
 public:
  std::vector<UndoGroup> undoStack;  // oldest first
  std::vector<UndoGroup> redoStack;  // the last is the next to redo
  bool groupOpen = false;
  bool breakMerge = true;
  size_t byteLimit = kMaxUndoBytes;

  UndoGroup& openGroup(EditKind kind, int32_t anchorOffset, int32_t caretOffset, bool mergeable);
  void record(TextEdit edit);
  void closeGroup(int32_t anchorOffset, int32_t caretOffset);

  // Both called only on a stack that is not empty.
  UndoGroup popUndo();
  UndoGroup popRedo();
  void pushUndo(UndoGroup group);
  void pushRedo(UndoGroup group);

  void clear();
  void clearRedo();

  // Bytes of edit text held by both stacks.
  size_t heldBytes() const { return heldBytes_; }

 private:
  void dropOldestWhileOver();

  size_t heldBytes_ = 0;
};

}  // namespace klu::code
