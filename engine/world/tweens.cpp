// Tweens, oscillations and sprite animations: started, cancelled and
// advanced once per frame. Removals during a walk move the last record into
// the freed place and look at that place again.
#include <algorithm>
#include <cmath>

#include "engine/world/easing.h"
#include "engine/world/world.h"
#include "script/maths/maths.h"

namespace maths = kelto_script::maths;

namespace {

// Removes record i by moving the last into its place.
template <class T>
void swapRemoveAt(std::vector<T>& list, size_t i) {
  list[i] = list.back();
  list.pop_back();
}

// Walks the records, removing every one the predicate picks by moving the
// last into its hole and looking at that place again.
template <class T, class P>
void swapRemoveIf(std::vector<T>& list, P&& pick) {
  for (size_t i = 0; i < list.size();) {
    if (pick(list[i]))
      swapRemoveAt(list, i);
    else
      ++i;
  }
}

// The frame of an animation at `elapsed / frameTime`, kept within 16 bits:
// a quotient past the range counts as past the last frame, never wraps.
uint16_t frameAt(float elapsed, float frameTime) {
  float q = elapsed / frameTime;
  if (!(q >= 0)) return 0;
  if (q >= 65535.0f) return 0xFFFF;
  return uint16_t(q);
}

}  // namespace

float* World::propertyTarget(Entity e, uint8_t property) {
  if (!slotLive(e.index)) return nullptr;
  Transform& t = transforms_[e.index];
  switch (property) {
    case kPropertyX: return &t.x;
    case kPropertyY: return &t.y;
    case kPropertyRotation: return &t.rotation;
    case kPropertyScaleX: return &t.scaleX;
    case kPropertyScaleY: return &t.scaleY;
    case kPropertyRed:
    case kPropertyGreen:
    case kPropertyBlue:
    case kPropertyAlpha: {
      int channel = property - kPropertyRed;
      if (sprites_.at(e.index).imageId == 0)
        if (TextComponent* text = textOf(e)) return &text->color[channel];
      return &sprites_.edit(e.index).color[channel];
    }
    case kPropertyZoom: {
      auto it = cameras_.find(e);
      return it == cameras_.end() ? nullptr : &it->second.zoom;
    }
    default:
      return nullptr;
  }
}

void World::markPropertyMoved(Entity e, uint8_t property) {
  if (property == kPropertyX || property == kPropertyY ||
      ((property == kPropertyRotation || property == kPropertyScaleX || property == kPropertyScaleY) &&
       links_[e.index].firstChild != 0))
    markMoved(e);
}

void World::cancelConflicts(const Tween& tween, TweenCancel mode) {
  auto same = [&](const auto& r) { return r.entity == tween.entity && r.property == tween.property; };
  swapRemoveIf(oscillations_, same);
  // The tween itself may be in the list (a delayed one starting to run): it is not its own conflict.
  auto conflict = [&](const Tween& t) { return &t != &tween && same(t) && !(t.delay > 0) && t.done == 0; };
  if (mode == TweenCancel::Remove) {
    swapRemoveIf(tweens_, conflict);
  } else {
    for (Tween& t : tweens_)
      if (conflict(t)) t.done = 1;
  }
}

void World::startTween(const Tween& tween) {
  Tween t = tween;
  if (!(t.delay > 0)) {
    t.delay = 0;
    cancelConflicts(t, TweenCancel::Remove);
  }
  tweens_.push_back(t);
}

void World::cancelTweens(Entity e, uint8_t property) {
  swapRemoveIf(tweens_, [&](const Tween& t) { return t.entity == e && t.property == property; });
}

void World::cancelOscillations(Entity e, uint8_t property) {
  swapRemoveIf(oscillations_, [&](const Oscillation& o) { return o.entity == e && o.property == property; });
}

void World::cancelAllTweens(Entity e) {
  swapRemoveIf(tweens_, [&](const Tween& t) { return t.entity == e; });
}

void World::cancelAllOscillations(Entity e) {
  swapRemoveIf(oscillations_, [&](const Oscillation& o) { return o.entity == e; });
}

void World::startOscillation(const Oscillation& oscillation) {
  cancelTweens(oscillation.entity, oscillation.property);
  for (Oscillation& o : oscillations_)
    if (o.entity == oscillation.entity && o.property == oscillation.property) {
      o = oscillation;
      return;
    }
  oscillations_.push_back(oscillation);
}

