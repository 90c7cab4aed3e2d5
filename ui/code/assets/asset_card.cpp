// The asset hover card and the Ctrl-click on an asset name: the character
// under the pointer, the asset a string there names, the card's content,
// place and drawing, its picture for the shell, and the request that opens
// the asset in its editor.
#include "ui/code/assets/asset_card.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "support/fnv1a.h"
#include "support/l10n/l10n.h"
#include "support/picture/picture_decoder.h"
#include "ui/code/assist/asset_completions.h"
#include "ui/code/code_view.h"
#include "ui/paint/painter.h"
#include "ui/theme/theme_colours.h"
#include "ui/theme/ui_fonts.h"
#include "ui/workspace/pane_kinds.h"

namespace klu::code {

namespace {

// Measures shared by assetCardRect and drawAssetCard, so that the frame and its contents agree:
// pad is the side margin and row the height given to one line of text.
struct CardSizes {
  float pad, row;
};

CardSizes cardSizes(bool touch) { return touch ? CardSizes{14, 26} : CardSizes{12, 22}; }

std::string capitals(const std::string& word) {
  std::string out = word;
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return out;
}

struct PictureFit {
  float width = 0, height = 0;
};

// Enlarges by whole steps so that the image's pixels stay equal in size: 16 by 16 gives min(96 /
// 16, 256 / 16) = 6 and is shown at 96 by 96. The scale does not go below 1, and the sides are
// then held to 256 and 96. A size of zero or less returns before the division.
PictureFit shownPicture(int32_t w, int32_t h) {
  if (w <= 0 || h <= 0) return {};
  const float scale = std::max(1.0f, std::floor(std::min(96.0f / float(h), 256.0f / float(w))));
  return {std::min(float(w) * scale, 256.0f), std::min(float(h) * scale, 96.0f)};
}

}  // namespace

bool CodeView::pointerTextPosition(float x, float y, TextPos& out) {
  refreshMetrics();
  const TextPos at = positionAt(x, y);
  if (at.line < 0 || at.line >= buffer.lines.lineCount()) return false;
  const float origin = kTextLeft - textScrollX;
  // The huge column stands for the end of the line, so a pointer in the blank space to its right
  // hits nothing.
  if (x > buffer.layout.xForPosition(buffer.lines, {at.line, 1 << 30}) + origin) return false;
  TextPos pos = at;
  // The position found can be the boundary to the right of the pointer, and then the character
  // before it is the one meant.
  if (pos.column > 0 && x < buffer.layout.xForPosition(buffer.lines, pos) + origin) {
    // The character whose cell holds the pointer.
    const std::string& line = buffer.lines.lines()[size_t(pos.line)];
    // Columns count bytes. Stepping back passes the UTF-8 continuation bytes, 0x80 to 0xBF: for a
    // two-byte character that ends at column 2, c starts at 1 and stops at its first byte, 0.
    int32_t c = pos.column - 1;
    while (c > 0 && (static_cast<unsigned char>(line[size_t(c)]) & 0xC0) == 0x80) --c;
    pos.column = c;
  }
  out = pos;
  return true;
}

// The two results differ: inAssetString tells that the string fills an asset parameter, the return
// value that its name was also resolved. A name that cannot be resolved therefore gives false with
// inAssetString true.
bool CodeView::assetRefAt(TextPos position, AssetRef& out, bool& inAssetString) {
  inAssetString = false;
  if (position.line < 0 || position.line >= buffer.lines.lineCount()) return false;
  const HighlightSpan* span = nullptr;
  for (const HighlightSpan& s : buffer.highlights[size_t(position.line)].spans)
    if (s.kind == TokenKind::String && s.start <= position.column && position.column < s.end) span = &s;
  if (!span || span->end - span->start <= 1) return false;
  // The call is examined from just after the opening quote, so the result is the same wherever in
  // the string the position lies.
  const TextPos inside{position.line, span->start + 1};
  const CodeContext context = contextAt(buffer, inside);
  if (!context.inCall || !context.inString || context.nested) return false;
  refreshProjectDefinitions();
  ApiDoc signature;
  if (!signatureForCall(context, signature)) return false;
  const int parameter = paramIndexForArgument(signature, unsigned(context.positionalIndex), context.keyword);
  if (parameter < 0 || size_t(parameter) >= signature.params.size() ||
      !isAssetParameter(signature.params[size_t(parameter)].picker))
    return false;
  inAssetString = true;
  // The refresh waits until the string is known to fill an asset parameter, so moving over other
  // text does not cause it.
  assetCatalogue.refresh(session);
  return resolveAssetLiteral(buffer, inside, context, signature, assetCatalogue, out);
}

// Returns true even when the name was not resolved and no request was posted, so the caller can
// tell a click on an asset string from one on other text.
bool CodeView::openAssetAt(TextPos position) {
  AssetRef ref;
  bool inAssetString = false;
  if (assetRefAt(position, ref, inAssetString)) postRequest(kRequestOpenFile, ref.path.c_str(), ref.reveal.c_str());
  return inAssetString;
}

void CodeView::hideAssetCard() {
  if (!assetCard.shown) return;
  assetCard.shown = false;
  redraw = 1;
}

// Runs the simple tests first and hides the card at the first that fails; the order matters, since
// assetRefAt needs the position that pointerTextPosition fills in. A new card takes its detail and
// picture from the catalogue entry and goes without both when there is none.
void CodeView::updateAssetCard(float x, float y, bool active) {
  const float bottom = visibleHeight();
  TextPos at;
  AssetRef ref;
  bool inAssetString = false;
  if (!active || x < kTextLeft || symbolsPanel.open || y < topBandHeight() || y >= bottom ||
      !pointerTextPosition(x, y, at) || !assetRefAt(at, ref, inAssetString)) {
    hideAssetCard();
    return;
  }
  AssetCard& card = assetCard;
  // While the pointer stays on the same string the card is kept, which avoids unpacking the
  // picture again on every move.
  if (card.shown && card.ref.start == ref.start && card.ref.path == ref.path && card.ref.reveal == ref.reveal) return;
  // Carried over the reset below, so that a new card's picture has a different number from the
  // last one's.
  const int32_t generation = card.generation + 1;
  card = AssetCard{};
  card.shown = true;
  card.generation = generation;
  card.ref = ref;
  const AssetCatalogue::Entry* entry = assetCatalogue.find(ref.kind, ref.name);
  card.title = ref.kind == AssetCatalogue::kSound && !ref.reveal.empty() ? ref.name : ref.path;
  char text[160];
  if (entry) {
    switch (entry->kind) {
      case AssetCatalogue::kSprite: {
        std::snprintf(text, sizeof text, "%d \xC3\x97 %d", entry->width, entry->height);
        card.detail = text;
        if (!entry->animations.empty()) {
          const uint64_t n = entry->animations.size();
          const L10nArg arg{"count", true, "", int64_t(n)};
          char count[96];
          l10n_format(count, sizeof count,
                      l10n_lookup_plural(fnv1a64("{count} animation"), "{count} animation", "{count} animations", n),
                      &arg, 1);
          card.detail += std::string(" \xC2\xB7 ") + count;
        }
        break;
      }
      case AssetCatalogue::kSound:
        if (entry->duration > 0) {
          std::snprintf(text, sizeof text, "%.2f s", double(entry->duration));
          card.detail = text;
        }
        break;
      case AssetCatalogue::kMusic: card.detail = capitals(entry->format); break;
      case AssetCatalogue::kFont:
        if (entry->fontSize >= 1) {
          std::snprintf(text, sizeof text, "%d px", entry->fontSize);
          card.detail = text;
        }
        break;
      case AssetCatalogue::kTilemap:
        std::snprintf(text, sizeof text, "%d \xC3\x97 %d", entry->columns, entry->rows);
        card.detail = text;
        break;
      default: break;
    }
    // The pixel count is checked before unpacking, which handles width * height values. Each
    // becomes four bytes: 16 by 16 is 256 pixels and 1024 bytes. The factors are widened to size_t
    // first so that the product is not computed in 32-bit integers.
    if (entry->kind == AssetCatalogue::kSprite || entry->kind == AssetCatalogue::kFont)
      if (const AssetCatalogue::Image* image = assetCatalogue.image(entry))
        if (image->width > 0 && image->height > 0 && image->pixels &&
            image->pixels->size() >= size_t(image->width) * size_t(image->height)) {
          card.pictureWidth = image->width;
          card.pictureHeight = image->height;
          const size_t count = size_t(image->width) * size_t(image->height);
          card.pixels.resize(count * 4);
          unpackRgbaPixels(image->pixels->data(), count, card.pixels.data());
        }
  }
  const int pane = paneKindForAssetKind(assetKindOf(ref.path.c_str()));
  if (pane >= 0) {
    const bool command = platform == 0 || platform == 2;
    static L10nCachedText ctrl, cmd;
    const char* pattern = command ? l10n_cached_lookup(cmd, fnv1a64("\xE2\x8C\x98-click opens it in {editor}"),
                                                       "\xE2\x8C\x98-click opens it in {editor}")
                                  : l10n_cached_lookup(ctrl, fnv1a64("Ctrl+click opens it in {editor}"),
                                                       "Ctrl+click opens it in {editor}");
    const L10nArg arg{"editor", false, paneTitle(unsigned(pane)), 0};
    l10n_format(text, sizeof text, pattern, &arg, 1);
    card.hint = text;
  }
  redraw = 1;
}

// Worked out on each call from the card's contents and the place of its string, so the card
// follows the text when it scrolls. With pad 12 and row 22, a 16 by 16 picture and a hint give a
// height of 12 + 22 + 22 + 96 + 8 = 160.
Rect CodeView::assetCardRect() const {
  if (!assetCard.shown) return Rect{};
  const CardSizes s = cardSizes(touch);
  const AssetCard& card = assetCard;
  const float titleWidth = measureSpan(uiStrongFont(touch), card.title);
  float content = titleWidth;
  if (!card.detail.empty()) content += 10 + measureSpan(uiFont(5, touch), card.detail);
  if (!card.hint.empty()) content = std::max(content, measureSpan(uiFont(5, touch), card.hint));
  // A glyph may reach past its advance: the last one would be clipped at the inner edge.
  content = std::ceil(content) + 2;
  float h = s.pad + s.row + (card.hint.empty() ? 0 : s.row);
  if (!card.pixels.empty()) {
    const PictureFit fit = shownPicture(card.pictureWidth, card.pictureHeight);
    content = std::max(content, fit.width);
    h += fit.height + 8;
  }
  const float w = std::min(2 * s.pad + content, std::max(width - 16, 120.0f));
  const float anchor = columnX(card.ref.start) - 10;
  // Keeps the card inside the side margins: with a view width of 400 and w 200 the limit is 192,
  // so an anchor of 250 moves to 192 and one of -5 to 8.
  const float limit = std::max(8.0f, width - w - 8);
  const float x = anchor > limit ? limit : std::max(8.0f, anchor);
  const float lineTop = lineY(card.ref.start.line);
  float y = lineTop + lineHeight() + 6;
  // A card that would pass the bottom moves above the line, but only if it clears the top band
  // there; otherwise it stays below.
  if (y + h > visibleHeight() - 4) {
    const float above = lineTop - h - 6;
    if (above >= topBandHeight()) y = above;
  }
  return Rect{x, y, x + w, y + h};
}

void CodeView::drawAssetCard(CommandBuffer& list) {
  // The line test covers text that became shorter after the card was built. The row positions
  // below repeat the sums of assetCardRect, so a change to one needs the same change in the other.
  if (!assetCard.shown || assetCard.ref.start.line >= buffer.lines.lineCount()) return;
  const AssetCard& card = assetCard;
  const CardSizes s = cardSizes(touch);
  const LineLayout& L = buffer.layout;
  // The name inside the quotes underlined like a link.
  const float baseline = lineY(card.ref.start.line) + (L.lineHeight - L.ascent - L.descent) / 2 + L.ascent;
  const float underline = baseline + std::min(3.0f, L.descent);
  // One byte is taken off each end for the quotes; the maximum keeps the underline from running
  // backwards when the string is too short.
  const float ux0 = columnX({card.ref.start.line, card.ref.start.column + 1});
  const float ux1 = columnX({card.ref.end.line, std::max(card.ref.start.column + 1, card.ref.end.column - 1)});
  list.rect(ux0, underline, ux1, underline + 1, 0, this->theme[kAccentInk]);
  const Rect r = assetCardRect();
  Painter paint(&list, this->theme, measure, touch);
  paint.shadow(r.left, r.top, r.right, r.bottom, 12);
  list.rect(r.left, r.top, r.right, r.bottom, 12, this->theme[kRaised]);
  list.rectMarked(r.left, r.top, r.right, r.bottom, 12, this->theme[kHairline]);
  const float inner = r.right - s.pad;
  float rowTop = r.top + s.pad / 2;
  const FontSpec strong = uiStrongFont(touch), role5 = uiFont(5, touch);
  const float rowBase = paint.centredBaseline(strong, rowTop, rowTop + s.row);
  paint.textFitted(r.left + s.pad, rowBase, strong, card.title.c_str(), uint32_t(card.title.size()), inner,
                   this->theme[kText]);
  const float detailX = r.left + s.pad + measureSpan(strong, card.title) + 10;
  if (!card.detail.empty() && detailX < inner)
    paint.textFitted(detailX, rowBase, role5, card.detail.c_str(), uint32_t(card.detail.size()), inner,
                     this->theme[kTextSecondary]);
  rowTop += s.row;
  if (!card.pixels.empty()) {
    const PictureFit fit = shownPicture(card.pictureWidth, card.pictureHeight);
    // The 4 above and the 4 below the picture make up the 8 that assetCardRect adds to its height.
    const float px = r.left + s.pad, py = rowTop + 4;
    list.rectMarked(px - 1, py - 1, px + fit.width + 1, py + fit.height + 1, 0, this->theme[kFill]);
    list.image(px, py, px + fit.width, py + fit.height, kAssetCardImage);
    rowTop = py + fit.height + 4;
  }
  if (!card.hint.empty())
    paint.textFitted(r.left + s.pad, paint.centredBaseline(role5, rowTop, rowTop + s.row), role5, card.hint.c_str(),
                     uint32_t(card.hint.size()), inner, this->theme[kTextSecondary]);
}

// The record points into assetCard.pixels without copying them, so it holds only until the card is
// replaced, and each successful call overwrites the same record. A hidden card, a card without a
// picture and any other id give null.
const KLUImage* CodeView::assetCardImage(unsigned id) {
  if (id != kAssetCardImage || !assetCard.shown || assetCard.pixels.empty()) return nullptr;
  assetCardRecord = KLUImage{int32_t(kAssetCardImage), assetCard.generation, assetCard.pictureWidth,
                             assetCard.pictureHeight, assetCard.pixels.data()};
  return &assetCardRecord;
}

}  // namespace klu::code
