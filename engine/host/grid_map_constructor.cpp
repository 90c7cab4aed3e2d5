// The GridMap constructor: a map's cells and things, from a .tilemap file of
// the project and the call's keywords, written straight into the value.
#include <cstring>
#include <vector>

#include "engine/host/engine_host.h"
#include "engine/host/host_values.h"
#include "engine/host/thing_bytes.h"
#include "engine/host/value_objects.h"
#include "support/tilemap_file.h"

namespace kelto_script {

namespace {

// Copies every form a property can take (text, number, flag, pair) whatever its type; map_props
// later picks one by type, and uses 'whole' to choose between int and float.
MapThing thing_of(const klu::tilemap::TilemapFileThing& t) {
  MapThing thing;
  thing.name = t.kind;
  thing.row = t.row;
  thing.column = t.column;
  for (const klu::tilemap::TilemapFileProperty& p : t.props) {
    MapProperty property;
    property.name = p.key;
    property.type = p.type;
    property.text = p.text;
    property.number = p.number;
    property.whole = p.integer;
    property.flag = p.yes;
    property.pair[0] = p.linkRow;
    property.pair[1] = p.linkColumn;
    thing.properties.push_back(std::move(property));
  }
  return thing;
}

}  // namespace

// Both failures only warn and return false, and make_grid_map then goes on as if no file had been
// named.
bool EngineHost::load_tilemap(std::string_view name, klu::tilemap::TilemapFile& file) {
  std::vector<uint8_t> bytes;
  if (!services_ || !services_->read_file(std::string(name).append(".tilemap"), bytes)) {
    warn(std::string("tilemap '").append(name) + "' does not exist");
    return false;
  }
  // The scanner points into 'bytes', which must stay unchanged until parsing is done.
  klu::JsonScanner scanner{reinterpret_cast<const char*>(bytes.data()),
                           reinterpret_cast<const char*>(bytes.data() + bytes.size())};
  file = klu::tilemap::parseTilemapFile(scanner);
  if (!file.refusal.empty()) {
    // The warning needs the refusal text, so it comes before the reset, which drops whatever was
    // parsed up to the refusal.
    warn(std::string("tilemap '").append(name) + "' cannot be used: " + file.refusal);
    file = klu::tilemap::TilemapFile{};
    return false;
  }
  return true;
}

// Writes the header, then 4 bytes per cell row by row, then, only if there are things, a 4-byte
// count and their bytes. The file is applied first so that keywords can override it. A missing
// tilemap or image does not stop the construction; only a failed new_value_object does.
bool EngineHost::make_grid_map(std::string_view name, const VM::CallArgs& args, Value* out,
                               std::string* message) {
  GridMapHeader header;
  klu::tilemap::TilemapFile file;
  bool loaded = false;
  if (const Value* tilemap = keyword_value(args, "tilemap")) {
    const std::string_view map_name = str_text(*tilemap);
    loaded = load_tilemap(map_name, file);
    if (loaded) {
      header.rows = static_cast<uint16_t>(file.rows);
      header.columns = static_cast<uint16_t>(file.columns);
      header.cellWidth = file.cellWidth;
      header.cellHeight = file.cellHeight;
      if (!file.image.empty()) {
        // The tileset is named by its picture's stem; written with its
        // ".png", it names the same picture.
        std::string_view stem = file.image;
        // "tiles.png" becomes "tiles"; a bare ".png" is left whole so that the stem is never cut
        // down to nothing.
        if (stem.size() > 4 && stem.ends_with(".png")) stem.remove_suffix(4);
        header.imageId = find_image(stem, nullptr, nullptr);
        if (header.imageId == 0)
          warn(std::string("tilemap '").append(map_name) + "' references missing image '" + file.image + "'");
      }
    }
  }
  // Taken before rows= and columns= replace the file's dimensions.
  const uint64_t loaded_cells = uint64_t{header.rows} * header.columns;
  // Keeps the low 16 bits of an int, so 65537 becomes 1; anything that is not an int gives 0.
  const auto cut16 = [](const Value* v) { return v && v->is_int() ? static_cast<uint16_t>(v->as_int()) : uint16_t{0}; };
  if (const Value* rows = keyword_value(args, "rows")) header.rows = cut16(rows);
  if (const Value* columns = keyword_value(args, "columns")) header.columns = cut16(columns);
  // Only the products are compared. A 4 by 6 file opened with rows=6 and columns=4 has 24 cells
  // either way, so its contents stay at their own rows and columns, and 'inside' drops those
  // beyond the new shape.
  const uint64_t cells = uint64_t{header.rows} * header.columns;
  // A map of another size than the file's keeps nothing of the file.
  if (cells != loaded_cells) {
    file.cells.clear();
    file.things.clear();
  }
  float size[2];
  // Anything that does not give exactly two numbers leaves the cell size as it was. Fractions are
  // dropped, so 16.9 becomes 16.
  if (const Value* s = keyword_value(args, "size"); s && floats_from_value(*s, size, 2) == 2) {
    header.cellWidth = static_cast<int16_t>(static_cast<uint16_t>(truncated_int32(size[0])));
    header.cellHeight = static_cast<int16_t>(static_cast<uint16_t>(truncated_int32(size[1])));
  }
  if (const Value* image = keyword_value(args, "image")) header.imageId = find_image(str_text(*image), nullptr, nullptr);
  if (const Value* wrap = keyword_value(args, "wrap_x")) header.wrapX = truth(*wrap) ? 1 : 0;
  if (const Value* wrap = keyword_value(args, "wrap_y")) header.wrapY = truth(*wrap) ? 1 : 0;
  const auto inside = [&](int32_t row, int32_t column) {
    return row >= 0 && column >= 0 && row < header.rows && column < header.columns;
  };
  // Things are serialized before the value is allocated, because their byte length is part of its
  // size.
  std::vector<uint8_t> things;
  uint32_t thing_count = 0;
  for (const klu::tilemap::TilemapFileThing& t : file.things) {
    if (!inside(t.row, t.column)) continue;
    append_thing(things, thing_of(t));
    ++thing_count;
  }
  // A map of 2 rows and 3 columns has 24 bytes of cells. Without things the value ends there, with
  // no count of zero after it.
  const uint64_t cells_end = sizeof header + 4 * cells;
  const uint64_t bytes = cells_end + (thing_count ? 4 + things.size() : 0);
  unsigned char* data = new_value_object(name, bytes, out, message);
  if (!data) return false;
  std::memcpy(data, &header, sizeof header);
  // Cells the file does not list are not written here; if it lists one twice, the later entry
  // wins.
  for (const klu::tilemap::TilemapFileCell& c : file.cells) {
    if (!inside(c.row, c.column)) continue;
    const MapCell cell{1, c.tag, static_cast<uint8_t>(c.tileRow), static_cast<uint8_t>(c.tileColumn)};
    // With 10 columns, row 2 and column 3 is cell 23, 92 bytes past the header. The fixed 4 needs
    // MapCell to stay 4 bytes long. The product is taken in 64 bits so that large maps do not
    // overflow it.
    std::memcpy(data + sizeof header + 4 * (uint64_t{static_cast<uint16_t>(c.row)} * header.columns + c.column),
                &cell, sizeof cell);
  }
  if (thing_count) {
    std::memcpy(data + cells_end, &thing_count, sizeof thing_count);
    std::memcpy(data + cells_end + 4, things.data(), things.size());
  }
  return true;
}

}  // namespace kelto_script
