// Measuring and the rich-text line layout of inline runs: words, CJK
// characters, line breaks, links and inline code.
#include "ui/help/page_layout.h"

#include <cmath>
#include <cstring>

#include "support/fnv1a.h"
#include "support/l10n/l10n.h"
#include "ui/help/help_view.h"
#include "ui/theme/ui_fonts.h"

namespace klu::help {

namespace {

struct TextPiece {
  uint32_t run = 0, start = 0, length = 0;
  float width = 0, trailing = 0;
  bool lineBreak = false;
};

uint32_t decodeAt(std::string_view s, size_t i, size_t* next) {
  unsigned char c = static_cast<unsigned char>(s[i]);
  size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
  if (i + n > s.size()) n = 1;
  uint32_t cp = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
  for (size_t k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
  *next = i + n;
  return cp;
}

}  // namespace

const char* helpText(const char* english) { return l10n_text(english); }

bool isCjk(uint32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

uint32_t nextCodePoint(std::string_view s, size_t i, size_t* next) { return decodeAt(s, i, next); }

float lineHeightFor(float size) {
  float f = size < 17 ? 1.55f : 1.3f;
  return std::round(size * f);
}

float bodySize(const HelpView& view) { return view.touch ? 16 : 13; }

float textWidth(HelpView& view, uint32_t fontStyle, float size, const char* text, size_t length) {
  std::string key(8 + length, '\0');
  for (int i = 0; i < 4; ++i) key[size_t(i)] = char((fontStyle >> (8 * i)) & 0xFF);
  std::memcpy(key.data() + 4, &size, 4);
  if (length) std::memcpy(key.data() + 8, text, length);
  auto found = view.measureCache.find(key);
  if (found != view.measureCache.end()) return found->second;
  float w = measureText(view.measure, makeFont(size, fontStyle), text, uint32_t(length)).width;
  view.measureCache.emplace(std::move(key), w);
  return w;
}

void agMetrics(HelpView& view, uint32_t fontStyle, float size, float* ascent, float* descent) {
  TextMetrics m = measureString(view.measure, makeFont(size, fontStyle), "Ag");
  *ascent = m.ascent;
  *descent = m.descent;
}

namespace {

uint32_t runFont(const TextStyle& style, const MarkdownRun& run, float* size) {
  *size = style.size;
  if (run.style & MarkdownRun::Code) {
    *size = style.size - 1;
    return style.fontStyle == 4 || style.fontStyle == 5 ? 9 : 10;
  }
  if ((run.style & MarkdownRun::Bold) && style.fontStyle < 4 && style.fontStyle != 1) return 1;
  return style.fontStyle;
}

std::vector<TextPiece> cutPieces(const TextStyle& style, const std::vector<MarkdownRun>& runs) {
  HelpView& view = *style.view;
  std::vector<TextPiece> pieces;
  for (uint32_t r = 0; r < runs.size(); ++r) {
    const std::string& t = runs[r].text;
    if (t == "\n") {
      TextPiece p;
      p.run = r;
      p.lineBreak = true;
      pieces.push_back(p);
      continue;
    }
    float size;
    uint32_t font = runFont(style, runs[r], &size);
    float space = textWidth(view, font, size, " ", 1);
    size_t i = 0;
    while (i < t.size()) {
      if (t[i] == ' ') {
        if (!pieces.empty() && !pieces.back().lineBreak) pieces.back().trailing += space;
        ++i;
        continue;
      }
      size_t next;
      uint32_t c = decodeAt(t, i, &next);
      size_t end = next;
      if (!isCjk(c)) {
        while (end < t.size() && t[end] != ' ') {
          size_t after;
          if (isCjk(decodeAt(t, end, &after))) break;
          end = after;
        }
      }
      TextPiece p;
      p.run = r;
      p.start = uint32_t(i);
      p.length = uint32_t(end - i);
      p.width = textWidth(view, font, size, t.data() + i, end - i);
      while (end < t.size() && t[end] == ' ') {
        p.trailing += space;
        ++end;
      }
      pieces.push_back(p);
      i = end;
    }
  }
  return pieces;
}

}  // namespace

float layoutRuns(const TextStyle& style, const std::vector<MarkdownRun>& runs, float x, float right, float y) {
  HelpView& view = *style.view;
  const float w = right - x;
  std::vector<TextPiece> pieces = cutPieces(style, runs);
  std::vector<std::vector<TextPiece>> lines(1);
  float lineWidth = 0;
  for (const TextPiece& piece : pieces) {
    if (piece.lineBreak) {
      lines.emplace_back();
      lineWidth = 0;
      continue;
    }
    if (!lines.back().empty() && lineWidth + piece.width > w) {
      lines.emplace_back();
      lineWidth = 0;
    }
    if (piece.width <= w) {
      lines.back().push_back(piece);
      lineWidth += piece.width + piece.trailing;
      continue;
    }
    // A word wider than the column goes by characters, at least one a line.
    const std::string& t = runs[piece.run].text;
    float size;
    uint32_t font = runFont(style, runs[piece.run], &size);
    size_t at = piece.start, end = piece.start + piece.length;
    while (at < end) {
      size_t stop, next;
      decodeAt(t, at, &stop);
      while (stop < end) {
        decodeAt(t, stop, &next);
        if (lineWidth + textWidth(view, font, size, t.data() + at, next - at) > w) break;
        stop = next;
      }
      TextPiece chunk = piece;
      chunk.start = uint32_t(at);
      chunk.length = uint32_t(stop - at);
      chunk.width = textWidth(view, font, size, t.data() + at, stop - at);
      chunk.trailing = stop == end ? piece.trailing : 0;
      lines.back().push_back(chunk);
      lineWidth += chunk.width + chunk.trailing;
      at = stop;
      if (at < end) {
        lines.emplace_back();
        lineWidth = 0;
      }
    }
  }
  while (lines.size() > 1 && lines.back().empty()) lines.pop_back();

  const float lh = lineHeightFor(style.size);
  float ascent, descent;
  agMetrics(view, style.fontStyle, style.size, &ascent, &descent);
  struct Segment {
    uint32_t run, start, end;
    float x, width;
  };
  for (const std::vector<TextPiece>& line : lines) {
    const float top = y;
    std::vector<Segment> segments;
    float pen = 0;
    for (size_t i = 0; i < line.size(); ++i) {
      const TextPiece& p = line[i];
      if (!segments.empty() && segments.back().run == p.run && p.start >= segments.back().end) {
        segments.back().end = p.start + p.length;
        segments.back().width = pen + p.width - segments.back().x;
      } else {
        segments.push_back({p.run, p.start, p.start + p.length, pen, p.width});
      }
      pen += p.width + (i + 1 < line.size() ? p.trailing : 0);
    }
    float offset = style.align == 1 ? std::floor((w - pen) / 2) : style.align == 2 ? w - pen : 0;
    float lx = x + offset;
    float baseline = top + std::round((lh - (ascent + descent)) / 2 + ascent);
    if (style.fontStyle != 4 && style.fontStyle != 5) {
      for (const Segment& s : segments) {
        if (!(runs[s.run].style & MarkdownRun::Code)) continue;
        LaidItem box;
        box.kind = ItemBox;
        box.ink = InkHover;
        box.size = 4;
        box.x0 = lx + s.x - 3;
        box.y0 = baseline - ascent - 1;
        box.x1 = lx + s.x + s.width + 3;
        box.y1 = baseline + descent + 2;
        view.items.push_back(box);
      }
    }
    for (const Segment& s : segments) {
      const MarkdownRun& run = runs[s.run];
      float size;
      uint32_t font = runFont(style, run, &size);
      std::string_view text = std::string_view(run.text).substr(s.start, s.end - s.start);
      int32_t target = -1;
      if (run.link >= 0 && style.linkMap && size_t(run.link) < style.linkMap->size())
        target = (*style.linkMap)[size_t(run.link)];
      LaidItem item;
      item.ink = target >= 0 ? uint8_t(InkLink) : style.ink;
      item.fontStyle = font;
      item.size = size;
      item.x0 = lx + s.x;
      item.y0 = baseline;
      item.x1 = item.x0 + s.width;
      item.textOffset = view.addText(text);
      item.textLength = uint32_t(text.size());
      item.link = target;
      view.items.push_back(item);
      if (run.style & MarkdownRun::Strike) {
        LaidItem strike;
        strike.kind = ItemLine;
        strike.ink = style.ink;
        strike.size = 1;
        strike.x0 = item.x0;
        strike.x1 = item.x1;
        strike.y0 = strike.y1 = std::round(baseline - 0.35f * ascent);
        view.items.push_back(strike);
      }
      if (target >= 0) {
        char id[32];
        std::snprintf(id, sizeof id, "help.link.%u", unsigned(view.items.size()));
        addLinkElement(view, id, text, item.x0, top, item.x1, top + lh, target, 0);
      }
    }
    y = top + lh;
  }
  return y;
}

void layoutPlainText(HelpView& view, std::string_view text, uint32_t fontStyle, float size, uint8_t ink, float x,
                     float right, float* y) {
  TextStyle style{&view, fontStyle, size, ink, 0, nullptr};
  std::vector<MarkdownRun> runs(1);
  runs[0].text = std::string(text);
  *y = layoutRuns(style, runs, x, right, *y);
}

int addTextElement(HelpView& view, int kind, const char* id, std::string_view label, float x0, float y0, float x1,
                   float y1) {
  std::string text(label);
  if (text.size() > 200) {
    size_t cut = 200;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    text = text.substr(0, cut) + "\xE2\x80\xA6";
  }
  int e = view.elements.add(-1, kind, id, text.c_str(), x0, y0, x1, y1, 0);
  view.elements[uint32_t(e)].group = 2;
  view.elements[uint32_t(e)].scrolls = 1;
  return e;
}

int addLinkElement(HelpView& view, const char* id, std::string_view label, float x0, float y0, float x1, float y1,
                   int target, uint32_t flags) {
  int e = addTextElement(view, 18, id, label, x0, y0, x1, y1);
  Element& el = view.elements[uint32_t(e)];
  el.actions = kActionPress | kActionFocus;
  el.command = kActionOpenLink;
  el.tag = target;
  el.flags |= flags;
  return e;
}

}  // namespace klu::help
