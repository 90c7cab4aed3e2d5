/*
 * Supplies the record modes with a microphone made of arithmetic and a way to work the sound bank
 * pane without a window. A FakeCaptureDevice holds the settings and counters, while the source
 * made for a take only points at it, so the counts survive the source. RecordRig::step moves
 * captured audio into the recording, draws the chrome and the pane, and answers the request the
 * pane's frame carries. Presses go through the accessibility tree and need a step afterwards to
 * take effect. Reading a saved sound means flushing the editors and unpacking the bank, an archive
 * inside the project.
 */
#include "shells/desktop/selftest/sound/record_rig.h"

#include <cmath>
#include <cstring>

#include "shells/desktop/base/resources.h"
#include "shells/desktop/session/session_project.h"
#include "shells/platform/files/file_posix.h"
#include "support/zip/zip_reader.h"
#include "ui/c_interface/workspace/klu_chrome.h"
#include "ui/c_interface/game/klu_soundbank_object.h"
#include "ui/c_interface/klu_views.h"
#include "ui/workspace/view_factory.h"

namespace klshell {

// Moved on by 0.02 s in a step and 0.05 s in a settling pass. It is shared by the sessions of one
// process, so time doesn't jump back when another one is opened.
double recordClock = 1.0;

namespace {

// Doesn't own the device, which must outlive the source.
class FakeCaptureSource final : public CaptureSource {
 public:
  explicit FakeCaptureSource(FakeCaptureDevice* device) : device_(device) {}
  bool open(CaptureFormat& format, int& error) override {
    // Tested before the open is counted, so a refused take leaves opens as it was.
    if (device_->refusal != 0) {
      error = device_->refusal;
      return false;
    }
    device_->opens.fetch_add(1, std::memory_order_relaxed);
    format = device_->format;
    return true;
  }
  // Appends one packet of the sine. With 24000 frames in packets of 480, the first 50 reads give
  // sound; later ones give 0 frames and still succeed, like a device that has gone quiet rather
  // than failed.
  bool read(std::vector<uint8_t>& bytes, unsigned& frames) override {
    const FakeCaptureDevice& d = *device_;
    const uint32_t fed = d.framesFed.load(std::memory_order_relaxed);
    // The inner min keeps the unsigned subtraction from wrapping should fed ever exceed the total.
    const uint32_t n = std::min(d.totalFrames - std::min(fed, d.totalFrames), d.framesPerPacket);
    const CaptureFormat& f = d.format;
    const unsigned sampleBytes = f.bitsPerSample / 8;
    for (uint32_t k = 0; k < n; ++k) {
      // The phase comes from the frame's place in the whole take and not in the packet, so the
      // sine runs on without a jump between packets.
      const float v = std::sin(float(fed + k) * (d.frequency * 6.2831855f) / float(f.sampleRate)) * d.amplitude;
      const size_t start = bytes.size();
      for (uint32_t c = 0; c < f.channels; ++c) put(bytes, v, f);
      // Fills the frame with zeros up to blockAlign when the format has padding. Stereo float has
      // 8 bytes of samples and a blockAlign of 8, so nothing is added.
      bytes.resize(start + std::max<size_t>(f.blockAlign, f.channels * sampleBytes), 0);
    }
    device_->framesFed.fetch_add(n, std::memory_order_relaxed);
    frames = n;
    return true;
  }
  void close() override { device_->closes.fetch_add(1, std::memory_order_relaxed); }

 private:
  // Writes one sample with its low byte first. At 16 bits, 0.5 becomes 16383.5, rounds to 16384
  // and is stored as 00 40; a float keeps its bit pattern.
  static void put(std::vector<uint8_t>& bytes, float v, const CaptureFormat& f) {
    int64_t value = 0;
    unsigned size = f.bitsPerSample / 8;
    if (f.isFloat) {
      uint32_t bits = 0;
      std::memcpy(&bits, &v, 4);
      value = bits;
      size = 4;
    } else if (f.bitsPerSample == 24) {
      value = std::lround(v * 8388607.0f);
    } else if (f.bitsPerSample == 16) {
      value = std::lround(v * 32767.0f);
    } else {
      // Done in double because a float can't hold 2147483647: it would round up to 2147483648, and
      // a full-scale sample would no longer fit in 32 bits.
      value = std::llround(double(v) * 2147483647.0);
    }
    for (unsigned i = 0; i < size; ++i) bytes.push_back(uint8_t((uint64_t(value) >> (8 * i)) & 0xFF));
  }

