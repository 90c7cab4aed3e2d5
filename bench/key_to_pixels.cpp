// From a key pressed to the window's pixels changing, measured from outside
// as a person sees it: kelto at its default size on a project, under an X
// server of the benchmark's own; each key goes in through XTest and the
// pixels where it lands are read back with XGetImage until they change.
// Three moments: a key typed into a 10,000-line script (a letter, then
// BackSpace, in turn), a scrub key (Left) in the paused Preview of the
// shipped Platformer, and Ctrl+R to that game's first picture. Each
// iteration's time is one key's latency; the counters give the median, the
// fastest and the slowest. Keys come a typist's pause apart, so the caret
// is steady and the script's check (after half a second without a key)
// never runs between them.
#include <benchmark/benchmark.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/shells/desktop/window/real_window.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using klshell::test::ProjectWindow;

constexpr int kWidth = 1100, kHeight = 860;  // the window's default size in points, at scale 1
constexpr auto kPoll = std::chrono::microseconds(200);
constexpr auto kGiveUp = std::chrono::seconds(3);

struct Rect {
  int x = 0, y = 0, width = 0, height = 0;
  bool empty() const { return width <= 0 || height <= 0; }
};

// The X server's side: the window's pixels and the keys of XTest.
class Screen {
 public:
  explicit Screen(const ProjectWindow& window) {
    display_ = XOpenDisplay(window.server().display().c_str());
    window_ = Window(std::strtoul(window.window().c_str(), nullptr, 10));
  }
  ~Screen() {
    if (display_) XCloseDisplay(display_);
  }
  bool ok() const { return display_ != nullptr && window_ != 0; }

  // The rectangle's pixels as 0xRRGGBB words.
  std::vector<uint32_t> grab(const Rect& r) {
    std::vector<uint32_t> out;
    XImage* image = XGetImage(display_, window_, r.x, r.y, unsigned(r.width), unsigned(r.height), AllPlanes, ZPixmap);
    if (!image) return out;
    out.resize(size_t(r.width) * size_t(r.height));
    for (int y = 0; y < r.height; ++y)
      for (int x = 0; x < r.width; ++x) out[size_t(y) * size_t(r.width) + size_t(x)] = XGetPixel(image, x, y) & 0xFFFFFF;
    XDestroyImage(image);
    return out;
  }

  void focus() {
    XSetInputFocus(display_, window_, RevertToParent, CurrentTime);
    XSync(display_, False);
  }
  void click(int x, int y) {
    XWarpPointer(display_, None, window_, 0, 0, 0, 0, x, y);
    XSync(display_, False);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    XTestFakeButtonEvent(display_, 1, True, CurrentTime);
    XTestFakeButtonEvent(display_, 1, False, CurrentTime);
    XSync(display_, False);
  }
  // Presses and releases the key with Ctrl held when asked; the time just before the key went down.
  Clock::time_point key(KeySym sym, bool ctrl = false) {
    const KeyCode control = XKeysymToKeycode(display_, XK_Control_L);
    const KeyCode code = XKeysymToKeycode(display_, sym);
    if (ctrl) XTestFakeKeyEvent(display_, control, True, CurrentTime);
    if (ctrl) XSync(display_, False);
    const Clock::time_point sent = Clock::now();
    XTestFakeKeyEvent(display_, code, True, CurrentTime);
    XTestFakeKeyEvent(display_, code, False, CurrentTime);
    if (ctrl) XTestFakeKeyEvent(display_, control, False, CurrentTime);
    XFlush(display_);
    return sent;
  }

 private:
  Display* display_ = nullptr;
  Window window_ = 0;
};

void pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// Seconds from `sent` until the rectangle shows other pixels than `before`
// and `done` holds for them; -1 when that never came.
double untilChanged(Screen& screen, const Rect& r, const std::vector<uint32_t>& before, Clock::time_point sent,
                    const std::function<bool(const std::vector<uint32_t>&)>& done = nullptr) {
  while (Clock::now() - sent < kGiveUp) {
    const std::vector<uint32_t> now = screen.grab(r);
    if (!now.empty() && now != before && (!done || done(now)))
      return std::chrono::duration<double>(Clock::now() - sent).count();
    std::this_thread::sleep_for(kPoll);
  }
  return -1;
}

