// Measures where the window's frames spend their time during a perf run:
// one record per measured frame with the frame loop's phases, the interval
// between presents, the renderer's counters; written as CSV and summarised
// as median, 95th percentile and worst of every column. The renderer draws
// on the processor, so no frame has a separate drawing-device time: the gpu
// column stays -1 and is left out of the summary.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace klshell {

constexpr int kViewKindSlots = 64;

struct FrameRecord {
  double input = 0, sync = 0, core = 0, shell = 0, present = 0, after = 0, frame = 0;
  double pixels = 0, retained = 0, volatileLayers = 0, game = 0, modules = 0;
  double coreByKind[kViewKindSlots] = {};
  double gpu = -1;  // milliseconds; -1 until collected
  double p2p = 0;   // milliseconds since the previous present
  uint32_t instances = 0, conversions = 0;
};

struct PerfColumn {
  const char* name;
  double (*value)(const FrameRecord&);  // milliseconds
  bool indented;
};

extern const PerfColumn kPerfColumns[14];

// What the report says of the run besides the records.
struct PerfReportContext {
  std::string scenario;
  std::string adapter = "CPU renderer";
  bool warp = true;
  int warmup = 0;
  long windowWidth = 0, windowHeight = 0;
  float scale = 1;
  double refreshHz = 0;
  std::string project;  // the project timed, in words
};

class FrameProfiler {
 public:
  void setRecording(bool on) { recording_ = on; }
  bool recording() const { return recording_; }
  void addInput(double seconds) { pendingInput_ += seconds; }
  // Nothing to time apart from the frame's own phases.
  void beginGpuFrame() {}
  void endGpuFrame() {}
  // After the present, with the time taken right after it returned.
  void recordFrame(const FrameRecord& record, double now);
  const std::vector<FrameRecord>& records() const { return records_; }

  bool writeCsv(const std::string& path) const;
  void report(FILE* out, const PerfReportContext& context) const;

 private:
  double pendingInput_ = 0;
  bool recording_ = false;
  double lastPresent_ = 0;
  std::vector<FrameRecord> records_;
};

// The statistics of one column: median, p95 and worst (all 0 without values).
struct ColumnSummary {
  double median = 0, p95 = 0, worst = 0;
};
ColumnSummary summarise(std::vector<double> values);

}  // namespace klshell
