// The edits of a sound bank: every change as a record applied by one
// function, and the per-sound undo and redo of content changes.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/sound/effects/sfx_synth.h"
#include "engine/sound/effects/sound_bank.h"
#include "support/json/json_reader.h"
#include "support/json/json_text.h"

namespace klu::sound {

namespace {


// The same recipe gives the same bytes each time, which is what lets a change record leave out
// audio that its recipe can render again.
std::vector<uint8_t> rendered(const Recipe& recipe) { return renderSfxWav(recipe.params, recipe.noiseSeed); }

// The audio a record gives: its bytes, else the recipe's rendering.
void takeAudio(BankSound& sound, const Recipe& recipe, const std::vector<uint8_t>& wav) {
  // An empty `wav` with a valid recipe means "render it", and the result is then known to match.
  // Given bytes leave the match unknown. The derived fields are refreshed last because they come
  // from the new `wav`.
  sound.recipe = recipe;
  if (wav.empty() && recipe.valid) {
    sound.wav = rendered(recipe);
    sound.recipeMatch = 1;
  } else {
    sound.wav = wav;
    sound.recipeMatch = -1;
  }
  sound.refresh();
}

// Add and remove read the same name, index, `before` and `wavBefore`, so changing the kind is
// enough for them. The other kinds swap their old and new sides. Inverting twice gives the first
// record again.
BankChange inverse(BankChange c) {
  if (c.kind == BankChange::kAdd) {
    c.kind = BankChange::kRemove;
  } else if (c.kind == BankChange::kRemove) {
    c.kind = BankChange::kAdd;
  } else if (c.kind == BankChange::kRename) {
    std::swap(c.name, c.newName);
  } else if (c.kind == BankChange::kSetSound) {
    std::swap(c.before, c.after);
    std::swap(c.wavBefore, c.wavAfter);
  } else if (c.kind == BankChange::kSetParam) {
    std::swap(c.oldValue, c.newValue);
  }
  return c;
}

// Passing 0 as `exceptId` exempts no sound, since ids start at 1. The comparison is exact,
// including case.
bool nameTaken(const std::vector<BankSound>& sounds, const std::string& name, uint32_t exceptId) {
  for (const BankSound& s : sounds) {
    if (s.id != exceptId && s.name == name) return true;
  }
  return false;
}

// A waveform value held to 0..3 before it becomes an integer.
uint8_t waveformFrom(float value) {
  // The negated test catches NaN as well as negatives. Then 2.9 becomes 2 and 7 becomes 3.
  if (!(value >= 0)) return 0;
  return uint8_t(std::min(value, 3.0f));
}

// Only the ends are cut: "  big hit \n" becomes "big hit". Text of nothing but white space becomes
// empty, which renameSound refuses.
std::string trimmed(const std::string& text) {
  const char* space = " \t\r\n";
  size_t first = text.find_first_not_of(space);
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(space) - first + 1);
}

}  // namespace

