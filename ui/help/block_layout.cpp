// The layout of a whole page: headings, paragraphs, quotes, list items, code
// blocks with highlighting, tables, rules and pictures.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "script/highlight/highlighter.h"
#include "support/fnv1a.h"
#include "support/l10n/l10n.h"
#include "support/markdown/markdown_text.h"
#include "support/picture/png_image.h"
#include "ui/help/help_view.h"
#include "ui/theme/ui_fonts.h"

namespace klu::help {

namespace {

// Spacing that depends on touch, plus the code font size. The headingSpace values go above a
// heading, the other gaps below their block, and listIndent is added for each nesting level.
struct Measures {
  float paragraphGap, codeGap, headingSpaceBig, headingSpaceSmall, headingGap, listIndent, listGap, code;
};

Measures measuresFor(bool touch) {
  return touch ? Measures{12, 14, 22, 14, 8, 22, 6, 14} : Measures{10, 12, 18, 12, 6, 18, 4, 12};
}

// Levels below 1 are treated as 1, and levels from 4 on share the last case.
void headingFont(int level, bool touch, uint32_t* style, float* size) {
  if (level <= 1) {
    *style = 5;
    *size = touch ? 26 : 22;
  } else if (level == 2) {
    *style = 4;
    *size = touch ? 20 : 17;
  } else if (level == 3) {
    *style = 4;
    *size = touch ? 17 : 14;
  } else {
    *style = 1;
    *size = touch ? 16 : 13;
  }
}

// The size field, a font size in text items, carries the corner radius here; callers pass 1 for
// ItemLine.
LaidItem boxItem(uint8_t kind, uint8_t ink, float radius, float x0, float y0, float x1, float y1) {
  LaidItem item;
  item.kind = kind;
  item.ink = ink;
  item.size = radius;
  item.x0 = x0;
  item.y0 = y0;
  item.x1 = x1;
  item.y1 = y1;
  return item;
}

// Holds only references: the view and the text of the code block must outlive it, which they do
// within layoutCode.
struct CodeLine {
  HelpView* view;
  std::string_view line;
  float bx, right, pad, baseline, size;
};

// start and end are byte offsets in the line. The x position comes from measuring the whole line
// up to start, not from adding span widths, so rounding does not build up and skipped spaces still
// take their room.
void placeCodeSpan(const CodeLine& c, size_t start, size_t end, uint8_t ink, uint8_t tokenClass) {
  LaidItem item;
  item.ink = ink;
  item.tokenClass = tokenClass;
  item.textFlags = 8;
  item.fontStyle = 7;
  item.size = c.size;
  item.x0 = c.bx + c.pad + textWidth(*c.view, 7, c.size, c.line.data(), start);
  item.y0 = c.baseline;
  item.x1 = c.right - c.pad;
  // Code does not wrap: a span starting at or beyond the right padding is dropped, before its text
  // is stored in the view.
  if (item.x0 >= c.right - c.pad) return;
  item.textOffset = c.view->addText(c.line.substr(start, end - start));
  item.textLength = uint32_t(end - start);
  c.view->items.push_back(item);
}

float layoutCode(HelpView& view, const MarkdownBlock& block, float x, float right, float y, int n) {
  const Measures m = measuresFor(view.touch);
  const float c = m.code, lh = std::round(c * 1.5f);
  std::vector<std::string_view> lines;
  std::string_view code = block.code;
  size_t at = 0;
  // The piece after the last newline is kept even when empty, so "a\n" gives two lines and empty
  // code gives one.
  while (true) {
    size_t nl = code.find('\n', at);
    if (nl == std::string_view::npos) {
      lines.push_back(code.substr(at));
      break;
    }
    lines.push_back(code.substr(at, nl - at));
    at = nl + 1;
  }
  // One font size of padding goes above and below the lines. Without touch, c is 12 and lh 18, so
  // three lines take 54 + 24 = 78.
  const float bx = x + block.level * 18.0f, bottom = y + lines.size() * lh + 2 * c;
  view.items.push_back(boxItem(ItemBox, InkCodeBackground, 8, bx, y, right, bottom));
  view.items.push_back(boxItem(ItemOutline, InkRule, 8, bx, y, right, bottom));
  const std::string& lang = block.language;
  // A block with no language is highlighted like the named ones. The comparison is exact, so "Py"
  // is laid out as plain text.
  const bool highlight = lang.empty() || lang == "py" || lang == "kelto" || lang == "python";
  float ascent, descent;
  agMetrics(view, 7, c, &ascent, &descent);
  // The state left at the end of one line goes into the next, so a token that spans lines keeps
  // its class. The lines must therefore be highlighted in order, from the first.
  uint8_t carry = code::kCarryNone;
  for (size_t k = 0; k < lines.size(); ++k) {
    // Centres the font's ascent plus descent in the line height: with lh 18, ascent 11 and descent
    // 3, the baseline lies 2 + 11 = 13 below the line's top.
    CodeLine line{&view, lines[k], bx, right, c, y + c + k * lh + std::round((lh - (ascent + descent)) / 2 + ascent),
                  c};
    if (highlight) {
      code::LineHighlight h = code::highlightLine(lines[k], carry);
      carry = h.carry;
      code::classifyIdentifiers(lines[k], h.spans);
      for (const code::HighlightSpan& s : h.spans)
        if (s.kind != code::TokenKind::Space)
          placeCodeSpan(line, size_t(s.start), size_t(s.end), InkCodeToken, uint8_t(s.kind));
    } else if (!lines[k].empty()) {
      placeCodeSpan(line, 0, lines[k].size(), InkCodeText, 0);
    }
  }
  char id[32];
  std::snprintf(id, sizeof id, "help.code.%d", n);
  // The element carries the full code, including what was cut off at the right edge.
  addTextElement(view, 16, id, block.code, bx, y, right, bottom);
  return bottom + m.codeGap;
}

// Measures a cell as if it never wrapped, and its widest word, which is the narrowest the column
// can get without splitting one. Bold wins over code for the font style, while code text outside
// the header is measured one unit smaller.
float runsWidth(HelpView& view, const std::vector<MarkdownRun>& runs, bool header, float size, float* widestWord) {
  float total = 0;
  *widestWord = 0;
  for (const MarkdownRun& r : runs) {
    uint32_t style = header || (r.style & MarkdownRun::Bold) ? 1 : (r.style & MarkdownRun::Code) ? 10 : 0;
    float s = (r.style & MarkdownRun::Code) && !header ? size - 1 : size;
    total += textWidth(view, style, s, r.text.data(), r.text.size());
    size_t at = 0;
    // The test includes the end of the text so that the last word is measured too; at then becomes
    // size + 1 and the loop stops.
    while (at <= r.text.size()) {
      size_t sp = r.text.find(' ', at);
      if (sp == std::string::npos) sp = r.text.size();
      *widestWord = std::max(*widestWord, textWidth(view, style, s, r.text.data() + at, sp - at));
      at = sp + 1;
    }
  }
  return total;
}

// Works in two passes: measure each cell to settle the column widths, then lay the rows out with
// them. Needs at least one row and one column, which layoutBlocks checks.
float layoutTable(HelpView& view, const MarkdownBlock& block, const std::vector<int32_t>& map, float x, float right,
                  float y, int n) {
  const size_t ncols = block.columnAlign.size();
  const float t = bodySize(view) - (view.touch ? 1 : 0), pad = view.touch ? 8 : 6;
  std::vector<float> maxW(ncols, 40), minW(ncols, 24), width(ncols);
  for (size_t r = 0; r < block.rows.size(); ++r)
    for (size_t c = 0; c < ncols && c < block.rows[r].size(); ++c) {
      float word;
      // One long cell cannot claim more than 360, nor one long word more than 200. The 16 added
      // below is the 8 units kept free on each side of the cell when it is laid out.
      float natural = std::min(runsWidth(view, block.rows[r][c], r == 0, t, &word), 360.0f);
      maxW[c] = std::max(maxW[c], natural + 16);
      minW[c] = std::max(minW[c], std::min(word, 200.0f) + 16);
    }
  float a = right - x, S = 0, s = 0;
  for (size_t c = 0; c < ncols; ++c) {
    S += maxW[c];
    s += minW[c];
  }
  for (size_t c = 0; c < ncols; ++c) {
    // Natural widths if they fit, minimums scaled down if even those do not, otherwise minimums
    // plus a share of the spare room. Taking ncols off the spare room pays for the ceil. With a
    // 300, minimums 60 and 100, and maximums 200 and 200, the shares are 140 * 138 / 240 and 100 *
    // 138 / 240, so the widths are 140 and 157, in total 297. S - s is positive here because s < a
    // < S.
    if (a >= S) width[c] = maxW[c];
    else if (s >= a) width[c] = std::floor(minW[c] * a / s);
    else width[c] = std::ceil(minW[c]) + std::floor((maxW[c] - minW[c]) * (a - s - float(ncols)) / (S - s));
  }
  float tableRight = x;
  for (float w : width) tableRight += w;
  const float top = y;
  // The header's height is unknown until its row is laid out, so the box goes in flat ahead of the
  // text and gets its y1 later. An index is kept because growing items would invalidate a
  // reference.
  size_t headerBox = view.items.size();
  view.items.push_back(boxItem(ItemBox, InkHover, 0, x, top, tableRight, top));
  std::vector<float> rowBottoms;
  std::string label;
  // Stands in for the missing cells of a short row; it is static so that both sides of the choice
  // below are lasting objects and no cell is copied.
  static const std::vector<MarkdownRun> kEmpty;
  for (size_t r = 0; r < block.rows.size(); ++r) {
    float cx = x, bottom = y;
    for (size_t c = 0; c < ncols; ++c) {
      const std::vector<MarkdownRun>& cell = c < block.rows[r].size() ? block.rows[r][c] : kEmpty;
      TextStyle style{&view, r == 0 ? 1u : 0u, t, InkBody, block.columnAlign[c], &map};
      // The tallest cell sets the bottom of the row, which starts at y so that an empty row still
      // has a height.
      bottom = std::max(bottom, layoutRuns(style, cell, cx + 8, cx + width[c] - 8, y + pad));
      if (c < block.rows[r].size()) label += markdownPlainText(cell) + "; ";
      cx += width[c];
    }
    y = bottom + pad;
    rowBottoms.push_back(y);
  }
  view.items[headerBox].y1 = rowBottoms.empty() ? top : rowBottoms[0];
  // Lines go between rows only, as the outline closes the last one. Comparing r + 1 keeps the
  // unsigned size from wrapping when there are no rows.
  for (size_t r = 0; r + 1 < rowBottoms.size(); ++r)
    view.items.push_back(boxItem(ItemLine, InkRule, 1, x, rowBottoms[r] - 0.5f, tableRight, rowBottoms[r] - 0.5f));
  view.items.push_back(boxItem(ItemOutline, InkRule, 6, x, top, tableRight, y));
  char id[32];
  std::snprintf(id, sizeof id, "help.table.%d", n);
  addTextElement(view, 16, id, label, x, top, right, y);
  return y + (view.touch ? 14 : 12);
}

}  // namespace

// Returns the id of the decoded picture, taking it from view.pictures when it was decoded before.
// On failure it returns 0, leaves width and height as they were and caches nothing, so the next
// layout tries again.
uint32_t pictureFor(HelpView& view, const HelpPage& page, std::string_view source, int* width, int* height) {
  // The Read Me is recognised by its address, so callers must pass view.readMe itself and not a
  // copy.
  const bool readMe = &page == &view.readMe;
  // The revision is part of the key so that a changed Read Me does not get a picture decoded for
  // an earlier one.
  std::string key = readMe ? "readme:" + std::to_string(view.readMeRevision) + ":" + std::string(source)
                           : std::string(source);
  for (const PictureEntry& p : view.pictures)
    if (p.key == key) {
      *width = p.image.width;
      *height = p.image.height;
      return uint32_t(p.image.id);
    }
  const HelpBytes* bytes = nullptr;
  if (readMe) {
    // Leading dots and slashes are dropped, so "./img/a.png" finds the picture stored as
    // "img/a.png".
    std::string_view name = source;
    while (!name.empty() && (name.front() == '.' || name.front() == '/')) name.remove_prefix(1);
    auto found = view.readMePictures.find(std::string(name));
    if (found != view.readMePictures.end()) bytes = &found->second;
  } else {
    bytes = DocStore::shared().pageFile(page.slug, source);
  }
  if (!bytes || bytes->empty()) return 0;
  PictureEntry entry;
  int w = 0, h = 0;
  if (!decodePng(bytes->data(), int(bytes->size()), entry.pixels, &w, &h)) return 0;
  entry.key = std::move(key);
  // The image points into the pixel buffer that the entry holds. Moving the entry into the list
  // moves only the handle to that buffer, so the address stays good.
  entry.image = KLUImage{int32_t(view.nextPictureId++), 1, w, h,
                         reinterpret_cast<const uint8_t*>(entry.pixels->data())};
  view.pictures.push_back(std::move(entry));
  *width = w;
  *height = h;
  return uint32_t(view.pictures.back().image.id);
}

// Stacks the page's blocks from *yOut downwards and writes back where they end. Links are resolved
// first because the runs refer to them by their index in the page.
void layoutBlocks(HelpView& view, const HelpPage& page, float x, float right, float* yOut) {
  DocStore& store = DocStore::shared();
  // Takes a page's link index to its index in view.linkTargets, or -1 for a link that leads
  // nowhere. With three targets already there and the second of three links dead, the map is 3,
  // -1, 4.
  std::vector<int32_t> map(page.links.size(), -1);
  for (size_t i = 0; i < page.links.size(); ++i) {
    std::string target, anchor;
    int kind = store.resolveLink(page.slug, page.links[i], target, anchor);
    if (kind == LinkNowhere) continue;
    if (kind == LinkPage && !anchor.empty()) target += "#" + anchor;
    view.linkTargets.push_back(std::move(target));
    map[i] = int32_t(view.linkTargets.size() - 1);
  }
  const Measures m = measuresFor(view.touch);
  const float body = bodySize(view);
  float y = *yOut;
  bool first = true;
  int n = 0;
  char id[48];
  for (const MarkdownBlock& block : page.blocks) {
    // Counts each block, even one that lays out nothing, so the element ids built from it differ
    // within the page.
    ++n;
    const float top = y;
    TextStyle style{&view, 0, body, InkBody, 0, &map};
    switch (block.kind) {
      case MarkdownBlock::Heading: {
        // The first block gets no space above, so the page starts right at the given y.
        if (!first) y += block.level <= 2 ? m.headingSpaceBig : m.headingSpaceSmall;
        // Recorded after the space above was added, so the anchor marks the heading's text and not
        // the gap before it.
        view.anchors[block.anchor] = y;
        headingFont(block.level, view.touch, &style.fontStyle, &style.size);
        float start = y;
        y = layoutRuns(style, block.runs, x, right, y);
        std::snprintf(id, sizeof id, "help.heading.%d", n);
        addTextElement(view, 17, id, markdownPlainText(block.runs), x, start, right, y);
        y += m.headingGap;
        break;
      }
      case MarkdownBlock::Paragraph:
      case MarkdownBlock::Quote: {
        const bool quote = block.kind == MarkdownBlock::Quote;
        if (quote) style.ink = InkSecondary;
        y = layoutRuns(style, block.runs, quote ? x + 14 : x, right, y);
        // The bar comes after the text because its height is known only then.
        if (quote) view.items.push_back(boxItem(ItemBox, InkRule, 1.5f, x, top, x + 3, y));
        std::snprintf(id, sizeof id, "help.text.%d", n);
        addTextElement(view, 16, id, markdownPlainText(block.runs), x, top, right, y);
        y += m.paragraphGap;
        break;
      }
      case MarkdownBlock::ListItem: {
        // Level 0 text is already indented once to make room for the marker. Without touch, level
        // 1 text starts at x + 36 and its element at x + 18.
        const float indent = m.listIndent, tx = x + (block.level + 1) * indent;
        size_t firstItem = view.items.size();
        y = layoutRuns(style, block.runs, tx, right, y);
        // Used only when the item produced no text; otherwise the marker takes the baseline of the
        // first text item, which keeps it level with the first line.
        float baseline = top + 14;
        for (size_t i = firstItem; i < view.items.size(); ++i)
          if (view.items[i].kind == ItemText) {
            baseline = view.items[i].y0;
            break;
          }
        std::string marker = block.ordered ? std::to_string(block.number) + "." : "\xE2\x80\xA2";
        LaidItem item;
        item.ink = InkSecondary;
        item.textFlags = 4;
        item.size = body;
        item.x0 = tx - 6;
        item.y0 = baseline;
        item.x1 = tx - 6;
        item.textOffset = view.addText(marker);
        item.textLength = uint32_t(marker.size());
        view.items.push_back(item);
        std::snprintf(id, sizeof id, "help.item.%d", n);
        addTextElement(view, 13, id, markdownPlainText(block.runs), x + block.level * indent, top, right, y);
        y += m.listGap;
        break;
      }
      case MarkdownBlock::Code:
        y = layoutCode(view, block, x, right, y, n);
        break;
      case MarkdownBlock::Table:
        // layoutTable divides by the sum of the minimum widths, so a table without columns must
        // not reach it.
        if (!block.rows.empty() && !block.columnAlign.empty()) y = layoutTable(view, block, map, x, right, y, n);
        break;
      case MarkdownBlock::Rule:
        // A rule at the top of the page is dropped. It still ends the first block, so a heading
        // after it gets its space above.
        if (first) break;
        y += view.touch ? 10 : 8;
        view.items.push_back(boxItem(ItemLine, InkRule, 1, x, y + 0.5f, right, y + 0.5f));
        y += view.touch ? 14 : 12;
        break;
      case MarkdownBlock::Image: {
        int w = 0, h = 0;
        uint32_t picture = pictureFor(view, page, block.image, &w, &h);
        if (picture) {
          // Two pixels make one layout unit, and a wider picture shrinks in proportion: 800 by 400
          // shows as 400 by 200, or as 300 by 150 where only 300 is free.
          const float a = right - x, half = w / 2.0f;
          const float dw = std::min(a, half), dh = a < half ? a / half * (h / 2.0f) : h / 2.0f;
          LaidItem item = boxItem(ItemPicture, InkBody, 0, x, y, x + std::round(dw), y + std::round(dh));
          item.picture = picture;
          view.items.push_back(item);
          std::snprintf(id, sizeof id, "help.image.%d", n);
          const char* label = block.alt.empty() ? helpText("Picture") : block.alt.c_str();
          addTextElement(view, 16, id, label, x, y, right, item.y1);
          y = item.y1 + m.paragraphGap;
        } else {
          // Without a picture the reader gets its alternative text, or its source when there is
          // none.
          layoutPlainText(view, block.alt.empty() ? block.image : block.alt, 3, view.touch ? 13 : 11, InkTertiary, x,
                          right, &y);
          y += m.paragraphGap;
        }
        break;
      }
      default:
        break;
    }
    first = false;
  }
  *yOut = y;
}

}  // namespace klu::help
