// The three-way line merge on texts an AI app and the person wrote: three
// texts cut at the first two NULs. A diff rebuilds its target, a merge with
// one side unchanged gives the other side, and a clash names lines that lie
// within the person's text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "project/versions/line_merge.h"

namespace {

std::vector<std::string> applied(const std::vector<std::string>& a, const std::vector<klu::mcp::LineHunk>& hunks) {
  std::vector<std::string> out;
  size_t copied = 0;
  for (const klu::mcp::LineHunk& h : hunks) {
    if (h.start < copied || h.end < h.start || h.end > a.size()) abort();
    out.insert(out.end(), a.begin() + long(copied), a.begin() + long(h.start));
    out.insert(out.end(), h.lines.begin(), h.lines.end());
    copied = h.end;
  }
  out.insert(out.end(), a.begin() + long(copied), a.end());
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string all(reinterpret_cast<const char*>(data), size);
  const size_t first = all.find('\0');
  const size_t second = first == std::string::npos ? std::string::npos : all.find('\0', first + 1);
  const std::string base = all.substr(0, first);
  const std::string ours = first == std::string::npos ? "" : all.substr(first + 1, second - first - 1);
  const std::string theirs = second == std::string::npos ? "" : all.substr(second + 1);

  const std::vector<std::string> a = klu::mcp::splitLines(base), b = klu::mcp::splitLines(ours);
  std::vector<klu::mcp::LineHunk> hunks;
  if (!klu::mcp::diffLines(a, b, &hunks)) abort();
  if (applied(a, hunks) != b) abort();

  std::string merged;
  uint64_t conflict[2] = {0, 0};
  if (!klu::mcp::mergeLines(base, ours, base, &merged, conflict) || merged != ours) abort();
  if (!klu::mcp::mergeLines(base, base, theirs, &merged, conflict) || merged != theirs) abort();
  if (!klu::mcp::mergeLines(base, ours, theirs, &merged, conflict)) {
    const uint64_t theirLines = klu::mcp::splitLines(theirs).size();
    if (conflict[0] < 1 || conflict[1] < conflict[0] || conflict[1] > theirLines + 1) abort();
  }
  return 0;
}
