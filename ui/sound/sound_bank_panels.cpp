// The two panels of the sound bank pane: recording a take from the
// microphone into the bank's recorder, and Audio FX on one sound.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/sound/audio_fx.h"
#include "engine/sound/preview_player.h"
#include "engine/sound/recorder.h"
#include "engine/sound/samples/sample_utilities.h"
#include "engine/sound/effects/sound_bank.h"
#include "engine/sound/samples/wav.h"
#include "ui/icons/icons.h"
#include "ui/paint/text_wrapping.h"
#include "ui/sound/sound_bank_view.h"
#include "ui/sound/sound_element_kinds.h"
#include "ui/theme/theme_colours.h"
#include "ui/theme/ui_fonts.h"

namespace klu::sound {

namespace {

// One arrow key press moves a slider by this much, and the layout passes the same number on as the
// element's step. A range of 0 to 1 moves by 0.05, a range of -12 to 12 by 1.
float stepOf(const FxParamInfo& info) { return info.max - info.min <= 2 ? 0.05f : 1.0f; }

// Layout measures the time with this font and drawPanel draws with it, so the text fits the box
// made for it.
FontSpec timeFont(bool touch) {
  return makeFont(touch ? 24 : 20, fontStyle(uiFont(7, touch)));
}

// Counts 44100 samples as one second: 66150 samples read "1.5 / 10 s". The 10 is fixed text, not
// the length of the take.
std::string timeText(size_t samples) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.1f / %.0f s", double(samples) / 44100.0, 10.0);
  return buffer;
}

}  // namespace

// An unknown id leaves whatever is open as it was. Otherwise closePanel has to run first, because
// it clears panel, fxSound and fxEffect, which are set right after it. An fxEffect of -1 means no
// effect is chosen, so the first renderFx just shows the sound's own peaks.
void SoundBankView::openAudioFx(uint32_t soundId) {
  if (!bank || !bank->findSound(soundId)) return;
  closePanel();
  stopPreview();
  panel = kPanelFx;
  fxSound = soundId;
  fxEffect = -1;
  std::copy(std::begin(kFxDefaults), std::end(kFxDefaults), fxParams);
  renderFx();
  focusId = 0;
  scrollTo(0);
  relayout = redraw = 1;
}

// Opens the panel with an empty recorder, dropping any take the bank's recorder still held. The
// microphone stays off until toggleRecording asks for it.
void SoundBankView::openRecord() {
  if (!bank) return;
  closePanel();
  stopPreview();
  panel = kPanelRecord;
  bank->recorder.reset();
  focusId = 0;
  scrollTo(0);
  relayout = redraw = 1;
}

// Also runs when no panel is open, as the first step of opening one. The recorder part depends on
// panel still being kPanelRecord, so it comes before the reset to kPanelList. A running recording
// is finished, then the microphone is released, then the take is thrown away; whoever wants to
// keep the take must add it to the bank before calling this.
void SoundBankView::closePanel() {
  if (bank && panel == kPanelRecord) {
    if (bank->recorder.state == Recorder::kRecording) bank->recorder.finish();
    // micActive is true while this pane has asked for the microphone and not yet given it back, so
    // the stop request goes out once.
    if (micActive) postRequest(kRequestMicrophone, "stop", "");
    bank->recorder.reset();
  }
  micActive = false;
  if (isPreviewing()) stopPreview();
  takeStereo.reset();
  takePeaks.clear();
  takeRevision = 0;
  panel = kPanelList;
  fxSound = 0;
  fxEffect = -1;
  fxDrag = -1;
  fxWav.clear();
  fxPeaks.clear();
  fxStereo.reset();
  focusId = 0;
  relayout = redraw = 1;
}

// Builds the effect's result from the sound's stored bytes each time, never from the last result,
// so moving a slider back and forth does not pile effects up. The outputs are emptied first; fxWav
// then stays empty when the sound is gone or no effect is chosen, and that is what disables
// Preview and Apply.
void SoundBankView::renderFx() {
  const BankSound* sound = bank ? bank->findSound(fxSound) : nullptr;
  fxWav.clear();
  fxPeaks.clear();
  fxStereo.reset();
  if (!sound) return;
  if (isPreviewing()) stopPreview();
  // With no effect there is nothing to apply, so only the picture is filled, with the peaks the
  // bank already has.
  if (fxEffect < 0) {
    fxPeaks = sound->peaks;
    return;
  }
  FxParams params;
  // fxParams is a flat array in the order of the parameter table, and each table entry names the
  // FxParams member its value belongs to. The values of effects not chosen are copied as well.
  for (uint32_t i = 0; i < kFxParamCount; ++i) params.*(fxParamInfo(i).field) = fxParams[i];
  fxWav = applyAudioFx(sound->wav, unsigned(fxEffect), params);
  SampleBuffer decoded;
  if (!decodeWav(fxWav.data(), fxWav.size(), decoded) || decoded.channels == 0) return;
  uint32_t frames = uint32_t(decoded.frames());
  fxPeaks = peaks(decoded.samples.data(), frames, decoded.channels, kBankPeakBuckets, false);
  // Preview plays this converted stereo copy, while Apply stores the bytes in fxWav. Both come
  // from the same run, so what is heard is what gets stored.
  fxStereo = toStereo44k(decoded.samples.data(), frames, decoded.channels, uint32_t(decoded.sampleRate));
}

