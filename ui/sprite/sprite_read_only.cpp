// Pictures of a linked pack in the sprite pane: which pack the open file
// belongs to, the banner that names it with its Edit a Copy button, the
// guard that takes back every change to such a picture, and the credit a
// paste of its pixels brings into a picture of the project. Also the banner
// of a file that could not be read as a picture, which is never saved over.
#include <cmath>
#include <string>

#include "project/credits/credit_edits.h"
#include "project/packs/pack_registry.h"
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

// A tool missing from this list counts as one that changes the picture, so a new tool that only
// looks or selects has to be added here.
bool SpriteView::readsOnly(uint8_t t) {
  return t == kToolSelect || t == kToolMagicWand || t == kToolEyedropper || t == kToolTileSelect;
}

// Opens the copy sheet if one was asked for, then looks the file up again only when the pack
// registry, the path or the session's revision has moved.
void SpriteView::refreshReadOnly() {
  // This tests the state of the last refresh. A request for a picture that is only now found to
  // belong to a pack therefore waits for the next call.
  if (!pendingPackPicture().empty() && readOnly.active && !copySheet.open && takePendingPackPicture(file)) {
    openCopySheet(-1, -1);
  }
  uint64_t h = redrawKey(kFnv1aOffsetBasis, packs::registry().changeCount);
  h = fnv1a64(std::string_view(file.c_str(), file.size() + 1), h);
  h = redrawKey(h, session ? session->revision() : 0u);
  // Folds the upper half into the lower so both count. Equal halves, such as 0x0000000500000005,
  // fold to 0 and become 1, because 0 is what setFile stores to force a new lookup.
  uint32_t key = uint32_t(h ^ (h >> 32));
  if (key == 0) key = 1;
  if (key == readOnlyKey) return;
  readOnlyKey = key;
  const PackPictureInfo old = readOnly;
  readOnly = packPictureInfo(session, file);
  if (readOnly.active == old.active && readOnly.packTitle == old.packTitle) return;
  redraw = relayout = 1;
}

// The author decides which sentence is used. Without one the short sentence names only the pack,
// even if a licence is known.
std::string SpriteView::readOnlyBannerText() const {
  const TextArg args[3] = {{"pack", readOnly.packTitle},
                           {"author", readOnly.author},
                           {"licence", readOnly.licence.empty() ? std::string() : licenceLabel(readOnly.licence)}};
  if (!readOnly.author.empty()) {
    return formatText(spriteText("From {pack} by {author} · {licence}. This file belongs to the pack, so it opens "
                                 "read-only."),
                      args, args + 3);
  }
  return formatText(spriteText("From {pack}. This file belongs to the pack, so it opens read-only."), args, args + 3);
}

// Sets the strip the banners share and returns the top at which a control sits centred in it. A
// strip 32 tall at 100 with a control 24 tall gives 104. Callers that need the height must read
// banner after this call.
float SpriteView::layoutBannerStrip(float top) {
  banner = {0, top, width, top + (touch ? 44 : 32)};
  return top + (banner.bottom - top - uiMetrics(touch)[0]) / 2;
}

// Hands out a command list only when the banner has to be painted again, with the ground and the
// bottom line already in it. On null the caller draws nothing.
CommandBuffer* SpriteView::bannerLayer(uint64_t key) {
  if (banner.bottom <= banner.top) return nullptr;
  bool fresh = false;
  CommandBuffer* list = layer(kBannerGroup, key, 0, &banner, &fresh);
  if (!fresh) return nullptr;
  const Rect& b = banner;
  list->rect(b.left, b.top, b.right, b.bottom, 0, theme[kRaised]);
  list->rect(b.left, b.bottom - 1, b.right, b.bottom, 0, theme[kSeparator]);
  return list;
}

void SpriteView::layoutReadOnlyBanner(float top) {
  const float buttonTop = layoutBannerStrip(top), h = banner.bottom - top, control = uiMetrics(touch)[0];
  Painter p(nullptr, theme, measure, touch);
  const char* label = spriteText("Edit a Copy");
  const float w = std::ceil(p.buttonWidth(1, label, false, false));
  const float r = width - (touch ? 12 : 8), l = r - w;
  const std::string text = readOnlyBannerText();
  addElement(-1, 16, "sprite.readonly", text.c_str(), {0, top, l - 8, top + h}, kBannerGroup, 0, 0, 0, false);
  // drawReadOnlyBanner finds the button by the number 51, so the two must change together.
  addElement(-1, kRoleButton, "sprite.readonly.editCopy", label, {l, buttonTop, r, buttonTop + control},
             kBannerGroup, 51, 0, 0);
}

std::string SpriteView::unreadableBannerText() const {
  const TextArg args[1] = {{"file", file}};
  return formatText(spriteText("{file} could not be read as a picture. Kelto leaves the file as it is, so what you "
                               "draw here is not saved."),
                    args, args + 1);
}

// There is no button here, so the returned control top is not needed and the text runs to the
// right margin.
void SpriteView::layoutUnreadableBanner(float top) {
  layoutBannerStrip(top);
  const std::string text = unreadableBannerText();
  addElement(-1, 16, "sprite.unreadable", text.c_str(), {0, top, width - (touch ? 12 : 8), banner.bottom},
             kBannerGroup, 0, 0, 0, false);
}

