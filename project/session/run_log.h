// The run log: one record per run with its start, its end and the console
// lines it produced, and the last compile or script error of the session,
// placed in the person's own code. The console pane, the run pane and the
// MCP tools read them.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace klu::game {

constexpr uint8_t kLineInfo = 0;
constexpr uint8_t kLineWarning = 1;
constexpr uint8_t kLineError = 2;

constexpr uint8_t kRunOpen = 0;
constexpr uint8_t kRunStopped = 1;
constexpr uint8_t kRunEndedByError = 2;
constexpr uint8_t kRunRestarted = 3;

constexpr size_t kMaxRunRecords = 5;
constexpr size_t kMaxRunLines = 2000;

struct ConsoleLine {
  uint8_t level = kLineInfo;
  uint32_t firstFrame = 0;
  uint32_t lastFrame = 0;
  uint32_t repeatCount = 1;  // logged this many times in consecutive frames
  std::string text;
  std::string source;  // the module, without ".py"; empty when none
  int32_t line = 0;
  int32_t column = 0;
  std::string detail;  // for errors: where the failing function was called from
};

// The lines of one run, oldest first, at most kMaxRunLines of them. A full
// list takes each new line in the place of its oldest, so logging costs the
// same however long the run's log has grown, and no kept line moves.
class RunLines {
 public:
  class Iterator {
   public:
    Iterator(const RunLines* lines, size_t index) : lines_(lines), index_(index) {}
    const ConsoleLine& operator*() const { return (*lines_)[index_]; }
    const ConsoleLine* operator->() const { return &(*lines_)[index_]; }
    Iterator& operator++() {
      ++index_;
      return *this;
    }
    bool operator==(const Iterator& other) const { return index_ == other.index_; }
    bool operator!=(const Iterator& other) const { return index_ != other.index_; }

   private:
    const RunLines* lines_;
    size_t index_;
  };

  size_t size() const { return lines_.size(); }
  bool empty() const { return lines_.empty(); }
  // The line `i` places after the oldest.
  const ConsoleLine& operator[](size_t i) const { return lines_[place(i)]; }
  const ConsoleLine& front() const { return lines_[oldest_]; }
  const ConsoleLine& back() const { return lines_[place(lines_.size() - 1)]; }
  ConsoleLine& back() { return lines_[place(lines_.size() - 1)]; }
  Iterator begin() const { return Iterator(this, 0); }
  Iterator end() const { return Iterator(this, lines_.size()); }
  // Appends the newest line; a full list drops its oldest for it.
  void push(ConsoleLine line) {
    if (lines_.size() < kMaxRunLines) {
      lines_.push_back(std::move(line));
      return;
    }
    lines_[oldest_] = std::move(line);
    oldest_ = (oldest_ + 1) % lines_.size();
  }

 private:
  size_t place(size_t i) const {
    const size_t at = oldest_ + i;
    return at < lines_.size() ? at : at - lines_.size();
  }

  std::vector<ConsoleLine> lines_;
  size_t oldest_ = 0;  // the place of the oldest line once the list is full
};

struct RunRecord {
  int32_t number = 0;
  double wallClockStart = 0;
  double startTime = 0;  // on the session's clock; 0 for a record made outside a run
  double endTime = 0;    // 0 while open
  uint8_t endKind = kRunOpen;
  uint32_t errorCount = 0;
  RunLines lines;
};

struct RunError {
  bool set = false;
  std::string kind;
  std::string message;
  std::string file;      // the module the error is placed in
  std::string function;  // "<module>" at a module's top level; empty when none
  int32_t line = 0;
  int32_t column = 0;
  uint32_t frame = 0;
  std::vector<std::string> traceback;  // "function (module:line)", innermost first
  // Set when the error happened inside an unchanged mechanic and is placed
  // at the person's code that called it.
  std::string innerFile;
  int32_t innerLine = 0;
};

}  // namespace klu::game