// Needs a bank: its callers in panelInput and panelAction are reached with one set. The recorder
// changes state first and the host is asked for the microphone after it; micActive follows the
// request so that closePanel and draw() know whether a stop is still owed.
void SoundBankView::toggleRecording() {
  Recorder& r = bank->recorder;
  if (r.state == Recorder::kRecording) {
    r.finish();
    postRequest(kRequestMicrophone, "stop", "");
    micActive = false;
  } else {
    stopPreview();
    r.start();
    postRequest(kRequestMicrophone, "start", "");
    micActive = true;
  }
  // Every pane on the bank redraws; the saved document has not changed.
  ++bank->viewRevision;
  relayout = redraw = 1;
}

// Keeps the playable copy and the peaks in step with the recorder's samples. It converts again
// when changeCount has moved since the last time, so calling it on each layout is cheap. Without a
// take it drops both and ends the take's playback.
void SoundBankView::updateTake() {
  if (!hasTake()) {
    if (takeStereo && isPreviewing() && playerHolds(takeStereo)) stopPreview();
    takeStereo.reset();
    takePeaks.clear();
    takeRevision = 0;
    return;
  }
  const Recorder& r = bank->recorder;
  if (takeStereo && takeRevision == r.changeCount) return;
  // Has to come before takeStereo is replaced: isTakePlaying compares the player's buffer with
  // takeStereo, so afterwards the old take would go on sounding without being recognised as the
  // take.
  if (isTakePlaying()) stopPreview();
  uint32_t n = uint32_t(r.samples.size());
  takeStereo = toStereo44k(r.samples.data(), n, 1, Recorder::kRate);
  takePeaks = peaks(r.samples.data(), n, 1, 300, true);
  takeRevision = r.changeCount;
}

// Brings the copy up to date itself, as a key press can arrive before the next layout does it.
// Playing starts from the beginning each time; there is no pause.
void SoundBankView::toggleTake() {
  updateTake();
  if (!takeStereo) return;
  if (isTakePlaying()) stopPreview();
  else playPreview(takeStereo, 0);
  relayout = redraw = 1;
}

// Layout.

void SoundBankView::layoutPanel() {
  float m0 = uiMetrics(touch)[0], m1 = uiMetrics(touch)[1];
  float l = touch ? 20 : 16, w = width - l;
  // The sound can leave the bank while its effects are open. Going back to the list state here
  // also keeps the null result away from the lines below that read the sound's name.
  if (panel == kPanelFx && !bank->findSound(fxSound)) {
    panel = kPanelList;
    contentHeight = height;
    return;
  }
  (void)m0;
  Painter p = painter(nullptr);
  float y = measureHeaderHeight() + 12;
  const char* cancel = soundText("Cancel");
  float cw = p.buttonWidth(1, cancel, false, false);
  addControl(kRoleButton, kActionPanelCancel, 0, "bank.panel.cancel", cancel, w - cw, y, w, y + m1, kActionPress, 0);
  const char* title = soundText(panel == kPanelFx ? "Audio FX" : "Record Sound");
  addControl(kKindHeading, 0, 0, "bank.panel.title", title, l, y, w - cw - 8, y + m1, 0, 0);
  y += m1;
  if (panel == kPanelFx) {
    const BankSound* sound = bank->findSound(fxSound);
    float room = w - cw - 8 - l;
    // The name stands beside the title when both fit, otherwise on its own line. With a title of
    // 70, a name of 120 and 180 points of room, 70 + 8 + 120 = 198 is too much, so the name gets a
    // row and all below moves down by 24. drawPanel reads the flag to avoid drawing the name
    // twice.
    soundNameOwnLine = p.measureString(uiFont(2, touch), title).width + 8 +
                           p.measureString(uiFont(4, touch), sound->name.c_str()).width >
                       room;
    if (soundNameOwnLine) {
      addControl(kKindText, 0, 0, "bank.fx.sound", sound->name.c_str(), l, y + 4, w, y + 24, 0, 0);
      y += 24;
    }
    layoutFxPanel(y + 14);
    return;
  }
  y += 14;
  uint8_t state = bank->recorder.state;
  // In these two states the panel holds just Cancel and the explanation. The early return leaves
  // out the record controls and the take.
  if (state == Recorder::kDenied || state == Recorder::kNoMicrophone) {
    bool denied = state == Recorder::kDenied;
    addControl(kKindHeading, 0, 1, "bank.record.problem",
               soundText(denied ? "Microphone Access Denied" : "No Microphone"), l, y + 40, w, y + 64, 0, 0);
    addControl(kKindText, 0, 0, "bank.record.why",
               soundText(denied ? "Enable microphone access in Settings to record audio."
                                : "Kelto could not open a microphone. Check that one is connected."),
               l, y + 68, w, y + 88, 0, 0);
    contentHeight = y + 120;
    return;
  }
  // Must precede the record layout, which asks isTakePlaying, and the drawing, which reads
  // takePeaks.
  updateTake();
  layoutRecordPanel(y);
}

