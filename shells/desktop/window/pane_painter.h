// Draws an open project's workspace for one frame: the chrome's frame, each
// shown pane's frame at its place over its background, the game picture in
// the panes that show one, the chrome's overlay and a view on top. Every
// pane view gets an owner number of its own, keyed by its handle and serial,
// so a closed pane's layers and pictures can be dropped and a new view behind
// an old handle never draws from the old one's caches. It keeps the frame's
// timings for the perf mode.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "shells/cpu_render/cpu_renderer.h"
#include "shells/desktop/base/scale.h"
#include "shells/desktop/window/view_images.h"
#include "shells/desktop/window/window_project.h"
#include "ui/c_interface/klu_handles.h"

namespace klshell {

class GameRenderer;

// Fixed owner numbers; panes take kFirstPaneOwner and up.
constexpr unsigned kChromeOwner = 2, kChromeOverlayOwner = 3, kTopViewOwner = 4, kFirstPaneOwner = 16;

struct PaintResult {
  int32_t cursorKind = 0;
  uint32_t panesDrawn = 0;
  uint8_t overlayDrawn = 0;
  uint8_t gameShown = 0;  // a drawn pane's frame has a game picture
  const KLUFrame* topFrame = nullptr;
};

// One frame the painter draws, in drawing order.
struct PaintedFrame {
  const KLUFrame* frame = nullptr;
  int x = 0, y = 0;  // pixels
  unsigned owner = 0;
  KLUView* view = nullptr;        // null for the chrome's frames
  ViewImages* images = nullptr;   // the view's pictures; null for the chrome's frames
  PixelRect32 fill{0, 0, 0, 0};   // filled with the frame's background first (width 0: nothing)
};

// Called once for the chrome's frame (pane null), then once for each pane drawn.
using PaneCallback = void (*)(void* user, const PaneSpot* pane, const KLUFrame* frame);

class PanePainter {
 public:
  static constexpr int kKindSlots = 64;
  struct Timings {
    double core = 0;  // seconds in the UI core making frames
    double game = 0;  // seconds drawing game pictures
    double coreByKind[kKindSlots] = {};  // by pane view kind; 63 and above share the last
  };

  PanePainter(CpuRenderer* renderer, GameRenderer* game) : renderer_(renderer), game_(game) {}
  void setGameRenderer(GameRenderer* game) { game_ = game; }

  // Advances and draws the workspace into the renderer's target; false (nothing drawn) when the chrome gave no
  // frame. A project without a chrome has its panes drawn over black.
  bool paint(WindowProject& project, double now, float scale, PaintResult* out, PaneCallback callback, void* user,
             KLUView* top);
  // The frames of `paint` in drawing order, asked for and placed but not drawn, for a caller that first works
  // out what changed; `draw` then draws them.
  bool frames(WindowProject& project, double now, float scale, PaintResult* out, PaneCallback callback, void* user,
              KLUView* top);
  const std::vector<PaintedFrame>& placed() const { return placed_; }
  // Draws what `frames` placed into `target` (the painter's renderer or an offscreen one).
  void draw(CpuRenderer& target, float scale);

  // Forgets every owner's layers and pictures: what is painted was replaced as a whole.
  void forgetImages();
  // Keeps an owner only while a pane in the list has its view handle and that view its serial.
  void pruneOwners(const std::vector<PaneSpot>& panes);
  // The owners dropped since the caller last took them (their pixels are to be drawn again).
  std::vector<unsigned> takeDropped() { return std::exchange(dropped_, {}); }
  // The owner a pane's view has now; 0 when it has none.
  unsigned ownerOf(KLUView* view) const;

  const Timings& timings() const { return timings_; }

  // What the renderer's custom draw needs to composite a view's game picture.
  struct GameDraw {
    GameRenderer* game;
    CpuRenderer* target;
    KLUView* view;
    double* gameTime;
  };
  // The renderer's custom draw for frames with a game picture; `user` is a GameDraw.
  static void drawGame(void* user, const KLUFrame* frame, int x, int y, float scale, const PixelRect* clip);
  // The game picture's image lookup; `view` is the pane's KLUView.
  static const KLUImage* gameImage(void* view, int id);

 private:
  struct Owner {
    unsigned number;
    std::unique_ptr<ViewImages> images;
  };
  CpuRenderer* renderer_;
  GameRenderer* game_;
  Timings timings_;
  std::map<std::pair<KLUView*, uint32_t>, Owner> owners_;
  unsigned nextOwner_ = kFirstPaneOwner;
  uint32_t topSerial_ = 0;
  std::unique_ptr<ViewImages> topImages_;
  std::vector<PaintedFrame> placed_;
  std::vector<PaneSpot> panes_;
  std::vector<unsigned> dropped_;
};

}  // namespace klshell
