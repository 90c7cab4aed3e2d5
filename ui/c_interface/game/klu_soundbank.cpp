// The sound bank's C functions: the handle holds the bank with the bytes it
// last read or made, so that saving an unchanged bank makes nothing again.
#include "ui/c_interface/game/klu_soundbank.h"

#include <string>
#include <vector>

#include "engine/sound/recorder.h"
#include "engine/sound/samples/sample_utilities.h"
#include "engine/sound/effects/sound_bank.h"
#include "engine/sound/samples/wav.h"
#include "ui/c_interface/c_boundary.h"
#include "ui/c_interface/game/klu_soundbank_object.h"
#include "ui/sound/audio_view.h"
#include "ui/sound/sound_view.h"

using klu::capi::guarded;

namespace {

constexpr int kSfxKind = 20;
constexpr int kBankKind = 21;

// Like a call on the bank itself, but a null handle gives the fallback without running the body.
// The functions below can therefore use the bank without testing it.
template <typename Result, typename Body>
Result onBank(KLUSoundBank* bank, Result fallback, Body&& body) noexcept {
  return guarded(fallback, [&]() -> Result { return bank ? body(*bank) : fallback; });
}

// The file name after its folders, cut before a first dot that does not begin it.
std::string soundNameOf(const char* fileName) {
  std::string name = fileName ? fileName : "";
  size_t slash = name.find_last_of("/\\");
  if (slash != std::string::npos) name.erase(0, slash + 1);
  size_t dot = name.find('.');
  if (dot != std::string::npos && dot > 0) name.resize(dot);
  return name;
}

}  // namespace

