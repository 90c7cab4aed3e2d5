/*
 * Edits and plays the animations of a sprite, each a named list of grid cell numbers with a speed.
 * A change is built as a SpriteEdit and handed to applyEdit, and the current animation and frame
 * move only once that has succeeded. Selecting and playing make no edit and set their fields
 * directly. Playback is driven by the caller's clock: setPlaying stores the time, and
 * advancePlayback turns the time passed since then into frame steps.
 */
#include <algorithm>

#include "ui/sprite/document/sprite_document.h"

namespace klu::sprite {

// Both sides start as the same copy; callers then change animationAfter alone.
SpriteEdit animationEdit(const SpriteAnimation& animation) {
  SpriteEdit e;
  e.kind = kEditChangeAnimation;
  e.animationBefore = animation;
  e.animationAfter = animation;
  return e;
}

// Cells cut off at the right or bottom are not counted, but there is at least one: 40 x 16 pixels
// at grid size 16 give 2 x 1 cells.
int32_t SpriteDocument::cellCount() const {
  const int32_t g = gridSize < 2 ? 1 : gridSize;
  int32_t columns = width / g, rows = height / g;
  if (columns < 2) columns = 1;
  if (rows < 2) rows = 1;
  return columns * rows;
}

// The pointer leads into the animations list, so callers fetch it again after an edit.
SpriteAnimation* SpriteDocument::currentAnimationPtr() {
  if (currentAnimation < 0 || size_t(currentAnimation) >= animations.size()) return nullptr;
  return &animations[size_t(currentAnimation)];
}

void SpriteDocument::setGridSize(int32_t size) {
  // The longer side has the last word, so a 1 x 1 picture gets size 1 despite the minimum of 2.
  size = std::min(std::max(size, 2), std::max(width, height));
  if (size == gridSize) return;
  setSetting(kSettingGridSize, std::to_string(size));
}

void SpriteDocument::addAnimation(const std::string& name) {
  SpriteEdit e;
  e.kind = kEditAddAnimation;
  e.index = int32_t(animations.size());
  e.animationBefore.id = nextAnimationId;
  e.animationBefore.name = name;
  const SpriteAnimation* rate = currentAnimationPtr();
  // The speed comes from the selected animation, else the first, else 12. It is copied before the
  // edit can move the list.
  if (!rate && !animations.empty()) rate = &animations[0];
  e.animationBefore.fps = rate ? rate->fps : 12;
  if (!applyEdit(e)) return;
  currentAnimation = int32_t(animations.size() - 1);
  currentFrame = 0;
  playing = false;
}

void SpriteDocument::deleteAnimation(int32_t index) {
  if (index < 0 || size_t(index) >= animations.size()) return;
  SpriteEdit e;
  e.kind = kEditRemoveAnimation;
  e.index = index;
  e.animationBefore = animations[size_t(index)];
  if (!applyEdit(e)) return;
  // With the last of three selected, deleting it moves the selection from 2 to 1; deleting the
  // sole animation leaves -1, none.
  if (currentAnimation >= int32_t(animations.size())) currentAnimation = int32_t(animations.size()) - 1;
  currentFrame = 0;
  playing = false;
}

void SpriteDocument::renameAnimation(int32_t index, const std::string& name) {
  if (index < 0 || size_t(index) >= animations.size() || name.empty()) return;
  SpriteEdit e = animationEdit(animations[size_t(index)]);
  e.animationAfter.name = name;
  if (!(e.animationAfter == e.animationBefore)) applyEdit(e);
}

void SpriteDocument::selectAnimation(int32_t index) {
  if (index >= int32_t(animations.size())) return;
  dropFloating();
  currentAnimation = index < 0 ? -1 : index;
  currentFrame = 0;
  playing = false;
}

void SpriteDocument::selectFrame(int32_t index) {
  const SpriteAnimation* a = currentAnimationPtr();
  if (!a || index < 0 || size_t(index) >= a->tiles.size()) return;
  dropFloating();
  currentFrame = index;
}

void SpriteDocument::addFrame() {
  const SpriteAnimation* a = currentAnimationPtr();
  if (!a) return;
  SpriteEdit e = animationEdit(*a);
  std::vector<int32_t>& tiles = e.animationAfter.tiles;
  // Goes on with the cell after the last frame's and wraps at the end: in a grid of 8, cell 7 is
  // followed by 0. The sum is 64-bit so the largest cell number cannot overflow.
  tiles.push_back(tiles.empty() ? 0 : int32_t((int64_t(tiles.back()) + 1) % cellCount()));
  if (applyEdit(e)) currentFrame = int32_t(currentAnimationPtr()->tiles.size()) - 1;
}

void SpriteDocument::appendFrames(const std::vector<int32_t>& cells) {
  const SpriteAnimation* a = currentAnimationPtr();
  if (!a || cells.empty()) return;
  SpriteEdit e = animationEdit(*a);
  const int32_t count = cellCount();
  bool appended = false;
  for (int32_t c : cells) {
    // Cells outside the grid are passed over; if none remain, no edit is made.
    if (c < 0 || c >= count) continue;
    e.animationAfter.tiles.push_back(c);
    appended = true;
  }
  if (appended && applyEdit(e)) currentFrame = int32_t(currentAnimationPtr()->tiles.size()) - 1;
}

void SpriteDocument::removeFrame(int32_t index) {
  const SpriteAnimation* a = currentAnimationPtr();
  if (!a || index < 0 || size_t(index) >= a->tiles.size()) return;
  SpriteEdit e = animationEdit(*a);
  e.animationAfter.tiles.erase(e.animationAfter.tiles.begin() + index);
  if (!applyEdit(e)) return;
  const int32_t left = int32_t(currentAnimationPtr()->tiles.size());
  // Zero frames are handled apart, as clamp needs an upper bound not below the lower one.
  currentFrame = left == 0 ? 0 : std::clamp(currentFrame, 0, left - 1);
  if (left < 2) playing = false;
}

void SpriteDocument::moveFrame(int32_t from, int32_t to) {
  const SpriteAnimation* a = currentAnimationPtr();
  if (!a) return;
  const int32_t count = int32_t(a->tiles.size());
  if (from < 0 || from >= count || to < 0 || to >= count || from == to) return;
  SpriteEdit e = animationEdit(*a);
  std::vector<int32_t>& tiles = e.animationAfter.tiles;
  const int32_t cell = tiles[size_t(from)];
  tiles.erase(tiles.begin() + from);
  // `to` is the place in the finished list: moving 0 to 2 in a, b, c gives b, c, a.
  tiles.insert(tiles.begin() + to, cell);
  if (applyEdit(e)) currentFrame = to;
}

void SpriteDocument::setAnimationFps(int32_t fps) {
  const SpriteAnimation* a = currentAnimationPtr();
  if (!a || fps <= 0 || fps == a->fps) return;
  SpriteEdit e = animationEdit(*a);
  e.animationAfter.fps = fps;
  applyEdit(e);
}

void SpriteDocument::setPlaying(bool on, double time) {
  const SpriteAnimation* a = currentAnimationPtr();
  if (on && a && a->tiles.size() >= 2) {
    dropFloating();
    playing = true;
  } else {
    playing = false;
  }
  playTime = time;
}

bool SpriteDocument::advancePlayback(double now) {
  const SpriteAnimation* a = currentAnimationPtr();
  if (!a || !playing || a->tiles.empty()) return false;
  const double t = a->fps >= 1 ? 1.0 / a->fps : 1.0 / 12;
  // The tiny addition keeps rounding from delaying a frame that is due exactly now.
  const double elapsed = now - playTime + 1e-9;
  if (t > elapsed) return false;
  const double steps = elapsed / t;
  int64_t advance = 1;
  // Short delays are caught up and the remainder kept: at 10 fps, 0.25 s steps 2 frames and leaves
  // 0.05 s. From five frames on, playback moves one frame and restarts its clock, so a stall
  // causes no jump.
  if (steps < 5) {
    advance = int64_t(steps);
    playTime += t * double(advance);
  } else {
    playTime = now;
  }
  currentFrame = int32_t((int64_t(currentFrame) + advance) % int64_t(a->tiles.size()));
  return true;
}

}  // namespace klu::sprite
