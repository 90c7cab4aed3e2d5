/*
 * Tests recording from the sample formats up to the saved project. Format conversion is checked by
 * itself first; then one session, one recorder and one fake microphone go through a series of
 * takes, driven by pressing the pane's elements and stepping the rig. Results are judged by the
 * WAV bytes read back out of the project, not by what the pane shows. The order of the takes is
 * part of the test: the second gets its name because the first is already in the bank, and the
 * effect checks work on the second.
 */
#include "shells/desktop/selftest/sound/record_self_test.h"

#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>

#include "shells/desktop/input/undo_key.h"
#include "shells/desktop/selftest/self_test_checks.h"
#include "shells/desktop/selftest/sound/record_rig.h"
#include "shells/desktop/session/session_project.h"
#include "shells/platform/files/file_posix.h"
#include "shells/platform/services/font_lookup.h"
#include "shells/platform/processes/process_facts.h"
#include "shells/text/text_system.h"
#include "ui/c_interface/game/klu_soundbank.h"

namespace klshell {
namespace {

void pause10ms() { std::this_thread::sleep_for(std::chrono::milliseconds(10)); }

// Describes tightly packed samples: the frame size is channels times bytes per sample, so 24-bit
// stereo gives 6 bytes. Padded formats have to be built by hand.
CaptureFormat formatOf(uint32_t rate, uint32_t channels, uint32_t bits, bool isFloat) {
  CaptureFormat f;
  f.sampleRate = rate;
  f.channels = channels;
  f.bitsPerSample = bits;
  f.validBits = bits;
  f.isFloat = isFloat;
  f.blockAlign = channels * bits / 8;
  return f;
}

// Each input is one stereo frame of +0.5 and -0.5 in its own encoding: 16384 of 32768, 0x400000 of
// 0x800000, 1073741824 of 2147483648. The calls share one output that is never cleared, so eight
// values in order are expected. 0.5 is exact in binary, which is why plain equality works.
void conversionCheck(Checks& c) {
  std::vector<float> out;
  const int16_t s16[] = {16384, -16384};
  const uint8_t s24[] = {0x00, 0x00, 0x40, 0x00, 0x00, 0xC0};
  const int32_t s32[] = {1073741824, -1073741824};
  const float f32[] = {0.5f, -0.5f};
  toFloat(formatOf(48000, 2, 16, false), reinterpret_cast<const uint8_t*>(s16), 1, out);
  toFloat(formatOf(48000, 2, 24, false), s24, 1, out);
  toFloat(formatOf(48000, 2, 32, false), reinterpret_cast<const uint8_t*>(s32), 1, out);
  toFloat(formatOf(48000, 2, 32, true), reinterpret_cast<const uint8_t*>(f32), 1, out);
  c.check("toFloat: PCM 16, 24 and 32 and float alike",
          out == std::vector<float>{0.5f, -0.5f, 0.5f, -0.5f, 0.5f, -0.5f, 0.5f, -0.5f});
}

void formatsCheck(Checks& c) {
  WaveFormat a;
  a.tag = kWaveExtensible;
  a.channels = 2;
  a.sampleRate = 48000;
  a.blockAlign = 8;
  a.bitsPerSample = 32;
  // The size in bytes of the fields that WAVE_FORMAT_EXTENSIBLE adds after the basic header.
  a.extraSize = 22;
  a.validBits = 32;
  a.subFormat = WaveSubFormat::ieeeFloat;
  WaveFormat b = a;
  b.subFormat = WaveSubFormat::pcm;
  // 24 valid bits in a 32-bit container. Both numbers must come through, as the container gives
  // the step between samples and not the precision.
  b.validBits = 24;
  WaveFormat pcm16;
  pcm16.tag = kWavePcm;
  pcm16.channels = 1;
  pcm16.sampleRate = 44100;
  pcm16.blockAlign = 2;
  pcm16.bitsPerSample = 16;
  WaveFormat pcm8 = pcm16;
  pcm8.sampleRate = 8000;
  pcm8.blockAlign = 1;
  pcm8.bitsPerSample = 8;
  CaptureFormat fa, fb, fc, fd;
  // The chain stops at the first failure, so each result is looked at only after its own call has
  // succeeded.
  const bool ok = captureFormatOf(&a, fa) && fa.isFloat && fa.sampleRate == 48000 && fa.channels == 2 &&
                  captureFormatOf(&b, fb) && !fb.isFloat && fb.bitsPerSample == 32 && fb.validBits == 24 &&
                  captureFormatOf(&pcm16, fc) && fc.bitsPerSample == 16 && fc.channels == 1 &&
                  !captureFormatOf(&pcm8, fd);
  c.check("captureFormatOf: EXTENSIBLE float, 24-in-32, PCM 16; 8-bit refused", ok);
}

struct Wav {
  unsigned rate = 0, channels = 0, bits = 0;
  std::vector<float> samples;
  bool riff = false;
};

// Reads an unsigned number of up to 4 bytes, low byte first. Bytes beyond the end count as 0, so a
// short file can't cause a read outside the vector.
unsigned little(const std::vector<uint8_t>& b, size_t at, unsigned size) {
  unsigned v = 0;
  for (unsigned i = 0; i < size && at + i < b.size(); ++i) v |= unsigned(b[at + i]) << (8 * i);
  return v;
}

// Expects the plain layout of a 44-byte header with the samples straight after it; it doesn't walk
// the chunks. Anything shorter gives an empty Wav with riff false, which fails the callers'
// checks.
Wav readWav(const std::vector<uint8_t>& b) {
  Wav w;
  if (b.size() < 44) return w;
  w.riff = std::memcmp(b.data(), "RIFF", 4) == 0;
  w.channels = little(b, 22, 2);
  w.rate = little(b, 24, 4);
  w.bits = little(b, 34, 2);
  for (size_t at = 44; at + 2 <= b.size(); at += 2) w.samples.push_back(float(int16_t(little(b, at, 2))) / 32768.0f);
  return w;
}

// Takes the device as the caller has just reset it, records until it is used up, and leaves one
// more sound in the bank. Comparing opens with closes relies on that reset having set both to 0.
void recordTake(RecordRig& rig, Checks& c, const std::string& label) {
  const int before = klu_soundbank_count(rig.bank());
  const bool opened = rig.openRecorder();
  const bool pressed = rig.press("bank.record.button");
  rig.step();
  c.check((label + ": Record a Sound\xE2\x80\xA6 and the button ask for the microphone").c_str(),
          opened && pressed && rig.recorder->capturing() && klu_recorder_is_recording(rig.bank()) == 1);
  const FakeCaptureDevice& d = *rig.device;
  // Both halves are needed: the device may have handed out its last packet before the recorder has
  // passed it on to the bank.
  auto fed = [&] { return d.framesFed.load() == d.totalFrames && rig.recorder->framesPumped() == d.framesFed.load(); };
  // Ends after 500 rounds, at least 5 s of pauses, so a recorder that gets stuck fails the next
  // check instead of hanging the test.
  for (int round = 0; round < 500 && !fed(); ++round) {
    rig.step();
    if (!fed()) pause10ms();
  }
  c.check((label + ": the fake's packets fed through the recorder").c_str(), fed(),
          std::to_string(rig.recorder->framesPumped()) + " of " + std::to_string(d.totalFrames) + " frames");
  rig.press("bank.record.button");
  rig.step();
  // The step before answers the stop request; this one draws the pane with the take finished, so
  // that the Add button can be pressed.
  rig.step();
  c.check((label + ": stop closes the device").c_str(), !rig.recorder->capturing() && d.closes.load() == d.opens.load());
  const bool added = rig.press("bank.record.add");
  rig.step();
  // Settling flushes the editors and answers events, which brings the new sound into the project
  // before the callers read it.
  settleSession(*rig.session);
  c.check((label + ": Add to Bank").c_str(), added && klu_soundbank_count(rig.bank()) == before + 1);
}

void firstTakeChecks(RecordRig& rig, Checks& c) {
  // 24000 frames at 48000 Hz are 0.5 s, which makes 22050 samples at 44100 Hz. The length check
  // allows one sample either way for the resampling.
  rig.device->reset(formatOf(48000, 2, 32, true), 24000, 480, 440, 0.5f, 0);
  recordTake(rig, c, "48 kHz float stereo");
  std::vector<uint8_t> bytes;
  const bool read = bankEntry(*rig.session, "recording.wav", bytes);
  const Wav w = read ? readWav(bytes) : Wav{};
  c.check("the take in the project's sounds.soundbank as recording.wav", read && bytes.size() >= 44 && w.riff);
  c.check("44100 Hz mono 16-bit", w.rate == 44100 && w.channels == 1 && w.bits == 16,
          std::to_string(w.rate) + " Hz, " + std::to_string(w.channels) + " channel(s), " + std::to_string(w.bits) +
              "-bit");
  const size_t n = w.samples.size();
  c.check("0.5 s long", n >= 22049 && n <= 22051, std::to_string(n) + " samples");
  int crossings = 0;
  // Counts rising crossings, one per cycle. A sine that starts at exactly 0 has no negative sample
  // before its first rise, so 0.5 s of 440 Hz gives 219 and not 220. Over 22050 samples that comes
  // out as 438 Hz, inside the limit of 4.
  for (size_t i = 1; i < n; ++i)
    if (w.samples[i - 1] < 0 && w.samples[i] >= 0) ++crossings;
  const double f = n < 2 ? 0 : double(crossings) * 44100.0 / double(n);
  char detail[64];
  std::snprintf(detail, sizeof detail, "%f Hz", f);
  c.check("still 440 Hz", std::fabs(f - 440) < 4, detail);
}

void secondTakeCheck(RecordRig& rig, Checks& c) {
  // Already mono at 44100 Hz, so neither resampling nor mixing should alter it, and 11025 samples
  // must come back as 11025.
  rig.device->reset(formatOf(44100, 1, 16, false), 11025, 441, 220, 0.5f, 0);
  recordTake(rig, c, "44.1 kHz PCM 16 mono");
  std::vector<uint8_t> bytes;
  const bool read = bankEntry(*rig.session, "recording 2.wav", bytes);
  const Wav w = read ? readWav(bytes) : Wav{};
  bool same = read && bytes.size() >= 44 && w.riff && w.samples.size() == 11025;
  for (size_t i = 0; same && i < w.samples.size(); ++i) {
    // The same sine the fake source computes, with 220 Hz times 2π as the constant. One step of
    // difference is allowed because the input was scaled by 32767 while the file is read back by
    // 32768.
    const long expected = std::lround(std::sin(float(i) * 1382.3008f / 44100.0f) * 0.5f * 32767.0f);
    const long got = std::lround(w.samples[i] * 32768.0f);
    if (std::labs(expected - got) > 1) same = false;
  }
  c.check("\"recording 2\": the input sample for sample (\xC2\xB1" "1 step)", same,
          std::to_string(w.samples.size()) + " samples");
}

void longTakeChecks(RecordRig& rig, Checks& c) {
  // 576000 frames at 48000 Hz are 12 s, more than the 10 s limit, so the take can't end merely
  // because the device ran out. Packets of 9600 frames carry 0.2 s each.
  rig.device->reset(formatOf(48000, 2, 32, true), 576000, 9600, 440, 0.5f, 0);
  rig.openRecorder();
  rig.press("bank.record.button");
  rig.step();
  bool stoppedItself = false;
  for (int round = 0; round < 1000; ++round) {
    rig.step();
    // Both sides must have stopped: the shell's recorder has let go of the device and the bank no
    // longer counts itself as recording.
    if (!rig.recorder->capturing() && klu_recorder_is_recording(rig.bank()) == 0) {
      stoppedItself = true;
      break;
    }
    pause10ms();
  }
  rig.step();
  const FakeCaptureDevice& d = *rig.device;
  c.check("a take stops itself at 10 s and the device closes", stoppedItself && d.closes.load() == d.opens.load(),
          std::to_string(rig.recorder->framesPumped()) + " frames fed of " + std::to_string(d.framesFed.load()) +
              " read");
  bool enabled = false;
  const bool addThere = rig.exists("bank.record.add", &enabled);
  // Cancel is pressed last in the chain, so only when Add was there and enabled. It closes the
  // panel without adding the take.
  c.check("Add to Bank is on after it; Cancel drops the take", addThere && enabled && rig.press("bank.panel.cancel"));
}

void refusalCheck(RecordRig& rig, Checks& c) {
  rig.device->reset(formatOf(48000, 1, 32, true), 4800, 480, 440, 0.5f, 1);
  rig.openRecorder();
  rig.press("bank.record.button");
  // The refusal may reach the pane some frames after the press, so it is polled for, at most 300
  // rounds of at least 10 ms.
  for (int round = 0; round < 300; ++round) {
    rig.step();
    if (rig.exists("bank.record.problem")) break;
    pause10ms();
  }
  std::string label;
  const bool shown = rig.exists("bank.record.problem", nullptr, &label);
  c.check("refused: the pane says so, nothing recorded",
          shown && !rig.recorder->capturing() && label == "Microphone Access Denied", label);
  // Closes the recording panel so that the effect checks start from the plain pane.
  rig.press("bank.panel.cancel");
  rig.step();
}

// Needs the sound "recording 2" from secondTakeCheck and relies on the effect landing on it; if
// another sound were changed, after would equal before and the check would fail.
void effectChecks(RecordRig& rig, Checks& c) {
  const int count = klu_soundbank_count(rig.bank());
  std::vector<uint8_t> before, after, undone, redone;
  bankEntry(*rig.session, "recording 2.wav", before);
  // Each press depends on the one before, with a step between them so that the next element has
  // been laid out. One miss skips the rest and leaves applied false.
  bool applied = rig.press("bank.fx-open");
  if (applied) {
    rig.step();
    applied = rig.press("bank.fx.fade-out");
  }
  if (applied) {
    rig.step();
    applied = rig.press("bank.fx.apply");
  }
  rig.step();
  settleSession(*rig.session);
  bankEntry(*rig.session, "recording 2.wav", after);
  // The count must stay the same, because the effect replaces the sound and doesn't add a second
  // one.
  c.check("Audio FX \xE2\x80\xBA Fade Out \xE2\x80\xBA Apply: saved in the project",
          applied && !after.empty() && after != before && klu_soundbank_count(rig.bank()) == count);
  sendUndoKey(rig.bankView(), false);
  settleSession(*rig.session);
  bankEntry(*rig.session, "recording 2.wav", undone);
  // bankEntry leaves its output empty when the entry is missing, so two failed reads would compare
  // equal. The test for a non-empty before rules that out.
  c.check("Edit \xE2\x80\xBA Undo: the bytes as they were", !before.empty() && undone == before);
  sendUndoKey(rig.bankView(), true);
  settleSession(*rig.session);
  bankEntry(*rig.session, "recording 2.wav", redone);
  c.check("Edit \xE2\x80\xBA Redo: the effect again", !after.empty() && redone == after);
}

}  // namespace

int runRecordSelfTest(const std::string& folderArgument, FILE* out) {
  Checks c{out};
  // Declared before the session because the platform passes its measuring hook on, and locals are
  // destroyed in reverse order: the text system has to go last.
  TextSystem text;
  if (!text.init(makeSystemFontLookup())) {
    c.check("DirectWrite", false);
    return 1;
  }
  const klu::TextMeasure hook = text.measureHook();
  const KLUPlatform platform{hook.user, hook.measure};
  const std::string folder = absolutePath(folderArgument);
  ensureFolder(folder);
  conversionCheck(c);
  formatsCheck(c);
  // Switched on before the session opens, so the pane is first built with recording on offer, and
  // switched off again on the ways out below.
  klu_recorder_set_available(1);
  std::unique_ptr<ProjectSession> session = openRecordStarter(folder, &platform);
  const bool bank = session && bankPane(*session) != nullptr;
  c.check("the starter, the Sound workspace, its bank pane", bank);
  if (!bank) {
    klu_recorder_set_available(0);
    return 1;
  }
  MicRecorder recorder;
  FakeCaptureDevice device;
  RecordRig rig{session.get(), &recorder, &device, 0};
  c.check("the pane's bank", rig.bank() != nullptr);
  firstTakeChecks(rig, c);
  secondTakeCheck(rig, c);
  longTakeChecks(rig, c);
  refusalCheck(rig, c);
  effectChecks(rig, c);
  // The device is declared after the recorder and so is destroyed before it. Stopping here makes
  // sure that no source still reads the device by then.
  recorder.stop();
  klu_recorder_set_available(0);
  std::fprintf(out, "%s: %d failures, %d checks\n", c.failures == 0 ? "PASS" : "FAIL", c.failures, c.count);
  std::fflush(out);
  return c.exitCode();
}

// The folder comes from argv[2], which must be present, since a std::string is made from it.
int runRecordSelfTestEntry(const ModeCall& call) { return runRecordSelfTest(call.argv[2], call.out); }

}  // namespace klshell
