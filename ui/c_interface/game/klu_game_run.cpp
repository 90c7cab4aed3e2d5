// The game session's run side behind the klu_game_* run and preview
// functions: null-checked forwards to the session.
#include "ui/c_interface/game/klu_game_run.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "project/session/session.h"
#include "ui/c_interface/c_boundary.h"
#include "ui/game_input/game_events.h"
#include "ui/view/view.h"

using klu::capi::guarded;
using klu::capi::onSession;
using klu::capi::session;
using klu::game::Session;

namespace {

// One frame's slot of sound each 1/30 second.
constexpr int kSampleRate = kAudioFramesPerUpdate * kEngineFps;

// The running Engine's effects (a script may have changed them), else the
// project's as its settings file gives them.
klu::game::RenderSettings effectsOf(Session& s) {
  // Only state 0 falls back to the project's settings, so a paused run and one ended by an error
  // still show the effects their Engine had.
  return s.engine() && s.runState() != 0 ? s.renderSettings() : s.projectRenderSettings();
}

// The two arrays are matched by position with from.effects: bloom is read from effect 0 and
// aberration from effect 4. A change in the order of the effects, or in kRenderEffectCount, must
// be made here too, or settings land in the wrong fields or past the five pointers.
void fill(KLURenderSettings* out, const klu::game::RenderSettings& from) {
  out->enabled = from.enabled ? 1 : 0;
  int32_t* flags[] = {&out->bloom, &out->scanlines, &out->curvature, &out->vignette, &out->aberration};
  float* intensities[] = {&out->bloomIntensity, &out->scanlinesIntensity, &out->curvatureIntensity,
                          &out->vignetteIntensity, &out->aberrationIntensity};
  for (int i = 0; i < kRenderEffectCount; ++i) {
    *flags[i] = from.effects[i].on ? 1 : 0;
    *intensities[i] = from.effects[i].intensity;
  }
}

}  // namespace

