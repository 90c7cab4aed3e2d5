// Random edit sequences over every command and move, applied to the buffer
// and to a plain string model side by side: text, caret and anchor agree
// after every step, and undoing everything returns to the start byte for
// byte while redoing everything returns to the end.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "support/text/utf8.h"
#include "tests/ui/code/text_model.h"
#include "ui/code/text_buffer.h"

namespace {

using klu::code::TextBuffer;
using klu::code::TextPos;
using klu::code::TextRange;
using klu::testing::ModelState;
using klu::testing::TextModel;

// Runs seeded random commands against a TextBuffer and a TextModel and stops at the first
// difference. ModelRun draws a command, applies it to both, and mirrors the buffer's undo history
// as pairs of whole model states, while the buffer keeps edits. A segment has to begin with
// startSegment, go on with step and checkAgreement in turn, and end with unwind, which walks the
// history to both ends. The piece tables supply the text; step takes the first twenty entries of
// kTextPieces as plain typing, so new pieces belong behind those.
const std::vector<std::string> kTextPieces = {
    "a", "b", "x", "_", "1", " ", "  ", "(", ")", "[", "]", "{", "}", ":", ",", "#", "\"", "'", "\\", ".",
    "\xC3\xA9",                          // é
    "\xE4\xB8\xAD",                      // 中
    "\xF0\x9F\x98\x80",                  // an emoji outside the Basic Multilingual Plane
    "e\xCC\x81",                         // e with a combining acute
    "\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7",  // a flag of two regional indicators
    "\n", "return", "pass", "if x:", "    ", "# note", "x = (1, 2)",
};

// Bytes from outside: CR LF, lone CR and ill-formed UTF-8 besides the pieces.
const std::vector<std::string> kOutsidePieces = {"\r\n", "\r", "\xFF", "\xC3", "\xE4\xB8", "\x80z"};

// Composed texts: kana and hanzi, emoji, combining marks.
const std::vector<std::string> kComposed = {
    "\xE3\x81\x8B",                      // か
    "\xE3\x81\x8B\xE3\x82\x99",          // か with a combining voicing mark
    "\xE6\xBC\xA2\xE5\xAD\x97",          // 漢字
    "\xF0\x9F\x98\x80",                  // emoji
    "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD",  // thumbs up with a skin tone
    "a\xCC\x88",                         // a with a combining diaeresis
    "\xED\x95\x9C",                      // 한
};

// A short summary of the undo stack and its newest group. Comparing it before and after a command
// reveals an edit that joined the newest group, which the number of groups alone would not show.
struct Fingerprint {
  size_t groups = 0, edits = 0, removed = 0, inserted = 0;
  int32_t offset = 0, anchorAfter = 0, caretAfter = 0;
  bool operator==(const Fingerprint&) const = default;
};

Fingerprint fingerprintOf(const TextBuffer& b) {
  Fingerprint f;
  f.groups = b.history.undoStack.size();
  if (b.history.undoStack.empty()) return f;
  const klu::code::UndoGroup& g = b.history.undoStack.back();
  f.edits = g.edits.size();
  f.anchorAfter = g.anchorAfter;
  f.caretAfter = g.caretAfter;
  // Only the group's last edit is described. Typing b after a may grow that edit from one inserted
  // byte to two, or add another edit; either way the summary changes.
  if (!g.edits.empty()) {
    f.offset = g.edits.back().offset;
    f.removed = g.edits.back().removed.size();
    f.inserted = g.edits.back().inserted.size();
  }
  return f;
}

// One undo step as the model sees it: undoing restores before, redoing restores after.
struct Group {
  ModelState before, after;
};

// Owns the buffer, the model and the mirrored history. The sizes of undo_ and redo_ must equal
// those of the buffer's two stacks after each step, so a new command in step has to record its
// group as the others do.
class ModelRun {
 public:
  explicit ModelRun(uint32_t seed) : rng_(seed) {}