// Stacks the effect tiles, the chosen effect's sliders, the waveform and the three buttons, with y
// carrying the top of the next block. Because the sliders depend on the effect, everything under
// the tiles moves when another one is chosen.
void SoundBankView::layoutFxPanel(float y) {
  float m0 = uiMetrics(touch)[0];
  float l = touch ? 20 : 16, w = width - l;
  float tw = touch ? 80 : 72, th = touch ? 64 : 56;
  Painter p = painter(nullptr);
  float x = l, rowTop = y;
  char id[48];
  for (uint32_t k = 0; k < kFxKindCount; ++k) {
    // Wraps a tile that would cross the right edge. In a 320 point pane with a mouse the tiles
    // start at 16, 96 and 176; the fourth would end at 328, beyond 304, and goes to the next row.
    // The x > l test keeps a tile wider than the pane from wrapping before it is placed.
    if (x + tw > w && x > l) {
      x = l;
      rowTop += th + 8;
    }
    std::snprintf(id, 40, "bank.fx.%s", fxKindId(k));
    addControl(kKindRadio, kActionFxEffect, int(k), id, soundText(fxKindLabel(k)), x, rowTop, x + tw, rowTop + th,
               kActionPress, int32_t(k) == fxEffect ? 6u : 2u);
    x += tw + 8;
  }
  y = rowTop + th + 14;
  if (fxEffect == 1) {
    addControl(kKindText, 0, 0, "bank.fx.note", soundText("Scales peak to maximum volume"), l, y, w, y + 20, 0, 0);
    y += 30;
  } else if (fxEffect >= 0) {
    float kw = touch ? 96 : 80, vw = touch ? 44 : 36, sh = touch ? 44 : 28;
    bool any = false;
    for (uint32_t i = 0; i < kFxParamCount; ++i) {
      const FxParamInfo& info = fxParamInfo(i);
      // The table lists the parameters of all effects together. The index i, not a position within
      // the effect, becomes the element's tag, so the input code can use the tag directly in
      // fxParams and fxParamInfo.
      if (int32_t(info.kind) != fxEffect) continue;
      any = true;
      // The slider gets what the label and value columns leave, and at least 40 points. With a
      // mouse in a 320 point pane it runs from 104 to 260.
      float x0 = l + kw + 8, x1 = std::max(x0 + 40, w - vw - 8);
      std::snprintf(id, sizeof id, "bank.fx.param.%s", info.key);
      int e = addControl(kRoleSlider, kActionFxParam, int(i), id, soundText(info.label), x0, y, x1, y + sh, 0x60, 0);
      char value[32];
      std::snprintf(value, sizeof value, "%.1f", double(fxParams[i]));
      elements.setText(e, value);
      elements.setExtent(e, info.min, info.max, fxParams[i], stepOf(info));
      y += sh + 6;
    }
    if (any) y += 4;
  }
  float z = touch ? 72 : 64;
  addControl(kKindGroupBox, 0, 0, "bank.fx.wave", soundText("Waveform"), l, y, w, y + z, 0, 0);
  y += z + 14;
  bool previewing = isPreviewing() && fxStereo && playerHolds(fxStereo);
  const char* previewLabel = soundText(previewing ? "Stop" : "Preview");
  float pw = p.buttonWidth(1, previewLabel, true, false);
  uint32_t noWav = fxWav.empty() ? uint32_t(kElementDisabled) : 0u;
  addControl(kRoleButton, kActionFxPreview, 0, "bank.fx.preview", previewLabel, l, y, l + pw, y + m0, kActionPress,
             noWav);
  const char* reset = soundText("Reset");
  const char* apply = soundText("Apply");
  float rw = p.buttonWidth(1, reset, false, false), aw = p.buttonWidth(0, apply, false, false);
  float ry = y, ay = y, rx;
  // Puts Preview at the left and Reset and Apply at the right if they share a row. Otherwise Reset
  // and Apply move below, and if those two would collide Apply takes a third row. With w at 304
  // and widths 150, 60 and 64, Preview needs 174 but Reset would start at 172, so two rows are
  // used.
  if (l + pw + 8 <= w - aw - 8 - rw) {
    rx = w - aw - 8 - rw;
  } else {
    y += m0 + 8;
    ry = ay = y;
    rx = l;
    if (l + rw + 8 > w - aw) {
      y += m0 + 8;
      ay = y;
    }
  }
  addControl(kRoleButton, kActionFxReset, 0, "bank.fx.reset", reset, rx, ry, rx + rw, ry + m0, kActionPress, 0);
  addControl(kRoleButton, kActionFxApply, 0, "bank.fx.apply", apply, w - aw, ay, w, ay + m0, kActionPress, noWav);
  // y is the top of the last button row in each of the three arrangements, so adding one button
  // height and a margin covers them all.
  contentHeight = y + m0 + 16;
}

