// The change-style page: five tiles, each the preview scene of the
// project's roles in one style (the generated one with a button for another
// seed), then for the chosen style every picture the change would make
// again (before and after), every picture it would keep and why, the made
// files that are missing, and Cancel and Change; with its pictures, made
// only when the choice or the project changed.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "project/art/art_files.h"
#include "project/art/preview_scene.h"
#include "project/session/session.h"
#include "project/settings/palettes.h"
#include "support/fnv1a.h"
#include "support/picture/png_image.h"
#include "support/text/text_join.h"
#include "ui/paint/text_wrapping.h"
#include "ui/project_settings/page_measures.h"
#include "ui/project_settings/project_settings_view.h"
#include "ui/project_settings/settings_texts.h"
#include "ui/theme/theme_colours.h"
#include "ui/view/hash_bytes.h"

namespace klu {

namespace {

constexpr int kRoleTile = 9;

// One counter for all views, which isn't reset when a view clears its pictures. Ids start again
// from kFirstPictureId on each making pass, so the serial is what tells a new picture from an
// earlier one with the same id.
int32_t& pictureSerial() {
  static int32_t serial = 0;
  return serial;
}

std::string styleText(const char* english, unsigned style) {
  return filledText(english, "style", art::styleName(style), 1024);
}

// The picture's top-left `width` x `height`, transparent where it has none.
std::vector<uint32_t> cutTo(const std::vector<uint32_t>& pixels, int pictureWidth, int pictureHeight, int width,
                            int height) {
  // Starts as all zeros, which is what stays wherever the source is smaller than the wanted size.
  std::vector<uint32_t> out(size_t(width) * size_t(height), 0);
  const int rows = std::min(height, pictureHeight), columns = std::min(width, pictureWidth);
  // Source and result have different row lengths: cutting a picture 20 wide to 16 copies 16 pixels
  // from offset 20 * y to offset 16 * y.
  for (int y = 0; y < rows; ++y)
    std::copy_n(pixels.begin() + ptrdiff_t(size_t(y) * size_t(pictureWidth)), columns,
                out.begin() + ptrdiff_t(size_t(y) * size_t(width)));
  return out;
}

// The slots of one layout: on a making pass each picture is made and added,
// otherwise the slot names the picture made for it before.
struct PictureSlots {
  ProjectSettingsView& view;
  bool making;
  // Counts slots on both kinds of pass, so a layout must ask for them in the same order each time.
  // With five tiles and two pictures to make again, the tiles take 0 to 4, the first row 5 and 6,
  // the second 7 and 8, and the first kept picture 9.
  int32_t next = 0;

