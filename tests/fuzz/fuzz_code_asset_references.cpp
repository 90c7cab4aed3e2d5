// The check of asset names over an arbitrary script, against a small
// project (a sprite sheet with animations, a sound bank, a font, a
// tilemap): every finding lies inside the text, a misspelt name's on its
// literal on one line, and each becomes exactly one warning.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "project/catalogue/asset_catalogue.h"
#include "project/session/session.h"
#include "ui/code/assets/asset_references.h"
#include "ui/code/text_buffer.h"

namespace {

std::vector<uint8_t> bytesOf(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

const AssetCatalogue& catalogue() {
  static klu::game::Session session;
  static AssetCatalogue assets;
  static const bool made = [] {
    session.putFile("hero.png", bytesOf("not a picture"));
    session.putFile("hero.meta.json", bytesOf(R"({"gridSize":16,"animations":[{"name":"run","fps":8,"tiles":[0,1]}]})"));
    session.putFile("sfx.soundbank", bytesOf("bank"));
    session.putFile("sfx/coin.wav", bytesOf("RIFF"));
    session.putFile("pixel.font.json", bytesOf(R"({"size":8})"));
    session.putFile("level.tilemap", bytesOf(R"({"image":"hero"})"));
    assets.refresh(&session);
    return true;
  }();
  (void)made;
  return assets;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string script(reinterpret_cast<const char*>(data), size);
  klu::code::TextBuffer buffer;
  buffer.setText(script);
  const klu::code::TextLines& lines = buffer.lines;
  const std::vector<klu::code::AssetReferenceFinding> found = klu::code::findAssetReferences(buffer, catalogue());
  for (size_t i = 0; i < found.size(); ++i) {
    const klu::code::AssetReferenceFinding& f = found[i];
    const bool ordered = f.start.line < f.end.line || (f.start.line == f.end.line && f.start.column < f.end.column);
    if (!ordered || f.start.line < 0 || f.end.line >= lines.lineCount() || f.start.column < 0) abort();
    if (size_t(f.end.column) > lines.lines()[size_t(f.end.line)].size()) abort();
    if (f.kind != klu::code::kFindingTileAndAnimation) {
      // A name's finding covers its literal on one line, quotes included.
      const std::string& line = lines.lines()[size_t(f.start.line)];
      if (f.end.line != f.start.line || f.end.column < f.start.column + 2 || f.name.empty()) abort();
      const char quote = line[size_t(f.start.column)];
      if ((quote != '"' && quote != '\'') || line[size_t(f.end.column) - 1] != quote) abort();
    }
    if (i > 0 && (found[i - 1].start.line > f.start.line ||
                  (found[i - 1].start.line == f.start.line && found[i - 1].start.column > f.start.column)))
      abort();
  }
  const std::vector<klu::code::ScriptProblem> problems = klu::code::assetReferenceProblems(buffer, catalogue());
  if (problems.size() != found.size()) abort();
  for (const klu::code::ScriptProblem& p : problems)
    if (p.isError || (p.code != -511 && p.code != -510 && p.code != -509)) abort();
  return 0;
}
