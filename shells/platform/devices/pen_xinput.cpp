/*
 * Finds the pens among the X server's input devices and turns their events into SDL user events.
 * start selects the pens' events on one window and registers watch, which SDL calls with each X
 * event; watch turns a pen's event into a PenSample and queues it packed, and the window thread
 * unpacks it later. The pens_ list holds each pen's pressure range and last pressure, and is
 * rebuilt when the server reports a device change. The display belongs to SDL and is only borrowed
 * between start and stop.
 */
#include "shells/platform/devices/pen_xinput.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/extensions/XInput.h>
#include <X11/extensions/XInput2.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

#include "shells/platform/devices/pen_xinput_events.h"

namespace klshell {
namespace {

constexpr int kTipButton = 1, kLowerBarrelButton = 2, kUpperBarrelButton = 3;

bool containsWord(const std::string& text, const char* word) {
  std::string lower = text;
  for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
  return lower.find(word) != std::string::npos;
}

bool held(const XIButtonState& buttons, int button) {
  // mask_len counts bytes, so a button beyond the mask's last bit is taken as not held instead of
  // being read out of bounds.
  return buttons.mask != nullptr && button < buttons.mask_len * 8 && XIMaskIsSet(buttons.mask, button);
}

// The axis's value when the event carries it; values come packed in the order of the mask's bits.
bool axisValue(const XIValuatorState& valuators, int axis, double* out) {
  if (axis < 0 || valuators.mask == nullptr || valuators.values == nullptr || axis >= valuators.mask_len * 8 ||
      !XIMaskIsSet(valuators.mask, axis)) {
    return false;
  }
  // The set bits below the axis give its place among the packed values: with axes 0 and 2 in the
  // mask, axis 2 is values[1].
  int slot = 0;
  for (int i = 0; i < axis; ++i) slot += XIMaskIsSet(valuators.mask, i) ? 1 : 0;
  *out = valuators.values[slot];
  return true;
}

// Xlib's default handler ends the program on an error. This one stands in while selecting events,
// where a device may have vanished since it was listed.
int ignoreXError(Display*, XErrorEvent*) { return 0; }

}  // namespace

bool describePen(int id, const std::string& name, const std::string& toolType, const std::vector<PenAxis>& axes,
                 PenDevice* out) {
  // The first axis with exactly this label decides. Without one, the output is left untouched.
  for (const PenAxis& axis : axes) {
    if (axis.label != "Abs Pressure") continue;
    *out = PenDevice{};
    out->id = id;
    out->pressureAxis = axis.number;
    out->pressureMin = axis.min;
    out->pressureMax = axis.max;
    out->eraser = toolType == "ERASER" || containsWord(name, "eraser");
    return true;
  }
  return false;
}

bool penSampleFromEvent(const XIDeviceEvent& e, PenDevice& pen, PenSample* out) {
  const bool press = e.evtype == XI_ButtonPress, release = e.evtype == XI_ButtonRelease;
  if (!press && !release && e.evtype != XI_Motion) return false;
  // Other buttons leave before the pressure is read, so they change neither the pen nor the
  // output.
  if ((press || release) && e.detail != kTipButton && e.detail != kLowerBarrelButton &&
      e.detail != kUpperBarrelButton) {
    return false;
  }
  double value = 0;
  if (axisValue(e.valuators, pen.pressureAxis, &value)) {
    const double range = pen.pressureMax - pen.pressureMin;
    // Scaled to 0..1 over the device's own range: 512 on an axis of 0..2048 gives 0.25. An event
    // without the pressure axis leaves the last value in place, and an empty range gives 0 rather
    // than a division by zero.
    pen.pressure = range > 0 ? float(std::clamp((value - pen.pressureMin) / range, 0.0, 1.0)) : 0.0f;
  }
  // The buttons are those held before the event; a press or release changes its own.
  bool tip = held(e.buttons, kTipButton);
  bool lower = held(e.buttons, kLowerBarrelButton), upper = held(e.buttons, kUpperBarrelButton);
  PenAction action = PenAction::move;
  // Only the tip makes a down or up. A barrel button's press or release is sent as a move with the
  // barrel flag changed.
  if (press || release) {
    if (e.detail == kTipButton) {
      tip = press;
      action = press ? PenAction::down : PenAction::up;
    }
    if (e.detail == kLowerBarrelButton) lower = press;
    if (e.detail == kUpperBarrelButton) upper = press;
  }
  const bool barrel = lower || upper;
  *out = PenSample{};
  out->action = action;
  out->device = e.deviceid;
  out->x = int(std::lround(e.event_x));
  out->y = int(std::lround(e.event_y));
  out->inContact = tip;
  out->barrel = barrel;
  out->eraser = pen.eraser;
  out->pressure = pen.pressure;
  return true;
}

void packPenSample(const PenSample& s, uint32_t type, uint32_t windowId, SDL_Event* out) {
  std::memset(out, 0, sizeof *out);
  out->type = type;
  out->user.timestamp = SDL_GetTicks();
  out->user.windowID = windowId;
  // Device (X keeps it under 256), action, contact, barrel and eraser, then the pressure in 16 bits.
  const uint32_t pressure = uint32_t(std::lround(std::clamp(s.pressure, 0.0f, 1.0f) * 65535.0f));
  // The fields take 8, 2, 1, 1, 1 and 16 bits, 29 in all, so the code stays positive as a signed
  // 32-bit number. Device 12 going down in contact gives 12 + 256 + 1024 in the low bits.
  // unpackPenSample must keep the same layout.
  const uint32_t code = (uint32_t(s.device) & 0xFF) | (uint32_t(s.action) << 8) | (s.inContact ? 1u << 10 : 0u) |
                        (s.barrel ? 1u << 11 : 0u) | (s.eraser ? 1u << 12 : 0u) | (pressure << 13);
  out->user.code = Sint32(code);
  // The coordinates travel as pointer values, not addresses: nothing is allocated or freed, and a
  // negative position keeps its sign.
  out->user.data1 = reinterpret_cast<void*>(intptr_t(s.x));
  out->user.data2 = reinterpret_cast<void*>(intptr_t(s.y));
}

PenSample unpackPenSample(const SDL_UserEvent& e) {
  const uint32_t code = uint32_t(e.code);
  PenSample s;
  s.device = int(code & 0xFF);
  const uint32_t action = (code >> 8) & 3;
  s.action = action == 1 ? PenAction::down : action == 2 ? PenAction::up : PenAction::move;
  s.inContact = (code >> 10) & 1;
  s.barrel = (code >> 11) & 1;
  s.eraser = (code >> 12) & 1;
  s.pressure = float((code >> 13) & 0xFFFF) / 65535.0f;
  s.x = int(reinterpret_cast<intptr_t>(e.data1));
  s.y = int(reinterpret_cast<intptr_t>(e.data2));
  return s;
}

bool penShadowsMouse(uint32_t lastPenMs, uint32_t mouseMs) {
  // 0 stands for no pen event yet, so a caller must not store 0 as the time of a real one.
  if (lastPenMs == 0) return false;
  // The smaller time is taken from the larger, since an unsigned difference the other way would
  // wrap. Pen 1000 with mouse 900 or 1100 matches; 1101 does not.
  const uint32_t apart = mouseMs >= lastPenMs ? mouseMs - lastPenMs : lastPenMs - mouseMs;
  return apart <= kPenShadowMs;
}

// What follows talks to the X server and has no test: Xvfb has no tablet.

bool PenReader::start(SDL_Window* window, uint32_t eventType) {
  // Drops an earlier registration first, so that a second start does not leave two watches queuing
  // every sample twice.
  stop();
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window == nullptr || eventType == 0 || !SDL_GetWindowWMInfo(window, &info) ||
      info.subsystem != SDL_SYSWM_X11) {
    return false;
  }
  Display* display = info.info.x11.display;
  int event = 0, error = 0;
  // opcode_ is the number the server gave the extension; watch compares it to tell XInput events
  // from those of other extensions.
  if (display == nullptr || !XQueryExtension(display, "XInputExtension", &opcode_, &event, &error)) return false;
  // SDL asked for 2.2 already; asking for less than a client asked before is an error.
  int major = 2, minor = 2;
  if (XIQueryVersion(display, &major, &minor) != Success) return false;
  display_ = display;
  xWindow_ = info.info.x11.window;
  window_ = window;
  eventType_ = eventType;
  findPens();
  selectPenEvents();
  // Tablet tools come and go as devices (some drivers add one when it first nears the tablet).
  XErrorHandler previous = XSetErrorHandler(ignoreXError);
  Window root = DefaultRootWindow(display);
  int count = 0;
  XIEventMask* masks = XIGetSelectedEvents(display, root, &count);
  unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
  // Selecting replaces this client's earlier mask for the same window and device id, so the
  // present bits are copied and the new one is added to them.
  for (int i = 0; masks != nullptr && i < count; ++i) {
    if (masks[i].deviceid != XIAllDevices) continue;
    std::memcpy(bits, masks[i].mask, std::min<size_t>(sizeof bits, size_t(masks[i].mask_len)));
  }
  if (masks != nullptr) XFree(masks);
  XISetMask(bits, XI_HierarchyChanged);
  XIEventMask rootMask{XIAllDevices, int(sizeof bits), bits};
  XISelectEvents(display, root, &rootMask, 1);
  // Errors arrive later than the request that caused them. The round trip brings them in while the
  // quiet handler is still set.
  XSync(display, False);
  XSetErrorHandler(previous);
  // The pen's events arrive inside SDL's handling of the X queue, as window-system events.
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
  SDL_AddEventWatch(&PenReader::watch, this);
  watching_ = true;
  // True even with no pen found: the hierarchy events selected above let one that is plugged in
  // later be picked up.
  return true;
}

