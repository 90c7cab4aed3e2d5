/*
 * Copies a window's pixels into a BGRA buffer over an X connection opened and closed within the
 * call. The quiet error handler is process-wide, so it is set only for the call's duration.
 */
#include "shells/platform/devices/window_capture_x11.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace klshell {

namespace {

// A quiet handler: a window that went away answers false, not a crash.
int ignoreErrors(Display*, XErrorEvent*) { return 0; }

}  // namespace

bool captureWindow(unsigned long window, std::vector<uint8_t>* bgra, int* width, int* height, bool fromScreen) {
  // width and height must point to storage. They and the buffer are written only once an image has
  // been read.
  if (window == 0 || !bgra) return false;
  Display* display = XOpenDisplay(nullptr);
  if (!display) return false;
  auto previous = XSetErrorHandler(ignoreErrors);
  bool done = false;
  XWindowAttributes attributes;
  // XGetImage fails with BadMatch on a window that is not viewable.
  if (XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable &&
      attributes.width > 0 && attributes.height > 0) {
    Window source = window, child = 0;
    int x = 0, y = 0;
    if (fromScreen) {
      source = DefaultRootWindow(display);
      // Turns the window's top left corner into root coordinates, where the copy starts.
      XTranslateCoordinates(display, window, source, 0, 0, &x, &y, &child);
    }
    XImage* image = XGetImage(display, source, x, y, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (image) {
      int w = attributes.width, h = attributes.height;
      // Counts the zero bits below a colour mask: 0xFF0000 gives 16, so pixel 0x336699 is stored
      // as 99 66 33 FF. An empty mask is caught because __builtin_ctzl is undefined for 0.
      auto shift = [](unsigned long mask) { return mask ? __builtin_ctzl(mask) : 0; };
      int rs = shift(image->red_mask), gs = shift(image->green_mask), bs = shift(image->blue_mask);
      bgra->resize(size_t(w) * size_t(h) * 4);
      for (int py = 0; py < h; ++py) {
        for (int px = 0; px < w; ++px) {
          unsigned long p = XGetPixel(image, px, py);
          uint8_t* d = &(*bgra)[(size_t(py) * w + px) * 4];
          d[0] = static_cast<uint8_t>((p & image->blue_mask) >> bs);
          d[1] = static_cast<uint8_t>((p & image->green_mask) >> gs);
          d[2] = static_cast<uint8_t>((p & image->red_mask) >> rs);
          d[3] = 255;
        }
      }
      XDestroyImage(image);
      *width = w;
      *height = h;
      done = true;
    }
  }
  // Brings in outstanding errors before the earlier handler returns.
  XSync(display, False);
  XSetErrorHandler(previous);
  XCloseDisplay(display);
  return done;
}

}  // namespace klshell