  FakeCaptureDevice* device_;
};

// Builds the accessibility tree anew for each lookup, so ids match the pane as it is now. Returns
// 0 for a missing view or element, and then leaves out untouched.
unsigned nodeOf(KLUView* view, const char* id, KLUAccessNode* out) {
  if (!view) return 0;
  const int count = klu_view_access_build(view);
  for (int i = 0; i < count; ++i) {
    KLUAccessNode node{};
    if (klu_view_access_node(view, unsigned(i), &node) && node.idText && std::strcmp(node.idText, id) == 0) {
      if (out) *out = node;
      return node.id;
    }
  }
  return 0;
}

}  // namespace

// Call it only between takes: apart from the counters, the fields are plain values that a running
// source reads.
void FakeCaptureDevice::reset(const CaptureFormat& f, uint32_t frames, uint32_t packet, float hz, float level,
                              int refused) {
  format = f;
  totalFrames = frames;
  framesPerPacket = packet;
  frequency = hz;
  amplitude = level;
  refusal = refused;
  framesFed = 0;
  opens = 0;
  closes = 0;
}

std::unique_ptr<CaptureSource> makeFakeCaptureSource(void* device, klu::sound::Recorder*) {
  return std::make_unique<FakeCaptureSource>(static_cast<FakeCaptureDevice*>(device));
}

std::unique_ptr<ProjectSession> openRecordStarter(const std::string& folder, const KLUPlatform* platform) {
  std::vector<uint8_t> bytes;
  if (!readWholeFile(resourcesFolder() + "/StarterPlatformer.kelto", bytes)) return nullptr;
  const std::string copy = folder + "/record.kelto";
  writeFileSafely(copy, bytes.data(), bytes.size(), nullptr);
  std::unique_ptr<ProjectSession> session = ProjectSession::open(bytes, copy, "Platformer", nullptr, platform);
  if (!session) return nullptr;
  klu_chrome_resize(session->workspace, 1440, 900);
  klu_chrome_set_system_dark(session->workspace, 1);
  session->runWorkspaceCommand("workspace.sound");
  settleSession(*session);
  return session;
}

void settleSession(ProjectSession& session) {
  // Events are answered at the end of a pass, so the second pass draws what they changed in the
  // first.
  for (int pass = 0; pass < 2; ++pass) {
    recordClock += 0.05;
    session.flushEditors();
    klu_chrome_frame(session.workspace, recordClock);
    const std::vector<PaneInfo> panes = session.panes();
    for (const PaneInfo& pane : panes)
      if (pane.shown && pane.width > 0 && pane.height > 0 && pane.view) klu_view_frame(pane.view, recordClock);
    klu_chrome_overlay_frame(session.workspace);
    session.pollEvents();
  }
}

const PaneInfo* bankPane(ProjectSession& session) {
  for (const PaneInfo& pane : session.panes())
    if (pane.shown && pane.viewKind == klu::kViewSoundBank) return &pane;
  return nullptr;
}

KLUSoundBank* RecordRig::bank() {
  const PaneInfo* pane = bankPane(*session);
  return pane ? session->soundBankForPane(pane->paneId) : nullptr;
}

KLUView* RecordRig::bankView() {
  const PaneInfo* pane = bankPane(*session);
  return pane ? pane->view : nullptr;
}

// The order matters: audio is pumped before drawing so that the frame shows it, and the view is
// looked up after the chrome frame, which may lay the panes out anew. Needs a recorder in the rig.
void RecordRig::step() {
  recorder->pump();
  recordClock += 0.02;
  session->flushEditors();
  klu_chrome_frame(session->workspace, recordClock);
  KLUView* view = bankView();
  if (view) {
    const KLUFrame* frame = klu_view_frame(view, recordClock);
    KLUSoundBank* b = bank();
    if (frame)
      answerRecordingRequest(frame, &lastRequest, b ? &b->bank.recorder : nullptr, *recorder, makeFakeCaptureSource,
                             device);
  }
  session->pollEvents();
}

// False when there is no bank pane, no such element, or the action isn't accepted.
bool RecordRig::press(const char* elementId) {
  KLUView* view = bankView();
  const unsigned node = nodeOf(view, elementId, nullptr);
  return node != 0 && klu_view_access_act(view, int(node), 1) == 1;
}

bool RecordRig::exists(const char* elementId, bool* enabled, std::string* label) {
  KLUAccessNode node{};
  if (nodeOf(bankView(), elementId, &node) == 0) return false;
  // Bit 0 of the flags marks a disabled element.
  if (enabled) *enabled = (node.flags & 1) == 0;
  if (label) *label = node.label ? node.label : "";
  return true;
}

bool RecordRig::openRecorder() {
  if (!press("bank.add.record")) return false;
  step();
  return exists("bank.record.button");
}

bool readZipEntry(const std::vector<uint8_t>& archive, const char* name, std::vector<uint8_t>& out) {
  std::vector<klu::ZipEntry> entries;
  if (archive.empty() || !klu::unzipAll(archive.data(), archive.size(), entries)) return false;
  for (klu::ZipEntry& e : entries) {
    if (e.name != name) continue;
    out = std::move(e.bytes);
    return true;
  }
  return false;
}

// The flush brings pending edits into the project's files; without it the entry could be older
// than what the pane shows.
bool bankEntry(ProjectSession& session, const char* name, std::vector<uint8_t>& out) {
  session.flushEditors();
  std::vector<uint8_t> archive;
  return session.readFileBytes("sounds.soundbank", archive) && readZipEntry(archive, name, out);
}

}  // namespace klshell
