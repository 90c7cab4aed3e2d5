// Pens on X11 through XInput2: which input devices are pens or their
// erasers, the reader that takes a pen's own events on one window (with
// pressure, barrel button and eraser, which SDL's mouse events lack) and
// hands them to the window thread's queue as events of their own.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct SDL_Window;
struct SDL_UserEvent;
union SDL_Event;

namespace klshell {

enum class PenAction : uint8_t { move, down, up };

// One reading of a pen over a window.
struct PenSample {
  PenAction action = PenAction::move;
  int device = 0;    // the X input device
  int x = 0, y = 0;  // pixels in the window
  bool inContact = false;
  bool barrel = false;  // a button on the pen's barrel is held
  bool eraser = false;  // the pen's eraser end
  float pressure = 0;   // 0..1; 0 for a pen without a pressure axis
};

// An axis of an input device as the X server names it.
struct PenAxis {
  int number = 0;
  std::string label;  // "Abs Pressure", "Abs X", ...
  double min = 0, max = 0;
};

// A pen device and its last pressure; an event carries only the axes that changed.
struct PenDevice {
  int id = 0;
  int pressureAxis = -1;
  double pressureMin = 0, pressureMax = 0;
  bool eraser = false;
  float pressure = 0;
};

// A pointer device with a pressure axis is a pen. Its eraser end is a device
// of its own, told by its tool type ("ERASER") or by its name.
bool describePen(int id, const std::string& name, const std::string& toolType, const std::vector<PenAxis>& axes,
                 PenDevice* out);

// A pen's reading travels through the window thread's queue as one event of `type`.
void packPenSample(const PenSample& sample, uint32_t type, uint32_t windowId, SDL_Event* out);
PenSample unpackPenSample(const SDL_UserEvent& event);

// The X server moves the pointer with the pen too; SDL's mouse events this
// close to a pen's event (milliseconds either way) are that copy.
inline constexpr uint32_t kPenShadowMs = 100;
bool penShadowsMouse(uint32_t lastPenMs, uint32_t mouseMs);

// Reads the pens of the X server over one SDL window. Without X11, XInput2 or
// a pen, it reads nothing and the window has its mouse and fingers only.
class PenReader {
 public:
  PenReader() = default;
  PenReader(const PenReader&) = delete;
  PenReader& operator=(const PenReader&) = delete;
  ~PenReader() { stop(); }

  // False when the window is not on X11 or the server has no XInput2.
  bool start(SDL_Window* window, uint32_t eventType);
  void stop();
  const std::vector<PenDevice>& pens() const { return pens_; }

 private:
  static int watch(void* self, SDL_Event* event);
  void findPens();
  void selectPenEvents();
  void* display_ = nullptr;
  unsigned long xWindow_ = 0;
  SDL_Window* window_ = nullptr;
  int opcode_ = 0;
  uint32_t eventType_ = 0;
  bool watching_ = false;
  std::vector<PenDevice> pens_;
};

}  // namespace klshell
