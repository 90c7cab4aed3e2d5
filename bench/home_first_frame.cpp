// From the window's start to the home's first frame with 100 projects in the
// library (packages with covers): the home view made, its lists and covers
// filled from disk by the home library, laid out, drawn and rendered by the
// CPU renderer with the system's fonts at 1280 x 800.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "shells/cpu_render/cpu_renderer.h"
#include "shells/desktop/library/home_library.h"
#include "shells/desktop/library/library_files.h"
#include "shells/desktop/base/prefs_store.h"
#include "shells/desktop/window/view_images.h"
#include "shells/platform/files/file_posix.h"
#include "shells/platform/services/font_lookup.h"
#include "shells/text/text_system.h"
#include "support/picture/png_image.h"
#include "ui/c_interface/klu_views.h"

namespace {

struct Library {
  std::string folder;
  Library() {
    char pattern[] = "/tmp/kelto-bench-home-XXXXXX";
    folder = ::mkdtemp(pattern);
    std::vector<uint32_t> pixels(320 * 180);
    // Adds the same step to the upper three bytes and leaves the low byte at FF. The largest step,
    // 88 (0x58), turns 30 60 90 into 88 B8 E8, so no byte carries into the next.
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = 0x306090FFu + uint32_t(i % 89) * 0x01010100u;
    const std::vector<uint8_t> cover = klu::encodePng(pixels.data(), 320, 180);
    const std::string main = "def update():\n    pass\n";
    std::vector<uint8_t> package;
    for (int i = 0; i < 100; ++i) {
      const std::string project = folder + "/Game " + std::to_string(i);
      klshell::ensureFolder(project);
      klshell::writeFileSafely(project + "/settings.keltoproj", "{}", 2, nullptr);
      klshell::writeFileSafely(project + "/main.py", main.data(), main.size(), nullptr);
      klshell::writeFileSafely(project + "/cover.png", cover.data(), cover.size(), nullptr);
      // A project that can't be packed stays behind as a folder, so the library still has its 100
      // entries.
      if (klshell::loadFolderAsPackage(project, package)) {
        klshell::writeFileSafely(project + ".kelto", package.data(), package.size(), nullptr);
        // The folder has to be empty before it is removed: a file added to the project above must
        // be added to this list too.
        for (const char* name : {"/settings.keltoproj", "/main.py", "/cover.png"}) klshell::removeFile(project + name);
        klshell::removeEmptyFolder(project);
      }
    }
  }
  ~Library() { std::system(("rm -rf '" + folder + "'").c_str()); }
};

// The library, the fonts and the preferences are set up before the loop and are not timed. Each
// iteration makes its own home, renderer and images, and destroying them at the end of the body is
// part of the measured time.
void HomeFirstFrameWith100Projects(benchmark::State& state) {
  static Library library;
  klshell::TextSystem text;
  if (!text.init(klshell::makeSystemFontLookup())) {
    state.SkipWithError("no system fonts");
    return;
  }
  klu::TextMeasure hook = text.measureHook();
  // The view measures its text through the same text system the renderer draws with, so layout and
  // drawing agree on widths. The text system is declared outside the loop and outlives each home.
  KLUPlatform platform{hook.user, hook.measure};
  char pattern[] = "/tmp/kelto-bench-prefs-XXXXXX";
  const std::string prefsFolder = ::mkdtemp(pattern);
  klshell::PrefsStore prefs(prefsFolder);
  for (auto _ : state) {
    klshell::HomeLibrary home(library.folder, &prefs, platform, "", prefsFolder + "/Unsaved");
    KLUView* view = home.homeView;
    klu_view_resize(view, 1280, 800);
    // Size, catalogues and rows must be in place before klu_view_frame is called, or the frame
    // would show a home that is not yet filled.
    home.loadCatalogues();
    home.refresh();
    const KLUFrame* frame = klu_view_frame(view, 0);
    klshell::CpuRenderer renderer;
    renderer.setTextSystem(&text);
    // The target is cleared to the frame's own background, so the frame has to exist first.
    renderer.beginTarget(1280, 800, frame->background);
    klshell::ViewImages images(view);
    // The lookup is a plain function; the images object reaches it through the pointer passed
    // last, and must live until the drawing is done.
    renderer.drawList(frame, 0, 0, 1, 1, klshell::ViewImages::lookup, &images);
    benchmark::DoNotOptimize(renderer.pixels().data());
  }
  // The early return above comes before this folder is made, so it leaves nothing to remove.
  std::system(("rm -rf '" + prefsFolder + "'").c_str());
}
BENCHMARK(HomeFirstFrameWith100Projects)->Unit(benchmark::kMillisecond);

}  // namespace
