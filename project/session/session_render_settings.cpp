// The preview's render settings: the live ones in the Engine, the session's
// own that a run start copies in, the project's, and writing them back into
// settings.keltoproj.
#include <cmath>

#include "engine/core/engine.h"
#include "project/session/session.h"
#include "project/settings/project_settings.h"

namespace klu::game {

RenderSettings Session::renderSettings() const { return engine_ ? engine_->effects : renderSettings_; }

void Session::setRenderSettings(const RenderSettings& settings) {
  renderSettings_ = settings;
  if (engine_) engine_->effects = settings;
  ++changeCounter_;
}

RenderSettings Session::projectRenderSettings() const {
  RenderSettings settings;
  const std::vector<uint8_t>* bytes = fileBytes(kSettingsFileName);
  if (bytes && !bytes->empty()) readRenderBlock(std::string(bytes->begin(), bytes->end()), settings);
  return settings;
}

bool Session::saveRenderSettings(const RenderSettings& settings) {
  ProjectSettings model;
  const std::vector<uint8_t>* bytes = fileBytes(kSettingsFileName);
  const bool hasText = bytes && !bytes->empty();
  // Settings that do not read would be written back as the defaults and
  // lose what the person wrote.
  if (!model.read(hasText ? reinterpret_cast<const char*>(bytes->data()) : nullptr,
                  hasText ? uint32_t(bytes->size()) : 0) &&
      hasText)
    return false;
  model.renderEnabled = settings.enabled;
  for (int i = 0; i < klu::kRenderEffectCount; ++i) {
    model.effects[i].enabled = settings.effects[i].on;
    model.effects[i].intensity = std::round(double(settings.effects[i].intensity) * 100) / 100;
  }
  putText(kSettingsFileName, model.write());
  ++sessionWrites_;
  return true;
}

}  // namespace klu::game
