/*
 * Builds a workspace frame in two steps: frames() asks the core for the parts and lists them in
 * drawing order, and draw() paints that list onto a target. The list holds pointers to the core's
 * frames, not copies. Dropping an owner clears its layers in the renderer at once and also notes
 * its number for the caller to take. frames() resets the timings, and the game time is added
 * later, while draw() runs.
 */
#include "shells/desktop/window/pane_painter.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "shells/cpu_render/game_renderer.h"
#include "ui/c_interface/workspace/klu_chrome.h"
#include "ui/c_interface/game/klu_game_run.h"
#include "ui/c_interface/klu_views.h"

namespace klshell {
namespace {

double elapsedSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Times one call into the core and adds it to each sum given.
template <typename Call>
auto timed(Call call, double* sum, double* other = nullptr) {
  const auto start = std::chrono::steady_clock::now();
  auto result = call();
  const double seconds = elapsedSince(start);
  *sum += seconds;
  if (other) *other += seconds;
  return result;
}

// Keeps the index inside the array: kind -1 counts in slot 0 and kind 80 in slot 63.
int kindSlot(int viewKind) { return std::clamp(viewKind, 0, PanePainter::kKindSlots - 1); }

}  // namespace

bool PanePainter::frames(WindowProject& project, double now, float scale, PaintResult* out, PaneCallback callback,
                         void* user, KLUView* top) {
  *out = PaintResult{};
  // Cleared before the chrome is asked, so a false return leaves none of the last call's frames in
  // the list.
  timings_ = Timings{};
  placed_.clear();
  // A project without a workspace (a window's test project) has its panes drawn over black.
  KLUChrome* chrome = project.workspace();
  if (chrome) {
    const KLUFrame* chromeFrame = timed([&] { return klu_chrome_frame(chrome, now); }, &timings_.core);
    if (!chromeFrame) return false;
    out->cursorKind = chromeFrame->pointerShape;
    placed_.push_back({chromeFrame, 0, 0, kChromeOwner, nullptr, nullptr, {0, 0, 0, 0}});
    if (callback) callback(user, nullptr, chromeFrame);
  }

  timed(
      [&] {
        panes_.clear();
        PaneSpot pane;
        for (int i = 0; project.paneAt(i, &pane); ++i) panes_.push_back(pane);
        // timed() stores and returns the call's result, so the lambda has to give one.
        return 0;
      },
      &timings_.core);
  // Works on the full list, hidden panes included, so a pane that is only hidden keeps its owner
  // and its cached pictures.
  pruneOwners(panes_);
  for (const PaneSpot& pane : panes_) {
    // A negative width or height means the pane takes both from its frame: -1 x 20 is drawn at the
    // frame's size, while 0 x 20 is skipped.
    const bool sized = pane.width >= 0 && pane.height >= 0;
    if (!pane.shown || !pane.view || (sized && !(pane.width > 0 && pane.height > 0))) continue;
    const KLUFrame* frame =
        timed([&] { return klu_view_frame(pane.view, now); }, &timings_.core, &timings_.coreByKind[kindSlot(pane.viewKind)]);
    if (!frame) continue;
    // A view seen for the first time takes the next number, 16 and then 17. The counter only goes
    // up, so a view reopened after its owner was dropped gets a fresh number and does not meet
    // layers cached under the old one.
    auto [it, made] = owners_.try_emplace({pane.view, klu_view_serial(pane.view)});
    if (made) it->second = Owner{nextOwner_++, std::make_unique<ViewImages>(pane.view)};
    const PixelRect32 r = toPixelRect(pane.x, pane.y, sized ? pane.width : frame->width,
                                      sized ? pane.height : frame->height, scale);
    placed_.push_back({frame, r.x, r.y, it->second.number, pane.view, it->second.images.get(), r});
    ++out->panesDrawn;
    if (frame->showsGame) out->gameShown = 1;
    if (callback) callback(user, &pane, frame);
  }

  // Placed after the panes so that it covers them.
  if (const KLUFrame* overlay =
          chrome ? timed([&] { return klu_chrome_overlay_frame(chrome); }, &timings_.core) : nullptr) {
    placed_.push_back({overlay, 0, 0, kChromeOverlayOwner, nullptr, nullptr, {0, 0, 0, 0}});
    out->overlayDrawn = 1;
  }

  if (top) {
    const uint32_t serial = klu_view_serial(top);
    // Another view on top may reuse the last one's layer ids and versions.
    if (serial != topSerial_ || !topImages_) {
      if (renderer_) renderer_->dropLayer(kTopViewOwner);
      dropped_.push_back(kTopViewOwner);
      topSerial_ = serial;
      topImages_ = std::make_unique<ViewImages>(top);
    }
    const KLUFrame* frame = timed([&] { return klu_view_frame(top, now); }, &timings_.core);
    if (frame) {
      // Last in the list, so it lies above everything else, and its pointer shape replaces the
      // chrome's.
      placed_.push_back({frame, 0, 0, kTopViewOwner, top, topImages_.get(), {0, 0, 0, 0}});
      out->topFrame = frame;
      out->cursorKind = frame->pointerShape;
    }
  }
  return true;
}

void PanePainter::draw(CpuRenderer& target, float scale) {
  // Without a chrome frame in front, nothing else would cover the whole target. The colour 0xFF is
  // opaque alpha alone, which is black.
  if (placed_.empty() || placed_[0].owner != kChromeOwner) target.fill(0, 0, target.width(), target.height(), 0xFFu);
  for (const PaintedFrame& p : placed_) {
    const KLUFrame* f = p.frame;
    if (p.owner == kChromeOwner) target.fill(0, 0, target.width(), target.height(), f->background | 0xFFu);
    // Only panes carry a fill with a width. Setting the low byte makes the background opaque, so
    // nothing of the last frame shows through.
    if (p.fill.width > 0) target.fill(p.fill.x, p.fill.y, p.fill.width, p.fill.height, f->background | 0xFFu);
    GameDraw game{game_, &target, p.view, &timings_.game};
    const bool showsGame = f->showsGame != 0 && p.view != nullptr;
    target.drawList(f, p.x, p.y, scale, p.owner, p.images ? ViewImages::lookup : nullptr, p.images,
                    showsGame ? drawGame : nullptr, &game);
  }
}

bool PanePainter::paint(WindowProject& project, double now, float scale, PaintResult* out, PaneCallback callback,
                        void* user, KLUView* top) {
  if (!frames(project, now, scale, out, callback, user, top)) return false;
  // Without a renderer the frames are still asked for and placed, and the result is still true.
  if (renderer_) draw(*renderer_, scale);
  return true;
}

void PanePainter::pruneOwners(const std::vector<PaneSpot>& panes) {
  for (auto it = owners_.begin(); it != owners_.end();) {
    KLUView* view = it->first.first;
    // The serial is asked of the listed pane's view, not of the stored handle, whose view may be
    // gone. A new view behind an old handle has another serial, so the old owner is dropped.
    const bool kept = std::any_of(panes.begin(), panes.end(), [&](const PaneSpot& p) {
      return p.view == view && klu_view_serial(p.view) == it->first.second;
    });
    if (kept) {
      ++it;
      continue;
    }
    if (renderer_) renderer_->dropLayer(it->second.number);
    dropped_.push_back(it->second.number);
    // erase returns the next entry, so only the kept branch advances the iterator itself.
    it = owners_.erase(it);
  }
}

void PanePainter::forgetImages() {
  // No pane matches an empty list, so every pane owner goes and the next frames() hands out new
  // numbers.
  pruneOwners({});
  for (unsigned owner : {kChromeOwner, kChromeOverlayOwner, kTopViewOwner}) {
    if (renderer_) renderer_->dropLayer(owner);
    dropped_.push_back(owner);
  }
  // Without its pictures, the top view is set up anew on the next frame even when its serial is
  // unchanged.
  topImages_.reset();
}

unsigned PanePainter::ownerOf(KLUView* view) const {
  // A null view is looked up with serial 0 without asking the core. The result 0 cannot be
  // mistaken for an owner, as pane numbers start at 16.
  auto it = owners_.find({view, view ? klu_view_serial(view) : 0u});
  return it == owners_.end() ? 0 : it->second.number;
}

const KLUImage* PanePainter::gameImage(void* view, int id) { return klu_view_game_image(static_cast<KLUView*>(view), id); }

void PanePainter::drawGame(void* user, const KLUFrame* frame, int x, int y, float scale, const PixelRect* clip) {
  auto* g = static_cast<GameDraw*>(user);
  const auto start = std::chrono::steady_clock::now();
  const KLUGamePicture* picture = klu_view_game_picture(g->view);
  // With no picture or no game renderer nothing is drawn and no game time is counted.
  if (!picture || !g->game) return;
  const PixelRect32 r = toPixelRect(frame->gameRect[0], frame->gameRect[1], frame->gameRect[2], frame->gameRect[3], scale);
  if (r.width > 0 && r.height > 0) {
    // The game's rectangle is relative to its frame, so the frame's pixel position is added after
    // scaling. The clip is dereferenced and must not be null.
    g->game->composite(picture, gameImage, g->view, g->target->target(), x + r.x, y + r.y, r.width, r.height, *clip);
  }
  *g->gameTime += elapsedSince(start);
}

}  // namespace klshell
