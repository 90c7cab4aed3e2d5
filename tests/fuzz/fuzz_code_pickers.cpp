// The colour and tile literal readers over an arbitrary script: every line's
// parentheses read as colour and tile tuples, colours written back read as
// the same colour, constants and expressions stay within their bound, and
// the code view's chips, swatches and pickers keep the caret inside the text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "ui/code/code_view.h"
#include "ui/code/pickers/colour_literals.h"
#include "ui/code/pickers/paren_end.h"
#include "ui/code/pickers/tile_tuples.h"

// Checks the plain readers first, then visits each opening parenthesis with the parsers and a live
// view. Each visit ends with Escape, so the next one starts from the same script.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view script(reinterpret_cast<const char*>(data), size);
  std::vector<klu::code::ColourUse> uses;
  klu::code::collectColourUses(script, uses);
  for (const klu::code::ColourUse& use : uses)
    if (use.count == 0) abort();

  klu::code::CodeView view;
  view.attach(1, nullptr);
  view.setSize(400, 300);
  view.setFocused(true);
  view.setText(script);
  // Collected once for all tuples, which holds because a picker left by Escape must restore the
  // text.
  const klu::code::IntConstants constants = klu::code::collectIntConstants(view.buffer.lines);
  for (const auto& [name, value] : constants)
    if (value > klu::code::kIntExpressionLimit || value < -klu::code::kIntExpressionLimit) abort();
  const auto& lines = view.buffer.lines.lines();
  for (int32_t l = 0; l < int32_t(lines.size()); ++l) {
    const std::string& line = lines[size_t(l)];
    // The search resumes one character on, not after the closing parenthesis, so nested ones get a
    // turn: `f(g(1))` is read from columns 1 and 3.
    for (size_t at = line.find('('); at != std::string::npos; at = line.find('(', at + 1)) {
      const int end = klu::code::closingParenEnd(line, int(at));
      // `end` is one past the tuple, even when nothing closes it: for a line holding only `(`, 1
      // is the sole value accepted.
      if (end <= int(at) || size_t(end) > line.size()) abort();
      const std::string_view tuple = std::string_view(line).substr(at, size_t(end) - at);
      const klu::code::ColourTuple t = klu::code::parseColourTuple(tuple);
      if (t.ok && !t.empty) {
        // Colours are compared, not texts, since formatting may space the tuple differently. The
        // alpha text is passed along so it survives the trip.
        const klu::code::ColourTuple again = klu::code::parseColourTuple(klu::code::formatColourTuple(t.packed(), t.alphaText));
        if (!again.ok || !klu::code::sameColour(again.packed(), t.packed())) abort();
      }
      for (klu::code::TileKind kind : {klu::code::kTileRect, klu::code::kTileCell}) {
        const klu::code::TileTuple tile = klu::code::parseTileTuple(tuple, kind, constants);
        if (tile.ok && !tile.empty && tile.parts.size() != (kind == klu::code::kTileCell ? 2u : 4u)) abort();
      }
      // One past the parenthesis puts the caret inside the tuple, where the site lookup and the
      // picker look for a literal.
      view.buffer.moveCaret({l, int32_t(at) + 1}, false);
      klu::code::ColourSite site;
      if (view.colourSiteAt(view.buffer.caret, site) &&
          (site.start > site.end || site.start.line != site.end.line ||
           std::string_view(lines[size_t(site.start.line)]).substr(size_t(site.start.column)).substr(0, site.text.size()) != site.text))
        abort();
      // Kept before the picker opens, because the picks below write into the script.
      const std::string before = view.text();
      view.showPicker();
      view.frame(view.now + 0.016);
      if (view.buffer.lines.clampPosition(view.buffer.caret) != view.buffer.caret) abort();
      if (view.colourPicker.open) view.pickColourSwatch(0);
      if (view.tilePicker.open) view.selectTileCells(0, 0, 1, 1);
      // Read after the picks and before Escape closes anything. If no picker is open by now, the
      // texts aren't compared.
      const bool open = view.colourPicker.open || view.tilePicker.open;
      KLUEvent escape{};
      escape.type = klu::kEventKeyDown;
      escape.keyCode = klu::kKeyEscape;
      view.handleEvent(&escape);
      // Escape takes every write of a picker back.
      if (open && view.text() != before) abort();
      view.closeCompletions();
    }
  }
  return 0;
}