// Serves both the read-only and the unreadable banner. It takes the text from the element's label,
// so it needn't know which of the two was laid out.
void SpriteView::drawReadOnlyBanner() {
  // The key follows the name the text shows: the pack's title for a pack picture, the file's path
  // otherwise.
  const uint64_t named = fnv1a64(readOnly.active ? readOnly.packTitle : file);
  CommandBuffer* list = bannerLayer(redrawKey(named, stateKey(kBannerGroup), lastLayoutKey, width, dark));
  if (!list) return;
  const Rect& b = banner;
  const float iconX = b.left + (touch ? 22 : 16), middle = (b.top + b.bottom) / 2;
  drawEditorIcon(list, 2, iconX, middle, uiMetrics(touch)[2], theme[kTextSecondary]);
  Painter p(list, theme, measure, touch);
  const FontSpec role5 = uiFont(5, touch);
  for (const Element& e : elements) {
    if (e.group != kBannerGroup) continue;
    const Rect& r = e.rect;
    if (e.command == 51) {
      p.button(r.left, r.top, r.right, r.bottom, 1, elements.text(e.label), 0, elementState(e), false);
    } else {
      const float x = iconX + (touch ? 18 : 14);
      char cut[512];
      p.text(x, p.centredBaseline(role5, b.top, b.bottom), role5, 0,
             ellipsize(p, role5, elements.text(e.label), r.right - x, cut, sizeof cut), theme[kText]);
    }
  }
}

// Takes the generations as they were before the edit and decides what becomes of it in a pack
// picture. Pictures of the project pass through untouched.
void SpriteView::afterEdit(int savedGeneration, int savedMetaGeneration) {
  const bool settings = settingsOnly;
  // Cleared before the read-only test, so the flag of one edit can't carry over to the next,
  // whatever the file.
  settingsOnly = false;
  if (!readOnly.active) return;
  // A change of settings alone is kept in the document. Only the counters go back, so it doesn't
  // pass for an edit and no copy sheet opens.
  if (settings) {
    document.generation = savedGeneration;
    document.metaGeneration = savedMetaGeneration;
    return;
  }
  refuseReadOnlyEdit(savedGeneration, savedMetaGeneration);
}

// Detects an edit by either counter having moved, then loads the document again from the bytes
// last loaded and offers a copy instead.
void SpriteView::refuseReadOnlyEdit(int savedGeneration, int savedMetaGeneration) {
  if (!readOnly.active) return;
  if (document.generation == savedGeneration && document.metaGeneration == savedMetaGeneration) return;
  // The stroke works on the document that is about to be replaced, so it has to end before the
  // load.
  if (stroke.active) stroke.cancel(document);
  const uint8_t keptTool = tool;
  const int32_t animation = document.currentAnimation, frame = document.currentFrame;
  document.load(loadedPng.data(), loadedPng.size(), loadedMeta.data(), loadedMeta.size());
  // The steps recorded so far belong to the refused edit; left in place, undo or redo could apply
  // them to the reloaded picture.
  document.history.clear();
  // Set after the load, so that the counters end at the saved values and the refused edit leaves
  // no trace in them.
  document.generation = savedGeneration;
  document.metaGeneration = savedMetaGeneration;
  // The refused edit may have added the animation that was current, and then the reloaded picture
  // doesn't have it. The frame is restored only together with its animation.
  if (animation >= 0 && size_t(animation) < document.animations.size()) {
    document.selectAnimation(animation);
    document.selectFrame(frame);
  }
  tool = keptTool;
  changed();
  openCopySheet(-1, -1);
}

void SpriteView::notePackPixelsCopied() {
  PackClipboardNote& note = packClipboardNote();
  // Cleared first, so copying from a picture of the project also wipes the note of an earlier pack
  // copy.
  note.active = false;
  if (!readOnly.active || !pixelClipboard().pixels) return;
  note.active = true;
  // The hash ties the note to these very pixels; notePackPixelsPasted compares it before giving
  // any credit.
  note.hash = pixelClipboardHash();
  note.source = CreditSource{};
  CreditSource& s = note.source;
  s.id = readOnly.packId;
  s.title = readOnly.packTitle;
  // Drops the alias and the separator after it: with the alias "forest", "forest/tree.png" becomes
  // "tree.png". A path with nothing beyond them gives an empty name.
  s.file = file.size() > readOnly.alias.size() + 1 ? file.substr(readOnly.alias.size() + 1) : std::string();
  // A pack that can't be found leaves version and revision unset, and the credit is still noted.
  if (const packs::Pack* pack = packs::findPack(readOnly.packId)) {
    s.version = pack->version;
    s.revision = pack->revision;
  }
  // With a selection, the credit also records its bounds as left, top, width and height.
  if (!document.selection.empty()) {
    const PixelRect& r = document.selection.bounds;
    s.hasFrame = true;
    s.frame[0] = r.x0;
    s.frame[1] = r.y0;
    s.frame[2] = r.width();
    s.frame[3] = r.height();
  }
  s.author = readOnly.author;
  s.licence = readOnly.licence;
  s.credit = readOnly.credit;
}

void SpriteView::notePackPixelsPasted() {
  const PackClipboardNote& note = packClipboardNote();
  // Only a writable file whose path has no slash takes the credit; pasting within a pack picture
  // adds none.
  if (readOnly.active || !note.active || !session || file.empty() || file.find('/') != std::string::npos) return;
  // Something else copied since then changes the hash, and the old pack is not credited for it.
  if (pixelClipboardHash() != note.hash) return;
  game::addContainedCredit(*session, file, note.source);
}

}  // namespace klu::sprite
