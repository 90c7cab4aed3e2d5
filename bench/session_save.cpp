// A project folder of 2,000 files, 100 MB in all, opened in a shell session:
// saving it after one file changed (only that file is written), and packing
// the whole folder beside itself, side by side with `zip -0 -r` of it.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/generated_project.h"
#include "shells/desktop/session/session_package_disk.h"
#include "shells/desktop/session/session_project.h"

namespace {

using kelto_bench::fileBytes;
using kelto_bench::fileName;
using kelto_bench::kFiles;
using kelto_bench::kTotal;

// The project folder, made once per run of the program.
const std::string& bigFolder() {
  // The lambda runs on the first call only, so whichever benchmark comes first builds the folder
  // and the others reuse the same path.
  static const std::string folder = [] {
    const std::string root = (std::filesystem::temp_directory_path() / "kelto-bench-session").string();
    // Clears what an earlier run left, including a package or zip beside Big, since both are
    // written inside this root.
    std::filesystem::remove_all(root);
    const std::string game = root + "/Big";
    std::filesystem::create_directories(game);
    for (size_t i = 0; i < kFiles; ++i) {
      const std::vector<uint8_t> bytes = fileBytes(i);
      std::ofstream(game + "/" + fileName(i), std::ios::binary)
          .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    std::ofstream(game + "/settings.keltoproj") << "{\"title\": \"Big\"}";
    return game;
  }();
  return folder;
}

void BM_SaveFolderAfterOneChange(benchmark::State& state) {
  std::string error;
  std::unique_ptr<klshell::ProjectSession> session =
      klshell::ProjectSession::openPlace(bigFolder(), nullptr, nullptr, &error);
  if (!session) return state.SkipWithError(error.c_str());
  // The hook lives in the session it points to, so it captures a plain pointer, which stays valid
  // as long as the session does.
  session->save = [s = session.get()] { return s->writeTo(s->place, nullptr); };
  session->saveNow();  // the settings take this program's stamp once
  std::vector<uint8_t> changed = fileBytes(7);
  for (auto _ : state) {
    state.PauseTiming();
    // Each pass needs bytes that differ from the last save; the uint8_t wraps from 255 to 0, which
    // still differs from the value before it.
    ++changed[0];
    session->setFile(fileName(7), changed.data(), changed.size());
    state.ResumeTiming();
    if (!session->saveNow()) state.SkipWithError("the save failed");
  }
}
BENCHMARK(BM_SaveFolderAfterOneChange)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PackageBeside(benchmark::State& state) {
  const std::string folder = bigFolder();
  // packageBeside gets only the folder, so the path is put together here for the removals, as in
  // Big giving Big.kelto.
  const std::string package = folder + ".kelto";
  for (auto _ : state) {
    state.PauseTiming();
    // On the first pass there may be nothing to remove; remove then returns false and does not
    // throw.
    std::filesystem::remove(package);
    state.ResumeTiming();
    klshell::PackageResult result;
    if (!klshell::packageBeside(folder, result)) state.SkipWithError(result.error.c_str());
  }
  // Counts the folder's bytes, not the package's, so the rate compares directly with the zip
  // benchmark's.
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kTotal));
  std::filesystem::remove(package);
}
BENCHMARK(BM_PackageBeside)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ZipStoredOfTheSameFolder(benchmark::State& state) {
  const std::string folder = bigFolder();
  // The archive sits outside the folder, otherwise zip -r of "." could meet its own output.
  const std::string zip = folder + "-zip.zip";
  const std::string command = "cd '" + folder + "' && zip -q -0 -r '" + zip + "' .";
  for (auto _ : state) {
    state.PauseTiming();
    // zip updates an archive that already exists, so without this later passes would not build one
    // from nothing.
    std::filesystem::remove(zip);
    state.ResumeTiming();
    if (std::system(command.c_str()) != 0) state.SkipWithError("zip failed");
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kTotal));
  std::filesystem::remove(zip);
}
// Wall time is needed because zip runs in a child process, whose work this process's CPU time
// leaves out.
BENCHMARK(BM_ZipStoredOfTheSameFolder)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