bool SoundBank::applyChange(const BankChange& c) {
  // Null is expected for an add and a reason to refuse for the other kinds. Each case does its
  // checks before it touches the bank, so a false return leaves nothing half done.
  BankSound* sound = findSound(c.soundId);
  switch (c.kind) {
    case BankChange::kAdd: {
      // The largest id stays free so that the next id never wraps to 0.
      if (sound || c.soundId == 0 || c.soundId == kNoSoundIndex || c.name.empty() || isRefusedSoundName(c.name) ||
          nameTaken(sounds, c.name, 0)) {
        return false;
      }
      BankSound s;
      s.id = c.soundId;
      s.name = c.name;
      s.file = c.name + ".wav";
      JsonValue extra;
      // Text that is empty or does not parse to an object leaves the new sound with its default
      // empty object.
      if (!c.extraJson.empty() && klu::parseJson(c.extraJson.data(), c.extraJson.size(), extra) &&
          extra.type == JsonValue::kObject) {
        s.extra = std::move(extra);
      }
      takeAudio(s, c.before, c.wavBefore);
      // The recorded position may no longer exist, so it is held to the list: a negative index
      // goes to the front, one past the end is appended.
      size_t at = c.index < 0 ? 0 : std::min(size_t(c.index), sounds.size());
      sounds.insert(sounds.begin() + ptrdiff_t(at), std::move(s));
      // Raised, never lowered, so removing a sound does not free its id for another one.
      nextId = std::max(nextId, c.soundId + 1);
      break;
    }
    case BankChange::kRemove: {
      if (!sound) return false;
      const uint32_t at = indexOf(c.soundId);
      const bool wasSelected = selectedId == c.soundId;
      sounds.erase(sounds.begin() + at);
      // The selection passes to the sound that moved into the gap, or to the last one. With A, B,
      // C, removing a selected B selects C, and removing a selected C selects B.
      if (wasSelected) selectedId = sounds.empty() ? 0 : sounds[std::min(size_t(at), sounds.size() - 1)].id;
      break;
    }
    case BankChange::kRename:
      if (!sound || c.newName.empty() || isRefusedSoundName(c.newName) || nameTaken(sounds, c.newName, c.soundId)) {
        return false;
      }
      sound->name = c.newName;
      sound->file = c.newName + ".wav";
      break;
    case BankChange::kSetSound:
      if (!sound) return false;
      takeAudio(*sound, c.after, c.wavAfter);
      break;
    case BankChange::kSetParam:
      // A parameter change needs a recipe to act on. The index equal to kSfxParamCount stands for
      // the waveform, which is not among the descriptor rows, so only larger values are refused.
      if (!sound || !sound->recipe.valid || c.param > kSfxParamCount) return false;
      if (c.param == kSfxParamCount) {
        sound->recipe.params.waveform = waveformFrom(c.newValue);
      } else {
        sound->recipe.params.*sfxParamInfo(c.param).field = c.newValue;
      }
      // The empty byte list makes takeAudio render the changed recipe, so each parameter change
      // costs one full rendering.
      takeAudio(*sound, sound->recipe, {});
      break;
    default:
      return false;
  }
  // Reached only when a change was applied; refused changes have returned before this.
  revision += 1;
  viewRevision += 1;
  return true;
}

BankChange SoundBank::makeChange(BankSound& sound, uint8_t kind, int32_t index) {
  BankChange c;
  c.kind = kind;
  c.soundId = sound.id;
  c.index = index;
  c.name = sound.name;
  c.before = sound.recipe;
  // The audio is copied into the record only when the recipe cannot reproduce it. Otherwise
  // `wavBefore` stays empty and takeAudio renders it when the record is applied.
  if (!sound.matchesRecipe()) c.wavBefore = sound.wav;
  c.extraJson = klu::toJsonText(sound.extra);
  return c;
}

std::string SoundBank::freeName(const std::string& wanted) const {
  if (!nameTaken(sounds, wanted, 0)) return wanted;
  // Ends because the bank holds a finite number of names. With "step" and "step 2" taken the
  // result is "step 3".
  for (uint32_t n = 2;; n++) {
    std::string tried = wanted + " " + std::to_string(n);
    if (!nameTaken(sounds, tried, 0)) return tried;
  }
}

uint32_t SoundBank::addSound(const std::string& wanted, std::vector<uint8_t>&& wav, const Recipe* recipe,
                             int origin) {
  BankChange c;
  c.kind = BankChange::kAdd;
  // Read here but advanced by applyChange, so a refused add uses up no id.
  c.soundId = nextId;
  c.index = int32_t(sounds.size());
  c.name = freeName(wanted.empty() ? "sound" : wanted);
  if (recipe) c.before = *recipe;
  // The bytes are dropped when the recipe renders exactly the same ones; otherwise the record
  // carries them and they take precedence over the recipe.
  if (!(c.before.valid && rendered(c.before) == wav)) c.wavBefore = std::move(wav);
  c.extraJson = origin == 1 ? R"({"origin":"recorded"})" : origin == 2 ? R"({"origin":"imported"})" : "{}";
  // Adding goes through a change record but is not put on the undo stack, which holds only content
  // edits. A refused name, such as one with a slash, ends here with 0.
  if (!applyChange(c)) return 0;
  select(c.soundId);
  return c.soundId;
}

