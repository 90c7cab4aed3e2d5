// libxmp has no web build, so the web runtime reads no tracker modules: a
// decoder that never loads, which the engine reports as music this build
// does not play, and the game goes on without it.
#include "engine/sound/tracker_decoder.h"

bool trackerModulesPlay() { return false; }

KlTrackerDecoder::KlTrackerDecoder(const void*, int) {}
KlTrackerDecoder::~KlTrackerDecoder() = default;

int KlTrackerDecoder::read(float*, int) { return 0; }
void KlTrackerDecoder::rewind() {}
float KlTrackerDecoder::channelVolume(int) { return 0; }
void KlTrackerDecoder::setChannelVolume(int, float) {}
int KlTrackerDecoder::beat() { return -1; }
int KlTrackerDecoder::bar() { return -1; }
float KlTrackerDecoder::phase() { return 0; }
int KlTrackerDecoder::framesToBeat(int) { return -1; }
void KlTrackerDecoder::seekBeat(int) {}
void KlTrackerDecoder::seekBar(int) {}
void KlTrackerDecoder::setTempo(float) {}
int KlTrackerDecoder::bpm() { return 0; }
