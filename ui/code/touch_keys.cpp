/*
 * Builds the list of keys for touch input, with their alternates and their localised labels and
 * names, and hands it out as a plain array. Fixed rows are turned into TouchKey values and held in
 * one static table behind a mutex. The table is rebuilt when the localisation generation has
 * changed, so the pointer a caller gets is good only until a call that finds a new one. Keys point
 * into the table's own alternates, which is why these are filled completely before being linked.
 */
#include "ui/code/touch_keys.h"

#include <mutex>
#include <vector>

#include "support/l10n/l10n.h"
#include "ui/code/code_texts.h"

namespace klu::code {

namespace {

struct KeyRow {
  int32_t kind;
  const char* label;
  const char* text;
  const char* closeText;
  const char* name;  // null: the label; localised unless the key types its label
};

// Each key, then its alternates after the key itself.
struct KeySpec {
  KeyRow key;
  std::vector<KeyRow> more;
};

// The key shows what it types; with a null name, keyOf uses the label as the name too.
KeyRow insertKey(const char* t) { return {kKeyInsert, t, t, "", nullptr}; }

std::vector<KeySpec> keySpecs() {
  return {
      {{kKeyTrackpad, "Caret", "", "", "Caret"}, {}},
      {{kKeyLineStart, "|\xE2\x97\x80\xEF\xB8\x8E", "", "", "Start of Line"}, {}},
      {{kKeyWordBack, "\xE2\x97\x80\xEF\xB8\x8E\xE2\x97\x80\xEF\xB8\x8E", "", "", "Previous Word"}, {}},
      {{kKeyWordForward, "\xE2\x96\xB6\xEF\xB8\x8E\xE2\x96\xB6\xEF\xB8\x8E", "", "", "Next Word"}, {}},
      {{kKeyLineEnd, "\xE2\x96\xB6\xEF\xB8\x8E|", "", "", "End of Line"}, {}},
      {{kKeySelect, "Select", "", "", "Select"}, {}},
      {{kKeyIndent, "\xE2\x87\xA5 Tab", "", "", "Indent"}, {{kKeyOutdent, "\xE2\x87\xA4", "", "", "Outdent"}}},
      {{kKeyPair, "( )", "(", ")", "Parentheses"}, {}},
      {insertKey(")"), {}},
      {{kKeyPair, "[ ]", "[", "]", "Brackets"}, {}},
      {insertKey("]"), {}},
      {{kKeyPair, "{ }", "{", "}", "Braces"}, {}},
      {insertKey("}"), {}},
      {insertKey(":"), {insertKey(";")}},
      {insertKey("="), {insertKey("=="), insertKey("!=")}},
      {insertKey("+"), {insertKey("+=")}},
      {insertKey("-"), {insertKey("-=")}},
      {insertKey("*"), {insertKey("**")}},
      {insertKey("/"), {insertKey("//")}},
      {insertKey("<"), {insertKey("<=")}},
      {insertKey(">"), {insertKey(">=")}},
      {insertKey("!"), {insertKey("!=")}},
      {{kKeyPair, "\" \"", "\"", "\"", "Quotes"}, {{kKeyPair, "\"\"\"", "\"\"\"", "\"\"\"", "Triple Quotes"}}},
      {{kKeyPair, "' '", "'", "'", "Single Quotes"}, {}},
      {insertKey(","), {}},
      {insertKey("."), {}},
      {insertKey("_"), {}},
      {insertKey("#"), {}},
      {insertKey("%"), {}},
      {insertKey("@"), {}},
      {{kKeyUndo, "\xE2\x86\xB6", "", "", "Undo"}, {}},
      {{kKeyRedo, "\xE2\x86\xB7", "", "", "Redo"}, {}},
      {{kKeyCut, "Cut", "", "", "Cut"}, {}},
      {{kKeyCopy, "Copy", "", "", "Copy"}, {}},
      {{kKeyPaste, "Paste", "", "", "Paste"}, {}},
  };
}

// Labels that are words of the interface rather than text the key types.
bool localisedLabel(const char* label) {
  // Compared with the labels in keySpecs byte for byte: a label changed there but not here is no
  // longer localised.
  for (const char* l : {"\xE2\x87\xA5 Tab", "Select", "Cut", "Copy", "Paste", "Caret"})
    if (std::string_view(l) == label) return true;
  return false;
}

TouchKey keyOf(const KeyRow& r) {
  TouchKey k;
  k.kind = r.kind;
  k.label = localisedLabel(r.label) ? codeText(r.label) : r.label;
  k.text = r.text;
  k.closeText = r.closeText;
  k.name = r.name ? codeText(r.name) : r.label;
  return k;
}

// alternates[i] belongs to keys[i] and is empty for a key without any.
struct Table {
  int generation = -1;
  std::vector<TouchKey> keys;
  std::vector<std::vector<TouchKey>> alternates;
};

}  // namespace

const TouchKey* touchKeys(uint32_t* count) {
  static Table table;
  static std::mutex mutex;
  std::lock_guard<std::mutex> lock(mutex);
  if (table.generation != l10n_generation()) {
    table.generation = l10n_generation();
    std::vector<KeySpec> specs = keySpecs();
    table.keys.clear();
    table.alternates.assign(specs.size(), {});
    for (size_t i = 0; i < specs.size(); ++i) {
      table.keys.push_back(keyOf(specs[i].key));
      if (specs[i].more.empty()) continue;
      // The key itself comes first, so = offers =, == and != in that order.
      table.alternates[i].push_back(table.keys.back());
      for (const KeyRow& r : specs[i].more) table.alternates[i].push_back(keyOf(r));
    }
    // A second pass, because adding to a vector can move its storage; the pointers are taken once
    // nothing more is added.
    for (size_t i = 0; i < specs.size(); ++i) {
      if (table.alternates[i].empty()) continue;
      table.keys[i].alternates = table.alternates[i].data();
      table.keys[i].alternateCount = uint32_t(table.alternates[i].size());
      // This entry was copied before its key was linked, so it needs the same pointer and count.
      table.alternates[i][0].alternates = table.keys[i].alternates;
      table.alternates[i][0].alternateCount = table.keys[i].alternateCount;
    }
  }
  if (count) *count = uint32_t(table.keys.size());
  return table.keys.data();
}

}  // namespace klu::code
