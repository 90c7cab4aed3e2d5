// The debugger panes while the person scrubs: one step across the 300 kept
// frames of a game of 200 entities, with the timeline, outliner, inspector,
// console and run pane updating and drawing (the game picture itself is the
// session's and the shell's); and the outliner of 10,000 entities scrolled a
// page at a time.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/world/world.h"
#include "project/session/session.h"
#include "ui/debugger/console_view.h"
#include "ui/debugger/inspector_view.h"
#include "ui/debugger/outliner_view.h"
#include "ui/debugger/preview_view.h"
#include "ui/debugger/timeline_view.h"

namespace {

// Runs a generated script in a session to record its frames, then times debugger panes drawing
// from that session. The script spawns a hero with a child, plus as many plain entities as asked
// for, and changes a position, a score, the printed output and a drawn rectangle as it runs, so
// the panes have something new to show. The session must have run before the panes are made ready,
// since each draws its first frame during setup. After that, the scrub moves the session and
// redraws all five panes, while the outliner benchmark only scrolls.
std::string game(int entities) {
  return "score = 0\n"
         "items = [1, 2, 3]\n"
         "def start():\n"
         "    hero = world.spawn(name='hero', x=0, y=100)\n"
         "    world.spawn(name='badge', parent=hero, x=2)\n"
         "    for i in range(" +
         std::to_string(entities) +
         "):\n"
         "        world.spawn(x=i % 320, y=i // 320, name='thing ' + str(i))\n"
         "def update():\n"
         "    global score\n"
         "    for e in world.all():\n"
         "        if e.name == 'hero':\n"
         "            e.x += 1\n"
         "    if time.frame % 4 == 0:\n"
         "        score += 1\n"
         "    print('tick')\n"
         "    draw.rect(time.frame % 300, 10, 4, 4, fill=(1, 0, 0))\n";
}

// The start stands for the first frame, so 400 frames means 399 steps. ScrubStep asks for more
// than the 300 frames that are kept, so the history is full when scrubbing begins.
void runFor(klu::game::Session& s, int entities, int frames) {
  s.putText("main.py", game(entities));
  s.start(0);
  for (int i = 1; i < frames; ++i) s.step();
}

void ready(klu::View& v, klu::game::Session* s, float w, float h) {
  v.attach(0, nullptr);
  v.setSize(w, h);
  v.setProject(s);
  // Draws once here so that the cost of a pane's first frame stays out of the timed loop.
  v.frame(0);
}

void ScrubStep(benchmark::State& state) {
  klu::game::Session s;
  runFor(s, 200, 400);
  uint32_t oldest = 0, newest = 0;
  s.keptRange(&oldest, &newest);
  s.seek(oldest);
  const World* w = s.shownWorld();
  // The hero is looked up in the world shown at the oldest kept frame, after the seek. If no world
  // is shown, nothing is selected and the benchmark still runs.
  if (w) s.select(w->findByName("hero").bits());
  s.followValue("main.score");
  klu::PreviewView run;
  klu::TimelineView timeline;
  klu::OutlinerView outliner;
  klu::InspectorView inspector;
  klu::ConsoleView console;
  ready(run, &s, 800, 500);
  ready(timeline, &s, 800, 140);
  ready(outliner, &s, 320, 600);
  ready(inspector, &s, 340, 600);
  ready(console, &s, 600, 400);
  uint32_t frame = oldest;
  for (auto _ : state) {
    // Moves one frame forward and wraps before the newest. With frames 100 to 399 kept, the timed
    // seeks go 101, 102 and on to 398, then back to 100.
    frame = frame >= newest - 1 ? oldest : frame + 1;
    s.seek(frame);
    for (klu::View* v : std::initializer_list<klu::View*>{&run, &timeline, &outliner, &inspector, &console})
      benchmark::DoNotOptimize(v->frame(0));
  }
  // Both ends are kept frames, hence the + 1: 100 to 399 is 300 frames.
  state.counters["kept"] = double(newest - oldest + 1);
}
BENCHMARK(ScrubStep)->Unit(benchmark::kMicrosecond);

void OutlinerPage(benchmark::State& state) {
  klu::game::Session s;
  runFor(s, 10000, 3);
  klu::OutlinerView outliner;
  ready(outliner, &s, 320, 600);
  // The height left below the top of the rows, so one step moves by one screenful of rows.
  float page = outliner.height - outliner.rowsTop();
  for (auto _ : state) {
    float next = outliner.scrollY + page;
    // The furthest useful scroll is the content height less the view height. A step that would
    // pass it returns to the top, so every round scrolls by a full page or jumps back.
    if (next > outliner.contentHeight - outliner.height) next = 0;
    outliner.scrollTo(next);
    benchmark::DoNotOptimize(outliner.frame(0));
  }
  state.counters["rows"] = double(outliner.rows.size());
}
BENCHMARK(OutlinerPage)->Unit(benchmark::kMicrosecond);

}  // namespace