void World::startSpriteAnimation(const SpriteAnimation& animation) {
  if (SpriteAnimation* existing = findSpriteAnimation(animation.entity))
    *existing = animation;
  else
    spriteAnimations_.push_back(animation);
}

SpriteAnimation* World::findSpriteAnimation(Entity e) {
  for (SpriteAnimation& a : spriteAnimations_)
    if (a.entity == e) return &a;
  return nullptr;
}

void World::removeTweenAt(size_t i) { swapRemoveAt(tweens_, i); }

void World::tickTweens(float dt) {
  for (size_t i = 0; i < tweens_.size();) {
    Tween& t = tweens_[i];
    if (t.done) {
      ++i;
      continue;
    }
    if (!slotLive(t.entity.index)) {
      removeTweenAt(i);
      continue;
    }
    float* target = propertyTarget(t.entity, t.property);
    float step = dt;
    if (t.delay > 0) {
      if (t.delay > dt) {
        t.delay -= dt;
        ++i;
        continue;
      }
      step = dt - t.delay;
      t.delay = 0;
      // Retiring marks others done and never moves records, so t stays valid.
      cancelConflicts(t, TweenCancel::Mark);
    }
    if (t.flags != 0) {
      float current = target ? *target : (t.property == kPropertyZoom ? 1.0f : 0.0f);
      if (t.flags & kTweenStartFromCurrent) t.start = current;
      if (t.flags & kTweenRelativeEnd) t.end = t.start + t.end;
      t.flags = 0;
    }
    t.elapsed += step;
    bool complete = t.elapsed >= t.duration;
    float progress = complete ? 1.0f : t.elapsed / t.duration;
    if (target) {
      // Time up, the field takes the end value itself: the eased sum in
      // 32 bits can land one step beside it.
      *target = complete ? t.end : t.start + applyEasing(t.easing, progress) * (t.end - t.start);
      markPropertyMoved(t.entity, t.property);
    }
    if (complete)
      removeTweenAt(i);
    else
      ++i;
  }
  tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(), [](const Tween& t) { return t.done != 0; }),
                tweens_.end());
}

void World::tickOscillations(float dt) {
  swapRemoveIf(oscillations_, [&](Oscillation& o) {
    if (!slotLive(o.entity.index)) return true;
    o.time += dt;
    if (float* target = propertyTarget(o.entity, o.property)) {
      if (o.spin)
        *target += o.speed * dt;
      else
        *target = o.base + o.amplitude * maths::sin(o.time * o.speed);
      markPropertyMoved(o.entity, o.property);
    }
    return false;
  });
}

void World::tickSpriteAnimations(float dt, const SpriteSheetLookup& sheets) {
  swapRemoveIf(spriteAnimations_, [&](SpriteAnimation& a) {
    const SpriteSheet* sheet = slotLive(a.entity.index) ? sheets(a.imageId) : nullptr;
    if (!slotLive(a.entity.index) || (!a.finished && (!sheet || a.animation >= sheet->animations.size())))
      return true;
    if (a.finished) return false;
    const SpriteSheetAnimation& clip = sheet->animations[a.animation];
    if (clip.frames.empty()) return false;
    a.elapsed += dt;
    const float f = 1.0f / clip.frameRate;
    const size_t n = clip.frames.size();
    uint16_t g = frameAt(a.elapsed, f);
    if (g >= n) {
      if (a.loop) {
        a.elapsed = std::fmod(a.elapsed, float(n) * f);
        g = frameAt(a.elapsed, f);
        if (g >= n) g = uint16_t(n - 1);
      } else {
        a.finished = 1;
        g = uint16_t(n - 1);
      }
    }
    if (g == a.frame) return false;
    a.frame = g;
    // A tile size of 0 or a tile wider than the image gives no frame to show.
    const uint32_t s = sheet->tileSize;
    const uint32_t perRow = s == 0 ? 0 : sheet->imageWidth / s;
    if (perRow == 0) return false;
    const uint32_t tile = clip.frames[g];
    Sprite& sp = sprites_.edit(a.entity.index);
    sp.source[0] = float(s * (tile % perRow));
    sp.source[1] = float(s * (tile / perRow));
    sp.source[2] = float(s);
    sp.source[3] = float(s);
    return false;
  });
}