  // `make` fills the pixels with the width and height; it runs only when making.
  template <typename Make>
  int32_t slot(Make make) {
    const int32_t number = next++;
    if (!making) return ProjectSettingsView::kFirstPictureId + number;
    std::vector<uint32_t> pixels;
    int width = 0, height = 0;
    make(pixels, width, height);
    // Added even when make left the pixels empty, since a skipped entry would shift the id of each
    // later slot. The id matches number because the pictures were cleared before the making pass.
    return view.addPicture(pixels, width, height);
  }
  bool hasPixels(int32_t id) const {
    // An id below kFirstPictureId turns into a huge index here and so fails the range test.
    const size_t index = size_t(id - ProjectSettingsView::kFirstPictureId);
    return index < view.pictures.size() && !view.pictures[index].pixels.empty();
  }
};

}  // namespace

int32_t ProjectSettingsView::addPicture(const std::vector<uint32_t>& pixels, int width, int height) {
  Picture picture;
  picture.id = kFirstPictureId + int32_t(pictures.size());
  picture.serial = ++pictureSerial();
  picture.width = width;
  picture.height = height;
  // Pixels that don't match width times height are not copied. The picture is still added, with no
  // bytes, and hasPixels then answers false for it.
  if (!pixels.empty() && width > 0 && height > 0 && pixels.size() == size_t(width) * size_t(height)) {
    picture.pixels.resize(pixels.size() * 4);
    for (size_t i = 0; i < pixels.size(); ++i) {
      // Splits each pixel from its top byte down, whatever the machine's byte order: 0x11223344
      // becomes 0x11, 0x22, 0x33, 0x44.
      picture.pixels[4 * i] = uint8_t(pixels[i] >> 24);
      picture.pixels[4 * i + 1] = uint8_t(pixels[i] >> 16);
      picture.pixels[4 * i + 2] = uint8_t(pixels[i] >> 8);
      picture.pixels[4 * i + 3] = uint8_t(pixels[i]);
    }
  }
  pictures.push_back(std::move(picture));
  return pictures.back().id;
}

// Lays out the whole page from top and returns the y below it. It runs on each layout, but decodes
// and draws pictures only on a making pass; otherwise the slots hand back the ids of the pictures
// already held.
float ProjectSettingsView::layoutArtStyleSheet(float left, float right, float top) {
  art::ArtSettings art;
  if (!session || !session->artSettings(art)) return top;
  const Painter p = measurer();
  const PageMeasures m = pageMeasures(p, touch);
  // The side of the Another button, A, is written out again in drawArtControl, where the tile's
  // label makes room for it; change both together.
  const float G = touch ? 12 : 8, L = m.row, T = touch ? 40 : 32, R = touch ? 52 : 40, A = touch ? 36 : 22;
  const float a5 = m.small.ag.ascent, d5 = m.small.ag.descent, V = a5 + d5 + 4;
  const float H = m.strong.step(4);
  const int seed = chosenStyle == art::kStyleGenerated ? int(chosenSeed) : 0;

  // The key covers what the pictures depend on. The seed is hashed whichever style is chosen,
  // because the generated tile shows it even while another tile is selected. Anything new that
  // alters a picture or the number of slots has to go in here too, or old pictures would appear in
  // the wrong places.
  uint64_t key = hashValue(kFnv1aOffsetBasis, uint32_t(chosenStyle));
  key = hashValue(key, chosenSeed);
  key = hashValue(key, session->revision());
  const bool making = key != previewKey;
  if (making) {
    // Must happen before the first slot is asked for, since addPicture numbers pictures by how
    // many are held.
    pictures.clear();
    previewKey = key;
  }
  PictureSlots slots{*this, making};
  float y = top;

  // The tiles.
  const float W = std::floor((right - left - 4 * G) / 5), P = std::floor(180 * W / 320);
  // Five tiles share the width with four gaps, and P keeps the preview's 320 to 180 shape. A width
  // of 632 with G 8 gives W = 600 / 5 = 120 and P = 67, rounded down from 67.5.
  const float Y = P + 12 + m.button.ag.ascent + m.button.ag.descent + 8;
  for (unsigned s = 0; s < art::kStyleCount; ++s) {
    const float x = left + float(s) * (W + G);
    char id[64];
    std::snprintf(id, sizeof id, "settings.art.style.%s", art::styleId(s));
    const uint32_t flags = kElementToggle | (s == chosenStyle ? uint32_t(kElementSelected | kElementChecked) : 0u);
    const unsigned tile =
        addControl(kRoleTile, kActArtTile, int(s), id, art::styleName(s), x, y, x + W, y + Y, kActionPress, flags);
    // Marks the project's present style, which is separate from the chosen one shown by the flags.
    // drawArtControl reads this text back through valueText to decide on its "Now" mark.
    if (s == unsigned(art.style)) elements.setText(int(tile), viewText("Now"));
    const int32_t picture = slots.slot([&](std::vector<uint32_t>& pixels, int& w, int& h) {
      pixels =
          art::drawPreviewScene(art.roles, s, art.palette.c_str(), s == art::kStyleGenerated ? int(chosenSeed) : 0);
      w = art::kPreviewWidth;
      h = art::kPreviewHeight;
    });
    addItem(kPagePicture, "", x + 6, y + 6, x + W - 6, y + 6 + P, 0, picture);
    // Sits inside the generated tile, 4 in from its right and bottom edges.
    if (s == art::kStyleGenerated)
      addControl(kRoleButton, kActArtAnother, 1, "settings.art.another", viewText("Another"), x + W - 4 - A,
                 y + Y - 4 - A, x + W - 4, y + Y - 4, kActionPress, 0);
  }
  y += Y + 2 * G;

  // Uses the same call and seed rule as applyArtStyle, so the count shown here agrees with the one
  // in the note after the change.
  const art::RestylePlan plan = art::planRestyle(*session, art, int(chosenStyle), seed);
  auto heading = [&](const std::string& text) {
    uint32_t starts[kMostHeadingLines], lengths[kMostHeadingLines];
    const unsigned n = wrapLines(p, m.strong.font, text.c_str(), right - left - 4, starts, lengths, kMostHeadingLines);
    for (unsigned i = 0; i < n; ++i)
      addItem(kPageHeading, text.substr(starts[i], lengths[i]), left + 4, y + 12 + float(i) * H, right);
    // One line takes 22 and each further one H, so a heading of two lines moves y by 22 + H.
    y += 22 + float(n > 0 ? n - 1 : 0) * H;
  };
  auto thumbnail = [&](const std::string& file, float x, float top) {
    const int32_t id = slots.slot([&](std::vector<uint32_t>& pixels, int& w, int& h) {
      std::shared_ptr<std::vector<uint32_t>> decoded;
      int dw = 0, dh = 0;
      const std::vector<uint8_t>* bytes = session->fileBytes(file);
      // decodePng takes its length as an int, so the size is checked before the cast. Missing,
      // empty or unreadable bytes leave the pixels empty.
      const bool read = bytes && !bytes->empty() && bytes->size() <= size_t(INT32_MAX) &&
                        decodePng(bytes->data(), int(bytes->size()), decoded, &dw, &dh);
      const art::Role* role = art.findRole(file);
      // The role's size wins over the file's own, so a larger file shows only its top-left part
      // and a smaller one is padded with transparent pixels.
      w = role ? role->width : dw;
      h = role ? role->height : dh;
      if (read && w > 0 && h > 0) pixels = cutTo(*decoded, dw, dh, w, h);
    });
    // A file without pixels is given 0 in place of its id, but has used up its slot all the same.
    addItem(kPagePicture, "", x, top, x + T, top + T, 1, slots.hasPixels(id) ? id : 0);
  };
  auto fileTexts = [&](const std::string& file, const std::string& note, float x, float r, float rowTop) {
    addItem(kPageValue, file, x, rowTop + R / 2 - 2, right - 12);
    addItem(kPageNote, note, x, rowTop + R / 2 + a5 + 2, r);
  };

  if (!plan.remake.empty()) {
    const L10nArg args[] = {{"style", false, art::styleName(chosenStyle), 0},
                            {"count", true, "", int64_t(plan.remake.size())}};
    heading(filledText("Made again in {style} \xC2\xB7 {count}", args, 2, 1024));
    // Added before its rows with no height, since the rows decide how tall it is. Its index is
    // kept so that y1 can be set once they are laid out.
    const size_t card = addItem(kPageCard, "", left, y, right, y);
    for (const art::RestyleItem& item : plan.remake) {
      thumbnail(item.file, left + 12, y + (R - T) / 2);
      addItem(kPageNote, "\xE2\x86\x92", left + T + 18, y + R / 2 + a5 / 2 - 1);
      const int32_t after = slots.slot([&](std::vector<uint32_t>& pixels, int& w, int& h) {
        const art::Role* role = art.findRole(item.file);
        w = role ? role->width : 16;
        h = role ? role->height : 16;
        art::Picture drawn;
        // Cut to the role's size like the thumbnail before it, so both sides of the arrow show the
        // same area. Without a role, or when drawing fails, the slot stays empty.
        if (role && art.drawFile(item.file, chosenStyle, seed, drawn))
          pixels = cutTo(drawn.rgba, drawn.width, drawn.height, w, h);
      });
      const float pictureTop = y + (R - T) / 2;
      addItem(kPagePicture, "", left + T + 36, pictureTop, left + 2 * T + 36, pictureTop + T, 1, after);
      std::string note;
      // A style of the file's own is named first, even if the file was renamed as well. A file
      // renamed from role "hero" reads "renamed from hero.png".
      if (item.ownStyle)
        note = styleText("from {style} (Use From Another Style)", unsigned(item.style));
      else if (!item.ownFile)
        note = viewText("still the style\xE2\x80\x99s");
      else
        note = filledText("renamed from {file}, still the style\xE2\x80\x99s", "file", item.role + ".png", 1024);
      fileTexts(item.file, note, left + 2 * T + 48, right - 12, y);
      y += R;
    }
    items[card].y1 = y + 4;
    y += 4 + 2 * G;
  }

  if (!plan.kept.empty()) {
    const L10nArg args[] = {{"count", true, "", int64_t(plan.kept.size())}};
    heading(filledText("Kept as you made them \xC2\xB7 {count}", args, 1, 1024));
    const size_t card = addItem(kPageCard, "", left, y, right, y);
    const char* kept = viewText("Kept");
    const float B = std::ceil(p.measureString(m.small.font, kept).width) + 16;
    for (const std::string& file : plan.kept) {
      thumbnail(file, left + 12, y + (R - T) / 2);
      // A kept file that wasn't edited is here because the chosen style has no way to draw it, so
      // the note gives that reason instead.
      const std::string note = art.fileState(file, session->fileBytes(file)) == art::kEdited
                                   ? std::string(viewText("changed since it was made"))
                                   : styleText("{style} can\xE2\x80\x99t draw it: it stays as it is", chosenStyle);
      // The note ends G before the "Kept" mark, whose width B was measured for this.
      fileTexts(file, note, left + T + 24, right - 12 - B - G, y);
      addItem(kPagePill, kept, right - 12 - B, y + (R - (a5 + d5 + 6)) / 2, right - 12, y + (R + a5 + d5 + 6) / 2, 0,
              1);
      y += R;
    }
    items[card].y1 = y + 4;
    y += 4 + 2 * G;
  }

  if (!plan.missing.empty()) {
    addItem(kPageNote, filledText("Not in the project: {files}", "files", joinWithCommas(plan.missing), 1024), left + 4,
            y + a5, right);
    y += G + V;
  }
  if (plan.remake.empty()) {
    addItem(kPageNote, styleText("Nothing to make again in {style}.", chosenStyle), left + 4, y + a5, right);
    y += G + V;
  }
  addItem(kPageNote,
          filledText("One change: Undo puts every picture back. Drawn in {palette}.", "palette",
                     viewText(findPalette(art.palette.c_str())->name), 1024),
          left + 4, y + a5, right);
  y += V + 2 * G;

  const char* changeLabel = viewText("Change");
  const char* cancelLabel = viewText("Cancel");
  const float C = std::ceil(p.buttonWidth(0, changeLabel, false, false));
  const float X = std::ceil(p.buttonWidth(1, cancelLabel, false, false));
  // Placed from the right edge inwards: Change ends at right, and Cancel ends 8 before Change
  // begins.
  addControl(kRoleButton, kActArtCancel, 0, "settings.art.cancel", cancelLabel, right - C - 8 - X, y, right - C - 8,
             y + L, kActionPress, 0);
  // Disabled when nothing would be made again, the same case in which the page says so above.
  addControl(kRoleButton, kActArtApply, 0, "settings.art.apply", changeLabel, right - C, y, right, y + L, kActionPress,
             plan.remake.empty() ? uint32_t(kElementDisabled) : 0u);
  return y + L + 2 * G;
}

// Draws one control that the layouts added, picked by its command. Commands outside the art
// controls draw nothing.
void ProjectSettingsView::drawArtControl(Painter& p, const Element& e) {
  const ElementState state = elementState(e);
  const Rect& r = e.rect;
  switch (e.command) {
    case kActArtChange:
      p.button(r.left, r.top, r.right, r.bottom, 1, viewText("Change Style\xE2\x80\xA6"), 0, state, false);
      break;
    case kActArtAnother:
      p.button(r.left, r.top, r.right, r.bottom, 4, "", 23, state, false);
      break;
    case kActArtCancel:
      p.button(r.left, r.top, r.right, r.bottom, 1, viewText("Cancel"), 0, state, false);
      break;
    case kActArtApply:
      p.button(r.left, r.top, r.right, r.bottom, 0, viewText("Change"), 0, state, false);
      break;
    case kActArtTile: {
      const bool chosen = e.tag >= 0 && unsigned(e.tag) == chosenStyle;
      CommandBuffer* list = p.list;
      if (chosen) {
        ElementState fill = state;
        // Cleared on a copy, so the state read for the focus ring below stays as it was.
        fill.selected = 0;
        p.controlFill(r.left, r.top, r.right, r.bottom, 8, true, fill);
      } else if (state.pressed) {
        list->rect(r.left, r.top, r.right, r.bottom, 8, theme[kFillHover]);
      } else if (state.hovered) {
        list->rect(r.left, r.top, r.right, r.bottom, 8, theme[kFill]);
      }
      // The generated tile's label and "Now" end before its Another button.
      const float another = e.tag == int(art::kStyleGenerated) ? (touch ? 36 : 22) + 4 : 0;
      // Leaves 6 at each side. A generated tile 120 wide without touch has 120 - 12 - 26 = 82 for
      // its name.
      const float room = r.right - r.left - 12 - another;
      const char* name = art::styleName(unsigned(std::max(e.tag, 0)));
      FontSpec font = uiStrongFont(touch);
      // A name too wide for the strong font is first tried in another one, and ellipsize shortens
      // it only if it still doesn't fit.
      if (p.measureString(font, name).width > room) font = uiFont(4, touch);
      char fitted[128];
      const char* label = ellipsize(p, font, name, room, fitted, sizeof fitted);
      const float baseline = r.bottom - 8 - p.measureString(font, "Ag").descent;
      p.text(r.left + 6, baseline, font, 0, label, theme[chosen ? kAccentInk : kText]);
      if (*elements.text(e.valueText)) {
        const FontSpec small = uiFont(5, touch);
        const char* now = viewText("Now");
        // Measured from the fitted label, not the full name, so the mark follows what is really
        // drawn.
        const float x0 = r.left + 6 + p.measureString(font, label).width + 6;
        const float x1 = x0 + p.measureString(small, now).width + 10;
        // "Now" is left out when it would run into the tile's edge or the Another button. In that
        // same tile, starting at 0, it has to end before 120 - 4 - 26 = 90.
        if (x1 < r.right - 4 - another) {
          list->rect(x0, baseline - 11, x1, baseline + 3, 7, theme[kFill]);
          p.text(x0 + 5, baseline, small, 0, now, theme[kText]);
        }
      }
      if (state.focused) p.focusRing(r.left, r.top, r.right, r.bottom, 8);
      break;
    }
    default:
      break;
  }
}

}  // namespace klu
