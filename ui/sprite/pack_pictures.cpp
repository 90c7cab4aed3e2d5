/*
 * Looks up what pack a picture belongs to and holds the requests and clipboard note that panes
 * pass to each other. Each kind of request is one path in a static slot: a set call overwrites it,
 * and a take call clears it only when the path matches. Because the slots are shared by the whole
 * program, a request stays until it is taken or replaced.
 */
#include "ui/sprite/pack_pictures.h"

#include "project/packs/pack_registry.h"
#include "project/session/session.h"
#include "support/fnv1a.h"
#include "ui/sprite/redraw_key.h"
#include "ui/sprite/document/sprite_document.h"

namespace klu::sprite {

namespace {

// One path a kind of hand-over: Edit a Copy, Replace, Draw, Another Style.
std::string& slot(int kind) {
  static std::string paths[4];
  return paths[kind];
}

std::string& pendingSlot() { return slot(0); }
std::string& replaceSlot() { return slot(1); }
std::string& drawSlot() { return slot(2); }
std::string& styleSlot() { return slot(3); }

bool takeSlot(std::string& slot, const std::string& path) {
  // An empty slot means no request, so an empty path never takes one.
  if (slot.empty() || slot != path) return false;
  slot.clear();
  return true;
}

}  // namespace

PackPictureInfo packPictureInfo(const game::Session* session, const std::string& path) {
  PackPictureInfo info;
  // Without a session, a path or a matching pack folder, the result stays inactive.
  if (!session || path.empty() || !session->splitPackPath(path, &info.packId, &info.alias)) return info;
  info.active = true;
  // The pack id stands in as the title when the registry does not know the pack or its title is
  // empty.
  info.packTitle = info.packId;
  if (const packs::Pack* pack = packs::findPack(info.packId)) {
    info.packTitle = pack->title.empty() ? info.packId : pack->title;
    // The provider fills in for a missing author, and the next line falls back between the two
    // licence fields in the same way.
    info.author = pack->author.empty() ? pack->provider : pack->author;
    info.licence = pack->licence.empty() ? pack->license : pack->licence;
    info.credit = pack->credit;
  }
  return info;
}

void setPendingPackPicture(const std::string& path) { pendingSlot() = path; }

bool takePendingPackPicture(const std::string& path) { return takeSlot(pendingSlot(), path); }

void requestDraw(const std::string& path) { drawSlot() = path; }
void requestReplace(const std::string& path) { replaceSlot() = path; }
void requestOtherStyle(const std::string& path) { styleSlot() = path; }
// Returns the slot itself, so the text reads empty once the request is taken; copy it if it is
// needed afterwards.
const std::string& pendingDraw() { return drawSlot(); }
const std::string& pendingReplace() { return replaceSlot(); }
const std::string& pendingOtherStyle() { return styleSlot(); }
bool takePendingDraw(const std::string& path) { return takeSlot(drawSlot(), path); }
bool takePendingReplace(const std::string& path) { return takeSlot(replaceSlot(), path); }
bool takePendingOtherStyle(const std::string& path) { return takeSlot(styleSlot(), path); }

const std::string& pendingPackPicture() { return pendingSlot(); }

PackClipboardNote& packClipboardNote() {
  static PackClipboardNote note;
  return note;
}

uint64_t pixelClipboardHash() {
  const PixelClipboard& c = pixelClipboard();
  uint64_t h = hashWord(hashWord(kFnv1aOffsetBasis, uint32_t(c.width)), uint32_t(c.height));
  // Without pixels the hash covers only the width and height.
  if (!c.pixels) return h;
  for (uint32_t p : *c.pixels) h = hashWord(h, p);
  return h;
}

}  // namespace klu::sprite
