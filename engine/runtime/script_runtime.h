// The script side of a run as the Engine drives it: attach, run a frame's
// hooks, ask the world-step gate, hand over collision hits, read the last
// failure and intern names. The Engine knows the scripts only through this.
#pragma once

#include <cstdint>

#include "engine/world/console_lines.h"
#include "engine/world/hit_lists.h"

class Engine;

namespace kelto_script {

constexpr int kScriptErrorTextSize = 256;  // 255 bytes and the terminating zero
constexpr int kScriptErrorMaxFrames = 16;

struct ScriptErrorFrame {
  char module[kScriptErrorTextSize];
  char function[kScriptErrorTextSize];
  int32_t line;
};

// A flat record so the Engine and the session can copy it whole. The
// runtime fills the kind, message and frames; a compile failure also fills
// the location.
struct ScriptError {
  char kind_name[kScriptErrorTextSize];
  char message[kScriptErrorTextSize];
  int32_t frame_count;
  ScriptErrorFrame frames[kScriptErrorMaxFrames];  // innermost first
  uint8_t location_present;
  char location_file[kScriptErrorTextSize];
  int32_t location_line;
  int32_t location_column;
  char source_line[kScriptErrorTextSize];
};

}  // namespace kelto_script

// current_location() gives the ScriptLocation of engine/world/console_lines.h: the
// interned ids of the running file and function and its line.

// Every bool result is false exactly when a script failed; the failure is
// then in error().
class ScriptRuntime {
 public:
  virtual ~ScriptRuntime() = default;
  virtual bool start(Engine* engine) = 0;
  virtual void stop() = 0;
  virtual void restart() = 0;
  virtual bool begin_frame(const char* entry_module, uint32_t frame) = 0;
  virtual bool query_world_step(bool& step_world) = 0;
  virtual bool deliver_hits(const HitLists& hits) = 0;
  virtual void end_frame(int64_t time) = 0;
  virtual bool has_error() const = 0;
  virtual const kelto_script::ScriptError* error() const = 0;
  virtual void clear_error() = 0;
  virtual ScriptLocation current_location() = 0;
  virtual uint64_t name_index(const char* name) = 0;
  virtual const char* name_at(uint64_t id) const = 0;
  virtual uint64_t hash_name(const char* name) const = 0;
};
