/*
 * Decides whether a person counts as too young for an account, from two stored statements and a
 * region held in one state under one mutex. The region picks a consent age from a table, and each
 * statement carries the age it was made against, so a later region change re-evaluates it instead
 * of discarding it. Changes move a revision counter, and the state can be written to text and
 * parsed back. Functions ending in Locked expect the caller to hold the mutex already.
 */
#include "ui/account/age_signals.h"

#include <cstring>
#include <mutex>

namespace {

struct ConsentRow {
  char alpha2[3];
  char alpha3[4];
  int age;
};

constexpr ConsentRow kConsentAges[] = {
    {"AT", "AUT", 14}, {"BE", "BEL", 13}, {"BG", "BGR", 14}, {"CY", "CYP", 14}, {"CZ", "CZE", 15},
    {"DE", "DEU", 16}, {"DK", "DNK", 13}, {"EE", "EST", 13}, {"ES", "ESP", 14}, {"FI", "FIN", 13},
    {"FR", "FRA", 15}, {"GR", "GRC", 15}, {"HR", "HRV", 16}, {"HU", "HUN", 16}, {"IE", "IRL", 16},
    {"IS", "ISL", 13}, {"IT", "ITA", 14}, {"LI", "LIE", 16}, {"LT", "LTU", 14}, {"LU", "LUX", 16},
    {"LV", "LVA", 13}, {"MT", "MLT", 13}, {"NL", "NLD", 16}, {"NO", "NOR", 13}, {"PL", "POL", 16},
    {"PT", "PRT", 13}, {"RO", "ROU", 16}, {"SE", "SWE", 13}, {"SI", "SVN", 15}, {"SK", "SVK", 16},
};

constexpr int kNoRegionAge = 16;
constexpr int kUnlistedAge = 13;
constexpr unsigned char kSignalApple = 1;

struct AgeState {
  AgeStatement box;
  AgeStatement signal;
  unsigned char source;
  char region[4];
  int revision;
};

AgeState state{{0, 0}, {0, 0}, 0, {0}, 1};
std::mutex stateLock;

bool isAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Someone younger than s.age is surely younger than any consent age at or above it. "younger@13"
// therefore still counts where consent is 16, but "younger@16" does not where it is 13, since that
// person may be 14.
bool saysYoungerThan(const AgeStatement& s, int consentAge) { return s.verdict == 1 && s.age <= consentAge; }

// Call with stateLock held. The mutex is not recursive, so this calls age_consent_for, which takes
// no lock, rather than age_consent_age, which would.
bool blockedLocked() {
  const int consent = age_consent_for(state.region);
  return saysYoungerThan(state.box, consent) || saysYoungerThan(state.signal, consent);
}

// Needs a normalized region: at most three letters, so the cleared fourth byte stays as
// terminator.
void setRegionLocked(const std::string& region) {
  std::memset(state.region, 0, sizeof state.region);
  std::memcpy(state.region, region.data(), region.size());
}

void age_append_part(std::string& text, const std::string& part) {
  if (!text.empty()) text += ';';
  text += part;
}

std::string age_statement_text(const AgeStatement& s) {
  return std::string(s.verdict == 2 ? "over" : "younger") + "@" + std::to_string(s.age);
}

AgeState age_parse_state(const char* text) {
  AgeState parsed{{0, 0}, {0, 0}, 0, {0}, 0};
  if (!text) return parsed;
  const std::string all = text;
  size_t start = 0;
  // The bound includes all.size() so that empty text and a trailing ';' end cleanly: the last part
  // sets start past the size. Parts without '=' and unknown keys are skipped, and a repeated key
  // overwrites the earlier value.
  while (start <= all.size()) {
    size_t end = all.find(';', start);
    if (end == std::string::npos) end = all.size();
    const std::string part = all.substr(start, end - start);
    start = end + 1;
    const size_t equals = part.find('=');
    if (equals == std::string::npos) continue;
    const std::string key = part.substr(0, equals), value = part.substr(equals + 1);
    if (key == "box") {
      parsed.box = age_parse_statement(value);
    } else if (key == "signal") {
      // Only a value prefixed "apple:" is parsed; another prefix clears the signal. The source is
      // then set only if the statement itself was valid, so the two fields agree.
      parsed.signal = value.rfind("apple:", 0) == 0 ? age_parse_statement(value.substr(6)) : AgeStatement{0, 0};
      parsed.source = parsed.signal.verdict != 0 ? kSignalApple : 0;
    } else if (key == "country") {
      const std::string region = age_normalize_region(value.c_str());
      std::memset(parsed.region, 0, sizeof parsed.region);
      std::memcpy(parsed.region, region.data(), region.size());
    }
  }
  return parsed;
}

}  // namespace

