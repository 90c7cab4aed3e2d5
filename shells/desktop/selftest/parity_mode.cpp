/*
 * Renders fixed scenes of a view on the CPU and judges pictures by how many pixels differ by more
 * than a tolerance. The command line becomes an Options record, which goes either to the
 * comparison of two files or to the render and check modes. Those two share one scene renderer,
 * which builds a view, draws its frame and destroys it again. Exit codes are alike throughout: 0
 * for success, 1 for wrong usage or a file or scene that stops the run, 2 for pictures that don't
 * match or a check with failures.
 */
#include "shells/desktop/selftest/parity_mode.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "shells/desktop/base/mode_output.h"
#include "shells/desktop/selftest/image_compare.h"
#include "shells/desktop/selftest/picture_files.h"
#include "shells/desktop/window/view_images.h"
#include "ui/c_interface/c_boundary.h"
#include "ui/c_interface/klu_views.h"
#include "ui/view/view.h"

namespace klshell {

// The names are also the file names of the pictures and their references, so renaming a scene
// leaves its old reference unfound. The scroll is a wheel distance; 0 sends no event.
const ParityScene kParityScenes[kParitySceneCount] = {
    {"kit-dark-1x", true, 1.0f, false, 0},          {"kit-dark-2x", true, 2.0f, false, 0},
    {"kit-light-1x", false, 1.0f, false, 0},        {"kit-light-1.5x", false, 1.5f, false, 0},
    {"kit-light-2x", false, 2.0f, false, 0},        {"kit-dark-1x-scrolled", true, 1.0f, false, -600},
    {"kit-touch-light-2x", false, 2.0f, true, 0},
};

namespace {

constexpr int kDefaultTolerance = 24;
// A share of the picture, not a percentage: 0.005 is printed as 0.5000%, or 5000 pixels in a
// million.
constexpr double kDefaultLargestShare = 0.005;

struct Options {
  std::vector<std::string> positional;
  bool warp = false;
  int tolerance = kDefaultTolerance;
  double largestShare = kDefaultLargestShare;
  std::string diff;
};

// Starts at 2, past the program and the mode. An option that takes a value is recognised only when
// something follows it; as the last argument, "--diff" becomes a positional like any unknown word.
Options readOptions(int count, const char* const* args) {
  Options o;
  for (int i = 2; i < count; ++i) {
    std::string a = args[i];
    bool hasNext = i + 1 < count;
    // The value is skipped along with its option, or the log's path would be taken for a folder or
    // a picture.
    if (a == "--log" && hasNext) {
      ++i;
    } else if (a == "--warp") {
      o.warp = true;
    } else if (a == "--tolerance" && hasNext) {
      o.tolerance = std::atoi(args[++i]);
    } else if (a == "--max-fraction" && hasNext) {
      o.largestShare = std::strtod(args[++i], nullptr);
    } else if (a == "--diff" && hasNext) {
      o.diff = args[++i];
    } else {
      o.positional.push_back(a);
    }
  }
  return o;
}

// Cuts after the last slash of either kind; a path with neither comes back whole.
std::string fileName(const std::string& path) {
  size_t cut = path.find_last_of("/\\");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

int compareMode(const Options& o, FILE* out) {
  if (o.positional.size() < 2) {
    std::fprintf(out, "usage: --parity-compare REF.png TEST.png [tolerance] [max-fraction] [--diff OUT.png]\n");
    return 1;
  }
  // The third and fourth positionals win over the options: "A.png B.png 10 --tolerance 30"
  // compares with 10. Text that isn't a number reads as 0, the strictest setting.
  int tolerance = o.positional.size() > 2 ? std::atoi(o.positional[2].c_str()) : o.tolerance;
  double share = o.positional.size() > 3 ? std::strtod(o.positional[3].c_str(), nullptr) : o.largestShare;
  std::vector<uint8_t> ref, test;
  int rw = 0, rh = 0, tw = 0, th = 0;
  if (!readPng(o.positional[0], &ref, &rw, &rh)) {
    std::fprintf(out, "cannot read %s\n", o.positional[0].c_str());
    return 1;
  }
  if (!readPng(o.positional[1], &test, &tw, &th)) {
    std::fprintf(out, "cannot read %s\n", o.positional[1].c_str());
    return 1;
  }
  std::vector<uint8_t> diff;
  // The difference picture is asked for only when there is a path to write it to.
  ImageDiff d = compareImages(&ref, rw, rh, &test, tw, th, tolerance, o.diff.empty() ? nullptr : &diff);
  std::string name = fileName(o.positional[1]);
  // Must come before the percentage, which divides by the compared size.
  if (!d.comparable) {
    std::fprintf(out, "%s: size differs\n", name.c_str());
    return 2;
  }
  double pixels = static_cast<double>(d.width) * d.height;
  std::fprintf(out, "%s: %lld px over %d (%.4f%%), worst %d, mean %.3f\n", name.c_str(),
               static_cast<long long>(d.over), tolerance, static_cast<double>(d.over) * 100 / pixels, d.worst, d.mean);
  if (!o.diff.empty()) writePng(o.diff, diff, d.width, d.height);
  return diffPasses(d, share) ? 0 : 2;
}

void makeFolders(const std::string& folder) {
  std::error_code ignored;
  // The error is dropped on purpose: a folder that already exists is fine, and one that can't be
  // made shows up when the first picture fails to write.
  std::filesystem::create_directories(folder, ignored);
}

int renderModes(bool check, const Options& o, FILE* out) {
  std::fprintf(out, "Renderer: CPU, software rasteriser (WARP)\n");
  // A check names the references first and the output second, a render just the output, so the
  // output folder is positional 1 or 0.
  size_t folderArg = check ? 1 : 0;
  if (o.positional.size() <= folderArg) {
    std::fprintf(out, check ? "usage: --parity-check REFDIR OUTDIR [--warp] [--tolerance N] [--max-fraction F]\n"
                            : "usage: --parity-render OUTDIR [--warp]\n");
    return 1;
  }
  const std::string& folder = o.positional[folderArg];
  makeFolders(folder);
  // One renderer serves every scene, so renderParityScene has to leave it as it found it.
  CpuRenderer renderer;
  if (!check) {
    for (const ParityScene& scene : kParityScenes) {
      std::vector<uint8_t> pixels;
      int w = 0, h = 0;
      // A render stops at the first scene that fails, whereas the check below counts the failure
      // and goes on, so that its table covers every scene.
      if (!renderParityScene(renderer, scene, &pixels, &w, &h)) {
        std::fprintf(out, "render failed: %s\n", scene.name);
        return 1;
      }
      std::string path = parityOutputPath(folder, scene.name, ".png");
      if (!writePng(path, pixels, w, h)) {
        std::fprintf(out, "write failed: %s\n", path.c_str());
        return 1;
      }
      std::fprintf(out, "%s %dx%d\n", scene.name, w, h);
    }
    return 0;
  }
  const std::string& refs = o.positional[0];
  std::fprintf(out, "Tolerance %d of 255, at most %.4f%% of pixels\n", o.tolerance, o.largestShare * 100);
  std::fprintf(out, "%-22s %-10s %10s %9s %6s %7s %10s  %s\n", "scene", "size", "over", "% over", "worst", "mean",
               "any diff", "result");
  int failures = 0;
  for (const ParityScene& scene : kParityScenes) {
    std::vector<uint8_t> pixels, ref, diff;
    int w = 0, h = 0, rw = 0, rh = 0;
    if (!renderParityScene(renderer, scene, &pixels, &w, &h)) {
      std::fprintf(out, "%-22s render failed\n", scene.name);
      ++failures;
      continue;
    }
    // Written before the reference is looked for, so a scene with no reference yet still leaves a
    // picture behind.
    if (!writePng(parityOutputPath(folder, scene.name, ".png"), pixels, w, h)) {
      std::fprintf(out, "%-22s cannot write into %s\n", scene.name, folder.c_str());
      ++failures;
      continue;
    }
    if (!readPng(parityOutputPath(refs, scene.name, ".png"), &ref, &rw, &rh)) {
      std::fprintf(out, "%-22s no reference\n", scene.name);
      ++failures;
      continue;
    }
    ImageDiff d = compareImages(&ref, rw, rh, &pixels, w, h, o.tolerance, &diff);
    if (!d.comparable) {
      std::fprintf(out, "%-22s size differs: %dx%d, reference %dx%d  FAIL\n", scene.name, w, h, rw, rh);
      ++failures;
      continue;
    }
    writePng(parityOutputPath(folder, scene.name, "-diff.png"), diff, w, h);
    bool pass = diffPasses(d, o.largestShare);
    // The negated bool adds 1 for a failed scene and 0 for a passed one.
    failures += !pass;
    double count = static_cast<double>(w) * h;
    std::string size = std::to_string(w) + "x" + std::to_string(h);
    std::fprintf(out, "%-22s %-10s %10lld %8.4f%% %6d %7.3f %9.2f%%  %s\n", scene.name, size.c_str(),
                 static_cast<long long>(d.over), static_cast<double>(d.over) * 100 / count, d.worst, d.mean,
                 static_cast<double>(d.differing) * 100 / count, pass ? "pass" : "FAIL");
  }
  std::fprintf(out, "parity: %s\n", failures == 0 ? "PASS" : "FAIL");
  std::fflush(out);
  return failures == 0 ? 0 : 2;
}

}  // namespace

// Font and size are ignored, so the layout is the same on every machine. Bytes are counted, not
// characters: "kit" is 21 wide, and a single two-byte letter is 14.
void fixedMeasure(KLUTextMetrics* out, void*, uint64_t, float, const char*, uint32_t length) {
  out->width = 7.0f * static_cast<float>(length);
  out->ascent = 8;
  out->descent = 2;
}

// "out", "kit-dark-1x" and "-diff.png" give "out/kit-dark-1x-diff.png". An empty folder gets no
// slash, since that would point at the root.
std::string parityOutputPath(const std::string& folder, const std::string& name, const char* suffix) {
  std::string path = folder;
  if (!path.empty() && path.back() != '/' && path.back() != '\\') path += '/';
  return path + name + suffix;
}

// Returns true only once the pixels and the size are set; on failure the caller's values are
// untouched. The view is new each time, so no scroll or theme carries over from one scene to the
// next.
bool renderParityScene(CpuRenderer& renderer, const ParityScene& scene, std::vector<uint8_t>* pixels, int* width,
                       int* height) {
  KLUPlatform platform{nullptr, fixedMeasure};
  KLUView* view = klu_view_create(0, &platform);
  if (!view) return false;
  // Size, theme, touch and scroll are all set before the frame is asked for, as the frame is what
  // gets drawn.
  klu_view_resize(view, 800, 900);
  klu_view_set_system_dark(view, scene.dark ? 1 : 0);
  klu_view_set_touch(view, scene.touch ? 1 : 0);
  if (scene.scroll != 0) {
    KLUEvent wheel{};
    wheel.type = klu::kEventScroll;
    // The middle of the 800 by 900 view, so the wheel lands on its content.
    wheel.x = 400;
    wheel.y = 450;
    wheel.dy = scene.scroll;
    if (klu::View* v = klu::capi::viewOf(view)) v->handleEvent(&wheel);
  }
  bool done = false;
  if (const KLUFrame* frame = klu_view_frame(view, 0)) {
    // The frame is measured in points and the target in pixels: 800 points at 1.5 make 1200.
    // Rounding keeps a product just under a whole number from losing a pixel.
    int w = static_cast<int>(std::lround(frame->width * scene.scale));
    int h = static_cast<int>(std::lround(frame->height * scene.scale));
    // Text is left out: the pictures must not depend on the installed fonts.
    renderer.setTextEnabled(false);
    renderer.glyphCache().setScale(scene.scale);
    // Sets the low byte, the alpha of a 0xRRGGBBAA colour, so the target starts opaque: 0x20304000
    // becomes 0x203040FF.
    if (renderer.beginTarget(w, h, frame->background | 0xFFu)) {
      // Made from the view and scoped to this block, so it is gone before the view is destroyed.
      ViewImages images(view);
      renderer.drawList(frame, 0, 0, scene.scale, 1, ViewImages::lookup, &images);
      *pixels = renderer.readPixels();
      renderer.dropLayer(1);
      *width = w;
      *height = h;
      done = true;
    }
    // Put back even when the target could not be started, because the renderer belongs to the
    // caller.
    renderer.setTextEnabled(true);
  }
  klu_view_destroy(view);
  return done;
}

// The return value says whether the mode was taken on, not whether it passed; the result is in
// exitCode, which stays unset on false.
bool runParityMode(int count, const char* const* args, FILE* out, int* exitCode) {
  if (count < 3 || !args || !out || !exitCode) return false;
  std::string mode = args[1];
  if (mode != "--parity-compare" && mode != "--parity-check" && mode != "--parity-render") return false;
  Options o = readOptions(count, args);
  *exitCode = mode == "--parity-compare" ? compareMode(o, out) : renderModes(mode == "--parity-check", o, out);
  return true;
}

}  // namespace klshell

namespace klshell {

int runParityEntry(const ModeCall& call) {
  int code = 1;
  // A known mode with nothing after it is also refused, having fewer than three arguments, and so
  // ends in 2 without its usage line.
  if (runParityMode(call.argc, call.argv, call.out, &code)) return code;
  writeModeRefusal(call.out, call.argv[1]);
  return 2;
}

}  // namespace klshell
