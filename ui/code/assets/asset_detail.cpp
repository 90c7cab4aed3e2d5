// The asset detail panel of the completion list: its metrics, drawing, the
// "Open in …" link and what that link opens.
#include "ui/code/assets/asset_detail.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "project/app_settings/app_settings.h"
#include "support/fnv1a.h"
#include "support/l10n/l10n.h"
#include "ui/code/assets/asset_summary.h"
#include "ui/code/code_view.h"
#include "ui/paint/painter.h"
#include "ui/theme/theme_colours.h"
#include "ui/theme/ui_fonts.h"
#include "ui/workspace/pane_kinds.h"

namespace klu::code {

namespace {

// Enlarging goes only by whole factors, so each source pixel covers the same number of screen
// units: 2.7 becomes 2. A scale below 1 is kept as it is, since rounding it down would give 0 and
// hide the picture.
float wholeWhenEnlarged(float scale) { return scale >= 1 ? std::floor(scale) : scale; }

const AssetCatalogue::Animation* animationNamed(const AssetCatalogue::Entry& e, const std::string& name) {
  for (const AssetCatalogue::Animation& a : e.animations)
    if (a.name == name) return &a;
  return nullptr;
}

// Index of the frame to mark at this clock time. With 4 frames at 8 a second and a clock of 1.3,
// step is floor(10.4) = 10 and the result is 10 mod 4 = 2. The remainder is taken while the value
// is still a double, so a huge clock cannot overflow the conversion to size_t. An empty list, a
// still animation, reduced motion and a negative or non-finite step all give 0.
size_t currentFrame(const AssetCatalogue::Animation& a, double clock) {
  if (a.frames.size() <= 1 || !(a.fps > 0) || settings::reduceMotion()) return 0;
  const double step = std::floor(double(a.fps) * clock);
  return std::isfinite(step) && step >= 0 ? size_t(std::fmod(step, double(a.frames.size()))) : 0;
}

}  // namespace

// Works only from its arguments, so detailPanelSize and drawAssetDetail get the same numbers for
// the same item. Change a size here and both the reserved panel and the drawing follow. Fields a
// kind does not set stay 0, which the drawing reads as no preview or no strip.
AssetDetailMetrics assetDetailMetrics(bool animationItem, const AssetCatalogue::Entry& e, bool touch) {
  const float s = touch ? 1.25f : 1;
  AssetDetailMetrics m;
  m.margin = touch ? 14 : 12;
  m.titleHeight = touch ? 26 : 22;
  m.linkHeight = touch ? 40 : 28;
  float W = 0, H = 0, boxWidth = 0, boxHeight = 0;
  bool fit = false;
  if (animationItem) {
    m.width = 270 * s;
    const float g = float(e.gridSize), box = 96 * s;
    // A grid size of 0 would divide by zero below; skipping it leaves previewHeight at 0, so the
    // panel has no preview.
    if (g >= 1) {
      // A frame larger than the box shrinks by a fraction, a smaller one grows by a whole factor
      // from 1 to 4. Without touch the box is 96: a grid of 16 would fit 6 times but is held to 4,
      // giving 64; a grid of 40 gets 2, giving 80; a grid of 128 gets 0.75, giving 96.
      m.previewScale = g > box ? box / g : std::clamp(std::floor(box / g), 1.0f, 4.0f);
      m.previewWidth = m.previewHeight = g * m.previewScale;
    }
    m.stripHeight = 44 * s;
  } else if (e.kind == AssetCatalogue::kTilemap) {
    m.width = 344 * s;
    W = float(e.cellWidth) * float(e.columns);
    H = float(e.cellHeight) * float(e.rows);
    boxWidth = 320 * s;
    boxHeight = 120 * s;
    fit = true;
  } else if (e.kind == AssetCatalogue::kFont) {
    m.width = 300 * s;
    // Only the height is fixed here. The width of a font sample is known once its text has been
    // rendered, so drawAssetDetail scales and centres it itself.
    m.previewHeight = 48 * s;
  } else if (e.kind == AssetCatalogue::kSprite) {
    m.width = 296 * s;
    W = float(e.width);
    H = float(e.height);
    boxWidth = 272 * s;
    boxHeight = 120 * s;
    m.stripHeight = e.animations.empty() ? 0 : 48 * s;
    fit = true;
  } else {
    m.width = 260 * s;
  }
  if (fit) {
    // The tighter side decides. A 64 by 32 sprite without touch allows 120 / 32 = 3.75 and 272 /
    // 64 = 4.25, so the scale is 3 and the preview 192 by 96. An empty picture gets scale 0, which
    // avoids the division and removes the preview.
    m.previewScale = W > 0 && H > 0 ? wholeWhenEnlarged(std::min(boxHeight / H, boxWidth / W)) : 0;
    m.previewWidth = W * m.previewScale;
    m.previewHeight = H * m.previewScale;
  }
  // The sum has to match the vertical steps in drawAssetDetail, including the gap of 8 below a
  // preview. A sound without touch has neither preview nor strip: 28 + 22 + 12 + 4 = 66.
  m.height = m.linkHeight + m.stripHeight + m.titleHeight + m.margin + (m.previewHeight > 0 ? m.previewHeight + 8 : 0) + 4;
  return m;
}

// An empty result means there is nothing to open, even if a pane kind was written, as happens for
// a built-in font. paneKind may be null, and for an unlisted kind it is left untouched, so a
// caller that reads it must set it first.
std::string editorTarget(const AssetCatalogue::Entry& e, int* paneKind) {
  auto with = [&](int kind, std::string file) {
    if (paneKind) *paneKind = kind;
    return file;
  };
  switch (e.kind) {
    case AssetCatalogue::kSprite: return with(kPaneSprite, e.path);
    case AssetCatalogue::kSound:
      // A sound in a bank opens the bank instead of itself: the path's first folder names the
      // file, so "fx/jump.wav" gives "fx.soundbank".
      if (!e.bank.empty()) return with(kPaneSoundBank, e.path.substr(0, e.path.find('/')) + ".soundbank");
      return with(kPaneAudio, e.path);
    case AssetCatalogue::kMusic: return with(kPaneAudio, e.path);
    case AssetCatalogue::kFont: return with(kPaneFont, e.builtIn ? std::string() : e.path);
    case AssetCatalogue::kTilemap: return with(kPaneTilemap, e.path);
    default: return {};
  }
}

// Returns the catalogue's own entry, or null when the selection is out of range (an empty list
// included), is no asset, or names one the catalogue does not have.
const AssetCatalogue::Entry* CodeView::selectedAssetEntry() const {
  if (selectedCompletion >= completions.size()) return nullptr;
  const CompletionItem& item = completions[selectedCompletion];
  if (item.assetKind == 0) return nullptr;
  // assetKind holds the catalogue kind plus one, which leaves 0 free to mean that the item is no
  // asset.
  return assetCatalogue.find(uint8_t(item.assetKind - 1), item.assetName);
}

// Only the width and height count here; the rectangle starts at the origin. An empty one means the
// selected item has no panel.
Rect CodeView::detailPanelSize() const {
  const AssetCatalogue::Entry* e = selectedAssetEntry();
  if (!e) return Rect{};
  const AssetDetailMetrics m =
      assetDetailMetrics(!completions[selectedCompletion].animationName.empty(), *e, touch);
  return Rect{0, 0, m.width, m.height};
}

std::string CodeView::openInEditorLabel() const {
  const AssetCatalogue::Entry* e = selectedAssetEntry();
  int pane = -1;
  if (!e || editorTarget(*e, &pane).empty()) return {};
  static L10nCachedText link;
  const L10nArg arg{"editor", false, pane >= 0 ? paneTitle(unsigned(pane)) : "", 0};
  char out[160];
  // The English text is passed both hashed and in full, so the two literals must be changed
  // together.
  l10n_format(out, sizeof out, l10n_cached_lookup(link, fnv1a64("Open in {editor} \xE2\x80\xBA"), "Open in {editor} \xE2\x80\xBA"),
              &arg, 1);
  return out;
}

// An empty rectangle stands for no link, and drawAssetDetail tests the width for it. The 12 added
// to the label's width gives 6 on each side, matching the offset at which the label is drawn; a
// long label is capped so that the link stays inside the panel.
Rect CodeView::openInEditorRect() const {
  const Rect panel = completionDetailRect();
  if (panel.width() <= 0 || !selectedAssetEntry()) return Rect{};
  const std::string label = openInEditorLabel();
  if (label.empty()) return Rect{};
  const float w = std::min(measureSpan(uiFont(4, touch), label) + 12, panel.width() - 12);
  const float h = touch ? 40 : 24;
  return Rect{panel.left + 6, panel.bottom - h - 2, panel.left + 6 + w, panel.bottom - 2};
}

bool CodeView::openSelectedInEditor() {
  if (selectedCompletion >= completions.size() || completions[selectedCompletion].assetKind == 0) return false;
  // Refreshing comes before the lookup, so the entry used below is taken from the refreshed
  // catalogue.
  assetCatalogue.refresh(session);
  const AssetCatalogue::Entry* e = selectedAssetEntry();
  if (!e) return false;
  // The target is found and kept in a string of its own before the list closes, because the lookup
  // goes through the selected completion.
  const std::string file = editorTarget(*e, nullptr);
  if (file.empty()) return false;
  closeCompletions();
  postRequest(kRequestOpenFile, file.c_str(), "");
  relayout = 1;
  return true;
}

// Draws from top to bottom, with top as the running position: preview, title line, strip. The link
// is placed separately, from the panel's bottom edge.
void CodeView::drawAssetDetail(CommandBuffer& list, const Rect& panel) {
  const AssetCatalogue::Entry* found = selectedAssetEntry();
  if (!found) return;
  const AssetCatalogue::Entry& entry = *found;  // the catalogue's own: its pictures are found by it
  const CompletionItem item = completions[selectedCompletion];
  const bool animationItem = !item.animationName.empty();
  const AssetDetailMetrics m = assetDetailMetrics(animationItem, entry, touch);
  Painter paint(&list, this->theme, measure, touch);
  float top = panel.top + m.margin;
  if (m.previewHeight > 0) {
    const float x0 = panel.left + (panel.width() - m.previewWidth) / 2;
    const float x1 = x0 + m.previewWidth, y1 = top + m.previewHeight;
    // The checkerboard goes first so that it shows through transparent pixels. Id 0 means there is
    // no picture, and then the board is left out too.
    auto onChecker = [&](unsigned id) {
      if (id == 0 || m.previewWidth <= 0) return;
      list.image(x0, top, x1, y1, checkerImage(m.previewWidth, m.previewHeight));
      list.image(x0, top, x1, y1, id);
    };
    if (animationItem) {
      onChecker(animationFrameImage(entry, item.animationName, now, nullptr, nullptr));
    } else if (entry.kind == AssetCatalogue::kTilemap) {
      onChecker(mapImage(entry, nullptr, nullptr));
    } else if (entry.kind == AssetCatalogue::kFont) {
      const std::string sample = sampleText.empty() ? entry.name : sampleText.substr(0, 40);
      int sw = 0, sh = 0;
      const unsigned id = textImage(entry, sample, &sw, &sh);
      if (sw >= 1 && sh >= 1 && id != 0) {
        // A sample rendered at 100 by 16 in a panel 300 wide without touch allows 48 / 16 = 3 and
        // 276 / 100 = 2.76, so it is drawn at twice its size.
        const float scale = wholeWhenEnlarged(std::min(m.previewHeight / float(sh), (panel.width() - 2 * m.margin) / float(sw)));
        if (scale > 0) {
          const float dw = float(sw) * scale, dh = float(sh) * scale;
          const float sx = panel.left + (panel.width() - dw) / 2, sy = top + (m.previewHeight - dh) / 2;
          list.image(sx, sy, sx + dw, sy + dh, id);
        }
      }
    } else if (entry.kind == AssetCatalogue::kSprite) {
      onChecker(tileImage(entry, 0, 0, entry.width, entry.height));
      const float g = float(entry.gridSize);
      if (g > 0 && m.previewScale >= 2) {
        const float step = g * m.previewScale;
        uint32_t line = this->theme[kSeparator];
        // Takes a fifth off the lowest byte, 255 becoming 204, and keeps the other three bytes of
        // the colour.
        line = (line & 0xFFFFFF00u) | uint32_t(std::min(255.0f, std::round(float(line & 0xFF) * 0.8f)));
        // Lines start one cell in and stop half a unit short of the far edge, so rounding in the
        // repeated addition cannot put one on the border. A picture 192 wide with a grid of 16 at
        // scale 3 gets lines at 48, 96 and 144.
        for (float x = x0 + step; x < x1 - 0.5f; x += step) list.line(x, top, x, y1, 1, line);
        for (float y = top + step; y < y1 - 0.5f; y += step) list.line(x0, y, x1, y, 1, line);
      }
    }
    top += m.previewHeight + 8;
  }
  std::string title, subtitle;
  if (animationItem) {
    title = item.animationName;
    subtitle = entry.name + " \xC2\xB7 " + item.hint;
  } else {
    const size_t slash = entry.path.find('/');
    // The first folder of the path is dropped, so "images/hero.png" shows as "hero.png"; a path
    // without a slash is shown whole.
    title = entry.builtIn ? entry.name : slash == std::string::npos ? entry.path : entry.path.substr(slash + 1);
    subtitle = assetSummary(entry);
    if (entry.kind == AssetCatalogue::kSound && !entry.bank.empty()) subtitle += " \xC2\xB7 " + entry.bank;
  }
  const float left = panel.left + m.margin, right = panel.right - m.margin;
  const FontSpec role4 = uiFont(4, touch), role5 = uiFont(5, touch);
  const float baseline = paint.centredBaseline(role4, top, top + m.titleHeight);
  // The title takes at most 60 percent of the line, which keeps room for the subtitle however long
  // the name is.
  const float titleWidth = std::min(measureSpan(role4, title) + 1, (right - left) * 0.6f);
  paint.textFitted(left, baseline, role4, title.c_str(), uint32_t(title.size()), left + titleWidth, this->theme[kText]);
  if (!subtitle.empty())
    paint.textFitted(left + titleWidth + 8, baseline, role5, subtitle.c_str(), uint32_t(subtitle.size()), right,
                     this->theme[kTextSecondary]);
  if (m.stripHeight > 0) {
    const float r = top + m.titleHeight, cell = touch ? 28 : 22;
    const int g = entry.gridSize;
    if (animationItem) {
      const AssetCatalogue::Animation* a = animationNamed(entry, item.animationName);
      if (a && g > 0) {
        // At least one column, because a sheet narrower than its grid would otherwise cause a
        // division by zero below. On a sheet 64 wide with a grid of 16 there are 4 columns, so
        // frame 5 is column 1, row 1, cut out at (16, 16).
        const int columns = std::max(1, entry.width / g);
        const size_t current = currentFrame(*a, now);
        float x = left;
        char number[24];  // any size_t in decimal
        // Frames that would cross the right margin are left out.
        for (size_t i = 0; i < a->frames.size() && x + cell <= right; ++i) {
          const int c = a->frames[i];
          const unsigned id = tileImage(entry, g * (c % columns), g * (c / columns), g, g);
          if (id != 0) {
            list.image(x, r + 4, x + cell, r + 4 + cell, checkerImage(cell, cell));
            list.image(x, r + 4, x + cell, r + 4 + cell, id);
          }
          if (i == current) list.rectMarked(x - 2, r + 2, x + cell + 2, r + cell + 6, 3, this->theme[kAccent]);
          std::snprintf(number, sizeof number, "%zu", i + 1);
          paint.text(x + cell / 2, r + cell + 18, role5, kDrawCentreX, number, this->theme[kTextSecondary]);
          x += cell + 8;
        }
      }
    } else {
      // The inset centres the cell in its column: 11 + 22 + 11 = 44, or 14 + 28 + 14 = 56 with
      // touch.
      const float step = touch ? 56 : 44, inset = touch ? 14 : 11;
      float x = left;
      for (const AssetCatalogue::Animation& a : entry.animations) {
        if (x + step > right + 4) break;
        const unsigned id = animationFrameImage(entry, a.name, now, nullptr, nullptr);
        if (id != 0) {
          list.image(x + inset, r + 2, x + inset + cell, r + 2 + cell, checkerImage(cell, cell));
          list.image(x + inset, r + 2, x + inset + cell, r + 2 + cell, id);
        }
        const float nameWidth = std::min(measureSpan(role5, a.name), step - 4);
        paint.textFitted(x + step / 2 - nameWidth / 2, r + cell + 16, role5, a.name.c_str(), uint32_t(a.name.size()),
                         x + step - 2, this->theme[kTextSecondary]);
        x += step;
      }
    }
  }
  const Rect link = openInEditorRect();
  if (link.width() > 0) {
    // The element supplies only the pressed, hovered and focused state for the background. Without
    // it the label is still drawn.
    if (const Element* e = findElement(23, 0)) {
      const ElementState st = elementState(*e);
      if (st.pressed || st.hovered || st.focused) list.rect(link.left, link.top, link.right, link.bottom, 6, this->theme[kFill]);
    }
    const std::string label = openInEditorLabel();
    paint.text(link.left + 6, paint.centredBaseline(role4, link.top, link.bottom), role4, 0, label.c_str(),
               this->theme[kAccentInk]);
  }
}

}  // namespace klu::code
