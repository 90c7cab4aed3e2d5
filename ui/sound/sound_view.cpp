/*
 * Gives the sound panes their shared base: header chip, content layer, preview playback and the
 * selection of a sound asked for by name. Panes in a session share one preview player, so each
 * view takes an owner number at construction and hands it over with every buffer it plays, which
 * lets it tell its own playback from another pane's. A reveal request and the bank may arrive in
 * either order; the request waits in the view until a matching bank is set.
 */
#include "ui/sound/sound_view.h"

#include <cmath>

#include "engine/sound/preview_player.h"
#include "engine/sound/effects/sfx_synth.h"
#include "engine/sound/effects/sound_bank.h"
#include "project/session/session.h"
#include "ui/theme/theme_colours.h"
#include "ui/theme/ui_fonts.h"
#include "ui/view/hash_bytes.h"

namespace klu::sound {

namespace {

// Owner numbers are unique per pane for the life of the process.
int32_t nextOwner() {
  // Counting starts at 1, so 0 is not handed out as an owner.
  static int32_t counter = 0;
  return ++counter;
}

constexpr char kBankExtension[] = ".soundbank";

// Draws of a preset that give silence are drawn again; this many at most.
constexpr int kPresetDraws = 32;

// Whether the sound has a sample loud enough to hear (a peak above -48 dB).
bool audible(const SfxParams& params, uint64_t noiseSeed) {
  // Stops at the first loud sample. The threshold 1/256 is about 0.0039, and fabs lets a negative
  // swing count too.
  for (float s : renderSfx(params, noiseSeed))
    if (std::fabs(s) >= 1.0f / 256) return true;
  return false;
}

}  // namespace

float SoundView::measureHeaderHeight() const {
  if (pane) return touch ? 52.0f : 36.0f;
  return PaneView::measureHeaderHeight();
}

const char* soundText(const char* english) { return paneText(english); }

// The result refers into the bank, so it must not outlive the bank or a change to its names.
const std::string& bankDisplayName(const SoundBank& b) { return b.title.empty() ? b.name : b.title; }

// Tries numbers upward from 1, so gaps are filled: with "sound 1" and "sound 3" present the result
// is "sound 2". An empty bank gives "sound 1".
std::string firstFreeSoundName(const SoundBank& b) {
  for (int n = 1;; ++n) {
    std::string name = "sound " + std::to_string(n);
    bool taken = false;
    for (const BankSound& s : b.sounds) taken = taken || s.name == name;
    if (!taken) return name;
  }
}

Recipe presetRecipe(int preset, uint64_t& rng) {
  Recipe r;
  r.valid = true;
  r.preset = preset;
  // Some draws end before their first sample (their pitch falls out of
  // hearing at once): a preset button always makes a sound one hears.
  for (int draw = 0; draw < kPresetDraws; ++draw) {
    // Each draw takes two values from the caller's generator, so a rejected draw also advances it.
    // Both seeds are kept in the recipe beside the parameters they led to.
    r.presetSeed = uint32_t(splitMix64(rng));
    r.noiseSeed = uint32_t(splitMix64(rng));
    uint64_t state = r.presetSeed;
    r.params = presetParams(uint32_t(preset), state);
    // If no draw is audible, the recipe keeps the last one.
    if (audible(r.params, r.noiseSeed)) break;
  }
  return r;
}

void paneRows(MenuRow out[kPaneRowCount]) {
  out[0] = {kMenuSplitRight, 0, kMenuRowEnabled, soundText("Split Right")};
  out[1] = {kMenuSplitBelow, 0, kMenuRowEnabled, soundText("Split Below")};
  out[2] = {kMenuChangeView, 0, kMenuRowEnabled, soundText("Change View")};
  out[3] = {0, 0, kMenuRowSeparator, ""};
  out[4] = {kMenuClosePane, 0, kMenuRowEnabled, soundText("Close Pane")};
}

SoundView::SoundView() : previewOwner(nextOwner()) {}

PreviewPlayer* SoundView::previewPlayer() const { return session ? &session->previewPlayer() : nullptr; }

// The owner test matters because another pane may be the one playing through the same player.
bool SoundView::isPreviewing() const {
  PreviewPlayer* p = previewPlayer();
  return p && p->isPlaying() && p->owner() == previewOwner;
}

// Reads the shared player whoever owns it, so pair it with isPreviewing or playerHolds. Samples
// are interleaved stereo, two floats per frame: 88200 floats are 44100 frames, and position 11025
// gives 0.25.
float SoundView::previewProgress() const {
  PreviewPlayer* p = previewPlayer();
  if (!p) return 0;
  const std::vector<float>* buffer = p->currentBuffer();
  uint32_t frames = buffer ? uint32_t(buffer->size() / 2) : 0;
  // Covers both a missing and an empty buffer, and keeps the division below from dividing by zero.
  if (frames == 0) return 0;
  float f = float(p->position()) / float(frames);
  return f > 1 ? 1 : f;
}

// Compares addresses, not samples: an equal copy of the buffer does not match.
bool SoundView::playerHolds(const std::shared_ptr<std::vector<float>>& buffer) const {
  PreviewPlayer* p = previewPlayer();
  return p && buffer && p->currentBuffer() == buffer.get();
}

void SoundView::playPreview(std::shared_ptr<std::vector<float>> buffer, float startFraction) {
  PreviewPlayer* p = previewPlayer();
  if (!p || !buffer) return;
  double frames = double(buffer->size() / 2);
  // The fraction becomes a whole frame, not a float index: 0.5 of 44100 frames starts at 22050. It
  // has to be computed before the buffer is moved away below.
  uint32_t start = uint32_t(frames * double(startFraction));
  p->play(std::move(buffer), start, previewOwner);
  redraw = 1;
}

void SoundView::stopPreview() {
  // Another pane's playback is left running. The player needs no null check here, since
  // isPreviewing is true only when there is one.
  if (isPreviewing()) previewPlayer()->stop();
  redraw = 1;
}

bool SoundView::wantsFrame() {
  if (isPreviewing()) return true;
  if (bank && bank->viewRevision != seenBankRevision) return true;
  if (animating) return true;
  return PaneView::wantsFrame();
}

void SoundView::setBank(SoundBank* newBank) {
  if (newBank == bank) return;
  bank = newBank;
  // Clearing the seen revision and the layout hash drops what was remembered about the previous
  // bank, so its values cannot be taken for the new one's.
  seenBankRevision = 0;
  layoutHash = 0;
  relayout = redraw = 1;
  applyReveal();
}

// Takes a file path and a "sound:" target: "a/drums.soundbank" with "sound:kick" stores "drums"
// and "kick". A malformed call still cancels an earlier request that was waiting.
void SoundView::reveal(const char* file, const char* target) {
  revealPending = false;
  // The prefix is six characters, so once it matches, target[6] is at worst the terminator, which
  // means an empty name.
  if (!file || !target || std::string(target).rfind("sound:", 0) != 0 || !target[6]) return;
  std::string name = file;
  size_t slash = name.rfind('/');
  if (slash != std::string::npos) name.erase(0, slash + 1);
  // sizeof counts the terminating zero, hence the minus one.
  const size_t extension = sizeof kBankExtension - 1;
  if (name.size() > extension && name.compare(name.size() - extension, extension, kBankExtension) == 0)
    name.resize(name.size() - extension);
  revealBank = name;
  revealSound = target + 6;
  revealPending = true;
  redraw = 1;
  applyReveal();
}

void SoundView::applyReveal() {
  if (!revealPending || !bank) return;
  // A bank with another title leaves the request pending, so a later setBank can still fulfil it.
  if (!bank->title.empty() && bank->title != revealBank) return;
  // Cleared before the search, so a name the bank lacks is not tried again.
  revealPending = false;
  for (const BankSound& s : bank->sounds) {
    if (s.name != revealSound) continue;
    bank->select(s.id);
    relayout = redraw = 1;
  }
}

// Returns the element's index. The control joins the content group and scrolls with it;
// findElement later looks elements up by the action and argument stored here.
int SoundView::addControl(int kind, int action, int argument, const char* id, const char* label, float x0, float y0,
                          float x1, float y1, int actions, uint32_t stateFlags) {
  int e = elements.add(-1, kind, id, label, x0, y0, x1, y1, actions);
  elements[e].group = kGroupContent;
  elements[e].command = action;
  elements[e].tag = argument;
  elements[e].flags = stateFlags;
  elements[e].scrolls = 1;
  return e;
}

void SoundView::pinHeaderElements() {
  for (uint32_t i = 0; i < elements.count(); ++i)
    if (elements[i].group == kGroupHeader) elements[i].scrolls = 0;
}

// Returns the x where the next header item may start. When the chip would pass rightLimit, no
// element is added and x comes back unchanged, so drawChip finds nothing to draw.
float SoundView::layoutChip(float x, const char* label, bool clickable, float rightLimit) {
  Painter p = painter(nullptr);
  // Leaves room for the bank dot, which drawChip paints from 8 to 15. The same 20 or 8 is used
  // there to place the label, so change both together.
  float lead = bank ? 20 : 8;
  float right = x + lead + p.measureString(uiFont(4, touch), label).width + 8;
  if (right > rightLimit) return x;
  float h = touch ? 32 : 22, top = std::floor((measureHeaderHeight() - h) / 2);
  int e = elements.add(-1, clickable ? kRoleButton : 16, "pane.chip", label, x, top, right, top + h,
                       clickable ? kActionPress : 0);
  elements[e].group = kGroupHeader;
  elements[e].command = kActionChip;
  elements[e].scrolls = 0;
  return right + 6;
}

void SoundView::drawChip(Painter& p, const char* label, const char* subtitle) {
  const Element* chip = findElement(kActionChip, 0);
  if (!chip) return;
  ElementState s = elementState(*chip);
  const Rect& r = chip->rect;
  float h = r.bottom - r.top, cy = (r.top + r.bottom) / 2;
  p.list->rect(r.left, r.top, r.right, r.bottom, h / 2, theme[s.pressed ? kFillPressed : s.hovered ? kFillHover : kFill]);
  if (bank) p.list->rect(r.left + 8, cy - 3.5f, r.left + 15, cy + 3.5f, 3.5f, theme[kInfo]);
  FontSpec f4 = uiFont(4, touch);
  p.text(r.left + (bank ? 20 : 8), p.centredBaseline(f4, r.top, r.bottom), f4, 0, label, theme[kText]);
  if (s.focused) p.focusRing(r.left, r.top, r.right, r.bottom, h / 2);
  if (!subtitle || !*subtitle) return;
  // The subtitle ends 8 short of the More button, or of the pane's edge when that button is
  // absent.
  const Element* more = findElement(kActionMore, 0);
  float limit = (more ? more->rect.left : width) - 8;
  FontSpec f5 = uiFont(5, touch);
  p.stringFitted(r.right + 6, p.centredBaseline(f5, 0, measureHeaderHeight()), f5, subtitle, limit, theme[kTextSecondary]);
}

// Mixes layout, element state and size into the caller's key, so a change in any of them gives a
// different key. A negative top means the body starts below the header.
CommandBuffer* SoundView::contentLayer(uint64_t key, float bottom, bool* changed, float top) {
  key = hashValue(key, layoutKey());
  key = hashValue(key, stateKey(kGroupContent));
  key = hashValue(key, width);
  key = hashValue(key, height);
  Rect body{0, top < 0 ? measureHeaderHeight() : top, width, bottom};
  CommandBuffer* list = layer(2, key, 0, &body, changed);
  // The scroll position is applied as an offset and not hashed here, so scrolling by itself adds
  // no change to the key.
  setLayerOffset(2, 0, -scrollY);
  return list;
}

}  // namespace klu::sound
