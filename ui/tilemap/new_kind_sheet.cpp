// The New Kind sheet: a name, the sprite a kind is drawn with and its frame,
// then Add Kind, which adds the kind to the map as one undoable step.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "support/l10n/l10n.h"
#include "ui/paint/painter.h"
#include "ui/theme/theme_colours.h"
#include "ui/theme/ui_fonts.h"
#include "ui/tilemap/tilemap_view.h"
#include "ui/view/hash_bytes.h"

namespace klu::tilemap {

namespace {

// w is the sheet's width, p its padding, c the label column left of the controls, f the height of
// the name field and b the height of the buttons.
struct KindSheetSizes {
  float w, p, c, f, b;
};

// The last two sizes come from the shared metrics, where entries 11 and 0 are both 44 on touch and
// 28 on desktop.
KindSheetSizes kindSheetSizes(bool touch) {
  const float* M = uiMetrics(touch);
  return touch ? KindSheetSizes{400, 20, 104, M[11], M[0]} : KindSheetSizes{340, 16, 88, M[11], M[0]};
}

// A new kind may clash neither with a kind of the document nor with a sprite name. The sprites are
// those gathered when the sheet was opened, so openNewKindSheet has to run first.
bool nameTaken(const TilemapView& v, const std::string& name) {
  if (v.document.findKind(name)) return true;
  return std::find(v.newKindSprites.begin(), v.newKindSprites.end(), name) != v.newKindSprites.end();
}

}  // namespace

// Resets the sheet's fields and preselects a sprite. The palette is refreshed first because the
// sprite list is copied from it.
void TilemapView::openNewKindSheet() {
  refreshPalette();
  newKindSprites.clear();
  for (const PaletteEntry& e : palette) {
    if (!e.isKind) newKindSprites.push_back(e.name);
  }
  newKindOpen = true;
  newKindName.clear();
  newKindSprite = 0;
  newKindFrame = 0;
  // The current selection may be a kind or a bare sprite. A kind contributes the sprite it is
  // drawn with; otherwise the name itself is searched for. If neither is in the list, index 0 from
  // above stays.
  const ThingKind* k = document.findKind(document.currentKind);
  const std::string& target = k ? k->sprite : document.currentKind;
  for (size_t i = 0; i < newKindSprites.size(); ++i) {
    if (newKindSprites[i] == target) newKindSprite = int32_t(i);
  }
  focusId = 0;
  refresh();
  relayout = 1;
}

// Builds the key by which picture() finds the preview: byte 1, the sprite name, byte 2, the frame
// number. Frame 3 of "tree" gives \x01tree\x023. An index outside the list gives an empty string,
// which callers test before the lookup.
std::string TilemapView::newKindPictureReference() const {
  if (newKindSprite < 0 || size_t(newKindSprite) >= newKindSprites.size()) return "";
  return std::string(1, '\x01') + newKindSprites[size_t(newKindSprite)] + '\x02' + std::to_string(newKindFrame);
}

// Without a sprite the answer is 1, which leaves Next Frame disabled, since 1 <= 0 + 1.
int32_t TilemapView::newKindFrames() {
  const std::string ref = newKindPictureReference();
  if (newKindSprites.empty() || ref.empty()) return 1;
  return pictures[picture(ref)].frames;
}

// Decides both whether the Add Kind button is enabled and whether addNewKind goes ahead, so the
// two cannot disagree on what is valid.
bool TilemapView::newKindAddable() const {
  return !newKindName.empty() && !newKindSprites.empty() && newKindSprite >= 0 &&
         size_t(newKindSprite) < newKindSprites.size() && !nameTaken(*this, newKindName);
}

void TilemapView::addNewKind() {
  if (!newKindAddable()) return;
  // If the document refuses the kind, the sheet stays open with its entries untouched.
  if (!document.addKind(newKindName, newKindSprites[size_t(newKindSprite)], newKindFrame)) return;
  newKindOpen = false;
  // Refreshed after addKind so that the palette is rebuilt from a document that already holds the
  // new kind, which then becomes the current one.
  refreshPalette();
  document.currentKind = newKindName;
}

// Places the sheet's elements in group 25; their commands 38 to 43 are what drawNewKindSheet
// switches on, so the numbers must match in both.
void TilemapView::layoutNewKindSheet() {
  const KindSheetSizes z = kindSheetSizes(touch);
  // Three rows, two paddings, 28 for the title, 42 for the note and the bottom buttons. On desktop
  // r is 38 and H is 114 + 32 + 70 + 28 = 244, which puts the buttons' lower edge exactly one
  // padding above the sheet's.
  const float r = z.f + 10, H = 3 * r + 2 * z.p + 70 + z.b;
  const float x0 = std::floor((canvasArea.left + canvasArea.right) / 2 - z.w / 2);
  // A sheet taller than the canvas keeps its top 8 below the canvas edge and runs over at the
  // bottom, so the title and name field stay in view.
  const float y0 = std::floor(std::max((canvasArea.top + canvasArea.bottom) / 2 - H / 2, canvasArea.top + 8));
  newKindRect = {x0, y0, x0 + z.w, y0 + H};
  const int card =
      addElement(-1, kRoleDialog, "tilemap.newKind", tilemapText("New Kind"), newKindRect, 25, 0, 0, kElementModal, 0);
  const float X = x0 + z.p + z.c, X1 = x0 + z.w - z.p;
  float y = y0 + z.p + 28;
  int e = addElement(card, kRoleTextField, "tilemap.newKind.name", tilemapText("Name"), {X, y, X1, y + z.f}, 25, 38, 0,
                     0, 5);
  elements.setText(e, newKindName.c_str());
  y += r;
  const bool none = newKindSprites.empty();
  const bool chosen = newKindSprite >= 0 && size_t(newKindSprite) < newKindSprites.size();
  e = addElement(card, kRoleButton, "tilemap.newKind.sprite", tilemapText("Drawn with"), {X, y, X1, y + z.b}, 25, 39, 0,
                 kOpensMenu | (none ? kElementDisabled : 0u), 9);
  elements.setText(e, chosen ? newKindSprites[size_t(newKindSprite)].c_str() : "");
  y += r;
  char frame[16];
  std::snprintf(frame, sizeof frame, "%d", newKindFrame);
  // Frames count from 0, so with n = 4 the Next Frame button is disabled at frame 3.
  const int32_t n = newKindFrames();
  e = addElement(card, kRoleButton, "tilemap.newKind.frameLess", tilemapText("Previous Frame"), {X, y, X + z.b, y + z.b},
                 25, 40, 0, newKindFrame < 1 ? kElementDisabled : 0u, 1);
  elements.setText(e, frame);
  // The 44 left between the two buttons is where the drawing code centres the frame number.
  e = addElement(card, kRoleButton, "tilemap.newKind.frameMore", tilemapText("Next Frame"),
                 {X + z.b + 44, y, X + 2 * z.b + 44, y + z.b}, 25, 41, 0,
                 n <= newKindFrame + 1 ? kElementDisabled : 0u, 1);
  elements.setText(e, frame);
  // The painter is needed here just to measure the button captions; the scratch list is not shown.
  CommandBuffer scratch;
  scratch.init(allocator);
  Painter p(&scratch, theme, measure, touch);
  const float by = y + r + 42;
  // The buttons are set from the right edge inwards, Cancel ending 8 before Add Kind, so longer
  // translations grow to the left.
  const float wa = std::ceil(p.buttonWidth(0, tilemapText("Add Kind"), false, false));
  const float wc = std::ceil(p.buttonWidth(2, tilemapText("Cancel"), false, false));
  addElement(card, kRoleButton, "tilemap.newKind.add", tilemapText("Add Kind"), {X1 - wa, by, X1, by + z.b}, 25, 43, 0,
             newKindAddable() ? 0u : uint32_t(kElementDisabled), 1);
  addElement(card, kRoleButton, "tilemap.newKind.cancel", tilemapText("Cancel"),
             {X1 - wa - 8 - wc, by, X1 - wa - 8, by + z.b}, 25, 42, 0, 0, 1);
}

void TilemapView::drawNewKindSheet() {
  // The key has to cover what the drawing reads. picturesGeneration belongs in it because the
  // preview is skipped until its picture is loaded, and the sheet must be recorded again
  // afterwards.
  uint64_t key = hashValue(stateKey(25), lastLayoutKey);
  key = hashValue(key, textRequest);
  key = hashValue(key, picturesGeneration);
  bool fresh = false;
  CommandBuffer* list = layer(25, key, 0, &canvasArea, &fresh);
  if (!fresh) return;
  const KindSheetSizes z = kindSheetSizes(touch);
  const Rect& R = newKindRect;
  drawSheetCard(list, R, tilemapText("New Kind"), z.p);
  Painter p(list, theme, measure, touch);
  const FontSpec label = uiFont(3, touch), small = uiFont(5, touch);
  const float x = R.left + z.p;
  const char* guard = tilemapText("guard");
  auto rowLabel = [&](const Rect& b, const char* text) {
    p.text(x, p.centredBaseline(label, b.top, b.bottom), label, 0, text, theme[kTextSecondary]);
  };
  // Remembered from command 40 for command 41. This relies on the layout adding Previous Frame
  // before Next Frame; if it is absent, the 44 gap is used instead.
  const Element* less = nullptr;
  for (const Element& e : elements) {
    if (e.group != 25) continue;
    const Rect& b = e.rect;
    ElementState s = elementState(e);
    switch (e.command) {
      case 38:
        rowLabel(b, tilemapText("Name"));
        if (newKindTyping) s.selected = 1;
        p.textField(b.left, b.top, b.right, newKindTyping ? "" : newKindName.c_str(), guard, "", s);
        break;
      case 39:
        rowLabel(b, tilemapText("Drawn with"));
        p.button(b.left, b.top, b.right, b.bottom, 1, elements.text(e.valueText), 31, s, false);
        break;
      case 40:
        rowLabel(b, tilemapText("Frame"));
        p.button(b.left, b.top, b.right, b.bottom, 1, "\u2212", 0, s, false);
        less = &e;
        break;
      case 41: {
        p.button(b.left, b.top, b.right, b.bottom, 1, "+", 0, s, false);
        char frame[16];
        std::snprintf(frame, sizeof frame, "%d", newKindFrame);
        const float left = less ? less->rect.right : b.left - 44;
        p.text((left + b.left) / 2, p.centredBaseline(label, b.top, b.bottom), label, kDrawCentreX, frame, theme[kText]);
        const std::string ref = newKindPictureReference();
        if (!ref.empty()) {
          const uint32_t index = picture(ref);
          const ThingPicture& pic = pictures[index];
          if (pic.loaded) {
            // The smaller ratio fits the picture into a square of the button's height and keeps
            // its proportions: 32 by 16 at height 28 gives k = 0.875 and a size of 28 by 14.
            const float k = std::min(b.height() / float(pic.width), b.height() / float(pic.height));
            list->image(b.right + 12, b.top, b.right + 12 + float(pic.width) * k, b.top + float(pic.height) * k,
                        kTexturePictureBase + 4 * index);
          }
        }
        // The note's line lies 8 to 26 below the frame row, inside the 42 the layout keeps free
        // above the bottom buttons.
        const float base = p.centredBaseline(small, b.bottom + 8, b.bottom + 26);
        // Explains why Add Kind is disabled. An empty name disables it too, but shows the ordinary
        // hint with the placeholder name.
        if (!newKindName.empty() && nameTaken(*this, newKindName)) {
          p.text(x, base, small, 0, tilemapText("A sprite or a kind already has this name."), theme[kDanger]);
        } else {
          const L10nArg arg{"name", false, newKindName.empty() ? guard : newKindName.c_str(), 0};
          char text[256];
          l10n_format(text, sizeof text, tilemapText("Code reads “{name}”. Saved with this map."), &arg, 1);
          p.text(x, base, small, 0, text, theme[kTextTertiary]);
        }
        break;
      }
      case 42:
        p.button(b.left, b.top, b.right, b.bottom, 2, tilemapText("Cancel"), 0, s, false);
        break;
      case 43:
        p.button(b.left, b.top, b.right, b.bottom, 0, tilemapText("Add Kind"), 0, s, false);
        break;
      default:
        break;
    }
  }
}

}  // namespace klu::tilemap
