// The three scenes of the debugger's self-test, each a group of checks on
// what the Outliner and the Inspector show of a paused game: the arcade
// sample's music entity, the platformer's level map picked by a click on the
// ground, its hero picked in the Outliner. Without a check record a group
// only sets its scene up, for the renders.
#pragma once

#include "shells/desktop/selftest/inspector/paused_debug_session.h"
#include "shells/desktop/selftest/self_test_checks.h"

namespace klshell {

// With checks: whether the game ran and paused; without: whether the music entity was found.
bool musicScene(InspectorScene& scene, const KLUPlatform& platform, float chromeHeight, Checks* checks);
// Whether the ground scan found a map cell with a tile.
bool gridmapScene(InspectorScene& scene, const KLUPlatform& platform, float chromeHeight, Checks* checks);
// With checks: whether the game ran and paused; without: whether the hero's row was found.
bool flagsScene(InspectorScene& scene, const KLUPlatform& platform, float chromeHeight, Checks* checks);

// The sample of the music group, under the source tree's Arcade folder.
constexpr const char kMusicSample[] = "Depths";
// The platformer of the map and hero groups, under the same folder.
constexpr const char kPlatformerSample[] = "Platformer";

}  // namespace klshell
