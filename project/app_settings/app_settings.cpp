/*
 * Holds the application's settings as one integer per row of a constant table, kept in a single
 * process-wide State. Changes by index or by text meet in set, which normalises or refuses the
 * value, raises the revision, copies the audio-related values into atomics and applies a new
 * language. Readers then turn the stored integers into usable answers, combining them with what
 * the shell reports: activity, device class, memory and system language. The shell's reports go
 * into the same State, so they should arrive before the answers that depend on them are read.
 */
#include "project/app_settings/app_settings.h"

#include <atomic>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "support/l10n/l10n.h"

namespace klu::settings {
namespace {

// The stored value of a Choice is its position in such a list, so reordering one changes what
// stored numbers mean; wantsDark relies on 1 being dark and 2 light. The closing nullptr is what
// choiceCount and setFromText stop at.
constexpr const char* kAppearances[] = {"automatic", "dark", "light", nullptr};
constexpr const char* kLanguages[] = {"", "en", "fr", "de", "es", "ja", "ko", "zh-Hans", nullptr};
constexpr const char* kCodeThemes[] = {"automatic",       "kelto-dark",     "kelto-light",     "kelto-deep-dark",
                                       "kelto-deep-light", "dracula",       "github-light",    "one-dark",
                                       "one-light",        "solarized-dark", "solarized-light", nullptr};
// indentWidth tests for position 1, so "2" must stay second.
constexpr const char* kIndents[] = {"4", "2", nullptr};
constexpr const char* kGrids[] = {"off", "400", "800", "1600", nullptr};
constexpr const char* kScales[] = {"whole", "fill", nullptr};
constexpr const char* kKeyboardLayouts[] = {"fold", "focused", "peek", nullptr};
constexpr const char* kStarters[] = {"StarterBlank",        "StarterEmpty",      "StarterRunner",
                                     "StarterClicker",      "StarterPlatformer", "StarterBrickBreaker",
                                     "StarterShooter",      "StarterTopDown",    "StarterPuzzle",
                                     "StarterMatch3",       "StarterCardBattler", "StarterMiniGolf",
                                     "StarterTowerDefense", "StarterRhythm",     "StarterFarming",
                                     nullptr};

constexpr unsigned kCount = 23;

// Each row gives key, kind, default, minimum, maximum and choices. The order must agree with the
// index constants such as kLanguage and kGameVolume. Fewer rows than kCount would still compile
// but leave null keys, which indexOf would hand to strcmp. The code font size and history memory
// default to 0, below their minimum, to mean automatic.
constexpr Row kRows[kCount] = {
    {"kelto.appearance", Choice, 0, 0, 0, kAppearances},
    {"kelto.language", Choice, 0, 0, 0, kLanguages},
    {"kelto.codeTheme", Choice, 0, 0, 0, kCodeThemes},
    {"kelto.codeFontSize", Integer, 0, 10, 32, nullptr},
    {"kelto.indentWidth", Choice, 0, 0, 0, kIndents},
    {"kelto.closeBrackets", OnOff, 1, 0, 1, nullptr},
    {"kelto.autocompleteEnabled", OnOff, 1, 0, 1, nullptr},
    {"pencilOnlyDrawing", OnOff, 0, 0, 1, nullptr},
    {"kelto.pixelSnapZoom", OnOff, 0, 0, 1, nullptr},
    {"kelto.pixelGrid", Choice, 1, 0, 0, kGrids},
    {"kelto.gameVolume", Integer, 100, 0, 100, nullptr},
    {"kelto.muteInBackground", OnOff, 0, 0, 1, nullptr},
    {"kelto.previewScale", Choice, 0, 0, 0, kScales},
    {"kelto.frameCounter", OnOff, 1, 0, 1, nullptr},
    {"kelto.previewEffects", OnOff, 1, 0, 1, nullptr},
    {"kelto.pauseInBackground", OnOff, 0, 0, 1, nullptr},
    {"kelto.touchKeyboardLayout", Choice, 0, 0, 0, kKeyboardLayouts},
    {"kelto.ai.enabled", OnOff, 0, 0, 1, nullptr},
    {"kelto.historyMemory", Integer, 0, 16, 1024, nullptr},
    {"kelto.ai.askFirst", OnOff, 0, 0, 1, nullptr},
    {"kelto.spriteExportScale", Integer, 1, 1, 8, nullptr},
    {"kelto.newProjectStarter", Choice, 0, 0, 0, kStarters},
    {"whats_new.seen", Integer, 0, 0, 99999999, nullptr},
};

struct MemoryBudget {
  int divisor, start, cap, fallback, maximum;
};
// Indexed by the device class, which setDevice keeps within 0 to 3.
constexpr MemoryBudget kBudgets[] = {
    {128, 32, 128, 64, 1024},
    {128, 32, 128, 64, 1024},
    {256, 16, 64, 16, 512},
    {256, 16, 32, 32, 256},
};

// The process-wide settings; values, counter and language on the window
// thread, the mirrors and the shell's flags for the audio thread too.
struct State {
  bool loaded = false;
  int32_t values[kCount] = {};
  int revision = 1;
  std::atomic<float> volume{1.0f};
  std::atomic<uint8_t> mute{0};
  std::atomic<uint8_t> pause{0};
  std::atomic<uint8_t> active{1};
  std::atomic<uint8_t> reduceMotion{0};
  std::atomic<uint8_t> colourPicker{0};
  unsigned deviceClass = 0;
  uint64_t memoryBytes = 0;
  std::string systemLanguage;
  // Room for the longest 32-bit number, 11 characters with its sign, and the terminator.
  char number[16] = {};
  LanguageListener languageListener = nullptr;
};

State& state() {
  static State s;
  if (!s.loaded) {
    s.loaded = true;
    // The atomics are not refreshed here, so their initial values in State must agree with the row
    // defaults, as volume 1.0 does with 100.
    for (unsigned i = 0; i < kCount; ++i) s.values[i] = kRows[i].defaultValue;
  }
  return s;
}

int32_t choiceCount(const Row& r) {
  int32_t n = 0;
  while (r.choices && r.choices[n]) ++n;
  return n;
}

void refreshMirrors(State& s) {
  // The percentage becomes a factor: 50 is stored as 0.5.
  s.volume.exchange(float(s.values[kGameVolume] / 100.0));
  s.mute.exchange(uint8_t(s.values[kMuteInBackground] != 0));
  s.pause.exchange(uint8_t(s.values[kPauseInBackground] != 0));
}

const MemoryBudget& budget() { return kBudgets[state().deviceClass]; }

bool isAsciiSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

}  // namespace

unsigned count() { return kCount; }

// An index out of range gives row 0, so the reference is always valid.
const Row& row(unsigned index) { return kRows[index < kCount ? index : 0]; }

int indexOf(const char* key) {
  if (!key) return -1;
  for (unsigned i = 0; i < kCount; ++i)
    if (std::strcmp(kRows[i].key, key) == 0) return int(i);
  return -1;
}

int value(unsigned index) { return index < kCount ? state().values[index] : 0; }

bool isOn(unsigned index) { return value(index) != 0; }

const char* choiceName(unsigned index) {
  if (index >= kCount || kRows[index].kind != Choice) return "";
  const int32_t v = state().values[index];
  return v >= 0 && v < choiceCount(kRows[index]) ? kRows[index].choices[v] : "";
}

const char* valueText(unsigned index) {
  if (index >= kCount) return "";
  if (kRows[index].kind == Choice) return choiceName(index);
  State& s = state();
  // Numbers are written into one shared buffer, so the returned text lasts only until the next
  // call for a number or switch.
  std::snprintf(s.number, sizeof s.number, "%d", int(s.values[index]));
  return s.number;
}

// Returns true only when the stored value changed; false covers a bad index, a refused choice and
// a value equal to the present one alike.
bool set(unsigned index, int32_t v) {
  State& s = state();
  if (index >= kCount) return false;
  const Row& r = kRows[index];
  if (r.kind == OnOff) {
    v = v != 0 ? 1 : 0;
  } else if (r.kind == Choice) {
    // Choices are refused rather than clamped, since the nearest position would be an unrelated
    // option.
    if (v < 0 || v >= choiceCount(r)) return false;
  } else if ((index == kCodeFontSize || index == kHistoryMemory) && v <= 0) {
    // Zero must get past the clamp below, which would turn automatic into 10 for the font size or
    // 16 for the history memory.
    v = 0;
  } else {
    v = v < r.minimum ? r.minimum : v > r.maximum ? r.maximum : v;
  }
  if (v == s.values[index]) return false;
  ++s.revision;
  s.values[index] = v;
  refreshMirrors(s);
  // Comes after the write, because applyLanguage reads the stored choice again.
  if (index == kLanguage) applyLanguage();
  return true;
}

// Folds only the ASCII letters A to Z; other bytes must match exactly. Two null pointers count as
// equal, one null does not.
bool equalsNoCase(const char* a, const char* b) {
  if (!a || !b) return a == b;
  for (;; ++a, ++b) {
    char x = *a, y = *b;
    if (x >= 'A' && x <= 'Z') x = char(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = char(y - 'A' + 'a');
    if (x != y) return false;
    if (!x) return true;
  }
}

// The result is that of set, so a readable text that changes nothing also gives false.
bool setFromText(unsigned index, const char* text) {
  if (!text || index >= kCount) return false;
  const Row& r = kRows[index];
  if (r.kind == OnOff) {
    if (std::strcmp(text, "1") == 0 || equalsNoCase(text, "true") || equalsNoCase(text, "yes")) return set(index, 1);
    if (std::strcmp(text, "0") == 0 || equalsNoCase(text, "false") || equalsNoCase(text, "no")) return set(index, 0);
    return false;
  }
  if (r.kind == Choice) {
    for (int32_t i = 0; r.choices[i]; ++i) {
      // Choices are matched by name and stored by position: "800" for the pixel grid stores 2.
      if (*text ? equalsNoCase(text, r.choices[i]) : *r.choices[i] == 0) return set(index, i);
    }
    return false;
  }
  // A decimal number from the text's start, read the way strtod reads one
  // in the "C" locale (the settings store writes plain digits).
  const char* start = text;
  while (isAsciiSpace(*start)) ++start;
  // from_chars accepts neither leading white space nor a plus sign, so both are skipped first.
  if (*start == '+') ++start;
  double number = 0;
  const auto read = std::from_chars(start, start + std::strlen(start), number);
  // A number too large for a double is refused here. Text after the number is ignored, so "12px"
  // reads as 12.
  if (read.ec != std::errc() || read.ptr == start) return false;
  // The later conversion cuts towards zero, so adding half rounds to nearest: 12.5 becomes 13.0
  // and -2.5 becomes -3.0.
  number = number < 0 ? number - 0.5 : number + 0.5;
  // Clamped before the conversion: the setting's range is far inside it.
  if (!(number > -2147483648.0)) number = -2147483648.0;
  // Positive infinity ends here. NaN fails every comparison, so the negated test above has already
  // turned it into the lower limit.
  if (!(number < 2147483647.0)) number = 2147483647.0;
  return set(index, int32_t(number));
}

void resetAll() {
  State& s = state();
  bool changed = false;
  // Noted before the loop overwrites it; the language needs applying only if it was not at its
  // default.
  const bool languageWasSet = s.values[kLanguage] != 0;
  // Stops before kWhatsNewSeen, so that value survives a reset.
  for (unsigned i = 0; i < kWhatsNewSeen; ++i) {
    if (s.values[i] == kRows[i].defaultValue) continue;
    s.values[i] = kRows[i].defaultValue;
    changed = true;
  }
  if (!changed) return;
  // One step for the whole reset, however many rows changed.
  ++s.revision;
  refreshMirrors(s);
  if (languageWasSet) applyLanguage();
}

int revision() { return state().revision; }

bool wantsDark(bool systemIsDark) {
  const int appearance = value(kAppearance);
  return appearance == 1 ? true : appearance == 2 ? false : systemIsDark;
}

int codeFontSize(bool touch) {
  const int size = value(kCodeFontSize);
  // An automatic size, stored as 0, becomes 14 for touch and 13 otherwise.
  return size > 0 ? size : touch ? 14 : 13;
}

int indentWidth() { return value(kIndentWidth) == 1 ? 2 : 4; }

float gameVolume() { return state().volume.load(); }

// Silent only while the application is inactive and the setting is on; both are read from atomics.
bool muteNow() {
  State& s = state();
  return !s.active.load() && s.mute.load();
}

bool pauseNow() {
  State& s = state();
  return !s.active.load() && s.pause.load();
}

bool reduceMotion() { return state().reduceMotion.load() != 0; }

void setActive(bool active) { state().active.exchange(uint8_t(active)); }
bool isActive() { return state().active.load() != 0; }

void setReduceMotion(bool on) { state().reduceMotion.exchange(uint8_t(on)); }

void setColourPickerAvailable(bool available) { state().colourPicker.exchange(uint8_t(available)); }

bool colourPickerAvailable() { return state().colourPicker.load() != 0; }

void setDevice(unsigned deviceClass, uint64_t memoryBytes) {
  State& s = state();
  s.deviceClass = deviceClass > 3 ? 0 : deviceClass;
  s.memoryBytes = memoryBytes;
  // Raised although no row changed, because the automatic history memory and its maximum depend on
  // the device.
  ++s.revision;
}

// Only stores the tags; applyLanguage has to run afterwards for them to take effect.
void setSystemLanguage(const char* tags) { state().systemLanguage = tags ? tags : ""; }

const char* systemLanguage() { return state().systemLanguage.c_str(); }

unsigned deviceClass() { return state().deviceClass; }

int autoHistoryMemory() {
  const MemoryBudget& b = budget();
  const uint64_t memory = state().memoryBytes;
  if (memory == 0) return b.fallback;
  // The device's share in whole megabytes: 8 GiB with divisor 128 gives 64. Starting at 32, the
  // loop doubles once to 64 and stops, as 128 would exceed the share. The start value is returned
  // even when the share is smaller.
  const uint64_t m = (memory / uint64_t(b.divisor)) >> 20;
  int mb = b.start;
  while (mb < b.cap && uint64_t(mb) * 2 <= m) mb *= 2;
  return mb;
}

int maxHistoryMemory() { return budget().maximum; }

int historyMemoryMB() {
  const int chosen = value(kHistoryMemory);
  // The row allows up to 1024, but the device may allow less: a stored 1024 reads as 256 for class
  // 3. The stored value itself is left alone.
  if (chosen > 0) return chosen < maxHistoryMemory() ? chosen : maxHistoryMemory();
  return autoHistoryMemory();
}

uint64_t historyMemoryBytes() { return uint64_t(historyMemoryMB()) << 20; }

// Steps along the doublings of 16. From 64, up gives 128 and down gives 32; from 100, which is no
// step itself, they give 128 and 64. Down never goes below 16, up never above the device's
// maximum.
int stepHistoryMemory(int current, int direction) {
  const int maximum = maxHistoryMemory();
  int v = 16;
  if (direction > 0) {
    while (v <= current && v < maximum) v *= 2;
    return v < maximum ? v : maximum;
  }
  while (v * 2 < current && v * 2 <= maximum) v *= 2;
  return v;
}

void applyLanguage() {
  const char* code = choiceName(kLanguage);
  const char* tags = *code ? code : systemLanguage();
  const int index = l10n_match_languages(tags);
  // With no match, or when the matched language is already in use, nothing changes and the
  // listener is not called.
  if (index < 0 || index == l10n_language_index()) return;
  l10n_set_language(unsigned(index));
  // Called after the switch, so the listener receives the new language's code.
  if (LanguageListener listener = state().languageListener) listener(l10n_language_code());
}

// There is one listener; a new one replaces it and null removes it.
void setLanguageListener(LanguageListener listener) { state().languageListener = listener; }

}  // namespace klu::settings
