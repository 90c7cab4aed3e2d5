// Merging typing and deletion runs, and keeping the stacks within their
// bounds so that what is left can still be undone in order.
#include "ui/code/undo_history.h"

#include <utility>

namespace klu::code {
namespace {

size_t editBytes(const TextEdit& edit) { return edit.removed.size() + edit.inserted.size(); }

size_t groupBytes(const UndoGroup& group) {
  size_t bytes = 0;
  for (const TextEdit& edit : group.edits) bytes += editBytes(edit);
  return bytes;
}

bool joinsRun(EditKind kind) { return kind == EditKind::Typing || kind == EditKind::Deleting; }

}  // namespace

// Returns the newest group to continue, or a new one pushed after the redo steps are dropped. The
// reference points into undoStack, so it holds only until that vector changes.
UndoGroup& UndoHistory::openGroup(EditKind kind, int32_t anchorOffset, int32_t caretOffset, bool mergeable) {
  // A group reopened while steps wait to be redone would change the text
  // those steps were recorded against, so it only joins with nothing to redo.
  if (mergeable && !undoStack.empty() && redoStack.empty() && undoStack.back().kind == kind) {
    UndoGroup& newest = undoStack.back();
    // A run continues only from exactly where the last group left caret and anchor; moving the
    // caret in between starts a new undo step.
    const bool run = joinsRun(kind) && !breakMerge && caretOffset == newest.caretAfter &&
                     anchorOffset == newest.anchorAfter;
    // Picker changes join by kind alone, wherever the caret is.
    if (kind == EditKind::Picker || run) {
      groupOpen = true;
      return newest;
    }
  }
  clearRedo();
  UndoGroup group;
  group.kind = kind;
  group.anchorBefore = anchorOffset;
  group.caretBefore = caretOffset;
  undoStack.push_back(std::move(group));
  if (undoStack.size() > kMaxUndoGroups) {
    // The bytes are subtracted while the group still exists, or heldBytes_ would drift above the
    // text really held.
    heldBytes_ -= groupBytes(undoStack.front());
    undoStack.erase(undoStack.begin());
  }
  groupOpen = true;
  breakMerge = false;
  return undoStack.back();
}

void UndoHistory::record(TextEdit edit) {
  if (!groupOpen || undoStack.empty()) return;
  heldBytes_ += editBytes(edit);
  std::vector<TextEdit>& edits = undoStack.back().edits;
  if (!edits.empty()) {
    TextEdit& last = edits.back();
    // Text typed right behind the last insertion extends it: "ab" at 5 ends at 7, so "c" at 7
    // makes "abc" at 5.
    if (edit.removed.empty() && last.removed.empty() &&
        int64_t(last.offset) + int64_t(last.inserted.size()) == int64_t(edit.offset)) {
      last.inserted += edit.inserted;
      dropOldestWhileOver();
      return;
    }
    if (edit.inserted.empty() && last.inserted.empty() && !edit.removed.empty()) {
      // Backspacing: removing one byte at 4 after one at 5 moves the start to 4 and puts the new
      // byte in front.
      if (int64_t(edit.offset) + int64_t(edit.removed.size()) == int64_t(last.offset)) {
        last.offset = edit.offset;
        last.removed.insert(0, edit.removed);
        dropOldestWhileOver();
        return;
      }
      // Forward deletion: the following text has slid to the same offset, so its bytes go behind.
      if (edit.offset == last.offset) {
        last.removed += edit.removed;
        dropOldestWhileOver();
        return;
      }
    }
  }
  edits.push_back(std::move(edit));
  dropOldestWhileOver();
}

void UndoHistory::closeGroup(int32_t anchorOffset, int32_t caretOffset) {
  if (!groupOpen) return;
  groupOpen = false;
  if (undoStack.empty()) return;
  UndoGroup& group = undoStack.back();
  // A group that recorded nothing would be an undo step without effect.
  if (group.edits.empty()) {
    undoStack.pop_back();
    return;
  }
  group.anchorAfter = anchorOffset;
  group.caretAfter = caretOffset;
  if (!joinsRun(group.kind)) breakMerge = true;
}

UndoGroup UndoHistory::popUndo() {
  UndoGroup group = std::move(undoStack.back());
  undoStack.pop_back();
  heldBytes_ -= groupBytes(group);
  // Typing after an undo must not extend whichever group is now on top.
  breakMerge = true;
  return group;
}

UndoGroup UndoHistory::popRedo() {
  UndoGroup group = std::move(redoStack.back());
  redoStack.pop_back();
  heldBytes_ -= groupBytes(group);
  breakMerge = true;
  return group;
}

void UndoHistory::pushUndo(UndoGroup group) {
  // Adds back what the pop subtracted, so moving a group between stacks leaves the total
  // unchanged.
  heldBytes_ += groupBytes(group);
  undoStack.push_back(std::move(group));
}

void UndoHistory::pushRedo(UndoGroup group) {
  heldBytes_ += groupBytes(group);
  redoStack.push_back(std::move(group));
}

void UndoHistory::clear() {
  undoStack.clear();
  redoStack.clear();
  heldBytes_ = 0;
  groupOpen = false;
  breakMerge = true;
}

void UndoHistory::clearRedo() {
  for (const UndoGroup& group : redoStack) heldBytes_ -= groupBytes(group);
  redoStack.clear();
}

void UndoHistory::dropOldestWhileOver() {
  // Redo steps are newer than every undo step; the oldest undo step goes
  // first, and the newest (possibly open) group always stays.
  size_t drop = 0;
  size_t bytes = heldBytes_;
  // Sums first and erases once, so the vector shifts its elements a single time.
  while (bytes > byteLimit && drop + 1 < undoStack.size()) {
    bytes -= groupBytes(undoStack[drop]);
    ++drop;
  }
  if (drop == 0) return;
  undoStack.erase(undoStack.begin(), undoStack.begin() + std::ptrdiff_t(drop));
  heldBytes_ = bytes;
}

}  // namespace klu::code
