// The Publish sheet's layout: the sheet's frame, measured in one pass and
// placed in a second, the shared pieces (text blocks, field rows, the
// address box, switch rows, the message), the signed-out and younger pages
// and the publish form in one column or two.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "ui/paint/painter.h"
#include "ui/paint/text_wrapping.h"
#include "ui/publish_sheet/publish_texts.h"
#include "ui/publish_sheet/publish_view.h"
#include "ui/theme/ui_fonts.h"

namespace klu {

using publish_sheet::tr;
using publish_sheet::withArg;

// Computes where everything on the sheet goes, by running the same page code twice. The first pass
// starts at 0 with placing off and yields the height; layout() centres the sheet from it, and the
// second pass runs from the real top and fills runs, boxes and elements for draw. Page functions
// take a top and return their bottom, while the row helpers return a height that the caller adds
// to its own y. Every height must come out the same in both passes, so only the output, not the
// arithmetic, may depend on placing.
FontSpec publishFont(int index, bool touch) {
  switch (index) {
    case 0: return uiFont(1, touch);
    case 2: return uiFont(5, touch);
    case 3: return uiStrongFont(touch);
    case 4: return uiFont(6, touch);
    default: return uiFont(3, touch);
  }
}

namespace {

// Sizes the line arrays in textBlock and caps the wrapped button labels, so a text block shows at
// most 24 lines.
constexpr unsigned kMaxLines = 24;

// Reaching a limit is shown as a warning with its own element id, not as an error.
bool isLimit(const std::string& code) { return code == "publication_limit" || code == "publication_storage_limit"; }

}  // namespace

int PublishView::addElement(int kind, const char* id, const std::string& label, Rect r, int tag, uint32_t flags) {
  // The measuring pass adds nothing and gets -1, so callers test the index before touching the
  // element.
  if (!place_) return -1;
  // Tag 0 marks plain content, which can be neither pressed nor focused; other tags become the
  // command onAction switches on.
  const int actions = tag == 0 ? 0 : kActionPress | kActionFocus;
  const int e = elements.add(root_, kind, id, label.c_str(), r.left, r.top, r.right, r.bottom, actions);
  elements[e].group = 1;
  elements[e].command = tag;
  elements[e].flags = flags;
  return e;
}

// Wraps the text between left and right and returns its height without the gap after the last
// line: three lines at a step of 20 give 56. Without an id the text is drawn but gets no element
// of its own.
float PublishView::textBlock(const std::string& text, int font, int colour, float left, float right, float top,
                             const char* id) {
  // A Painter without a command list is used here for measuring alone; draw does the painting.
  Painter p(nullptr, theme, measure, touch);
  const FontSpec f = publishFont(font, touch);
  uint32_t starts[kMaxLines], lengths[kMaxLines];
  unsigned n = wrapLines(p, f, text.c_str(), right - left, starts, lengths, kMaxLines);
  // When wrapping yields no line, the text counts as one, so an empty text still holds a line's
  // height.
  if (n == 0) {
    n = 1;
    starts[0] = 0;
    lengths[0] = uint32_t(text.size());
  }
  // "Ag" has both a high and a low letter, so the line step depends on the font and not on the
  // text.
  const TextMetrics ag = p.measureString(f, "Ag");
  const float line = std::ceil(ag.ascent + ag.descent) + 4;
  if (place_) {
    for (unsigned i = 0; i < n; ++i)
      runs.push_back({left, top + float(i) * line + ag.ascent, text.substr(starts[i], lengths[i]), uint8_t(font),
                      uint8_t(colour), 0, 0});
    // Font 0 is the page title, which gets element kind 17 instead of the 16 of ordinary text.
    if (id) addElement(font == 0 ? 17 : 16, id, text, {left, top, right, top + float(n) * line - 4}, 0);
  }
  return float(n) * line - 4;
}

// Stacks a caption over a field with 6 between and returns the height of both. The value goes into
// the element's text, while draw takes the visible text from the form's own strings.
float PublishView::fieldRow(int tag, const char* id, const std::string& caption, const std::string& value, float left,
                            float right, float top, const char* counter) {
  Painter p(nullptr, theme, measure, touch);
  const float captionH = textBlock(caption, 3, 0, left, right, top, nullptr);
  if (counter && place_) {
    const FontSpec f = publishFont(2, touch);
    // The baseline comes from the caption's font, not the counter's smaller one, so both stand on
    // one line.
    const float baseline = top + p.measureString(publishFont(3, touch), "Ag").ascent;
    runs.push_back({right - p.measureString(f, counter).width, baseline, counter, 2, 1, 0, 0});
  }
  const float fieldTop = top + captionH + 6, fieldH = uiMetrics(touch)[11];
  uint32_t flags = busy() ? uint32_t(kElementDisabled) : 0u;
  const int e = addElement(10, id, caption, {left, fieldTop, right, fieldTop + fieldH}, tag, flags);
  if (e >= 0) elements.setText(e, value.c_str());
  return captionH + 6 + fieldH;
}

float PublishView::addressBox(const std::string& shown, const char* id, const char* label, float left, float right,
                              float y, bool place) {
  Painter p(nullptr, theme, measure, touch);
  const float h = uiMetrics(touch)[11];
  if (place) {
    boxes.push_back({left, y, right, y + h, 0});
    const FontSpec f = publishFont(4, touch);
    // The address stays on one line and is fitted to end 12 before the box's edge, matching the 12
    // on the left.
    runs.push_back({left + 12, p.centredBaseline(f, y, y + h), shown, 4, 0, right - 12, 0});
    // The link's address is offered as a field (10), others as text (16). Tag 0 keeps either from
    // being pressed, and draw skips the field for that reason.
    const int e = addElement(id && std::strcmp(id, "publish.linkAddress") == 0 ? 10 : 16, id, label,
                             {left, y, right, y + h}, 0);
    if (e >= 0) elements.setText(e, shown.c_str());
  }
  return h;
}

float PublishView::messageRow(float left, float right, float y, const char* id, bool) {
  // An error of the sheet itself goes before the client's last message.
  const std::string code = !ownError.empty() ? ownError : publish::lastMessage();
  const char* sentence = publish::errorText(code.c_str());
  // No sentence means no height, so a caller that adds a gap has to check for a message first, as
  // formPage does.
  if (!sentence[0]) return 0;
  return textBlock(sentence, 2, isLimit(code) ? 3 : 2, left, right, y, id ? id : (isLimit(code) ? "publish.limit" : "publish.error"));
}

// Depends on page and wide_, so both must be settled before it is called. A signed-out sheet is
// 460 wide in a window of 700, and 368 in one of 400, which leaves 16 on each side.
float PublishView::sheetWidth() const {
  if (sheet) return width;
  float most = 480;
  if (page == PublishPage::signedOut || page == PublishPage::younger) most = 460;
  if (page == PublishPage::form) most = wide_ ? 820 : 520;
  return std::min(width - 32, most);
}

// Lays out the signed-out page and the younger one, which leaves out signing in and the link. The
// local width is the content's, 48 less than the sheet's, and hides the view's own.
float PublishView::signedOutPage(float y, bool place) {
  Painter p(nullptr, theme, measure, touch);
  const float left = x0 + 24, right = x1 - 24, width = right - left, rowH = uiMetrics(touch)[0];
  const bool younger = page == PublishPage::younger;
  y += textBlock(sheetTitle, 0, 0, left, right, y, "publish.title") + 8;
  const std::string lead = younger ? ageLine : tr("A page on ") + std::string(publish::kPublishingHost) +
                                                   tr(" where anyone can play it.");
  y += textBlock(lead, 1, younger ? 0 : 1, left, right, y, younger ? "publish.younger" : "publish.page") + 4 + 20;
  // All full-width buttons share the height of the tallest label measured here, so a long
  // translation raises them together.
  float b = rowH + 8;
  for (const char* label : {"Sign In to Publish\u2026", "Share a 7-Day Link", "Export a Web Build\u2026",
                            "Export the Project File\u2026"})
    b = std::max(b, p.wrappedButtonHeight(1, tr(label), width, kMaxLines, false));
  // Captures y by reference and moves it past the button and its gap in both passes; addElement
  // itself ignores the measuring one.
  const auto fullButton = [&](const char* id, const char* label, int tag, uint32_t flags, float gap) {
    addElement(4, id, label, {left, y, right, y + b}, tag, flags);
    y += b + gap;
  };
  bool liveLink = false;
  if (!younger) {
    fullButton("publish.signIn", tr("Sign In to Publish\u2026"), 1, 0, 12);
    const char* orText = tr("or, without an account");
    const FontSpec small = publishFont(2, touch);
    const float line = std::ceil(p.measureString(small, "Ag").ascent + p.measureString(small, "Ag").descent) + 4;
    if (place) {
      const float w = p.measureString(small, orText).width;
      const float tx = std::floor(left + (width - w) / 2);
      runs.push_back({tx, y + p.measureString(small, "Ag").ascent, orText, 2, 1, 0, 0});
      // The lines beside the words are drawn only where there is room. With a width of 412 and
      // words 120 wide, the text starts at 146 and the lines cover 0 to 138 and 274 to 412,
      // counted from left.
      if (width > w + 24) {
        const float mid = std::floor(y + line / 2);
        boxes.push_back({left, mid, tx - 8, mid + 1, 2});
        boxes.push_back({tx + w + 8, mid, right, mid + 1, 2});
      }
      addElement(16, "publish.or", orText, {left, y, right, y + line}, 0);
    }
    y += line + 12;
    // State 2 is a link being made, 3 a live one, 4 an ended one and 5 a failure; anything else
    // offers a first link.
    switch (linkState) {
      // Disabled while the link is made, so a second press cannot ask for another.
      case 2: fullButton("publish.link", tr("Making the Link\u2026"), 2, kElementDisabled | kBusyFlag, 8); break;
      case 3: {
        liveLink = true;
        y += addressBox(publish::displayAddress(link.url), "publish.linkAddress", tr("Link"), left, right, y, place) + 8;
        // Two equal buttons with 8 between: a width of 412 gives 202 each. The second is placed
        // from the right edge, so rounding widens the gap, not the margin.
        const float half = std::floor((width - 8) / 2);
        addElement(4, "publish.linkCopy", linkCopied ? tr("Copied") : tr("Copy Link"), {left, y, left + half, y + rowH}, 6);
        addElement(4, "publish.linkOpen", tr("Open"), {right - half, y, right, y + rowH}, 7);
        y += rowH + 8;
        y += textBlock(withArg("Anyone with the link can play until {date}. Then it's gone.", "date",
                               publish::dateText(link.expiresAt)),
                       2, 1, left, right, y, "publish.linkSaid") +
             12;
        break;
      }
      case 4:
        y += textBlock(withArg("The last link ended on {date}.", "date", publish::dateText(link.expiresAt)), 2, 1, left,
                       right, y, "publish.linkSaid") +
             8;
        fullButton("publish.link", tr("Share a New 7-Day Link"), 2, 0, 8);
        break;
      case 5:
        y += textBlock(publish::errorText(publish::linkMessage()), 2, 2, left, right, y, "publish.linkSaid") + 8;
        fullButton("publish.link", tr("Share a 7-Day Link"), 2, 0, 8);
        break;
      default: fullButton("publish.link", tr("Share a 7-Day Link"), 2, 0, 8); break;
    }
  }
  fullButton("publish.exportWeb", tr("Export a Web Build\u2026"), 3, 0, 8);
  fullButton("publish.exportProject", tr("Export the Project File\u2026"), 4, 0, 20);
  const std::string footer =
      younger ? tr("A web build plays on any website: your own, a game jam's, ") + std::string(publish::kGameHostingSite) + "."
              : tr("The link works for 7 days, then it's gone. A web build and the project file are yours to put anywhere.");
  y += textBlock(footer, 2, 1, left, right, y, "publish.footer") + 20;
  // With a live link or on the younger page there is nothing to cancel; both words keep tag 5 and
  // the same action.
  const char* last = younger || liveLink ? tr("Done") : tr("Cancel");
  const float w = std::ceil(p.buttonWidth(2, last, false, false));
  addElement(4, "publish.done", last, {right - w, y, right, y + rowH}, 5);
  return y + rowH;
}

// Puts label, optional badge and hint to the left of a toggle at the right edge and returns the
// row's height. The toggle's element carries the label, so the texts get no elements.
float PublishView::switchRow(int tag, const char* id, const std::string& label, const std::string& hint, bool on,
                             uint32_t flags, int labelColour, const char* badge, float left, float right, float y,
                             bool place) {
  Painter p(nullptr, theme, measure, touch);
  const ToggleSize t = toggleSize(touch);
  const float textRight = right - t.width - 12;
  float labelH = textBlock(label, 3, labelColour, left, textRight, y, nullptr);
  if (badge) {
    const FontSpec small = publishFont(2, touch);
    const float bw = p.measureString(small, badge).width + 12;
    // Measures the label as a single line. If it is 180 wide in a space of 220, a badge of 50
    // would end at 238 and so moves below the label.
    const float lw = p.measureString(publishFont(3, touch), label.c_str()).width;
    const TextMetrics ag = p.measureString(small, "Ag");
    const float bh = std::ceil(ag.ascent + ag.descent) + 2;
    float bx = left + lw + 8, by = y;
    if (bx + bw > textRight) {
      bx = left;
      by = y + labelH + 6;
      // The added height pushes the hint below the moved badge.
      labelH += 6 + bh;
    }
    if (place) {
      boxes.push_back({bx, by, bx + bw, by + bh, 1});
      runs.push_back({bx + 6, by + 1 + ag.ascent, badge, 2, 1, 0, 1});
    }
  }
  const float hintH = textBlock(hint, 2, 1, left, textRight, y + labelH + 3, nullptr);
  const float row = std::max(t.height, labelH + 3 + hintH);
  // Centres the toggle near the label instead of in the whole row, so a long hint does not pull it
  // down. With label 18, hint 60 and toggle 24, the row is 81 but the span 45, and the toggle
  // starts 10 below the top.
  const float span = std::min(row, labelH + 3 + t.height);
  const float sy = y + std::floor((span - t.height) / 2);
  addElement(8, id, label, {right - t.width, sy, right, sy + t.height}, tag, kElementToggle | (on ? uint32_t(kElementChecked) : 0u) | flags);
  return row;
}

// Places the publish form, with the right column beside the left when wide and below it otherwise.
// The two columns advance ly and ry separately, and the message and buttons start under the lower
// one.
float PublishView::formPage(float top, bool place, bool wide) {
  Painter p(nullptr, theme, measure, touch);
  const float left = x0 + 24, right = x1 - 24, rowH = uiMetrics(touch)[0], fieldH = uiMetrics(touch)[11];
  const uint32_t off = busy() ? uint32_t(kElementDisabled) : 0u;
  float y = top + textBlock(sheetTitle, 0, 0, left, right, top, "publish.title") + 16;
  const float middle = std::floor((left + right) / 2);
  // The columns stand 32 apart. On a sheet 820 wide starting at 0, they run from 24 to 394 and
  // from 426 to 796.
  const float lRight = wide ? middle - 16 : right, rLeft = wide ? middle + 16 : left;
  // The left column.
  float ly = y;
  ly += fieldRow(8, "publish.form.title", tr("Title"), formTitle, left, lRight, ly, nullptr) + 0;
  ly += 12;
  size_t characters = 0;
  // Counts characters, not bytes, by skipping UTF-8 continuation bytes (10xxxxxx): "é" takes two
  // bytes but counts once.
  for (char c : formDescription) characters += (uint8_t(c) & 0xC0) != 0x80;
  char counter[32];
  std::snprintf(counter, sizeof counter, "%u / %u", unsigned(characters), 200u);
  ly += fieldRow(9, "publish.form.description", tr("Description"), formDescription, left, lRight, ly, counter) + 6;
  ly += textBlock(tr("What it is, and the keys to play it. Plain words, no links."), 2, 1, left, lRight, ly, nullptr) + 12;
  if (authorFieldShown) {
    ly += fieldRow(10, "publish.form.author", tr("Your name on your games"), formAuthor, left, lRight, ly, nullptr) + 6;
    const std::string hint = formAuthor.empty()
                                 ? std::string(tr("The page says your games are by this name. Never your email."))
                                 : withArg("The page says \"by {name}\". Never your email.", "name", formAuthor);
    ly += textBlock(hint, 2, 1, left, lRight, ly, nullptr) + 12;
  }
  ly += textBlock(tr("Cover"), 3, 0, left, lRight, ly, nullptr) + 3;
  ly += textBlock(hasCover ? tr("The project's cover.png, a frame of the game.")
                           : tr("A frame of the game, picked from the last run. No pictures from elsewhere."),
                  2, 1, left, lRight, ly, nullptr) +
        8;
  const char* capture = tr("Capture from the Running Game");
  // The button is held to the column's width; when that cuts it short, the label wraps and the
  // next line makes it taller.
  const float cw = std::min(lRight - left, std::ceil(p.buttonWidth(1, capture, false, false)));
  const float ch = std::max(rowH, p.wrappedButtonHeight(1, capture, cw, kMaxLines, false));
  addElement(4, "publish.form.cover", capture, {left, ly, left + cw, ly + ch}, 11, off);
  ly += ch + 16;
  // The right column.
  float ry = wide ? y : ly;
  ry += textBlock(tr("Who can play"), 3, 0, rLeft, right, ry, nullptr) + 6;
  const char* labels[2] = {tr("Anyone with the link"), tr("Only me")};
  Rect seg[2];
  // Returns the width of both segments side by side and fills seg with their places, which are
  // used only if they fit.
  const float together = p.segmentsWidth(rLeft, ry, labels, 2, seg, 0);
  if (together <= right - rLeft) {
    // Kind 5 is not painted as a box. Draw looks for it to choose the segmented control over
    // stacked rows.
    if (place) boxes.push_back({rLeft, ry, rLeft + together, ry + uiMetrics(touch)[4], 5});
    for (int i = 0; i < 2; ++i) {
      const int e = addElement(9, i == 0 ? "publish.form.who.0" : "publish.form.who.1", labels[i], seg[i], 12,
                               ((i == 0) == visibilityIsLink ? 0x44u : 0u) | off);
      // Both segments share command 12, and this tag tells onAction which was pressed.
      if (e >= 0) elements[e].tag = i;
    }
    ry += uiMetrics(touch)[4];
  } else {
    const float sh = touch ? 32 : 20;
    // Two rows, 2 between them and 2 above and below. On touch that is 78, with rows at 2 to 38
    // and 40 to 76.
    const float blockH = 2 * (sh + 4) + 6;
    if (place) boxes.push_back({rLeft, ry, right, ry + blockH, 6});
    for (int i = 0; i < 2; ++i) {
      const float sy = ry + 2 + float(i) * (sh + 4 + 2);
      const int e = addElement(9, i == 0 ? "publish.form.who.0" : "publish.form.who.1", labels[i],
                               {rLeft + 2, sy, right - 2, sy + sh + 4}, 12,
                               ((i == 0) == visibilityIsLink ? 0x44u : 0u) | off);
      if (e >= 0) elements[e].tag = i;
    }
    ry += blockH;
  }
  ry += 16;
  ry += switchRow(13, "publish.form.showCode", tr("Show the code"),
                  tr("A Code tab beside Play: the scripts, sprites and sounds, read-only."), showCode, off, 0, nullptr,
                  rLeft, right, ry, place) +
        12;
  // Without the code this switch shows off and is disabled, whatever allowOpen holds; onAction
  // keeps the same rule.
  ry += switchRow(14, "publish.form.allowOpen", tr("Allow Open in Kelto"),
                  showCode ? tr("Anyone can open a copy in Kelto to change it. Yours stays as it is.")
                           : tr("Open in Kelto needs the code, so it goes off with it."),
                  showCode && allowOpen, off | (showCode ? 0u : uint32_t(kElementDisabled)), showCode ? 0 : 1, nullptr, rLeft,
                  right, ry, place) +
        12;
  // This row is always disabled, so its press ends at onAction's first check and tag 15 needs no
  // case there.
  ry += switchRow(15, "publish.form.private", tr("Keep the code private"),
                  tr("Publishes the game only, with no way to read it."), false, kElementDisabled, 1, tr("Later"),
                  rLeft, right, ry, place) +
        16;
  // Before the first publication the address is previewed from the title, and each typed change
  // lays it out anew.
  const std::string shown = hasPublication ? publish::displayAddress(publication.url) : publish::addressPreview(formTitle);
  ry += addressBox(shown, "publish.form.address", tr("Address"), rLeft, right, ry, place) + 6;
  std::string note;
  if (status == 6)
    note = tr("Unpublished. Publishing it again brings the page back at this address.");
  else if (!hasPublication)
    note = tr("Made when you publish, and kept when you republish.");
  const char* who = visibilityIsLink
                        ? tr("Anyone with the link can play. Not listed anywhere, not in search engines.")
                        : tr("A draft: the page works only for you, signed in. Try it on a phone before sending the link.");
  note = note.empty() ? std::string(who) : note + " " + who;
  ry += textBlock(note, 2, 1, rLeft, right, ry, "publish.form.addressSaid") + 16;
  // The bottom: the message and the buttons.
  float bottom = std::max(ly, ry);
  if (!wide && place) boxes.push_back({left, bottom - 8, right, bottom - 7, 2});
  const char* go = editingDetails ? tr("Save") : busy() ? tr("Publishing\u2026") : tr("Publish");
  const char* cancel = tr("Cancel");
  const float gw = std::ceil(p.buttonWidth(0, go, false, false)), kw = std::ceil(p.buttonWidth(2, cancel, false, false));
  const float cancelLeft = right - gw - 8 - kw;
  float messageH = 0, buttonTop = bottom;
  // The message goes beside the buttons when at least 200 remain for it. With left 24, right 319
  // and buttons of 90 and 80, cancelLeft is 141 and only 101 remain, so it goes above them.
  const bool beside = cancelLeft - 16 - left >= 200;
  const std::string code = !ownError.empty() ? ownError : publish::lastMessage();
  if (publish::errorText(code.c_str())[0]) {
    if (beside) {
      messageH = messageRow(left, cancelLeft - 16, bottom, nullptr, place);
      // Beside a message taller than the buttons, they move down to its middle.
      if (messageH > rowH) buttonTop += std::floor((messageH - rowH) / 2);
    } else {
      bottom += messageRow(left, right, bottom, nullptr, place) + 12;
      buttonTop = bottom;
    }
  }
  // A title is required, and an author name too when its field is shown; until then the publish
  // button is disabled.
  const bool blocked = formTitle.empty() || (authorFieldShown && formAuthor.empty());
  addElement(4, "publish.go", go, {right - gw, buttonTop, right, buttonTop + rowH}, 16,
             busy() ? kElementDisabled | kBusyFlag : blocked ? uint32_t(kElementDisabled) : 0u);
  // Cancel is given no disabled flag, so it still works while a request runs.
  addElement(4, "publish.done", cancel, {right - gw - 8 - kw, buttonTop, right - gw - 8, buttonTop + rowH}, 5);
  (void)fieldH;
  // The message beside the buttons may end lower than they do, so the lower of the two is the
  // page's bottom.
  return std::max(buttonTop + rowH, bottom + (beside ? messageH : 0));
}

// Sets place_ for the helpers that take no place argument, then runs the page 24 below the top and
// returns its bottom.
float PublishView::pass(float top, bool place) {
  place_ = place;
  root_ = -1;
  if (place) {
    const bool account = page != PublishPage::signedOut && page != PublishPage::younger;
    // The sheet's element is added before the page runs, because addElement hangs the others under
    // root_.
    root_ = elements.add(-1, 15, "publish.sheet", sheetTitle.c_str(), x0, y0, x1, y1, 0);
    elements[root_].flags = kElementModal | (account && busy() ? kBusyFlag : 0);
    elements[root_].group = 1;
  }
  const float y = top + 24;
  switch (page) {
    case PublishPage::signedOut:
    case PublishPage::younger: return signedOutPage(y, place);
    case PublishPage::form: return formPage(y, place, wide_);
    case PublishPage::published: return publishedPage(y, place);
    case PublishPage::confirmUnpublish: return confirmPage(y, place);
    case PublishPage::takenDown: return takenDownPage(y, place);
  }
  return y;
}

// Refreshes the state first, since the page decides width and content, and raises layoutCount so
// that draw's key changes. Measuring ends with x0, x1 and wide_ set for the placing pass, so
// nothing may change them in between.
void PublishView::layout() {
  refresh();
  ++layoutCount;
  const auto measureAt = [&](bool wide) {
    wide_ = wide;
    runs.clear();
    boxes.clear();
    const float w = sheetWidth();
    x0 = std::floor((width - w) / 2);
    x1 = x0 + w;
    // Starting at 0 makes the returned bottom the content's height; 24 is added below to match the
    // margin pass leaves above.
    return pass(0, false) + 24;
  };
  float h = measureAt(false);
  // One column is measured first. Two are tried for a floating form at least 760 wide, on touch
  // from 1000 or when one column is too tall: in a window of 900 by 700, a height of 690 exceeds
  // 668.
  if (page == PublishPage::form && !sheet && width >= 760 && ((width >= 1000 && touch) || h > height - 32))
    h = measureAt(true);
  // Centres the sheet but keeps 16 above it: in a height of 700, a sheet of 500 starts at 100 and
  // one of 690 at 16.
  y0 = sheet ? 0 : std::max(16.0f, std::floor((height - h) / 2));
  y1 = y0 + h;
  elements.clear();
  runs.clear();
  boxes.clear();
  pass(y0, true);
  contentHeight = 0;
  forgetGoneElements();
}

}  // namespace klu
