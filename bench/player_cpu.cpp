// The share of a processor core KeltoPlayer takes while it plays a game in
// its window under an X server of the benchmark's own: a still game, a small
// moving box, 1,000 moving shapes and 3,000 sprites. The player is started
// on the game's package, left a second and a half to warm up, and its
// processor time (user and system, from /proc) read over three seconds.
#include <benchmark/benchmark.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "shells/desktop/library/library_files.h"
#include "shells/platform/files/file_posix.h"
#include "tests/shells/test_support/child_process.h"

namespace {

const char* const kGames[] = {"player/still", "player/box", "web/movers", "web/sprites"};

klshell::test::XServer& server() {
  static klshell::test::XServer x;
  return x;
}

// The process's user and system time in seconds; negative when it is gone.
double processorSeconds(int pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const size_t end = text.rfind(')');
  if (end == std::string::npos) return -1;
  std::istringstream fields(text.substr(end + 2));
  std::string field;
  double user = 0, system = 0;
  // After the name: state is field 3, utime 14 and stime 15.
  for (int k = 3; k <= 15 && fields >> field; ++k) {
    if (k == 14) user = std::stod(field);
    if (k == 15) system = std::stod(field);
  }
  return (user + system) / 100.0;  // clock ticks of the kernel's USER_HZ
}

void BM_PlayerCore(benchmark::State& state) {
  const std::string name = kGames[state.range(0)];
  if (!server().ok()) return state.SkipWithError("Xvfb did not start");
  std::vector<uint8_t> package;
  if (!klshell::loadFolderAsReproduciblePackage(std::string(KELTO_SOURCE_DIR) + "/tests/shells/" + name, package))
    return state.SkipWithError("no game");
  const std::string folder = klshell::makeScratchFolder("KeltoPlayerCpu-");
  const std::string path = folder + "/game.kelto";
  std::string error;
  if (folder.empty() || !klshell::writeFileSafely(path, package.data(), package.size(), &error))
    return state.SkipWithError("the game could not be written");
  klshell::test::Child player = klshell::test::startChild(
      {KELTO_PLAYER, "--game", path}, {server().displayVariable(), "SDL_AUDIODRIVER=dummy", "SDL_VIDEODRIVER=x11"});
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  double used = 0, spent = 0;
  for (auto _ : state) {
    const double before = processorSeconds(player.pid);
    const auto start = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(3));
    const double after = processorSeconds(player.pid);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (before < 0 || after < 0) {
      state.SkipWithError("the player ended");
      break;
    }
    used += after - before;
    spent += wall;
    state.SetIterationTime(wall);
  }
  player.kill(SIGTERM);
  player.wait(5000);
  klshell::removeFile(path);
  klshell::removeEmptyFolder(folder);
  state.counters["core_percent"] = spent > 0 ? used * 100 / spent : 0;
  state.SetLabel(name);
}
BENCHMARK(BM_PlayerCore)->DenseRange(0, 3)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