extern "C" {

void klu_game_run(KLUGame* game) {
  onSession(game, [](Session& s) { s.start(-1); });
}

void klu_game_stop(KLUGame* game) {
  onSession(game, [](Session& s) { s.stop(); });
}

void klu_game_set_paused(KLUGame* game, int paused) {
  // Any non-zero value asks for a pause, not just 1.
  onSession(game, [&](Session& s) { s.setPaused(paused != 0); });
}

void klu_game_reload(KLUGame* game) {
  onSession(game, [](Session& s) { s.reload(); });
}

int klu_game_state(KLUGame* game) {
  return onSession(game, 0, [](Session& s) { return int(s.runState()); });
}

const char* klu_game_error_message(KLUGame* game) {
  return onSession<const char*>(game, "", [](Session& s) {
    // The error is let through only in state 3, so whatever lastError holds in another state is
    // not taken for a current failure. The module and the line are held back by the same test.
    return s.runState() == 3 ? s.lastError().message.c_str() : "";
  });
}

const char* klu_game_error_module(KLUGame* game) {
  return onSession<const char*>(game, "", [](Session& s) {
    return s.runState() == 3 ? s.lastError().file.c_str() : "";
  });
}

int klu_game_error_line(KLUGame* game) {
  return onSession(game, 0, [](Session& s) { return s.runState() == 3 ? int(s.lastError().line) : 0; });
}

int klu_game_run_flags(KLUGame* game) {
  return onSession(game, 0, [](Session& s) { return s.runFlags(); });
}

void klu_game_clear_console(KLUGame* game) {
  onSession(game, [](Session& s) { s.clearConsole(); });
}

unsigned klu_game_frame_count(KLUGame* game) {
  return onSession(game, 0u, [](Session& s) { return unsigned(s.currentFrame()); });
}

int klu_game_update(KLUGame* game, double now) {
  return onSession(game, 0, [&](Session& s) { return s.update(now); });
}

void klu_game_seek(KLUGame* game, int frame) {
  // Only -1 is turned into the session's live marker; another number is passed on as the frame
  // itself, so 120 asks for frame 120.
  onSession(game, [&](Session& s) { s.seek(frame == -1 ? klu::game::kLiveFrame : uint32_t(frame)); });
}

unsigned klu_game_shown_frame(KLUGame* game) {
  return onSession(game, 0u, [](Session& s) {
    // The live marker never reaches the shell. With the run at frame 300, live gives 300, and
    // after a seek to 120 the answer is 120.
    return unsigned(s.shownFrame() == klu::game::kLiveFrame ? s.currentFrame() : s.shownFrame());
  });
}

void klu_game_kept_range(KLUGame* game, unsigned* first, unsigned* last) {
  // Both ends are set to 0 first, so a null game leaves a defined range behind instead of the
  // caller's old values.
  klu::capi::writeOut(first, 0);
  klu::capi::writeOut(last, 0);
  onSession(game, [&](Session& s) { s.keptRange(first, last); });
}

const char* klu_game_followed_value(KLUGame* game) {
  return onSession<const char*>(game, "", [](Session& s) { return s.followedValue().c_str(); });
}

int klu_game_jump_to_change(KLUGame* game, int direction) {
  return onSession(game, 0, [&](Session& s) { return s.jumpToChange(direction) ? 1 : 0; });
}

void klu_game_select(KLUGame* game, uint64_t entity) {
  onSession(game, [&](Session& s) { s.select(entity); });
}

uint64_t klu_game_pick(KLUGame* game, float x, float y) {
  return onSession(game, uint64_t(0), [&](Session& s) {
    // Selecting happens even when nothing is under the point: the entity is then 0, and selecting
    // 0 clears the selection. A click on empty ground therefore deselects.
    const uint64_t entity = s.entityAt(x, y);
    s.select(entity);
    return entity;
  });
}

uint64_t klu_game_selected_entity(KLUGame* game) {
  return onSession(game, uint64_t(0), [](Session& s) { return s.selected(); });
}

// A negative pad number is no pad; the session refuses it as out of range.
void klu_game_set_gamepad(KLUGame* game, int pad, const GamepadState* state) {
  onSession(game, [&](Session& s) { s.setGamepad(unsigned(pad), state); });
}

int klu_game_gamepad_report(KLUGame* game, int pad, GamepadReport* out) {
  // The pad number is converted as in klu_game_set_gamepad: -1 becomes 4294967295, far beyond the
  // last pad.
  return onSession(game, 0, [&](Session& s) { return s.gamepadReport(unsigned(pad), out) ? 1 : 0; });
}

int klu_game_handle_event(KLUGame* game, const KLUEvent* event, float x, float y, float width, float height) {
  return onSession(game, 0, [&](Session& s) {
    // A null event answers 0 here and is not handed to handleEvent.
    return event && klu::game::handleEvent(s, event, x, y, width, height) ? 1 : 0;
  });
}

void klu_game_set_window_open(KLUGame* game, int open) {
  onSession(game, [&](Session& s) { s.setGameWindowOpen(open != 0); });
}

int klu_game_window_open(KLUGame* game) {
  return onSession(game, 0, [](Session& s) { return s.gameWindowOpen() ? 1 : 0; });
}

// The rate is a product of the engine's own constants, so the sound keeps step with the updates:
// 1470 frames for each of 30 updates a second make 44100.
int klu_game_sample_rate(void) { return kSampleRate; }

void klu_game_audio(KLUGame* game, float* out, unsigned frames) {
  if (!out) return;
  // The session is looked up by hand and not through onSession because a missing game still has
  // work to do: the buffer must be filled.
  Session* s = session(game);
  if (!s) {
    // Each frame holds a left and a right sample, so 512 frames clear 1024 floats. Left alone, the
    // device would play whatever the buffer held before.
    std::fill(out, out + size_t(frames) * 2, 0.0f);
    return;
  }
  guarded([&] { s->mixAudio(out, frames); });
}

int klu_game_preview_advance(KLUGame* game, unsigned frames) {
  return onSession(game, 0, [&](Session& s) {
    // A null buffer moves the previews on without writing samples. It runs before isPlaying is
    // asked, so a preview that ends within these frames is already reported as over.
    s.previewPlayer().mixInto(nullptr, frames);
    return s.previewPlayer().isPlaying() ? 1 : 0;
  });
}

const KLUGamePicture* klu_game_picture(KLUGame* game) {
  return onSession<const KLUGamePicture*>(game, nullptr, [](Session& s) { return s.render(); });
}

const KLUImage* klu_game_image(KLUGame* game, int id) {
  return onSession<const KLUImage*>(game, nullptr, [&](Session& s) { return s.image(id); });
}

const KLUGamePicture* klu_view_game_picture(KLUView* view) {
  return klu::capi::onView<const KLUGamePicture*>(view, nullptr, [](klu::View& v) -> const KLUGamePicture* {
    // The view's last drawn frame decides: when it does not show the game, the session is left out
    // and nothing is rendered, even if one is attached.
    Session* s = v.lastFrame().showsGame ? v.gameSession() : nullptr;
    return s ? s->render() : nullptr;
  });
}

const KLUImage* klu_view_game_image(KLUView* view, int id) {
  return klu::capi::onView<const KLUImage*>(view, nullptr, [&](klu::View& v) -> const KLUImage* {
    // Unlike the picture, an image needs only an attached session; whether the last frame shows
    // the game is not asked.
    Session* s = v.gameSession();
    return s ? s->image(id) : nullptr;
  });
}

void klu_game_request_screenshot(KLUGame* game) {
  onSession(game, [](Session& s) { s.requestScreenshot(); });
}

int klu_game_screenshot_request(KLUGame* game, int* scale) {
  klu::capi::writeOut(scale, 0);
  return onSession(game, 0, [&](Session& s) { return int(s.screenshotRequest(scale)); });
}

void klu_game_deliver_screenshot(KLUGame* game, int requestId, const uint8_t* pixels, unsigned width,
                                 unsigned height, unsigned stride) {
  onSession(game, [&](Session& s) { s.deliverScreenshot(requestId, pixels, width, height, stride); });
}

const uint8_t* klu_game_screenshot(KLUGame* game, unsigned* length, unsigned* serial) {
  klu::capi::writeOut(length, 0);
  klu::capi::writeOut(serial, 0);
  return onSession<const uint8_t*>(game, nullptr, [&](Session& s) -> const uint8_t* {
    // The serial is written before the empty test, so the caller learns it even when there is no
    // picture and the result is null with length 0.
    klu::capi::writeOut(serial, s.screenshotSerial());
    const std::vector<uint8_t>& png = s.screenshotPng();
    if (png.empty()) return nullptr;
    klu::capi::writeOut(length, png.size());
    return png.data();
  });
}

int klu_game_set_cover_png(KLUGame* game, const uint8_t* png, int size) {
  return onSession(game, 0, [&](Session& s) {
    const uint32_t length = klu::capi::length(png, size);
    // A length of 0 after the check is refused without asking the session, so an empty cover is
    // not stored.
    return length && s.setCoverPng(png, int32_t(length)) ? 1 : 0;
  });
}

int klu_game_cover_frame(KLUGame* game) {
  return onSession(game, 0, [](Session& s) { return int(s.coverFrame()); });
}

void klu_view_set_game(KLUView* view, KLUGame* game) {
  // This goes through onView alone because a null game is a real request here: it must reach
  // setProject as a null session to detach the old one.
  klu::capi::onView(view, [&](klu::View& v) { v.setProject(session(game)); });
}

void klu_game_render_settings(KLUGame* game, KLURenderSettings* out) {
  if (!out) return;
  guarded([&] {
    Session* s = session(game);
    // Without a session, a freshly made RenderSettings supplies the values, so the defaults
    // promised in the header come from that type's own initial values. The caller's struct is
    // filled on both paths.
    fill(out, s ? effectsOf(*s) : klu::game::RenderSettings());
  });
}

}  // extern "C"
