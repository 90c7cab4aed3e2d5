// The page draws the game's picture when the game has stepped, not on every
// refresh of the display: with the page's clock held, the game stands still
// and the canvas is drawn once however often the display refreshes; let go,
// the game runs and the page draws at most once for each frame it stepped.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "shells/desktop/library/library_files.h"
#include "tests/shells/test_support/web_page.h"

using namespace klshell::test;

namespace {

// Holds performance.now() until keltoRun() is called, and counts the
// display's refreshes the page asked for and the pictures it put on the canvas.
const char* const kCounters =
    "(() => {"
    "  const now = performance.now.bind(performance);"
    "  let held = true;"
    "  performance.now = () => (held ? 0 : now());"
    "  window.keltoRun = () => { held = false; return now(); };"
    "  window.keltoRefreshes = 0;"
    "  window.keltoPuts = 0;"
    "  const put = CanvasRenderingContext2D.prototype.putImageData;"
    "  CanvasRenderingContext2D.prototype.putImageData = function (...args) {"
    "    ++keltoPuts;"
    "    return put.apply(this, args);"
    "  };"
    "  const ask = window.requestAnimationFrame.bind(window);"
    "  window.requestAnimationFrame = (f) => ask((t) => { ++keltoRefreshes; f(t); });"
    "})();";

TEST(WebDrawing, ThePageDrawsOnlyFramesTheGameStepped) {
  std::vector<uint8_t> package;
  ASSERT_TRUE(klshell::loadFolderAsReproduciblePackage(std::string(KELTO_TEST_DATA_DIR) + "/web/movers", package));
  ScratchFolder scratch;
  layOutWebBuild(scratch.path / "site", package);
  StaticServer server(scratch.path / "site");
  ASSERT_GT(server.port(), 0);
  const std::vector<std::string> steps = {
      actionStep("until", kGameShown),
      actionStep("until", "keltoRefreshes >= 30"),
      actionStep("value", "keltoPuts"),
      actionStep("value", "keltoRun()"),
      actionPause("1.0"),
      actionStep("value", "[keltoRefreshes, keltoPuts, performance.now()]"),
  };
  const PageVisit visit = openInChromium(scratch.path / "profile", server.url("index.html"), 320, 180, "Kelto game",
                                         "", pageActions(kCounters, steps));
  ASSERT_TRUE(visit.opened) << visit.log;
  ASSERT_EQ(visit.values.size(), 3u) << visit.log;
  // Held, the game shows its first frame and the page drew it once.
  EXPECT_EQ(visit.values[0], "1");
  // Running, at most one picture for each of the game's thirty frames a
  // second since the clock was let go, and no more than the refreshes.
  const double released = std::atof(visit.values[1].c_str());
  std::vector<double> counts;
  for (const char* at = visit.values[2].c_str() + 1; *at;) {
    char* end = nullptr;
    counts.push_back(std::strtod(at, &end));
    if (end == at) break;
    at = end + 1;
  }
  ASSERT_EQ(counts.size(), 3u) << visit.values[2];
  const double seconds = (counts[2] - released) / 1000;
  const double puts = counts[1] - 1;
  EXPECT_GT(puts, 0) << "the running game was not drawn";
  EXPECT_LE(puts, seconds * 30 + 2) << visit.values[2];
  EXPECT_LT(counts[1], counts[0]) << visit.values[2];
  EXPECT_EQ(visit.errors, std::vector<std::string>{});
}

}  // namespace