void SoundBankView::layoutRecordPanel(float y) {
  float m0 = uiMetrics(touch)[0];
  float l = touch ? 20 : 16, w = width - l;
  float r = std::max(m0, 28.0f), d = touch ? 72 : 64;
  const Recorder& rec = bank->recorder;
  Painter p = painter(nullptr);
  bool take = hasTake();
  int wave = addControl(kKindGroupBox, 0, 0, "bank.record.wave", soundText("Waveform"), l, y, w, y + 80, 0, 0);
  if (take) {
    float length = float(rec.samples.size()) / 44100.0f;
    std::string text = durationText(length);
    if (isTakePlaying())
      text = fillText(soundText("{length}, playing at {at}"), "length", text, "at", durationText(previewProgress() * length));
    elements.setText(wave, text.c_str());
  }
  FontSpec tf = timeFont(touch);
  std::string now = timeText(rec.samples.size());
  float timeWidth = std::ceil(p.measureString(tf, now.c_str()).width) + 2;
  // The choice between one row and two is made with the width of the ten second text, not the
  // current one. The time then does not jump to another line when the counter gains a digit during
  // a recording.
  float widest = std::ceil(p.measureString(tf, timeText(441000).c_str()).width) + 2;
  y += 94;
  // Takes the wider of the two labels so the button keeps its size when it switches between Play
  // and Stop.
  float bw = std::max(p.buttonWidth(1, soundText("Play"), true, false), p.buttonWidth(1, soundText("Stop"), true, false));
  bool takePlays = isTakePlaying();
  float rowTop = y, timeTop = y, timeX;
  float bx;
  if (bw + 12 + widest + 2 <= width - 2 * l) {
    float pair = bw + 12 + timeWidth;
    bx = std::max(std::floor(width / 2 - pair / 2), l);
    timeX = bx + bw + 12;
  } else {
    // Too narrow for a pair: the button is centred alone and the time goes on a line of its own
    // beneath it, which pushes the record button down through timeTop.
    bx = std::max(std::floor(width / 2 - bw / 2), l);
    timeTop = y + r + 4;
    timeX = std::floor(width / 2 - timeWidth / 2);
  }
  addControl(kRoleButton, kActionPlayTake, 0, "bank.record.play", soundText(takePlays ? "Stop" : "Play Take"), bx,
             rowTop + (r - m0) / 2, bx + bw, rowTop + (r + m0) / 2, kActionPress,
             take ? 0u : uint32_t(kElementDisabled));
  addControl(kKindText, 0, 0, "bank.record.time", now.c_str(), timeX, timeTop, timeX + timeWidth, timeTop + r, 0, 0);
  float recordTop = timeTop + r + 12, cx = std::floor(width / 2);
  bool recording = rec.state == Recorder::kRecording;
  addControl(kRoleButton, kActionRecord, 0, "bank.record.button", soundText(recording ? "Stop Recording" : "Record"),
             cx - d / 2, recordTop, cx + d / 2, recordTop + d, kActionPress, 0);
  const char* hint;
  FontSpec f5 = uiFont(5, touch);
  if (recording) {
    hint = touch ? "Tap to stop" : "Click to stop";
  } else if (take) {
    hint = touch ? "Tap to record over this take" : "Space plays the take \xC2\xB7 Click to record over it";
    // The hint that mentions the Space key is the longest one. A narrow pane gets the shorter
    // wording rather than a wrapped line.
    if (!touch && p.measureString(f5, soundText(hint)).width > width - 2 * l) hint = "Click to record over this take";
  } else {
    hint = touch ? "Tap to record" : "Click to record";
  }
  // The lines are used here just for their number, 18 points each. The element keeps the whole
  // text, and drawPanel wraps it again with the same font, width and limit of two lines, so both
  // must change together.
  std::vector<std::string> lines = wrapAndFit(p, f5, soundText(hint), width - 2 * l, 2);
  float hintTop = recordTop + d + 8, hintBottom = hintTop + std::max(18.0f, 18.0f * float(lines.size()));
  addControl(kKindText, 0, 0, "bank.record.hint", soundText(hint), l, hintTop, w, hintBottom, 0, 0);
  const char* add = soundText("Add to Bank");
  float addWidth = p.buttonWidth(0, add, false, false);
  float ax = cx - std::floor(addWidth / 2), addTop = hintBottom + 16;
  addControl(kRoleButton, kActionAddTake, 0, "bank.record.add", add, ax, addTop, ax + addWidth, addTop + m0,
             kActionPress, take ? 0u : uint32_t(kElementDisabled));
  contentHeight = addTop + m0 + 16;
}

