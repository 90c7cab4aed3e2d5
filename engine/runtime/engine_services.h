// Everything engine-side that the engine host reaches while scripts run:
// scene size, input and render-effect records, drawing, images, sounds,
// music, files and interned names. The host holds only this interface.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/world/entity.h"

struct EngineDrawCommand;
struct InputSnapshot;
class KlMusicDecoder;
struct MusicAsset;
struct MusicComponent;
struct NetSession;
struct RenderEffects;
struct Sound;
struct SpriteInfo;
namespace klu::sprite {
struct SpriteMeta;
}

namespace kelto_script {

// A point or rectangle of a pick: position and size.
struct PickQuery {
  float x = 0;
  float y = 0;
};

class EngineServices {
 public:
  virtual ~EngineServices() = default;
  virtual void scene_size(int& width, int& height) = 0;
  virtual InputSnapshot* input_state() = 0;
  virtual void run_flags(bool& first, bool& second) = 0;
  virtual RenderEffects* render_effects() = 0;
  virtual NetSession* network_session() = 0;
  virtual void push_draw_command(const EngineDrawCommand& command) = 0;
  virtual void draw_line(float x1, float y1, float x2, float y2, float width, float red, float green,
                         float blue, float alpha) = 0;
  // The image's 32-bit id, 0 when it cannot be loaded; the sizes are written
  // to the places given (either may be null).
  virtual uint32_t load_image(const std::string& path, int* width, int* height) = 0;
  virtual KlMusicDecoder* music_decoder(Entity entity) = 0;
  virtual const MusicAsset* music_asset(uint64_t name_id) = 0;
  virtual bool open_music(Entity entity, const MusicAsset& asset, MusicComponent& out) = 0;
  virtual bool close_music(Entity entity) = 0;
  // Entities whose drawn quad touches the rectangle at position with size.
  virtual std::vector<Entity>& pick_entities(std::vector<Entity>& out, PickQuery position,
                                             PickQuery size) = 0;
  virtual const Sound* sound(uint64_t name_id) = 0;
  virtual uint64_t intern_name(std::string_view text) = 0;
  virtual std::string_view name_at(uint64_t id) = 0;
  // True only when a file of non-zero size was read; out is kept otherwise.
  virtual bool read_file(const std::string& path, std::vector<uint8_t>& out) = 0;
  virtual const SpriteInfo* sprite_info(uint32_t image_id, const std::string& image_path) = 0;
};

}  // namespace kelto_script
