// Drawing a starter's art list in each style (the pictures a new project
// gets) and its preview scene (what the New Project sheet shows five of),
// for the largest of the shipped lists: the platformer's eight roles.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "project/art/art_drawing.h"
#include "project/art/art_styles.h"
#include "project/art/preview_scene.h"

namespace {

klu::art::RoleList platformerRoles() {
  const std::string json = R"([{"role":"hero"},{"role":"ground"},{"role":"coin"},{"role":"flag"},{"role":"spike"},
      {"role":"checkpoint"},{"role":"slime"},{"role":"scenery"}])";
  klu::art::RoleList roles;
  klu::art::parseRoles(json.data(), json.size(), roles, nullptr);
  return roles;
}

void drawList(benchmark::State& state) {
  const klu::art::RoleList roles = platformerRoles();
  const unsigned style = unsigned(state.range(0));
  std::vector<klu::art::Picture> pictures;
  for (auto _ : state) {
    roles.draw(style, "pico8", 4, pictures);
    benchmark::DoNotOptimize(pictures.data());
  }
  state.SetLabel(klu::art::styleId(style));
}
BENCHMARK(drawList)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

void previewScene(benchmark::State& state) {
  const klu::art::RoleList roles = platformerRoles();
  const unsigned style = unsigned(state.range(0));
  for (auto _ : state) {
    std::vector<uint32_t> scene = klu::art::drawPreviewScene(roles, style, "pico8", 4);
    benchmark::DoNotOptimize(scene.data());
  }
  state.SetLabel(klu::art::styleId(style));
}
BENCHMARK(previewScene)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

}  // namespace
