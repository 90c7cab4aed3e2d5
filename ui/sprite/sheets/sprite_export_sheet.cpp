// The Export Sprite sheet's state and behaviour: opening on sensible
// options, normalising what is chosen, the cached export bytes, the strip
// texture of its preview, and the save and copy requests to the shell.
#include <algorithm>
#include <cstring>

#include "project/app_settings/app_settings.h"
#include "support/fnv1a.h"
#include "ui/sprite/sprite_view.h"
#include "ui/sprite/document/gif_writer.h"
#include "ui/sprite/redraw_key.h"

namespace klu::sprite {

namespace {

// The sign test comes before the cast to size_t, so -1 is refused instead of turning into a huge
// index.
bool hasFrames(const SpriteDocument& d, int32_t a) {
  return a >= 0 && size_t(a) < d.animations.size() && !d.animations[size_t(a)].tiles.empty();
}

// Returns -1 when no animation has a tile. setExportOptions then falls back to the sheet kind,
// which needs no animation.
int32_t firstWithFrames(const SpriteDocument& d) {
  for (size_t i = 0; i < d.animations.size(); ++i)
    if (!d.animations[i].tiles.empty()) return int32_t(i);
  return -1;
}

// Keeps a stored or passed scale to 1, 2, 4 or 8: a 3 or a 0 becomes 1.
int32_t scaleFor(int32_t s) { return s == 2 || s == 4 || s == 8 ? s : 1; }

}  // namespace

bool SpriteView::runCommand(const char* command) {
  if (!command || std::strcmp(command, "file.export-sprite") != 0) return false;
  // Both arguments are out of range on purpose: 255 fails the kind < 4 test and -1 is negative, so
  // openExportSheet chooses the kind and the animation itself.
  openExportSheet(255, -1);
  return exportSheet.open;
}

void SpriteView::openExportSheet(uint8_t kind, int32_t animation) {
  if (editing() || noFile) return;
  document.dropFloating();
  closeResizeSheet();
  ExportSheet& s = exportSheet;
  s.open = true;
  const SpriteDocument& d = document;
  int32_t a = animation;
  if (a < 0) a = hasFrames(d, d.currentAnimation) ? d.currentAnimation : firstWithFrames(d);
  SpriteExportOptions o;
  o.animation = a;
  // The open frame number has meaning only within the current animation, so another animation
  // starts at frame 0.
  o.frame = a == d.currentAnimation ? d.currentFrame : 0;
  const uint8_t fallback = hasFrames(d, a) ? uint8_t(kExportGif) : uint8_t(kExportSheet);
  // An explicit kind wins, then the kind last delivered, then GIF if the animation has frames and
  // the sheet otherwise.
  o.kind = kind < 4 ? kind : s.lastKind < 4 ? s.lastKind : fallback;
  o.scale = scaleFor(settings::value(settings::kSpriteExportScale));
  // setExportOptions restarts this clock only when the kind or animation changes. Reopening on the
  // same options would otherwise resume the preview partway through.
  s.openedAt = time;
  setExportOptions(o);
  focusId = 0;
  redraw = relayout = 1;
}

void SpriteView::setExportOptions(SpriteExportOptions o) {
  ExportSheet& s = exportSheet;
  const SpriteDocument& d = document;
  SpriteExportOptions n;
  n.kind = o.kind < 4 ? o.kind : uint8_t(kExportSheet);
  if (hasFrames(d, o.animation)) {
    n.animation = o.animation;
  } else {
    n.animation = firstWithFrames(d);
    // With no frames anywhere only the sheet kind is left, whatever was asked for.
    if (n.animation < 0) n.kind = kExportSheet;
  }
  const int32_t frames = n.animation >= 0 ? int32_t(d.animations[size_t(n.animation)].tiles.size()) : 0;
  n.frame = o.frame >= 0 && o.frame < frames ? o.frame : 0;
  n.scale = scaleFor(o.scale);
  // Compares with the options still in force, so it has to run before they are overwritten. A new
  // frame or scale leaves the preview running.
  if (n.kind != s.options.kind || n.animation != s.options.animation) s.openedAt = time;
  s.options = n;
  redraw = relayout = 1;
}

void SpriteView::closeExportSheet() {
  ExportSheet& s = exportSheet;
  if (!s.open) return;
  s.open = false;
  s.output.clear();
  s.stripPixels.clear();
  // Zero means nothing is cached. The keys must go with the buffers, or the next opening could
  // match an old key and return an emptied buffer.
  s.outputKey = s.stripKey = 0;
  focusId = 0;
  redraw = relayout = 1;
}

// Encodes again only when the hash of the document state and options differs from the last one.
// The reference points at the sheet's own buffer, which closeExportSheet empties.
const std::vector<uint8_t>& SpriteView::exportBytes() {
  ExportSheet& s = exportSheet;
  const SpriteExportOptions& o = s.options;
  uint64_t key = kFnv1aOffsetBasis;
  key = hashValue(key, serialNumber);
  key = hashValue(key, document.generation);
  key = hashValue(key, document.width);
  key = hashValue(key, document.height);
  key = hashValue(key, o.kind);
  key = hashValue(key, o.animation);
  key = hashValue(key, o.frame);
  key = hashValue(key, o.scale);
  // Zero is kept for an empty cache, so a hash that happens to be zero moves to 1.
  if (key == 0) key = 1;
  if (key == s.outputKey) return s.output;
  // The key is stored before encoding, so a failed export is remembered as empty and not tried
  // again until an input changes.
  s.outputKey = key;
  if (!exportSprite(document, o, s.output)) s.output.clear();
  return s.output;
}

void SpriteView::deliverExport(int requestKind) {
  ExportSheet& s = exportSheet;
  if (requestKind == 16 && s.options.kind == kExportGif) return;
  const std::vector<uint8_t>& out = exportBytes();
  if (out.empty()) return;
  // The payload is a copy because closeExportSheet, called below for kind 15, clears the cached
  // output.
  s.payload = out;
  s.fileName = exportFileName(badge.c_str(), document, s.options);
  // The kind and scale are remembered only once there are bytes to deliver, so options merely
  // looked at do not become the next defaults.
  s.lastKind = s.options.kind;
  settings::set(settings::kSpriteExportScale, s.options.scale);
  postRequest(requestKind, s.fileName.c_str(), "");
  if (requestKind == 15) closeExportSheet();
  redraw = 1;
}

bool SpriteView::onExportAction(const Element& el) {
  ExportSheet& s = exportSheet;
  if (!s.open) return false;
  const bool disabled = el.flags & kElementDisabled;
  SpriteExportOptions o = s.options;
  switch (el.command) {
    case 58:
      if (disabled) return true;
      o.kind = uint8_t(el.tag);
      setExportOptions(o);
      return true;
    case 59:
      if (!disabled) openExportAnimationMenu(el);
      return true;
    case 60:
      o.frame = el.tag;
      setExportOptions(o);
      return true;
    case 61: {
      static const int32_t kScales[4] = {1, 2, 4, 8};
      // The tag is an index, not a scale: tag 2 gives 4, and a tag outside 0 to 3 gives 1.
      o.scale = el.tag >= 0 && el.tag < 4 ? kScales[el.tag] : 1;
      setExportOptions(o);
      return true;
    }
    case 62:
      return true;
    case 63:
    case 64:
      closeExportSheet();
      return true;
    case 65:
      deliverExport(16);
      return true;
    case 66:
      deliverExport(15);
      return true;
    default:
      return false;
  }
}

bool SpriteView::onExportInput(const KLUEvent* e) {
  if (sheetSwallows(e)) return true;
  switch (e->type) {
    case kEventKeyDown: {
      if (e->keyCode == kKeyReturn) {
        // Return presses the focused button if there is one; with no focus, or focus on something
        // else, it delivers the export with kind 15.
        const int f = focusId ? elements.indexOf(focusId) : -1;
        if (f >= 0 && elements[uint32_t(f)].kind == kRoleButton) {
          View::onInput(e);
        } else {
          deliverExport(15);
        }
        return true;
      }
      if (e->keyCode == kKeyEscape) {
        closeExportSheet();
        return true;
      }
      View::onInput(e);
      return true;
    }
    default:
      return View::onInput(e);
  }
}

int32_t SpriteView::exportPreviewFrame() const {
  const ExportSheet& s = exportSheet;
  const SpriteExportOptions& o = s.options;
  // The hasFrames test also keeps the modulo below from dividing by zero.
  if (o.kind != kExportGif || !hasFrames(document, o.animation)) return 0;
  const SpriteAnimation& a = document.animations[size_t(o.animation)];
  const double elapsed = time - s.openedAt;
  if (elapsed <= 0) return 0;
  // The preview steps a speedless animation at ten frames a second.
  const int32_t delay = a.fps < 1 ? 10 : gifDelay(a.fps);
  // The delay is in hundredths of a second. After 1.25 s at delay 10, 125 / 10 truncates to step
  // 12, and with 5 tiles 12 % 5 shows frame 2.
  return int32_t(int64_t(elapsed * 100 / delay) % int64_t(a.tiles.size()));
}

const KLUImage* SpriteView::exportStripTexture() {
  ExportSheet& s = exportSheet;
  const SpriteExportOptions& o = s.options;
  if (!s.open || !hasFrames(document, o.animation)) return nullptr;
  const SpriteAnimation& a = document.animations[size_t(o.animation)];
  const int32_t g = document.cellSize();
  // The strip is one row of square cells, g high and g times the tile count wide. With 64-pixel
  // cells, 4096 tiles make exactly 2^24 pixels and still pass the cap below.
  const uint64_t strip = uint64_t(g) * a.tiles.size();
  // The preview's strip is capped so a huge grid cannot ask for gigabytes.
  if (strip * uint64_t(g) > (uint64_t(1) << 24)) return nullptr;
  // Frame and scale are left out because the strip holds each tile at its own size; changing them
  // needs no new pixels.
  uint64_t key = redrawKey(kFnv1aOffsetBasis, document.generation, document.width, document.height, o.animation, g);
  if (key == 0) key = 1;
  if (key != s.stripKey) {
    s.stripKey = key;
    ++s.stripGeneration;
    s.stripPixels = stripPixels(document, document.flattened(), a);
  }
  return answer(kTextureExportStrip, s.stripGeneration, s.stripPixels.data(), s.stripPixels.data(), int32_t(strip), g);
}

}  // namespace klu::sprite
