// The tile argument around a text position: a sprite's tile rectangle or a
// grid map's tile cell, with the picture it cuts and the grid map's tile size.
#include <cstdlib>

#include "ui/code/api_catalogue.h"
#include "ui/code/assist/call_arguments.h"
#include "ui/code/code_chars.h"
#include "ui/code/code_view.h"
#include "ui/code/pickers/paren_end.h"
#include "ui/code/receiver_type.h"

namespace klu::code {

namespace {

// "grid = GridMap(" for the receiver "grid": the position of that '('.
bool gridMapMadeOn(const std::string& line, const std::string& receiver, int& paren) {
  size_t i = 0;
  while (i < line.size() && isBlank(line[i])) ++i;
  if (line.compare(i, receiver.size(), receiver) != 0) return false;
  i += receiver.size();
  // The name has to end here, or the receiver "grid" would match a line that assigns "grid2".
  if (i < line.size() && isWordChar(line[i])) return false;
  while (i < line.size() && isBlank(line[i])) ++i;
  if (i >= line.size() || line[i] != '=' || (i + 1 < line.size() && line[i + 1] == '=')) return false;
  ++i;
  while (i < line.size() && isBlank(line[i])) ++i;
  if (line.compare(i, 8, "GridMap(") != 0) return false;
  // i stands on the 'G' and "GridMap" has seven characters, so i + 7 is the '('.
  paren = int(i + 7);
  return true;
}

// "level = world.spawn(..., map=GridMap(" for the receiver "level.map", the
// way the engine's examples make a map: the position of that '('.
bool gridMapSpawnedOn(const std::string& line, const std::string& receiver, int& paren) {
  // A receiver of four characters or fewer gives dot 0 and is refused, so the entity name is never
  // empty.
  const size_t dot = receiver.size() > 4 ? receiver.size() - 4 : 0;
  if (dot == 0 || receiver.compare(dot, 4, ".map") != 0) return false;
  const std::string entity = receiver.substr(0, dot);
  size_t i = 0;
  while (i < line.size() && isBlank(line[i])) ++i;
  if (line.compare(i, entity.size(), entity) != 0) return false;
  i += entity.size();
  if (i < line.size() && (isWordChar(line[i]) || line[i] == '.')) return false;
  while (i < line.size() && isBlank(line[i])) ++i;
  if (i >= line.size() || line[i] != '=' || (i + 1 < line.size() && line[i + 1] == '=')) return false;
  for (size_t at = line.find("map", i); at != std::string::npos; at = line.find("map", at + 1)) {
    // The search starts at the '=', so at - 1 is a valid index. The test skips "map" as the tail
    // of a longer name, such as "tilemap=", or as an attribute after a dot.
    if (isWordChar(line[at - 1]) || line[at - 1] == '.') continue;
    size_t j = at + 3;
    while (j < line.size() && isBlank(line[j])) ++j;
    if (j >= line.size() || line[j] != '=' || (j + 1 < line.size() && line[j + 1] == '=')) continue;
    ++j;
    while (j < line.size() && isBlank(line[j])) ++j;
    // A "map=" given something else does not end the search; a later one on the line may still
    // match.
    if (line.compare(j, 8, "GridMap(") != 0) continue;
    paren = int(j + 7);
    return true;
  }
  return false;
}

}  // namespace

// Works from the call around the position: finds the callee's type, looks up its documentation,
// maps the argument to a parameter and goes on only if that parameter takes a tile. It then reads
// the argument's text and the picture it refers to.
bool CodeView::tileArgumentAt(TextPos position, TileArgument& out) {
  const CodeContext context = contextAt(buffer, position);
  if (!context.inCall || context.inString) return false;
  std::string type;
  bool madeFound = false;
  TextPos made;
  if (!context.calleeObject.empty()) {
    const auto& lines = buffer.lines.lines();
    for (size_t i = 0; i < lines.size() && !madeFound; ++i) {
      int paren = 0;
      if (gridMapMadeOn(lines[i], context.calleeObject, paren)) {
        madeFound = true;
        made = {int32_t(i), paren};
      }
    }
    // Failing that, an entity spawned with its map made in the same line.
    for (size_t i = 0; i < lines.size() && !madeFound; ++i) {
      int paren = 0;
      if (gridMapSpawnedOn(lines[i], context.calleeObject, paren)) {
        madeFound = true;
        made = {int32_t(i), paren};
      }
    }
    // A line that makes the receiver settles the type as GridMap; receiverType is asked only when
    // no such line exists. A call without a receiver keeps the empty type.
    type = madeFound ? "GridMap" : receiverType(context.calleeObject);
  }
  ApiDoc doc;
  if (!findApiDoc(type, context.calleeName, doc, false)) return false;
  const int parameter = paramIndexForArgument(doc, unsigned(context.positionalIndex), context.keyword);
  if (parameter < 0) return false;
  const PickerKind kind = doc.params[size_t(parameter)].picker;
  if (kind != kPickerTileRect && kind != kPickerTileCell) return false;
  const std::vector<CallArgument> arguments = callArguments(buffer, context.openParen);
  const CallArgument* a = argumentForParameter(arguments, doc, parameter);
  if (!a) return false;
  TileArgument t;
  t.kind = kind == kPickerTileRect ? kTileRect : kTileCell;
  // For an argument not yet written, start equals end: text stays empty and the range is a bare
  // insertion point.
  t.valueStart = t.valueEnd = a->start;
  if (a->start != a->end) {
    const std::string& line = buffer.lines.lines()[size_t(a->start.line)];
    // The value must start with a tuple's '('; a name or a call in its place is refused.
    if (size_t(a->start.column) >= line.size() || line[size_t(a->start.column)] != '(') return false;
    // An unclosed tuple still gets an end here, after its last number, name or operator, so a
    // half-typed argument can be read and replaced.
    const int end = closingParenEnd(line, a->start.column);
    t.text = line.substr(size_t(a->start.column), size_t(end - a->start.column));
    t.valueEnd = {a->start.line, end};
  }
  // The tilemap lookup below and the sprite lookups callers make afterwards read this catalogue,
  // so it is refreshed first.
  assetCatalogue.refresh(session);
  if (t.kind == kTileRect) {
    // A tile rectangle cuts the image passed to the same call. A tile cell's picture comes instead
    // from the arguments of the GridMap call found above.
    for (size_t i = 0; i < doc.params.size(); ++i) {
      if (doc.params[i].picker != kPickerImage) continue;
      const CallArgument* image = argumentForParameter(arguments, doc, int(i));
      if (image && image->isString) t.asset = image->stringValue;
    }
    for (const CallArgument& argument : arguments) t.animationGiven = t.animationGiven || argument.keyword == "animation";
  } else if (madeFound) {
    for (const CallArgument& argument : callArguments(buffer, made)) {
      if (argument.keyword == "image" && argument.isString) {
        t.asset = argument.stringValue;
      } else if (argument.keyword == "tilemap" && argument.isString) {
        // Arguments apply in the order they are written, so a "size" after "tilemap" replaces the
        // map's cell width.
        if (const AssetCatalogue::Entry* map = assetCatalogue.find(AssetCatalogue::kTilemap, argument.stringValue)) {
          t.asset = map->tileset;
          t.tileSize = map->cellWidth;
        }
      } else if (argument.keyword == "size" && !argument.isString) {
        // atol reads a leading number and gives 0 for a name or a tuple. A tileSize of 0 means
        // unknown, and callers then fall back to the picture's grid.
        const long size = std::atol(argument.text.c_str());
        t.tileSize = size > 0 ? int32_t(size) : 0;
      }
    }
  }
  t.callParen = context.openParen;
  // Assigned only here, so a failed lookup leaves the caller's argument untouched.
  out = std::move(t);
  return true;
}

}  // namespace klu::code
