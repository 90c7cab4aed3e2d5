/*
 * Decodes one sound a step at a time from inside draw, then shows its facts, waveform and a
 * position that can be played or dragged. open only records the file and takes a request number;
 * advanceDecode works until decodeDone equals that number, and finishDecode derives the peaks and
 * the stereo samples the preview plays. The still picture is in cached header and content layers,
 * while the moving playhead goes into a layer filled on each frame. position holds the resting
 * place in seconds; while the preview runs, the player's progress takes over.
 */
#include "ui/sound/audio_view.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/sound/samples/sample_utilities.h"
#include "project/session/session.h"
#include "support/l10n/l10n.h"
#include "ui/icons/icons.h"
#include "ui/paint/text_wrapping.h"
#include "ui/theme/theme_colours.h"
#include "ui/theme/ui_fonts.h"
#include "ui/view/hash_bytes.h"

namespace klu::sound {

namespace {

// The count starts at 1, so a decodeRequest of 0 can stand for a pane where nothing was opened.
// The counter is shared by all audio panes.
int32_t nextRequest() {
  static int32_t counter = 0;
  return ++counter;
}

constexpr float kWaveHeight = 120;

// Fractions of a second are cut off, not rounded, and minutes run on past an hour: 125.9 gives
// "2:05" and 3700 gives "61:40".
std::string wholeClock(float seconds) {
  int total = int(seconds);
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%d:%02d", total / 60, total % 60);
  return buffer;
}

// Takes at most three values, the size of both arrays. The args hold pointers into texts, so texts
// has to stay alive and unchanged until l10n_format returns. The names must match the placeholders
// in braces in the template.
std::string withNumbers(const char* templateText, const char* const* names, const int* values, unsigned count) {
  L10nArg args[3];
  std::string texts[3];
  for (unsigned i = 0; i < count; ++i) {
    texts[i] = std::to_string(values[i]);
    args[i] = L10nArg{names[i], false, texts[i].c_str(), 0};
  }
  char buffer[256];
  l10n_format(buffer, sizeof buffer, soundText(templateText), args, count);
  return buffer;
}

}  // namespace

// An empty source is made at once, and open swaps in another, so the rest of the class can read
// source without a null check.
AudioView::AudioView() : source(std::make_unique<AudioSource>()) { kind = kAudioViewKind; }

const char* AudioView::title() { return soundText("Audio"); }
const char* AudioView::chipLabel() { return soundText("Audio"); }

// Copies the bytes, since decoding reads them over later frames. Null bytes count as an empty file
// and a null name as "". All results of the previous file are dropped here, and the new request
// number makes ready() false until the decoding ends.
void AudioView::open(const char* name, const void* bytes, unsigned size) {
  stopPreview();
  fileName = name ? name : "";
  fileBytes.assign(static_cast<const uint8_t*>(bytes), static_cast<const uint8_t*>(bytes) + (bytes ? size : 0));
  decodeDone = 0;
  opened = false;
  peaks.clear();
  stereo.reset();
  position = 0;
  source = std::make_unique<AudioSource>();
  sourceOpen = false;
  decodeRequest = nextRequest();
  relayout = redraw = 1;
}

// Runs once per draw and does nothing when no request is open. The first call opens the source,
// and each call decodes at most one step, so a long file doesn't hold up a frame.
void AudioView::advanceDecode() {
  if (decodeRequest == 0 || decodeRequest == decodeDone) return;
  if (!sourceOpen) {
    game::Session* s = session;
    // Lets the source read further project files by path. The session's buffer is copied and
    // handed back with releaseBuffer before returning; no session, no such file or a failed read
    // gives false.
    FileReader reader = [s](const char* path, std::vector<uint8_t>* out) {
      if (!s || !path || !s->hasFile(path)) return false;
      size_t size = 0;
      void* data = s->readFile(path, &size);
      if (!data) return false;
      out->assign(static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
      s->releaseBuffer(data);
      return true;
    };
    opened = source->open(fileName, fileBytes.data(), fileBytes.size(), reader);
    sourceOpen = true;
    // A file that can't be opened still counts as done, which stops further tries. opened stays
    // false, and that is how drawContent tells failure from success.
    if (!opened) {
      decodeDone = decodeRequest;
      relayout = redraw = 1;
      return;
    }
  }
  if (!source->done) source->decodeMore(kDecodeStepFrames);
  if (source->done) finishDecode();
  redraw = 1;
}

// Samples are interleaved, so frames are samples divided by channels: 88200 samples in 2 channels
// are 44100 frames. A channel count of 0 is taken as 1 to avoid dividing by zero. The source
// object is kept, because its duration, label and kind are still shown.
void AudioView::finishDecode() {
  const SampleBuffer& b = source->samples;
  uint32_t channels = b.channels ? uint32_t(b.channels) : 1;
  uint32_t frames = uint32_t(b.samples.size() / channels);
  peaks = sound::peaks(b.samples.data(), frames, channels, 300, false);
  stereo = toStereo44k(b.samples.data(), frames, channels, uint32_t(b.sampleRate));
  decodeDone = decodeRequest;
  sourceOpen = false;
  relayout = redraw = 1;
}

// The preview reports a fraction of the whole, so 0.25 of an 80 second file is 20 seconds.
float AudioView::currentPosition() const {
  return isPreviewing() ? previewProgress() * source->duration : position;
}

void AudioView::togglePlay() {
  if (!stereo || !ready()) return;
  float duration = source->duration;
  if (isPreviewing()) {
    // The place is read before the preview stops. Clearing wasPreviewing tells draw that this is a
    // pause; otherwise it would take the stop for the end of the sound and set position back to 0.
    position = previewProgress() * duration;
    stopPreview();
    wasPreviewing = false;
  } else {
    float start = 0;
    if (duration > 0) {
      // A position within a hundredth of a second of the end starts over: with a duration of 10,
      // Play at 9.995 begins at 0.
      if (position >= duration - 0.01f) position = 0;
      start = position;
    }
    playPreview(stereo, duration > 0 ? start / duration : 0);
  }
  relayout = redraw = 1;
}

// Gives the chip's subtitle, or "" until the file is ready. A stereo WAV of 65.4 seconds reads
// "WAV · 1:05 · stereo"; tracker and MIDI files show channels and tempo in place of a length.
std::string AudioView::formatLine() const {
  if (!ready()) return "";
  switch (source->kind) {
    case kSourceWav:
    case kSourceOgg: {
      char buffer[160];
      std::snprintf(buffer, sizeof buffer, "%s \xC2\xB7 %s \xC2\xB7 %s", source->kind == kSourceWav ? "WAV" : "OGG",
                    wholeClock(source->duration).c_str(),
                    soundText(source->channels == 1 ? "mono" : "stereo"));
      return buffer;
    }
    case kSourceTracker: {
      const char* names[] = {"channels", "bpm", "beats"};
      int values[] = {source->channelCount, source->bpm, source->beatsPerBar};
      return withNumbers("MOD \xC2\xB7 {channels} channels \xC2\xB7 {bpm} BPM \xC2\xB7 {beats} beats a bar", names,
                         values, 3);
    }
    case kSourceMidi: {
      const char* names[] = {"used", "bpm", "beats"};
      int values[] = {source->usedChannels, source->bpm, source->beatsPerBar};
      return withNumbers("MIDI \xC2\xB7 16 channels, {used} used \xC2\xB7 {bpm} BPM \xC2\xB7 {beats} beats a bar",
                         names, values, 3);
    }
    default:
      return "";
  }
}

// The header, a gap of 16, room for the pills and another gap of 16: without touch that is 60
// below the header, with touch 68. Layout, drawing, the playhead and the pointer test all use this
// value, so they agree on where the wave is.
float AudioView::waveTop() const { return measureHeaderHeight() + 16 + (touch ? 36 : 28) + 16; }

// Holds what decides which controls exist and whether the button says Play or Pause. The position
// is left out, so code that moves it has to ask for a layout itself when the slider's value should
// follow.
uint64_t AudioView::layoutKey() {
  uint64_t h = kFnv1aOffsetBasis;
  h = hashValue(h, decodeRequest);
  h = hashValue(h, decodeDone);
  h = hashValue(h, opened);
  h = hashValue(h, isPreviewing());
  return h;
}

// Decoding advances only in draw, so frames must keep coming while a request is open, even if
// nothing else moves.
bool AudioView::wantsFrame() {
  if (decodeRequest != 0 && decodeRequest != decodeDone) return true;
  return SoundView::wantsFrame();
}

void AudioView::layout() {
  float right;
  layoutHeader(&right);
  float h = measureHeaderHeight();
  if (chipRight() > 0 && !fileName.empty()) layoutChip(chipRight() + 6, fileName.c_str(), false, 1e9f);
  pinHeaderElements();
  contentTop = h;
  // Until the file is ready there are no controls, and the content is as high as the pane, which
  // leaves the whole area to the message or the progress bar.
  if (!ready()) {
    contentHeight = height;
    return;
  }
  float t = waveTop(), duration = source->duration;
  int e = addControl(kRoleSlider, kActionAudioPosition, 0, "audio.position", soundText("Position"), 20, t, width - 20,
                     t + kWaveHeight, 0x60, 0);
  float at = currentPosition();
  elements.setText(e, clockText(at).c_str());
  elements.setExtent(e, 0, duration, at, 0.1f);
  float side = uiMetrics(touch)[0] + (touch ? 0 : 8);
  // The wave's height of 120 and a gap of 12.
  float top = t + 132;
  addControl(kRoleButton, kActionAudioPlay, 0, "audio.play", soundText(isPreviewing() ? "Pause" : "Play"),
             width / 2 - side / 2, top, width / 2 + side / 2, top + side, kActionPress, 0);
  contentHeight = top + side + 80;
}

// Fills the cached content layer with one of four states. The order of the tests matters: a failed
// file isn't ready either, so failure is tested before the progress bar. The wave and the clock
// use the resting position here; drawPlayhead covers them while the sound plays.
void AudioView::drawContent(Painter& p) {
  CommandBuffer* list = p.list;
  float h = measureHeaderHeight();
  if (decodeRequest == 0) {
    ElementState none{};
    Rect unused;
    p.messageCard(0, h, width, height, 33, soundText("No sound open"), soundText("Open a WAV, OGG, MOD or MIDI file."),
                  nullptr, none, &unused, 0);
    return;
  }
  if (decodeDone == decodeRequest && !opened) {
    ElementState none{};
    Rect unused;
    const char* message = source->error.empty() ? soundText("Decode failed") : source->error.c_str();
    p.messageCard(0, h, width, height, 19, soundText("Kelto can't play this file"), message, nullptr, none, &unused, 0);
    return;
  }
  float t = waveTop();
  if (!ready()) {
    float m = t + 60, progress = std::clamp(source->progress(), 0.0f, 1.0f);
    std::string line = fillText(soundText("Decoding audio\xE2\x80\xA6 {percent} %"), "percent", std::to_string(int(progress * 100)));
    p.text(width / 2, m - 10, uiFont(4, touch), kDrawCentreX, line.c_str(), theme[kTextSecondary]);
    // The bar is at most 240 wide and keeps 20 free on each side: a pane of 200 gets a bar of 160
    // starting at 20.
    float bar = std::min(width - 40, 240.0f), x0 = (width - bar) / 2;
    list->rect(x0, m + 2, x0 + bar, m + 6, 2, theme[kFillPressed]);
    if (progress > 0) list->rect(x0, m + 2, x0 + bar * progress, m + 6, 2, theme[kAccent]);
    return;
  }
  // The four facts as pills, the row centred.
  float pillHeight = touch ? 28 : 22, top = h + 16;
  FontSpec f7 = uiFont(7, touch);
  char rate[32];
  std::snprintf(rate, sizeof rate, soundText("%u Hz"), unsigned(source->rate));
  std::string facts[4] = {source->label, rate, soundText(source->channels == 1 ? "Mono" : "Stereo"),
                          clockText(source->duration)};
  float widths[4], total = 0;
  for (int i = 0; i < 4; ++i) {
    // The 20 is the padding of 10 at each end of a pill. With three gaps of 8, texts of 30, 50, 40
    // and 30 make a row of 254, which starts at 73 in a pane of 400.
    widths[i] = p.measureString(f7, facts[i].c_str()).width + 20;
    total += widths[i] + (i ? 8 : 0);
  }
  float x = (width - total) / 2;
  for (int i = 0; i < 4; ++i) {
    list->rect(x, top, x + widths[i], top + pillHeight, pillHeight / 2, theme[kOverlay]);
    p.text(x + 10, p.centredBaseline(f7, top, top + pillHeight), f7, 0, facts[i].c_str(), theme[kText]);
    x += widths[i] + 8;
  }
  float duration = source->duration;
  p.waveform(20, t, width - 20, t + kWaveHeight, peaks.data(), unsigned(peaks.size()),
             duration > 0 ? position / duration : 0, false);
  // The button's rectangle comes from the layout, and both clocks and the note are placed from it,
  // so they follow when it moves.
  if (const Element* play = findElement(kActionAudioPlay, 0)) {
    const Rect& r = play->rect;
    p.button(r.left, r.top, r.right, r.bottom, 0, "", isPreviewing() ? 28 : 1, elementState(*play), false);
    FontSpec f6 = uiFont(6, touch);
    float base = p.centredBaseline(f6, r.top, r.bottom);
    p.text(20, base, f6, 0, clockText(position).c_str(), theme[kTextSecondary]);
    p.text(width - 20, base, f6, kDrawAlignRight, clockText(duration).c_str(), theme[kTextSecondary]);
    const char* note = nullptr;
    if (source->kind == kSourceTracker || source->kind == kSourceMidi)
      note = "Channel numbers, tempo and beats a bar are the ones music.channels, music.bpm and music.beats_per_bar "
             "read.";
    else if (source->kind == kSourceOgg)
      note = "An OGG file has no beats and no channels: music.beat reads -1. Use MOD or MIDI to sync a game to its "
             "music.";
    if (note) {
      FontSpec f5 = uiFont(5, touch);
      TextMetrics ag = p.measureString(f5, "Ag");
      float y = r.bottom + 24 + ag.ascent;
      for (const std::string& line : wrapAndFit(p, f5, soundText(note), width - 40, 6)) {
        p.text(20, y, f5, 0, line.c_str(), theme[kTextSecondary]);
        y += ag.ascent + ag.descent + 3;
      }
    }
  }
}

// Draws what changes during playing or dragging, so the content layer needn't be rebuilt on each
// frame. At rest it adds just the line, and at position 0 nothing.
void AudioView::drawPlayhead() {
  if (!ready()) return;
  float t = waveTop(), duration = source->duration;
  bool live = isPreviewing() || scrubbing;
  if (!live && position <= 0) return;
  Rect area{0, measureHeaderHeight(), width, height};
  CommandBuffer* list = frameLayer(5, 0, &area);
  // The layer scrolls with the content, so the line stays on the wave.
  setLayerOffset(5, 0, -scrollY);
  Painter p = painter(list);
  float f = duration > 0 ? (live ? currentPosition() : position) / duration : 0;
  float x = 20 + (width - 40) * f;
  if (live) {
    p.waveform(20, t, width - 20, t + kWaveHeight, peaks.data(), unsigned(peaks.size()), f, false);
    if (const Element* play = findElement(kActionAudioPlay, 0)) {
      const Rect& r = play->rect;
      // Paints over the resting clock that drawContent left at this spot before the running time
      // is written.
      list->rect(20, r.top, 100, r.bottom, 0, theme[kGround]);
      FontSpec f6 = uiFont(6, touch);
      p.text(20, p.centredBaseline(f6, r.top, r.bottom), f6, 0, clockText(currentPosition()).c_str(), theme[kText]);
    }
    animating = true;
  }
  list->rect(x - 0.75f, t, x + 0.75f, t + kWaveHeight, 0.75f, theme[kText]);
}

// Decoding comes first, because finishing it asks for a layout that this same frame then makes.
// The playhead comes after the content layer, since it lies on top and sets animating again after
// a content redraw has cleared it.
void AudioView::draw(double time) {
  advanceDecode();
  paneFrame(time);
  if (relayout) relayoutPane();
  bool changed = false;
  uint64_t key = hashValue(kFnv1aOffsetBasis, decodeDone);
  key = hashValue(key, opened);
  key = fnv1a64(fileName, key);
  CommandBuffer* list = headerLayer(key, &changed);
  if (changed) {
    Painter p = painter(list);
    drawHeader(list);
    std::string subtitle = formatLine();
    drawChip(p, fileName.c_str(), subtitle.c_str());
  }
  // The resting position stays the same while the preview runs, so the content layer is kept then.
  // During decoding the key changes with each thousandth of progress, which moves the bar.
  key = hashValue(kFnv1aOffsetBasis, position);
  if (!ready()) key = hashValue(key, int(source->progress() * 1000));
  list = contentLayer(key, height, &changed);
  if (changed) {
    Painter p = painter(list);
    drawContent(p);
    animating = false;
  }
  drawPlayhead();
  // The preview ran in the last frame and no longer does, with neither a pause nor a drag: the
  // sound has ended, so the position returns to the start and the button to Play.
  if (wasPreviewing && !isPreviewing() && !scrubbing) {
    position = 0;
    relayout = 1;
  }
  wasPreviewing = isPreviewing();
}

// Maps the wave's span, 20 to width - 20, onto the duration: in a pane of 440 with a 100 second
// file, x = 120 gives 25 seconds. A drag past either end is clamped. A running preview restarts
// from the new place.
void AudioView::setPositionFromX(float x) {
  float duration = source->duration;
  position = std::clamp((x - 20) / (width - 40) * duration, 0.0f, duration);
  if (isPreviewing() && stereo && duration > 0) playPreview(stereo, position / duration);
  redraw = 1;
}

// Unlike a drag, this asks for a layout too, so the slider element's text and value follow the
// step.
void AudioView::moveTo(float seconds) {
  float duration = source->duration;
  position = std::clamp(seconds, 0.0f, duration);
  if (isPreviewing() && stereo && duration > 0) playPreview(stereo, position / duration);
  relayout = redraw = 1;
}

bool AudioView::onInput(const KLUEvent* e) {
  if (!ready()) return SoundView::onInput(e);
  float t = waveTop();
  switch (e->type) {
    case kEventPointerDown: {
      // The wave lies in scrolling content, so the pointer's y is moved into content coordinates
      // before the test.
      float y = e->y + scrollY;
      if (e->x >= 20 && e->x < width - 20 && y >= t && y < t + kWaveHeight) {
        scrubbing = true;
        setPositionFromX(e->x);
        return true;
      }
      break;
    }
    case kEventPointerDrag:
      if (scrubbing) {
        setPositionFromX(e->x);
        return true;
      }
      break;
    case kEventPointerUp:
    case kEventPointerCancel:
      if (scrubbing) {
        scrubbing = false;
        redraw = 1;
        return true;
      }
      break;
    // The arrow keys act only when the position slider has the focus. Space plays when that slider
    // or nothing is focused; with another control focused it goes on to SoundView.
    case kEventKeyDown: {
      int i = focusId ? elements.indexOf(focusId) : -1;
      const Element* focusedElement = i >= 0 ? &elements[uint32_t(i)] : nullptr;
      if (focusedElement && focusedElement->command == kActionAudioPosition) {
        if (e->keyCode == kKeyLeft || e->keyCode == kKeyRight)
          return onAction(*focusedElement, e->keyCode == kKeyLeft ? 64 : 32);
        if (e->keyCode == kKeySpace) {
          togglePlay();
          return true;
        }
      } else if (!focusedElement && e->keyCode == kKeySpace) {
        togglePlay();
        return true;
      }
      break;
    }
    default:
      break;
  }
  return SoundView::onInput(e);
}

bool AudioView::onAction(const Element& e, int how) {
  if (e.command == kActionAudioPlay) {
    togglePlay();
    return true;
  }
  if (e.command == kActionAudioPosition) {
    // 64 steps back and 32 forward by 5 seconds, counted from the playing place if there is one.
    // moveTo clamps, so a step back from 3 seconds lands on 0.
    if (how == 64 || how == 32) moveTo(currentPosition() + (how == 64 ? -5.0f : 5.0f));
    else relayout = 1;
    return true;
  }
  return SoundView::onAction(e, how);
}

}  // namespace klu::sound
