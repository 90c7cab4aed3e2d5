// The music attributes that the entity's playing decoder answers: its
// time, beat, bar, tempo and the rest.
#include "engine/host/engine_host.h"
#include "engine/sound/music_asset.h"

namespace kelto_script {

namespace {

constexpr double kDefaultRate = 44100.0;

}  // namespace

bool EngineHost::read_music_attribute(Entity e, const MusicComponent& music, std::string_view name,
                                      Value* out) {
  if (name == "time") {
    *out = Value::from_float(music.framesPlayed / kDefaultRate);
    return true;
  }
  KlMusicDecoder* decoder = services_ ? services_->music_decoder(e) : nullptr;
  if (!decoder) {
    warn(std::string("music does not exist or is not playing, so '").append(name) + "' is None");
    *out = Value{};
    return true;
  }
  return false;
}

bool EngineHost::write_music_attribute(Entity e, std::string_view name, const Value& value) {
  (void)value;
  if (name != "bar" && name != "beat" && name != "tempo") return false;
  KlMusicDecoder* decoder = services_ ? services_->music_decoder(e) : nullptr;
  if (!decoder) {
    warn(std::string("music does not exist or is not playing, so '").append(name) + "' was not set");
    return true;
  }
  return false;
}

}  // namespace kelto_script
