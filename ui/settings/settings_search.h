// Searching the app settings catalogue: folding texts for comparison,
// which queries are searched, the query's words, the searchable texts of an
// entry in the current language and in English, how a hit is graded, the
// ordered hits, and the byte ranges of a text to highlight.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/settings/settings_catalogue.h"

namespace klu {

struct SettingsSearchHit {
  int32_t section = 0;
  int32_t entry = -1;  // -1: the section's title
  uint8_t tier = 0;    // 0 best .. 4 a section title
  uint8_t englishOnly = 0;
};

struct SettingsSearchText {
  std::string label, heading, help;
  std::vector<std::string> choices;
};

namespace settings {

std::string foldForSearch(const char* text, std::vector<uint32_t>* sourceOffsets);
bool isSearchable(const char* query);
std::vector<std::string> searchWords(const char* query);
const char* entryLabel(const CatalogueEntry& entry, int platform);
const CatalogueEntry* groupHeading(unsigned index);
SettingsSearchText searchTexts(const CatalogueEntry& entry, const CatalogueEntry* heading, int platform, bool english);
int wordMatch(const std::string& folded, const std::string& word);
int matchTier(const std::vector<std::string>& words, const SettingsSearchText* texts, unsigned count);
using SearchFilter = bool (*)(unsigned entry, void* user);
std::vector<SettingsSearchHit> search(const char* query, int platform, SearchFilter filter, void* user);
std::vector<uint32_t> highlightRanges(const char* query, const char* text, unsigned mostRanges);

}  // namespace settings
}  // namespace klu
