// Outside bytes handed to the sound panes through the C interface: opened
// in the audio pane under a file name the first byte picks and drawn until
// decoded, and imported into a bank that is then saved and read again. The
// pane must end ready or failed, and an imported sound must survive the
// bank's own save.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "ui/c_interface/c_boundary.h"
#include "ui/c_interface/game/klu_soundbank.h"
#include "ui/c_interface/game/klu_soundbank_object.h"
#include "ui/sound/audio_view.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > (1u << 18)) return 0;
  static const char* const kNames[] = {"a.wav", "a.ogg", "a.mod", "a.xm", "a.it", "a.s3m", "a.mid", "a.txt"};
  const char* name = kNames[data[0] % 8];
  klu::sound::AudioView view;
  view.attach(view.kind, nullptr);
  view.setSize(320, 240);
  KLUView handle{&view, 0};
  klu_view_audio_open(&handle, name, data + 1, int(size - 1));
  for (int i = 0; i < 400 && view.decodeDone != view.decodeRequest; ++i) view.frame(0);
  if (view.decodeDone != view.decodeRequest) std::abort();
  if (view.ready() && view.peaks.size() > 300) std::abort();

  KLUSoundBank* bank = klu_soundbank_create();
  if (klu_soundbank_import(bank, name, data + 1, unsigned(size - 1))) {
    unsigned n = klu_soundbank_save(bank, nullptr, 0);
    std::vector<char> bytes(n);
    klu_soundbank_save(bank, bytes.data(), int(n));
    KLUSoundBank* again = klu_soundbank_create();
    if (!klu_soundbank_load(again, "a.soundbank", reinterpret_cast<const uint8_t*>(bytes.data()), n) ||
        klu_soundbank_count(again) != 1)
      std::abort();
    klu_soundbank_destroy(again);
  }
  klu_soundbank_destroy(bank);
  return 0;
}
