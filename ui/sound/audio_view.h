// The audio pane (view kind 22): one WAV, Ogg, tracker or MIDI file of the
// project, decoded a few seconds per frame, then shown with its format,
// length and waveform, a playhead that can be dragged and Play/Pause.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/sound/audio_source.h"
#include "ui/sound/sound_view.h"

namespace klu::sound {

inline constexpr int kAudioViewKind = 22;
inline constexpr int kActionAudioPlay = 43;
inline constexpr int kActionAudioPosition = 53;
// Frames decoded per drawn frame: three seconds at 44100 Hz.
inline constexpr unsigned kDecodeStepFrames = 132300;

class AudioView : public SoundView {
 public:
  AudioView();

  void layout() override;
  void draw(double time) override;
  bool wantsFrame() override;
  // The audio pane has nothing of its own in the header: none when hosted.
  float measureHeaderHeight() const override { return PaneView::measureHeaderHeight(); }
  bool onInput(const KLUEvent* event) override;
  bool onAction(const Element& e, int how) override;
  const char* title() override;
  uint64_t layoutKey() override;
  const char* chipLabel() override;
  uint8_t iconKind() override { return 33; }

  void open(const char* name, const void* bytes, unsigned size);
  void advanceDecode();
  void togglePlay();
  std::string formatLine() const;
  bool ready() const { return decodeRequest != 0 && decodeDone == decodeRequest && opened; }
  // The position shown: the player's while this pane plays, else the kept one.
  float currentPosition() const;
  float waveTop() const;

  std::string fileName;
  std::vector<uint8_t> fileBytes;
  std::unique_ptr<AudioSource> source;
  bool opened = false;
  std::vector<float> peaks;
  std::shared_ptr<std::vector<float>> stereo;
  float position = 0;
  bool scrubbing = false;
  bool wasPreviewing = false;
  int32_t decodeRequest = 0;
  int32_t decodeDone = 0;
  bool sourceOpen = false;

 private:
  void finishDecode();
  void setPositionFromX(float x);
  void moveTo(float seconds);
  void drawContent(Painter& p);
  void drawPlayhead();
};

}  // namespace klu::sound
