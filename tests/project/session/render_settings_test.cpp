// The preview's render settings: the session's and the Engine's live copy,
// the project's, and writing them back into settings.keltoproj, read again
// by the session and by python3's json.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/engine.h"
#include "project/session/session.h"
#include "tests/project/project_fixture.h"
#include "tests/support/outside_oracle.h"

namespace {

using klu::game::RenderSettings;
using klu::game::Session;
using project_test::putText;
using project_test::textOf;

// The first read has no settings file behind it, so it shows the bare defaults. The second has a
// file that names only vignette, and bloom must still come back off.
TEST(RenderSettings, TheProjectsStartFromTheDefaults) {
  Session s;
  RenderSettings r = s.projectRenderSettings();
  EXPECT_TRUE(r.enabled);
  for (const RenderEffect& e : r.effects) {
    EXPECT_FALSE(e.on);
    EXPECT_EQ(e.intensity, 0.5f);
  }
  putText(s, "settings.keltoproj",
          R"({"render": {"enabled": false, "vignette": {"enabled": true, "intensity": 0.75}}})");
  r = s.projectRenderSettings();
  EXPECT_FALSE(r.enabled);
  EXPECT_TRUE(r.effects[kRenderEffectVignette].on);
  // 0.75, like the 0.5 above, is exact in binary, so the floats can be compared with EXPECT_EQ.
  EXPECT_EQ(r.effects[kRenderEffectVignette].intensity, 0.75f);
  EXPECT_FALSE(r.effects[kRenderEffectBloom].on);
}

TEST(RenderSettings, SettingThemReachesTheLiveEngine) {
  Session s;
  RenderSettings r;
  r.effects[kRenderEffectScanlines] = {true, 0.3f};
  // Read right before the call, so the expected step of one belongs to setRenderSettings alone.
  uint32_t changes = s.changeCounter();
  s.setRenderSettings(r);
  EXPECT_EQ(s.changeCounter(), changes + 1);
  EXPECT_TRUE(s.renderSettings().effects[kRenderEffectScanlines].on);
  putText(s, "main.py", "def update():\n    pass\n");
  s.start(0);
  // A run start takes the project's settings, which have none of these.
  EXPECT_FALSE(s.renderSettings().effects[kRenderEffectScanlines].on);
  // r still has scanlines on, so this call brings back what the run start dropped. The
  // expectations below show that turning the whole set off leaves the flag of the single effect as
  // it was given.
  r.enabled = false;
  changes = s.changeCounter();
  s.setRenderSettings(r);
  EXPECT_EQ(s.changeCounter(), changes + 1);
  EXPECT_FALSE(s.engine()->effects.enabled);
  EXPECT_TRUE(s.engine()->effects.effects[kRenderEffectScanlines].on);
  EXPECT_FALSE(s.renderSettings().enabled);
}

TEST(RenderSettings, SavedIntensitiesAreRoundedToHundredthsAndReadBack) {
  Session s;
  putText(s, "settings.keltoproj", R"({"title": "Keep me", "sceneSize": {"width": 640, "height": 360}})");
  RenderSettings r;
  r.enabled = false;
  // One value for each effect in index order, the same order as the name list in the script below.
  // They cover a round up (0.456 to 0.46), a tie (0.125 to 0.13), values that stay, and a small
  // one that becomes 0 (0.004).
  const float intensities[kRenderEffectCount] = {0.456f, 0.125f, 0.5f, 1.0f, 0.004f};
  // Even indices are on: bloom, curvature and aberration.
  for (int i = 0; i < kRenderEffectCount; ++i) r.effects[i] = {i % 2 == 0, intensities[i]};
  const uint32_t writes = s.sessionWrites();
  ASSERT_TRUE(s.saveRenderSettings(r));
  EXPECT_EQ(s.sessionWrites(), writes + 1);
  const std::string text = textOf(s.fileBytes("settings.keltoproj"));
  klu::testing::TempDir dir;
  const std::string path = dir.write("settings.keltoproj", text);
  const auto output = klu::testing::runPython(dir, R"PY(
import json, sys
s = json.load(open(sys.argv[1]))
r = s['render']
assert s['title'] == 'Keep me' and s['sceneSize'] == {'width': 640, 'height': 360}, s
assert r['enabled'] is False
got = [(r[n]['enabled'], r[n]['intensity']) for n in ['bloom', 'scanlines', 'curvature', 'vignette', 'aberration']]
assert got == [(True, 0.46), (False, 0.13), (True, 0.5), (False, 1.0), (True, 0.0)], got
print('ok')
)PY", {path});
  // The ASSERT has to come first, since dereferencing an empty optional is undefined.
  ASSERT_TRUE(output.has_value());
  EXPECT_EQ(*output, "ok\n");
  const RenderSettings back = s.projectRenderSettings();
  EXPECT_FALSE(back.enabled);
  EXPECT_TRUE(back.effects[kRenderEffectBloom].on);
  // 0.46 and 0.13 have no exact binary form, so these comparisons allow a few units in the last
  // place.
  EXPECT_FLOAT_EQ(back.effects[kRenderEffectBloom].intensity, 0.46f);
  EXPECT_FLOAT_EQ(back.effects[kRenderEffectScanlines].intensity, 0.13f);
}

TEST(RenderSettings, AProjectWithoutSettingsGetsAFile) {
  Session s;
  RenderSettings r;
  // 0.25 is a whole number of hundredths and exact in binary, so it comes back equal without a
  // tolerance.
  r.effects[kRenderEffectBloom] = {true, 0.25f};
  ASSERT_TRUE(s.saveRenderSettings(r));
  const RenderSettings back = s.projectRenderSettings();
  EXPECT_TRUE(back.enabled);
  EXPECT_TRUE(back.effects[kRenderEffectBloom].on);
  EXPECT_EQ(back.effects[kRenderEffectBloom].intensity, 0.25f);
}

TEST(RenderSettings, SettingsThatDoNotReadAreNotWrittenOver) {
  Session s;
  const std::string broken = "{\"title\": \"half";
  putText(s, "settings.keltoproj", broken);
  EXPECT_FALSE(s.saveRenderSettings(RenderSettings()));
  EXPECT_EQ(textOf(s.fileBytes("settings.keltoproj")), broken);
  // The fixture's putText is not part of this count, so zero means that the refused save wrote
  // nothing.
  EXPECT_EQ(s.sessionWrites(), 0);
}

}  // namespace