// Drawing.

namespace {

// A small line drawing of each effect, in a box of about 24 x 16 around the centre.
void effectGlyph(CommandBuffer* list, int effect, float cx, float cy, float s, uint32_t colour) {
  float w = 1.6f * s;
  // The offsets are in unscaled points from the centre: at a scale of 1.25 an offset of 10 lands
  // 12.5 points away.
  auto seg = [&](float x0, float y0, float x1, float y1) { list->line(cx + x0 * s, cy + y0 * s, cx + x1 * s, cy + y1 * s, w, colour); };
  switch (effect) {
    case 0:  // trim: a bar between two brackets
      seg(-10, -7, -10, 7), seg(10, -7, 10, 7), seg(-6, 0, 6, 0);
      break;
    case 1:  // normalize: bars raised to one line
      seg(-9, -7, 9, -7), seg(-6, 7, -6, -4), seg(0, 7, 0, -4), seg(6, 7, 6, -4);
      break;
    case 2:  // fade in: a rising ramp
      seg(-10, 7, 10, -7), seg(-10, 7, 10, 7);
      break;
    case 3:  // fade out: a falling ramp
      seg(-10, -7, 10, 7), seg(-10, 7, 10, 7);
      break;
    case 4:  // pitch: a note moving up
      seg(-8, 4, -2, -2), seg(-2, -2, 4, 4), seg(4, 4, 10, -6);
      break;
    case 5:  // reverb: echoes growing smaller
      seg(-9, -7, -9, 7), seg(-3, -5, -3, 5), seg(3, -3, 3, 3), seg(9, -1, 9, 1);
      break;
    case 6:  // distortion: a clipped wave
      seg(-10, 0, -6, -6), seg(-6, -6, -2, -6), seg(-2, -6, 2, 6), seg(2, 6, 6, 6), seg(6, 6, 10, 0);
      break;
    // Any number without a case of its own ends up here, so a new effect kind shows the stairs
    // until it gets one.
    default:  // bitcrush: stairs
      seg(-10, 6, -5, 6), seg(-5, 6, -5, 0), seg(-5, 0, 0, 0), seg(0, 0, 0, -6), seg(0, -6, 5, -6), seg(5, -6, 5, 6),
          seg(5, 6, 10, 6);
      break;
  }
}

}  // namespace

