// Listening to a sound or a piece of music from the completion list before
// choosing it: which row plays, the music decoded over several frames, and
// the owner number that tells the code view's previews from the sound
// panes' in the session's one preview player.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/sound/audio_source.h"
#include "ui/code/assist/completion_item.h"

namespace klu::code {

// A tracker or MIDI piece being decoded for its preview.
struct ListenJob {
  std::string key;
  std::string path;
  std::vector<uint8_t> bytes;
  sound::AudioSource source;
  bool started = false;
};

// "2:jump" for a sound named jump, "3:theme" for music named theme.
std::string soundItemKey(const CompletionItem& item);
// The view's own number, kept for at most 64 views.
int previewOwnerId(const void* view);
std::shared_ptr<ListenJob> makeListenJob();

}  // namespace klu::code
