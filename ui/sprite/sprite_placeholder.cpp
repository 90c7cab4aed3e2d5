// Placeholders the art made, in the sprite pane: whether the open file is
// one still as it was made, the banner above the canvas that offers Draw and
// Replace With…, Draw itself, and the Files pane's requests for the file:
// Draw, Replace With… and Use From Another Style….
#include <cmath>
#include <string>

#include "project/art/art_settings.h"
#include "project/session/session.h"
#include "support/fnv1a.h"
#include "ui/icons/icons.h"
#include "ui/paint/painter.h"
#include "ui/paint/text_wrapping.h"
#include "ui/sprite/format_text.h"
#include "ui/sprite/pack_pictures.h"
#include "ui/sprite/redraw_key.h"
#include "ui/sprite/sprite_texts.h"
#include "ui/sprite/sprite_view.h"
#include "ui/theme/theme_colours.h"
#include "ui/theme/ui_fonts.h"

namespace klu::sprite {

namespace {

// Command numbers stored on the two banner buttons at layout. drawPlaceholderBanner tells the
// buttons apart by them and takes anything else in the banner group for the text.
constexpr int kActionReplace = 67;
constexpr int kActionDraw = 68;

// The path with its closing zero, the project's revision and the file's
// length: the art settings are read again only when one of them moves.
uint32_t placeholderKey(const std::string& path, uint32_t revision, const std::vector<uint8_t>* bytes) {
  uint64_t h = fnv1a64(std::string_view(path.c_str(), path.size() + 1));
  h = hashWord(hashWord(h, revision), bytes ? uint32_t(bytes->size()) : 0);
  const uint32_t key = uint32_t(h);
  // A hash that comes out as 0 is returned as 1, so no file ever has the key 0.
  return key ? key : 1;
}

const char* placeholderLead() { return spriteText("{file} is a placeholder."); }
const char* placeholderHint() { return spriteText("Draw over it, or bring in a picture of yours."); }

}  // namespace

// Works out the placeholder state again when the key moves, then tries the waiting requests on
// each call, moved key or not. Without a session or a file the state goes back to empty and
// requests are left waiting.
void SpriteView::updatePlaceholder() {
  if (!session || file.empty()) {
    // A state that was already empty asks for no new layout, so repeated calls with no file open
    // stay cheap.
    if (placeholder.untouched || placeholder.hasRole) {
      placeholder = PlaceholderState{};
      relayout = 1;
    }
    return;
  }
  const std::vector<uint8_t>* bytes = session->fileBytes(file);
  const uint32_t key = placeholderKey(file, session->revision(), bytes);
  if (key != placeholder.key) {
    // The old flags are saved before the reset so they can be compared with the new ones below. If
    // the art settings can't be read, both flags stay false, and the stored key keeps them so
    // until something in the key moves.
    const bool wasUntouched = placeholder.untouched, hadRole = placeholder.hasRole;
    placeholder = PlaceholderState{};
    placeholder.key = key;
    art::ArtSettings settings;
    if (session->artSettings(settings)) {
      placeholder.untouched = settings.isUntouchedPlaceholder(file, bytes);
      // The size of the role is kept for drawOverPlaceholder, which passes it to makeReference.
      if (const art::Role* role = settings.findRole(file)) {
        placeholder.hasRole = true;
        placeholder.roleWidth = role->width;
        placeholder.roleHeight = role->height;
      }
    }
    if (placeholder.untouched != wasUntouched || placeholder.hasRole != hadRole) relayout = redraw = 1;
  }
  // This has to come after the refresh, because a Draw request uses the role size found above.
  runPendingRequests();
}

// Looks at the requests without taking them and takes one only when the pane can serve it. An
// early return therefore leaves them waiting for a later call. The session must not be null here;
// updatePlaceholder checks that first.
void SpriteView::runPendingRequests() {
  const bool draw = pendingDraw() == file, replace = pendingReplace() == file, style = pendingOtherStyle() == file;
  if (!draw && !replace && !style) return;
  const std::vector<uint8_t>* bytes = session->fileBytes(file);
  // A read-only picture or an open sheet only postpones the requests. So does matchesFile when it
  // turns down the bytes the session holds now.
  if (!bytes || readOnly.active || resizeSheet.open || copySheet.open || exportSheet.open) return;
  if (!matchesFile(*bytes)) return;
  // Taking the request is part of each test, so it is used up even if the action then does
  // nothing. Several requests for one file run in this order within a single call.
  if (draw && takePendingDraw(file)) drawOverPlaceholder();
  if (replace && takePendingReplace(file)) askForPicture();
  if (style && takePendingOtherStyle(file)) openStyleSheet();
}

// Places the buttons from the right edge and leaves the rest to the text. With mouse sizes, a
// width of 600, Draw 50 wide and Replace With… 110 wide, Draw spans 542 to 592, Replace With… 424
// to 534, and the text ends at 416.
void SpriteView::layoutPlaceholderBanner(float top) {
  // layoutBannerStrip must run first, because it sets the banner rectangle that h is read from.
  const float buttonTop = layoutBannerStrip(top), h = banner.bottom - top, control = uiMetrics(touch)[0];
  Painter p(nullptr, theme, measure, touch);
  const char* drawLabel = spriteText("Draw");
  const char* replaceLabel = spriteText("Replace With…");
  const float drawWidth = std::ceil(p.buttonWidth(0, drawLabel, true, false));
  const float replaceWidth = std::ceil(p.buttonWidth(1, replaceLabel, false, false));
  const float r = width - (touch ? 12 : 8);
  const float replaceRight = r - drawWidth - 8, replaceLeft = replaceRight - replaceWidth;
  const TextArg args[1] = {{"file", file}};
  // The element carries both sentences in full, even where drawing cuts them short or leaves the
  // hint out.
  const std::string text = formatText(placeholderLead(), args, args + 1) + " " + placeholderHint();
  addElement(-1, 16, "sprite.placeholder", text.c_str(), {0, top, replaceLeft - 8, top + h}, kBannerGroup, 0, 0, 0,
             false);
  addElement(-1, kRoleButton, "sprite.placeholder.replace", replaceLabel,
             {replaceLeft, buttonTop, replaceRight, buttonTop + control}, kBannerGroup, kActionReplace, 0, 0);
  addElement(-1, kRoleButton, "sprite.placeholder.draw", drawLabel, {r - drawWidth, buttonTop, r, buttonTop + control},
             kBannerGroup, kActionDraw, 0, 0);
}

void SpriteView::drawPlaceholderBanner() {
  // The file name is part of the key because the lead sentence shows it. A null list means the
  // strip is empty or the kept layer still holds.
  CommandBuffer* list = bannerLayer(redrawKey(fnv1a64(file), stateKey(kBannerGroup), lastLayoutKey, width, dark));
  if (!list) return;
  const Rect& b = banner;
  const float iconX = b.left + (touch ? 22 : 16), middle = (b.top + b.bottom) / 2, iconSize = uiMetrics(touch)[2];
  drawIcon(list, 10, iconX, middle, iconSize, theme[kTextSecondary]);
  Painter p(list, theme, measure, touch);
  const FontSpec strong = uiStrongFont(touch), role5 = uiFont(5, touch);
  const TextArg args[1] = {{"file", file}};
  const std::string lead = formatText(placeholderLead(), args, args + 1);
  for (const Element& e : elements) {
    if (e.group != kBannerGroup) continue;
    const Rect& r = e.rect;
    if (e.command == kActionDraw) {
      p.button(r.left, r.top, r.right, r.bottom, 0, elements.text(e.label), 3, elementState(e), false);
    } else if (e.command == kActionReplace) {
      p.button(r.left, r.top, r.right, r.bottom, 1, elements.text(e.label), 0, elementState(e), false);
    } else {
      // The text is built again here rather than taken from the element, because its two sentences
      // use different fonts and colours.
      const float x = iconX + (touch ? 18 : 14);
      char cut[512];
      p.text(x, p.centredBaseline(strong, b.top, b.bottom), strong, 0,
             ellipsize(p, strong, lead.c_str(), r.right - x, cut, sizeof cut), theme[kText]);
      // Measured on the uncut lead, so a lead that had to be shortened ends past the room and the
      // hint below is dropped. With text from 30 to 416, a lead 200 wide ends at 230 and leaves
      // the hint 180; a lead 360 wide ends at 390, and since 396 is beyond 392 no hint is drawn.
      const float end = x + p.measureString(strong, lead.c_str()).width;
      if (r.right - 24 > end + 6) {
        p.text(end + 6, p.centredBaseline(role5, b.top, b.bottom), role5, 0,
               ellipsize(p, role5, placeholderHint(), r.right - end - 6, cut, sizeof cut), theme[kTextSecondary]);
      }
    }
  }
}

// Turns the placeholder into a reference layer and picks the pencil. If makeReference refuses, the
// tool and the layout stay as they were.
bool SpriteView::drawOverPlaceholder() {
  if (!document.makeReference(placeholder.roleWidth, placeholder.roleHeight)) return false;
  selectTool(kToolPencil);
  changed();
  relayout = 1;
  return true;
}

}  // namespace klu::sprite
