// The Replace sheet's layout and drawing: the file now and what it becomes
// side by side, the choice between Scale to Fit and Keep Size with what
// each means, a warning when the code cuts the file in cells, and the buttons.
#include <algorithm>
#include <cmath>
#include <string>

#include "project/assets/asset_names.h"
#include "project/session/session.h"
#include "support/fnv1a.h"
#include "ui/icons/editor_icons.h"
#include "ui/paint/painter.h"
#include "ui/paint/text_wrapping.h"
#include "ui/sprite/format_text.h"
#include "ui/sprite/redraw_key.h"
#include "ui/sprite/sprite_view.h"
#include "ui/theme/theme_colours.h"
#include "ui/theme/ui_fonts.h"

namespace klu::sprite {

namespace {

const char* modeLabel(int i) { return spriteText(i == 0 ? "Scale to Fit" : "Keep Size"); }

std::string sizeText(const std::string& name, int w, int h) {
  const TextArg a[3] = {{"file", name}, {"width", std::to_string(w)}, {"height", std::to_string(h)}};
  return formatText(spriteText("{file} · {width} × {height}"), a, a + 3);
}

// The first top-level script that draws the picture by its stem.
std::string scriptNaming(const game::Session& session, const std::string& stem) {
  // The closing quote is part of the search text, so the stem cat does not match Sprite("cat2").
  const std::string quoted[2] = {"Sprite(\"" + stem + "\"", "Sprite('" + stem + "'"};
  for (const auto& [path, bytes] : session.files()) {
    // Skips paths in folders and a file named just .py, leaving top-level scripts with a real
    // name.
    if (path.size() <= 3 || path.compare(path.size() - 3, 3, ".py") != 0 || path.find('/') != std::string::npos) {
      continue;
    }
    const std::string text(bytes.begin(), bytes.end());
    if (text.find(quoted[0]) != std::string::npos || text.find(quoted[1]) != std::string::npos) return path;
  }
  return {};
}

}  // namespace

// Lays the sheet out in two runs of the same lambda: the first, at top 0 with no elements added,
// yields the height; the second runs at the centred position and adds the elements. Both write the
// sheet's baselines and tops, so the final run must come last for drawReplaceSheet to read the
// right values.
void SpriteView::layoutReplaceSheet() {
  ReplaceSheet& s = replaceSheet;
  muteElementsBehindSheet();
  const float* m = uiMetrics(touch);
  const float row = m[0];
  const FontSpec role1 = uiFont(1, touch), role4 = uiFont(4, touch), role5 = uiFont(5, touch);
  Painter p(nullptr, theme, measure, touch);
  // Leaves at least 16 on each side. In a view 1000 wide without touch, W is 560, x0 is 220, and
  // the content runs from L = 240 to R = 760.
  const float W = std::min(width - 32, touch ? 600.f : 560.f);
  const float x0 = std::floor((width - W) / 2), x1 = x0 + W, L = x0 + 20, R = x1 - 20;
  const TextMetrics t1 = p.measureString(role1, "Ag"), t4 = p.measureString(role4, "Ag"),
                    t5 = p.measureString(role5, "Ag");
  const float line1 = t1.ascent + t1.descent, line4 = t4.ascent + t4.descent, line5 = t5.ascent + t5.descent;
  const TextArg fileArg{"file", file};
  const std::string title = formatText(spriteText("Replace {file}"), &fileArg, &fileArg + 1);
  const char* labels[2] = {modeLabel(0), modeLabel(1)};
  auto pass = [&](float top, bool add) -> float {
    int sheet = -1;
    // The dialog takes s.rect, which is set between the two runs; adding it in the measuring run
    // would give it an outdated rectangle.
    if (add) sheet = addElement(-1, kRoleDialog, "sprite.replace", title.c_str(), s.rect, kSheetGroup, 0, 0,
                                kElementModal, false);
    float y = top + 20;
    s.titleBaseline = y + t1.ascent;
    y += line1 + 4;
    s.nameBaseline = y + t5.ascent;
    y += line5 + 4 + 12;
    s.tilesTop = y;
    s.tileSize = touch ? 132 : 112;
    y += line5 + 4 + s.tileSize + 12;
    s.headingTop = y;
    // Zero marks a heading that shares the row with the segments; it gets a baseline of its own
    // only when the two do not fit side by side.
    s.headingBaseline = 0;
    float segX = L + std::ceil(p.measureString(role4, spriteText("The sizes differ")).width) + 12;
    Rect seg[2];
    // This call only measures the natural width of the two segments. The half unit of slack keeps
    // rounding from forcing a second row.
    if (p.segmentsWidth(0, 0, labels, 2, seg, 0) > R - segX + 0.5f) {
      s.headingBaseline = y + t4.ascent;
      y += line4 + 4 + 4;
      segX = L;
    }
    s.segmentsX = segX;
    s.segmentsWidth = R - segX;
    // Fills seg again, now with the final rectangles stretched to R, which become the clickable
    // elements below.
    p.segmentsWidth(segX, y, labels, 2, seg, R - segX);
    if (add) {
      for (int i = 0; i < 2; ++i) {
        // Index 1 is Keep Size, so exactly one of the two segments is marked as chosen.
        const bool chosen = (i == 1) == s.keepSize;
        addElement(sheet, 9, i == 0 ? "sprite.replace.fit" : "sprite.replace.keep", labels[i], seg[i], kSheetGroup,
                   70 + i, 0, chosen ? uint32_t(kElementSelected | kElementChecked | kElementToggle) : kElementToggle);
      }
    }
    y += m[4] + 6;
    s.explanationTop = y;
    // Two explanation lines, plus two for the cell warning. drawReplaceSheet wraps that warning to
    // at most two lines, so the two counts must change together.
    y += (line5 + 4) * (s.keepSize && s.cutInCells ? 4 : 2) + 12;
    // The buttons are placed from the right edge inwards, so both widths are needed before Cancel
    // can be positioned 8 to the left of Replace.
    const float applyW = std::ceil(p.buttonWidth(0, spriteText("Replace"), false, false));
    const float cancelW = std::ceil(p.buttonWidth(1, spriteText("Cancel"), false, false));
    if (add) {
      addElement(sheet, kRoleButton, "sprite.replace.cancel", spriteText("Cancel"),
                 {R - applyW - 8 - cancelW, y, R - applyW - 8, y + row}, kSheetGroup, 72, 0, 0);
      addElement(sheet, kRoleButton, "sprite.replace.apply", spriteText("Replace"), {R - applyW, y, R, y + row},
                 kSheetGroup, 73, 0, 0);
    }
    // The height is relative to top, so the measuring run gives the same figure as the final one.
    return y + row + 20 - top;
  };
  const float T = pass(0, false);
  // Centres the sheet but keeps 16 above it: a height of 700 with T = 420 gives 140, while a sheet
  // taller than the view starts at 16.
  const float top = std::max(16.f, std::floor((height - T) / 2));
  s.rect = {x0, top, x1, top + T};
  pass(top, true);
}

// Draws a checkerboard tile and centres the picture on it, 4 or more from each edge. A picture
// with no size leaves just the checkerboard.
void SpriteView::drawPictureTile(CommandBuffer* list, float x, unsigned texture, int w, int h) {
  const float size = replaceSheet.tileSize, y = replaceSheet.tilesTop;
  uint32_t backdrop[2] = {0, 0};
  canvasBackdropColours(theme, &backdrop[0], &backdrop[1]);
  list->rect(x, y, x + size, y + size, 4, backdrop[0]);
  for (float row = 0; row < size; row += 8) {
    // Every other row starts 8 further in, which makes the checks alternate: row 0 paints columns
    // 0, 16, 32 and row 8 paints 8, 24, 40.
    for (float col = std::fmod(row / 8, 2.f) == 0 ? 0 : 8; col < size; col += 16) {
      // The touch tile is 132 wide, not a multiple of 8, so the last check is cut at the edge,
      // from 128 to 132.
      list->rect(x + col, y + row, std::min(x + col + 8, x + size), std::min(y + row + 8, y + size), 0, backdrop[1]);
    }
  }
  list->rectMarked(x, y, x + size, y + size, 4, theme[kHairline]);
  if (w <= 0 || h <= 0) return;
  const float fit = std::min((size - 8) / float(w), (size - 8) / float(h));
  // Enlarging uses whole steps so that pixels stay equal in size; shrinking keeps the exact
  // fraction. In a 112 tile, 16 × 16 fits 6.5 times and is drawn at 6, or 96 wide, while 200 × 100
  // is drawn at 0.52.
  const float scale = fit >= 1 ? std::floor(fit) : fit;
  const float dw = float(w) * scale, dh = float(h) * scale;
  list->image(x + (size - dw) / 2, y + (size - dh) / 2, x + (size + dw) / 2, y + (size + dh) / 2, texture);
}

void SpriteView::drawReplaceSheet() {
  const ReplaceSheet& s = replaceSheet;
  // Whatever changes the drawing has to feed this key. The chosen mode and the preview count are
  // in it because neither has to move an element.
  const uint64_t key =
      redrawKey(stateKey(kSheetGroup), lastLayoutKey, width, height, dark, s.keepSize, s.previewGeneration);
  CommandBuffer* list = sheetLayer(key, s.rect, 0x00000059u, 0x00000080u);
  if (!list) return;
  Painter p(list, theme, measure, touch);
  const FontSpec role1 = uiFont(1, touch), role5 = uiFont(5, touch),
                 strong = uiStrongFont(touch);
  const TextMetrics t5 = p.measureString(role5, "Ag");
  // Here line5 already includes the gap of 4 that layoutReplaceSheet adds separately, so the
  // explanation rows land in the space reserved for them.
  const float L = s.rect.left + 20, R = s.rect.right - 20, cw = R - L, line5 = t5.ascent + t5.descent + 4;
  // One scratch buffer serves every shortened line, so each result goes straight into p.text
  // before the next ellipsize call reuses it.
  char cut[1024];
  const TextArg fileArg{"file", file};
  const std::string title = formatText(spriteText("Replace {file}"), &fileArg, &fileArg + 1);
  p.text(L, s.titleBaseline, role1, 0, ellipsize(p, role1, title.c_str(), cw, cut, sizeof cut), theme[kText]);
  std::string stem, suffix;
  game::splitAssetName(file, stem, suffix);
  // The scan reads through the session's scripts, which is why it sits after the early return and
  // not on every call.
  const std::string script = session ? scriptNaming(*session, stem) : std::string();
  const TextArg nameArgs[3] = {{"name", stem}, {"script", script}, {"file", file}};
  const std::string nameLine =
      script.empty() ? formatText(spriteText("The name stays: the game draws your picture where it drew {file}."),
                                  nameArgs, nameArgs + 3)
                     : formatText(spriteText("The name stays: Sprite(\"{name}\") in {script} draws your picture."),
                                  nameArgs, nameArgs + 3);
  p.text(L, s.nameBaseline, role5, 0, ellipsize(p, role5, nameLine.c_str(), cw, cut, sizeof cut),
         theme[kTextSecondary]);
  // Centres two tiles and a gap of 48. With cw = 520 and tiles of 112, the left tile starts 124 in
  // and the right one 288 - 4 = 284 in.
  const float left = L + std::floor((cw - 2 * s.tileSize - 48) / 2), right = left + s.tileSize + 48;
  drawPictureTile(list, left, kTextureReplaceCurrent, s.fileWidth, s.fileHeight);
  drawPictureTile(list, right, kTextureReplacePreview, s.previewWidth, s.previewHeight);
  drawEditorIcon(list, 32, left + s.tileSize + 24, s.tilesTop + s.tileSize / 2, 14, theme[kTextTertiary]);
  const float captionBaseline = s.tilesTop + s.tileSize + 4 + t5.ascent;
  // Each caption keeps to its half, so a long file name cannot run into the other.
  auto caption = [&](float tileX, float from, float limit, const char* head, const std::string& rest) {
    const std::string tail = "· " + rest;
    const float headW = p.measureString(strong, head).width, restW = p.measureString(role5, tail.c_str()).width;
    // Centred under the tile, then pulled left to end by limit, then held at from. The lower bound
    // is applied last, so a caption too long for its half starts at from and has its tail
    // shortened.
    const float x = std::max(from, std::min(tileX + s.tileSize / 2 - (headW + 6 + restW) / 2, limit - headW - 6 - restW));
    p.text(x, captionBaseline, strong, 0, head, theme[kText]);
    p.text(x + headW + 6, captionBaseline, role5, 0,
           ellipsize(p, role5, tail.c_str(), limit - x - headW - 6, cut, sizeof cut), theme[kTextSecondary]);
  };
  const float middle = left + s.tileSize + 24;
  caption(left, L, middle - 6, spriteText("Now"), sizeText(file, s.fileWidth, s.fileHeight));
  caption(right, middle + 6, R, spriteText("Yours"), sizeText(s.pictureName, s.pictureWidth, s.pictureHeight));
  const char* labels[2] = {modeLabel(0), modeLabel(1)};
  int hovered = -1, pressed = -1, focused = -1;
  float segTop = 0;
  for (const Element& e : elements) {
    if (e.group != kSheetGroup) continue;
    const ElementState st = elementState(e);
    if (e.command == 70 || e.command == 71) {
      const int i = e.command - 70;
      // The layout does not store the segments' top in the sheet, so it is read back from the
      // first segment's element.
      if (i == 0) segTop = e.rect.top;
      if (st.hovered) hovered = i;
      if (st.pressed) pressed = i;
      if (st.focused) focused = i;
    } else if (e.command == 72) {
      list->rect(L, e.rect.top - 6, R, e.rect.top - 5, 0, theme[kSeparator]);
      p.button(e.rect.left, e.rect.top, e.rect.right, e.rect.bottom, 1, elements.text(e.label), 0, st, false);
    } else if (e.command == 73) {
      p.button(e.rect.left, e.rect.top, e.rect.right, e.rect.bottom, 0, elements.text(e.label), 0, st, false);
    }
  }
  // The order is chosen, hovered, pressed, focused, with -1 where neither segment has that state.
  const int states[4] = {s.keepSize ? 1 : 0, hovered, pressed, focused};
  drawTwoWayChoice(p, spriteText("The sizes differ"), L, s.headingBaseline, s.segmentsX, segTop, labels, states,
                   s.segmentsWidth);
  const TextArg fitArgs[2] = {{"width", std::to_string(s.fileWidth)}, {"height", std::to_string(s.fileHeight)}};
  const TextArg keepArgs[3] = {
      {"file", file}, {"width", std::to_string(s.pictureWidth)}, {"height", std::to_string(s.pictureHeight)}};
  const std::string fitText = formatText(
      spriteText("Scale to Fit: made {width} × {height}, nearest neighbour, no blending. The game looks as it does now."),
      fitArgs, fitArgs + 2);
  const std::string keepText = formatText(
      spriteText("Keep Size: {file} becomes {width} × {height}, so it is drawn at that size in the game."), keepArgs,
      keepArgs + 3);
  float y = s.explanationTop + t5.ascent;
  // The chosen mode's text takes the first line in the main colour and the other mode's moves
  // below it, fainter, so the lines swap with the choice.
  p.text(L, y, role5, 0, ellipsize(p, role5, (s.keepSize ? keepText : fitText).c_str(), cw, cut, sizeof cut),
         theme[kText]);
  p.text(L, y + line5, role5, 0, ellipsize(p, role5, (s.keepSize ? fitText : keepText).c_str(), cw, cut, sizeof cut),
         theme[kTextTertiary]);
  if (s.keepSize && s.cutInCells) {
    // Third row of the explanation, which the layout reserves under this same condition.
    const float third = y + 2 * line5;
    drawEditorIcon(list, 19, L + 7, third - 4, 12, theme[kWarning]);
    const std::string warning =
        formatText(spriteText("The code cuts {file} in cells: at another size, its frames and looks move."), &fileArg,
                   &fileArg + 1);
    float wy = third;
    // The text is indented by 22 to clear the icon, and the wrapping width shrinks by the same
    // amount.
    for (const std::string& line : wrapAndFit(p, role5, warning.c_str(), cw - 22, 2)) {
      p.text(L + 22, wy, role5, 0, line.c_str(), theme[kText]);
      wy += line5;
    }
  }
}

}  // namespace klu::sprite
