// The engine services forward to the Engine, its platform and the runtime's
// names: run settings read afresh, files read and their buffers released,
// names interned, and music that reports when no decoder could be made.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/runtime/engine_services_for_engine.h"
#include "engine/runtime/kelto_script_runtime.h"
#include "tests/engine/core/test_platform.h"

namespace kelto_script {
namespace {

// The members are built in this order and destroyed in reverse. The runtime takes the program's
// address, the engine the platform's, and the services point at both engine and runtime, so the
// services must stay last.
class Services : public ::testing::Test {
 protected:
  TestPlatform platform;
  Program program;
  KeltoScriptRuntime runtime{&program};
  Engine engine{&platform};
  EngineServicesForEngine services{&engine, &runtime};
};

TEST_F(Services, RunSettingsAreAskedAfreshEachTime) {
  int width = 0, height = 0;
  services.scene_size(width, height);
  EXPECT_EQ(width, 320);
  EXPECT_EQ(height, 180);
  // The settings change after the first call, so a size kept from that call would fail the second
  // check.
  platform.settings.sceneWidth = 640;
  platform.settings.hostFlag = false;
  platform.settings.touchSeen = true;
  services.scene_size(width, height);
  EXPECT_EQ(width, 640);
  // Each flag starts as the opposite of what is expected, so both must really be written.
  bool first = true, second = false;
  services.run_flags(first, second);
  EXPECT_FALSE(first);
  EXPECT_TRUE(second);
}

TEST_F(Services, RecordsAreTheEnginesOwn) {
  // Addresses are compared, not contents: a copy would pass a content check, but writes to it
  // would never reach the Engine.
  EXPECT_EQ(services.input_state(), &engine.input);
  EXPECT_EQ(services.render_effects(), &engine.effects);
  EXPECT_EQ(services.network_session(), &engine.network);
}

TEST_F(Services, ImagesGiveTheirIdAndSizeWhereAsked) {
  platform.addImage("hero", 32, 16, 7);
  int width = 0, height = 0;
  EXPECT_EQ(services.load_image("hero", &width, &height), 7u);
  EXPECT_EQ(width, 32);
  EXPECT_EQ(height, 16);
  EXPECT_EQ(services.load_image("hero", nullptr, nullptr), 7u);
  // The -1 shows that a missing image writes 0 to both sizes and does not leave the caller's old
  // values. The null pointers above are for callers who want only the id.
  width = height = -1;
  EXPECT_EQ(services.load_image("missing", &width, &height), 0u);
  EXPECT_EQ(width, 0);
  EXPECT_EQ(height, 0);
}

TEST_F(Services, FilesAreReadWholeAndTheirBuffersReleased) {
  // The length is given because the text holds a zero byte; without it the string would end after
  // "ab" and the test would miss a read that stops there.
  platform.files["level.txt"] = std::string("ab\0c", 4);
  platform.files["empty.txt"] = "";
  std::vector<uint8_t> out = {9};
  EXPECT_TRUE(services.read_file("level.txt", out));
  EXPECT_EQ(out, (std::vector<uint8_t>{'a', 'b', 0, 'c'}));
  // A failed read must leave the vector as it was, so 9 has to survive. An empty file counts as a
  // failure too.
  out = {9};
  EXPECT_FALSE(services.read_file("missing.txt", out));
  EXPECT_EQ(out, (std::vector<uint8_t>{9}));
  EXPECT_FALSE(services.read_file("empty.txt", out));
  EXPECT_EQ(out, (std::vector<uint8_t>{9}));
  EXPECT_TRUE(platform.outstanding.empty());
  // The empty file was really asked for, and once only, so its false comes from having no bytes.
  EXPECT_EQ(platform.fileRequests["empty.txt"], 1);
}

TEST_F(Services, NamesAreTheRuntimesAndEndAtAZeroByte) {
  EXPECT_EQ(services.name_at(0), "");
  const uint64_t coin = services.intern_name("coin");
  EXPECT_EQ(services.intern_name("coin"), coin);
  EXPECT_EQ(services.name_at(coin), "coin");
  EXPECT_EQ(runtime.name_index("coin"), coin);
  // The view is nine bytes long, but interning stops at the zero byte, so it finds "coin" and adds
  // no new name.
  EXPECT_EQ(services.intern_name(std::string_view("coin\0tail", 9)), coin);
  EXPECT_EQ(services.name_at(coin + 5), "");
}

TEST_F(Services, OpeningMusicWithoutADecoderReportsFailure) {
  MusicAsset asset;
  asset.nameId = services.intern_name("theme");
  asset.kind = kMusicVorbis;
  asset.bytes = {1, 2, 3};
  MusicComponent out;
  // The record starts with stale values, so the zeros below show that a failed open overwrites it
  // too.
  out.musicId = 77;
  out.volume = 0.25f;
  const Entity e{1, 1};
  EXPECT_FALSE(services.open_music(e, asset, out));
  // The out record carries what the Engine gave back.
  EXPECT_EQ(out.musicId, 0u);
  EXPECT_EQ(out.volume, 0.0f);
  EXPECT_EQ(services.music_decoder(e), nullptr);
  // Nothing was opened for this entity, so there is nothing to close.
  EXPECT_FALSE(services.close_music(e));
}

TEST_F(Services, AssetsComeFromTheEnginesCaches) {
  const uint64_t id = services.intern_name("jump");
  EXPECT_EQ(services.sound(id), engine.sound(id));
  EXPECT_EQ(services.music_asset(id), engine.musicAsset(id));
  platform.addImage("hero", 16, 16, 3);
  EXPECT_EQ(services.sprite_info(3, "hero.png"), engine.spriteInfo(3, "hero.png"));
}

TEST_F(Services, PickingAnEmptyWorldFindsNothingInTheGivenVector) {
  // The leftover entity shows that the vector is emptied before the search. The result is the
  // caller's own vector, returned by reference.
  std::vector<Entity> out = {Entity{5, 5}};
  std::vector<Entity>& got = services.pick_entities(out, PickQuery{10, 10}, PickQuery{4, 4});
  EXPECT_EQ(&got, &out);
  EXPECT_TRUE(out.empty());
}

TEST_F(Services, DrawingLandsInTheImmediateList) {
  const size_t before = engine.immediateCommands.size();
  services.draw_line(0, 0, 10, 10, 1, 1, 1, 1, 1);
  EXPECT_GT(engine.immediateCommands.size(), before);
}

}  // namespace
}  // namespace kelto_script