  std::string pieceText(int count, bool outside) {
    std::string out;
    for (int i = 0; i < count; ++i) {
      // With outside set, about one piece in four is a line ending to be normalized or ill-formed
      // UTF-8, which the buffer must turn into valid text.
      if (outside && pick(4) == 0) {
        out += kOutsidePieces[pick(kOutsidePieces.size())];
      } else {
        out += kTextPieces[pick(kTextPieces.size())];
      }
    }
    return out;
  }

  // Gives a position that may lie outside the text, to exercise clamping. With three lines the
  // line runs from -1 to 4, and on a line of four bytes the column runs from -2 to 6. It can also
  // fall inside a multi-byte character. A line that does not exist counts as four bytes long.
  TextPos outsidePos() {
    const int line = int(pick(model.lines.size() + 3)) - 1;
    const int length = line >= 0 && size_t(line) < model.lines.size() ? int(model.lines[size_t(line)].size()) : 4;
    return {line, int(pick(size_t(length) + 5)) - 2};
  }

  void startSegment() {
    const std::string text = pieceText(int(pick(30)), false);
    buffer.setText(text);
    model.setText(text);
    buffer.closeBrackets = model.closeBrackets = pick(5) != 0;
    buffer.indentWidth = model.indentWidth = pick(3) == 0 ? 2 : 4;
    // The mirror starts empty, so setText has to leave the buffer without history or the first
    // size comparison fails.
    undo_.clear();
    redo_.clear();
    startText_ = buffer.lines.text();
  }

