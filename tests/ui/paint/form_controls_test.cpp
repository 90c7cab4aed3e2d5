/*
 * Checks the form controls: segments, text fields, sliders, waveforms, toggles, checkboxes and
 * drop-downs. Layout is checked from returned sizes and boxes, and drawing from the text form of
 * the command list. That list keeps growing, so a test clears it before it counts or compares the
 * next control.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ui/test_support/draw_list_text.h"
#include "ui/paint/painter.h"
#include "ui/theme/theme_colours.h"

namespace klu::test {
namespace {

struct ControlFixture : ::testing::Test {
  CommandBuffer list;
  Painter p{&list, builtinTheme(false), TextMeasure{}, false};
  ElementState none{};
  // Counts matches in the whole list as drawn so far, so earlier calls count too unless the list
  // was cleared.
  unsigned count(const char* what) {
    std::string text = drawListText(list);
    unsigned n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  }
};

TEST_F(ControlFixture, SegmentsLayOutAndShrinkTheirPadding) {
  const char* labels[] = {"Code", "Pixel Art", "Sound"};
  Rect boxes[3];
  // Labels 28, 63, 35 wide; padding 10 each side; 2-point gaps; 2 points of track at each end.
  EXPECT_EQ(p.segmentsWidth(0, 0, labels, 3, boxes, 0), 2 + 48 + 2 + 83 + 2 + 55 + 2);
  EXPECT_EQ(boxes[0].left, 2);
  EXPECT_EQ(boxes[0].top, 2);
  EXPECT_EQ(boxes[0].height(), 20);
  // The last argument is the width to fit in; 0 above keeps the padding of 10. Here 160 less the
  // track ends, the gaps and 126 of labels leaves 26 for six paddings.
  p.segmentsWidth(0, 0, labels, 3, boxes, 160);
  EXPECT_EQ(boxes[0].width(), 28 + 2 * 4);  // floor((160 - 4 - 4 - 126) / 6) = 4
  std::vector<const char*> many(20, "x");
  p.segmented(0, 0, many.data(), 20, 0, -1, -1, false, -1, 0);
  // Twenty labels are given and sixteen are drawn.
  EXPECT_EQ(count("\"x\""), 16u);
}

TEST_F(ControlFixture, FitSegmentLabelsShortensTheWideOnes) {
  const char* labels[] = {"Code", "A very long label"};
  const char* out[2];
  // One piece of 32 bytes for each label, matching the size passed last.
  char buffer[2 * 32];
  p.fitSegmentLabels(labels, 2, 100, out, buffer, 32);
  EXPECT_STREQ(out[0], "Code");  // slot floor((100 - 2 - 4) / 2) - 8 = 39 points
  EXPECT_STREQ(out[1], "A\xe2\x80\xa6");  // "A v…" is 42 points, more than the 39 of the slot
}

TEST_F(ControlFixture, TextFieldsAndSliders) {
  EXPECT_EQ(p.textField(0, 0, 200, "", "Search files", nullptr, none), 28);
  EXPECT_EQ(count("\"Search files\""), 1u);
  list.clear();
  p.textField(0, 0, 200, nullptr, nullptr, nullptr, none);
  EXPECT_EQ(count("text "), 1u);  // an empty run
  list.clear();
  // A message under the field adds a gap of 4 and a line of 10 to the height, so the caller must
  // use the returned value to place what follows.
  EXPECT_EQ(p.textField(0, 0, 200, "x", nullptr, "Too long", none), 28 + 4 + 10);
  list.clear();
  // Values outside 0 to 1 are held at the ends: 1.5 draws just what 1 does, and -1 puts the knob
  // at the left edge.
  p.slider(0, 0, 100, 20, 1.5f, false, none);
  std::string end = drawListText(list);
  list.clear();
  p.slider(0, 0, 100, 20, 1.0f, false, none);
  EXPECT_EQ(drawListText(list), end);
  list.clear();
  p.slider(0, 0, 100, 20, -1, false, none);
  EXPECT_NE(drawListText(list).find("rect 0 2 18 20 r9"), std::string::npos);  // the knob at the start
}

TEST_F(ControlFixture, WaveformsAlwaysDrawABar) {
  const float peaks[] = {0.5f, 1, 0.25f};
  // Two points of width have room for one bar, though there are three peaks.
  p.waveform(0, 0, 2, 20, peaks, 3, 1, false);
  EXPECT_EQ(list.count(), 1u);
  EXPECT_EQ(drawListText(list), "rect 0 1 2 19 r1 #5A7000FF\n");
  // A strip whose right edge lies before its left still draws its one bar.
  list.clear();
  p.waveform(10, 0, 0, 20, peaks, 3, 0, false);
  // The bar keeps its width of 2 from the left edge, 10 to 12. The argument after the count is 0
  // here and 1 above, and the colour changes with it.
  EXPECT_EQ(drawListText(list), "rect 10 1 12 19 r1 #656F5CFF\n");
  list.clear();
  p.waveform(0, 0, 100, 20, nullptr, 0, 0, false);
  // Without peaks there is a flat line at mid-height, 10 of 20.
  EXPECT_EQ(drawListText(list), "line 0 10 100 10 w1 #DCE1D2FF\n");
}

TEST_F(ControlFixture, ControlsInTheirStatesGolden) {
  const char* labels[] = {"Code", "Pixel Art", "Sound"};
  p.segmented(0, 0, labels, 3, 1, 0, -1, false, 2, 0);
  p.iconRow(0, 30, 200, 58, "main.py", 26, true, ElementState{0, 0, 1, 0, 1});
  p.sectionLabel(0, 60, "Recent");
  p.textField(0, 90, 200, "hello", nullptr, nullptr, ElementState{0, 0, 1, 0, 0});
  p.toggle(0, 130, true, ElementState{1, 0, 0, 0, 0});
  p.toggle(40, 130, false, ElementState{0, 0, 0, 1, 0});
  p.checkbox(80, 130, true, none);
  p.checkbox(100, 130, false, ElementState{0, 0, 0, 0, 1});
  // 5 bytes at 7 points, then 24 and 18 for the rest of the control.
  EXPECT_EQ(p.dropDownWidth("Pixel"), 35 + 24 + 18);
  p.dropDown(0, 160, 90, 188, "Pixel", ElementState{1, 0, 0, 0, 0});
  p.slider(0, 200, 120, 220, 0.25f, true, ElementState{0, 1, 0, 0, 0});
  expectGolden("form_controls.txt", drawListText(list));
}

}  // namespace
}  // namespace klu::test
