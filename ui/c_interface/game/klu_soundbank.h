/* Sound banks for the shell: a `.soundbank` file held as a KLUSoundBank
 * while it is edited, its import of sound files, the microphone's samples
 * fed to its recorder, and the sound panes it is shown in; the audio pane's
 * file. The shell saves the bank when its generation moved. */
#ifndef KELTO_KLU_SOUNDBANK_H
#define KELTO_KLU_SOUNDBANK_H

#include "ui/c_interface/klu_handles.h"

KLU_EXTERN_C_BEGIN

/* An empty bank named "Sound Bank". */
KLUSoundBank* klu_soundbank_create(void);
void klu_soundbank_destroy(KLUSoundBank* bank);
/* Reads a .soundbank and keeps its bytes as what is saved; 1 when it read. */
int klu_soundbank_load(KLUSoundBank* bank, const char* name, const uint8_t* bytes, unsigned size);
/* The .soundbank bytes, made again only after a change; copied when the
 * buffer holds them all. Returns their length. */
unsigned klu_soundbank_save(KLUSoundBank* bank, char* buffer, int size);
/* Moves with every change of the bank; starts at 1. */
int klu_soundbank_generation(KLUSoundBank* bank);
int klu_soundbank_count(KLUSoundBank* bank);
/* Adds a WAV or Ogg Vorbis file as an imported sound named after the file; 1 when added. */
int klu_soundbank_import(KLUSoundBank* bank, const char* fileName, const uint8_t* bytes, unsigned size);
/* Adds samples as a recorded sound (44100 Hz mono, 16-bit); "recording" for a
 * null or empty name. 1 when added. */
int klu_soundbank_add_recording(KLUSoundBank* bank, const char* name, const float* samples, unsigned frames,
                                unsigned channels, unsigned rate);
/* Whether the device has a microphone. */
void klu_recorder_set_available(int available);
/* While the recorder records: appends captured frames and gives 1; else 0. */
int klu_recorder_append(KLUSoundBank* bank, const float* samples, unsigned frames, unsigned channels, unsigned rate);
/* The capture ended: with ok the take is kept, else the recorder reports no microphone. */
void klu_recorder_finish(KLUSoundBank* bank, int ok);
int klu_recorder_is_recording(KLUSoundBank* bank);
/* The sound effect maker and the sound bank pane (kinds 20, 21) show the bank. */
void klu_view_set_soundbank(KLUView* view, KLUSoundBank* bank);
/* The audio pane (kind 22): the file to show and play. */
void klu_view_audio_open(KLUView* view, const char* name, const uint8_t* bytes, int size);

KLU_EXTERN_C_END

#endif
