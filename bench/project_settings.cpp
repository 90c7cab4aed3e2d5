// The project settings view: its first frame opened on a project of 20
// mechanics with their tunes, one step of the platformer's demo as its page
// plays it at 30 frames a second, the Origin page laid out again over a long
// changed script, and the change-style page making its pictures or reusing
// them.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "project/mechanics/mechanic_files.h"
#include "project/origin/origin_record.h"
#include "project/setup/new_project_art.h"
#include "project/packs/manifests.h"
#include "project/packs/pack_registry.h"
#include "project/session/session.h"
#include "ui/project_settings/project_settings_view.h"

namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> readAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A mechanic module of three tunes and a hook, as the shipped ones are.
std::string module(int n) {
  return "\"\"\"Mechanic " + std::to_string(n) + ".\"\"\"\n\n"
         "SPEED: tune(1, 300, step=1) = 120  # Speed, in pixels a second\n"
         "JUMP: tune(2, 20) = 10  # Jump strength\n"
         "KEYS: tune() = True  # The arrow keys move it\n\n"
         "def update():\n    pass\n";
}

void BM_FirstFrameWithTwentyMechanics(benchmark::State& state) {
  klu::packs::clear();
  klu::game::Session session;
  std::string list;
  for (int i = 0; i < 20; ++i) {
    const std::string id = "mech" + std::to_string(i);
    klu::mechanics::Mechanic m;
    m.id = id;
    m.title = "Mechanic " + std::to_string(i);
    m.module = id;
    m.version = "1.0";
    m.category = i % 2 ? "movement" : "world";
    m.description = "Moves things about the world of the game, tuned by its sliders.";
    m.files = {id + ".py"};
    klu::packs::insertMechanic(std::move(m));
    session.putText(id + ".py", module(i));
    list += std::string(i ? "," : "") + "{\"id\": \"" + id + "\", \"module\": \"" + id + "\", \"version\": \"1.0\"}";
  }
  session.putText("main.py", "def start():\n    pass\n\n\ndef update():\n    pass\n");
  const std::string settings = "{\"title\": \"Twenty\", \"mechanics\": [" + list + "]}";
  session.putText(klu::kSettingsFileName, settings);
  double now = 1;
  for (auto _ : state) {
    klu::ProjectSettingsView view(klu::ProjectSettingsView::General);
    view.attach(41, nullptr);
    view.setSize(1000, 760);
    view.setProject(&session);
    view.setSettingsText(settings.c_str(), uint32_t(settings.size()));
    view.setScripts("main.py");
    const KLUFrame* frame = view.frame(now += 0.016);
    if (view.tuneRows.size() != 60) state.SkipWithError("the tunes are not all listed");
    benchmark::DoNotOptimize(frame);
  }
}
BENCHMARK(BM_FirstFrameWithTwentyMechanics)->Unit(benchmark::kMillisecond);

void BM_DemoStepAtThirtyFramesASecond(benchmark::State& state) {
  klu::packs::clear();
  const fs::path root = fs::path(KELTO_SOURCE_DIR) / "resources" / "mechanics" / "platformer";
  const std::vector<uint8_t> manifest = readAll(root / "mechanic.json");
  JsonValue object;
  klu::mechanics::Mechanic m;
  klu::packs::readManifestObject(manifest.data(), manifest.size(), object);
  if (!klu::packs::readMechanicManifest(object, m)) {
    state.SkipWithError("no platformer source");
    return;
  }
  for (const auto& item : fs::recursive_directory_iterator(root)) {
    if (!item.is_regular_file()) continue;
    klu::packs::PackFile file;
    file.name = fs::relative(item.path(), root).generic_string();
    file.bytes = readAll(item.path());
    m.archiveFiles.push_back(std::move(file));
  }
  std::sort(m.archiveFiles.begin(), m.archiveFiles.end(),
            [](const klu::packs::PackFile& a, const klu::packs::PackFile& b) { return a.name < b.name; });
  m.filesRead = true;
  if (m.files.empty()) m.files = {m.module + ".py"};
  klu::packs::insertMechanic(std::move(m));
  klu::ProjectSettingsView view(klu::ProjectSettingsView::Mechanics);
  view.attach(44, nullptr);
  view.setSize(1000, 760);
  view.openMechanicPage("platformer");
  double now = 10;
  view.stepDemo(now);
  // Each iteration is one drawn frame 1/30 s after the last: one demo frame.
  uint64_t stepped = 0;
  for (auto _ : state) {
    now += 1.0 / 30;
    const uint32_t before = view.demoFrames;
    view.stepDemo(now);
    stepped += view.demoFrames - before;
    if (!view.demoRunning()) {
      state.SkipWithError("the demo stopped");
      break;
    }
    // The recording loops as a person watching sees it again and again.
    if (view.demoFrames > 230) {
      state.PauseTiming();
      view.buildDemo();
      view.stepDemo(now);
      state.ResumeTiming();
    }
  }
  state.counters["frames_per_step"] = benchmark::Counter(double(stepped) / double(state.iterations()));
}
BENCHMARK(BM_DemoStepAtThirtyFramesASecond)->Unit(benchmark::kMillisecond);

