// The code view's sound previews: starting and stopping a row's sound, the
// music decoded a slice per frame, the per-frame step that notices a preview
// ended, the frames the view asks for, and the Show Picker action.
#include "ui/code/assets/sound_preview.h"

#include <utility>

#include "engine/sound/preview_player.h"
#include "engine/sound/samples/sample_utilities.h"
#include "engine/sound/samples/wav.h"
#include "project/app_settings/app_settings.h"
#include "project/session/session.h"
#include "ui/code/code_view.h"

namespace klu::code {

namespace {

// Four seconds of 44100 Hz audio per frame.
constexpr unsigned kListenSlice = 176400;

// Owners are kept oldest first. The next number only grows, so a number dropped from the list is
// not handed out again.
struct OwnerTable {
  std::vector<std::pair<const void*, int>> owners;
  int next = 1610612736;
};

// The reader keeps the bare session pointer, so it must not be used after the session is gone. It
// copies the file into the caller's vector before giving the buffer back, and leaves the vector
// alone when it returns false.
sound::FileReader projectReader(game::Session* session) {
  return [session](const char* name, std::vector<uint8_t>* out) {
    if (!session || !name || !session->hasFile(name)) return false;
    size_t size = 0;
    void* buffer = session->readFile(name, &size);
    if (!buffer) return false;
    const uint8_t* bytes = static_cast<const uint8_t*>(buffer);
    out->assign(bytes, bytes + size);
    session->releaseBuffer(buffer);
    return true;
  };
}

}  // namespace

// Naming the row by kind and asset instead of by index lets the playing mark follow the item when
// the list is filtered or reordered.
std::string soundItemKey(const CompletionItem& item) { return std::to_string(item.assetKind) + ":" + item.assetName; }

int previewOwnerId(const void* view) {
  static OwnerTable table;
  for (const auto& [address, number] : table.owners)
    if (address == view) return number;
  const int number = table.next++;
  table.owners.emplace_back(view, number);
  // The 65th view pushes out the oldest one. If that view asks again it gets a new number, and a
  // sound it started under the old one no longer counts as its own.
  if (table.owners.size() > 64) table.owners.erase(table.owners.begin());
  return number;
}

std::shared_ptr<ListenJob> makeListenJob() { return std::make_shared<ListenJob>(); }

bool CodeView::previewPlaysHere() const {
  if (!session) return false;
  const sound::PreviewPlayer& player = session->previewPlayer();
  return player.isPlaying() && player.owner() == previewOwnerId(this);
}

// Music still being decoded counts as playing, so choosing its row again cancels it instead of
// starting over.
bool CodeView::isItemPlaying(size_t row) const {
  if (row >= completions.size() || previewKey.empty()) return false;
  if (soundItemKey(completions[row]) != previewKey) return false;
  if (pendingListen) return true;
  return previewPlaysHere();
}

void CodeView::stopSoundPreview() {
  // Sounds another view started are left alone.
  if (previewPlaysHere()) session->previewPlayer().stop();
  // Dropping the job also ends the decoding, since step_listen does nothing without one.
  pendingListen.reset();
  if (!previewKey.empty()) relayout = redraw = 1;
  previewKey.clear();
}

// Starts the samples under this view's owner number and records the key only once they are handed
// over. On failure the key is left as it was, so step_listen clears it itself.
bool CodeView::playPreviewSamples(const sound::SampleBuffer& decoded, const std::string& key) {
  const uint32_t channels = decoded.channels;
  // Samples are interleaved: 88200 of them in 2 channels are 44100 frames.
  const uint32_t frames = channels ? uint32_t(decoded.samples.size() / channels) : 0;
  if (channels == 0 || frames == 0 || decoded.sampleRate <= 0 || !session) return false;
  previewPlayId = session->previewPlayer().play(
      sound::toStereo44k(decoded.samples.data(), frames, channels, uint32_t(decoded.sampleRate)), 0,
      previewOwnerId(this));
  previewKey = key;
  return true;
}

// Starts the row's sound, or stops it if it was already the one playing; both return true. Any
// other preview of this view is stopped first, even if the new one then fails to decode.
bool CodeView::toggleSoundPreview(size_t row) {
  if (row >= completions.size() || completions[row].assetKind == 0) return false;
  const CompletionItem item = completions[row];
  assetCatalogue.refresh(session);
  // The item's kind is one above the catalogue's, which leaves 0 for items that are no asset.
  const AssetCatalogue::Entry* entry = assetCatalogue.find(uint8_t(item.assetKind - 1), item.assetName);
  if (!entry || (entry->kind != AssetCatalogue::kSound && entry->kind != AssetCatalogue::kMusic) || !session)
    return false;
  const std::string key = soundItemKey(item);
  // Must be asked before stopSoundPreview, which clears the key. Afterwards the answer would be
  // false and a second press would restart the sound.
  const bool wasThis = isItemPlaying(row);
  stopSoundPreview();
  relayout = redraw = 1;
  if (wasThis) return true;
  const std::vector<uint8_t>* bytes = session->fileBytes(entry->path);
  if (!bytes || bytes->empty()) return false;
  sound::SampleBuffer decoded;
  if (entry->kind == AssetCatalogue::kSound) {
    if (!sound::decodeWav(bytes->data(), bytes->size(), decoded)) return false;
  } else if (entry->format == "ogg") {
    if (bytes->size() > size_t(INT32_MAX) || !sound::decodeOgg(bytes->data(), int32_t(bytes->size()), decoded))
      return false;
  } else {
    // Tracker and MIDI pieces are decoded over the following frames.
    std::shared_ptr<ListenJob> job = makeListenJob();
    job->key = key;
    job->path = entry->path;
    // The job owns a copy of the bytes because its source works on them in later frames, after
    // this call has returned.
    job->bytes = *bytes;
    pendingListen = std::move(job);
    // The key is set before anything is heard, so the row shows as playing while step_listen
    // decodes.
    previewKey = key;
    return true;
  }
  return playPreviewSamples(decoded, key);
}

// Opens the job's source on its first frame, decodes one slice per call and starts playback only
// when the whole piece is done.
void CodeView::step_listen() {
  if (!pendingListen || !session) return;
  ListenJob& job = *pendingListen;
  if (!job.started) {
    job.started = true;
    if (!job.source.open(job.path, job.bytes.data(), job.bytes.size(), projectReader(session))) {
      pendingListen.reset();
      previewKey.clear();
      relayout = redraw = 1;
      return;
    }
  }
  if (!job.source.done) job.source.decodeMore(kListenSlice);
  if (!job.source.done) return;
  sound::SampleBuffer decoded;
  decoded.samples = std::move(job.source.samples.samples);
  decoded.channels = job.source.samples.channels;
  decoded.sampleRate = job.source.samples.sampleRate;
  // Copied out because resetting pendingListen can destroy the job that the reference points to.
  const std::string key = job.key;
  pendingListen.reset();
  if (!playPreviewSamples(decoded, key)) previewKey.clear();
  relayout = redraw = 1;
}

// Decoding comes before the check for an ended preview, so a piece finished in this frame has
// already been given to the player. While a job is pending nothing of this view need be playing,
// hence the exception.
void CodeView::stepPreviews() {
  assetCatalogue.refresh(session);
  step_listen();
  if (!previewKey.empty() && !pendingListen && !previewPlaysHere()) {
    // It ended, or another view or pane started its own.
    previewKey.clear();
    relayout = redraw = 1;
  }
  // Cleared on each step, so wantsFrame stops asking for animation frames unless the flag is set
  // again afterwards.
  animatedPreview = false;
}

// A preview needs frames even when nothing moves, since stepPreviews is what advances the decoding
// and notices the end.
bool CodeView::wantsFrame() {
  if (pendingListen || !previewKey.empty()) return true;
  return animatedPreview && !completions.empty() && settings::isActive();
}

// Tries the choices in order: the selected sound or music row, the tile and colour pickers, a list
// that is already open, and last a freshly computed list. Returns whether one of them applied.
bool CodeView::showPicker() {
  if (selectedCompletion < completions.size()) {
    const uint8_t kind = completions[selectedCompletion].assetKind;
    if (kind == AssetCatalogue::kSound + 1 || kind == AssetCatalogue::kMusic + 1)
      return toggleSoundPreview(selectedCompletion);
  }
  if (openTilePicker(1) || openColourPicker(1)) return true;
  if (!completions.empty()) return true;
  updateParameterCard(true);
  updateCompletions();
  relayout = redraw = 1;
  return !completions.empty();
}

}  // namespace klu::code
