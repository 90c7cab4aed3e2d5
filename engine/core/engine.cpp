// The Engine's run: construction and destruction, the runtime's attachment,
// start with the stored values, the end of a run and the current engine.
#include "engine/core/engine.h"


#include "engine/core/storage_json.h"
#include "engine/sound/music/soundfont.h"
#include "support/core_output.h"

namespace {

// The one engine being stepped, rendered or queried.
Engine* current = nullptr;

ScriptLocation runtimeLocation(void* context) {
  const Engine* engine = static_cast<const Engine*>(context);
  return engine->runtime ? engine->runtime->current_location() : ScriptLocation{};
}

std::string runtimeNameAt(void* context, uint64_t id) {
  const Engine* engine = static_cast<const Engine*>(context);
  if (!engine->runtime) return {};
  const char* text = engine->runtime->name_at(id);
  return text ? std::string(text) : std::string();
}

// The World keys script components by the runtime's hash, which takes a
// zero-terminated name.
uint64_t runtimeHashName(const void* context, std::string_view name) {
  const ScriptRuntime* runtime = static_cast<const ScriptRuntime*>(context);
  char small[128];
  if (name.size() < sizeof small) {
    name.copy(small, name.size());
    small[name.size()] = 0;
    return runtime->hash_name(small);
  }
  return runtime->hash_name(std::string(name).c_str());
}

}  // namespace

Engine* currentEngine() { return current; }

Engine* setCurrentEngine(Engine* engine) {
  Engine* previous = current;
  current = engine;
  setEngineLocationSource(engine ? &engine->locationSource : nullptr);
  return previous;
}

Engine::Engine(EnginePlatform* platform_) : platform(platform_) {
  locationSource.location = &runtimeLocation;
  locationSource.nameAt = &runtimeNameAt;
  locationSource.context = this;
}

Engine::~Engine() {
  shutdown();
  decoders.clear();
  SoundFont::close(generalMidi);
  if (current == this) setCurrentEngine(nullptr);
}

void Engine::setRuntime(ScriptRuntime* runtime_) {
  runtime = runtime_;
  world.setNameHashHook(runtime ? NameHashHook{&runtimeHashName, runtime} : NameHashHook{});
}

void Engine::restart() {
  if (runtime) runtime->restart();
  runtimeFailure = {};
  runtimeFailed = false;
}

void Engine::shutdown() {
  if (network.state != kNetIdle) {
    // The session reaches the transport through the current engine, and a run
    // may end while no engine is current.
    Engine* previous = setCurrentEngine(this);
    if (network.state == kNetHosting)
      network.stop();
    else
      network.disconnect();
    setCurrentEngine(previous);
  }
  if (platform && world.storedValuesChanged() && !world.storedValues().empty())
    platform->writeStorage(klu::game::writeStorageJson(world.storedValues()));
  if (runtime) runtime->stop();
}

void Engine::start() {
  klu::writeCoreLog("Engine::start\n");
  setCurrentEngine(this);
  if (runtime && !runtime->start(this)) recordRuntimeFailure();
  if (platform) platform->whiteImage(&whiteImage);
  if (immediateCommands.capacity() < kImmediateCommandsReserve) immediateCommands.reserve(kImmediateCommandsReserve);
  if (!platform) return;
  std::string text;
  platform->readStorage(&text);
  if (!text.empty()) readStoredValues(text, world.storedValues());
}

void Engine::recordRuntimeFailure() {
  const kelto_script::ScriptError* error = runtime ? runtime->error() : nullptr;
  runtimeFailure = error ? *error : kelto_script::ScriptError{};
  runtimeFailed = true;
}

std::string Engine::nameText(uint64_t nameId) {
  if (!current || !current->runtime || nameId == 0) return {};
  const char* text = current->runtime->name_at(nameId);
  return text ? std::string(text) : std::string();
}
