// A map as the tilemap writer lays it out: 2 x 3 cells on "tiles.png", a
// tile, a tagged cell without one, a kind and a thing with properties. The
// reader's tests and the document's round trip share it.
#pragma once

#include <string_view>

inline constexpr std::string_view kTilemapWritten = R"({
  "cell" : [
    16,
    16
  ],
  "cells" : [
    {
      "c" : 1,
      "r" : 0,
      "tile" : [
        2,
        0
      ]
    },
    {
      "c" : 2,
      "r" : 1,
      "tag" : 3,
      "tile" : [
        -1,
        -1
      ]
    }
  ],
  "columns" : 3,
  "image" : "tiles.png",
  "kinds" : [
    {
      "frame" : 0,
      "name" : "coin",
      "sprite" : "coin.png"
    }
  ],
  "rows" : 2,
  "things" : [
    {
      "column" : 0,
      "name" : "coin",
      "props" : {
        "gold" : 5,
        "label" : "a\/b \u00e9 \ud83d\ude00",
        "open" : true,
        "door" : {"column" : 2, "row" : 4},
        "speed" : 1.5
      },
      "row" : 1
    }
  ],
  "version" : 1
})";
