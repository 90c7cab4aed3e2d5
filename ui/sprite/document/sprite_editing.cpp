/*
 * Applies edits to a sprite document and keeps its history, counters and animation selection in
 * step with them. Pixel writes end in writePixel, which tells the history before it changes the
 * layer, so they belong between beginChange and endChange. Settings travel as text inside edits:
 * settingText writes that text and applyMetaEdit reads it back. Undo and redo share step, which
 * moves the history first and then replays setting and animation edits here.
 */
#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>

#include "ui/sprite/document/sprite_document.h"
#include "ui/sprite/sprite_texts.h"

namespace klu::sprite {

// The colour is packed with red in the top byte and alpha in the lowest: 0xFF8000FF gives
// "#FF8000" and 0xFF800080 gives "#FF800080".
std::string colourLabel(uint32_t c) {
  if ((c & 255) == 0) return localised("Clear");
  char text[16];
  if ((c & 255) == 255) {
    std::snprintf(text, sizeof text, "#%02X%02X%02X", c >> 24, (c >> 16) & 255, (c >> 8) & 255);
  } else {
    std::snprintf(text, sizeof text, "#%02X%02X%02X%02X", c >> 24, (c >> 16) & 255, (c >> 8) & 255, c & 255);
  }
  return text;
}

// applyMetaEdit parses this text with sscanf, so the order of the numbers and the form must stay
// the same in both places.
std::string referenceText(uint32_t id, int32_t a, int32_t b) {
  if (id == 0) return {};
  return std::to_string(id) + " " + std::to_string(a) + " " + std::to_string(b);
}

// A change that is already open is joined, not restarted. There is no nesting count, so endChange
// commits whatever the outer caller had begun.
void SpriteDocument::beginChange() {
  if (!history.open) history.begin(*this, selection, floating);
}

// The generation moves only when the commit reports a change, while the cells are recounted either
// way.
void SpriteDocument::endChange() {
  if (history.commit(*this, selection, floating)) ++generation;
  recountCells();
}

void SpriteDocument::cancelChange() {
  history.cancel(*this, selection, floating);
  recountCells();
}

// Kinds from kEditSetting upwards go to the meta path and lower ones to the layers. A refused edit
// returns before any counter moves.
bool SpriteDocument::applyEdit(const SpriteEdit& edit) {
  const bool applied = edit.kind >= kEditSetting ? applyMetaEdit(edit) : applyLayerEdit(edit);
  if (!applied) return false;
  if (edit.kind == kEditReplaceLayers) cellVersions.clear();
  if (edit.kind != kEditPixels) ++metaGeneration;
  ++generation;
  recountCells();
  return true;
}

// Animations are found by id, not by position, so an edit still hits its target after others were
// added or removed. Adding and removing read animationBefore, changing reads animationAfter.
bool SpriteDocument::applyAnimationEdit(const SpriteEdit& e) {
  auto byId = [this](uint32_t id) {
    return std::find_if(animations.begin(), animations.end(), [id](const SpriteAnimation& a) { return a.id == id; });
  };
  switch (e.kind) {
    case kEditAddAnimation: {
      // Ids must stay unique, because byId returns the first match.
      if (byId(e.animationBefore.id) != animations.end()) return false;
      // A position past the end appends: index 9 in a list of 3 inserts at 3.
      const int32_t at = std::clamp<int32_t>(e.index, 0, int32_t(animations.size()));
      animations.insert(animations.begin() + at, e.animationBefore);
      nextAnimationId = std::max(nextAnimationId, e.animationBefore.id + 1);
      return true;
    }
    case kEditRemoveAnimation: {
      auto it = byId(e.animationBefore.id);
      if (it == animations.end()) return false;
      animations.erase(it);
      return true;
    }
    default: {
      auto it = byId(e.animationAfter.id);
      if (it == animations.end()) return false;
      it->name = e.animationAfter.name;
      it->fps = e.animationAfter.fps;
      it->tiles = e.animationAfter.tiles;
      return true;
    }
  }
}

// The first test relies on the animation kinds being numbered in one run from kEditAddAnimation to
// kEditChangeAnimation.
bool SpriteDocument::applyMetaEdit(const SpriteEdit& e) {
  if (e.kind >= kEditAddAnimation && e.kind <= kEditChangeAnimation) return applyAnimationEdit(e);
  if (e.kind != kEditSetting) return false;
  const std::string& t = e.newText;
  switch (e.setting) {
    case kSettingGridSize: {
      // atol gives 0 for text without a number, so such text is refused by the range test.
      const long v = std::atol(t.c_str());
      if (v < 1 || v > INT32_MAX) return false;
      gridSize = int32_t(v);
      // Versions are kept by cell, and a new grid size cuts the picture into different cells.
      cellVersions.clear();
      return true;
    }
    case kSettingGridEnabled: gridEnabled = t == "true"; return true;
    case kSettingGridColor: gridColor = t; return true;
    case kSettingGridSubdivisions: {
      const long v = std::atol(t.c_str());
      // Clamped where the grid size is refused: "0" becomes 1 and the edit still counts as
      // applied.
      gridSubdivisions = int32_t(std::clamp<long>(v, 1, INT32_MAX));
      return true;
    }
    case kSettingPalette: palette = t; return true;
    case kSettingReference: {
      if (t.empty()) {
        referenceLayer = 0;
        referenceCellWidth = referenceCellHeight = 0;
        return true;
      }
      unsigned id = 0;
      int a = 0, b = 0;
      if (std::sscanf(t.c_str(), "%u %d %d", &id, &a, &b) != 3) return false;
      referenceLayer = id;
      // A side below 1 is stored as 0: "4 0 16" gives layer 4, width 0 and height 16.
      referenceCellWidth = a < 1 ? 0 : a;
      referenceCellHeight = b < 1 ? 0 : b;
      markAllDirty();
      return true;
    }
    default: return false;
  }
}

// The result becomes an edit's oldText, so each setting must be written in a form applyMetaEdit
// accepts.
std::string SpriteDocument::settingText(uint8_t setting) const {
  switch (setting) {
    case kSettingGridSize: return std::to_string(gridSize);
    case kSettingGridEnabled: return gridEnabled ? "true" : "false";
    case kSettingGridColor: return gridColor;
    case kSettingGridSubdivisions: return std::to_string(gridSubdivisions);
    case kSettingPalette: return palette;
    case kSettingReference: return referenceText(referenceLayer, referenceCellWidth, referenceCellHeight);
    default: return {};
  }
}

// The range test relies on kSettingGridSize being the lowest setting and kSettingReference the
// highest. Old and new are compared as text, so "08" over "8" still makes an edit.
void SpriteDocument::setSetting(uint8_t setting, const std::string& text) {
  if (setting < kSettingGridSize || setting > kSettingReference) return;
  SpriteEdit e;
  e.kind = kEditSetting;
  e.setting = setting;
  e.oldText = settingText(setting);
  e.newText = text;
  if (e.oldText != e.newText) applyEdit(e);
}

// Brings the current animation and frame back into range after edits that may have removed or
// shortened animations. Frame 5 of an animation now 3 frames long becomes frame 0, and playback
// needs at least two frames.
void SpriteDocument::settleAnimationSelection() {
  if (currentAnimation < 0 || size_t(currentAnimation) >= animations.size()) {
    currentAnimation = -1;
    currentFrame = 0;
    playing = false;
    return;
  }
  const size_t frames = animations[size_t(currentAnimation)].tiles.size();
  if (currentFrame < 0 || size_t(currentFrame) >= frames) currentFrame = 0;
  if (frames < 2) playing = false;
}

bool SpriteDocument::step(bool forward) {
  // The history must not move while a change is still being collected.
  if (history.open) return false;
  bool meta = false;
  const bool moved = forward ? history.redo(*this, selection, floating) : history.undo(*this, selection, floating);
  if (moved) {
    // Setting and animation edits go back through their own path: undone
    // last first, redone first to last.
    const std::vector<SpriteEdit>& edits = forward ? history.lastRedone()->edits : history.lastUndone()->edits;
    for (size_t n = 0; n < edits.size(); ++n) {
      // With three edits, undo visits 2, 1, 0 and redo 0, 1, 2, so edits that build on each other
      // unwind correctly.
      const SpriteEdit& e = edits[forward ? n : edits.size() - 1 - n];
      if (e.kind < kEditSetting) continue;
      // Calls applyMetaEdit and not applyEdit, so that the counters move once for the whole step
      // and not once an edit.
      applyMetaEdit(forward ? e : e.inverse());
      meta = true;
    }
    ++generation;
  }
  recountCells();
  if (meta) {
    ++metaGeneration;
    settleAnimationSelection();
  }
  return moved;
}

bool SpriteDocument::undo() { return step(false); }
bool SpriteDocument::redo() { return step(true); }

// The caller must have checked that a layer exists and that the point is inside, as the index is
// not tested here.
void SpriteDocument::writePixel(int32_t x, int32_t y, uint32_t c) {
  SpriteLayer& layer = layers[currentLayer];
  uint32_t& p = (*layer.pixels)[size_t(y) * size_t(width) + size_t(x)];
  if (p == c) return;
  // Has to run before the write, while the layer still holds the old pixel.
  history.notePixel(*this, layer.id, x, y);
  p = c;
  ++layer.version;
  markDirty({x, y, x + 1, y + 1});
}

void SpriteDocument::paintPoint(int32_t x, int32_t y, uint32_t c) {
  if (canPaint(x, y) && inside(x, y)) writePixel(x, y, c);
}

// Bit 1 of mirror reflects left to right and bit 2 top to bottom; with both set, the opposite
// corner is painted too. Each reflected point passes canPaint again.
void SpriteDocument::setPixel(int32_t x, int32_t y, uint32_t c) {
  if (layers.empty() || layers[currentLayer].locked) return;
  paintPoint(x, y, c);
  if (mirror == 0) return;
  PixelRect box = currentFrameRect();
  if (box.empty()) box = {0, 0, width, height};
  // Reflects inside the current frame, or the whole picture without one. In a box from 8 to 16, x
  // = 9 gives 8 + 16 - 9 - 1 = 14, both one in from their edge.
  const int32_t mx = box.x0 + box.x1 - x - 1, my = box.y0 + box.y1 - y - 1;
  if (mirror & 1) paintPoint(mx, y, c);
  if (mirror & 2) paintPoint(x, my, c);
  if (mirror == 3) paintPoint(mx, my, c);
}

// Skips the lock, mirror, selection and frame tests, so the caller must have made those that
// matter.
void SpriteDocument::putPixel(int32_t x, int32_t y, uint32_t c) {
  if (!layers.empty() && inside(x, y)) writePixel(x, y, c);
}

bool SpriteDocument::selectionAllows(int32_t x, int32_t y) const {
  return selection.empty() || selection.selected(x, y);
}

// With an animation selected, painting stays within the current frame's cell, and an existing
// selection narrows it further.
bool SpriteDocument::canPaint(int32_t x, int32_t y) const {
  const PixelRect frame = currentFrameRect();
  if (currentAnimation >= 0 && !frame.empty()) {
    if (x < frame.x0 || y < frame.y0 || x >= frame.x0 + cellSize() || y >= frame.y0 + cellSize()) return false;
  }
  return selectionAllows(x, y);
}

// Flood fill by horizontal runs, joined through the four direct neighbours.
void SpriteDocument::fill(int32_t x, int32_t y, uint32_t c) {
  if (layers.empty() || !canPaint(x, y) || layers[currentLayer].locked) return;
  PixelRect box = currentFrameRect();
  if (box.empty()) box = {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};
  const uint32_t target = pixel(x, y);
  // Without this return, filled pixels would still match the target and the loop would never end.
  if (target == c) return;
  if (c != 0) pushRecentColour(c);
  beginChange();
  // Refers to the layer's own pixels, not a copy, so fits turns false for a pixel once it is
  // filled.
  const std::vector<uint32_t>& px = *layers[currentLayer].pixels;
  auto fits = [&](int32_t px_, int32_t py) {
    return inside(px_, py) && px[size_t(py) * size_t(width) + size_t(px_)] == target && px_ >= box.x0 &&
           px_ < box.x1 && py >= box.y0 && py < box.y1 && selectionAllows(px_, py);
  };
  if (fits(x, y)) {
    std::vector<std::pair<int32_t, int32_t>> stack{{x, y}};
    while (!stack.empty()) {
      auto [sx, sy] = stack.back();
      stack.pop_back();
      // Several pixels of one run may be on the stack, and the first one popped fills them all.
      if (!fits(sx, sy)) continue;
      int32_t left = sx, right = sx;
      while (fits(left - 1, sy)) --left;
      while (fits(right + 1, sy)) ++right;
      for (int32_t i = left; i <= right; ++i) putPixel(i, sy, c);
      for (int32_t i = left; i <= right; ++i) {
        if (fits(i, sy - 1)) stack.push_back({i, sy - 1});
        if (fits(i, sy + 1)) stack.push_back({i, sy + 1});
      }
    }
  }
  endChange();
}

// A colour already listed moves to the front. One entry is added a call, so dropping one keeps the
// list at 16.
void SpriteDocument::pushRecentColour(uint32_t c) {
  if (c == 0) return;
  recentColours.erase(std::remove(recentColours.begin(), recentColours.end(), c), recentColours.end());
  recentColours.insert(recentColours.begin(), c);
  if (recentColours.size() > 16) recentColours.pop_back();
}

}  // namespace klu::sprite