extern "C" {

KLUSoundBank* klu_soundbank_create(void) {
  return guarded<KLUSoundBank*>(nullptr, [] { return new KLUSoundBank; });
}

void klu_soundbank_destroy(KLUSoundBank* bank) { delete bank; }

int klu_soundbank_load(KLUSoundBank* bank, const char* name, const uint8_t* bytes, unsigned size) {
  return onBank(bank, 0, [&](KLUSoundBank& b) {
    bool ok = b.bank.load(bytes, bytes ? size : 0, name ? name : "");
    if (ok) {
      // The file's own bytes are kept with the revision the bank has after loading, so saving an
      // untouched bank returns exactly what was read.
      b.savedBytes.assign(bytes, bytes + size);
      b.savedGeneration = b.bank.revision;
    } else {
      b.savedBytes.clear();
      // Generation 0 marks the kept bytes as unusable, so the next save builds them from the bank.
      b.savedGeneration = 0;
    }
    return ok ? 1 : 0;
  });
}

unsigned klu_soundbank_save(KLUSoundBank* bank, char* buffer, int size) {
  return onBank(bank, 0u, [&](KLUSoundBank& b) -> unsigned {
    // The bytes are built again only when none are kept or the revision has moved. If they were
    // kept at revision 5 and an edit makes it 6, this save rebuilds and records 6. A shell can
    // thus ask for the length first and fetch the bytes with a second call at no further cost.
    if (b.savedGeneration == 0 || b.savedGeneration != b.bank.revision) {
      b.savedBytes = b.bank.save();
      // An empty result is not recorded as saved, so the next call tries again.
      b.savedGeneration = b.savedBytes.empty() ? 0 : b.bank.revision;
    }
    return klu::capi::copyWhole(b.savedBytes.data(), b.savedBytes.size(), buffer, size > 0 ? uint32_t(size) : 0);
  });
}

int klu_soundbank_generation(KLUSoundBank* bank) {
  return onBank(bank, 0, [](KLUSoundBank& b) { return int(b.bank.revision); });
}

int klu_soundbank_count(KLUSoundBank* bank) {
  return onBank(bank, 0, [](KLUSoundBank& b) { return int(b.bank.sounds.size()); });
}

int klu_soundbank_import(KLUSoundBank* bank, const char* fileName, const uint8_t* bytes, unsigned size) {
  return onBank(bank, 0, [&](KLUSoundBank& b) {
    if (!bytes || size == 0) return 0;
    std::vector<uint8_t> wav;
    klu::sound::SampleBuffer decoded;
    // The size test comes first, so that the four bytes of the tag are there to read. A file that
    // decodes as WAV is stored byte for byte; the decoding only proves that it can be read.
    if (size > 12 && std::string(reinterpret_cast<const char*>(bytes), 4) == "RIFF" &&
        klu::sound::decodeWav(bytes, size, decoded)) {
      wav.assign(bytes, bytes + size);
    } else if (size <= uint32_t(INT32_MAX) && klu::sound::decodeOgg(bytes, int32_t(size), decoded) &&
               decoded.channels > 0) {
      wav = klu::sound::encodeWav(decoded.samples.data(), uint32_t(decoded.samples.size()), decoded.sampleRate,
                                  decoded.channels);
    }
    if (wav.empty()) return 0;
    return b.bank.addSound(soundNameOf(fileName), std::move(wav), nullptr, 2) ? 1 : 0;
  });
}

int klu_soundbank_add_recording(KLUSoundBank* bank, const char* name, const float* samples, unsigned frames,
                                unsigned channels, unsigned rate) {
  return onBank(bank, 0, [&](KLUSoundBank& b) {
    if (!samples || frames == 0 || channels == 0 || rate == 0) return 0;
    std::vector<float> mono = klu::sound::Recorder::convert(samples, frames, channels, rate);
    if (mono.empty()) return 0;
    // The header written here uses Recorder::kRate and one channel, not the caller's values,
    // because convert has already changed the samples. A 48000 Hz stereo capture labelled with its
    // old rate would play at the wrong speed.
    std::vector<uint8_t> wav =
        klu::sound::encodeWav(mono.data(), uint32_t(mono.size()), int32_t(klu::sound::Recorder::kRate), 1);
    std::string soundName = name && *name ? name : "recording";
    return b.bank.addSound(soundName, std::move(wav), nullptr, 1) ? 1 : 0;
  });
}

// One flag for the whole process, not for a bank or its recorder.
void klu_recorder_set_available(int available) { klu::sound::hasMicrophone = available != 0; }

int klu_recorder_append(KLUSoundBank* bank, const float* samples, unsigned frames, unsigned channels, unsigned rate) {
  return onBank(bank, 0, [&](KLUSoundBank& b) {
    klu::sound::Recorder& r = b.bank.recorder;
    if (r.state != klu::sound::Recorder::kRecording) return 0;
    int32_t before = r.changeCount;
    r.feed(samples, samples ? frames : 0, channels, rate);
    // Each accepted append moves the count, even when feed took nothing in. It is raised here only
    // if feed left it alone, so feed's own step is not doubled.
    if (r.changeCount == before) ++r.changeCount;
    return 1;
  });
}

void klu_recorder_finish(KLUSoundBank* bank, int ok) {
  onBank(bank, 0, [&](KLUSoundBank& b) {
    klu::sound::Recorder& r = b.bank.recorder;
    int32_t before = r.changeCount;
    // A normal end keeps the take; only a failed capture reports no microphone.
    if (ok) r.finish();
    else r.fail(false);
    // As in klu_recorder_append, the end of a capture shows in the count even when finish or fail
    // did not move it. The returned 0 only satisfies onBank and is dropped.
    if (r.changeCount == before) ++r.changeCount;
    return 0;
  });
}

int klu_recorder_is_recording(KLUSoundBank* bank) {
  return onBank(bank, 0, [](KLUSoundBank& b) { return b.bank.recorder.state == klu::sound::Recorder::kRecording ? 1 : 0; });
}

void klu_view_set_soundbank(KLUView* view, KLUSoundBank* bank) {
  klu::capi::onView(view, [&](klu::View& v) {
    if (v.kind != kSfxKind && v.kind != kBankKind) return;
    // The view receives the address of the bank inside the handle, and a null handle is passed on
    // as a null bank. Views of other kinds are left alone.
    if (auto* s = dynamic_cast<klu::sound::SoundView*>(&v)) s->setBank(bank ? &bank->bank : nullptr);
  });
}

void klu_view_audio_open(KLUView* view, const char* name, const uint8_t* bytes, int size) {
  klu::capi::onView(view, [&](klu::View& v) {
    if (v.kind != klu::sound::kAudioViewKind) return;
    // Null bytes or a size of 0 or less still reach open, with a length of 0.
    if (auto* a = dynamic_cast<klu::sound::AudioView*>(&v)) a->open(name, bytes, bytes && size > 0 ? unsigned(size) : 0);
  });
}

}  // extern "C"
