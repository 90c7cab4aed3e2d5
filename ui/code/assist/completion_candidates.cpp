/*
 * Turns a completion context into a ranked list of items, scoring each possible name against the
 * typed prefix with matchScore. completionCandidates sends a member context to memberCandidates,
 * which goes through one API type, and a name context to nameCandidates. The latter first collects
 * small Match records that point back into the source tables, and builds full items only for the
 * best of them. Sources are added in a fixed order, engine names, definitions, keywords, then
 * builtins, and that order settles both duplicate labels and equal scores.
 */
#include "ui/code/assist/completion_candidates.h"

#include <algorithm>
#include <unordered_set>

#include "script/checker/checker_names.h"
#include "ui/code/api_catalogue.h"
#include "ui/code/assist/api_type_members.h"
#include "ui/code/code_texts.h"
#include "ui/code/name_matching.h"

namespace klu::code {

// An insertText ending in '(' starts a call as soon as the item is chosen. The array length is
// fixed in the header, so kEngineCompletionNames must change along with the rows: too many rows do
// not compile, and too few leave entries with a null name.
const EngineCompletionName engineCompletionNames[kEngineCompletionNames] = {
    {"world", kItemModule, "world", "The entities of the game: spawn, find and destroy them."},
    {"input", kItemModule, "input", "Keyboard, mouse, touches and gamepads."},
    {"screen", kItemModule, "screen", "The game's size in pixels."},
    {"time", kItemModule, "time", "The frame count and the time since the game started."},
    {"random", kItemModule, "random", "Random numbers."},
    {"render", kItemModule, "render", "Post effects: bloom, scanlines, curvature, vignette, aberration."},
    {"draw", kItemModule, "draw", "Immediate drawing, for one frame."},
    {"Entity", kItemType, "Entity", ""},
    {"Camera", kItemType, "Camera", ""},
    {"GridBody", kItemType, "GridBody", ""},
    {"GridMap", kItemType, "GridMap(", "A grid of tiles, from a tilemap or set in code."},
    {"Sprite", kItemType, "Sprite(", "An image, or a tile of one, from the project's assets."},
    {"Sound", kItemType, "Sound(", "A sound effect from the project's assets."},
    {"Music", kItemType, "Music(", "A music track from the project's assets."},
    {"Mesh", kItemType, "Mesh(", "Triangles or quads, flat or textured with an image."},
    {"Text", kItemType, "Text(", "A text label, to attach to an entity."},
    {"Color", kItemType, "Color(", "A colour from red, green, blue and alpha, 0 to 1 each."},
    {"Rect", kItemType, "Rect(", "A rectangle, to attach to an entity as its shape."},
    {"Triangle", kItemType, "Triangle(", "A triangle through three points, to attach to an entity as its shape."},
    {"Circle", kItemType, "Circle(", "A circle, to attach to an entity as its shape."},
    {"Line", kItemType, "Line(", "A straight line, to attach to an entity as its shape."},
    {"Polyline", kItemType, "Polyline(", "Connected segments, to attach to an entity as their shape."},
    {"True", kItemKeyword, "True", ""},
    {"False", kItemKeyword, "False", ""},
    {"None", kItemKeyword, "None", ""},
};

// True, False and None are not here but in the engine table, where they escape the penalty that
// nameCandidates puts on keywords.
const std::string_view completionKeywords[21] = {
    "def",  "if",   "elif", "else",   "for", "while", "return", "break", "continue", "pass", "import",
    "from", "as",   "with", "lambda", "and", "or",    "not",    "in",    "is",       "global",
};

// Only a selection to offer: nameCandidates leaves out a name that the script checker does not
// list as a builtin, and inserts the others with a '('.
const std::string_view completionBuiltins[20] = {
    "print", "len", "range", "int",       "float",  "str",    "list",     "dict", "abs",        "min",
    "max",   "round", "enumerate", "zip", "sorted", "reversed", "type",   "isinstance", "hasattr", "getattr",
};

namespace {

constexpr size_t kNameCandidates = 12;

// Fetched once, the first call safe against a race.
const std::unordered_set<std::string_view>& engineTypeNames() {
  // The set holds views and not copies, so the characters behind the returned list must live as
  // long as the program. The same goes for builtinNames.
  static const std::unordered_set<std::string_view> names = [] {
    const std::vector<std::string_view> list = kelto_script::engine_type_names();
    return std::unordered_set<std::string_view>(list.begin(), list.end());
  }();
  return names;
}

const std::unordered_set<std::string_view>& builtinNames() {
  static const std::unordered_set<std::string_view> names = [] {
    const std::vector<std::string_view> list = kelto_script::builtin_names();
    return std::unordered_set<std::string_view>(list.begin(), list.end());
  }();
  return names;
}

// A null or empty text gives an empty string without asking codeText for a translation.
std::string localisedDoc(const char* english) { return english && *english ? codeText(english) : std::string(); }

uint8_t itemKindOf(SymbolKind kind) {
  switch (kind) {
    case SymbolKind::Function: return kItemFunction;
    case SymbolKind::Component:
    case SymbolKind::Class: return kItemType;
    case SymbolKind::Module: return kItemModule;
    default: return kItemValue;
  }
}

// A match lowered by `penalty`; 0 for no match.
int lowered(int score, int penalty) { return score >= 1 ? score - penalty : 0; }

void sortByScore(std::vector<CompletionItem>& list) {
  // The stable sort keeps members of equal score in the order of the API type.
  std::stable_sort(list.begin(), list.end(),
                   [](const CompletionItem& a, const CompletionItem& b) { return a.score > b.score; });
}

// An unknown receiver type gives an empty list. Unlike bare names, members are not cut to a fixed
// number.
std::vector<CompletionItem> memberCandidates(const CompletionContext& context) {
  std::vector<CompletionItem> out;
  const ApiType* type = findApiType(context.receiverType);
  if (!type) return out;
  for (const ApiTypeMember& m : type->members) {
    const int score = matchScore(context.prefix, m.name);
    if (score <= 0) continue;
    CompletionItem item;
    item.label = m.name;
    item.insertText = m.insertText;
    item.kind = m.kind;
    item.detail = apiSignatureText(context.receiverType, m.name, m.kind);
    item.doc = localisedDoc(m.summary);
    item.score = score;
    out.push_back(std::move(item));
  }
  // With nothing typed there is nothing to rank by, so the members stay in the order of the API
  // type.
  if (!context.prefix.empty()) sortByScore(out);
  return out;
}

// A name that matched: its score, where it came from and its place there.
struct Match {
  int score;
  uint32_t order;  // of adding: equal scores keep it
  uint8_t source;
  // An index into the table that source names; it means nothing without it.
  uint32_t index;
};

enum : uint8_t { kFromEngine, kFromDefinition, kFromKeyword, kFromBuiltin };

std::vector<CompletionItem> nameCandidates(const CompletionContext& context,
                                           const std::vector<Definition>& definitions) {
  std::vector<Match> matches;
  std::unordered_set<std::string_view> labels;
  const std::string& prefix = context.prefix;
  // The first source to add a label keeps it.
  auto add = [&](std::string_view label, int score, uint8_t source, size_t index) {
    // The score is tested first, so a name that does not match never claims its label. The set
    // holds views into the tables and the definitions, which must stay unchanged while it is in
    // use.
    if (score > 0 && labels.insert(label).second)
      matches.push_back({score, uint32_t(matches.size()), source, uint32_t(index)});
  };
  for (size_t i = 0; i < kEngineCompletionNames; ++i) {
    const EngineCompletionName& e = engineCompletionNames[i];
    // The three constants are not engine types and skip the check; any other name is offered only
    // when the script checker knows it.
    if (e.kind == kItemKeyword || engineTypeNames().count(e.name)) add(e.name, matchScore(prefix, e.name), kFromEngine, i);
  }
  // The penalties rank the sources for equally good matches: a raw score of 200 counts 200 for an
  // engine name, 150 for a definition, 125 for a builtin and 100 for a keyword. A penalty can also
  // remove a weak match: a definition with a raw score of 50 falls to 0 and add drops it.
  for (size_t i = 0; i < definitions.size(); ++i)
    add(definitions[i].name, lowered(matchScore(prefix, definitions[i].name), 50), kFromDefinition, i);
  for (size_t i = 0; i < std::size(completionKeywords); ++i)
    add(completionKeywords[i], lowered(matchScore(prefix, completionKeywords[i]), 100), kFromKeyword, i);
  for (size_t i = 0; i < std::size(completionBuiltins); ++i)
    if (builtinNames().count(completionBuiltins[i]))
      add(completionBuiltins[i], lowered(matchScore(prefix, completionBuiltins[i]), 75), kFromBuiltin, i);
  // The best, highest first, equal scores in the order of adding; only they become items.
  const size_t kept = std::min(matches.size(), kNameCandidates);
  // partial_sort is not stable, so the comparison itself falls back on the order of adding. Only
  // the first kept places end up sorted, which is all that is read afterwards.
  std::partial_sort(matches.begin(), matches.begin() + std::ptrdiff_t(kept), matches.end(),
                    [](const Match& a, const Match& b) { return a.score != b.score ? a.score > b.score : a.order < b.order; });
  std::vector<CompletionItem> out(kept);
  for (size_t i = 0; i < kept; ++i) {
    const Match& m = matches[i];
    CompletionItem& item = out[i];
    item.score = m.score;
    // The source selects the table that index refers to, so a new source needs both its own case
    // here and its own add loop above.
    switch (m.source) {
      case kFromEngine: {
        const EngineCompletionName& e = engineCompletionNames[m.index];
        item.label = e.name;
        item.insertText = e.insertText;
        item.kind = e.kind;
        item.detail = apiSignatureText("", e.name, e.kind);
        item.doc = localisedDoc(e.doc);
        break;
      }
      case kFromDefinition: {
        const Definition& d = definitions[m.index];
        item.label = d.name;
        // A function of the script gets its '(' here, while a class or module is inserted as the
        // bare name. Definitions carry no signature or description.
        item.insertText = d.kind == SymbolKind::Function ? d.name + "(" : d.name;
        item.kind = itemKindOf(d.kind);
        break;
      }
      case kFromKeyword:
        item.label = item.insertText = std::string(completionKeywords[m.index]);
        item.kind = kItemKeyword;
        break;
      // The remaining source is kFromBuiltin.
      default:
        item.label = std::string(completionBuiltins[m.index]);
        item.insertText = item.label + "(";
        item.kind = kItemFunction;
        break;
    }
  }
  return out;
}

}  // namespace

std::string apiSignatureText(std::string_view module, const char* name, uint8_t itemKind) {
  // Modules, keywords and values have no signature to show, so they return before the catalogue is
  // searched.
  if (itemKind != kItemFunction && itemKind != kItemType) return {};
  ApiDoc doc;
  if (!findApiDoc(module, name, doc, false)) return {};
  return signatureText(doc, ~0u);
}

std::vector<CompletionItem> completionCandidates(const CompletionContext& context,
                                                 const std::vector<Definition>& definitions) {
  std::vector<CompletionItem> out;
  // A context of any other kind leaves the list empty.
  if (context.kind == CompletionContext::Kind::Member) out = memberCandidates(context);
  else if (context.kind == CompletionContext::Kind::Name) out = nameCandidates(context, definitions);
  // Only what is typed already is no offer.
  if (out.size() == 1 && out[0].label == context.prefix) out.clear();
  return out;
}

}  // namespace klu::code
