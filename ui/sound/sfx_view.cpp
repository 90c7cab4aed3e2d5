/*
 * Keeps one sound recipe, turns pointer, key and menu input into changes to it, and renders it
 * into samples for the waveform and the preview. An edit saves the old recipe, changes the current
 * one, calls render() and then hands the old one to commitEdit(). With a bank sound held, the bank
 * stores the result and the undo history, and syncFromBank() copies its state back here. Without
 * one, the history lives in undoSteps and redoSteps. Input that is not handled here goes on to
 * SoundView.
 */
#include "ui/sound/sfx_view.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "engine/sound/preview_player.h"
#include "engine/sound/samples/sample_utilities.h"
#include "engine/sound/effects/sfx_synth.h"
#include "engine/sound/effects/sound_bank.h"
#include "project/session/clock.h"
#include "ui/view/hash_bytes.h"
#include "ui/commands/shortcuts.h"

namespace klu::sound {

namespace {

// The index picks a field through the parameter table. kParamLength stands for two fields at once,
// so sliderValue() and setSliderValue() deal with it before they get here.
float& paramRef(SfxParams& p, int index) { return p.*(sfxParamInfo(uint32_t(index)).field); }
float paramOf(const SfxParams& p, int index) { return p.*(sfxParamInfo(uint32_t(index)).field); }

}  // namespace

SfxView::SfxView() {
  kind = kSfxViewKind;
  uint64_t seed = uint64_t(std::time(nullptr)) * 0x9e3779b97f4a7c15ull;
  rng = deterministicSeed(seed ^ uint64_t(reinterpret_cast<uintptr_t>(this)));
  recipe = presetRecipe(0, rng);
  render();
}

SfxView::~SfxView() = default;

const char* SfxView::title() { return soundText("SFX"); }
const char* SfxView::chipLabel() { return soundText("SFX"); }

bool SfxView::holdsSound() const { return bank && soundId != 0 && bank->findSound(uint32_t(soundId)) != nullptr; }

void SfxView::render() {
  // The seed goes in through a local copy, so rendering leaves recipe.noiseSeed as it was and the
  // same recipe can be rendered again from the same seed.
  uint64_t noise = recipe.noiseSeed;
  std::vector<float> samples = renderSfx(recipe.params, noise);
  uint32_t n = uint32_t(samples.size());
  waveformPeaks = peaks(samples.data(), n, 1, kBankPeakBuckets, true);
  preview = toStereo44k(samples.data(), n, 1, 44100);
  // One channel at 44100 samples a second, so 22050 samples last 0.5 seconds.
  durationSeconds = float(n) / 44100.0f;
  redraw = 1;
}

std::string SfxView::soundName() const {
  if (bank && soundId)
    if (const BankSound* s = bank->findSound(uint32_t(soundId))) return s->name;
  if (recipe.preset < 0) return "sound";
  return presetId(uint32_t(recipe.preset));
}

// Does nothing while both the selection and the bank's revision match what was last copied. A
// different selection also ends a slider drag, since the drag's saved recipe belongs to the
// earlier sound.
void SfxView::syncFromBank() {
  if (!bank) {
    if (soundId != 0) {
      soundId = 0;
      redraw = 1;
    }
    return;
  }
  if (int32_t(bank->selectedId) != soundId) {
    dragParam = -1;
  } else if (bank->viewRevision == syncedBankRevision) {
    return;
  }
  soundId = int32_t(bank->selectedId);
  syncedBankRevision = bank->viewRevision;
  if (const BankSound* s = bank->findSound(uint32_t(soundId))) {
    hasRecipe = s->recipe.valid;
    // A sound without a recipe leaves the previous one in place, so hasRecipe has to be checked
    // before recipe is taken to describe the held sound.
    if (hasRecipe) recipe = s->recipe;
    waveformPeaks = s->peaks;
    preview = s->preview;
    durationSeconds = s->duration;
  } else {
    soundId = 0;
    waveformPeaks.clear();
    preview.reset();
    durationSeconds = 0;
  }
  redraw = 1;
}

// Call this after recipe has changed and been rendered, with the recipe from before the change.
// Only the local history uses that argument; for a bank sound the new recipe goes to the bank
// instead.
void SfxView::commitEdit(const Recipe& before) {
  if (bank && soundId != 0) {
    if (!bank->findSound(uint32_t(soundId))) return;
    bank->setRecipe(uint32_t(soundId), recipe);
    // Taking the revision after the write marks this edit as already seen, so the next
    // syncFromBank() does not copy it back again.
    syncedBankRevision = bank->viewRevision;
    hasRecipe = true;
    if (const BankSound* s = bank->findSound(uint32_t(soundId))) {
      preview = s->preview;
      durationSeconds = s->duration;
      waveformPeaks = s->peaks;
    }
    return;
  }
  // At the limit the oldest step is dropped to make room. A new edit also empties the redo list,
  // because those steps no longer follow from the current recipe.
  if (undoSteps.size() >= kSfxUndoLimit) undoSteps.erase(undoSteps.begin());
  undoSteps.push_back(before);
  redoSteps.clear();
}

void SfxView::playFromStart() { playPreview(preview, 0); }

void SfxView::startFromPreset(int preset) {
  Recipe before = recipe;
  recipe = presetRecipe(preset, rng);
  hasRecipe = true;
  render();
  commitEdit(before);
  playFromStart();
}

float SfxView::sliderValue(int param) const {
  // Length shows the mean of sustain and decay: 0.2 and 0.4 read as 0.3. Other parameters are
  // mapped from their own min and max to 0 to 1.
  if (param == kParamLength) return (recipe.params.sustainTime + recipe.params.decayTime) / 2;
  const SfxParamInfo& info = sfxParamInfo(uint32_t(param));
  return (paramOf(recipe.params, param) - info.min) / (info.max - info.min);
}

void SfxView::setSliderValue(int param, float t) {
  SfxParams& p = recipe.params;
  if (param == kParamLength) {
    float m = (p.sustainTime + p.decayTime) / 2;
    // Near zero there is no usable ratio to scale by, and dividing by m would blow up, so both
    // times take the slider's value.
    if (m < 0.0001f) {
      p.sustainTime = p.decayTime = t;
    } else {
      // Both times are scaled by the same factor to keep their proportion. With 0.2 and 0.4 the
      // mean is 0.3, so moving to 0.6 doubles them to 0.4 and 0.8. Each is capped at 1.
      p.sustainTime = std::min(p.sustainTime * t / m, 1.0f);
      p.decayTime = std::min(p.decayTime * t / m, 1.0f);
    }
    return;
  }
  const SfxParamInfo& info = sfxParamInfo(uint32_t(param));
  paramRef(p, param) = info.min + t * (info.max - info.min);
}

// Changes and renders the recipe but records no undo step; that waits until the pointer is
// released.
void SfxView::dragTo(const Element& slider, float x) {
  // The track is shorter than the element by this inset at each end. Without touch, an element
  // from 100 to 300 has a track from 109 to 291, so x = 200 gives 0.5. A track with no width gives
  // 0 instead of dividing by zero.
  float inset = touch ? 14 : 9;
  float x0 = slider.rect.left + inset, x1 = slider.rect.right - inset;
  float t = x1 > x0 ? std::clamp((x - x0) / (x1 - x0), 0.0f, 1.0f) : 0;
  setSliderValue(slider.tag, t);
  render();
}

void SfxView::undoRedo(bool redo) {
  if (bank && soundId != 0) {
    bool done = redo ? bank->redo(uint32_t(soundId)) : bank->undo(uint32_t(soundId));
    if (!done) return;
    // Clearing the stored revision gets syncFromBank() past its early return, so the recipe, peaks
    // and preview are read again for the same sound.
    syncedBankRevision = 0;
    syncFromBank();
  } else {
    std::vector<Recipe>& from = redo ? redoSteps : undoSteps;
    std::vector<Recipe>& to = redo ? undoSteps : redoSteps;
    if (from.empty()) return;
    // The current recipe moves to the opposite list before it is replaced, which is what lets the
    // step be reversed.
    to.push_back(recipe);
    recipe = from.back();
    from.pop_back();
    render();
  }
  relayout = redraw = 1;
}

bool SfxView::canUndo() const {
  return bank && soundId != 0 ? bank->canUndo(uint32_t(soundId)) : !undoSteps.empty();
}

bool SfxView::canRedo() const {
  return bank && soundId != 0 ? bank->canRedo(uint32_t(soundId)) : !redoSteps.empty();
}

// Folds the state that the layout depends on into one number. Anything new that the layout reads
// must be added here, or a change to it leaves the key the same.
uint64_t SfxView::layoutKey() {
  uint64_t h = kFnv1aOffsetBasis;
  h = hashValue(h, uint8_t(advancedOpen));
  h = hashValue(h, uint8_t(hasRecipe));
  h = hashValue(h, soundId);
  h = hashValue(h, uint8_t(bank != nullptr));
  h = hashValue(h, recipe.preset);
  h = hashValue(h, recipe.params.waveform);
  h = hashValue(h, uint8_t(isPreviewing()));
  h = hashValue(h, dragParam);
  h = hashValue(h, insets.hasTray);
  h = hashValue(h, insets.trayTop);
  h = hashValue(h, insets.handleBottom);
  h = hashValue(h, insets.selectedSection);
  h = hashValue(h, insets.trayState);
  if (bank) {
    h = hashValue(h, bank->viewRevision);
    h = hashValue(h, bank->selectedId);
  }
  for (uint32_t i = 0; i < kSfxParamCount; ++i) h = hashValue(h, paramOf(recipe.params, int(i)));
  return h;
}

std::string SfxView::noRecipeMessage() const {
  const BankSound* s = bank && soundId ? bank->findSound(uint32_t(soundId)) : nullptr;
  const char* text = "\xE2\x80\x9C{sound}\xE2\x80\x9D has no recipe to edit, so it opens as audio.";
  if (s && s->origin() == 2) text = "\xE2\x80\x9C{sound}\xE2\x80\x9D was imported, so it opens as audio.";
  if (s && s->origin() == 1) text = "\xE2\x80\x9C{sound}\xE2\x80\x9D is a recording, so it opens as audio.";
  std::string out = fillText(soundText(text), "sound", s ? s->name : "");
  // The limit counts bytes, not characters; each curly quote alone takes three. A message of 255
  // bytes stays whole, and a longer one is cut with a limit of 252.
  return out.size() > 255 ? cutToBytes(out, 252) : out;
}

void SfxView::changeWaveform(int waveform) {
  // Choosing the current waveform again must not add an undo step that changes nothing.
  if (waveform == recipe.params.waveform) return;
  Recipe before = recipe;
  recipe.params.waveform = uint8_t(waveform);
  render();
  commitEdit(before);
}

void SfxView::makeSound() {
  if (!bank) {
    startFromPreset(0);
    return;
  }
  std::string name = firstFreeSoundName(*bank);
  Recipe made = presetRecipe(0, rng);
  std::vector<uint8_t> wav = renderSfxWav(made.params, made.noiseSeed);
  bank->addSound(name, std::move(wav), &made, 0);
  // The new sound reaches preview through this call, so it has to come before playFromStart().
  syncFromBank();
  playFromStart();
  relayout = redraw = 1;
}

bool SfxView::onInput(const KLUEvent* e) {
  switch (e->type) {
    case kEventPointerDown: {
      int i = elements.hitTest(e->x, e->y, scrollY, e->pointerKind == kPointerTouch ? 6 : 0);
      if (i < 0) break;
      const Element slider = elements[uint32_t(i)];
      if (slider.command != kActionParam || (slider.flags & kElementDisabled)) break;
      dragParam = slider.tag;
      // Saved before dragTo() below, which already moves the value to the pressed point. The whole
      // drag then becomes a single undo step back to this recipe.
      dragStart = recipe;
      focusId = pressedId = slider.id;
      pressedInside = 1;
      dragTo(slider, e->x);
      return true;
    }
    case kEventPointerDrag:
      if (dragParam < 0) break;
      // The slider is looked up by id on each move, so the drag does not rely on its position in
      // the list. If it is gone, the event is still consumed and the value stays.
      if (int i = elements.indexOf(pressedId); i >= 0) {
        const Element slider = elements[uint32_t(i)];
        dragTo(slider, e->x);
      }
      return true;
    // A cancelled drag is committed like a finished one, so the value reached is kept and can be
    // undone.
    case kEventPointerUp:
    case kEventPointerCancel:
      if (dragParam < 0) break;
      dragParam = -1;
      pressedId = 0;
      pressedInside = 0;
      commitEdit(dragStart);
      redraw = 1;
      return true;
    case kEventKeyDown: {
      if ((e->modifiers & 8) && (e->character == 'z' || e->character == 'Z')) {
        undoRedo((e->modifiers & 1) != 0);
        return true;
      }
      int fi = focusId ? elements.indexOf(focusId) : -1;
      const Element* f = fi >= 0 ? &elements[uint32_t(fi)] : nullptr;
      bool onSlider = f && f->command == kActionParam;
      if (onSlider && (e->keyCode == kKeyLeft || e->keyCode == kKeyRight)) {
        const Element slider = *f;
        // The codes 64 and 32 mean one step down and one step up to the kActionParam case in
        // onAction().
        return onAction(slider, e->keyCode == kKeyLeft ? 64 : 32);
      }
      // Space plays or stops the sound when nothing or a slider has focus. With another element
      // focused, the key is left to SoundView.
      if (e->keyCode == kKeySpace && (!f || onSlider)) {
        Element play{};
        play.command = kActionSfxPlay;
        return onAction(play, 1);
      }
      break;
    }
    default:
      break;
  }
  return SoundView::onInput(e);
}

bool SfxView::onAction(const Element& e, int how) {
  switch (e.command) {
    case kActionMore: {
      const std::string undoText =
          std::string(soundText("Undo")) + "\t" + chordText(makeChord(kModPrimary, 'Z'), unsigned(platform));
      const std::string redoText = std::string(soundText("Redo")) + "\t" +
                                   chordText(makeChord(kModPrimary | kModShift, 'Z'), unsigned(platform));
      // The menu rows point into these two strings, so both must stay alive until openMenu() has
      // been called.
      const char* undo = undoText.c_str();
      const char* redo = redoText.c_str();
      auto on = [](bool b) { return b ? uint16_t(kMenuRowEnabled) : uint16_t(0); };
      MenuRow rows[9] = {{1, 0, on(canUndo()), undo},
                         {2, 0, on(canRedo()), redo},
                         {3, 0, on(recipe.preset != -1 && hasRecipe), soundText("Reset to Preset")},
                         {0, 0, kMenuRowSeparator, ""}};
      // The first four rows are filled above, which leaves five of the nine for paneRows().
      paneRows(rows + 4);
      openMenu(rows, 9, e.rect.left, e.rect.bottom);
      return true;
    }
    case kActionChip:
      if (bank && soundId != 0) {
        Rect r = e.rect;
        r.right += 60;
        std::string name = soundName();
        beginTextInput(&r, name.c_str(), soundText("Sound name"), 0, false);
      }
      return true;
    case kActionPreset:
      startFromPreset(e.tag);
      return true;
    case kActionSfxPlay:
      if (isPreviewing()) stopPreview();
      else playFromStart();
      return true;
    case kActionMoreLikeThis:
      // A recipe with preset -1 falls back to preset 0; otherwise the same preset is generated
      // again from the current rng.
      startFromPreset(recipe.preset > 0 ? recipe.preset : 0);
      return true;
    case kActionTone:
      changeWaveform(e.tag);
      return true;
    case kActionParam: {
      if (how != 32 && how != 64) return true;
      Recipe before = recipe;
      // One step is a twentieth of the track, held within its ends: 0.98 stepped up gives 1. Each
      // step is committed as its own edit.
      float t = std::clamp(sliderValue(e.tag) + (how == 32 ? 0.05f : -0.05f), 0.0f, 1.0f);
      setSliderValue(e.tag, t);
      render();
      commitEdit(before);
      return true;
    }
    case kActionAdvanced:
      advancedOpen = !advancedOpen;
      redraw = 1;
      return true;
    case kActionResetPreset: {
      if (recipe.preset == -1) return true;
      Recipe before = recipe;
      // Starting from the stored seed rather than rng gives this preset's parameters for that seed
      // instead of a fresh draw. The local copy keeps recipe.presetSeed intact for later resets.
      uint64_t state = recipe.presetSeed;
      recipe.params = presetParams(uint32_t(recipe.preset), state);
      render();
      commitEdit(before);
      return true;
    }
    case kActionSfxMake:
      makeSound();
      return true;
    case kActionToneMenu: {
      const char* labels[4];
      toneLabels(labels);
      MenuRow rows[4];
      // Ids 10 to 13 carry the waveform number plus 10, and onMenuCommand() subtracts it again.
      for (int i = 0; i < 4; ++i)
        rows[i] = {10 + i, 0, uint16_t(i == recipe.params.waveform ? 3 : 1), labels[i]};
      Rect r = elements.screenRect(e, scrollY);
      openMenu(rows, 4, r.left, r.bottom);
      return true;
    }
    default:
      return SoundView::onAction(e, how);
  }
}

void SfxView::onMenuCommand(int id) {
  SoundView::onMenuCommand(id);
  if (id == 1 || id == 2) {
    undoRedo(id == 2);
  } else if (id == 3) {
    // The reset case reads only the command, so an otherwise empty element is enough to share its
    // code with the button.
    Element reset{};
    reset.command = kActionResetPreset;
    onAction(reset, 1);
  } else if (id >= 10 && id <= 13) {
    changeWaveform(id - 10);
  }
  redraw = 1;
}

void SfxView::onTextInput(const char* text, int status) {
  // Status 2, null text or no held sound leaves the name alone. No copy of the name is kept here,
  // since soundName() reads it from the bank.
  if (status != 2 && bank && text && soundId != 0) bank->renameSound(uint32_t(soundId), text);
  relayout = redraw = 1;
}

}  // namespace klu::sound
