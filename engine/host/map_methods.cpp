// The methods of an entity's tile map: its things and their properties,
// reading and painting cells, and whether a box touches a tagged tile.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/host/call_reading.h"
#include "script/builtins/number_ops.h"
#include "engine/host/engine_host.h"
#include "script/vm/heap/heap_objects.h"

namespace kelto_script {

namespace {

// An int argument clamped to 32 bits; -1 when absent or not an int.
int32_t cell_arg(const NativeCall& call, uint32_t position, std::string_view keyword) {
  const Value* v = call_arg(call, position, keyword);
  return v ? clamped_int32(*v, -1) : -1;
}

// The position or first keyword is tried before the second keyword, and the fallback applies only
// when neither is there.
float number_arg_or(const NativeCall& call, uint32_t position, std::string_view keyword,
                    std::string_view second, float fallback) {
  const Value* v = call_arg(call, position, keyword);
  if (!v && !second.empty()) v = call.args.find_keyword(second);
  return v ? number_as_float32(*v) : fallback;
}

// The cells of one axis that a box from `low` to `high` (in pixels) covers,
// clamped to what can matter: without wrapping the map's own cells, with
// wrapping at most one round of them. Wrapped positions are visited in the
// same order as the unclamped walk would first reach them.
struct CellSpan {
  // The default count of 0 is the empty span, for which the loops in map_hit do not run.
  int64_t first = 0;
  int64_t count = 0;
};

// Both ends are inclusive pixels. With 16-pixel cells, 8 to 23 covers cells 0 and 1, so first is 0
// and count is 2.
CellSpan cell_span(float low, float high, uint16_t cell, uint16_t cells, bool wrap) {
  CellSpan span;
  // NaN has to be caught here, since converting it to an integer below would be undefined.
  if (std::isnan(low) || std::isnan(high)) return span;
  // Far beyond any map of 65535 cells, and exact in a double.
  constexpr double kFar = 1099511627776.0;
  // The clamp comes before the cast because a float can be far larger than an int64_t holds.
  const auto pixel = [&](float v) { return static_cast<int64_t>(std::clamp<double>(std::trunc(v), -kFar, kFar)); };
  // A cell size of 0 counts as 1 pixel, which avoids a division by zero.
  const int64_t size = cell == 0 ? 1 : cell;
  int64_t first = pixel(low) / size;
  int64_t last = pixel(high) / size;
  // A box without width can end before it begins: x=16 and w=0 gives pixels 16 to 15, cells 1 to
  // 0, and so an empty span.
  if (last < first || cells == 0) return span;
  if (!wrap) {
    first = std::max<int64_t>(first, 0);
    last = std::min<int64_t>(last, cells - 1);
    if (last < first) return span;
    return {first, last - first + 1};
  }
  // 'first' may lie outside the map here, and wrapped() brings each position back in. On a map of
  // 10 cells, positions 8 to 25 are cut to 10 visits: 8, 9, then 0 to 7.
  return {first, std::min<int64_t>(last - first + 1, cells)};
}

int64_t wrapped(int64_t at, uint16_t cells, bool wrap) {
  if (!wrap || cells == 0) return at;
  // The remainder of a negative number is negative in C++, hence the added 'cells': for 10 cells,
  // -3 gives 7. The outer remainder brings positive positions back in range, so 12 gives 2.
  return (cells + at % cells) % cells;
}

}  // namespace

CallOutcome EngineHost::run_map_method(std::string_view name, const NativeIds& ids, const NativeCall& call,
                                       Value* out, std::string* message) {
  // The map is looked up before the name, so on an entity without one even an unknown method name
  // is refused with this message instead of being passed on.
  GridMapComponent* found = site_component(world_.gridMaps(), ids);
  if (!found) return call_refused(message, "entity has no map");
  GridMapComponent& map = *found;
  *out = Value{};
  // Stays true for "hit", which has no way to fail.
  bool ok = true;
  if (name == "things") ok = map_things(map, out, message);
  else if (name == "props") ok = map_props(map, call, out, message);
  else if (name == "set") ok = map_set(map, call, message);
  else if (name == "get") ok = map_get(map, call, out, message);
  else if (name == "hit") *out = Value::from_bool(map_hit(map, call));
  else return CallOutcome::passed_on;
  return ok ? CallOutcome::succeeded : CallOutcome::failed;
}

// Gives a list of (name, row, column) tuples in the map's own order. *out is set only once the
// list is complete, so a failed call leaves the default Value there.
bool EngineHost::map_things(const GridMapComponent& map, Value* out, std::string* message) {
  ListObject* list = vm_ ? vm_->new_list_object(static_cast<uint32_t>(map.things.size()), false) : nullptr;
  if (!list) return call_failed(message, kFrameBudgetExhausted);
  for (const MapThing& thing : map.things) {
    TupleObject* tuple = vm_->new_tuple_object(3, false);
    Value name;
    if (!tuple || !make_str(thing.name, &name)) return call_failed(message, kFrameBudgetExhausted);
    tuple->items()[0] = name;
    tuple->items()[1] = Value::from_int(thing.row);
    tuple->items()[2] = Value::from_int(thing.column);
    if (!vm_->list_append(list, Value::from_object(tuple))) return call_failed(message, kFrameBudgetExhausted);
  }
  *out = Value::from_object(list);
  return true;
}

bool EngineHost::map_props(const GridMapComponent& map, const NativeCall& call, Value* out, std::string* message) {
  const int32_t row = cell_arg(call, 0, "row");
  const int32_t column = cell_arg(call, 1, "column");
  const MapThing* thing = nullptr;
  // If several things share a cell, the first in the map's order supplies the properties. If none
  // is there, the script gets an empty dict, not an error.
  for (const MapThing& t : map.things)
    if (t.row == row && t.column == column) {
      thing = &t;
      break;
    }
  const uint32_t count = thing ? static_cast<uint32_t>(thing->properties.size()) : 0;
  DictObject* dict = vm_ ? vm_->new_dict_object(std::max<uint32_t>(count, 4), false) : nullptr;
  if (!dict) return call_failed(message, kFrameBudgetExhausted);
  for (uint32_t i = 0; i < count; ++i) {
    const MapProperty& p = thing->properties[i];
    Value key;
    Value value;
    // 'made' gathers the success of the key and the value, and is tested once after the switch,
    // before the pair goes into the dict.
    bool made = make_str(p.name, &key);
    switch (p.type) {
      case kMapPropertyString:
        made = made && make_str(p.text, &value);
        break;
      case kMapPropertyNumber:
        // A whole number becomes an int only below 9e15, which is under 2^53, where a double still
        // holds every integer exactly. So a whole 3 reads as 3, while a whole 1e16 stays a float.
        value = p.whole && std::fabs(p.number) < 9e15 ? Value::from_int(static_cast<int64_t>(p.number))
                                                      : Value::from_float(p.number);
        break;
      case kMapPropertyBool:
        value = Value::from_bool(p.flag != 0);
        break;
      // Every remaining type is read as a pair of ints and becomes a 2-tuple.
      default: {
        TupleObject* pair = vm_->new_tuple_object(2, false);
        made = made && pair;
        if (pair) {
          pair->items()[0] = Value::from_int(p.pair[0]);
          pair->items()[1] = Value::from_int(p.pair[1]);
          value = Value::from_object(pair);
        }
      }
    }
    if (!made || !vm_->dict_set(dict, key, value)) return call_failed(message, kFrameBudgetExhausted);
  }
  *out = Value::from_object(dict);
  return true;
}

// Row and column are read from keywords only. All refusals come before the first write, so a
// failed call leaves the cell as it was.
bool EngineHost::map_set(GridMapComponent& map, const NativeCall& call, std::string* message) {
  const Value* row_value = call.args.find_keyword("row");
  const Value* column_value = call.args.find_keyword("column");
  if (!row_value || !column_value) return call_failed(message, "map.set needs row= and column=");
  const int32_t row = clamped_int32(*row_value, 0);
  const int32_t column = clamped_int32(*column_value, 0);
  if (row < 0 || row >= map.rows || column < 0 || column >= map.columns)
    return call_failed(message, "map.set is outside the map");
  const size_t at = static_cast<size_t>(row) * map.columns + static_cast<size_t>(column);
  // Tested against the vector itself as well, because its length is stored apart from rows and
  // columns.
  if (at >= map.cells.size()) return call_failed(message, "map.set is outside the map");
  MapCell& cell = map.cells[at];
  if (const Value* tile = call.args.find_keyword("tile")) {
    float xy[2];
    // A tile is given column first, unlike the row-first order of cells: tile=(3, 1) means tile
    // column 3, tile row 1. With fewer than two numbers the old tile stays.
    if (floats_from_value(*tile, xy, 2) >= 2) {
      // Only the low byte is kept, so -1 is stored as 255, which map_get reports as no tile.
      cell.tileColumn = static_cast<uint8_t>(saturated_int32(xy[0]));
      cell.tileRow = static_cast<uint8_t>(saturated_int32(xy[1]));
    }
  }
  const auto low_byte = [](const Value& v) { return static_cast<uint8_t>(v.is_int() ? v.as_int() : 0); };
  if (const Value* tag = call.args.find_keyword("tag")) cell.tag = low_byte(*tag);
  const Value* type = call.args.find_keyword("type");
  // A missing tag or tile keeps the old one, but a missing type sets 1. Painting just a tag
  // therefore also makes an empty cell count as filled; emptying one takes type=0.
  cell.type = type ? low_byte(*type) : 1;
  return true;
}

bool EngineHost::map_get(const GridMapComponent& map, const NativeCall& call, Value* out, std::string* message) {
  const int32_t row = cell_arg(call, 0, "row");
  const int32_t column = cell_arg(call, 1, "column");
  TupleObject* result = vm_ ? vm_->new_tuple_object(2, false) : nullptr;
  if (!result) return call_failed(message, kFrameBudgetExhausted);
  // The answer starts as (-1, 0), no tile and tag 0, and that is what a position outside the map
  // gets.
  result->items()[0] = Value::from_int(-1);
  result->items()[1] = Value::from_int(0);
  // For a negative row or column this index is meaningless; it is used only after the range tests
  // below have passed.
  const size_t at = static_cast<size_t>(row) * map.columns + static_cast<size_t>(column);
  if (row >= 0 && row < map.rows && column >= 0 && column < map.columns && at < map.cells.size()) {
    const MapCell& cell = map.cells[at];
    // The tag is reported even for a cell of type 0 or one without a tile.
    result->items()[1] = Value::from_int(cell.tag);
    if (cell.type != 0 && cell.tileColumn != 255 && cell.tileRow != 255) {
      TupleObject* tile = vm_->new_tuple_object(2, false);
      if (!tile) return call_failed(message, kFrameBudgetExhausted);
      tile->items()[0] = Value::from_int(cell.tileColumn);
      tile->items()[1] = Value::from_int(cell.tileRow);
      result->items()[0] = Value::from_object(tile);
    }
  }
  *out = Value::from_object(result);
  return true;
}

bool EngineHost::map_hit(const GridMapComponent& map, const NativeCall& call) {
  const float x = number_arg_or(call, 0, "x", {}, 0);
  const float y = number_arg_or(call, 1, "y", {}, 0);
  // Width and height default to 1, so a call with just x and y tests a single pixel.
  const float w = number_arg_or(call, 2, "w", "width", 1);
  const float h = number_arg_or(call, 3, "h", "height", 1);
  int32_t tag = -1;
  // A fifth positional argument wins over tag=. A negative tag, or one that is not an int, matches
  // any tag.
  if (call.args.count >= 5) tag = clamped_int32(call.args.positional[4], -1);
  else if (const Value* t = call.args.find_keyword("tag")) tag = clamped_int32(*t, -1);
  // The 1 is taken off because cell_span includes its upper end: x=16 and w=16 covers pixels 16 to
  // 31, which is cell 1 alone in a 16-pixel grid, without touching cell 2.
  const CellSpan columns = cell_span(x, x + w - 1.0f, map.tileWidth, map.columns, map.wrapX != 0);
  const CellSpan rows = cell_span(y, y + h - 1.0f, map.tileHeight, map.rows, map.wrapY != 0);
  for (int64_t r = rows.first; r < rows.first + rows.count; ++r) {
    const int64_t row = wrapped(r, map.rows, map.wrapY != 0);
    if (row < 0 || row >= map.rows) continue;
    for (int64_t c = columns.first; c < columns.first + columns.count; ++c) {
      const int64_t column = wrapped(c, map.columns, map.wrapX != 0);
      if (column < 0 || column >= map.columns) continue;
      const size_t at = static_cast<size_t>(row) * map.columns + static_cast<size_t>(column);
      if (at >= map.cells.size()) continue;
      const MapCell& cell = map.cells[at];
      // Cells of type 0 never count, whatever their tag. The first match ends the search.
      if (cell.type != 0 && (tag < 0 || tag == cell.tag)) return true;
    }
  }
  return false;
}

}  // namespace kelto_script