void PenReader::stop() {
  // The watch holds a bare pointer to this object, so it goes before the fields it reads are
  // cleared and before the object dies.
  if (watching_) SDL_DelEventWatch(&PenReader::watch, this);
  watching_ = false;
  display_ = nullptr;
  window_ = nullptr;
  xWindow_ = 0;
  pens_.clear();
}

void PenReader::findPens() {
  auto* display = static_cast<Display*>(display_);
  // Rebuilding the list also sets each pen's remembered pressure to 0 until an event carries the
  // axis again.
  pens_.clear();
  // The tool type is the older extension's device type ("STYLUS", "ERASER").
  std::vector<std::pair<int, std::string>> types;
  int listed = 0;
  XDeviceInfo* list = XListInputDevices(display, &listed);
  for (int i = 0; list != nullptr && i < listed; ++i) {
    char* name = list[i].type != 0 ? XGetAtomName(display, list[i].type) : nullptr;
    types.emplace_back(int(list[i].id), name ? name : "");
    if (name) XFree(name);
  }
  if (list != nullptr) XFreeDeviceList(list);
  int count = 0;
  XIDeviceInfo* devices = XIQueryDevice(display, XIAllDevices, &count);
  for (int i = 0; devices != nullptr && i < count; ++i) {
    const XIDeviceInfo& d = devices[i];
    // Master pointers are passed over, since they take on the axes of the device that drives them
    // and would list the same pen twice.
    if (d.use != XISlavePointer && d.use != XIFloatingSlave) continue;
    std::vector<PenAxis> axes;
    for (int c = 0; c < d.num_classes; ++c) {
      if (d.classes[c]->type != XIValuatorClass) continue;
      const auto* v = reinterpret_cast<const XIValuatorClassInfo*>(d.classes[c]);
      char* label = v->label != 0 ? XGetAtomName(display, v->label) : nullptr;
      axes.push_back(PenAxis{v->number, label ? label : "", v->min, v->max});
      if (label) XFree(label);
    }
    std::string toolType;
    for (const auto& [id, type] : types) {
      if (id == d.deviceid) toolType = type;
    }
    PenDevice pen;
    if (describePen(d.deviceid, d.name ? d.name : "", toolType, axes, &pen)) pens_.push_back(pen);
  }
  if (devices != nullptr) XIFreeDeviceInfo(devices);
}