uint32_t SoundBank::addRecording(const std::string& wanted) {
  // The order matters: a running take is finished before its bytes are taken, and the reset comes
  // after that. The recorder is emptied even when the take turns out to have no audio.
  if (recorder.state == Recorder::kRecording) recorder.finish();
  std::vector<uint8_t> wav = recorder.takeWav();
  recorder.reset();
  if (wav.empty()) return 0;
  return addSound(wanted, std::move(wav), nullptr, 1);
}

uint32_t SoundBank::duplicateSound(uint32_t id) {
  BankSound* sound = findSound(id);
  if (!sound) return 0;
  // An add record built from the original carries its recipe, audio and other members, and is
  // placed right behind it. Only the id and the name still have to change.
  BankChange c = makeChange(*sound, BankChange::kAdd, int32_t(indexOf(id)) + 1);
  c.soundId = nextId;
  // "take 9" is copied as "take 10": a last word of one to four digits counts.
  const size_t space = c.name.rfind(' ');
  const size_t digits = space == std::string::npos ? 0 : c.name.size() - space - 1;
  // The limit of four digits also keeps the number well inside the range of the conversion. "take
  // 007" continues as "take 8", while "take 12345" is treated as a plain name and becomes "take
  // 12345 2".
  if (digits >= 1 && digits <= 4 &&
      c.name.find_first_not_of("0123456789", space + 1) == std::string::npos) {
    const std::string base = c.name.substr(0, space);
    for (uint32_t n = uint32_t(std::stoul(c.name.substr(space + 1))) + 1;; n++) {
      std::string tried = base + " " + std::to_string(n);
      // freeName returns its argument unchanged only when no sound has that name.
      if (freeName(tried) == tried) {
        c.name = tried;
        break;
      }
    }
  } else {
    c.name = freeName(c.name);
  }
  if (!applyChange(c)) return 0;
  select(c.soundId);
  return c.soundId;
}

void SoundBank::removeSound(uint32_t id) {
  // The record is complete before applyChange erases the sound it was made from. The removal
  // itself is not undoable, and the sound's edits stay on the stacks.
  if (BankSound* sound = findSound(id)) applyChange(makeChange(*sound, BankChange::kRemove, int32_t(indexOf(id))));
}

bool SoundBank::renameSound(uint32_t id, const std::string& wanted) {
  const BankSound* sound = findSound(id);
  const std::string name = trimmed(wanted);
  // An unchanged name counts as a failure, so no revision is spent on it. Other refused names are
  // caught by applyChange.
  if (!sound || name.empty() || name == sound->name || name.find('/') != std::string::npos ||
      nameTaken(sounds, name, 0)) {
    return false;
  }
  BankChange c;
  c.kind = BankChange::kRename;
  c.soundId = id;
  c.name = sound->name;
  c.newName = name;
  return applyChange(c);
}

