// Printed text collected into whole lines, each tagged with the module and
// source line where it began; the runtime hands the lines on once per call.
#include "script/vm/vm.h"

namespace kelto_script {

std::uint64_t VM::current_location() const {
  if (frames_.empty()) return 0;
  const CallFrame& frame = frames_.back();
  const std::uint64_t line = location_of(*frame.function, frame.pc).line;
  return line << 32 | frame.function->module;
}

void VM::print_text(std::string_view text) {
  if (print_pending_.empty()) print_location_ = current_location();
  print_pending_ += text;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = print_pending_.find('\n', start);
    if (end == std::string::npos) break;
    printed_lines_.emplace_back(print_pending_, start, end - start);
    printed_locations_.push_back(print_location_);
    print_location_ = current_location();
    start = end + 1;
  }
  print_pending_.erase(0, start);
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
