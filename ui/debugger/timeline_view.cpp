/*
 * Shows the kept frames of a run as a track that can be scrubbed, with header buttons to step a
 * frame or return to live and, while a followed value has a recorded history, a lane marking the
 * frames where it changed. The session owns the shown frame; the view itself keeps little more
 * than whether a drag is under way. Layout places the buttons and the slider, and draw repaints a
 * layer when the hash of what it shows has changed. Pointer, key and button input ends in calls on
 * the session, and the next layout and draw read the new position back from it.
 */
#include "ui/debugger/timeline_view.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "support/l10n/l10n.h"

#include "project/session/session.h"
#include "ui/icons/icons.h"
#include "ui/theme/theme_colours.h"
#include "ui/theme/ui_fonts.h"
#include "ui/view/hash_bytes.h"

namespace klu {

namespace {

// The order matters: draw skips header elements whose command is below kPrevious, so a new header
// button needs a number from 11 up to be painted.
enum : int {
  kTrack = 10,
  kPrevious = 11,
  kNext = 12,
  kLive = 13,
  kPreviousChange = 41,
  kNextChange = 42,
};

// Draw hashes this struct whole into its layer keys. Three fields of equal size leave no padding
// between them, so equal ranges give equal bytes.
struct Range {
  uint32_t oldest = 0, newest = 0, shown = 0;
};

Range rangeOf(const game::Session& s) {
  Range r;
  s.keptRange(&r.oldest, &r.newest);
  r.shown = shownFrameOf(s);
  return r;
}

}  // namespace

// Choosing a value is not enough: until the history holds a track for it this stays false, and the
// lane takes no room.
bool TimelineView::followedRecorded() const {
  return session && !session->followedValue().empty() &&
         session->valueHistory().track(session->followedValue()) != nullptr;
}

// Layout, drawing and hit testing all take the track from here, so they agree. The lane's height
// is taken off the bottom, and the track keeps at least 24 in height. With a header of 30, a
// height of 120 and no touch, the top is 42 and the bottom 120 - 10 - 38 = 72; the lane buttons
// then span 82 to 106.
Rect TimelineView::trackRect() const {
  float left = touch ? 24 : 16, lane = followedRecorded() ? (touch ? 60 : 38) : 0;
  float top = measureHeaderHeight() + (touch ? 16 : 12);
  float bottom = std::max(top + 24, height - (touch ? 16 : 10) - lane);
  return Rect{left, top, width - left, bottom};
}

void TimelineView::layout() {
  float right;
  layoutHeader(&right);
  float square = uiMetrics(touch)[0];
  float x = chipRight() ? chipRight() + 6 : 80;
  bool noEngine = !session || !session->engine();
  addHeaderButton(kPrevious, "time.previous", paneText("Previous Frame"), x, x + square,
                  noEngine ? uint32_t(kElementDisabled) : 0u, kActionPress);
  addHeaderButton(kNext, "time.next", paneText("Next Frame"), x + square + 2, x + 2 * square + 2,
                  noEngine ? uint32_t(kElementDisabled) : 0u, kActionPress);
  const char* live = paneText("Back to Live");
  float liveWidth = std::ceil(painter(nullptr).buttonWidth(1, live, false, true));
  bool isLive = !session || session->shownFrame() == game::kLiveFrame;
  addHeaderButton(kLive, "time.live", live, right - liveWidth, right, isLive ? uint32_t(kElementDisabled) : 0u, kActionPress);

  Rect t = trackRect();
  // 0x60 joins the action bits 0x20 and 0x40, which onAction takes as one frame forward and one
  // frame back.
  int e = elements.add(-1, kRoleSlider, "time.track", paneText("Frame"), t.left, t.top, t.right, t.bottom, 0x60);
  elements[e].group = 2;
  elements[e].command = kTrack;
  elements[e].scrolls = 0;
  if (session) {
    Range r = rangeOf(*session);
    elements.setExtent(e, float(r.oldest), float(r.newest), float(r.shown), 1);
  }
  if (followedRecorded()) {
    float size = touch ? 44 : 24, top = t.bottom + 10;
    // Measured in the font draw uses for the name, since the name is painted between the two lane
    // buttons. A change of font or gap here has to be made in draw as well.
    float nameWidth = painter(nullptr).measureString(uiFont(7, touch), session->followedValue().c_str()).width;
    uint32_t before = session->findChange(-1) < 0 ? uint32_t(kElementDisabled) : 0u;
    uint32_t after = session->findChange(1) < 0 ? uint32_t(kElementDisabled) : 0u;
    e = elements.add(-1, kRoleButton, "time.lane.previous-change", paneText("Previous Change"), t.left, top,
                     t.left + size, top + size, kActionPress);
    elements[e].group = 2;
    elements[e].command = kPreviousChange;
    elements[e].flags = before;
    elements[e].scrolls = 0;
    float x2 = t.left + size + 6 + std::ceil(nameWidth) + 6;
    e = elements.add(-1, kRoleButton, "time.lane.next-change", paneText("Next Change"), x2, top, x2 + size,
                     top + size, kActionPress);
    elements[e].group = 2;
    elements[e].command = kNextChange;
    elements[e].flags = after;
    elements[e].scrolls = 0;
  }
}

uint64_t TimelineView::layoutKey() {
  uint64_t h = kFnv1aOffsetBasis;
  if (!session) return h;
  h = hashValue(h, session->runFlags());
  h = hashValue(h, session->runState());
  h = hashValue(h, pastFrameShown(*session));
  h = hashValue(h, session->shownFrame() == game::kLiveFrame);
  h = hashValue(h, session->engine() != nullptr);
  h = fnv1a64(session->followedValue(), h);
  // The history can gain a track after the value was chosen. That shortens the slider and adds two
  // buttons, so it needs a fresh layout although the name is the same.
  h = hashValue(h, followedRecorded());
  // The slider's range and value and the lane buttons' states follow the frames.
  Range r = rangeOf(*session);
  h = hashValue(h, r.oldest);
  h = hashValue(h, r.newest);
  h = hashValue(h, r.shown);
  return h;
}

void TimelineView::draw(double time) {
  paneFrame(time);
  Painter p = painter(nullptr);
  Range r;
  bool engine = session && session->engine();
  if (session) r = rangeOf(*session);
  bool past = session && pastFrameShown(*session);

  uint64_t key = hashValue(kFnv1aOffsetBasis, r);
  key = hashValue(key, engine);
  key = hashValue(key, past);
  bool changed = false;
  CommandBuffer* list = headerLayer(key, &changed);
  if (changed) {
    p.list = list;
    drawHeader(list);
    for (const Element& e : elements) {
      // Only the header's own buttons are painted here; the lane buttons are painted with the body
      // layer below.
      if (e.group != 1 || e.command < kPrevious) continue;
      const int style = e.command == kLive ? 1 : 4;
      drawHeaderButton(p, &e, style, style == 4 ? "" : elements.text(e.label),
                       e.command == kPrevious ? 29 : e.command == kNext ? 30 : 0);
    }
    const Element* next = findElement(kNext, 0);
    if (engine && next) {
      FontSpec f6 = uiFont(6, touch), f5 = uiFont(5, touch);
      std::string shown = groupDigits(r.shown);
      float x = next->rect.right + 10, h = measureHeaderHeight();
      p.text(x, p.centredBaseline(f6, 0, h), f6, 0, shown.c_str(), theme[past ? kAccentInk : kText]);
      x += p.measureString(f6, shown.c_str()).width + 8;
      const std::string range = keptRangeText(*session);
      p.text(x, p.centredBaseline(f5, 0, h), f5, 0, range.c_str(), theme[kTextSecondary]);
    }
  }

  Rect t = trackRect();
  std::string followed = session ? session->followedValue() : std::string();
  std::vector<uint32_t> changes;
  if (followedRecorded()) changes = session->valueHistory().changeFrames(followed, r.oldest, r.newest);
  key = stateKey(2);
  key = hashValue(key, r);
  key = hashValue(key, width);
  key = hashValue(key, height);
  key = hashValue(key, session ? session->consoleCounter() : 0);
  key = fnv1a64(followed, key);
  // The last change and the count stand in for the whole list, next to the range and the name
  // already in the key.
  key = hashValue(key, changes.empty() ? 0u : changes.back());
  key = hashValue(key, uint32_t(changes.size()));
  Rect body{0, measureHeaderHeight(), width, height};
  list = layer(2, key, 0, &body, &changed);
  if (!changed) return;
  p.list = list;
  FontSpec f5 = uiFont(5, touch);
  TextMetrics ag = p.measureString(f5, "Ag");
  float lineHeight = ag.ascent + ag.descent;
  // The filled band stops one text line and 6 more above the track's bottom, leaving room for the
  // frame numbers.
  float band = t.bottom - lineHeight - 6;
  list->rect(t.left, t.top, t.right, band, 6, theme[kFill]);
  // The strict comparison keeps xOf from dividing by zero: with a single kept frame the hint is
  // shown instead.
  if (session && r.oldest < r.newest) {
    // Maps a frame linearly onto the track. With frames 100 to 400 on a track from 16 to 616,
    // frame 250 lands at 16 + 150 * 600 / 300 = 316.
    auto xOf = [&](double f) { return float(t.left + (f - r.oldest) * (t.right - t.left) / (r.newest - r.oldest)); };
    // Starts at the first multiple of 50 not below the oldest frame: 101 gives 150 / 50 * 50 =
    // 150, while 100 stays 100.
    for (uint32_t f = (r.oldest + 49) / 50 * 50; f <= r.newest; f += 50) {
      float x = xOf(f);
      list->line(x, band - 6, x, band, 1, theme[kFieldGround]);
      p.text(x, t.bottom, f5, kDrawCentreX, groupDigits(f).c_str(), theme[kTextTertiary]);
    }
    if (!session->runRecords().empty()) {
      for (const game::ConsoleLine& line : session->runRecords().back().lines) {
        if (line.lastFrame < r.oldest || line.firstFrame > r.newest) continue;
        // A line first logged before the oldest kept frame but seen again since is marked at the
        // left edge: first 80, last 130 and oldest 100 put it at 100.
        float x = xOf(std::max(line.firstFrame, r.oldest));
        list->rect(x - 2, t.top + 4, x + 2, t.top + 8, 2,
                   theme[line.level == game::kLineError ? kDanger : kTextTertiary]);
      }
    }
    for (uint32_t f : changes) {
      float x = xOf(f);
      list->rect(x - 1, t.bottom + 2, x + 1, t.bottom + 9, 1, theme[kAccent]);
    }
    float x = xOf(r.shown), k = touch ? 14 : 10;
    list->rect(x - 1, t.top - 2, x + 1, band + 2, 1, theme[kAccent]);
    list->rect(x - k / 2, t.top - 2, x + k / 2, t.top - 2 + k, k / 2, theme[kAccent]);
  } else {
    const char* hint = paneText("Run the game: up to its last 300 frames can be scrubbed here.");
    p.text((t.left + t.right) / 2, (t.top + band) / 2 + ag.ascent / 2, f5, kDrawCentreX, hint, theme[kTextTertiary]);
  }
  const Element* prev = findElement(kPreviousChange, 0);
  const Element* next = findElement(kNextChange, 0);
  // Layout makes these two buttons only when the followed value has a track, so without them the
  // lane is left out.
  if (!prev || !next) return;
  p.button(prev->rect.left, prev->rect.top, prev->rect.right, prev->rect.bottom, 4, "", 29, elementState(*prev), true);
  p.button(next->rect.left, next->rect.top, next->rect.right, next->rect.bottom, 4, "", 30, elementState(*next), true);
  FontSpec f7 = uiFont(7, touch);
  float middle = (prev->rect.top + prev->rect.bottom) / 2;
  p.text(prev->rect.right + 6, p.centredBaseline(f7, middle - 10, middle + 10), f7, 0, followed.c_str(),
         theme[kAccentInk]);
  std::string summary;
  if (changes.empty()) {
    summary = paneText("No change in the frames kept");
  } else {
    char count[32], kept[32];
    std::snprintf(count, sizeof count, "%zu", changes.size());
    // Both ends count, so frames 100 to 399 are 300 kept.
    std::snprintf(kept, sizeof kept, "%u", r.newest - r.oldest + 1);
    const char* form = paneTextPlural("changed on {count} of the {kept} frames kept \xC2\xB7 last at {frame}",
                                      "changed on {count} of the {kept} frames kept \xC2\xB7 last at {frame}",
                                      changes.size());
    L10nArg args[3] = {{"count", false, count, 0}, {"kept", false, kept, 0}, {"frame", false, "", 0}};
    // The argument holds only a pointer into this string, so the string has to live until
    // l10n_format has run.
    std::string last = groupDigits(changes.back());
    args[2].text = last.c_str();
    char buffer[256];
    l10n_format(buffer, sizeof buffer, form, args, 3);
    summary = buffer;
  }
  float room = width - next->rect.right - 20;
  // A summary too wide for the rest of the lane gives way to the short count. If that does not fit
  // either, nothing is written.
  if (p.measureString(f5, summary.c_str()).width > room && !changes.empty()) {
    summary = fillText(paneTextPlural("{count} change kept", "{count} changes kept", changes.size()), "count",
                       std::to_string(changes.size()));
  }
  if (p.measureString(f5, summary.c_str()).width <= room)
    p.text(next->rect.right + 10, p.centredBaseline(f5, middle - 10, middle + 10), f5, 0, summary.c_str(),
           theme[kTextSecondary]);
}

// The inverse of the mapping in draw, rounded to the nearest frame. With frames 100 to 400 on a
// track from 16 to 616, x = 317.2 gives 250.6, hence frame 251. Positions past either end are held
// to the oldest or newest frame.
void TimelineView::scrubTo(float x) {
  if (!session) return;
  Range r = rangeOf(*session);
  Rect t = trackRect();
  uint32_t target = r.newest;
  if (r.oldest < r.newest) {
    double f = std::clamp((x - t.left) / double(t.right - t.left), 0.0, 1.0);
    target = uint32_t(r.oldest + (r.newest - r.oldest) * f + 0.5);
  }
  // Landing on the current frame goes back to live instead of holding that frame, so dragging to
  // the right end follows the game again once the newest kept frame is the current one.
  session->seek(target == session->currentFrame() ? game::kLiveFrame : target);
  redraw = 1;
}

bool TimelineView::onInput(const KLUEvent* e) {
  if (!session || !session->engine()) return View::onInput(e);
  Rect t = trackRect();
  switch (e->type) {
    case kEventPointerDown:
      // The 8 of slack on each side makes the end frames easier to grab. Below the track there is
      // none, so presses on the lane buttons still reach the base class.
      if (e->x >= t.left - 8 && e->x <= t.right + 8 && e->y >= t.top && e->y <= t.bottom) {
        dragging = true;
        scrubTo(e->x);
        return true;
      }
      break;
    case kEventPointerDrag:
      // Only a press on the track starts a drag; after that the pointer may leave it and still
      // scrub.
      if (dragging) {
        scrubTo(e->x);
        return true;
      }
      break;
    case kEventPointerUp:
    // A cancelled drag keeps the frame it had reached, as a release does.
    case kEventPointerCancel:
      if (dragging) {
        dragging = false;
        return true;
      }
      break;
    case kEventKeyDown:
      if (e->keyCode == kKeyLeft || e->keyCode == kKeyRight) {
        // The arrow keys borrow the header buttons' behaviour. Only the command is filled in,
        // which is all onAction reads for these two.
        Element step{};
        step.command = e->keyCode == kKeyLeft ? kPrevious : kNext;
        onAction(step, 1);
        return true;
      }
      break;
    default:
      break;
  }
  return View::onInput(e);
}

bool TimelineView::onAction(const Element& e, int how) {
  if (!session) return PaneView::onAction(e, how);
  Range r = rangeOf(*session);
  auto seekTo = [&](uint32_t f) { session->seek(f == session->currentFrame() ? game::kLiveFrame : f); };
  switch (e.command) {
    case kTrack:
      if (how == 0x40 && r.shown > r.oldest) seekTo(r.shown - 1);
      else if (how == 0x20 && r.shown < r.newest) seekTo(r.shown + 1);
      break;
    // With no older frame to show, a game in run state 1 is paused instead.
    case kPrevious:
      if (r.shown > r.oldest) seekTo(r.shown - 1);
      else if (session->runState() == 1) session->setPaused(true);
      break;
    case kNext:
      // Stepping onto the newest frame returns to live: with newest 400, a press at 398 shows 399
      // and the next one goes live. Already at the newest, a game in run state 2 is stepped on
      // instead.
      if (r.shown < r.newest) seekTo(r.shown + 1 == r.newest ? game::kLiveFrame : r.shown + 1);
      else if (session->runState() == 2) session->stepPaused();
      break;
    case kLive:
      session->seek(game::kLiveFrame);
      break;
    case kPreviousChange:
      session->jumpToChange(-1);
      break;
    case kNextChange:
      session->jumpToChange(1);
      break;
    default:
      // Commands that are not the timeline's own go to the base class, and its answer is returned
      // without asking for a redraw here.
      return PaneView::onAction(e, how);
  }
  redraw = 1;
  return true;
}

}  // namespace klu