namespace {

void recordEdit(SoundBank& bank, BankEdit&& edit) {
  // The limit is shared by all sounds, so the oldest edit dropped may belong to another sound than
  // the one being edited.
  if (bank.undoStack.size() >= kBankUndoLimit) bank.undoStack.erase(bank.undoStack.begin());
  const uint32_t id = edit.soundId;
  bank.undoStack.push_back(std::move(edit));
  // A new edit ends the redo history of its own sound only; other sounds can still redo theirs.
  std::erase_if(bank.redoStack, [id](const BankEdit& e) { return e.soundId == id; });
}

// Compares bits, not values: 0.0 and -0.0 differ, while two NaNs of the same pattern are equal.
bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

bool SoundBank::setRecipe(uint32_t id, const Recipe& recipe) {
  BankSound* sound = findSound(id);
  if (!sound || !recipe.valid) return false;
  BankEdit edit{id, {}};
  const Recipe& old = sound->recipe;
  // With the same preset and seeds only the differing parameters are recorded, which stays small
  // without any audio. Any other difference is recorded as one change of the whole sound.
  if (old.valid && old.preset == recipe.preset && old.presetSeed == recipe.presetSeed &&
      old.noiseSeed == recipe.noiseSeed) {
    for (uint8_t i = 0; i <= kSfxParamCount; i++) {
      const bool wave = i == kSfxParamCount;
      const float before = wave ? float(old.params.waveform) : old.params.*sfxParamInfo(i).field;
      const float after = wave ? float(recipe.params.waveform) : recipe.params.*sfxParamInfo(i).field;
      if (sameBits(before, after)) continue;
      BankChange c;
      c.kind = BankChange::kSetParam;
      c.soundId = id;
      c.param = i;
      c.oldValue = before;
      c.newValue = after;
      edit.changes.push_back(c);
    }
  } else {
    BankChange c = makeChange(*sound, BankChange::kSetSound, int32_t(indexOf(id)));
    c.after = recipe;
    edit.changes.push_back(std::move(c));
  }
  // Nothing differs, so no empty undo step is left behind.
  if (edit.changes.empty()) return false;
  for (size_t i = 0; i < edit.changes.size(); i++) {
    if (applyChange(edit.changes[i])) continue;
    // Undo what applied so that a failed edit leaves the sound as it was.
    while (i > 0) applyChange(inverse(edit.changes[--i]));
    return false;
  }
  recordEdit(*this, std::move(edit));
  return true;
}

bool SoundBank::replaceSound(uint32_t id, std::vector<uint8_t>&& wav) {
  BankSound* sound = findSound(id);
  if (!sound || wav.empty() || wav == sound->wav) return false;
  BankChange c = makeChange(*sound, BankChange::kSetSound, int32_t(indexOf(id)));
  // The default recipe is not valid, so takeAudio uses the bytes of `wavAfter`. The old recipe
  // stays in `before` and comes back with undo.
  c.after = Recipe{};
  c.wavAfter = std::move(wav);
  if (!applyChange(c)) return false;
  recordEdit(*this, BankEdit{id, {std::move(c)}});
  return true;
}

namespace {

// Takes the sound's newest edit off one stack; false when it has none.
bool takeNewest(std::vector<BankEdit>& stack, uint32_t id, BankEdit& out) {
  // Searches from the top for this sound only, so edits of other sounds lying above stay in place
  // and in order. The test comes before the decrement, which lets an unsigned index stop at 0.
  for (size_t i = stack.size(); i-- > 0;) {
    if (stack[i].soundId != id) continue;
    out = std::move(stack[i]);
    stack.erase(stack.begin() + ptrdiff_t(i));
    return true;
  }
  return false;
}

bool hasEdit(const std::vector<BankEdit>& stack, uint32_t id) {
  return std::any_of(stack.begin(), stack.end(), [id](const BankEdit& e) { return e.soundId == id; });
}

}  // namespace

bool SoundBank::undo(uint32_t id) {
  BankEdit edit;
  if (!takeNewest(undoStack, id, edit)) return false;
  // A record that no longer fits (its sound was removed) is skipped.
  for (size_t i = edit.changes.size(); i-- > 0;) applyChange(inverse(edit.changes[i]));
  redoStack.push_back(std::move(edit));
  return true;
}

bool SoundBank::redo(uint32_t id) {
  BankEdit edit;
  if (!takeNewest(redoStack, id, edit)) return false;
  for (const BankChange& c : edit.changes) applyChange(c);
  // Pushed directly and not through recordEdit, which would throw away the sound's remaining redo
  // steps.
  undoStack.push_back(std::move(edit));
  return true;
}

bool SoundBank::canUndo(uint32_t id) const { return hasEdit(undoStack, id); }

bool SoundBank::canRedo(uint32_t id) const { return hasEdit(redoStack, id); }

void SoundBank::select(uint32_t id) {
  // Id 0 clears the selection and an unknown id is ignored. A selection changes only what is
  // shown, so `revision` stays as it is.
  if (id == selectedId || (id != 0 && indexOf(id) == kNoSoundIndex)) return;
  selectedId = id;
  viewRevision += 1;
}

}  // namespace klu::sound
