// The project settings view's layout and drawing: the card (a centred sheet
// over a dimmed window, or the whole view), the header with Done and the
// back button, the current page laid out in the scrolling column, and the
// retained layers: background, content, header and the note bar.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "project/packs/pack_registry.h"
#include "project/session/session.h"
#include "support/fnv1a.h"
#include "support/l10n/l10n.h"
#include "ui/code/code_theme.h"
#include "ui/icons/icons.h"
#include "ui/paint/painter.h"
#include "ui/paint/text_wrapping.h"
#include "ui/project_settings/project_settings_view.h"
#include "ui/theme/theme_colours.h"
#include "ui/theme/ui_fonts.h"
#include "ui/view/frame_record.h"
#include "ui/view/hash_bytes.h"

namespace klu {

namespace {

// minCard is both the card's usual width and, with 64 added, the least window width that gets a
// card at all. cardCap limits the card's height, header is the header's height and side the inner
// margin at the left and right.
struct FrameSizes {
  float minCard, side, header, cardCap;
};

FrameSizes frameSizes(bool touch) {
  return touch ? FrameSizes{640, 24, 60, 900} : FrameSizes{560, 20, 52, 760};
}

// The length is hashed before the characters, so neighbouring strings can't trade letters
// unnoticed: "ab" then "c" differs from "a" then "bc".
uint64_t mix(uint64_t h, const std::string& text) { return fnv1a64(text, hashValue(h, text.size())); }

// Alpha is the lowest byte of a colour. An opaque colour at 0.16 gets 255 * 0.16 = 40.8, rounded
// to 41. The factor must stay within 0 to 1, or the result would spill into the colour bytes
// above.
uint32_t scaledAlpha(uint32_t colour, float factor) {
  const float a = float(colour & 0xFF) * factor;
  return (colour & 0xFFFFFF00u) | uint32_t(std::lround(a));
}

}  // namespace

// Lines added and removed (roles 1 and 2) are tinted green and red, 3 is a
// card's surface, and 4 and any other the code box's ground.
uint32_t ProjectSettingsView::tintColour(int role) const {
  switch (role) {
    case 1:
      return scaledAlpha(theme[kSuccess], 0.16f);
    case 2:
      return scaledAlpha(theme[kDanger], 0.16f);
    case 3:
      return theme[kRaised];
    default:
      return theme[kGround];
  }
}

// Measures only: it draws into no list.
Painter ProjectSettingsView::measurer() const { return Painter(nullptr, theme, measure, touch); }

// Ids from kFirstPictureId up are places in pictures, lower ones are pack covers. Both kinds are
// described in the single textureImage_, so the next call overwrites what an earlier pointer
// shows, and the view's own pictures lend their pixels without a copy.
const KLUImage* ProjectSettingsView::texture(unsigned id) {
  if (id >= unsigned(kFirstPictureId)) {
    const size_t index = id - unsigned(kFirstPictureId);
    // An id past the end, or a picture that holds no pixels, gives null.
    if (index >= pictures.size() || pictures[index].pixels.empty()) return nullptr;
    const Picture& picture = pictures[index];
    textureImage_ = KLUImage{picture.id, picture.serial, picture.width, picture.height, picture.pixels.data()};
    return &textureImage_;
  }
  return packs::coverPicture(int32_t(id), &textureImage_);
}

// What x1, y1, flag and value mean depends on the kind; drawItem is where each is read. The result
// is an index, which stays good while items grows, as a pointer into the vector would not.
size_t ProjectSettingsView::addItem(uint8_t kind, std::string text, float x, float y, float x1, float y1, uint8_t flag,
                                    int32_t value) {
  PageItem item;
  item.kind = kind;
  item.x = x;
  item.y = y;
  item.x1 = x1;
  item.y1 = y1;
  item.text = std::move(text);
  item.flag = flag;
  item.value = value;
  // Headings and single notes are also announced to screen readers. The lines of a paragraph are
  // left out, because addParagraph has already added the whole text once.
  if ((kind == kPageHeading || (kind == kPageNote && !inParagraph_)) && !item.text.empty())
    addReadText(kind == kPageHeading ? kRoleHeading : kRoleText, item.text, x, y, x1);
  items.push_back(std::move(item));
  return items.size() - 1;
}

// A heading or a line of prose as a screen reader reads it, from its baseline; it takes no presses.
void ProjectSettingsView::addReadText(int role, const std::string& text, float x, float baseline, float right) {
  // Ids by place among the page's read texts, so that a screen reader follows each from frame to frame.
  char id[32];
  // The number starts at 0 in each layout, so the same page laid out again gives its texts the
  // same ids, "settings.read.0" and on.
  std::snprintf(id, sizeof id, "settings.read.%u", readTexts_++);
  // The box reaches from 14 above the baseline to 5 below. Items without a right edge pass 0 for
  // it, so it is raised to x + 1 to keep the box from being empty or inverted.
  const int e = elements.add(-1, role, id, text.c_str(), x, baseline - 14, std::max(right, x + 1), baseline + 5, 0);
  // Being in this group, the read texts are also met by the loop over page controls in draw.
  elements[unsigned(e)].group = kGroupPageControls;
  elements[unsigned(e)].scrolls = 1;
}

unsigned ProjectSettingsView::addControl(int role, int action, int argument, const char* id, const char* label,
                                         float left, float top, float right, float bottom, int flags, uint32_t state,
                                         int group, bool scrolls) {
  return addRow(role, action, argument, id, label, left, top, right, bottom, flags, state, group, scrolls);
}

// Wraps the text between x0 and x1 and adds one item per line, at most maxLines. Returns the y
// below the last line, where the caller goes on: three lines with a step of 18 from y 100 return
// 154. An empty text takes no space and returns y unchanged.
float ProjectSettingsView::addParagraph(uint8_t kind, const std::string& text, FontSpec font, float x0, float x1,
                                        float y, float step, float baselineOffset, unsigned maxLines) {
  if (text.empty()) return y;
  const Painter p = measurer();
  std::vector<uint32_t> starts(maxLines), lengths(maxLines);
  const unsigned n = wrapLines(p, font, text.c_str(), x1 - x0, starts.data(), lengths.data(), maxLines);
  // The paragraph is read as one text, not line by line as it is drawn.
  if (kind == kPageNote && n > 0) addReadText(kRoleText, text, x0, y + baselineOffset, x1);
  // Keeps addItem from announcing each wrapped line again; it must be reset after the loop, or
  // later single notes would go unread.
  inParagraph_ = true;
  for (unsigned i = 0; i < n; ++i) {
    addItem(kind, text.substr(starts[i], lengths[i]), x0, y + baselineOffset, x1);
    y += step;
  }
  inParagraph_ = false;
  return y;
}

// Sums up what the layout depends on. draw lays the page out again only when this value differs
// from layoutHash, so any new state that a layout method reads must be mixed in here, or the page
// keeps its old look. The scroll position is left out on purpose of speed: the content layer moves
// without a new layout.
uint64_t ProjectSettingsView::layoutInputsHash() const {
  uint64_t h = hashValue(kFnv1aOffsetBasis, width);
  h = hashValue(h, height);
  h = hashValue(h, touch);
  h = hashValue(h, settings.revision);
  h = hashValue(h, customSize);
  for (const std::string& s : settings.scripts) h = mix(h, s);
  h = mix(h, projectName);
  h = hashValue(h, page);
  h = mix(h, packId);
  h = hashValue(h, packs::registry().changeCount);
  h = hashValue(h, l10n_generation());
  // Only these pages are laid out again when the project's files change; on the others an edit in
  // the session leaves the layout alone.
  const bool followsFiles = page == General || page == OriginChanges || page == MechanicDetail ||
                            page == CreditsFile || page == ChangeArtStyle;
  if (session && followsFiles) h = hashValue(h, session->revision());
  h = hashValue(h, previewPlayId);
  h = mix(h, previewFile);
  h = mix(h, originExpandedFile);
  h = hashValue(h, originInline);
  h = hashValue(h, originModeChosen);
  h = hashValue(h, originShowAllUnchanged);
  h = hashValue(h, chosenStyle);
  h = hashValue(h, chosenSeed);
  h = mix(h, mechanicId);
  h = hashValue(h, mechanicTab);
  h = mix(h, refusalText);
  h = hashValue(h, confirmRemove);
  h = mix(h, mechanicSearch);
  h = hashValue(h, mechanicFilter);
  h = mix(h, noteText);
  h = hashValue(h, noteCanUndo);
  for (double v : demoValues) h = hashValue(h, v);
  h = mix(h, demoMechanicId);
  h = hashValue(h, demoSession != nullptr);
  h = hashValue(h, demoPictureReady);
  // With no demo the state counts as -1, so that starting or dropping one changes the hash along
  // with the state itself.
  h = hashValue(h, demoSession ? demoSession->runState() : -1);
  h = hashValue(h, demoHasInput);
  h = hashValue(h, session != nullptr);
  h = hashValue(h, tuneControl.tuneName.empty() ? -1.0 : tuneControl.current);
  h = hashValue(h, tuneRow);
  h = hashValue(h, editingField);
  return h;
}

void ProjectSettingsView::layoutPageBody(float left, float right, float top, float* bottom) {
  switch (page) {
    case General:
      *bottom = layoutGeneral(left, right, top);
      break;
    case Mechanics:
      *bottom = layoutMechanicBrowser(left, right, top);
      break;
    case MechanicDetail:
      *bottom = layoutMechanicPage(left, right, top);
      break;
    default:
      *bottom = layoutOtherPage(left, right, top);
      break;
  }
}

// Rebuilds items, the elements and the rectangles for the current page. It clears items and the
// read text counter itself but not elements: the caller must have emptied those, as draw does, or
// the controls would pile up twice.
void ProjectSettingsView::layout() {
  layoutHash = layoutInputsHash();
  items.clear();
  readTexts_ = 0;
  const FrameSizes z = frameSizes(touch);
  const float* metrics = uiMetrics(touch);
  const float row = metrics[0], control = metrics[1];
  const float W = width, H = height;
  // A card needs a margin of 32 on either side: the window must be at least 704 wide for touch and
  // 624 otherwise, and 420 high. Anything smaller is filled by the view entirely.
  sheetMode = W >= 64 + z.minCard && H >= 420;
  if (sheetMode) {
    float w = z.minCard;
    // These pages get a wider card if the window allows it. Without touch, a window 1000 wide
    // gives 720 and one 700 wide gives 636; the width never drops below minCard.
    if (page == Packs || page == PackDetail || page == ChangeArtStyle)
      w = std::max(z.minCard, std::floor(std::min(W - 64, touch ? 760.0f : 720.0f)));
    else if (page == OriginChanges)
      w = std::max(z.minCard, std::floor(std::min(W - 64, touch ? 1100.0f : 1040.0f)));
    const float h = std::min(H - 64, z.cardCap);
    // Rounded down to whole units, so the edges of a centred card don't fall between them. The
    // right and bottom edges follow from the rounded corner, which keeps the size exact.
    cardRect = Rect{std::floor((W - w) / 2), std::floor((H - h) / 2), 0, 0};
    cardRect.right = cardRect.left + w;
    cardRect.bottom = cardRect.top + h;
  } else {
    cardRect = Rect{0, 0, W, H};
  }
  contentRect = Rect{cardRect.left, cardRect.top + z.header, cardRect.right, cardRect.bottom};
  // Leaves room for the note bar, so the end of the page can be scrolled clear of it.
  if (!noteText.empty()) contentRect.bottom -= control + 40;

  // The header's buttons.
  const Painter p = measurer();
  const float buttonTop = cardRect.top + std::floor((z.header - row) / 2);
  const char* done = viewText("Done");
  const float doneWidth = std::ceil(p.buttonWidth(0, done, false, false));
  addControl(kRoleButton, kActDone, 0, "settings.done", done, cardRect.right - z.side - doneWidth, buttonTop,
             cardRect.right - z.side, buttonTop + row, kActionPress, 0, kGroupSheetHeader, false);
  const std::string back = backLabel();
  if (!back.empty()) {
    const float backWidth = std::ceil(p.buttonWidth(2, back.c_str(), false, false));
    // Starts 8 left of the margin that the page's content keeps.
    const float x = cardRect.left + z.side - 8;
    addControl(kRoleButton, kActBack, 0, "packs.back", back.c_str(), x, buttonTop, x + backWidth, buttonTop + row,
               kActionPress, 0, kGroupSheetHeader, false);
  }
  elements.scrollTop = contentRect.top;
  elements.scrollBottom = contentRect.bottom;

  float bottom = 0;
  layoutPageBody(cardRect.left + z.side, cardRect.right - z.side, contentRect.top + 18, &bottom);
  // Adds the space under the visible content to the page's end, so the part exceeding H is exactly
  // how far the page runs past contentRect.bottom. With H 800, a visible bottom of 732 and a page
  // ending at 1000 it is 1068, which is 268 more than H, just as 1000 is past 732. A short page
  // counts as H.
  contentHeight = std::max(H, bottom + H - contentRect.bottom);
  layoutNoteUndo();
}

// --- Drawing ------------------------------------------------------------------------

void ProjectSettingsView::drawItem(Painter& p, const PageItem& it) {
  CommandBuffer* list = p.list;
  // A right edge that isn't beyond x, such as one left at 0, means the text has no limit and is
  // drawn in full.
  auto clipped = [&](FontSpec font, uint32_t colour, float right) {
    if (right > it.x)
      p.stringFitted(it.x, it.y, font, it.text.c_str(), right, colour);
    else
      p.text(it.x, it.y, font, 0, it.text.c_str(), colour);
  };
  switch (it.kind) {
    case kPageHeading:
      p.text(it.x, it.y, uiStrongFont(touch), 0, it.text.c_str(), theme[kTextSecondary]);
      break;
    case kPageLabel:
      // Bit 1 of the flag dims the label to 40 percent.
      clipped(uiFont(3, touch), it.flag & 1 ? scaledAlpha(theme[kText], 0.4f) : theme[kText], it.x1);
      break;
    case kPageNote:
      clipped(uiFont(5, touch), theme[it.flag ? kSuccess : kTextSecondary], it.x1);
      break;
    case kPageValue: {
      // Here y1 is no edge but a switch for the style. Above 0 it selects font 7; otherwise a
      // value with a right edge takes font 3 in the main text colour, and one without takes font
      // 5. The other two are in the secondary colour.
      const FontSpec font = it.y1 > 0 ? uiFont(7, touch) : it.x1 > 0 ? uiFont(3, touch) : uiFont(5, touch);
      const uint32_t colour = it.y1 == 0 && it.x1 > 0 ? theme[kText] : theme[kTextSecondary];
      // Bit 4 of the value is handed to the painter as its text option, and x1 then no longer
      // limits the text.
      if (it.value & 4)
        p.text(it.x, it.y, font, 4, it.text.c_str(), colour);
      else
        clipped(font, colour, it.x1);
      break;
    }
    case kPageDivider:
      list->line(it.x, it.y, it.x1, it.y1, 1, theme[kSeparator]);
      break;
    case kPageCard:
      list->rect(it.x, it.y, it.x1, it.y1, 12, theme[kRaised]);
      break;
    case kPagePicture:
      if (it.flag & 1) list->rect(it.x, it.y, it.x1, it.y1, 12, theme[kGround]);
      // The value is the id of the image, with 0 for none. An icon then stands in the middle, at
      // 40 percent of the box's height but at most 24: a box 40 high gets 16.
      if (it.value != 0) {
        list->image(it.x, it.y, it.x1, it.y1, uint32_t(it.value));
      } else {
        const float size = std::min(0.4f * (it.y1 - it.y), 24.0f);
        drawIcon(list, 24, (it.x + it.x1) / 2, (it.y + it.y1) / 2, size, theme[kTextSecondary]);
      }
      break;
    case kPageCaption:
      p.text(it.x, it.y, uiFont(3, touch), 0, it.text.c_str(), theme[kTextSecondary]);
      break;
    case kPageTitle:
      clipped(uiFont(2, touch), theme[kText], it.x1);
      break;
    case kPageBadge:
      // The value is a role for tintColour. Only role 4, the code box, has rounded corners and an
      // outline; the others are plain strips.
      list->rect(it.x, it.y, it.x1, it.y1, it.value == 4 ? 8 : 0, tintColour(it.value));
      if (it.value == 4) list->rectMarked(it.x, it.y, it.x1, it.y1, 8, theme[kHairline]);
      break;
    case kPageTinted: {
      // The low byte is the text's style and the bits above it the tint role of the line behind
      // it. 258 is 0x102: style 2, so success coloured text, on tint role 1, the green of an added
      // line.
      const int style = it.value & 0xFF;
      const unsigned role = style == 1 ? kTextTertiary : style == 2 ? kSuccess : style == 3 ? kDanger : kText;
      uint32_t colour = theme[role];
      // On a tinted line the text keeps its contrast against the tint.
      if (it.value > 255) colour = ensureContrast(colour, blendOver(tintColour(it.value >> 8), theme[kGround]), 4.5f);
      clipped(uiFont(7, touch), colour, it.x1);
      break;
    }
    case kPagePill: {
      const unsigned role = it.value != 0 ? kTextSecondary : kWarning;
      const uint32_t fill = scaledAlpha(theme[role], 0.14f);
      list->rect(it.x, it.y, it.x1, it.y1, (it.y1 - it.y) / 2, fill);
      // The fill is translucent, so contrast is measured against what is really seen: the fill
      // blended over the card's surface.
      const uint32_t ground = blendOver(fill, theme[kRaised]);
      const FontSpec font = uiFont(5, touch);
      p.text(it.x + 8, p.centredBaseline(font, it.y, it.y1), font, 0, it.text.c_str(),
             ensureContrast(theme[role], ground, 4.5f));
      break;
    }
    case kPageWarning:
      clipped(uiFont(5, touch), theme[kDanger], it.x1);
      break;
    case kPageCode: {
      // On the page's own ground, whatever theme the code editor uses.
      const code::CodeTheme& codeTheme = code::derivedCodeTheme(dark);
      clipped(uiFont(7, touch), code::themeColour(codeTheme, unsigned(it.value & 0xFF)), it.x1);
      break;
    }
    case kPageIcon:
      // For an icon x and y are its centre and x1 is its size, not an edge.
      drawIcon(list, uint8_t(it.value), it.x, it.y, it.x1, theme[it.value == 19 ? kWarning : kSuccess]);
      break;
    default:
      break;
  }
}

void ProjectSettingsView::drawHeader(Painter& p) {
  const FrameSizes z = frameSizes(touch);
  CommandBuffer* list = p.list;
  const Rect& c = cardRect;
  const float bottom = c.top + z.header;
  list->rect(c.left, c.top, c.right, bottom, sheetMode ? 16 : 0, theme[kSurface]);
  // The first rectangle rounds all four corners. This one covers it from 16 down, so that only the
  // top corners stay round and the header meets the content in a straight edge.
  if (sheetMode) list->rect(c.left, c.top + 16, c.right, bottom, 0, theme[kSurface]);
  list->line(c.left, bottom, c.right, bottom, 1, theme[kSeparator]);
  float titleX = c.left + z.side, clip = c.right - z.side;
  // The buttons are drawn before the title because they decide its room: it starts 8 after the
  // back button and ends 12 before Done.
  for (const Element& e : elements) {
    if (e.group != kGroupSheetHeader) continue;
    const ElementState state = elementState(e);
    if (e.command == kActBack) {
      p.button(e.rect.left, e.rect.top, e.rect.right, e.rect.bottom, 2, elements.text(e.label), 0, state, false);
      titleX = e.rect.right + 8;
    } else if (e.command == kActDone) {
      p.button(e.rect.left, e.rect.top, e.rect.right, e.rect.bottom, 0, viewText("Done"), 0, state, false);
      clip = e.rect.left - 12;
    }
  }
  const FontSpec titleFont = uiFont(1, touch);
  const float baseline = p.centredBaseline(titleFont, c.top, bottom);
  const std::string title = headerTitle();
  p.stringFitted(titleX, baseline, titleFont, title.c_str(), clip, theme[kText]);
  if (page != General) return;
  // Measured from the uncut title. If the title had to be shortened, this lies past clip and the
  // subtitle is dropped.
  const float after = titleX + p.measureString(titleFont, title.c_str()).width + 8;
  if (after >= clip) return;
  const std::string subtitle = !settings.title.empty() ? settings.title
                               : !projectName.empty()  ? projectName
                                                       : std::string(viewText("Untitled"));
  p.stringFitted(after, baseline, uiFont(5, touch), subtitle.c_str(), clip, theme[kTextSecondary]);
}

// Brings the state up to date, lays the page out if needed and then repaints only stale layers.
// Each call to layer gets a key of what that layer shows and reports through changed whether it
// must be painted again. State that a layer draws but its key lacks would leave an old picture on
// screen.
void ProjectSettingsView::draw(double time) {
  syncFromProject();
  // The sound ended, or another owner took the player.
  if (previewPlayId != 0 && !isPreviewPlaying()) {
    previewPlayId = 0;
    previewFile.clear();
  }
  // The elements are emptied before layout adds new ones. What refers to the old layout is mended
  // after it: the scroll position is applied again to the new content height, and remembered
  // elements and the hover are checked against the new set.
  if (layoutInputsHash() != layoutHash) {
    elements.clear();
    layout();
    relayout = 0;
    scrollTo(scrollY);
    forgetGoneElements();
    refreshHover();
  }
  // In sheet mode the background is fully transparent, so the window behind stays visible under
  // the dimming drawn in layer 1.
  background = sheetMode ? 0x00000000u : theme[kSurface];
  bool changed = false;

  uint64_t key = hashValue(layoutHash, stateKey(kGroupSheetHeader));
  key = hashValue(key, sheetMode);
  const Rect all{0, 0, width, height};
  CommandBuffer* list = layer(1, key, 0, &all, &changed);
  if (changed) {
    Painter p(list, theme, measure, touch);
    if (sheetMode) {
      const Rect& c = cardRect;
      list->rect(0, 0, width, height, 0, 0x00000066u);
      p.shadow(c.left, c.top, c.right, c.bottom, 16);
      list->rect(c.left, c.top, c.right, c.bottom, 16, theme[kSurface]);
      list->rectMarked(c.left, c.top, c.right, c.bottom, 16, theme[kHairline]);
    } else {
      list->rect(0, 0, width, height, 0, theme[kSurface]);
    }
  }

  // Adds what changes the content's look without moving anything, such as control states, a drag
  // or a playing preview. The scroll position is not part of it, so scrolling alone does not
  // repaint the page.
  key = hashValue(layoutHash, stateKey(kGroupPageControls));
  key = hashValue(key, settings.revision);
  key = hashValue(key, dragEffect);
  key = hashValue(key, demoHasInput);
  key = hashValue(key, editingField);
  key = hashValue(key, isPreviewPlaying());
  key = mix(key, previewFile);
  list = layer(2, key, kLayerFollowsScroll, &contentRect, &changed);
  if (changed) {
    Painter p(list, theme, measure, touch);
    // Items come first, so that cards and tints lie beneath the controls painted after them.
    for (const PageItem& item : items) drawItem(p, item);
    if (demoHasInput && demoRect.right > demoRect.left)
      p.focusRing(demoRect.left, demoRect.top, demoRect.right, demoRect.bottom, 12);
    for (const Element& e : elements) {
      if (e.group != kGroupPageControls) continue;
      // Commands are sorted by range, so the order of the kAct values matters: a new one placed
      // inside a range goes to that range's method, and one outside both to drawOtherElement.
      if (e.command >= kActTextField && e.command <= kActAddPacks)
        drawGeneralElement(p, e);
      else if (e.command >= kActMechanicRemove && e.command <= kActOpenFile)
        drawMechanicElement(p, e);
      else
        drawOtherElement(p, e);
    }
  }

  key = hashValue(layoutHash, stateKey(kGroupSheetHeader));
  key = hashValue(key, scrollY > 0);
  const FrameSizes z = frameSizes(touch);
  const Rect header{cardRect.left, cardRect.top, cardRect.right, cardRect.top + z.header};
  list = layer(3, key, 0, &header, &changed);
  if (changed) {
    Painter p(list, theme, measure, touch);
    drawHeader(p);
  }

  // The demo is stepped first, so that the placement below reads its session and change counter as
  // they are after the step.
  stepDemo(time);
  placeDemoPicture();

  if (!noteText.empty()) {
    key = hashValue(layoutHash, stateKey(kGroupNoteBar));
    list = layer(4, key, 0, &all, &changed);
    if (changed) {
      Painter p(list, theme, measure, touch);
      drawNoteBar(p);
    }
  }
}

void ProjectSettingsView::placeDemoPicture() {
  // The demo's picture shows once it drew something and lies wholly in the visible content.
  const bool shown = page == MechanicDetail && demoSession && demoReady() && demoRect.right > demoRect.left &&
                     demoRect.top - scrollY >= contentRect.top && demoRect.bottom - scrollY <= contentRect.bottom;
  // Emptying the area takes the picture off the screen, also when it is scrolled partly out of
  // view.
  if (!shown) {
    gameArea = GameArea{};
    shownGameSession_ = 0;
    return;
  }
  gameArea.mode = 2;
  gameArea.session = demoSession->sessionNumber();
  gameArea.changes = demoSession->changeCounter();
  // The area wants left, top, width and height. demoRect is in page coordinates, so only the top
  // is shifted by the scroll position: a top of 500 scrolled by 120 lands at 380.
  gameArea.rect[0] = demoRect.left;
  gameArea.rect[1] = demoRect.top - scrollY;
  gameArea.rect[2] = demoRect.right - demoRect.left;
  gameArea.rect[3] = demoRect.bottom - demoRect.top;
  // Over the content, under the header and the note bar.
  gameArea.layerIndex = 2;
  shownGameSession_ = gameArea.session;
}

void ProjectSettingsView::drawNoteBar(Painter& p) {
  const Rect bar = noteBarRect();
  CommandBuffer* list = p.list;
  p.shadow(bar.left, bar.top, bar.right, bar.bottom, 10);
  list->rect(bar.left, bar.top, bar.right, bar.bottom, 10, theme[kOverlay]);
  list->rectMarked(bar.left, bar.top, bar.right, bar.bottom, 10, theme[kHairline]);
  // The text may run to 12 from the bar's edge. If the note can be undone, its button is found
  // among the elements and the text ends 6 before it instead.
  float clip = bar.right - 12;
  for (const Element& e : elements) {
    if (e.command != kActNoteUndo) continue;
    p.button(e.rect.left, e.rect.top, e.rect.right, e.rect.bottom, 2, viewText("Undo"), 0, elementState(e), false);
    clip = e.rect.left - 6;
  }
  const FontSpec font = uiFont(4, touch);
  p.stringFitted(bar.left + 14, p.centredBaseline(font, bar.top, bar.bottom), font, noteText.c_str(), clip,
                 theme[kText]);
}

}  // namespace klu
