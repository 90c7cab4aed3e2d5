// The frame record a shell reads once a frame from a view: its layers' draw
// lists, background, scroll, size, pointer shape and the requests it has
// pending (menu, text input, shell services). Part of the C interface: a C
// shell sees the draw commands only as an incomplete type, since the
// renderer that reads them is C++.
#pragma once

#include <stdint.h>

#ifdef __cplusplus
#include "ui/draw/command_buffer.h"
typedef klu::DrawCommand KLUDrawCommand;
#else
typedef struct KLUDrawCommand KLUDrawCommand;
#endif

// One row of a native menu request.
typedef struct MenuRow {
  int32_t value;   // handed back when chosen; 0 stands for a dismissed menu
  int16_t depth;   // n for rows inside the n-th nested submenu
  uint16_t flags;  // 1 enabled, 2 checked, 4 separator, 8 opens a submenu
  const char* label;
} MenuRow;

#ifdef __cplusplus
enum MenuRowFlag : uint16_t {
  kMenuRowEnabled = 1,
  kMenuRowChecked = 2,
  kMenuRowSeparator = 4,
  kMenuRowSubmenu = 8,
};
#endif

typedef struct KLULayerEntry {
  int32_t id;
  int32_t version;
  int32_t flags;  // 1: follows the timeline, 2: follows the vertical scroll, 4: redrawn every frame
  uint32_t commandCount;
  float rect[4];  // left, top, right, bottom
  const KLUDrawCommand* commands;
  const char* textPool;
  uint32_t textSize;
  float offsetX, offsetY;
  double originTick;  // the tick the layer's timeline anchors count from
} KLULayerEntry;

typedef struct KLUFrame {
  const KLULayerEntry* layers;
  uint32_t layerCount;
  int32_t pointerShape;  // 0 arrow, 1 hand, 2 text beam, 3 resize left-right, 4 up-down, 5 hand, 6 move, 7 cross
  uint32_t background;   // RGBA
  double contentScale;   // always 1.0
  float scrollX;         // always 0
  float scrollY;
  float width, height;
  uint32_t menuRequest;
  uint32_t menuRowCount;
  const MenuRow* menuRows;
  float menuX, menuY;
  uint32_t textInputRequest;
  float textInputRect[4];  // x, y, width, height
  const char* textInputText;
  const char* textInputLabel;
  int32_t textInputOption;
  uint32_t shellRequest;
  int32_t shellRequestKind;
  const char* shellRequestText;
  int32_t showsGame;
  int32_t gameValue;
  float gameRect[4];
  int32_t gameLayerIndex;
  uint32_t gameRequest;
  int32_t gameRequestValues[2];
  const char* gameRequestText;
  const char* shellRequestData;
  /* A place in a script the host is to show: a new id each time, the module
   * ("main" when none is named) and a 0-based line and column. */
  uint32_t sourceRequest;
  int32_t sourceLine;
  int32_t sourceColumn;
  const char* sourceModule;
  /* Where timeline-bound layers are: the tick at the timeline's left edge,
   * points per tick, and the timeline's left edge in points. */
  double scrollTick;
  double pointsPerTick;
  float timelineX;
} KLUFrame;

#ifdef __cplusplus
namespace klu {

constexpr int kLayerEveryFrame = 4;
// The renderer places a layer with this flag along the frame's timeline.
constexpr int kLayerFollowsTimeline = 1;
// The renderer shifts a layer with this flag by the frame's vertical scroll.
constexpr int kLayerFollowsScroll = 2;

}  // namespace klu
#endif
