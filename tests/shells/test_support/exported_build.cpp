/*
 * Exports a project and gets its frames back as pictures from three places: a session stepped in
 * this process, the desktop player and the web page. exportProject yields the archive;
 * desktopFrames and webFrames both begin by passing it to unzipInto, which unpacks it under the
 * run subfolder of the given folder. The three frame functions size their result to the request
 * first, so out[i] belongs to frames[i] and a failure leaves empty Frames, not a shorter list.
 * differingPixels then compares any two Frames.
 */
#include "tests/shells/test_support/exported_build.h"

#include <filesystem>
#include <memory>

#include "project/session/session.h"
#include "shells/cpu_render/game_renderer.h"
#include "shells/desktop/export/export_step.h"
#include "shells/desktop/library/library_files.h"
#include "shells/platform/files/file_posix.h"
#include "shells/player/player_options.h"
#include "support/picture/picture_decoder.h"
#include "support/picture/png_image.h"
#include "tests/shells/test_support/web_page.h"
#include "ui/c_interface/game/klu_export.h"

namespace fs = std::filesystem;

namespace klshell::test {
namespace {

// Cuts at the last slash, so "/a/b/kelto" gives "/a/b".
std::string programFolder() {
  const std::string program = keltoProgram();
  return program.substr(0, program.find_last_of('/'));
}

// A picture that does not decode gives a Frame without pixels, which differingPixels counts as
// wholly different from a drawn one.
Frame pngFrame(const std::vector<uint8_t>& png) {
  Frame f;
  std::shared_ptr<std::vector<uint32_t>> pixels;
  if (klu::decodePng(png.data(), int(png.size()), pixels, &f.width, &f.height) && pixels) f.pixels = *pixels;
  return f;
}

// {1, 30, 60} becomes "1,30,60", the form both the player's --capture and the page's frames
// parameter are given.
std::string frameList(const std::vector<unsigned>& frames) {
  std::string list;
  for (unsigned f : frames) list += (list.empty() ? "" : ",") + std::to_string(f);
  return list;
}

// The -o lets unzip overwrite without asking, so a folder used before does not stop at a prompt. A
// nonzero exit counts as failure, and `log` may be null.
bool unzipInto(const ExportedBuild& build, const std::string& folder, std::string* log) {
  const std::string zip = folder + "/build.zip";
  ensureFolder(folder);
  if (!writeFileSafely(zip, build.archive.data(), build.archive.size(), nullptr)) return false;
  const ChildResult unzip = runChild({"/usr/bin/unzip", "-q", "-o", zip, "-d", folder + "/run"});
  if (log) *log += unzip.out + unzip.err;
  return unzip.exitCode == 0;
}

}  // namespace

// One session walks forward through the whole list, so a number below the current frame cannot be
// reached and ends the loop.
std::vector<Frame> previewFrames(const std::vector<uint8_t>& project, const std::vector<unsigned>& frames) {
  std::vector<Frame> out(frames.size());
  klu::game::Session session;
  if (session.openArchive("", project.data(), uint32_t(project.size())) == 0) return out;
  session.setGameWindowOpen(true);
  session.start(0);
  GameRenderer renderer;
  // Captures nothing, so the session reaches it through the user pointer passed to readPixels.
  auto lookup = [](void* user, int id) { return static_cast<klu::game::Session*>(user)->image(id); };
  // For {5, 10} the session steps to 5, is drawn, and goes on from there to 10; a repeated number
  // draws the same state again.
  for (size_t i = 0; i < frames.size(); ++i) {
    while (session.currentFrame() < frames[i] && session.runState() == 1) session.step();
    // Stepping also ends when the run state leaves 1, and then no later frame can be reached
    // either.
    if (session.currentFrame() != frames[i]) break;
    std::vector<uint8_t> rgba;
    Frame& f = out[i];
    if (!renderer.readPixels(session.render(), lookup, &session, 1, &rgba, &f.width, &f.height)) break;
    // The storage must have its full size first: packRgbaPixels writes into it and takes its count
    // in pixels, not bytes.
    f.pixels.resize(size_t(f.width) * size_t(f.height));
    klu::packRgbaPixels(rgba.data(), f.pixels.size(), f.pixels.data());
  }
  return out;
}

std::vector<uint8_t> projectFromCatalogue(const std::string& resource, const std::string& request) {
  std::vector<uint8_t> package;
  if (!readWholeFile(programFolder() + "/resources/" + resource + ".kelto", package)) return {};
  std::string id;
  return newProjectPackage(package, request, &id, "");
}

ExportedBuild exportProject(int kind, const std::vector<uint8_t>& project) {
  ExportedBuild build;
  const ExportPlaces places{programFolder(), "", programFolder() + "/resources"};
  KLUExportJob* job = startExport(kind, project, 1700000000, "", places);
  unsigned size = 0;
  const uint8_t* archive = klu_export_archive(job, &size);
  if (archive && size > 0) {
    build.archive.assign(archive, archive + size);
    if (kind == 1) build.executable = klu_export_file_name(job, 0);
  } else {
    build.error = klu_export_error(job);
  }
  // The archive pointer came from the job, so the bytes, name and error are copied out before the
  // job is freed.
  klu_export_free(job);
  return build;
}

// The captured files decide the result: a frame whose picture is missing or unreadable stays empty
// while the others are kept.
std::vector<Frame> desktopFrames(const XServer& x, const ExportedBuild& build, const std::string& folder,
                                 const std::vector<unsigned>& frames, std::string* log) {
  std::vector<Frame> out(frames.size());
  if (!unzipInto(build, folder, log)) return out;
  ChildOptions options;
  // The dummy audio driver needs no sound device, and x11 keeps SDL on the X server named by the
  // display variable.
  options.environment = {x.displayVariable(), "SDL_AUDIODRIVER=dummy", "SDL_VIDEODRIVER=x11"};
  options.timeoutMs = 120000;
  // The shell enters the run folder first, so the relative capture folder lands where the loop
  // below looks for it. With exec the player takes the shell's place, so it is the process
  // runChild waits for.
  const ChildResult run =
      runChild({"/bin/sh", "-c",
                "cd '" + folder + "/run' && exec './" + build.executable + "' --capture " + frameList(frames) +
                    " --capture-out capture"},
               options);
  if (log) *log += run.out + run.err;
  for (size_t i = 0; i < frames.size(); ++i) {
    std::vector<uint8_t> png;
    if (readWholeFile(folder + "/run/capture/" + captureFileName(frames[i]), png)) out[i] = pngFrame(png);
  }
  return out;
}

std::vector<Frame> webFrames(const ExportedBuild& build, const std::string& folder,
                             const std::vector<unsigned>& frames, int width, int height, std::string* log) {
  std::vector<Frame> out(frames.size());
  if (!unzipInto(build, folder, log)) return out;
  StaticServer server(folder + "/run");
  if (server.port() <= 0) return out;
  const std::string shot = folder + "/frames.png";
  // The window is as tall as all the frames stacked: three frames of 320 x 240 need 320 x 960.
  const PageVisit visit = openInChromium(folder + "/profile", server.url("index.html?frames=" + frameList(frames)),
                                         width, height * int(frames.size()), "frame ", shot);
  if (log) {
    *log += visit.log;
    for (const std::string& e : visit.errors) *log += "page error: " + e + "\n";
  }
  std::vector<uint32_t> taken;
  int shotWidth = 0, shotHeight = 0;
  // The cutting below relies on exact sizes, so a screenshot of any other size leaves all the
  // frames empty.
  if (!visit.opened || !readScreenshot(shot, &taken, &shotWidth, &shotHeight) || shotWidth != width ||
      shotHeight != height * int(frames.size()))
    return out;
  for (size_t i = 0; i < frames.size(); ++i) {
    out[i].width = width;
    out[i].height = height;
    // This is the pixel count of a whole frame: at 320 x 240 it is 76800, and frame 1 takes the
    // words from 76800 up to 153600.
    const size_t row = size_t(width) * size_t(height);
    out[i].pixels.assign(taken.begin() + std::ptrdiff_t(row * i), taken.begin() + std::ptrdiff_t(row * (i + 1)));
  }
  return out;
}

// Pictures of unequal size give the larger pixel count. Two empty Frames of equal size give 0, so
// 0 alone does not show that anything was drawn.
int differingPixels(const Frame& a, const Frame& b) {
  if (a.width != b.width || a.height != b.height || a.pixels.size() != b.pixels.size())
    return int(std::max(a.pixels.size(), b.pixels.size()));
  int n = 0;
  for (size_t i = 0; i < a.pixels.size(); ++i) n += a.pixels[i] != b.pixels[i];
  return n;
}

}  // namespace klshell::test
