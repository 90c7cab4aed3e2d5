// Printed text collected into whole lines, each tagged with the module and
// source line where it began; the runtime hands the lines on once per call.
// What one frame prints is bounded: past the bound one line says so and the
// rest is dropped until the next frame.
#include <algorithm>

#include "script/vm/vm.h"

namespace kelto_script {

namespace {

// What a finished line costs beyond its bytes (its record in the lists), so
// that a flood of empty lines is bounded as well.
constexpr std::size_t kPrintedLineCost = 32;

}  // namespace

std::size_t VM::print_room() const {
  return printed_bytes_ < kPrintedBytesPerFrame ? kPrintedBytesPerFrame - printed_bytes_ : 0;
}

std::uint64_t VM::current_location() const {
  if (frames_.empty()) return 0;
  const CallFrame& frame = frames_.back();
  const std::uint64_t line = location_of(frame.function(), frame_pc(frame)).line;
  return line << 32 | frame.function().module;
}

void VM::print_text(std::string_view text) {
  if (print_cut_) return;
  const bool cut = text.size() > print_room();
  if (cut) text = text.substr(0, print_room());
  printed_bytes_ += text.size();
  if (print_pending_.empty()) print_location_ = current_location();
  // Only the new text can hold a line end: scanning from there keeps a
  // long unfinished line from being searched again on every print.
  std::size_t scan = print_pending_.size();
  print_pending_ += text;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = print_pending_.find('\n', scan);
    if (end == std::string::npos) break;
    printed_lines_.emplace_back(print_pending_, start, end - start);
    printed_locations_.push_back(print_location_);
    printed_bytes_ += kPrintedLineCost;
    print_location_ = current_location();
    start = end + 1;
    scan = start;
  }
  print_pending_.erase(0, start);
  if (printed_bytes_ >= kPrintedBytesPerFrame || cut) {
    flush_print();
    printed_lines_.emplace_back(kPrintedOutputCut);
    printed_locations_.push_back(current_location());
    print_cut_ = true;
  }
}

void VM::reset_print_bound() {
  printed_bytes_ = 0;
  print_cut_ = false;
}

void VM::flush_print() {
  if (print_pending_.empty()) return;
  printed_lines_.push_back(std::move(print_pending_));
  printed_locations_.push_back(print_location_);
  print_pending_.clear();
}

void VM::clear_printed_lines() {
  printed_lines_.clear();
  printed_locations_.clear();
}

}  // namespace kelto_script
