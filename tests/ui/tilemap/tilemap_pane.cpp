/*
 * Drives a real tilemap view without a window: it builds a map and a striking tileset in memory,
 * hands both to the view and turns cell, tile and key positions into event records. Positions are
 * worked out from the view's current zoom, origin and tileset rectangle, so a frame has to have
 * laid the pane out first; the constructor and the loading each end with one. Tests then read the
 * result from the view, its document or a text picture of the cells.
 */
#include "tests/ui/tilemap/tilemap_pane.h"

#include <string>

#include "project/app_settings/app_settings.h"
#include "support/picture/png_image.h"

namespace klu::tilemap::testing {

std::vector<uint8_t> tilesetPng(int columns, int rows) {
  const int w = columns * 16, h = rows * 16;
  std::vector<uint32_t> pixels(size_t(w) * size_t(h));
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const uint32_t tile = uint32_t((y / 16) * columns + x / 16);
      const bool edge = x % 16 == 0 || y % 16 == 0;
      // Packed as red, green, blue, alpha from the top byte. Tile 5 gives red 40 + 185 = 225,
      // green 200 - 115 = 85 and blue 305 - 256 = 49. From tile 9 on the green difference wraps
      // below zero, which unsigned arithmetic and the remainder by 256 turn into a valid byte.
      pixels[size_t(y) * size_t(w) + size_t(x)] =
          edge ? 0x202020FFu : ((40 + tile * 37) % 256) << 24 | ((200 - tile * 23) % 256) << 16 | ((tile * 61) % 256) << 8 | 0xFF;
    }
  }
  return encodePng(pixels.data(), w, h);
}

MapPane::MapPane(float width, float height, bool touch, bool dark) {
  // Set before the view is attached, so its first frame does not depend on a value left by an
  // earlier test.
  settings::set(settings::kPixelGrid, 0);
  view.attach(8, nullptr);
  view.setSystemDark(dark);
  view.setTouch(touch);
  view.setSize(width, height);
  frame();
}

void MapPane::load(int rows, int columns, int tc, int tr) {
  TilemapDocument map;
  map.reset(rows, columns, 16);
  map.image = "tiles";
  // The map goes through its JSON text, so it enters the view by the loading path. The picture
  // follows once the map that names "tiles" is in place.
  const std::string text = map.toJson();
  view.loadText(text.data(), unsigned(text.size()));
  const std::vector<uint8_t> png = tilesetPng(tc, tr);
  view.setTilesetPicture(png.data(), int(png.size()));
  frame();
}

KLUEvent MapPane::atCell(int32_t type, int row, int column, uint32_t modifiers) const {
  KLUEvent e{};
  e.type = type;
  e.modifiers = modifiers;
  const float cw = view.zoom * float(view.document.cellWidth), ch = view.zoom * float(view.document.cellHeight);
  // The half cell aims at the centre: at zoom 2 with 16-pixel cells, column 3 lies 3.5 * 32 = 112
  // to the right of the origin. Cells beyond the map give points beyond it.
  e.x = view.originX + (float(column) + 0.5f) * cw;
  e.y = view.originY + (float(row) + 0.5f) * ch;
  e.clickCount = 1;
  return e;
}

bool MapPane::sendCell(int32_t type, int row, int column, uint32_t modifiers) {
  const KLUEvent e = atCell(type, row, column, modifiers);
  return view.handleEvent(&e);
}

void MapPane::drag(const std::vector<std::pair<int, int>>& cells) {
  for (size_t i = 0; i < cells.size(); ++i) {
    sendCell(i == 0 ? kEventPointerDown : kEventPointerDrag, cells[i].first, cells[i].second);
  }
  // The release repeats the last cell, so the list must hold at least one; a single cell makes a
  // click.
  sendCell(kEventPointerUp, cells.back().first, cells.back().second);
}

bool MapPane::sendTile(int32_t type, int tileColumn, int tileRow) {
  KLUEvent e{};
  e.type = type;
  const float side = 16 * view.tilesetScale;
  e.x = view.tilesetRect.left + (float(tileColumn) + 0.5f) * side;
  e.y = view.tilesetRect.top + (float(tileRow) + 0.5f) * side;
  e.clickCount = 1;
  return view.handleEvent(&e);
}

bool MapPane::key(int32_t keyCode, int character, uint32_t modifiers) {
  KLUEvent e{};
  e.type = kEventKeyDown;
  e.keyCode = keyCode;
  e.character = character;
  e.modifiers = modifiers;
  return view.handleEvent(&e);
}

const KLUFrame* MapPane::frame() {
  // Each call moves the clock on by a sixtieth of a second, so no two frames share a time.
  clock += 1.0 / 60;
  return view.frame(clock);
}

std::string MapPane::cells() const {
  const TilemapDocument& d = view.document;
  std::string out;
  for (int r = 0; r < d.rows; ++r) {
    if (r) out += "/";
    for (int c = 0; c < d.columns; ++c) {
      const TilemapCell& cell = d.cellAt(r, c);
      if (c) out += " ";
      // A cell that is present but has a negative tile column also prints as ".".
      out += cell.present && cell.tileColumn >= 0
                 ? std::to_string(cell.tileColumn) + "," + std::to_string(cell.tileRow)
                 : std::string(".");
    }
  }
  return out;
}

}  // namespace klu::tilemap::testing
