// The window on X11: a request about a window that has gone, the race of
// every closing window, leaves the program running.
#include "shells/platform/devices/window_sdl.h"

// gtest before Xlib: Xlib's macros (None among them) are names gtest uses.
#include <gtest/gtest.h>
#include <X11/Xlib.h>

#include <string>

#include "tests/shells/test_support/xvfb_display.h"

namespace klshell {
namespace {

// A window of another connection, gone before the event sent to it
// arrives: Xlib's own handler would end this test's process here.
void sendToAGoneWindow() {
  Display* x = XOpenDisplay(nullptr);
  ASSERT_NE(x, nullptr);
  const Window gone = XCreateSimpleWindow(x, DefaultRootWindow(x), 0, 0, 10, 10, 0, 0, 0);
  XDestroyWindow(x, gone);
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = gone;
  e.xclient.format = 32;
  XSendEvent(x, gone, False, 0, &e);
  XSync(x, False);
  XCloseDisplay(x);
}

TEST(SdlWindowOnX11, ARequestAboutAGoneWindowDoesNotEndTheProgram) {
  test::XvfbDisplay display;
  ASSERT_TRUE(display.ready());
  SdlWindow window;
  WindowSetup setup;
  setup.title = "gone";
  setup.width = setup.height = 100;
  std::string error;
  ASSERT_TRUE(window.open(setup, &error)) << error;
  sendToAGoneWindow();
  // Closing stops SDL's video, which puts Xlib's handler back; a wake-up
  // still on its way to the closed window must not end the program either.
  window.close();
  sendToAGoneWindow();
  SdlWindow::shutDown();
  sendToAGoneWindow();
  SUCCEED() << "still running";
}

}  // namespace
}  // namespace klshell
