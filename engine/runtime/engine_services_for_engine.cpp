// Forwarding of the engine services to the Engine, its platform and the
// runtime's names.
#include "engine/runtime/engine_services_for_engine.h"


#include "engine/core/engine.h"
#include "engine/runtime/kelto_script_runtime.h"

namespace kelto_script {

namespace {

// Asked afresh each time: the session may change them between frames.
RunSettings run_settings(const Engine* engine) {
  // Without an engine or a platform the caller gets the settings just as they were constructed, so
  // the code here needs no null check of its own.
  RunSettings settings;
  if (engine && engine->platform) engine->platform->runSettings(&settings);
  return settings;
}

}  // namespace

void EngineServicesForEngine::scene_size(int& width, int& height) {
  const RunSettings settings = run_settings(engine_);
  width = settings.sceneWidth;
  height = settings.sceneHeight;
}

// Hands out the address of the Engine's own member, not a copy: what is written through it changes
// the engine's state, and it must not outlive the Engine.
InputSnapshot* EngineServicesForEngine::input_state() { return &engine_->input; }

void EngineServicesForEngine::run_flags(bool& first, bool& second) {
  const RunSettings settings = run_settings(engine_);
  first = settings.hostFlag;
  second = settings.touchSeen;
}

RenderEffects* EngineServicesForEngine::render_effects() { return &engine_->effects; }

NetSession* EngineServicesForEngine::network_session() { return &engine_->network; }

void EngineServicesForEngine::push_draw_command(const EngineDrawCommand& command) {
  engine_->pushDrawCommand(command);
}

void EngineServicesForEngine::draw_line(float x1, float y1, float x2, float y2, float width,
                                        float red, float green, float blue, float alpha) {
  engine_->drawLine(x1, y1, x2, y2, width, red, green, blue, alpha);
}

uint32_t EngineServicesForEngine::load_image(const std::string& path, int* width, int* height) {
  // With no platform the image stays as constructed, and its id and sizes are still what the
  // caller receives. Either size pointer may be null when that size is not wanted.
  PlatformImage image;
  if (engine_->platform) engine_->platform->loadImage(&image, path);
  if (width) *width = image.width;
  if (height) *height = image.height;
  return image.id;
}

KlMusicDecoder* EngineServicesForEngine::music_decoder(Entity entity) {
  return engine_->findMusic(entity);
}

const MusicAsset* EngineServicesForEngine::music_asset(uint64_t name_id) {
  return engine_->musicAsset(name_id);
}

bool EngineServicesForEngine::open_music(Entity entity, const MusicAsset& asset,
                                         MusicComponent& out) {
  const MusicOpenResult opened = engine_->openMusic(entity, &asset);
  // The record is copied out before success is looked at, so out is overwritten on failure too.
  out = opened.music;
  return opened.opened;
}

bool EngineServicesForEngine::close_music(Entity entity) { return engine_->closeMusic(entity); }

std::vector<Entity>& EngineServicesForEngine::pick_entities(std::vector<Entity>& out,
                                                            PickQuery position, PickQuery size) {
  // Uses the same settings source as scene_size, so picking works with the scene dimensions that
  // scripts are told.
  const RunSettings settings = run_settings(engine_);
  engine_->pickEntities(&out, &engine_->world, position.x, position.y, size.x, size.y,
                        settings.sceneWidth, settings.sceneHeight);
  return out;
}

const Sound* EngineServicesForEngine::sound(uint64_t name_id) { return engine_->sound(name_id); }

// Turns a counted text into the runtime's 1-based name id. The six bytes of "jump", a zero and "x"
// intern as "jump"; without a zero, find gives npos and substr keeps the whole text.
uint64_t EngineServicesForEngine::intern_name(std::string_view text) {
  // A name ends at an embedded zero byte, as the runtime's names do.
  const std::size_t zero = text.find('\0');
  const std::string name(text.substr(0, zero));
  return runtime_->name_index(name.c_str());
}

// The view points into the runtime's name list, so copy the text if it must survive a later
// interned name or a stop.
std::string_view EngineServicesForEngine::name_at(uint64_t id) { return runtime_->name_at(id); }

bool EngineServicesForEngine::read_file(const std::string& path, std::vector<uint8_t>& out) {
  // out is assigned inside the callback, so it keeps its old content when the callback is not
  // reached. The bytes are copied there, which leaves out independent of the platform's buffer.
  return withPlatformFile(engine_->platform, path, [&](const char* bytes, size_t size) {
    out.assign(reinterpret_cast<const uint8_t*>(bytes), reinterpret_cast<const uint8_t*>(bytes) + size);
  });
}

const SpriteInfo* EngineServicesForEngine::sprite_info(uint32_t image_id,
                                                       const std::string& image_path) {
  return engine_->spriteInfo(image_id, image_path);
}

}  // namespace kelto_script
