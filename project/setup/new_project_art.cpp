#include "project/setup/new_project_art.h"

#include <cmath>
#include <cstring>
#include <string>

#include "project/art/art_files.h"
#include "support/json/json_reader.h"
#include "support/json/json_value.h"

namespace klu::game {
namespace {

constexpr unsigned kArtStyleCount = 5;

bool isKnownStyle(const std::string& id) {
  for (unsigned style = 0; style < kArtStyleCount; ++style)
    if (id == art::styleId(style)) return true;
  return false;
}

}  // namespace

bool readNewProjectArtSection(const char* request, bool* present) {
  *present = false;
  if (!request || !*request) return true;
  JsonValue parsed;
  if (!parseJsonWhole(request, std::strlen(request), parsed) || parsed.type != JsonValue::kObject) return true;
  const JsonValue* artSection = jsonMember(parsed, "art");
  if (!artSection || artSection->type == JsonValue::kNull) return true;
  if (artSection->type != JsonValue::kObject) return false;
  const JsonValue* style = jsonMember(*artSection, "style");
  if (!style || style->type != JsonValue::kString || !isKnownStyle(style->text)) return false;
  const double seed = jsonNumber(*artSection, "seed", 0);
  if (!(seed >= 0 && seed <= 4294967295.0) || std::floor(seed) != seed) return false;
  if (!jsonMember(*artSection, "roles")) return false;
  *present = true;
  return true;
}

}  // namespace klu::game