// Draws from the elements that layoutPanel made, taking positions from their rectangles. The order
// of the tests matters: the record button is a kRoleButton too and has to be caught by its command
// before the general button case near the end.
void SoundBankView::drawPanel(Painter& p) {
  CommandBuffer* list = p.list;
  float l = touch ? 20 : 16, kw = touch ? 96 : 80;
  const Recorder& rec = bank->recorder;
  bool recording = rec.state == Recorder::kRecording;
  FontSpec f2 = uiFont(2, touch), f4 = uiFont(4, touch), f5 = uiFont(5, touch), f7 = uiFont(7, touch);
  for (const Element& e : elements) {
    if (e.group != kGroupContent) continue;
    ElementState s = elementState(e);
    const Rect& r = e.rect;
    const char* label = elements.text(e.label);
    const char* idText = elements.text(e.idText);
    std::string id = idText;
    if (e.kind == kKindHeading) {
      if (id == "bank.record.problem") {
        FontSpec strong = uiStrongFont(touch);
        p.text((r.left + r.right) / 2, p.centredBaseline(strong, r.top, r.bottom), strong, kDrawCentreX, label,
               theme[kText]);
        continue;
      }
      float base = p.centredBaseline(f2, r.top, r.bottom);
      p.text(r.left, base, f2, 0, label, theme[kText]);
      if (panel == kPanelFx && !soundNameOwnLine) {
        if (const BankSound* sound = bank->findSound(fxSound))
          p.stringFitted(r.left + p.measureString(f2, label).width + 8, base, f4, sound->name.c_str(), r.right,
                         theme[kTextSecondary]);
      }
    } else if (e.kind == kKindText) {
      if (id == "bank.fx.sound") {
        p.stringFitted(r.left, p.centredBaseline(f4, r.top, r.bottom), f4, label, r.right, theme[kTextSecondary]);
      } else if (id == "bank.record.time") {
        FontSpec tf = timeFont(touch);
        p.text(r.left, p.centredBaseline(tf, r.top, r.bottom), tf, 0, label, theme[recording ? kText : kTextSecondary]);
      } else if (id == "bank.record.hint") {
        float y = r.top;
        // Has to repeat the wrapping of layoutRecordPanel exactly, or the lines would not fill the
        // height reserved for them.
        for (const std::string& line : wrapAndFit(p, f5, label, r.right - r.left, 2)) {
          p.text((r.left + r.right) / 2, p.centredBaseline(f5, y, y + 18), f5, kDrawCentreX, line.c_str(),
                 theme[kTextSecondary]);
          y += 18;
        }
      } else if (panel == kPanelRecord) {
        p.text((r.left + r.right) / 2, p.centredBaseline(f5, r.top, r.bottom), f5, kDrawCentreX, label,
               theme[kTextSecondary]);
      } else {
        p.text(r.left, p.centredBaseline(f5, r.top, r.bottom), f5, 0, label, theme[kTextSecondary]);
      }
    } else if (e.command == kActionFxEffect) {
      bool chosen = e.tag == fxEffect;
      uint32_t fill = theme[chosen ? kAccentTint : s.pressed ? kFillPressed : s.hovered ? kOverlay : kRaised];
      list->rect(r.left, r.top, r.right, r.bottom, 10, fill);
      list->rectMarked(r.left, r.top, r.right, r.bottom, 10, theme[chosen ? kAccentOutline : kHairline]);
      uint32_t ink = theme[chosen ? kAccentInk : kText];
      float scale = touch ? 1.25f : 1.0625f;
      effectGlyph(list, e.tag, (r.left + r.right) / 2, r.top + (r.bottom - r.top) * 0.38f, scale, ink);
      p.text((r.left + r.right) / 2, r.bottom - (touch ? 12 : 10), f5, kDrawCentreX, label, ink);
      if (s.focused) p.focusRing(r.left, r.top, r.right, r.bottom, 10);
    } else if (e.command == kActionFxParam) {
      const FxParamInfo& info = fxParamInfo(uint32_t(e.tag));
      p.text(l + kw, p.centredBaseline(f5, r.top, r.bottom), f5, kDrawAlignRight, label, dimIfDisabled(theme[kText], s));
      float value = fxParams[e.tag];
      // Turns the value into a fraction of its range: 6 in a range of -12 to 12 is 18 / 24 = 0.75.
      // The flag after it tells the slider that the range reaches below zero.
      p.slider(r.left, r.top, r.right, r.bottom, (value - info.min) / (info.max - info.min), info.min < 0, s);
      p.text(width - l, p.centredBaseline(f7, r.top, r.bottom), f7, kDrawAlignRight, elements.text(e.valueText),
             theme[kTextSecondary]);
    } else if (e.kind == kKindGroupBox) {
      list->rect(r.left, r.top, r.right, r.bottom, 12, theme[kRaised]);
      list->rectMarked(r.left, r.top, r.right, r.bottom, 12, theme[kHairline]);
      if (id == "bank.fx.wave") {
        p.waveform(r.left + 10, r.top + 6, r.right - 10, r.bottom - 6, fxPeaks.data(), unsigned(fxPeaks.size()), 0, false);
      } else if (hasTake()) {
        p.waveform(r.left + 10, r.top + 6, r.right - 10, r.bottom - 6, takePeaks.data(), unsigned(takePeaks.size()), 0,
                   false);
      } else if (!rec.peaks.empty()) {
        // While there is no finished take, the recorder's live peaks grow from the left by 3
        // points each, so 40 peaks are 120 points wide. In a box from 16 to 304 the room is 268,
        // and from the 90th peak on the width stays there.
        float room = r.right - r.left - 20;
        float grown = std::min(float(rec.peaks.size()) * 3, room);
        p.waveform(r.left + 10, r.top + 6, r.left + 10 + grown, r.bottom - 6, rec.peaks.data(),
                   unsigned(rec.peaks.size()), 0, false);
      }
    } else if (e.command == kActionRecord) {
      float cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2, half = (r.right - r.left) / 2;
      uint32_t red = theme[kDanger];
      if (!recording) {
        float alpha = s.pressed ? 0.7f : s.hovered ? 0.9f : 0.8f;
        // The lowest byte of a colour is its alpha. At rest 255 becomes 204 and the three colour
        // bytes are kept; during a recording the red stays at full strength.
        red = (red & 0xFFFFFF00u) | uint32_t(float(red & 0xFF) * alpha);
      }
      list->rect(r.left, r.top, r.right, r.bottom, half, red);
      if (recording) list->rect(cx - 11, cy - 11, cx + 11, cy + 11, 4, 0xFFFFFFFFu);
      else list->rect(cx - 14, cy - 14, cx + 14, cy + 14, 14, 0xFFFFFFFFu);
      if (s.focused) p.focusRing(r.left, r.top, r.right, r.bottom, half);
    } else if (e.kind == kRoleButton) {
      // The style has to agree with the one passed to buttonWidth in the layout, 0 for Apply and
      // Add to Bank and 1 for the others, since the width was measured for it.
      int style = e.command == kActionFxApply || e.command == kActionAddTake ? 0 : 1;
      uint8_t icon = 0;
      if (e.command == kActionFxPreview) icon = isPreviewing() && playerHolds(fxStereo) ? 2 : 1;
      if (e.command == kActionPlayTake) {
        bool plays = isTakePlaying();
        icon = plays ? 2 : 1;
        // The element is labelled "Play Take", but the button was measured for the shorter "Play"
        // and "Stop", so those are what is drawn.
        label = soundText(plays ? "Stop" : "Play");
      }
      p.button(r.left, r.top, r.right, r.bottom, style, label, icon, s, false);
    }
  }
}

