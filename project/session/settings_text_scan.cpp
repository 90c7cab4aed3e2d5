#include "project/session/settings_text_scan.h"

#include <charconv>

namespace klu::game {
namespace {

// The position just after the ":" that follows the quoted key; npos when
// either is missing.
size_t afterKeyColon(std::string_view text, std::string_view key) {
  const std::string quoted = "\"" + std::string(key) + "\"";
  const size_t at = text.find(quoted);
  if (at == std::string_view::npos) return at;
  const size_t colon = text.find(':', at + quoted.size());
  return colon == std::string_view::npos ? colon : colon + 1;
}

}  // namespace

std::string jsonObjectText(std::string_view text, std::string_view key) {
  const std::string quoted = "\"" + std::string(key) + "\"";
  const size_t at = text.find(quoted);
  if (at == std::string_view::npos) return {};
  const size_t open = text.find('{', at + quoted.size());
  if (open == std::string_view::npos) return {};
  int depth = 0;
  for (size_t i = open; i < text.size(); ++i) {
    if (text[i] == '{') ++depth;
    if (text[i] == '}' && --depth == 0) return std::string(text.substr(open, i - open + 1));
  }
  return {};
}

bool jsonTextBool(std::string_view text, std::string_view key, bool fallback) {
  size_t at = afterKeyColon(text, key);
  if (at == std::string_view::npos) return fallback;
  while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\n' || text[at] == '\r')) ++at;
  return text.substr(at, 4) == "true";
}

float jsonTextNumber(std::string_view text, std::string_view key, float fallback) {
  size_t at = afterKeyColon(text, key);
  if (at == std::string_view::npos) return fallback;
  while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
  float value = 0;
  const auto result = std::from_chars(text.data() + at, text.data() + text.size(), value);
  return result.ec == std::errc() ? value : fallback;
}

}  // namespace klu::game