// The page laid out again (a resize, a hover) over a script of 3,000 lines
// with 20 changed ones: the comparison is kept, the shown script's diff made again.
void BM_OriginPageRelayoutOfALongChangedScript(benchmark::State& state) {
  klu::packs::clear();
  klu::game::Session session;
  std::string original, current;
  for (int i = 0; i < 3000; ++i) {
    const std::string line = "value_" + std::to_string(i) + " = " + std::to_string(i * 7) + "\n";
    original += line;
    current += i % 150 == 75 ? "changed_" + line : line;
  }
  session.putText("main.py", current);
  session.putText(klu::originPath("main.py"), original);
  const std::vector<uint8_t> bytes(original.begin(), original.end());
  const std::string settings = R"({"meta": {"origin": {"kind": "starter", "id": "S", "title": "S", "files": {"main.py": ")" +
                               klu::contentDigest(bytes) + "\"}}}}";
  session.putText(klu::kSettingsFileName, settings);
  klu::ProjectSettingsView view(klu::ProjectSettingsView::General);
  view.attach(41, nullptr);
  view.setSize(1400, 900);
  view.setProject(&session);
  view.setSettingsText(settings.c_str(), uint32_t(settings.size()));
  view.showPage(klu::ProjectSettingsView::OriginChanges, "");
  double now = 1;
  float width = 1400;
  for (auto _ : state) {
    width = width == 1400 ? 1401 : 1400;
    view.setSize(width, 900);
    const KLUFrame* frame = view.frame(now += 0.016);
    benchmark::DoNotOptimize(frame);
  }
  if (view.comparison.counts[0] != 1) state.SkipWithError("main.py is not listed as changed");
}
BENCHMARK(BM_OriginPageRelayoutOfALongChangedScript)->Unit(benchmark::kMillisecond);

// The change-style page of the platformer's eight roles: a making pass draws
// five preview scenes and sixteen thumbnails; a relayout on the same choice reuses them.
void BM_ChangeStylePage(benchmark::State& state) {
  const bool making = state.range(0) != 0;
  klu::packs::clear();
  klu::game::Session session;
  session.putText(klu::kSettingsFileName, R"({"title": "Cave"})");
  const char* request =
      R"({"art": {"style": "flat", "seed": 4, "roles": [{"role": "hero"}, {"role": "coin"}, {"role": "slime"},)"
      R"( {"role": "flag"}, {"role": "spike"}, {"role": "checkpoint"}, {"role": "ground"}, {"role": "scenery"}]}})";
  if (!klu::game::applyNewProjectArtRequest(&session, request, "2025-01-01T00:00:00Z")) {
    state.SkipWithError("the art could not be made");
    return;
  }
  klu::ProjectSettingsView view(klu::ProjectSettingsView::General);
  view.attach(41, nullptr);
  view.setSize(1000, 800);
  view.setProject(&session);
  view.openArtStyleSheet();
  double now = 1;
  view.frame(now);
  float width = 1000;
  for (auto _ : state) {
    // Another seed is another choice; another width only a relayout.
    if (making) view.chosenSeed += 1;
    width = width == 1000 ? 1001 : 1000;
    view.setSize(width, 800);
    const KLUFrame* frame = view.frame(now += 0.016);
    benchmark::DoNotOptimize(frame);
  }
  state.counters["pictures"] = benchmark::Counter(double(view.pictures.size()));
}
BENCHMARK(BM_ChangeStylePage)->Arg(1)->Arg(0)->ArgNames({"making"})->Unit(benchmark::kMillisecond);

}  // namespace
