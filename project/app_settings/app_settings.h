// The application's own settings: 23 typed values addressed by a fixed index
// and by key, each with a default and a range or a list of choice names,
// held in memory for the whole process (the shell persists them by key),
// and the facts the shell reports (app active, reduce motion, device class
// and memory) with the values derived from them.
#pragma once

#include <cstdint>

namespace klu::settings {

enum Kind : uint8_t { OnOff = 0, Choice = 1, Integer = 2 };

struct Row {
  const char* key;
  uint8_t kind;
  int32_t defaultValue;
  int32_t minimum;
  int32_t maximum;
  const char* const* choices;  // null-terminated; Choice settings only
};

// Indexes of the table, in table order.
enum : unsigned {
  kAppearance = 0,
  kLanguage = 1,
  kCodeTheme = 2,
  kCodeFontSize = 3,
  kIndentWidth = 4,
  kCloseBrackets = 5,
  kAutocomplete = 6,
  kPencilOnly = 7,
  kPixelSnapZoom = 8,
  kPixelGrid = 9,
  kGameVolume = 10,
  kMuteInBackground = 11,
  kPreviewScale = 12,
  kFrameCounter = 13,
  kPreviewEffects = 14,
  kPauseInBackground = 15,
  kTouchKeyboardLayout = 16,
  kAiEnabled = 17,
  kHistoryMemory = 18,
  kAiAskFirst = 19,
  kSpriteExportScale = 20,
  kNewProjectStarter = 21,
  kWhatsNewSeen = 22,
};

unsigned count();
// Row 0 for an index of 23 or more.
const Row& row(unsigned index);
// By exact key; -1 for a null or unknown key.
int indexOf(const char* key);
int value(unsigned index);
bool isOn(unsigned index);
// The current choice's name; "" for other kinds and unknown indexes.
const char* choiceName(unsigned index);
// The choice's name, or the number in a buffer the next call overwrites.
const char* valueText(unsigned index);
// True when the stored value changed: on/off values become 0 or 1, choices
// out of range are refused, integers are clamped (the code font size and
// the history memory take 0 and below as automatic).
bool set(unsigned index, int32_t value);
bool setFromText(unsigned index, const char* text);
// ASCII case-insensitive equality; only A to Z fold.
bool equalsNoCase(const char* a, const char* b);
// Every setting but the What's New mark back to its default.
void resetAll();
// Starts at 1; moved by every change.
int revision();

bool wantsDark(bool systemIsDark);
int codeFontSize(bool touch);
int indentWidth();
// Safe from the audio thread.
float gameVolume();
bool muteNow();
// Read by the game session's stepping: the app is in the background and the
// setting says to hold the game then.
bool pauseNow();
bool reduceMotion();

void setActive(bool active);
// The application's window has the focus.
bool isActive();
void setReduceMotion(bool on);
// The shell can pick a colour for the code view; read from any thread.
void setColourPickerAvailable(bool available);
bool colourPickerAvailable();
// Classes 0 mac, 1 windows, 2 ipad, 3 web (others count as 0); memory 0 is unknown.
void setDevice(unsigned deviceClass, uint64_t memoryBytes);
void setSystemLanguage(const char* tags);
const char* systemLanguage();
unsigned deviceClass();

// The kept-frame history budget, in megabytes unless named bytes.
int autoHistoryMemory();
int maxHistoryMemory();
int historyMemoryMB();
uint64_t historyMemoryBytes();
int stepHistoryMemory(int current, int direction);

// Puts the language setting into force; the help documents hear of a change
// through the listener, which the help store installs.
void applyLanguage();
using LanguageListener = void (*)(const char* languageCode);
void setLanguageListener(LanguageListener listener);

}  // namespace klu::settings