void PenReader::selectPenEvents() {
  if (pens_.empty()) return;
  auto* display = static_cast<Display*>(display_);
  // Each pen by its own id: a selection for all devices would take the
  // window's core mouse events from SDL.
  std::vector<unsigned char> bits(pens_.size() * XIMaskLen(XI_LASTEVENT), 0);
  std::vector<XIEventMask> masks;
  for (size_t i = 0; i < pens_.size(); ++i) {
    // The masks point into bits, which has its full size from the start. Growing it in this loop
    // would leave the earlier pointers dangling.
    unsigned char* m = bits.data() + i * XIMaskLen(XI_LASTEVENT);
    XISetMask(m, XI_ButtonPress);
    XISetMask(m, XI_ButtonRelease);
    XISetMask(m, XI_Motion);
    masks.push_back(XIEventMask{pens_[i].id, XIMaskLen(XI_LASTEVENT), m});
  }
  XErrorHandler previous = XSetErrorHandler(ignoreXError);
  XISelectEvents(display, Window(xWindow_), masks.data(), int(masks.size()));
  XSync(display, False);
  XSetErrorHandler(previous);
}

int PenReader::watch(void* data, SDL_Event* event) {
  auto* self = static_cast<PenReader*>(data);
  if (event->type != SDL_SYSWMEVENT || event->syswm.msg == nullptr || event->syswm.msg->subsystem != SDL_SYSWM_X11) {
    return 0;
  }
  const XGenericEventCookie& cookie = event->syswm.msg->msg.x11.event.xcookie;
  if (cookie.type != GenericEvent || cookie.extension != self->opcode_ || cookie.data == nullptr) return 0;
  if (cookie.evtype == XI_HierarchyChanged) {
    self->findPens();
    self->selectPenEvents();
    return 0;
  }
  if (cookie.evtype != XI_ButtonPress && cookie.evtype != XI_ButtonRelease && cookie.evtype != XI_Motion) return 0;
  const auto& e = *static_cast<const XIDeviceEvent*>(cookie.data);
  // A watch sees the events of every window in the process, so those of other windows are left to
  // their own readers.
  if (e.event != Window(self->xWindow_)) return 0;
  // By reference, so that the pressure stored by penSampleFromEvent lasts until the next event.
  for (PenDevice& pen : self->pens_) {
    PenSample sample;
    if (pen.id != e.deviceid || !penSampleFromEvent(e, pen, &sample)) continue;
    // Adding with SDL_PeepEvents does not run the event watches, so this does not call watch
    // again.
    SDL_Event out;
    packPenSample(sample, self->eventType_, SDL_GetWindowID(self->window_), &out);
    // Straight into the queue, ahead of SDL's mouse copy of the same motion.
    SDL_PeepEvents(&out, 1, SDL_ADDEVENT, 0, 0);
  }
  return 0;
}

}  // namespace klshell