std::string age_normalize_region(const char* code) {
  if (!code) return std::string();
  const size_t length = std::strlen(code);
  if (length != 2 && length != 3) return std::string();
  std::string region;
  for (size_t i = 0; i < length; ++i) {
    if (!isAsciiLetter(code[i])) return std::string();
    region += char(code[i] >= 'a' ? code[i] - 'a' + 'A' : code[i]);
  }
  // A listed three-letter code becomes its two-letter form, so "deu" and "DE" give the same
  // region. An unlisted one such as "USA" passes through and later gets the unlisted age.
  if (length == 3) {
    for (const ConsentRow& row : kConsentAges)
      if (region == row.alpha3) return row.alpha2;
  }
  return region;
}

int age_consent_for(const std::string& region) {
  const std::string code = age_normalize_region(region.c_str());
  if (code.empty()) return kNoRegionAge;
  for (const ConsentRow& row : kConsentAges)
    if (code == row.alpha2) return row.age;
  return kUnlistedAge;
}

void age_set_region(const char* code) {
  const std::string region = age_normalize_region(code);
  std::lock_guard<std::mutex> lock(stateLock);
  // Setting the same region again leaves the revision alone. A code that cannot be normalized is
  // stored as an empty region, which raises the consent age to 16.
  if (region == state.region) return;
  setRegionLocked(region);
  ++state.revision;
}

std::string age_region() {
  std::lock_guard<std::mutex> lock(stateLock);
  return state.region;
}

int age_consent_age() {
  std::lock_guard<std::mutex> lock(stateLock);
  return age_consent_for(state.region);
}

bool age_declare(bool over) {
  std::lock_guard<std::mutex> lock(stateLock);
  const int consent = age_consent_for(state.region);
  // The check comes before the write, so once "younger" is recorded a later "over" cannot replace
  // it while it still applies. A first "younger" is stored even though the call returns false.
  if (blockedLocked()) return false;
  // The statement keeps the consent age in force now: ticking the box in DE stores "over@16".
  const AgeStatement box{over ? 2 : 1, consent};
  if (box.verdict != state.box.verdict || box.age != state.box.age) {
    state.box = box;
    ++state.revision;
  }
  return over;
}

bool age_blocked() {
  std::lock_guard<std::mutex> lock(stateLock);
  return blockedLocked();
}

int age_revision() {
  std::lock_guard<std::mutex> lock(stateLock);
  return state.revision;
}

std::string age_state_text() {
  std::lock_guard<std::mutex> lock(stateLock);
  std::string text;
  if (state.box.verdict != 0) age_append_part(text, "box=" + age_statement_text(state.box));
  if (state.source == kSignalApple && state.signal.verdict != 0)
    age_append_part(text, "signal=apple:" + age_statement_text(state.signal));
  if (state.region[0]) age_append_part(text, std::string("country=") + state.region);
  return text;
}

void age_restore(const char* text) {
  // Parsing touches only a local value, so the lock is held just for the copy. Null text yields an
  // empty state, which replaces the current one.
  const AgeState parsed = age_parse_state(text);
  std::lock_guard<std::mutex> lock(stateLock);
  state.box = parsed.box;
  state.signal = parsed.signal;
  state.source = parsed.source;
  std::memcpy(state.region, parsed.region, sizeof state.region);
  ++state.revision;
}

void age_reset() {
  std::lock_guard<std::mutex> lock(stateLock);
  state.box = {0, 0};
  state.signal = {0, 0};
  state.source = 0;
  std::memset(state.region, 0, sizeof state.region);
  ++state.revision;
}

AgeStatement age_parse_statement(const std::string& text) {
  const size_t at = text.find('@');
  if (at == std::string::npos || at + 1 == text.size()) return {0, 0};
  const std::string word = text.substr(0, at), number = text.substr(at + 1);
  const int verdict = word == "over" ? 2 : word == "younger" ? 1 : 0;
  // Two digits at most, which also rules out overflow below; "over@016" is rejected.
  if (verdict == 0 || number.size() > 2) return {0, 0};
  int age = 0;
  for (const char c : number) {
    if (c < '0' || c > '9') return {0, 0};
    age = age * 10 + (c - '0');
  }
  if (age < 1 || age > 99) return {0, 0};
  return {verdict, age};
}
