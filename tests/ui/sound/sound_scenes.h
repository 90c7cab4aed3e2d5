// The sound panes in the states their goldens show: an audio file paused
// a second in, a bank's list with a sound picked, the Audio FX panel on
// Normalize, the recording panel holding a take, and an empty bank.
#pragma once

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/sound/samples/wav.h"
#include "project/session/session.h"
#include "ui/c_interface/c_boundary.h"
#include "ui/c_interface/game/klu_soundbank.h"
#include "ui/c_interface/game/klu_soundbank_object.h"
#include "ui/sound/audio_view.h"
#include "ui/sound/sound_bank_view.h"
#include "ui/sound/sfx_view.h"

namespace klu::test {

inline std::vector<uint8_t> sceneWav(uint32_t frames, float rate, float decay) {
  std::vector<float> s(frames);
  for (uint32_t i = 0; i < frames; ++i)
    s[i] = 0.8f * std::sin(float(i) * rate) * std::exp(-decay * float(i) / float(frames)) *
           (0.6f + 0.4f * std::sin(float(i) * 0.0007f));
  return sound::encodeWav(s.data(), frames, 44100, 1);
}

struct SoundScene {
  game::Session session;
  KLUSoundBank* bank = klu_soundbank_create();
  std::unique_ptr<View> view;
  KLUView handle{nullptr, 0};
  ~SoundScene() {
    view.reset();
    klu_soundbank_destroy(bank);
  }
};

inline const char* const kSoundScenes[] = {"audio", "bank", "bank_fx", "bank_record", "bank_empty", "sfx", "sfx_recording"};

// The scene named, laid out at that size and drawn once.
inline std::unique_ptr<SoundScene> makeSoundScene(const std::string& name, float width, float height, bool touch,
                                                  bool dark) {
  auto scene = std::make_unique<SoundScene>();
  sound::hasMicrophone = true;
  sound::SoundBank& bank = scene->bank->bank;
  bank.title = "sfx";
  if (name == "audio") {
    scene->view = std::make_unique<sound::AudioView>();
  } else if (name == "sfx" || name == "sfx_recording") {
    auto sfx = std::make_unique<sound::SfxView>();
    // A fixed recipe: the pane's own seeds come from the clock.
    sfx->recipe.presetSeed = 7;
    sfx->recipe.noiseSeed = 9;
    uint64_t state = 7;
    sfx->recipe.params = sound::presetParams(1, state);
    sfx->recipe.preset = 1;
    sfx->advancedOpen = name == "sfx";
    sfx->render();
    scene->view = std::move(sfx);
    if (name == "sfx_recording") {
      bank.addSound("voice", sceneWav(20000, 0.04f, 2), nullptr, 1);
      bank.select(bank.sounds[0].id);
    }
  } else {
    scene->view = std::make_unique<sound::SoundBankView>();
    if (name != "bank_empty") {
      bank.addSound("coin", sceneWav(9000, 0.09f, 3), nullptr, 0);
      bank.addSound("jump", sceneWav(16000, 0.03f, 1), nullptr, 2);
      bank.addSound("laser", sceneWav(30000, 0.2f, 5), nullptr, 1);
      bank.select(bank.sounds[1].id);
    }
  }
  View& v = *scene->view;
  scene->handle.view = &v;
  v.attach(v.kind, nullptr);
  v.setSystemDark(dark);
  v.setTouch(touch);
  v.setSize(width, height);
  v.setProject(&scene->session);
  if (name != "sfx") klu_view_set_soundbank(&scene->handle, scene->bank);
  if (name == "audio") {
    std::vector<uint8_t> wav = sceneWav(44100 * 3, 0.05f, 2);
    klu_view_audio_open(&scene->handle, "music/theme.wav", wav.data(), int(wav.size()));
    v.frame(0);
    static_cast<sound::AudioView&>(v).position = 1.0f;
  }
  auto* list = dynamic_cast<sound::SoundBankView*>(&v);
  if (name == "bank_fx") {
    list->openAudioFx(bank.sounds[1].id);
    list->fxEffect = 5;
    list->renderFx();
  }
  if (name == "bank_record") {
    list->openRecord();
    bank.recorder.start();
    std::vector<float> take(44100 * 2);
    for (size_t i = 0; i < take.size(); ++i) take[i] = 0.7f * std::sin(float(i) * 0.02f) * std::sin(float(i) * 0.0004f);
    klu_recorder_append(scene->bank, take.data(), unsigned(take.size()), 1, 44100);
    klu_recorder_finish(scene->bank, 1);
  }
  v.frame(0);
  v.frame(0);
  return scene;
}

// The sound effect pane at touch metrics in the compact workspace's tray,
// 480 x 760 with the tray from 360 and its page from 410, showing `page`.
inline constexpr float kTrayWidth = 480, kTrayHeight = 760;
inline std::unique_ptr<SoundScene> makeSfxTrayScene(const std::string& scene, int page, bool dark) {
  auto s = makeSoundScene(scene, kTrayWidth, kTrayHeight, true, dark);
  Insets tray{1, 360, 410, page, 1};
  s->view->setInsets(&tray);
  s->view->frame(0);
  return s;
}

// The tray scenes the goldens show: each page of a recipe, and a recording's first page.
struct TrayScene {
  const char* scene;
  int page;
  const char* name;
};
inline constexpr TrayScene kTrayScenes[] = {{"sfx", 0, "sfx_tray_0"},
                                            {"sfx", 1, "sfx_tray_1"},
                                            {"sfx", 2, "sfx_tray_2"},
                                            {"sfx", 3, "sfx_tray_3"},
                                            {"sfx_recording", 0, "sfx_tray_recording"}};

}  // namespace klu::test
