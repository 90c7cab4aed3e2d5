// A fixture game for the debugger panes: a hero walking a pixel a frame with
// a child badge, a coin, a late arrival from frame 200, a line printed every
// frame and another every 100 frames, run for 400 frames in its session.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/world/world.h"
#include "project/session/session.h"
#include "tests/ui/test_support/test_view.h"
#include "ui/view/view.h"

namespace klu::test {

inline const char* kWalkGame =
    "score = 0\n"
    "def start():\n"
    "    hero = world.spawn(name='hero', x=0, y=100)\n"
    "    world.spawn(name='badge', parent=hero, x=2)\n"
    "    world.spawn(name='coin', x=50, y=50)\n"
    "def update():\n"
    "    global score\n"
    "    for e in world.all():\n"
    "        if e.name == 'hero':\n"
    "            e.x += 1\n"
    "    if time.frame == 200:\n"
    "        world.spawn(name='late', x=9, y=9)\n"
    "    if time.frame % 4 == 0:\n"
    "        score += 1\n"
    "    print('tick')\n"
    "    if time.frame % 100 == 50:\n"
    "        print('half')\n"
    "    draw.rect(time.frame % 300, 10, 4, 4, fill=(1, 0, 0))\n";

struct WalkSession {
  game::Session session;
  explicit WalkSession(int frames = 400, const char* script = kWalkGame) {
    session.putText("settings.keltoproj", R"({"title":"Walk","sceneSize":{"width":320,"height":180}})");
    session.putText("main.py", script);
    session.start(0);
    // start steps frame 0; each step is one more.
    for (int i = 1; i < frames; ++i) session.step();
  }
};

// The fixture game paused at a kept frame with the hero picked and its
// score followed: what the pane pictures show.
inline void pauseOnHero(game::Session& s, uint32_t frame) {
  s.seek(frame);
  const World* w = s.shownWorld();
  if (w) s.select(w->findByName("hero").bits());
  s.followValue("main.score");
}

// Sized, attached and drawn once on the session.
inline void readyPane(View& v, game::Session* session, float width, float height, bool touch = false) {
  v.attach(0, nullptr);
  v.setSystemDark(0);
  v.setTouch(touch);
  v.setSize(width, height);
  v.setProject(session);
  v.frame(0);
}

// Every text the frame's draw lists hold, one a line.
inline std::string texts(const KLUFrame& f) {
  std::string out;
  for (uint32_t l = 0; l < f.layerCount; ++l)
    for (uint32_t i = 0; i < f.layers[l].commandCount; ++i) {
      const KLUDrawCommand& c = f.layers[l].commands[i];
      if (c.kind == 2) out.append(f.layers[l].textPool + c.textOffset, c.textLength).append("\n");
    }
  return out;
}

inline const Element* elementNamed(const View& v, const char* idText) {
  int i = v.elements.indexOf(elementId(idText));
  return i < 0 ? nullptr : &v.elements[uint32_t(i)];
}

inline void click(View& v, float x, float y) {
  KLUEvent down = pointerEvent(0, x, y), up = pointerEvent(2, x, y);
  v.handleEvent(&down);
  v.handleEvent(&up);
}

// Clicks the middle of the element with that id text, where it is on screen.
inline void clickNamed(View& v, const char* idText) {
  const Element* e = elementNamed(v, idText);
  ASSERT_NE(e, nullptr) << idText;
  Rect r = v.elements.screenRect(*e, v.scrollY);
  click(v, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

}  // namespace klu::test