  // One random step; returns its name for the failure trace.
  std::string step() {
    const Fingerprint before = fingerprintOf(buffer);
    const size_t groupsBefore = buffer.history.undoStack.size();
    // Of 40 values, 0 to 7 insert text, 8 to 23 run editing commands, 24 to 26 undo or redo, 27 to
    // 35 move or select, and the last four compose.
    const unsigned op = unsigned(pick(40));
    bool commitStep = false;  // a composition committed by this step left an undo step
    bool command = true;      // the step may open an undo group of its own
    ModelState commandStart;
    // The buffer commits an open composition inside its own command, but the model has to be told.
    // The commit is a step of its own, and commandStart is taken after it so that undoing the
    // command returns to the committed text.
    const auto commitFirst = [&] {
      commitStep = model.commitAtEnd();
      if (commitStep) push({model.beforeMarking, model.state()});
      commandStart = model.state();
    };
    std::string name;
    const bool extend = pick(3) == 0;
    if (op < 8) {
      // Five times in six this is one of the first twenty pieces, the short ASCII ones, which
      // gives the runs of typing that the buffer may merge into one undo group.
      const std::string t = pick(6) == 0 ? pieceText(1 + int(pick(3)), false) : kTextPieces[pick(20)];
      name = "insertText " + t;
      if (model.composing) {
        // Text inserted during a composition replaces the marked text and commits it. That is one
        // step from beforeMarking to here, pushed right away, so command is cleared to keep it
        // from being counted twice.
        model.markedEnd = model.put(model.markedStart, model.markedEnd, t);
        model.anchor = model.caret = model.markedEnd;
        model.preferredX = -1;
        commitStep = model.commit();
        if (commitStep) push({model.beforeMarking, model.state()});
        command = false;
      } else {
        commandStart = model.state();
        model.insertText(t);
      }
      buffer.insertText(t);
    } else if (op < 24) {
      // The commands that commit a composition first.
      commitFirst();
      switch (op) {
        case 8: name = "insertNewline"; buffer.insertNewline(); model.insertNewline(); break;
        case 9: name = "insertTab"; buffer.insertTab(); model.insertTab(); break;
        case 10: name = "outdent"; buffer.outdent(); model.outdent(); break;
        case 11: name = "toggleLineComment"; buffer.toggleLineComment(); model.toggleLineComment(); break;
        case 12: name = "deleteSelection"; buffer.deleteSelection(); model.deleteSelection(); break;
        case 13: case 14: name = "backspace"; buffer.backspace(); model.backspace(); break;
        case 15: name = "deleteForward"; buffer.deleteForward(); model.deleteForward(); break;
        case 16: name = "deleteWordBackward"; buffer.deleteWordBackward(); model.deleteWordBackward(); break;
        case 17: name = "deleteWordForward"; buffer.deleteWordForward(); model.deleteWordForward(); break;
        case 18: name = "deleteToLineStart"; buffer.deleteToLineStart(); model.deleteToLineStart(); break;
        case 19: {
          const std::string t = pieceText(int(pick(12)), true);
          name = "replaceSelection";
          buffer.replaceSelection(t);
          model.replaceSelection(t);
          break;
        }
        case 20: {
          const TextPos a = outsidePos(), b = outsidePos();
          const std::string t = pieceText(int(pick(4)), true);
          name = "replace";
          buffer.replace({a, b}, t);
          model.replace(a, b, t);
          break;
        }
        case 21: {
          std::vector<TextRange> ranges;
          std::vector<std::pair<TextPos, TextPos>> pairs;
          // None to three ranges, which may overlap, be empty or run backwards; the text may be
          // empty too, which makes it a deletion.
          for (size_t i = pick(4); i > 0; --i) {
            const TextPos a = outsidePos(), b = outsidePos();
            ranges.push_back({a, b});
            pairs.push_back({a, b});
          }
          const std::string t = pieceText(int(pick(3)), false);
          name = "replaceRanges";
          buffer.replaceRanges(ranges, t);
          model.replaceRanges(pairs, t);
          break;
        }
        case 22: {
          const TextPos a = outsidePos(), b = outsidePos();
          const std::string t = kTextPieces[pick(kTextPieces.size())];
          const bool mergeable = pick(2) == 0;
          name = "replaceWithPickerValue";
          // A mergeable value may join the group of the previous one. The model just replaces the
          // text, and the count of groups further down finds out which happened.
          buffer.replaceWithPickerValue({a, b}, t, mergeable);
          model.replace(a, b, t);
          break;
        }
        case 23: {
          name = "cancelPickerEdit";
          command = false;
          // A cancelled edit is dropped, not undone: the model goes back to the state before it,
          // and the group is not moved to redo_.
          if (buffer.cancelPickerEdit()) {
            EXPECT_FALSE(undo_.empty());
            if (!undo_.empty()) {
              model.restore(undo_.back().before);
              undo_.pop_back();
            }
          }
          break;
        }
      }
    } else if (op < 27) {
      command = false;
      name = op == 26 ? "redo" : "undo";
      // Committing comes first because push clears redo_: a redo that commits a composition then
      // finds nothing to redo, and the buffer must report the same.
      commitStep = model.commitAtEnd();
      if (commitStep) push({model.beforeMarking, model.state()});
      std::vector<Group>& from = op == 26 ? redo_ : undo_;
      std::vector<Group>& to = op == 26 ? undo_ : redo_;
      const bool done = op == 26 ? buffer.redo() : buffer.undo();
      EXPECT_EQ(done, !from.empty()) << name;
      if (!from.empty()) {
        model.restore(op == 26 ? from.back().after : from.back().before);
        to.push_back(from.back());
        from.pop_back();
      }
    } else if (op < 36) {
      command = false;
      switch (op) {
        case 27: {
          const TextPos p = outsidePos();
          name = "moveCaret";
          buffer.moveCaret(p, extend);
          model.moveCaret(p, extend);
          break;
        }
        case 28: {
          const TextPos a = outsidePos(), c = outsidePos();
          name = "select";
          buffer.select(a, c);
          model.select(a, c);
          break;
        }
        case 29: name = "selectAll"; buffer.selectAll(); model.selectAll(); break;
        case 30: {
          const TextPos p = outsidePos();
          name = "selectWord";
          buffer.selectWord(p);
          model.selectWord(p);
          break;
        }
        case 31: {
          switch (pick(6)) {
            case 0: name = "moveLeft"; buffer.moveLeft(extend); model.moveLeft(extend); break;
            case 1: name = "moveRight"; buffer.moveRight(extend); model.moveRight(extend); break;
            case 2: name = "moveWordLeft"; buffer.moveWordLeft(extend); model.moveWordLeft(extend); break;
            case 3: name = "moveWordRight"; buffer.moveWordRight(extend); model.moveWordRight(extend); break;
            case 4: name = "moveLineStart"; buffer.moveLineStart(extend); model.moveLineStart(extend); break;
            default: name = "moveLineEnd"; buffer.moveLineEnd(extend); model.moveLineEnd(extend); break;
          }
          break;
        }
        case 32: case 33: {
          const int count = 1 + int(pick(3));
          name = op == 32 ? "moveUp" : "moveDown";
          if (op == 32) {
            buffer.moveUp(extend, count);
            model.moveUp(extend, count);
          } else {
            buffer.moveDown(extend, count);
            model.moveDown(extend, count);
          }
          break;
        }
        case 34: name = "moveDocumentStart"; buffer.moveDocumentStart(extend); model.moveDocumentStart(extend); break;
        default: name = "moveDocumentEnd"; buffer.moveDocumentEnd(extend); model.moveDocumentEnd(extend); break;
      }
    } else {
      command = false;
      const unsigned kind = unsigned(pick(6));
      if (kind < 4) {
        const std::string t = kComposed[pick(kComposed.size())] + (pick(2) ? kComposed[pick(kComposed.size())] : "");
        // Values up to 7 can reach past the end of a short composed text, so the selection inside
        // the marked text gets clamped as well.
        const uint32_t s = uint32_t(pick(8)), l = uint32_t(pick(8));
        name = "setMarkedText " + t;
        buffer.setMarkedText(t, s, l);
        commitStep = model.setMarkedText(t, s, l);
      } else if (kind == 4) {
        name = "setMarkedText (cancel)";
        buffer.setMarkedText("", 0, 0);
        commitStep = model.setMarkedText("", 0, 0);
      } else {
        name = "unmarkText";
        buffer.unmarkText();
        commitStep = model.commit();
      }
      if (commitStep) push({model.beforeMarking, model.state()});
    }

    const size_t groupsAfter = buffer.history.undoStack.size();
    if (command) {
      // If a commit and a backspace take the stack from 5 groups to 7, then 7 - 5 - 1 = 1 group
      // belongs to the command. Signed arithmetic lets a missing group show as -1 instead of
      // wrapping to a huge number.
      const long added = long(groupsAfter) - long(groupsBefore) - (commitStep ? 1 : 0);
      EXPECT_TRUE(added == 0 || added == 1) << name << " added " << added << " groups";
      if (added == 1) {
        push({commandStart, model.state()});
      } else if (added == 0 && !commitStep && !(fingerprintOf(buffer) == before) && !undo_.empty()) {
        undo_.back().after = model.state();  // the step joined the newest group
      }
    }
    // A step that joined a group did not go through push, so redo_ is emptied here once the buffer
    // has dropped its own redo steps.
    if (buffer.history.redoStack.empty()) redo_.clear();
    return name;
  }

