/*
 * Turns the catalogue's JSON into Starter records and the codes in them into labels in the user's
 * language. parseStarters reads the root array and passes each element to readStarter, which
 * accepts or refuses it; findStarterIn then searches the result. The label functions go through
 * tables whose rows each have a cache slot of their own, kept for the life of the process.
 */
#include "ui/home/starters.h"

#include <cstring>

#include "support/fnv1a.h"
#include "support/json/json_reader.h"
#include "support/json/json_text.h"
#include "support/l10n/l10n.h"
#include "ui/home/json_members.h"

namespace klu::home {

namespace {

// Elements that are not strings are dropped and the rest close up, so a position in the result may
// differ from that in the JSON. Order and duplicates are kept.
std::vector<std::string> stringList(const JsonValue& object, const char* key) {
  std::vector<std::string> out;
  if (const JsonValue* v = typedMember(object, key, JsonValue::kArray))
    for (const JsonValue& item : v->items)
      if (item.type == JsonValue::kString) out.push_back(item.text);
  return out;
}

int32_t lineCount(const JsonValue& object) {
  const JsonValue* v = typedMember(object, "lines", JsonValue::kNumber);
  // NaN fails the first test; a count past what 32 bits hold is kept at the top.
  if (!v || !(v->number >= 0)) return 0;
  // The test comes before the cast because converting a double beyond the range of int32_t is
  // undefined; 12.9 becomes 12.
  return v->number >= 2147483647.0 ? 2147483647 : int32_t(v->number);
}

// False only for an element that is no object or has an empty id; the other fields are optional
// and do not cause a refusal.
bool readStarter(const JsonValue& item, Starter& s) {
  if (item.type != JsonValue::kObject) return false;
  s.id = stringMember(item, "id");
  if (s.id.empty()) return false;
  s.title = stringMember(item, "title");
  s.description = stringMember(item, "description");
  s.category = stringMember(item, "category");
  s.version = stringMember(item, "version");
  s.license = stringMember(item, "license");
  if (const JsonValue* covers = typedMember(item, "covers", JsonValue::kArray))
    if (!covers->items.empty() && covers->items[0].type == JsonValue::kObject)
      s.cover = stringMember(covers->items[0], "resourceName");
  s.verb = stringMember(item, "verb");
  s.controls = stringMember(item, "controls");
  s.guide = stringMember(item, "guide");
  s.counterpart = stringMember(item, "counterpart");
  s.runtime = stringMember(item, "runtime");
  // The assignment above has overwritten the struct's own default, so "both" is put back when the
  // catalogue names no runtime.
  if (s.runtime.empty()) s.runtime = "both";
  s.lines = lineCount(item);
  const JsonValue* goodFirst = typedMember(item, "goodFirst", JsonValue::kBool);
  s.goodFirst = goodFirst && goodFirst->boolean;
  s.mechanics = stringList(item, "mechanics");
  s.include = stringList(item, "include");
  s.guideSteps = stringList(item, "guideSteps");
  s.screens = stringList(item, "screens");
  // A starter with no pictures to draw (the blank one) asks for no art in any style.
  if (const JsonValue* art = typedMember(item, "art", JsonValue::kArray); art && !art->items.empty())
    s.art = toJsonText(*art);
  return true;
}

struct CodeLabel {
  const char* code;
  const char* label;  // English
};

constexpr CodeLabel kVerbs[] = {
    {"jump", "jump"},
    {"fire", "fire"},
    {"empty", "just main.py"},
    {"explore", "explore"},
    {"walk-catch", "walk and catch"},
    {"one-button", "one button"},
    {"bounce", "bounce"},
    {"push", "push"},
    {"tap-grow", "tap and grow"},
    {"tap-beat", "tap the beat"},
    {"swap", "swap"},
    {"draw-play", "draw and play"},
    {"aim-putt", "aim and putt"},
    {"build-defend", "build and defend"},
    {"plant-grow", "plant and grow"},
};

constexpr CodeLabel kControls[] = {
    {"touch", "Touch"},
    {"keys", "Keys"},
    {"one-button", "One button"},
};

// Both arrays share N, so a table and a cache of different lengths do not compile, and row i uses
// cache slot i. The English label serves as the lookup key, through its hash, and is also passed
// as the text.
template <size_t N>
std::string codeLabel(const CodeLabel (&table)[N], L10nCachedText (&cache)[N], const std::string& code) {
  for (size_t i = 0; i < N; ++i)
    if (code == table[i].code) return l10n_cached_lookup(cache[i], fnv1a64(table[i].label), table[i].label);
  return std::string();
}

L10nCachedText gVerbTexts[std::size(kVerbs)];
L10nCachedText gControlTexts[std::size(kControls)];
L10nCachedText gSimple, gGoodFirst;

}  // namespace

// Clearing first means a failed parse leaves no old records behind. It also ends the life of
// pointers findStarterIn gave into the same vector. An empty array is a success with no starters,
// and duplicate ids are all kept.
bool parseStarters(const char* text, size_t length, std::vector<Starter>& out) {
  out.clear();
  JsonValue root;
  if (!text || length == 0 || !parseJson(text, length, root) || root.type != JsonValue::kArray) return false;
  for (const JsonValue& item : root.items) {
    Starter s;
    if (readStarter(item, s)) out.push_back(std::move(s));
  }
  return true;
}

// The pointer leads into the vector, so it holds only until the vector is changed or destroyed.
const Starter* findStarterIn(const std::vector<Starter>& starters, const std::string& id) {
  for (const Starter& s : starters)
    if (s.id == id) return &s;
  return nullptr;
}

std::string starterTitle(const Starter& starter) {
  // The blank starter is known by its id, and its catalogue title is not used.
  if (starter.id == "StarterBlank") return l10n_cached_lookup(gSimple, fnv1a64("Simple"), "Simple");
  return l10n_text(starter.title.c_str());
}

std::string verbLabel(const std::string& verb) { return codeLabel(kVerbs, gVerbTexts, verb); }

std::string controlsLabel(const std::string& controls) { return codeLabel(kControls, gControlTexts, controls); }

std::string goodFirstLabel() { return l10n_cached_lookup(gGoodFirst, fnv1a64("Good first game"), "Good first game"); }

bool isOptionalMechanic(const std::string& id) {
  return id == "score" || id == "health" || id == "follow" || id == "screens";
}

}  // namespace klu::home