void SoundBankView::drawTakeLayer() {
  // The moving part of the take's waveform goes into a frame layer of its own, so the content
  // layer need not be repainted as the playhead advances.
  if (!bank || panel != kPanelRecord || !isTakePlaying()) return;
  int i = elements.indexOf(elementId("bank.record.wave"));
  if (i < 0) return;
  const Rect& r = elements[uint32_t(i)].rect;
  Rect area{0, measureHeaderHeight(), width, height};
  CommandBuffer* list = frameLayer(5, 0, &area);
  // Element rectangles are in content coordinates, so the layer is shifted by the scroll position
  // to stay over the waveform box.
  setLayerOffset(5, 0, -scrollY);
  Painter p = painter(list);
  float progress = previewProgress();
  // Covers the still waveform beneath. It is inset by 1, with a radius of 11 inside the box's 12,
  // so the box's outline stays visible.
  list->rect(r.left + 1, r.top + 1, r.right - 1, r.bottom - 1, 11, theme[kRaised]);
  p.waveform(r.left + 10, r.top + 6, r.right - 10, r.bottom - 6, takePeaks.data(), unsigned(takePeaks.size()), progress,
             false);
  float x = r.left + 10 + (r.right - r.left - 20) * progress;
  list->rect(x - 1, r.top + 4, x + 1, r.bottom - 4, 1, theme[kText]);
  // draw() clears this flag whenever it repaints the content, so this method has to run after
  // that.
  animating = true;
}

// Input and actions.

void SoundBankView::setFxFromX(const Element& slider, float x) {
  const FxParamInfo& info = fxParamInfo(uint32_t(slider.tag));
  // The usable track is shorter than the element at both ends. With a mouse a slider from 104 to
  // 260 has a track from 113 to 251, and x = 182 gives t = 0.5. Positions beyond the track clamp
  // to its ends, and a track without width gives 0.
  float inset = touch ? 14 : 9;
  float x0 = slider.rect.left + inset, x1 = slider.rect.right - inset;
  float t = x1 > x0 ? std::clamp((x - x0) / (x1 - x0), 0.0f, 1.0f) : 0;
  float value = std::clamp(info.min + (info.max - info.min) * t, info.min, info.max);
  // A move that does not change the value stops here, which saves running the effect over the
  // whole sound again and leaves a running preview alone.
  if (value == fxParams[slider.tag]) return;
  fxParams[slider.tag] = value;
  renderFx();
  relayout = redraw = 1;
}