// The bounding box of the pixels that differ between two pictures of the
// whole window, in the band of rows where most of them lie (the typed line,
// not the tab's mark or the status).
Rect changedLine(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, int width, int height) {
  std::vector<int> rows(size_t(height), 0);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (a[size_t(y) * size_t(width) + size_t(x)] != b[size_t(y) * size_t(width) + size_t(x)]) ++rows[size_t(y)];
  int bestTop = -1, bestBottom = -1, bestCount = 0;
  for (int y = 0; y < height;) {
    if (rows[size_t(y)] == 0) {
      ++y;
      continue;
    }
    int top = y, count = 0;
    while (y < height && rows[size_t(y)] > 0) count += rows[size_t(y++)];
    if (count > bestCount) bestTop = top, bestBottom = y, bestCount = count;
  }
  if (bestTop < 0) return {};
  int left = width, right = -1;
  for (int y = bestTop; y < bestBottom; ++y)
    for (int x = 0; x < width; ++x)
      if (a[size_t(y) * size_t(width) + size_t(x)] != b[size_t(y) * size_t(width) + size_t(x)])
        left = std::min(left, x), right = std::max(right, x);
  const int margin = 4;
  left = std::max(0, left - margin);
  right = std::min(width - 1, right + margin);
  const int top = std::max(0, bestTop - margin), bottom = std::min(height, bestBottom + margin);
  return {left, top, right - left + 1, bottom - top};
}

// Whether the pixel is the colour within a few steps a channel.
bool near(uint32_t pixel, uint32_t colour) {
  for (int shift : {0, 8, 16})
    if (std::abs(int((pixel >> shift) & 0xFF) - int((colour >> shift) & 0xFF)) > 6) return false;
  return true;
}

// Where the colour covers the window: its bounding box.
Rect colourBox(const std::vector<uint32_t>& pixels, int width, int height, uint32_t colour) {
  int left = width, top = height, right = -1, bottom = -1;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (near(pixels[size_t(y) * size_t(width) + size_t(x)], colour))
        left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
  if (right < 0) return {};
  return {left, top, right - left + 1, bottom - top + 1};
}

// The latencies of one run, reported as counters.
void report(benchmark::State& state, std::vector<double> seconds, int missed) {
  if (seconds.empty()) return;
  std::sort(seconds.begin(), seconds.end());
  state.counters["median_ms"] = seconds[seconds.size() / 2] * 1e3;
  state.counters["fastest_ms"] = seconds.front() * 1e3;
  state.counters["slowest_ms"] = seconds.back() * 1e3;
  state.counters["missed"] = missed;
}

bool writeText(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out << text;
  return bool(out);
}

// A script of 10,000 lines: helpers of a few lines each, under a comment.
std::string longScript() {
  std::string text = "# A long script, to time typing in.\nSPEED = 1\n\n";
  int lines = 3;
  for (int i = 0; lines < 10000; ++i) {
    const std::string n = std::to_string(i);
    text += "def step_" + n + "(e, dt):\n    # move the hero a little, number " + n + "\n    e.x += SPEED * dt * " +
            std::to_string(i % 7) + "\n    return e.x\n\n";
    lines += 5;
  }
  return text;
}

const char* const kSettings =
    "{\n  \"title\": \"Long\",\n  \"sceneSize\": {\"width\": 320, \"height\": 180},\n"
    "  \"kelto\": {\"needs\": \"26.7\", \"wrote\": \"26.7\"}\n}\n";

// A point past the end of the script's first line, a comment, in the code
// editor of the default layout.
constexpr int kFirstLineEnd[2] = {640, 91};

std::unique_ptr<ProjectWindow> started(const std::function<bool(const fs::path&)>& fill) {
  auto window = std::make_unique<ProjectWindow>(kWidth, kHeight);
  if (!fill(window->project()) || !window->start()) return nullptr;
  // The first frames are drawn and the project's check has run.
  pause(1500);
  return window;
}

void BM_KeyToPixelsInLongScript(benchmark::State& state) {
  auto window = started([](const fs::path& folder) {
    return writeText(folder / "settings.keltoproj", kSettings) && writeText(folder / "main.py", longScript());
  });
  if (!window) return state.SkipWithError("the window did not start");
  Screen screen(*window);
  if (!screen.ok()) return state.SkipWithError("no X display");
  screen.focus();
  screen.click(kFirstLineEnd[0], kFirstLineEnd[1]);
  screen.key(XK_End);
  pause(200);
  const Rect whole{0, 0, kWidth, kHeight};
  const std::vector<uint32_t> before = screen.grab(whole);
  screen.key(XK_a);
  pause(300);
  const Rect line = changedLine(before, screen.grab(whole), kWidth, kHeight);
  screen.key(XK_BackSpace);
  pause(300);
  if (line.empty()) return state.SkipWithError("typing showed nothing");
  std::vector<double> seconds;
  int missed = 0;
  bool letter = true;
  for (auto _ : state) {
    const std::vector<uint32_t> shown = screen.grab(line);
    const double s = untilChanged(screen, line, shown, screen.key(letter ? XK_a : XK_BackSpace));
    letter = !letter;
    if (s < 0) ++missed;
    else seconds.push_back(s);
    state.SetIterationTime(std::max(s, 0.0));
    pause(150);
  }
  report(state, seconds, missed);
  state.SetLabel("region " + std::to_string(line.width) + "x" + std::to_string(line.height));
}
BENCHMARK(BM_KeyToPixelsInLongScript)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(60);

