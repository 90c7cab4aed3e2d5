/*
 * Orders dotted version texts number by number and looks up the version a feature key belongs to.
 * compare_versions draws one component at a time from both texts through next_component, which
 * moves the caller's position along. The lookups read the constant table and hold no state.
 */
#include "script/checker/check_versions.h"

#include <cstdint>

#include "script/checker/check_version_table.h"

namespace kelto_script {

namespace {

// Reads the component at `at` and moves past it and its dot.
std::uint32_t next_component(std::string_view text, std::size_t& at) {
  if (at >= text.size()) return 0;
  std::uint32_t value = 0;
  while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
    const std::uint32_t digit = static_cast<std::uint32_t>(text[at] - '0');
    // An overlong component stops growing rather than wrapping.
    if (value <= (UINT32_MAX - digit) / 10) value = value * 10 + digit;
    else value = UINT32_MAX;
    ++at;
  }
  // Text after the digits is dropped up to the next dot: "8rc1.2" yields 8, then 2.
  if (at < text.size()) {
    const std::size_t dot = text.find('.', at);
    at = dot == std::string_view::npos ? text.size() : dot + 1;
  }
  return value;
}

}  // namespace

const VersionFeature* version_features(std::size_t* count) {
  if (count) *count = kVersionFeatures.size();
  return kVersionFeatures.data();
}

std::string_view feature_version(std::string_view key) {
  for (const VersionFeature& feature : kVersionFeatures)
    if (feature.key == key) return feature.version;
  return {};
}

int compare_versions(std::string_view a, std::string_view b) {
  std::size_t at_a = 0;
  std::size_t at_b = 0;
  // Runs until both texts are used up, so "26.8" against "26.8.1" compares 0 with 1 last and gives
  // -1.
  while (at_a < a.size() || at_b < b.size()) {
    const std::uint32_t left = next_component(a, at_a);
    const std::uint32_t right = next_component(b, at_b);
    if (left != right) return left < right ? -1 : 1;
  }
  return 0;
}

}  // namespace kelto_script
