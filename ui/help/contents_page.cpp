// The two pages the Help pane makes itself: the contents, by section in one
// or two columns with a footer of contact links, and the search results.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "support/fnv1a.h"
#include "support/l10n/l10n.h"
#include "ui/help/help_view.h"

namespace klu::help {

namespace {

// What the texts on one row have in common. ascent and descent must be those of fontStyle at size,
// or the text will not sit in the middle.
struct Row {
  HelpView* view;
  uint32_t fontStyle;
  float size, top, height, ascent, descent, right;
};

void placeRowText(const Row& row, std::string_view text, float x, float width, uint8_t ink, int32_t link) {
  LaidItem item;
  item.ink = ink;
  item.textFlags = 8;
  item.fontStyle = row.fontStyle;
  item.size = row.size;
  item.x0 = x;
  // Centres the text in the row: with top 100, height 28, ascent 11 and descent 3, the baseline is
  // (28 + 11 - 3) / 2 + 100 = 118, leaving 7 above and below.
  item.y0 = std::round((row.height + row.ascent - row.descent) / 2 + row.top);
  item.x1 = std::min(row.right, x + width);
  item.textOffset = row.view->addText(text);
  item.textLength = uint32_t(text.size());
  item.link = link;
  row.view->items.push_back(item);
}

// Characters a line may break after: space, ampersand, slash, the katakana middle dot and the
// fullwidth ampersand. All but the space stay visible at the end of the line.
bool spaceLike(uint32_t c) { return c == ' ' || c == '&' || c == '/' || c == 0x30FB || c == 0xFF06; }

// Flows the contact entries from left to right in rows of height R, and writes back the bottom of
// the last row.
void layoutFooter(HelpView& view, float x, float right, float* yOut) {
  float y = *yOut + (view.touch ? 16 : 14);
  LaidItem rule;
  rule.kind = ItemLine;
  rule.ink = InkRule;
  rule.size = 1;
  rule.x0 = x;
  rule.x1 = right;
  rule.y0 = rule.y1 = y;
  view.items.push_back(rule);
  y += view.touch ? 0 : 6;
  const float R = view.touch ? 44 : 28, fx = x + 8, fr = right - 8, size = bodySize(view);
  float ascent, descent;
  agMetrics(view, 0, size, &ascent, &descent);
  float px = fx;
  const std::string& contact = view.contactAddress;
  struct Entry {
    const char* id;
    const char* label;
    std::string shown, target;
  } entries[] = {
      {"help.foot.contact", helpText("Contact"), contact, "mailto:" + contact},
      {"help.foot.bluesky", "Bluesky", view.socialHandle, view.socialLink},
  };
  for (const Entry& e : entries) {
    // An entry with nothing to show is skipped before its link target is added.
    if (e.shown.empty()) continue;
    const float lw = textWidth(view, 0, size, e.label, std::strlen(e.label));
    const float tw = textWidth(view, 0, size, e.shown.data(), e.shown.size());
    // Starts a new row when the entry does not fit. The px > fx test keeps an entry that is too
    // wide for any row from leaving an empty one above it.
    if (px > fx && px + lw + 5 + tw > fr) {
      y += R;
      px = fx;
    }
    const float labelTop = y;
    placeRowText(Row{&view, 0, size, y, R, ascent, descent, fr}, e.label, px, lw, InkSecondary, -1);
    view.linkTargets.push_back(e.target);
    const int k = int(view.linkTargets.size() - 1);
    float tx = px + lw + 5;
    // Even a row of its own can be too narrow for label and text together; the text then goes to
    // the row below.
    const bool moved = tx + tw > fr;
    if (moved) {
      y += R;
      tx = fx;
    }
    placeRowText(Row{&view, 0, size, y, R, ascent, descent, fr}, e.shown, tx, tw, InkLink, k);
    // One link element covers both label and text. When the text moved down, it spans the two rows
    // and is as wide as the wider of them.
    std::string label = std::string(e.label) + " " + e.shown;
    if (moved)
      addLinkElement(view, e.id, label, fx, labelTop, std::min(fr, std::max(fx + tw, px + lw)), y + R, k, 0);
    else
      addLinkElement(view, e.id, label, px, labelTop, std::min(fr, tx + tw), y + R, k, 0);
    // After a moved text px is set to the right edge, so the next entry is sure to start a new
    // row.
    px = moved ? fr : tx + tw + (view.touch ? 24 : 18);
  }
  *yOut = y + R;
}

}  // namespace

// Fills each line as far as it will go and drops the spaces at the breaks. The result has at least
// one line, so callers can rely on a height.
std::vector<std::string> wrapText(HelpView& view, uint32_t fontStyle, float size, std::string_view text,
                                  float maxWidth) {
  std::vector<std::string> lines;
  size_t p = 0;
  while (p < text.size() && text[p] == ' ') ++p;
  while (p < text.size()) {
    std::string_view rest = text.substr(p);
    if (textWidth(view, fontStyle, size, rest.data(), rest.size()) <= maxWidth) {
      while (!rest.empty() && rest.back() == ' ') rest.remove_suffix(1);
      lines.emplace_back(rest);
      break;
    }
    // Byte offsets of the latest places to break; 0 means none yet, which is unambiguous because a
    // break lies beyond p.
    size_t at = p, lastSpaceLike = 0, lastCjk = 0, brk = 0;
    uint32_t prev = 0;
    bool havePrev = false;
    while (at < text.size()) {
      size_t next;
      uint32_t c = nextCodePoint(text, at, &next);
      if (havePrev && at > p) {
        // Here at is the boundary between prev and c. A break is allowed after a space-like
        // character, or next to a CJK character, since such text has few spaces.
        if (spaceLike(prev)) lastSpaceLike = at;
        else if ((isCjk(prev) && c != ' ') || (isCjk(c) && !spaceLike(prev))) lastCjk = at;
      }
      // The line is measured as a whole up to and including c. On overflow the choice is a space
      // at this spot, then the last space-like break, then the last CJK one, then a cut inside the
      // word. If not even one character fits, it is taken anyway, so p moves on and the loop ends.
      if (textWidth(view, fontStyle, size, text.data() + p, next - p) > maxWidth) {
        if (c == ' ') brk = at;
        else if (lastSpaceLike > p) brk = lastSpaceLike;
        else if (lastCjk > p) brk = lastCjk;
        else brk = at > p ? at : next;
        break;
      }
      prev = c;
      havePrev = true;
      at = next;
    }
    // No prefix overflowed, so the rest is taken as one line.
    if (!brk) brk = text.size();
    std::string_view line = text.substr(p, brk - p);
    while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
    lines.emplace_back(line);
    p = brk;
    while (p < text.size() && text[p] == ' ') ++p;
  }
  // Text that is empty or all spaces comes back unchanged as a single line.
  if (lines.empty()) lines.emplace_back(text);
  return lines;
}

void layoutContents(HelpView& view, float x, float right, float* yOut) {
  const bool touch = view.touch;
  float y = *yOut;
  layoutPlainText(view, helpText("Kelto Help"), 5, touch ? 26 : 22, InkBody, x, right, &y);
  y += touch ? 10 : 8;
  const std::vector<TocEntry>& contents = DocStore::shared().contents();
  // With no contents the page is the title alone, without the footer.
  if (contents.empty()) {
    *yOut = y;
    return;
  }
  const float w = right - x;
  // At a width of 620 the columns are (620 - 24) / 2 = 298 wide and the second starts 322 to the
  // right of the first.
  const bool two = w >= 620;
  const float cw = two ? std::floor((w - 24) / 2) : w;
  // Each column keeps its own y, as sections are added to either in the order of the contents.
  float columnY[2] = {y, y};
  const float body = bodySize(view);
  char id[96];
  for (const TocEntry& section : contents) {
    const int c = section.reference && two ? 1 : 0;
    const float sx = x + c * (cw + 24), sr = sx + cw, st = columnY[c] + (touch ? 12 : 8);
    std::snprintf(id, sizeof id, "help.section.%s", section.title.c_str());
    addTextElement(view, 17, id, section.title, sx, st, sr, st + 20);
    float rowTop = st;
    layoutPlainText(view, section.title, 1, touch ? 13 : 11, InkSecondary, sx + 8, sr, &rowTop);
    for (const TocItem& item : section.items) {
      view.linkTargets.push_back(item.slug);
      const int k = int(view.linkTargets.size() - 1);
      const uint32_t style = item.child ? 10 : 0;
      const float size = item.child ? body - 1 : body;
      const float tx = sx + 8 + (item.child ? 18 : 0), tr = sr - 8;
      std::vector<std::string> lines = wrapText(view, style, size, item.title, tr - tx);
      const float h = std::round(size * 1.3f), n = float(lines.size());
      const float minimum = touch ? 44 : item.child ? 24 : 28;
      // At size 13 a line is 17 high. Without touch one line needs 6 + 17 = 23 and gets the
      // minimum of 28, while two lines get 6 + 34 = 40. The text is centred in H below.
      const float H = std::max(minimum, (touch ? 12 : 6) + n * h);
      float ascent, descent;
      agMetrics(view, style, size, &ascent, &descent);
      for (size_t i = 0; i < lines.size(); ++i) {
        LaidItem text;
        text.ink = item.child ? uint8_t(InkSecondary) : uint8_t(InkBody);
        text.textFlags = 8;
        text.fontStyle = style;
        text.size = size;
        text.x0 = tx;
        text.x1 = tr;
        text.y0 = std::round((ascent + h - descent) / 2 + float(i) * h + (H - n * h) / 2 + rowTop);
        text.textOffset = view.addText(lines[i]);
        text.textLength = uint32_t(lines[i].size());
        text.link = k;
        view.items.push_back(text);
      }
      std::snprintf(id, sizeof id, "help.entry.%s", item.slug.c_str());
      // The link covers the full width of the column, not just the text, so the whole row
      // responds.
      addLinkElement(view, id, item.title, sx, rowTop, sr, rowTop + H, k, kBlockLinkFlag);
      rowTop += H;
    }
    columnY[c] = rowTop;
  }
  // The footer goes below the longer column.
  y = std::max(columnY[0], columnY[1]);
  layoutFooter(view, x, right, &y);
  *yOut = y;
}

void layoutSearchResults(HelpView& view, float x, float right, float* yOut) {
  const bool touch = view.touch;
  const std::string& query = view.history.location.query;
  std::vector<SearchHit> hits = DocStore::shared().search(query, 60);
  std::string count = std::to_string(hits.size());
  // The arguments only point into count and query, so both strings must live until l10n_format has
  // run.
  L10nArg args[2] = {{"count", false, count.c_str(), 0}, {"query", false, query.c_str(), 0}};
  // No hits has a sentence of its own; otherwise the plural is picked by the number. The lookup
  // key is the hash of the singular text, so its two copies must change together.
  const char* form = hits.empty()
                         ? helpText("No results for \xE2\x80\x9C{query}\xE2\x80\x9D")
                         : l10n_lookup_plural(fnv1a64("{count} result for \xE2\x80\x9C{query}\xE2\x80\x9D"),
                                              "{count} result for \xE2\x80\x9C{query}\xE2\x80\x9D",
                                              "{count} results for \xE2\x80\x9C{query}\xE2\x80\x9D", hits.size());
  char summary[256];
  l10n_format(summary, sizeof summary, form, args, 2);
  float y = *yOut;
  addTextElement(view, 16, "help.search.count", summary, x, y, right, y + 18);
  const float small = touch ? 13 : 11, body = bodySize(view), g = touch ? 8 : 6;
  layoutPlainText(view, summary, 3, small, InkSecondary, x, right, &y);
  y += touch ? 10 : 6;
  char id[48];
  for (size_t i = 0; i < hits.size(); ++i) {
    const SearchHit& hit = hits[i];
    const float t = y;
    view.linkTargets.push_back(hit.anchor.empty() ? hit.slug : hit.slug + "#" + hit.anchor);
    const int k = int(view.linkTargets.size() - 1);
    y = t + g;
    // An empty title may add no item; the count keeps the link from landing on an item of the
    // previous hit.
    size_t before = view.items.size();
    layoutPlainText(view, hit.title, 1, body, InkLink, x + 10, right - 10, &y);
    if (view.items.size() > before) view.items.back().link = k;
    layoutPlainText(view, hit.section, 3, small, InkTertiary, x + 10, right - 10, &y);
    if (!hit.snippet.empty()) layoutPlainText(view, hit.snippet, 0, body, InkSecondary, x + 10, right - 10, &y);
    y += g;
    std::snprintf(id, sizeof id, "help.hit.%zu", i);
    // Added last because the element spans the whole hit, whose bottom is known only after the
    // snippet.
    int e = addLinkElement(view, id, hit.title, x, t, right, y, k, kBlockLinkFlag);
    view.elements.setText(e, hit.snippet.c_str());
  }
  *yOut = y;
}

}  // namespace klu::help
