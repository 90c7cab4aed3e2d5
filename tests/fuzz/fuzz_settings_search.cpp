// The settings sheet over arbitrary bytes: a query and a text folded,
// searched and marked (the folded text's map stays inside the source, the
// ranges are ordered, few and inside the text, every hit names a real row),
// and the shell's allowed-apps lines read and laid out with the query.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "tests/fuzz/fuzz_input.h"
#include "ui/settings/settings_sheet.h"

namespace s = klu::settings;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto [queryView, textView] = kelto_fuzz::twoTexts(data, size);
  // The texts are C strings, as the field and the shell hand them over.
  const std::string query(queryView.data(), queryView.find('\0') == std::string_view::npos ? queryView.size() : 0);
  const std::string text(textView.substr(0, textView.find('\0')));
  std::vector<uint32_t> map;
  const std::string folded = s::foldForSearch(text.c_str(), &map);
  if (map.size() != folded.size() + 1 || map.back() != text.size()) abort();
  for (size_t i = 1; i < map.size(); ++i)
    if (map[i] < map[i - 1] || map[i] > text.size()) abort();
  const std::vector<uint32_t> ranges = s::highlightRanges(query.c_str(), text.c_str(), 8);
  if (ranges.size() % 2 || ranges.size() > 16) abort();
  for (size_t i = 0; i < ranges.size(); i += 2) {
    if (ranges[i] >= ranges[i + 1] || ranges[i + 1] > text.size()) abort();
    if (i && ranges[i] <= ranges[i - 1]) abort();
  }
  for (int platform = 0; platform < 4; ++platform) {
    for (const klu::SettingsSearchHit& h : s::search(query.c_str(), platform, nullptr, nullptr)) {
      if (h.section < 0 || unsigned(h.section) >= s::kSectionCount || h.tier > 4) abort();
      if (h.entry >= int(s::entryCount()) || (h.entry < 0) != (h.tier == 4)) abort();
    }
  }
  klu::SettingsSheet sheet;
  sheet.attach(80, nullptr);
  sheet.setPlatform(unsigned(size % 4));
  sheet.setSize(860, 620);
  sheet.setInfo("ai-allowed", text.c_str());
  sheet.setInfo("ai-status", text.c_str());
  sheet.setQuery(query);
  sheet.open("ai");
  sheet.frame(0);
  for (const klu::SettingsSheet::AllowedApp& app : sheet.allowedApps)
    if (app.name.empty() || app.name.find('\n') != std::string::npos) abort();
  return 0;
}
