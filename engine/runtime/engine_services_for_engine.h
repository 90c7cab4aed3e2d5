// The engine services of a running game: every engine-side operation the
// engine host needs, forwarded to the Engine, its platform or the runtime's
// name list.
#pragma once

#include "engine/runtime/engine_services.h"

class Engine;

namespace kelto_script {

class KeltoScriptRuntime;

class EngineServicesForEngine final : public EngineServices {
 public:
  // Neither is owned; the runtime makes one on every start.
  EngineServicesForEngine(Engine* engine, KeltoScriptRuntime* runtime)
      : engine_(engine), runtime_(runtime) {}
  ~EngineServicesForEngine() override = default;

  void scene_size(int& width, int& height) override;
  InputSnapshot* input_state() override;
  void run_flags(bool& first, bool& second) override;
  RenderEffects* render_effects() override;
  NetSession* network_session() override;
  void push_draw_command(const EngineDrawCommand& command) override;
  void draw_line(float x1, float y1, float x2, float y2, float width, float red, float green,
                 float blue, float alpha) override;
  uint32_t load_image(const std::string& path, int* width, int* height) override;
  KlMusicDecoder* music_decoder(Entity entity) override;
  const MusicAsset* music_asset(uint64_t name_id) override;
  // False when no decoder could be made; out then holds the Engine's empty record.
  bool open_music(Entity entity, const MusicAsset& asset, MusicComponent& out) override;
  bool close_music(Entity entity) override;
  std::vector<Entity>& pick_entities(std::vector<Entity>& out, PickQuery position,
                                     PickQuery size) override;
  const Sound* sound(uint64_t name_id) override;
  uint64_t intern_name(std::string_view text) override;
  std::string_view name_at(uint64_t id) override;
  bool read_file(const std::string& path, std::vector<uint8_t>& out) override;
  const SpriteInfo* sprite_info(uint32_t image_id, const std::string& image_path) override;

 private:
  Engine* engine_;
  KeltoScriptRuntime* runtime_;
};

}  // namespace kelto_script