// Returns true for what the panel has used up. On false, onInput passes the event on to SoundView,
// which is how ordinary buttons in a panel get their presses.
bool SoundBankView::panelInput(const KLUEvent* e) {
  switch (e->type) {
    case kEventPointerDown: {
      int i = elements.hitTest(e->x, e->y, scrollY, e->pointerKind == kPointerTouch ? 6 : 0);
      if (i < 0 || elements[uint32_t(i)].command != kActionFxParam) return false;
      Element slider = elements[uint32_t(i)];
      fxDrag = slider.tag;
      focusId = pressedId = slider.id;
      setFxFromX(slider, e->x);
      relayout = redraw = 1;
      return true;
    }
    case kEventPointerDrag:
      if (fxDrag < 0) return false;
      // The slider is looked up by id on each move, because a changed value asks for a new layout
      // between moves. If it is not found the drag still swallows the event.
      if (int i = elements.indexOf(pressedId); i >= 0) {
        Element slider = elements[uint32_t(i)];
        setFxFromX(slider, e->x);
      }
      return true;
    case kEventPointerUp:
    // A cancelled drag ends like a finished one: the value reached so far stays.
    case kEventPointerCancel:
      if (fxDrag < 0) return false;
      fxDrag = -1;
      pressedId = 0;
      relayout = redraw = 1;
      return true;
    case kEventKeyDown: {
      if (e->keyCode == kKeyEscape) {
        closePanel();
        return true;
      }
      int fi = focusId ? elements.indexOf(focusId) : -1;
      const Element* f = fi >= 0 ? &elements[uint32_t(fi)] : nullptr;
      bool onSlider = f && f->command == kActionFxParam;
      if (onSlider && (e->keyCode == kKeyLeft || e->keyCode == kKeyRight)) {
        Element slider = *f;
        // 64 stands for one step down and 32 for one step up; panelAction changes a parameter for
        // no other value of how.
        return panelAction(slider, e->keyCode == kKeyLeft ? 64 : 32);
      }
      // Space works for the panel when nothing or a slider has the focus. Any other focused
      // element keeps the key for itself.
      if (e->keyCode != kKeySpace || (f && !onSlider)) return false;
      if (panel == kPanelRecord) {
        if (hasTake()) toggleTake();
        else toggleRecording();
      } else if (!fxWav.empty()) {
        // The preview case reads nothing but the command, so an otherwise empty element is enough
        // to reuse it.
        Element preview{};
        preview.command = kActionFxPreview;
        panelAction(preview, 1);
      }
      return true;
    }
    default:
      return false;
  }
}

bool SoundBankView::panelAction(const Element& e, int how) {
  switch (e.command) {
    case kActionFxEffect:
      fxEffect = e.tag;
      renderFx();
      relayout = redraw = 1;
      return true;
    case kActionFxParam: {
      if (how != 64 && how != 32) return true;
      const FxParamInfo& info = fxParamInfo(uint32_t(e.tag));
      // The clamp lets the last step be a short one: 0.98 plus 0.05 in a range up to 1 gives 1.
      float value = std::clamp(fxParams[e.tag] + (how == 32 ? stepOf(info) : -stepOf(info)), info.min, info.max);
      if (value != fxParams[e.tag]) {
        fxParams[e.tag] = value;
        renderFx();
        relayout = redraw = 1;
      }
      return true;
    }
    case kActionFxPreview:
      if (fxWav.empty()) return true;
      if (isPreviewing()) stopPreview();
      else playPreview(fxStereo, 0);
      relayout = redraw = 1;
      return true;
    case kActionFxReset:
      fxEffect = -1;
      renderFx();
      relayout = redraw = 1;
      return true;
    case kActionFxApply: {
      if (fxWav.empty()) return true;
      // The bytes and the id are taken out first because closePanel clears fxWav and fxSound.
      // Replacing the sound after the panel has closed also means its preview has already stopped.
      std::vector<uint8_t> bytes = std::move(fxWav);
      uint32_t id = fxSound;
      closePanel();
      bank->replaceSound(id, std::move(bytes));
      bank->select(id);
      return true;
    }
    case kActionPanelCancel:
      closePanel();
      return true;
    case kActionRecord:
      toggleRecording();
      return true;
    case kActionAddTake: {
      if (!hasTake()) return true;
      if (isPreviewing()) stopPreview();
      // The bank must take the recording before closePanel resets the recorder that holds it. An
      // id of 0 means nothing was added, and the selection then stays as it was.
      uint32_t id = bank->addRecording("recording");
      closePanel();
      if (id) bank->select(id);
      return true;
    }
    case kActionPlayTake:
      toggleTake();
      return true;
    default:
      return false;
  }
}

}  // namespace klu::sound
