// The icons' drawings, one table per icon, in the icon's own units: the UI
// icons in a 16-unit box, the symbols in an 18-unit box, the preset glyphs
// around their centre.
#include "ui/icons/icon_angles.h"
#include "ui/icons/icon_shape.h"

namespace klu {

namespace {

// These builders fill IconOp by position, so their argument order must follow the meaning that
// IconOpKind gives to a to e for each operation. They only record data; nothing is drawn here.
constexpr IconOp line(float x0, float y0, float x1, float y1, float width) { return {kOpLine, x0, y0, x1, y1, width}; }
constexpr IconOp rect(float x0, float y0, float x1, float y1, float radius) { return {kOpRect, x0, y0, x1, y1, radius}; }
constexpr IconOp outline(float x0, float y0, float x1, float y1, float radius) {
  return {kOpOutline, x0, y0, x1, y1, radius};
}
// The radius goes in c for discs and rings, whereas rectangles and outlines keep theirs in e.
constexpr IconOp disc(float cx, float cy, float r) { return {kOpDisc, cx, cy, r}; }
constexpr IconOp ring(float cx, float cy, float r) { return {kOpRing, cx, cy, r}; }
constexpr IconOp wedge(float x0, float y0, float x1, float y1) { return {kOpWedge, x0, y0, x1, y1}; }
constexpr IconOp triangle(float x0, float y0, float x1, float y1) { return {kOpTriangle, x0, y0, x1, y1}; }
// There is no x to give: the pen's arc is centred on x = 8. The angles are radians clockwise from
// straight up.
constexpr IconOp arc(float cy, float r, float from, float to, float width) { return {kOpArc, cy, r, from, to, width}; }
// Centred on x = 9 by the pen, which also fixes the stroke at 1.6, so the op carries no width.
constexpr IconOp arcAround(float cy, float r, float from, float to) { return {kOpArcAround, cy, r, from, to}; }
// The number of points comes from the array's length: 8 floats make 4 points and so 3 lines. An
// odd last value would be dropped by the division. The op keeps a pointer and no copy, so the
// array must outlive it, as the constants at namespace scope here do.
template <unsigned N>
constexpr IconOp polyline(const float (&points)[N], float width) {
  return {kOpPolyline, float(N / 2), width, 0, 0, 0, points};
}
// Skips the radius, leaving the corners square, and stores its own colour in the op.
constexpr IconOp fixedRect(float x0, float y0, float x1, float y1, uint32_t colour) {
  return {kOpRectFixed, x0, y0, x1, y1, 0, nullptr, colour};
}

// Takes the count from the array, so strokes can be added to an icon without updating a number
// elsewhere. Like polyline, it points at the array rather than copying it.
template <unsigned N>
constexpr IconShape shape(const IconOp (&ops)[N]) {
  return {ops, N};
}
// Fills an index that has no drawing, so that the kinds after it keep their positions.
constexpr IconShape kNone = {nullptr, 0};

// UI icons, 16 units.
constexpr IconOp kRun[] = {wedge(3, 2, 13.5f, 14)};
constexpr IconOp kStop[] = {rect(3, 3, 13, 13, 2)};
// Both strokes lie on the diagonal x + y = 16, so the thin tip continues the thick body in a
// straight line.
constexpr IconOp kPencil[] = {line(4.5f, 11.5f, 12, 4, 2.6f), line(2.5f, 13.5f, 4, 12, 1.2f)};
// The block is a single short stroke, 5 units wide, slanting at 45 degrees above a ground line.
constexpr IconOp kEraser[] = {line(6, 9, 10.5f, 4.5f, 5), line(3, 13.5f, 13, 13.5f, 1.3f)};
constexpr IconOp kFill[] = {disc(8, 10, 4),           line(5.2f, 7, 10.8f, 7, 0.5f), line(5.5f, 6.5f, 10.5f, 6.5f, 0.5f),
                            line(5.9f, 6, 10.1f, 6, 0.5f), line(6.3f, 5.5f, 9.7f, 5.5f, 0.5f), line(6.6f, 5, 9.4f, 5, 0.5f),
                            line(6.9f, 4.5f, 9.1f, 4.5f, 0.5f), line(7.2f, 4, 8.8f, 4, 0.5f), line(7.4f, 3.5f, 8.6f, 3.5f, 0.5f),
                            line(7.6f, 3, 8.4f, 3, 0.5f),  line(7.8f, 2.5f, 8.2f, 2.5f, 0.5f)};
constexpr IconOp kLine[] = {line(3, 13, 13, 3, 1.5f)};
constexpr IconOp kRectangle[] = {outline(2.5f, 3.5f, 13.5f, 12.5f, 1.5f)};
constexpr IconOp kCircle[] = {ring(8, 8, 5.5f)};
// The stroke's upper end is about 2.1 units from the disc's centre, inside its radius of 2.3, so
// the two join.
constexpr IconOp kEyedropper[] = {line(3, 13, 10, 6, 1.5f), disc(11.5f, 4.5f, 2.3f)};
// Three dashes to a side, each 2 units long with gaps of 2.5: 2.5 to 4.5, 7 to 9 and 11.5 to 13.5.
// The outer dashes of neighbouring sides meet, which keeps the corners closed.
constexpr IconOp kSelect[] = {
    line(2.5f, 2.5f, 4.5f, 2.5f, 1.2f),   line(7, 2.5f, 9, 2.5f, 1.2f),       line(11.5f, 2.5f, 13.5f, 2.5f, 1.2f),
    line(2.5f, 13.5f, 4.5f, 13.5f, 1.2f), line(7, 13.5f, 9, 13.5f, 1.2f),     line(11.5f, 13.5f, 13.5f, 13.5f, 1.2f),
    line(2.5f, 2.5f, 2.5f, 4.5f, 1.2f),   line(2.5f, 7, 2.5f, 9, 1.2f),       line(2.5f, 11.5f, 2.5f, 13.5f, 1.2f),
    line(13.5f, 2.5f, 13.5f, 4.5f, 1.2f), line(13.5f, 7, 13.5f, 9, 1.2f),     line(13.5f, 11.5f, 13.5f, 13.5f, 1.2f)};
// The middle point of each head is its tip and matches an end of the cross in kMove, such as (8,
// 2) for up. Move the two together.
constexpr float kMoveUp[] = {6, 4, 8, 2, 10, 4}, kMoveDown[] = {6, 12, 8, 14, 10, 12};
constexpr float kMoveLeft[] = {4, 6, 2, 8, 4, 10}, kMoveRight[] = {12, 6, 14, 8, 12, 10};
constexpr IconOp kMove[] = {line(8, 2, 8, 14, 1.3f),      line(2, 8, 14, 8, 1.3f),       polyline(kMoveUp, 1.3f),
                            polyline(kMoveDown, 1.3f),    polyline(kMoveLeft, 1.3f),     polyline(kMoveRight, 1.3f)};
// The eight teeth run from the outer ring's radius, 4.6, out to 6.8. On the diagonals these are
// multiplied by 0.7071: 4.6 gives 3.25, hence 8 + 3.25 = 11.25, and 6.8 gives 4.81, hence 12.81. A
// new ring radius needs new numbers for every tooth.
constexpr IconOp kSettings[] = {ring(8, 8, 2.3f),
                                ring(8, 8, 4.6f),
                                line(8, 3.4f, 8, 1.2f, 1.6f),
                                line(11.25f, 4.75f, 12.81f, 3.19f, 1.6f),
                                line(12.6f, 8, 14.8f, 8, 1.6f),
                                line(11.25f, 11.25f, 12.81f, 12.81f, 1.6f),
                                line(8, 12.6f, 8, 14.8f, 1.6f),
                                line(4.75f, 11.25f, 3.19f, 12.81f, 1.6f),
                                line(3.4f, 8, 1.2f, 8, 1.6f),
                                line(4.75f, 4.75f, 3.19f, 3.19f, 1.6f)};
constexpr IconOp kClose[] = {line(4, 4, 12, 12, 1.5f), line(12, 4, 4, 12, 1.5f)};
constexpr IconOp kAdd[] = {line(8, 3, 8, 13, 1.5f), line(3, 8, 13, 8, 1.5f)};
// The inner lines cut the 11-unit frame into thirds: 2.5 + 11 / 3 = 6.17 and 2.5 + 22 / 3 = 9.83.
constexpr IconOp kGrid[] = {outline(2.5f, 2.5f, 13.5f, 13.5f, 1),   line(6.17f, 2.5f, 6.17f, 13.5f, 1),
                            line(9.83f, 2.5f, 9.83f, 13.5f, 1),     line(2.5f, 6.17f, 13.5f, 6.17f, 1),
                            line(2.5f, 9.83f, 13.5f, 9.83f, 1)};
// The handle starts on the ring's edge, which the diagonal meets at 7 + 4.5 × 0.7071 = 10.18.
constexpr IconOp kSearch[] = {ring(7, 7, 4.5f), line(10.2f, 10.2f, 13.8f, 13.8f, 1.7f)};
constexpr IconOp kMore[] = {ring(8, 8, 6.5f), disc(5, 8, 0.9f), disc(8, 8, 0.9f), disc(11, 8, 0.9f)};
constexpr float kDonePoints[] = {3, 8.5f, 6.5f, 12, 13, 4};
constexpr IconOp kDone[] = {polyline(kDonePoints, 1.7f)};
// The first point is repeated at the end because a polyline does not close itself; without it the
// triangle would lack its left side.
constexpr float kWarningPoints[] = {8, 2, 14.5f, 13.5f, 1.5f, 13.5f, 8, 2};
constexpr IconOp kWarning[] = {polyline(kWarningPoints, 1.4f), line(8, 6, 8, 10, 1.5f), disc(8, 12, 0.8f)};
constexpr IconOp kInfo[] = {ring(8, 8, 6.5f), line(8, 7, 8, 11.5f, 1.5f), disc(8, 4.8f, 0.9f)};
constexpr IconOp kError[] = {ring(8, 8, 6.5f), line(5.5f, 5.5f, 10.5f, 10.5f, 1.5f), line(10.5f, 5.5f, 5.5f, 10.5f, 1.5f)};
// A smaller tick than kDonePoints: it stays within 4 units of the centre and so clear of the ring
// at 6.5.
constexpr float kSuccessCheck[] = {5, 8.2f, 7.2f, 10.4f, 11, 5.8f};
constexpr IconOp kSuccess[] = {ring(8, 8, 6.5f), polyline(kSuccessCheck, 1.5f)};
// The middle point is the tip. It lies just past the arc's end, which at 6.0 radians is about
// (6.6, 3.2), so the head points clockwise along the sweep. Changing the arc's end angle or radius
// means moving these points too.
constexpr float kRestartHead[] = {5.2f, 1.2f, 7.4f, 3.1f, 5.4f, 5.2f};
constexpr IconOp kRestart[] = {arc(8, 5, 1.0f, 6.0f, 1.5f), polyline(kRestartHead, 1.5f)};
constexpr IconOp kLayers[] = {outline(2.5f, 2.5f, 13.5f, 7, 1.5f), line(2.5f, 10, 13.5f, 10, 1.3f),
                              line(2.5f, 13, 13.5f, 13, 1.3f)};
// Eight points give seven lines, the last returning to the first point; the step from (7.5, 5.5)
// to (6, 3.5) forms the tab.
constexpr float kFolder[] = {1.5f, 4.5f, 1.5f, 13, 14.5f, 13, 14.5f, 5.5f, 7.5f, 5.5f, 6, 3.5f, 3, 3.5f, 1.5f, 4.5f};
constexpr IconOp kFiles[] = {polyline(kFolder, 1.3f)};
constexpr IconOp kFile[] = {outline(3.5f, 1.5f, 12.5f, 14.5f, 1.5f), line(5.5f, 6, 10.5f, 6, 1.2f),
                            line(5.5f, 9, 10.5f, 9, 1.2f)};
// The two pages share the edge x = 8, which reads as the spine of an open book.
constexpr IconOp kHelp[] = {outline(1.5f, 3, 8, 13, 1), outline(8, 3, 14.5f, 13, 1)};
constexpr IconOp kPause[] = {rect(3.5f, 3, 6.5f, 13, 1), rect(9.5f, 3, 12.5f, 13, 1)};
// Mirror images about x = 8: 12 becomes 4 and 7 becomes 9. The bars of the two frame icons mirror
// in the same way, 3.5 to 12.5.
constexpr float kChevronBack[] = {12, 3, 7, 8, 12, 13}, kChevronOn[] = {4, 3, 9, 8, 4, 13};
constexpr IconOp kPreviousFrame[] = {line(3.5f, 3, 3.5f, 13, 1.6f), polyline(kChevronBack, 1.6f)};
constexpr IconOp kNextFrame[] = {line(12.5f, 3, 12.5f, 13, 1.6f), polyline(kChevronOn, 1.6f)};
// The right chevron is the down chevron with x and y swapped, so (8, 10.5) becomes (10.5, 8).
constexpr float kChevronDownPoints[] = {4, 6, 8, 10.5f, 12, 6}, kChevronRightPoints[] = {6, 4, 10.5f, 8, 6, 12};
constexpr IconOp kShowMenu[] = {polyline(kChevronDownPoints, 1.6f)};
constexpr IconOp kExpand[] = {polyline(kChevronRightPoints, 1.6f)};
constexpr IconOp kPreview[] = {outline(1.5f, 3, 14.5f, 13, 1.5f), wedge(6.5f, 5.5f, 10.5f, 10.5f)};
constexpr IconOp kConsole[] = {line(2.5f, 4, 13.5f, 4, 1.5f), line(2.5f, 8, 9.5f, 8, 1.5f), line(2.5f, 12, 11.5f, 12, 1.5f)};
constexpr IconOp kTime[] = {ring(8, 8, 6.5f), line(8, 8, 8, 4, 1.5f), line(8, 8, 11, 9.5f, 1.5f)};
// The second and third rows start 3 units further in than the first, which shows them as its
// children.
constexpr IconOp kOutliner[] = {disc(3, 4, 1),  line(5.5f, 4, 13.5f, 4, 1.3f),  disc(6, 8, 1),
                                line(8.5f, 8, 13.5f, 8, 1.3f), disc(6, 12, 1), line(8.5f, 12, 13.5f, 12, 1.3f)};
constexpr IconOp kInspector[] = {line(2, 5, 14, 5, 1.3f), disc(5, 5, 1.8f), line(2, 11, 14, 11, 1.3f),
                                 disc(10.5f, 11, 1.8f)};
constexpr IconOp kKeys[] = {outline(1.5f, 4, 14.5f, 12, 1.5f), disc(4.5f, 7, 0.8f), disc(8, 7, 0.8f),
                            disc(11.5f, 7, 0.8f), line(5, 9.8f, 11, 9.8f, 1.3f)};
constexpr IconOp kTouch[] = {ring(8, 8, 6.5f), ring(8, 8, 4), disc(8, 8, 1.5f)};
constexpr IconOp kOneButton[] = {ring(8, 8, 6.5f), disc(8, 8, 3.5f)};
// The rod with three plus-shaped sparks, the largest at (12, 3). Kind 10 in drawEditorIcon is a
// similar drawing with strokes of its own, so a change here does not reach it.
constexpr IconOp kWand[] = {line(3, 13, 10, 6, 1.6f),          line(12, 1.5f, 12, 4.5f, 1.2f), line(10.5f, 3, 13.5f, 3, 1.2f),
                            line(13.5f, 7, 13.5f, 9, 1.1f),    line(12.5f, 8, 14.5f, 8, 1.1f), line(6, 2.5f, 6, 4.5f, 1.1f),
                            line(5, 3.5f, 7, 3.5f, 1.1f)};
// Seven points approximate a curved cradle. Its lowest, (8, 12.5), is where the stem of
// kMicrophone begins.
constexpr float kMicStand[] = {3.5f, 7.5f, 4.2f, 10.2f, 6, 12, 8, 12.5f, 10, 12, 11.8f, 10.2f, 12.5f, 7.5f};
constexpr IconOp kMicrophone[] = {outline(5.5f, 1.5f, 10.5f, 10, 2.5f), polyline(kMicStand, 1.3f),
                                  line(8, 12.5f, 8, 14.5f, 1.3f), line(5.5f, 14.5f, 10.5f, 14.5f, 1.3f)};
// The tray is left open at the top for the arrow to enter, and the head's tip (8, 10) is the end
// of the shaft.
constexpr float kTray[] = {2, 9, 2, 13.5f, 14, 13.5f, 14, 9}, kDownHead[] = {5, 7, 8, 10, 11, 7};
constexpr IconOp kImport[] = {polyline(kTray, 1.4f), line(8, 2, 8, 10, 1.5f), polyline(kDownHead, 1.5f)};
// The tall outline touches the ring at top and bottom, as 8 ± 6.5 is 1.5 and 14.5, and its rounded
// sides pass for meridians.
constexpr IconOp kBrowser[] = {ring(8, 8, 6.5f), line(1.5f, 8, 14.5f, 8, 1.2f), outline(5, 1.5f, 11, 14.5f, 3)};
constexpr IconOp kClipboard[] = {outline(3, 2.5f, 13, 14.5f, 1.5f), rect(5.5f, 1.5f, 10.5f, 4, 1)};
constexpr IconOp kPc[] = {outline(1.5f, 2.5f, 14.5f, 11, 1.5f), line(8, 11, 8, 13.5f, 1.4f), line(5, 13.5f, 11, 13.5f, 1.4f)};
constexpr IconOp kMac[] = {outline(3, 3, 13, 10, 1.2f), line(1, 12.5f, 15, 12.5f, 1.5f)};
// Both arcs are centred on (8, 10) and open 0.9 radians to each side of straight up, so they peak
// at y = 3 and y = 6 above the dot.
constexpr IconOp kOffline[] = {arc(10, 7, -0.9f, 0.9f, 1.4f), arc(10, 4, -0.9f, 0.9f, 1.4f), disc(8, 12.5f, 1.1f)};

// The position is the icon's kind, so the order is part of the interface: a new entry in the
// middle would shift the drawing of every kind after it. Indices 0 and 45 are empty.
constexpr IconShape kIcons[] = {
    kNone,           shape(kRun),       shape(kStop),          shape(kPencil),      shape(kEraser),
    shape(kFill),    shape(kLine),      shape(kRectangle),     shape(kCircle),      shape(kEyedropper),
    shape(kSelect),  shape(kMove),      shape(kSettings),      shape(kClose),       shape(kAdd),
    shape(kGrid),    shape(kSearch),    shape(kMore),          shape(kDone),        shape(kWarning),
    shape(kInfo),    shape(kError),     shape(kSuccess),       shape(kRestart),     shape(kLayers),
    shape(kFiles),   shape(kFile),      shape(kHelp),          shape(kPause),       shape(kPreviousFrame),
    shape(kNextFrame), shape(kShowMenu), shape(kExpand),       shape(kPreview),     shape(kConsole),
    shape(kTime),    shape(kOutliner),  shape(kInspector),     shape(kKeys),        shape(kTouch),
    shape(kOneButton), shape(kWand),    shape(kMicrophone),    shape(kImport),      shape(kBrowser),
    kNone,           shape(kClipboard), shape(kPc),            shape(kMac),         shape(kOffline),
};
// Stops the build when an entry is added or lost, but cannot notice two that have changed places.
static_assert(sizeof kIcons / sizeof kIcons[0] == 50);

// Symbols, 18 units, strokes 1.6 unless stated.
constexpr float kS = 1.6f;
// The symbols' box is 18 units wide with its centre at (9, 9), so the folder has its own points
// here; those of kFolder would sit up and to the left.
constexpr float kFilesFolder[] = {2.5f, 6, 2.5f, 13.5f, 15.5f, 13.5f, 15.5f, 6, 8.5f, 6, 7, 4.5f, 4, 4.5f, 2.5f, 6};
constexpr IconOp kSymFiles[] = {polyline(kFilesFolder, kS)};
constexpr IconOp kSymFind[] = {ring(7.5f, 7.5f, 4.5f), line(11, 11, 15, 15, kS)};
// The pair mirrors about x = 9: 6 becomes 12 and 2.5 becomes 15.5.
constexpr float kBracketLeft[] = {6, 5, 2.5f, 9, 6, 13}, kBracketRight[] = {12, 5, 15.5f, 9, 12, 13};
constexpr IconOp kSymCode[] = {polyline(kBracketLeft, kS), polyline(kBracketRight, kS)};
constexpr IconOp kSymHelp[] = {outline(4, 2.5f, 14, 15.5f, 1.5f), line(6.5f, 7, 11.5f, 7, kS), line(6.5f, 10, 11.5f, 10, kS)};
constexpr float kGuideCheck[] = {6, 9.5f, 8, 11.5f, 12, 6.5f};
constexpr IconOp kSymGuide[] = {outline(3, 3, 15, 15, 2), polyline(kGuideCheck, kS)};
// An open line, so the hills have no base stroke; its ends stop one unit above the frame's bottom
// edge.
constexpr float kMountains[] = {3, 13.5f, 7, 9.5f, 10, 12.5f, 12, 10.5f, 15, 13.5f};
constexpr IconOp kSymSprite[] = {outline(2.5f, 3.5f, 15.5f, 14.5f, 1.5f), ring(12, 7, 1.5f), polyline(kMountains, kS)};
// The lines divide 13 units into thirds: 2.5 + 13 / 3 = 6.83 and 2.5 + 26 / 3 = 11.17.
constexpr IconOp kSymTilemap[] = {outline(2.5f, 2.5f, 15.5f, 15.5f, 1),  line(6.83f, 2.5f, 6.83f, 15.5f, kS),
                                  line(11.17f, 2.5f, 11.17f, 15.5f, kS), line(2.5f, 6.83f, 15.5f, 6.83f, kS),
                                  line(2.5f, 11.17f, 15.5f, 11.17f, kS)};
// The crossbar in kSymFont must end on the legs. At y = 10 the left leg is 4/10 of the way from x
// = 3 to 7, which gives 4.6; the right leg gives 9.4.
constexpr float kLetterA[] = {3, 14, 7, 4, 11, 14};
constexpr IconOp kSymFont[] = {polyline(kLetterA, kS), line(4.6f, 10, 9.4f, 10, kS), ring(14, 12, 2)};
// Starts and ends flat on the middle line y = 9 and swings to both sides of it in between.
constexpr float kWave[] = {2, 9, 4, 9, 5.5f, 4, 7.5f, 14, 9.5f, 6, 11, 11, 12.5f, 8, 14, 9, 16, 9};
constexpr IconOp kSymSfx[] = {polyline(kWave, kS)};
// The bars share the base y = 15, and only their tops differ.
constexpr IconOp kSymSoundBank[] = {line(4.5f, 10, 4.5f, 15, 2), line(7.5f, 5, 7.5f, 15, 2), line(10.5f, 8, 10.5f, 15, 2),
                                    line(13.5f, 3, 13.5f, 15, 2)};
// Each note head sits to the left of its stem and touches it: 5.3 + 1.8 = 7.1 against the stem at
// 7, and 12.3 + 1.8 = 14.1 against 14.
constexpr IconOp kSymAudio[] = {line(7, 4, 7, 13, kS), line(14, 3, 14, 12, kS), line(7, 4, 14, 3, 2), ring(5.3f, 13, 1.8f),
                                ring(12.3f, 12, 1.8f)};
constexpr IconOp kSymPreview[] = {outline(2.5f, 4, 15.5f, 14, 2)};
constexpr float kPrompt[] = {5.5f, 7.5f, 7.5f, 9, 5.5f, 10.5f};
constexpr IconOp kSymConsole[] = {outline(2, 3.5f, 16, 14.5f, 2), polyline(kPrompt, kS), line(9, 11, 12.5f, 11, kS)};
// The marker's head spans 8.5 to 11.5, centred on its stem at x = 10; shift both to move the
// marker.
constexpr IconOp kSymTimeline[] = {line(2, 12, 16, 12, kS), line(2, 10, 2, 14, kS), line(16, 10, 16, 14, kS),
                                   line(10, 6, 10, 12, kS), rect(8.5f, 3.5f, 11.5f, 6.5f, 1)};
// A trunk at x = 4.5 drops from the first row and branches at 8.5 and 13. The branches stop at x =
// 7, one unit short of the child rows.
constexpr IconOp kSymOutliner[] = {line(2.5f, 4, 15, 4, kS),   line(8, 8.5f, 15, 8.5f, kS), line(8, 13, 15, 13, kS),
                                   line(4.5f, 4, 4.5f, 13, kS), line(4.5f, 8.5f, 7, 8.5f, kS), line(4.5f, 13, 7, 13, kS)};
// kSymSettings has the same three tracks and knob positions but draws the knobs as rings; the
// filled discs are what tells this one apart.
constexpr IconOp kSymInspector[] = {line(2.5f, 4.5f, 15.5f, 4.5f, kS), disc(6, 4.5f, 1.8f),  line(2.5f, 9, 15.5f, 9, kS),
                                    disc(12, 9, 1.8f),                  line(2.5f, 13.5f, 15.5f, 13.5f, kS),
                                    disc(8, 13.5f, 1.8f)};
// The tail is part of the outline: from (8.5, 12) down to (5.5, 15) and back up to (5.5, 12). The
// last point repeats the first to close the bubble.
constexpr float kBubble[] = {3, 3, 15, 3, 15, 12, 8.5f, 12, 5.5f, 15, 5.5f, 12, 3, 12, 3, 3};
constexpr IconOp kSymAssistant[] = {polyline(kBubble, kS), line(6, 6.5f, 12, 6.5f, kS), line(6, 9, 10.5f, 9, kS)};
constexpr float kDown[] = {4, 7, 9, 12, 14, 7}, kLeft[] = {11, 3.5f, 5.5f, 9, 11, 14.5f};
constexpr float kRight[] = {7, 3.5f, 12.5f, 9, 7, 14.5f};
// Drawn with a 2.2 stroke, heavier than the left and right chevrons, which use kS.
constexpr IconOp kSymChevronDown[] = {polyline(kDown, 2.2f)};
constexpr IconOp kSymChevronLeft[] = {polyline(kLeft, kS)};
constexpr IconOp kSymChevronRight[] = {polyline(kRight, kS)};
constexpr IconOp kSymFrame[] = {outline(2.5f, 2.5f, 15.5f, 15.5f, 2), line(4.5f, 13.5f, 8, 10, kS)};
// Each elbow has its corner at the outer end of a diagonal, so the arrows point outwards.
constexpr float kOutTopRight[] = {10.5f, 3, 15, 3, 15, 7.5f}, kOutBottomLeft[] = {7.5f, 15, 3, 15, 3, 10.5f};
constexpr IconOp kSymExpand[] = {polyline(kOutTopRight, kS), line(15, 3, 10.5f, 7.5f, kS), polyline(kOutBottomLeft, kS),
                                 line(3, 15, 7.5f, 10.5f, kS)};
// The diagonals run between the same points as in kSymExpand, but the elbows sit at their inner
// ends, which turns the arrows inwards.
constexpr float kInTopRight[] = {10.5f, 3, 10.5f, 7.5f, 15, 7.5f}, kInBottomLeft[] = {3, 10.5f, 7.5f, 10.5f, 7.5f, 15};
constexpr IconOp kSymCollapse[] = {polyline(kInTopRight, kS), line(10.5f, 7.5f, 15, 3, kS), polyline(kInBottomLeft, kS),
                                   line(7.5f, 10.5f, 3, 15, kS)};
constexpr IconOp kSymClose[] = {line(5, 5, 13, 13, kS), line(13, 5, 5, 13, kS)};
constexpr IconOp kSymMore[] = {disc(4, 9, 1.3f), disc(9, 9, 1.3f), disc(14, 9, 1.3f)};
constexpr IconOp kSymAdd[] = {line(9, 3.5f, 9, 14.5f, kS), line(3.5f, 9, 14.5f, 9, kS)};
// The tip, the middle point, lies a little beyond the arc's end at 5.9 radians, about (6.9, 3.9).
// It depends on the arc's radius and end angle in the next line.
constexpr float kReloadHead[] = {6.2f, 1.6f, 8.6f, 3.6f, 6.4f, 6.2f};
constexpr IconOp kSymReload[] = {arcAround(9, 5.5f, 0.8f, 5.9f), polyline(kReloadHead, kS)};
constexpr IconOp kSymPause[] = {rect(5.5f, 3.5f, 7.5f, 14.5f, 0.8f), rect(10.5f, 3.5f, 12.5f, 14.5f, 0.8f)};
// Uses the triangle, which fills with adjoining rectangles, where kRun uses the wedge, which fills
// with thin lines.
constexpr IconOp kSymPlay[] = {triangle(5, 3, 14.5f, 15)};
constexpr IconOp kSymStop[] = {rect(4.5f, 4.5f, 13.5f, 13.5f, 1.5f)};
constexpr IconOp kSymSettings[] = {line(2.5f, 4.5f, 15.5f, 4.5f, kS), ring(6, 4.5f, 1.8f),  line(2.5f, 9, 15.5f, 9, kS),
                                   ring(12, 9, 1.8f),                  line(2.5f, 13.5f, 15.5f, 13.5f, kS),
                                   ring(8, 13.5f, 1.8f)};
// Both shapes are open where they meet the lid: their ends are at y = 5, and the lid line in
// kSymDelete closes them.
constexpr float kBinHandle[] = {7, 5, 7, 3.5f, 11, 3.5f, 11, 5}, kBinBody[] = {5, 5, 5.8f, 14.5f, 12.2f, 14.5f, 13, 5};
constexpr IconOp kSymDelete[] = {line(3.5f, 5, 14.5f, 5, kS), polyline(kBinHandle, kS), polyline(kBinBody, kS)};
// Teeth run from the ring's radius of 5 out to 7.5. On the diagonals that is 5 × 0.7071 = 3.54 and
// 7.5 × 0.7071 = 5.3, giving 12.54 and 14.3.
constexpr IconOp kSymGear[] = {ring(9, 9, 2.5f),
                               ring(9, 9, 5),
                               line(9, 4, 9, 1.5f, kS),
                               line(12.54f, 5.46f, 14.3f, 3.7f, kS),
                               line(14, 9, 16.5f, 9, kS),
                               line(12.54f, 12.54f, 14.3f, 14.3f, kS),
                               line(9, 14, 9, 16.5f, kS),
                               line(5.46f, 12.54f, 3.7f, 14.3f, kS),
                               line(4, 9, 1.5f, 9, kS),
                               line(5.46f, 5.46f, 3.7f, 3.7f, kS)};
// The box's top edge is open between x = 6 and x = 12, leaving room for the arrow's shaft at x = 9
// to rise out of it.
constexpr float kShareHead[] = {5.5f, 6, 9, 2.5f, 12.5f, 6}, kShareBox[] = {6, 8.5f, 3, 8.5f, 3, 15.5f, 15, 15.5f, 15, 8.5f, 12, 8.5f};
constexpr IconOp kSymShare[] = {line(9, 2.5f, 9, 11, kS), polyline(kShareHead, kS), polyline(kShareBox, kS)};
constexpr float kCheck[] = {3.5f, 9.5f, 7, 13, 14.5f, 5};
constexpr IconOp kSymCheck[] = {polyline(kCheck, 2)};
// The shackle is a half turn from (6, 6) over (9, 3) to (12, 6); two straight legs then bring it
// down to the body's top edge at y = 8.
constexpr IconOp kSymLock[] = {outline(4, 8, 14, 15, 1.5f), arcAround(6, 3, -kPi / 2, kPi / 2), line(6, 6, 6, 8, kS),
                               line(12, 6, 12, 8, kS)};
// Stored in the ops by fixedRect, so the mark's letter keeps this colour whatever colour the
// symbol is drawn in.
constexpr uint32_t kMarkInk = 0x0A0E0AFF;
// The plate comes before the letter, so drawing the ops in order leaves the letter on top. The
// letter's four rectangles meet edge to edge, for example at x = 7.5 and x = 9.5, and have square
// corners so that no notches show at the joins.
constexpr IconOp kSymAppMark[] = {rect(2, 2, 16, 16, 4), fixedRect(5.5f, 5, 7.5f, 13, kMarkInk),
                                  fixedRect(7.5f, 8, 9.5f, 10, kMarkInk), fixedRect(9.5f, 5, 11.5f, 8, kMarkInk),
                                  fixedRect(9.5f, 10, 12.5f, 13, kMarkInk)};
// The four window-control symbols from here on use strokes of 1 or plain outlines, lighter than
// kS.
constexpr IconOp kSymMinimise[] = {line(4.5f, 9, 13.5f, 9, 1)};
constexpr IconOp kSymMaximise[] = {outline(4.5f, 4.5f, 13.5f, 13.5f, 0)};
// Only the visible part of the rear window: the line leaves the front one's top edge at (6.5, 6.5)
// and returns to its right edge at (11.5, 11.5), so it never crosses the front window.
constexpr float kBehind[] = {6.5f, 6.5f, 6.5f, 4.5f, 13.5f, 4.5f, 13.5f, 11.5f, 11.5f, 11.5f};
constexpr IconOp kSymRestore[] = {outline(4.5f, 6.5f, 11.5f, 13.5f, 0), polyline(kBehind, 1)};
constexpr IconOp kSymCloseWindow[] = {line(4.5f, 4.5f, 13.5f, 13.5f, 1), line(13.5f, 4.5f, 4.5f, 13.5f, 1)};

// As with kIcons, the position is the kind. Index 0 is empty, so a zero kind draws nothing.
constexpr IconShape kSymbols[] = {
    kNone,                    shape(kSymFiles),       shape(kSymFind),        shape(kSymCode),
    shape(kSymHelp),          shape(kSymGuide),       shape(kSymSprite),      shape(kSymTilemap),
    shape(kSymFont),          shape(kSymSfx),         shape(kSymSoundBank),   shape(kSymAudio),
    shape(kSymPreview),       shape(kSymConsole),     shape(kSymTimeline),    shape(kSymOutliner),
    shape(kSymInspector),     shape(kSymAssistant),   shape(kSymChevronDown), shape(kSymChevronLeft),
    shape(kSymChevronRight),  shape(kSymFrame),       shape(kSymExpand),      shape(kSymCollapse),
    shape(kSymClose),         shape(kSymMore),        shape(kSymAdd),         shape(kSymReload),
    shape(kSymPause),         shape(kSymPlay),        shape(kSymStop),        shape(kSymSettings),
    shape(kSymDelete),        shape(kSymGear),        shape(kSymShare),       shape(kSymCheck),
    shape(kSymLock),          shape(kSymAppMark),     shape(kSymMinimise),    shape(kSymMaximise),
    shape(kSymRestore),       shape(kSymCloseWindow),
};
static_assert(sizeof kSymbols / sizeof kSymbols[0] == 42);

// Preset glyphs, units from the centre, strokes 1.6.
constexpr float kBolt[] = {1, -6, -4, 1, 0, 1, -1, 6, 4, -1, 0, -1, 1, -6};
// The tip (0, -3.5) is the upper end of the stem in kGlyphRise; negative y is above the centre.
constexpr float kUpHead[] = {-2.5f, -1, 0, -3.5f, 2.5f, -1};
// Symmetrical about x = 0 and left open at the bottom.
constexpr float kPeak[] = {-5, 5, -3.5f, -0.5f, 0, -4, 3.5f, -0.5f, 5, 5};
constexpr IconOp kGlyphTone[] = {ring(0, 0, 5.5f), line(0, -3, 0, 3, kS)};
constexpr IconOp kGlyphBolt[] = {polyline(kBolt, kS)};
// The upright and level rays run from 3 to 6.8 units from the centre and the diagonal ones from
// 2.5 to 5, as 1.77 and 3.54 are those lengths × 0.7071. Long and short rays therefore alternate.
constexpr IconOp kGlyphBurst[] = {line(0, -3, 0, -6.8f, kS),           line(1.77f, -1.77f, 3.54f, -3.54f, kS),
                                  line(3, 0, 6.8f, 0, kS),             line(1.77f, 1.77f, 3.54f, 3.54f, kS),
                                  line(0, 3, 0, 6.8f, kS),             line(-1.77f, 1.77f, -3.54f, 3.54f, kS),
                                  line(-3, 0, -6.8f, 0, kS),           line(-1.77f, -1.77f, -3.54f, -3.54f, kS)};
constexpr IconOp kGlyphRise[] = {ring(0, 0, 6), line(0, 3.5f, 0, -3.5f, kS), polyline(kUpHead, kS)};
constexpr IconOp kGlyphCross[] = {line(-5, -5, 5, 5, kS), line(5, -5, -5, 5, kS)};
constexpr IconOp kGlyphPeak[] = {polyline(kPeak, kS)};
constexpr IconOp kGlyphSquare[] = {outline(-3, -3, 3, 3, 1)};
constexpr IconOp kGlyphDice[] = {outline(-5.5f, -5.5f, 5.5f, 5.5f, 2), disc(-3, -3, 1), disc(0, 0, 1), disc(3, 3, 1)};

// Unlike the other two tables this has no empty first entry: index 0 is already a glyph. No
// assertion guards its length either, so a change in the number of entries shows only in the count
// handed out below.
constexpr IconShape kGlyphs[] = {shape(kGlyphTone),  shape(kGlyphBolt), shape(kGlyphBurst),  shape(kGlyphRise),
                                 shape(kGlyphCross), shape(kGlyphPeak), shape(kGlyphSquare), shape(kGlyphDice)};

}  // namespace

// `count` is written without a check and must not be null. The table has static storage, so the
// caller may keep the pointer and must not free it, and has to test a kind against the count
// before indexing.
const IconShape* iconShapes(unsigned* count) {
  *count = sizeof kIcons / sizeof kIcons[0];
  return kIcons;
}

const IconShape* symbolShapes(unsigned* count) {
  *count = sizeof kSymbols / sizeof kSymbols[0];
  return kSymbols;
}

const IconShape* presetGlyphShapes(unsigned* count) {
  *count = sizeof kGlyphs / sizeof kGlyphs[0];
  return kGlyphs;
}

}  // namespace klu
