// The Undo and Redo buttons' texts, named after the step they would take
// back or do again.
#include <string>

#include "support/fnv1a.h"
#include "support/l10n/l10n.h"
#include "ui/tilemap/tilemap_view.h"

namespace klu::tilemap {

namespace {

// One looked-up text, looked up again only after the language changed.
struct CachedText {
  const char* english;
  int generation = -1;
  // The pointer is kept, not the characters, so the looked-up text has to stay in place until the
  // generation number moves.
  const char* text = nullptr;
  const char* get() {
    const int g = int(l10n_generation());
    // The null test forces the first lookup whatever number the generation starts from.
    if (g != generation || !text) {
      text = l10n_text(english);
      generation = g;
    }
    return text;
  }
};

// Undo one, undo many, redo one, redo many, by step kind 1 to 15.
CachedText kLabels[15][4] = {
    {{"Undo Place Thing"}, {"Undo Place {count} Things"}, {"Redo Place Thing"}, {"Redo Place {count} Things"}},
    {{"Undo Replace Thing"}, {"Undo Replace {count} Things"}, {"Redo Replace Thing"}, {"Redo Replace {count} Things"}},
    {{"Undo Move Thing"}, {"Undo Move {count} Things"}, {"Redo Move Thing"}, {"Redo Move {count} Things"}},
    {{"Undo Remove Thing"}, {"Undo Remove {count} Things"}, {"Redo Remove Thing"}, {"Redo Remove {count} Things"}},
    {{"Undo Cut Thing"}, {"Undo Cut {count} Things"}, {"Redo Cut Thing"}, {"Redo Cut {count} Things"}},
    {{"Undo Paste Thing"}, {"Undo Paste {count} Things"}, {"Redo Paste Thing"}, {"Redo Paste {count} Things"}},
    {{"Undo Add Kind"}, {"Undo Add Kind"}, {"Redo Add Kind"}, {"Redo Add Kind"}},
    {{"Undo Rename Things"}, {"Undo Rename Things"}, {"Redo Rename Things"}, {"Redo Rename Things"}},
    {{"Undo Add Property “{key}”"}, {"Undo Add Property “{key}”"}, {"Redo Add Property “{key}”"},
     {"Redo Add Property “{key}”"}},
    {{"Undo Set “{key}”"}, {"Undo Set “{key}” on {count} Things"}, {"Redo Set “{key}”"},
     {"Redo Set “{key}” on {count} Things"}},
    {{"Undo Rename Property “{key}”"}, {"Undo Rename Property “{key}”"}, {"Redo Rename Property “{key}”"},
     {"Redo Rename Property “{key}”"}},
    {{"Undo Change Type of “{key}”"}, {"Undo Change Type of “{key}”"}, {"Redo Change Type of “{key}”"},
     {"Redo Change Type of “{key}”"}},
    {{"Undo Remove Property “{key}”"}, {"Undo Remove “{key}” from {count} Things"}, {"Redo Remove Property “{key}”"},
     {"Redo Remove “{key}” from {count} Things"}},
    {{"Undo Link “{key}”"}, {"Undo Link “{key}”"}, {"Redo Link “{key}”"}, {"Redo Link “{key}”"}},
    {{"Undo Unlink “{key}”"}, {"Undo Unlink “{key}”"}, {"Redo Unlink “{key}”"}, {"Redo Unlink “{key}”"}},
};
CachedText kUndo{"Undo"}, kRedo{"Redo"};

}  // namespace

// Asks the document for the top step of the chosen stack, picks one of the four texts in that
// kind's row and fills in the count and key.
std::string undoLabel(const TilemapView& view, bool redo) {
  uint8_t kind = 0;
  int32_t count = 0;
  std::string key;
  view.document.topStep(redo, &kind, &count, &key);
  // Kinds start at 1, so 0 and anything past the last row get the plain text, which keeps the
  // index below inside the table.
  if (kind == 0 || kind > 15) return redo ? kRedo.get() : kUndo.get();
  const bool many = uint32_t(count) > 1;
  // Columns 0 and 1 undo, 2 and 3 redo. Redoing kind 3 with a count of 5 reads kLabels[2][3],
  // “Redo Move {count} Things”.
  const char* text = kLabels[kind - 1][(redo ? 2 : 0) + (many ? 1 : 0)].get();
  // Both arguments go to every text, though some use one or none. The key argument points into the
  // local string, which must outlive the formatting.
  const L10nArg args[2] = {{"count", true, "", count}, {"key", false, key.c_str(), 0}};
  char buffer[200];
  l10n_format(buffer, sizeof buffer, text, args, 2);
  // Returning std::string copies the text out before the local buffer goes away.
  return buffer;
}

}  // namespace klu::tilemap
