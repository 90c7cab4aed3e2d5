// The few settings a run reads straight from settings.keltoproj with plain
// text scans: the scene size and the render effects.
#include <cstdlib>

#include "project/session/run_settings_text.h"
#include "project/session/session.h"
#include "project/session/settings_text_scan.h"
#include "project/settings/project_settings.h"

namespace klu::game {
namespace {

// The decimal integer after the first ":" from `from` on (blanks skipped, an
// optional sign, digits; clamped far outside any scene size); 0 without a ":".
long integerAfterColon(const std::string& text, size_t from) {
  size_t at = text.find(':', from);
  if (at == std::string::npos) return 0;
  ++at;
  while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\n' || text[at] == '\r')) ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == '-' || text[at] == '+')) negative = text[at++] == '-';
  long value = 0;
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
    // Further digits are read past but ignored once the value reaches 100000000, so it never
    // exceeds 999999999 and fits a 32-bit long.
    if (value < 100000000) value = value * 10 + (text[at] - '0');
  }
  return negative ? -value : value;
}

// `found` tells only that the key is there. A key without a number gives 0, which readSceneSize()
// rejects as too small.
long keyedInteger(const std::string& text, size_t from, const char* key, bool* found) {
  const size_t at = text.find(std::string("\"") + key + "\"", from);
  *found = at != std::string::npos;
  return *found ? integerAfterColon(text, at) : 0;
}

}  // namespace

// Leaves `out` untouched when there is no "render" object, so callers set their defaults first.
bool readRenderBlock(const std::string& settingsText, RenderSettings& out) {
  const std::string render = findJsonObjectText(settingsText, "render");
  if (render.empty()) return false;
  RenderSettings result;
  std::string rest = render;
  for (int i = 0; i < kRenderEffectCount; ++i) {
    const std::string effect = findJsonObjectText(render, renderEffectId(unsigned(i)));
    if (effect.empty()) continue;
    // An effect that is listed without these keys is off at intensity 0.5; one that is not listed
    // keeps the defaults of RenderSettings.
    result.effects[i].on = findJsonBool(effect, "enabled", false);
    result.effects[i].intensity = findJsonNumber(effect, "intensity", 0.5f);
    // The scan takes the first "enabled" it meets, so each effect's text is cut out before the
    // block's own is read. With an effect named a, {"a":{"enabled":false},"enabled":true} becomes
    // {"a":,"enabled":true} and gives true.
    const size_t at = rest.find(effect);
    if (at != std::string::npos) rest.erase(at, effect.size());
  }
  result.enabled = findJsonBool(rest, "enabled", true);
  out = result;
  return true;
}

void readSceneSize(const std::string& settingsText, int& width, int& height) {
  width = kDefaultSceneWidth;
  height = kDefaultSceneHeight;
  const size_t size = settingsText.find("\"sceneSize\"");
  if (settingsText.size() <= 10 || size == std::string::npos) return;
  bool hasWidth = false, hasHeight = false;
  const long w = keyedInteger(settingsText, size, "width", &hasWidth);
  const long h = keyedInteger(settingsText, size, "height", &hasHeight);
  // Both sides count or neither does: 2000 by 600 gives the default width and height, not a mix.
  if (hasWidth && hasHeight && w >= 64 && w <= 1920 && h >= 64 && h <= 1080) {
    width = int(w);
    height = int(h);
  }
}

// Reads the file as it is now and leaves runSettingsText_ alone; a missing file gives the default
// size.
void Session::followSceneSize() {
  const std::vector<uint8_t>* settings = fileBytes(kSettingsFileName);
  readSceneSize(settings ? std::string(settings->begin(), settings->end()) : std::string(), sceneWidth_,
                sceneHeight_);
}

void Session::loadRunSettings() {
  const std::vector<uint8_t>* settings = fileBytes(kSettingsFileName);
  runSettingsText_ = settings ? std::string(settings->begin(), settings->end()) : std::string();
  // Reset first because readRenderBlock() may write nothing, and the last run's effects would then
  // stay.
  renderSettings_ = RenderSettings();
  readSceneSize(runSettingsText_, sceneWidth_, sceneHeight_);
  if (!runSettingsText_.empty()) readRenderBlock(runSettingsText_, renderSettings_);
}

}  // namespace klu::game