  // The ASSERT macros leave only this function, so the caller has to look for failures before it
  // takes another step.
  void checkAgreement(const std::string& name, int index) {
    SCOPED_TRACE(name + " at step " + std::to_string(index));
    const std::string text = buffer.lines.text();
    ASSERT_EQ(text, model.text());
    ASSERT_EQ(buffer.caret, model.caret);
    ASSERT_EQ(buffer.anchor, model.anchor);
    ASSERT_EQ(buffer.composing, model.composing);
    ASSERT_TRUE(klu::isValidUtf8(text));
    ASSERT_EQ(buffer.lines.clampPosition(buffer.caret), buffer.caret);
    ASSERT_EQ(buffer.lines.clampPosition(buffer.anchor), buffer.anchor);
    // Highlights and layout hold one entry per line, so an edit that adds or removes lines must do
    // the same to both.
    ASSERT_EQ(buffer.highlights.size(), buffer.lines.lines().size());
    ASSERT_EQ(buffer.layout.lines.size(), buffer.lines.lines().size());
    ASSERT_EQ(buffer.history.undoStack.size(), undo_.size());
    ASSERT_EQ(buffer.history.redoStack.size(), redo_.size());
    // Undoing the newest step and redoing it gives this text back.
    if (!buffer.composing && !buffer.history.undoStack.empty() && buffer.history.redoStack.empty()) {
      // The round trip runs on a copy, which leaves the real buffer's stacks as the mirror expects
      // them.
      TextBuffer copy = buffer;
      ASSERT_TRUE(copy.undo());
      ASSERT_TRUE(copy.redo());
      ASSERT_EQ(copy.lines.text(), text);
    }
  }

