/*
 * Collects one FrameRecord per frame while recording is on, then turns the records into a CSV file
 * or a text report. Input time gathers through addInput between frames and is moved into the next
 * recorded frame; the interval between presents is worked out from the time passed to recordFrame.
 * Both outputs walk the same column table, and the report reduces each column with summarise.
 */
#include "shells/desktop/window/frame_profiler.h"

#include <algorithm>
#include <cmath>

namespace klshell {

// The order here is the column order of both the CSV and the report. Phases are kept in seconds
// and scaled to milliseconds; gpu and p2p already hold milliseconds. The report finds those two by
// name, so renaming them means changing it as well.
const PerfColumn kPerfColumns[14] = {
    {"input", [](const FrameRecord& r) { return r.input * 1000; }, false},
    {"sync", [](const FrameRecord& r) { return r.sync * 1000; }, false},
    {"core", [](const FrameRecord& r) { return r.core * 1000; }, false},
    {"shell", [](const FrameRecord& r) { return r.shell * 1000; }, false},
    {"pixels", [](const FrameRecord& r) { return r.pixels * 1000; }, true},
    {"retained", [](const FrameRecord& r) { return r.retained * 1000; }, true},
    {"volatile", [](const FrameRecord& r) { return r.volatileLayers * 1000; }, true},
    {"game", [](const FrameRecord& r) { return r.game * 1000; }, true},
    {"present", [](const FrameRecord& r) { return r.present * 1000; }, false},
    {"after", [](const FrameRecord& r) { return r.after * 1000; }, false},
    {"modules", [](const FrameRecord& r) { return r.modules * 1000; }, true},
    {"cpu", [](const FrameRecord& r) { return (r.input + r.frame) * 1000; }, false},
    {"gpu", [](const FrameRecord& r) { return r.gpu; }, false},
    {"p2p", [](const FrameRecord& r) { return r.p2p; }, false},
};

void FrameProfiler::recordFrame(const FrameRecord& record, double now) {
  if (!recording_) {
    // The present time is followed even when not recording, so the first recorded frame measures
    // its interval from the frame just before it.
    lastPresent_ = now;
    return;
  }
  FrameRecord r = record;
  // The gathered input time replaces whatever the caller's record held, and the sum starts again
  // from zero.
  r.input = pendingInput_;
  pendingInput_ = 0;
  r.p2p = lastPresent_ > 0 ? (now - lastPresent_) * 1000 : 0;
  lastPresent_ = now;
  records_.push_back(r);
}

// Takes its own copy because it sorts the values.
ColumnSummary summarise(std::vector<double> values) {
  ColumnSummary s;
  if (values.empty()) return s;
  std::sort(values.begin(), values.end());
  size_t n = values.size();
  auto at = [&](double share) {
    // Picks by nearest rank, without interpolating: of 10 values the median is rank 5 (index 4),
    // and 0.95 gives ceil(9.5) = 10, the largest.
    size_t i = static_cast<size_t>(std::ceil(static_cast<double>(n) * share));
    return values[std::min(n - 1, i > 0 ? i - 1 : 0)];
  };
  s.worst = values.back();
  s.p95 = at(0.95);
  s.median = at(0.5);
  return s;
}

bool FrameProfiler::writeCsv(const std::string& path) const {
  FILE* f = std::fopen(path.c_str(), "w");
  if (!f) return false;
  std::fprintf(f, "frame");
  for (const PerfColumn& c : kPerfColumns) std::fprintf(f, ",%s_ms", c.name);
  std::fprintf(f, ",instances,conversions\n");
  for (size_t i = 0; i < records_.size(); ++i) {
    std::fprintf(f, "%zu", i);
    for (const PerfColumn& c : kPerfColumns) std::fprintf(f, ",%.4f", c.value(records_[i]));
    std::fprintf(f, ",%u,%u\n", records_[i].instances, records_[i].conversions);
  }
  // Closing flushes what is still buffered, so a failure at that point makes the result false.
  return std::fclose(f) == 0;
}

void FrameProfiler::report(FILE* out, const PerfReportContext& context) const {
  if (!out) return;
  std::fprintf(out, "perf %s on %s (%s): %zu frames after %d warm-up\n", context.scenario.c_str(),
               context.adapter.c_str(), context.warp ? "WARP" : "GPU", records_.size(), context.warmup);
  if (!context.project.empty()) std::fprintf(out, "  project %s\n", context.project.c_str());
  for (const PerfColumn& c : kPerfColumns) {
    std::vector<double> values;
    bool gpu = std::string(c.name) == "gpu", p2p = std::string(c.name) == "p2p";
    for (size_t i = 0; i < records_.size(); ++i) {
      double v = c.value(records_[i]);
      // A gpu time of -1 means none was collected, and the first record's interval starts at a
      // frame outside the records; either would distort the statistics.
      if ((gpu && v < 0) || (p2p && i == 0)) continue;
      values.push_back(v);
    }
    ColumnSummary s = summarise(std::move(values));
    std::fprintf(out, "  %s%-9s median %8.3f  p95 %8.3f  worst %8.3f ms\n", c.indented ? "  " : "", c.name, s.median,
                 s.p95, s.worst);
  }
  std::fprintf(out, "  window %ldx%ld pixels at scale %.2f, display %.2f Hz\n", context.windowWidth,
               context.windowHeight, static_cast<double>(context.scale), context.refreshHz);
  uint64_t conversions = 0;
  uint32_t instances = 0;
  double core = 0, kinds[kViewKindSlots] = {};
  for (const FrameRecord& r : records_) {
    conversions += r.conversions;
    instances = std::max(instances, r.instances);
    core += r.core;
    for (int k = 0; k < kViewKindSlots; ++k) kinds[k] += r.coreByKind[k];
  }
  std::fprintf(out, "  retained layers converted: %u over the run; instances per frame up to %u\n",
               static_cast<unsigned>(conversions), instances);
  std::fprintf(out, "  core by view (ms a frame, mean):");
  if (!records_.empty()) {
    double n = static_cast<double>(records_.size()), all = 0;
    for (int k = 0; k < kViewKindSlots; ++k) {
      all += kinds[k];
      // The sums are in seconds: 0.5 s over 100 frames prints as 5.000. Kinds with no time are
      // left out.
      if (kinds[k] > 0) std::fprintf(out, " kind %d %.3f;", k, kinds[k] * 1000 / n);
    }
    // What the core spent beyond the sum of all view kinds.
    std::fprintf(out, " chrome and the rest %.3f\n", (core - all) * 1000 / n);
  }
  std::fflush(out);
}

}  // namespace klshell
