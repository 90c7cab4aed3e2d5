// The run log: one record per run with its start, its end and the console
// lines it produced, and the last compile or script error of the session,
// placed in the person's own code. The console pane, the run pane and the
// MCP tools read them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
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

// The bytes a run's lines may hold together: four frames' worth of the
// most a frame may print, so a game that floods its console keeps its
// newest output and no more.
constexpr size_t kMaxRunBytes = size_t(4) << 20;

// The lines of one run, oldest first: at most kMaxRunLines of them and
// kMaxRunBytes of their texts (a line's record counted too), the newest line
// always kept. A new line past either bound drops the oldest, so logging
// costs the same however long the run's log has grown, and no kept line
// moves.
class RunLines {
 public:
  using Iterator = std::deque<ConsoleLine>::const_iterator;

  size_t size() const { return lines_.size(); }
  bool empty() const { return lines_.empty(); }
  // The bytes the lines hold, as the bound counts them.
  size_t bytes() const { return bytes_; }
  // The line `i` places after the oldest.
  const ConsoleLine& operator[](size_t i) const { return lines_[i]; }
  const ConsoleLine& front() const { return lines_.front(); }
  const ConsoleLine& back() const { return lines_.back(); }
  // For counting a repeat: the text, source and detail stay as they are.
  ConsoleLine& back() { return lines_.back(); }
  Iterator begin() const { return lines_.begin(); }
  Iterator end() const { return lines_.end(); }
  // Appends the newest line, dropping the oldest past the bounds.
  void push(ConsoleLine line) {
    bytes_ += cost(line);
    lines_.push_back(std::move(line));
    while (lines_.size() > kMaxRunLines || (bytes_ > kMaxRunBytes && lines_.size() > 1)) {
      bytes_ -= cost(lines_.front());
      lines_.pop_front();
    }
  }

 private:
  static size_t cost(const ConsoleLine& line) {
    return sizeof(ConsoleLine) + line.text.size() + line.source.size() + line.detail.size();
  }

  std::deque<ConsoleLine> lines_;
  size_t bytes_ = 0;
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