  // Undo everything, then redo everything.
  void unwind() {
    // The first undo would commit an open composition in the buffer, so the model commits and
    // records it beforehand.
    if (model.commitAtEnd()) push({model.beforeMarking, model.state()});
    // Redoing everything ends where the steps still waiting to be redone end.
    const std::string endText = redo_.empty() ? model.text() : redo_.front().after.text;
    size_t undone = 0;
    while (true) {
      // Read before undo takes the group off the stack, so that a failure can name the group that
      // caused it.
      const klu::code::UndoGroup* top =
          buffer.history.undoStack.empty() ? nullptr : &buffer.history.undoStack.back();
      SCOPED_TRACE(top ? "undoing a group of kind " + std::to_string(int(top->kind)) + " with " +
                             std::to_string(top->edits.size()) + " edits, " + std::to_string(undone) + " undone"
                       : std::string("nothing to undo"));
      if (!buffer.undo()) break;
      ASSERT_FALSE(undo_.empty());
      model.restore(undo_.back().before);
      redo_.push_back(undo_.back());
      undo_.pop_back();
      ++undone;
      ASSERT_EQ(buffer.lines.text(), model.text());
      ASSERT_EQ(buffer.caret, model.caret);
    }
    ASSERT_TRUE(undo_.empty());
    ASSERT_EQ(buffer.lines.text(), startText_) << "after undoing " << undone << " steps";
    while (buffer.redo()) {
      ASSERT_FALSE(redo_.empty());
      model.restore(redo_.back().after);
      undo_.push_back(redo_.back());
      redo_.pop_back();
      ASSERT_EQ(buffer.lines.text(), model.text());
      ASSERT_EQ(buffer.caret, model.caret);
      ASSERT_EQ(buffer.anchor, model.anchor);
    }
    // Steps are redone from the back of redo_. After C, B and A were undone in that order, C is at
    // the front and is redone last, so its after text is the expected end.
    ASSERT_EQ(buffer.lines.text(), endText);
  }

  TextBuffer buffer;
  TextModel model;

 private:
  // Returns 0 to n - 1; n must not be 0, since n - 1 would wrap to the largest size_t. One
  // generator feeds all choices, so adding or moving a call changes the rest of the run. The
  // distribution's results may differ between standard libraries, so a seed repeats a failure only
  // with the same one.
  size_t pick(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng_); }

  // A new step makes the undone ones unreachable, as in the buffer's history.
  void push(Group g) {
    undo_.push_back(std::move(g));
    redo_.clear();
  }

  std::mt19937 rng_;
  // The newest step to undo, and the next one to redo, is at the back.
  std::vector<Group> undo_, redo_;
  std::string startText_;
};

TEST(TextBufferModel, TenThousandRandomStepsAgreeWithThePlainModel) {
  for (uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    ModelRun run(seed);
    // Segments stay under the history's 1000 groups, so undoing all of one
    // must reach its start.
    for (int segment = 0; segment < 5; ++segment) {
      run.startSegment();
      // A step adds at most a commit and a group of its own, so 400 steps make no more than 800
      // groups. Raising the number past 500 could exceed the limit.
      for (int i = 0; i < 400; ++i) {
        const std::string name = run.step();
        run.checkAgreement(name, i);
        // EXPECT failures in step do not stop it, so both kinds are checked; once the two sides
        // differ, later steps would only repeat the mismatch.
        if (::testing::Test::HasFatalFailure() || ::testing::Test::HasNonfatalFailure()) return;
      }
      run.unwind();
      if (::testing::Test::HasFatalFailure()) return;
    }
  }
}

}  // namespace
