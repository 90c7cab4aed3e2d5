/*
 * Runs the sheet that exports or shares a game, from choosing a mode to showing the result. mode
 * and status decide which parts appear, and statusText holds the failure message, the built file's
 * name or the link, depending on status. layout() runs pass() twice, first to measure the height
 * and then to place elements and text, and draw() paints from the positions the second run left
 * behind. User actions go out through postRequest(), and results come back through setStatus().
 * Changes of state set relayout, which draw() acts on before it paints.
 */
#include "ui/export/export_sheet.h"

#include <algorithm>
#include <cmath>

#include "support/fnv1a.h"
#include "support/l10n/l10n.h"
#include "ui/account/account_feature.h"
#include "ui/icons/icons.h"
#include "ui/paint/painter.h"
#include "ui/paint/text_wrapping.h"
#include "ui/publish/share_links.h"
#include "ui/theme/theme_colours.h"
#include "ui/theme/ui_fonts.h"

namespace klu {
namespace {

// This is both the size of the line arrays and the limit given to wrapLines(), so the two can't
// drift apart.
constexpr unsigned kMaxLines = 12;
// The maker's guide to exporting.
constexpr const char* kExportGuide = "https://kelto.app/guide/export";

const char* tr(const char* english) { return l10n_text(english); }

// These are element commands. 0 is left out because it marks an element that can't be pressed.
enum Action : int { kPickMode = 1, kStart = 2, kReveal = 4, kDone = 5, kCopyLink = 6, kOpenLink = 7, kShareLink = 8 };

struct Segment {
  int mode;
  const char* id;
  const char* label;
};
// The order here is the order in the picker. pass() has arrays for three segments, so a further
// entry needs larger ones there.
constexpr Segment kSegments[] = {
    {ExportSheet::kShare, "export.mode.share", "Vuzodud Adire"},
    {ExportSheet::kWeb, "export.mode.web", "Export Web"},
    {ExportSheet::kDesktop, "export.mode.windows", "Export Linux"},
};

// The height comes from a fixed sample with a capital and a descender, so it doesn't vary with the
// text shown.
float lineHeight(const Painter& p, FontSpec font) {
  TextMetrics m = p.measureString(font, "Ag");
  return m.ascent + m.descent;
}

float ascentOf(const Painter& p, FontSpec font) { return p.measureString(font, "Ag").ascent; }

void hashInto(uint64_t& key, const void* data, size_t size) {
  key = fnv1a64(std::string_view(static_cast<const char*>(data), size), key);
}

}  // namespace

// Starts from kWeb, so an unknown request or a share that isn't available ends there. Asking for
// the present mode keeps its status and result; only a real change clears them.
void ExportSheet::applyMode(int requested) {
  int next = kWeb;
  if (requested == kShare) {
    if (!account_feature_on()) {
      next = kShare;
      shareOffered = 1;
    }
  } else if (requested == kDesktop) {
    next = kDesktop;
  }
  if (next != mode) {
    mode = next;
    status = kIdle;
    statusText.clear();
    linkCopied = 0;
  }
  // Asked for even when the mode stays the same, as the share segment may just have been added.
  relayout = redraw = 1;
}

// Values of 6 and above count as idle, and so does a ready link outside share mode. The text is
// stored in either case, with null taken as empty.
void ExportSheet::setStatus(unsigned value, const char* text) {
  int32_t s = value >= 6 ? kIdle : int32_t(value);
  if (s == kLinkReady && mode != kShare) s = kIdle;
  status = s;
  statusText = text ? text : "";
  // With a ready link the copy button reads Copied from the start; any other status resets it.
  linkCopied = s == kLinkReady ? 1 : 0;
  relayout = redraw = 1;
}

void ExportSheet::setShare(bool offer) {
  if (offer) {
    shareOffered = account_feature_on() ? 0 : 1;
  } else {
    shareOffered = 0;
    // The mode can't stay on a segment that is no longer shown, so it falls back to the web export
    // and drops the share's status and link.
    if (mode == kShare) {
      mode = kWeb;
      status = kIdle;
      statusText.clear();
      linkCopied = 0;
    }
  }
  relayout = redraw = 1;
}

const char* ExportSheet::title() { return shareOffered ? tr("Share") : tr("Export"); }

// Returns null for kShare, whose text has to be put together with the host's name. pass() checks
// for that mode first, since a std::string can't be made from null.
const char* ExportSheet::description() const {
  if (mode == kDesktop)
    return tr("The game for Linux, in a ZIP: unzip it and play; it needs only SDL2, nothing else to install. Share it "
              "anywhere.");
  if (mode == kShare) return nullptr;
  return tr("The game as a web page, in a ZIP: put its files on any website and it plays in the browser.");
}

const char* ExportSheet::startLabel() const {
  if (mode == kShare) return status == kFailed ? tr("Retry Share") : tr("Share");
  return status == kFailed ? tr("Retry Build") : tr("Build");
}

// An empty result means no footer, and pass() then leaves out its space too. After a failure the
// footer is the message itself.
std::string ExportSheet::footer() const {
  if (status == kBuilt && mode == kDesktop)
    return tr("Your Linux build is ready. Unzip it on a Linux PC with SDL2 and run the game's program.");
  if (status == kBuilt) return std::string(tr("Your web build is ready. To put it online, see ")) + kExportGuide + ".";
  if (status == kFailed) return statusText;
  if (status == kLinkReady) return tr("The link works for 7 days. Anyone with it can play your game in their browser.");
  return "";
}

// Returns the height of the wrapped text and stores its lines only if keep is set, so both passes
// get the same height. Every line takes 4 points more than its own height, the last one too: three
// lines of 16 give 60.
float ExportSheet::wrapped(const std::string& text, unsigned role, float x, float right, float y, unsigned colour,
                           bool keep) {
  Painter p(nullptr, theme, measure, touch);
  const FontSpec font = uiFont(role, touch);
  uint32_t starts[kMaxLines], lengths[kMaxLines];
  const unsigned count = wrapLines(p, font, text.c_str(), right - x, starts, lengths, kMaxLines);
  const float step = lineHeight(p, font) + 4;
  if (keep)
    for (unsigned i = 0; i < count; ++i)
      lines_.push_back({x, y + ascentOf(p, font) + float(i) * step, role, colour, text.substr(starts[i], lengths[i])});
  return float(count) * step;
}

// Stacks the sheet's parts from top downwards. With add false it only measures. The conditions on
// add may guard elements and lines but not the steps of y, or the measured height would differ
// from the placed one. end receives the top of the Done button, not its bottom.
void ExportSheet::pass(float top, bool add, float* end) {
  Painter p(nullptr, theme, measure, touch);
  const float* metrics = uiMetrics(touch);
  const float m0 = metrics[0], m4 = metrics[4];
  // The inset of 24 is repeated in draw() and must be the same there, or the boxes and the text
  // would part.
  const float L = card.left + 24, R = card.right - 24, CW = R - L;
  int root = -1;
  // Captures root by reference, so elements added after the sheet's own element become its
  // children.
  const auto element = [&](int kind, const char* id, const std::string& label, Rect r, int action) {
    int e = elements.add(root, kind, id, label.c_str(), r.left, r.top, r.right, r.bottom, action ? kActionPress : 0);
    elements[e].group = 1;
    elements[e].command = action;
    return e;
  };
  if (add) {
    root = elements.add(-1, 15, "export.sheet", title(), card.left, card.top, card.right, card.bottom, 0);
    elements[root].flags = kElementModal;
  }
  float y = top + 24;
  const FontSpec titleFont = uiFont(1, touch);
  if (add) {
    element(17, "export.title", title(), {L, y, R, y + lineHeight(p, titleFont)}, 0);
    lines_.push_back({L, y + ascentOf(p, titleFont), 1, kText, title()});
  }
  y += lineHeight(p, titleFont) + 20;

  // Positions kept in members are written by both passes. The second one's values remain, which
  // are those with the card's real top.
  pickerTop_ = y;
  // The share segment is left out unless it is offered, so a segment's place in the picker is not
  // its mode.
  std::vector<const Segment*> shown;
  for (const Segment& s : kSegments)
    if (s.mode != kShare || shareOffered) shown.push_back(&s);
  const char* labels[3];
  for (size_t i = 0; i < shown.size(); ++i) labels[i] = tr(shown[i]->label);
  const char* fitted[3];
  char buffer[3 * 96];
  p.fitSegmentLabels(labels, unsigned(shown.size()), CW, fitted, buffer, 96);
  Rect rects[3];
  p.segmentsWidth(L, y, fitted, unsigned(shown.size()), rects, CW);
  if (add) {
    for (size_t i = 0; i < shown.size(); ++i) {
      int e = element(9, shown[i]->id, fitted[i], rects[i], kPickMode);
      // The tag carries the mode, which onAction() hands to applyMode() and draw() compares to
      // find the selected segment.
      elements[e].tag = shown[i]->mode;
      elements[e].flags = shown[i]->mode == mode ? 0x46u : 2u;
    }
  }
  y += m4 + 20;

  std::string text;
  if (mode == kShare) {
    text = std::string(tr("Kelto puts your game on ")) + share_host_name() +
           tr(" and gives you a link. Anyone with it can play in their browser for 7 days.");
  } else {
    text = description();
  }
  const float descriptionHeight = wrapped(text, 3, L, R, y, kTextSecondary, add);
  if (add) element(16, "export.description", text, {L, y, R, y + descriptionHeight}, 0);
  y += descriptionHeight + 20;

  statusTop_ = y;
  statusHeight_ = m0 + 8;
  if (add) {
    // The start button and the status pill take the same place and height, so starting a build
    // doesn't by itself move what lies below. draw() makes the same choice to know when to paint
    // the pill.
    if (status == kIdle || status == kFailed) {
      element(4, mode == kShare ? "export.share" : "export.build", startLabel(), {L, y, R, y + statusHeight_}, kStart);
    } else {
      const char* label = status == kBuilding ? tr("Building\xE2\x80\xA6")
                          : status == kUploading ? tr("Uploading\xE2\x80\xA6")
                                                 : tr("Ready");
      element(16, "export.status", label, {L, y, R, y + statusHeight_}, 0);
    }
  }
  y += statusHeight_;

  fileHeight_ = linkHeight_ = 0;
  if (status == kBuilt) {
    y += 16;
    fileTop_ = y;
    const char* reveal = tr("Show in Folder");
    const float B = std::ceil(p.buttonWidth(1, reveal, false, false));
    // The name begins 46 points in: a margin of 12, the icon's 22 and a gap of 12. On the right it
    // leaves room for the button, its margin and a gap of 8.
    const float nameLeft = L + 12 + 22 + 12, nameRight = R - 12 - B - 8;
    const FontSpec nameFont = uiFont(2, touch), savedFont = uiFont(5, touch);
    uint32_t starts[kMaxLines], lengths[kMaxLines];
    const unsigned nameLines = wrapLines(p, nameFont, statusText.c_str(), nameRight - nameLeft, starts, lengths, kMaxLines);
    const char* saved = tr("Saved: share it, or upload it.");
    uint32_t s2[kMaxLines], l2[kMaxLines];
    const unsigned savedLines = wrapLines(p, savedFont, saved, nameRight - nameLeft, s2, l2, kMaxLines);
    const float nameLine = lineHeight(p, nameFont), savedLine = lineHeight(p, savedFont);
    const float block = float(nameLines) * nameLine + float(savedLines) * savedLine + 2;
    // The box grows with the wrapped lines but stays at least 56 high. Lines of 20 and 15 make a
    // block of 37, which gives 56; a second name line makes it 57, which gives 73.
    fileHeight_ = std::max(56.0f, std::ceil(block) + 16);
    if (add) {
      // Centres the block of lines in the box, which matters when the least height is larger than
      // the text needs.
      float ty = y + (fileHeight_ - block) / 2;
      for (unsigned i = 0; i < nameLines; ++i, ty += nameLine)
        lines_.push_back({L + 46, ty + ascentOf(p, nameFont), 2, kText, statusText.substr(starts[i], lengths[i])});
      ty += 2;
      for (unsigned i = 0; i < savedLines; ++i, ty += savedLine)
        lines_.push_back({L + 46, ty + ascentOf(p, savedFont), 5, kTextSecondary, std::string(saved + s2[i], l2[i])});
      element(16, "export.file", statusText, {L, y, R - B - 12, y + fileHeight_}, 0);
      const float by = y + (fileHeight_ - m0) / 2;
      element(4, "export.reveal", reveal, {R - 12 - B, by, R - 12, by + m0}, kReveal);
    }
    y += fileHeight_;
  }
  if (status == kLinkReady) {
    y += 16;
    linkTop_ = y;
    const float K = lineHeight(p, uiFont(6, touch));
    if (add) element(16, "export.link", statusText, {L + 12, y + 12, R - 12, y + 12 + K}, 0);
    const float Y = y + 12 + K + 12, l = L + 12, r = R - 12;
    // Three buttons share the width with two gaps of 8. The width is rounded down and the last
    // button runs to r to take up the rest: of 390 points the first two get 124 and the last 126.
    const float w = std::floor((r - l - 16) / 3);
    if (add) {
      element(4, "export.copyLink", linkCopied ? tr("Copied") : tr("Copy Link"), {l, Y, l + w, Y + m0}, kCopyLink);
      element(4, "export.openLink", tr("Open"), {l + w + 8, Y, l + 2 * w + 8, Y + m0}, kOpenLink);
      element(4, "export.shareLink", tr("Share Link\xE2\x80\xA6"), {l + 2 * w + 16, Y, r, Y + m0}, kShareLink);
    }
    // Taken before y moves on, as it is measured from the box's top: margins, link line, gap and
    // button row together.
    linkHeight_ = Y + m0 + 12 - y;
    y = Y + m0 + 12;
  }
  y += 20;
  const std::string foot = footer();
  if (!foot.empty()) {
    // A failure message is set in another text role and in the danger colour, so it stands out
    // from the quieter hints.
    const unsigned role = status == kFailed ? 3 : 5;
    const float h = wrapped(foot, role, L, R, y, status == kFailed ? kDanger : kTextSecondary, add);
    if (add) element(16, "export.footer", foot, {L, y, R, y + h}, 0);
    y += h + 20;
  }
  const char* done = tr("Done");
  const float D = std::ceil(p.buttonWidth(2, done, false, false));
  if (add) element(4, "export.done", done, {R - D, y, R, y + m0}, kDone);
  *end = y;
}

void ExportSheet::layout() {
  elements.clear();
  lines_.clear();
  // A floating card keeps 16 points free on each side and is at most 460 wide: a window of 400
  // gives 368, one of 500 gives 460.
  const float W = sheet ? width : std::min(width - 32, 460.0f);
  card.left = std::floor((width - W) / 2);
  card.right = card.left + W;
  float end = 0;
  card.top = 0;
  // The card's left and right are already final here, so text wraps the same way in both passes.
  // Only the height is taken from this run.
  pass(0, false, &end);
  // The measured end stops at the top of the Done button, so the button's height and the bottom
  // margin are added here.
  const float H = end + uiMetrics(touch)[0] + 24;
  card.top = sheet ? 0 : std::max(16.0f, std::floor((height - H) / 2));
  card.bottom = card.top + H;
  pass(card.top, true, &end);
  contentHeight = 0;
  forgetGoneElements();
}

void ExportSheet::draw(double) {
  // Must come first: the drawing below relies on element rectangles and stored positions that fit
  // the present state.
  if (relayout) {
    layout();
    relayout = 0;
  }
  // The key has to cover what the picture depends on, because painting is skipped when the layer
  // reports no change. A newly shown value that isn't part of it could leave an old picture
  // standing.
  uint64_t key = fnv1a64("export-sheet");
  const float size[2] = {width, height};
  hashInto(key, size, sizeof size);
  const int32_t state[4] = {mode, status, shareOffered, linkCopied};
  hashInto(key, state, sizeof state);
  const uint8_t flags[3] = {sheet, dark, touch};
  hashInto(key, flags, sizeof flags);
  key = fnv1a64(statusText, key);
  key = fnv1a64(gameName, key);
  const uint64_t states = stateKey(1);
  hashInto(key, &states, sizeof states);
  bool changed = false;
  CommandBuffer* list = layer(1, key, 0, nullptr, &changed);
  if (!changed) return;
  Painter p(list, theme, measure, touch);
  p.sheetGround(width, height, sheet, dark, card);
  const float L = card.left + 24, R = card.right - 24;
  // The mode picker.
  std::vector<const char*> labels;
  int selected = -1, hovered = -1, pressedSegment = -1, focusedSegment = -1;
  // Rebuilds the picker's state from the elements. The indexes count only the segments present, so
  // without the share segment the web export is number 0.
  for (uint32_t i = 0; i < elements.count(); ++i) {
    const Element& e = elements[i];
    if (e.command != kPickMode) continue;
    const int index = int(labels.size());
    labels.push_back(elements.text(e.label));
    if (e.tag == mode) selected = index;
    const ElementState s = elementState(e);
    if (s.hovered) hovered = index;
    if (s.pressed) pressedSegment = index;
    if (s.focused) focusedSegment = index;
  }
  // The picker is told when work is running; onAction() ignores picks during that time.
  p.segmented(L, pickerTop_, labels.data(), unsigned(labels.size()), selected, hovered, pressedSegment,
              status == kBuilding || status == kUploading, focusedSegment, R - L);
  // The status pill.
  if (status != kIdle && status != kFailed) {
    // Half the height as radius gives the pill round ends.
    const float S = statusHeight_;
    const bool busy = status == kBuilding || status == kUploading;
    list->rect(L, statusTop_, R, statusTop_ + S, S / 2, theme[busy ? kFill : kRaised]);
    if (!busy) list->rectMarked(L, statusTop_, R, statusTop_ + S, S / 2, theme[kSeparator]);
    const char* label = status == kBuilding ? tr("Building\xE2\x80\xA6")
                        : status == kUploading ? tr("Uploading\xE2\x80\xA6")
                                               : tr("Ready");
    const FontSpec font = uiStrongFont(touch);
    const float textWidth = p.measureString(font, label).width;
    const float icon = busy ? 0 : uiMetrics(touch)[2];
    const float total = textWidth + (busy ? 0 : icon + 8);
    // Centres the icon, its gap and the label as one group. Between 24 and 436, an icon of 18 and
    // a label of 40 make 66 points, so the icon starts at 197 and the label at 223.
    const float x = std::floor((L + R - total) / 2);
    const float baseline = p.centredBaseline(font, statusTop_, statusTop_ + S);
    const uint32_t colour = theme[busy ? kText : kSuccess];
    if (!busy) drawIcon(list, 22, x + icon / 2, statusTop_ + S / 2, icon, colour);
    list->text(x + (busy ? 0 : icon + 8), baseline, font, 0, label, colour);
  }
  if (status == kBuilt) {
    list->rect(L, fileTop_, R, fileTop_ + fileHeight_, 12, theme[kRaised]);
    list->rectMarked(L, fileTop_, R, fileTop_ + fileHeight_, 12, theme[kSeparator]);
    drawIcon(list, 26, L + 23, fileTop_ + fileHeight_ / 2, 22, theme[kTextSecondary]);
  }
  if (status == kLinkReady) {
    list->rect(L, linkTop_, R, linkTop_ + linkHeight_, 12, theme[kRaised]);
    list->rectMarked(L, linkTop_, R, linkTop_ + linkHeight_, 12, theme[kSeparator]);
    const FontSpec font = uiFont(6, touch);
    const float baseline = linkTop_ + 12 + p.measureString(font, "Ag").ascent;
    const float w = p.measureString(font, statusText.c_str()).width;
    // A link that fits between the insets of 12 is centred. A longer one starts at the left inset
    // and is fitted to the space.
    if (w <= R - L - 24)
      list->text(std::floor((L + R - w) / 2), baseline, font, 0, statusText.c_str(), theme[kText]);
    else
      p.stringFitted(L + 12, baseline, font, statusText.c_str(), R - 12, theme[kText]);
  }
  for (const Line& line : lines_)
    list->text(line.x, line.y, uiFont(line.role, touch), 0, line.text.c_str(), theme[line.colour]);
  // Paints the elements that are push buttons. The picker and the plain text elements keep style
  // -1 and are skipped, as they are painted above.
  for (uint32_t i = 0; i < elements.count(); ++i) {
    const Element& e = elements[i];
    int style = -1;
    uint8_t icon = 0;
    switch (e.command) {
      case kStart: style = 0; break;
      case kReveal: style = 1; break;
      case kDone: style = 2; break;
      case kCopyLink:
        style = 1;
        icon = linkCopied ? 18 : 0;
        break;
      case kOpenLink:
      case kShareLink: style = 1; break;
      default: break;
    }
    if (style < 0) continue;
    p.button(e.rect.left, e.rect.top, e.rect.right, e.rect.bottom, style, elements.text(e.label), icon, elementState(e),
             false);
  }
}

// Does nothing while work is running, so a second press can't post a second request. The busy
// state is set before the request goes out, so an answer arriving during the call wouldn't be
// overwritten.
void ExportSheet::start() {
  if (status == kBuilding || status == kUploading) return;
  status = kBuilding;
  statusText.clear();
  linkCopied = 0;
  relayout = redraw = 1;
  // The request names the mode by a fixed word that doesn't depend on the translated label.
  postRequest(2, mode == kDesktop ? "windows" : mode == kShare ? "share" : "web", "");
}

bool ExportSheet::onInput(const KLUEvent* event) {
  if (event && event->type == kEventKeyDown) {
    if (event->keyCode == kKeyEscape) {
      // Escape asks to close just as the Done button does, whatever the status.
      postRequest(2, "done", "");
      return true;
    }
    // Without a focused element Return starts or retries the work. In the other states it is
    // consumed without effect.
    if (event->keyCode == kKeyReturn && focusId == 0) {
      if (status == kIdle || status == kFailed) start();
      return true;
    }
  }
  View::onInput(event);
  // Reports every event as handled, which keeps input from passing on to what lies under the
  // sheet.
  return true;
}

bool ExportSheet::onAction(const Element& element, int) {
  switch (element.command) {
    case kPickMode:
      // Picking the present mode, or picking during work, counts as handled but changes nothing,
      // so a finished result isn't lost by a stray press.
      if (element.tag == mode || status == kBuilding || status == kUploading) return true;
      applyMode(element.tag);
      return true;
    case kStart: start(); return true;
    case kReveal: postRequest(2, "reveal", ""); return true;
    case kDone: postRequest(2, "done", ""); return true;
    case kCopyLink:
      // The label changes at once, without waiting for word that the copy was made. The new label
      // needs a layout, since element labels are set there.
      linkCopied = 1;
      relayout = redraw = 1;
      postRequest(2, "copy-link", "");
      return true;
    case kOpenLink: postRequest(2, "open-link", ""); return true;
    case kShareLink: postRequest(2, "share-link", ""); return true;
    default: return false;
  }
}

}  // namespace klu