// The shipped Platformer's sky, which fills its picture.
constexpr uint32_t kSky = (89u << 16) | (153u << 8) | 230u;

std::unique_ptr<ProjectWindow> platformer() {
  auto window = started([](const fs::path& folder) {
    const fs::path game = fs::path(KELTO_SOURCE_DIR) / "resources" / "projects" / "Platformer";
    std::error_code error;
    fs::create_directories(folder, error);
    fs::copy(game, folder, fs::copy_options::recursive, error);
    return !error;
  });
  return window;
}

// Where the running game's picture shows; empty when it never showed.
Rect gamePicture(Screen& screen) {
  const Rect whole{0, 0, kWidth, kHeight};
  const Clock::time_point asked = Clock::now();
  while (Clock::now() - asked < kGiveUp) {
    const Rect sky = colourBox(screen.grab(whole), kWidth, kHeight, kSky);
    if (sky.width > 100) return sky;
    pause(50);
  }
  return {};
}

// Ctrl+R pressed in the code editor, as a person runs the game after an edit.
void BM_RunToFirstGamePicture(benchmark::State& state) {
  auto window = platformer();
  if (!window) return state.SkipWithError("the window did not start");
  Screen screen(*window);
  if (!screen.ok()) return state.SkipWithError("no X display");
  screen.focus();
  screen.click(kFirstLineEnd[0], kFirstLineEnd[1]);
  screen.key(XK_r, true);
  const Rect picture = gamePicture(screen);
  if (picture.empty()) return state.SkipWithError("the game's picture never showed");
  // Most of the place is sky once the game's picture is there.
  auto sky = [](const std::vector<uint32_t>& pixels) {
    return std::count_if(pixels.begin(), pixels.end(), [](uint32_t p) { return near(p, kSky); }) * 2 >
           std::ptrdiff_t(pixels.size());
  };
  std::vector<double> seconds;
  int missed = 0;
  for (auto _ : state) {
    window->qa("perform run.stop");
    pause(300);
    screen.click(kFirstLineEnd[0], kFirstLineEnd[1]);
    pause(300);
    const std::vector<uint32_t> stopped = screen.grab(picture);
    const double s = untilChanged(screen, picture, stopped, screen.key(XK_r, true), sky);
    if (s < 0) ++missed;
    else seconds.push_back(s);
    state.SetIterationTime(std::max(s, 0.0));
    pause(300);
  }
  report(state, seconds, missed);
  state.SetLabel("picture " + std::to_string(picture.width) + "x" + std::to_string(picture.height) + " at " +
                 std::to_string(picture.x) + "," + std::to_string(picture.y));
}
BENCHMARK(BM_RunToFirstGamePicture)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_ScrubKeyToPicture(benchmark::State& state) {
  auto window = platformer();
  if (!window) return state.SkipWithError("the window did not start");
  Screen screen(*window);
  if (!screen.ok()) return state.SkipWithError("no X display");
  screen.focus();
  screen.key(XK_r, true);
  const Rect picture = gamePicture(screen);
  if (picture.empty()) return state.SkipWithError("the game's picture never showed");
  // Four seconds of kept frames, paused, with the Preview taking the keys.
  pause(4000);
  window->qa("perform run.pause");
  pause(300);
  screen.click(picture.x + picture.width / 2, picture.y + 4);
  pause(300);
  std::vector<double> seconds;
  int missed = 0;
  for (auto _ : state) {
    const std::vector<uint32_t> shown = screen.grab(picture);
    const double s = untilChanged(screen, picture, shown, screen.key(XK_Left));
    if (s < 0) ++missed;
    else seconds.push_back(s);
    state.SetIterationTime(std::max(s, 0.0));
    pause(150);
  }
  report(state, seconds, missed);
}
BENCHMARK(BM_ScrubKeyToPicture)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(60);

}  // namespace
