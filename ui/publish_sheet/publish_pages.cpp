// The Publish sheet's pages of a game already on the site: the published
// page (its address, what it shows, what changed since, Republish, Edit
// Details… and Unpublish…), the unpublish confirmation and the taken-down
// page with its reason and review.
#include <algorithm>
#include <cmath>

#include "support/l10n/l10n.h"
#include "ui/paint/painter.h"
#include "ui/publish_sheet/publish_texts.h"
#include "ui/publish_sheet/publish_view.h"
#include "ui/theme/ui_fonts.h"

namespace klu {

using publish_sheet::tr;
using publish_sheet::withArg;

FontSpec publishFont(int index, bool touch);

// Lays the page out from the top down: each textBlock returns the height it took, y carries the
// running top, and the result is the bottom of the last button. It pushes nothing to boxes or runs
// itself, so it has no use for the placing flag.
float PublishView::confirmPage(float y, bool) {
  Painter p(nullptr, theme, measure, touch);
  const float left = x0 + 24, right = x1 - 24, rowH = uiMetrics(touch)[0];
  y += textBlock(sheetTitle, 0, 0, left, right, y, "publish.title") + 16;
  y += textBlock(tr("The page stops working for everyone who has the link. Your project stays as it is, and "
                    "publishing it again brings the page back at the same address."),
                 1, 0, left, right, y, "publish.unpublishSaid") +
       20;
  const char* go = tr("Unpublish");
  const char* cancel = tr("Cancel");
  const float gw = std::ceil(p.buttonWidth(3, go, false, false)), cw = std::ceil(p.buttonWidth(1, cancel, false, false));
  // Only the confirming button is disabled while a request is on its way; Cancel stays usable.
  const uint32_t off = busy() ? uint32_t(kElementDisabled) : 0u;
  // The buttons share a row when both and the gap of 8 fit. A sheet 320 wide leaves 272 for
  // content, so widths of 140 and 90 (238 with the gap) stand side by side, while 170 and 100
  // (278) are stacked, each across the full width.
  if (gw + 8 + cw <= right - left) {
    addElement(4, "publish.confirm", go, {right - gw, y, right, y + rowH}, 23, off);
    const int e = addElement(4, "publish.cancel", cancel, {right - gw - 8 - cw, y, right - gw - 8, y + rowH}, 5);
    // addElement can give a negative index, which must not reach elements. Cancel passes the same
    // 5 as Done does on the other two pages, and of these only Cancel gets the tag of 1.
    if (e >= 0) elements[e].tag = 1;
    return y + rowH;
  }
  addElement(4, "publish.confirm", go, {left, y, right, y + rowH}, 23, off);
  const int e = addElement(4, "publish.cancel", cancel, {left, y + rowH + 8, right, y + 2 * rowH + 8}, 5);
  if (e >= 0) elements[e].tag = 1;
  return y + 2 * rowH + 8;
}

// Has to return the same bottom whether place is on or off: boxes and runs are pushed only when it
// is on, while y moves on in both cases. A step of y put inside such a test would make the
// measured height differ from the placed one.
float PublishView::publishedPage(float y, bool place) {
  Painter p(nullptr, theme, measure, touch);
  const float left = x0 + 24, right = x1 - 24, rowH = uiMetrics(touch)[0];
  y += textBlock(sheetTitle, 0, 0, left, right, y, "publish.title") + 16;
  // The page counts as being made in status 3 and also whenever no address is known, whatever the
  // status. The blocks for status 4, 5 and 8 are then passed over, and Edit and Unpublish are
  // disabled.
  const bool making = !(status != 3 && hasPublication && !publication.url.empty());
  if (!making) {
    y += addressBox(publish::displayAddress(publication.url), "publish.address", tr("Address"), left, right, y, place) + 8;
    // Rounded down so that both buttons get the same whole width, with the gap taking the rest: a
    // content width of 401 gives two buttons of 196 and a gap of 9.
    const float half = std::floor((right - left - 8) / 2);
    addElement(4, "publish.copyLink", linkCopied ? tr("Copied") : tr("Copy Link"), {left, y, left + half, y + rowH}, 17);
    addElement(4, "publish.openPage", tr("Open Page"), {right - half, y, right, y + rowH}, 18);
    y += rowH + 12;
  } else {
    y += textBlock(tr("Making the page. It takes a few seconds."), 1, 1, left, right, y, "publish.making") + 16;
  }
  // Any visibility other than "private" is told as the link kind, the same reading fillForm uses.
  std::string facts = publication.visibility == "private" ? tr("Only me") : tr("Anyone with the link");
  const std::string day = publish::dateText(publication.published_at);
  const std::string dot = " \u00B7 ";
  if (!day.empty()) facts += dot + withArg("Published {date}", "date", day);
  facts += dot + (publication.show_code ? tr("the code readable") : tr("the code hidden"));
  // allow_open counts only together with show_code, as in fillForm and details.
  if (publication.show_code && publication.allow_open) facts += dot + tr("Open in Kelto allowed");
  y += textBlock(facts, 2, 1, left, right, y, "publish.facts") + 16;
  if (!making && pagePending)
    y += textBlock(tr("Updating the page. People see the version they had until it's ready."), 2, 1, left, right, y,
                   "publish.drawing") +
         12;
  bool republish = false;
  // Republish is left out here because the comparison was made and found the page up to date.
  // Without a comparison the next branch offers it.
  if (!making && status == 4 && snapshotKnown) {
    y += textBlock(tr("The page shows this version. Keep working: nothing changes on the page until you republish."),
                   2, 1, left, right, y, "publish.snapshot") +
         12;
  } else if (!making && status == 4) {
    y += textBlock(tr("Published from another device: Republish sends the project as it is here."), 2, 1, left, right,
                   y, "publish.elsewhere") +
         12;
    republish = true;
  } else if (!making && status == 5) {
    if (place) boxes.push_back({left, y, right, y + 1, 2});
    y += 1 + 12;
    const FontSpec strong = publishFont(3, touch), small = publishFont(2, touch);
    // "Ag" has a tall letter and a descender, so the row's height doesn't depend on the translated
    // heading. With an ascent of 12.3 and a descent of 3.4, line is 16 + 4 = 20: the badge's box
    // runs from y - 1 to y + 17, and the next text starts at y + 24.
    const TextMetrics ag = p.measureString(strong, "Ag");
    const float line = std::ceil(ag.ascent + ag.descent) + 4;
    if (place) {
      const char* heading = tr("Changed since publishing");
      runs.push_back({left, y + ag.ascent, heading, 3, 0, 0, 0});
      const char* badge = tr("Not on the page yet");
      // Leaves 6 on each side of the badge's text: the box ends at the right edge and the text run
      // starts 6 inside it.
      const float bw = p.measureString(small, badge).width + 12;
      boxes.push_back({right - bw, y - 1, right, y + line - 3, 3});
      runs.push_back({right - bw + 6, p.centredBaseline(small, y - 1, y + line - 3), badge, 2, 3, 0, 3});
      addElement(17, "publish.changed", heading, {left, y, right, y + line - 4}, 0);
    }
    y += line - 4 + 8;
    // Falls back to the publishing date when no date of an update is known.
    const std::string since = publish::dateText(publication.updated_at.empty() ? publication.published_at
                                                                               : publication.updated_at);
    y += textBlock(withArg("The page still shows the version of {date}. Since then:", "date", since), 2, 1, left,
                   right, y, nullptr) +
         8;
    std::string joined;
    // At most six files are listed and the rest become a count: nine changes give six lines and
    // "and 3 more files", seven end with the singular "and 1 more file".
    const size_t shown = std::min<size_t>(changes.size(), 6);
    for (size_t i = 0; i < shown; ++i) {
      const std::string line = publish::changeLine(changes[i]);
      joined += (i ? ", " : "") + line;
      y += textBlock(line, 1, 0, left + 8, right, y, nullptr) + 3;
    }
    if (changes.size() > 6) {
      char more[256];
      const L10nArg count{"count", true, "", int64_t(changes.size() - 6)};
      l10n_format(more, sizeof more,
                  tr(changes.size() - 6 == 1 ? "and {count} more file" : "and {count} more files"), &count, 1);
      y += textBlock(more, 2, 1, left + 8, right, y, nullptr) + 3;
    }
    // Carries the listed files, joined by commas, as the text of an element one unit high. It lies
    // over the end of the gap already left above, so it takes no height of its own.
    const int e = addElement(12, "publish.changes", tr("Changed since publishing"), {left, y - 1, right, y}, 0);
    if (e >= 0) elements.setText(e, joined.c_str());
    y += 8;
    y += textBlock(tr("Republish keeps the address. People see the new version the next time they open the page."), 2,
                   1, left, right, y, nullptr) +
         12;
    republish = true;
  } else if (!making && status == 8) {
    y += textBlock(tr("The page couldn't be made. Republish tries again."), 2, 2, left, right, y, "publish.failed") + 12;
    republish = true;
  }
  if (republish) {
    const char* label = busy() ? tr("Republishing\u2026") : tr("Republish");
    // Measured from the label in use, so the button's left edge moves when the label changes; its
    // right edge stays.
    const float w = std::ceil(p.buttonWidth(0, label, false, false));
    addElement(4, "publish.republish", label, {right - w, y, right, y + rowH}, 21,
               busy() ? kElementDisabled | kBusyFlag : 0);
    y += rowH + 12;
  }
  // A height of 0 means there is no message, and then the gap after it is left out too.
  if (const float h = messageRow(left, right, y, "publish.error", place); h > 0) y += h + 12;
  if (place) boxes.push_back({left, y, right, y + 1, 2});
  y += 1 + 12;
  const char* edit = tr("Edit Details\u2026");
  const char* unpublish = tr("Unpublish\u2026");
  const char* done = tr("Done");
  const float ew = std::ceil(p.buttonWidth(1, edit, false, false)), uw = std::ceil(p.buttonWidth(2, unpublish, false, false)),
              dw = std::ceil(p.buttonWidth(0, done, false, false));
  // Done is not covered by this: it stays enabled during a request and while the page is being
  // made.
  const uint32_t off = busy() || making ? uint32_t(kElementDisabled) : 0u;
  addElement(4, "publish.edit", edit, {left, y, left + ew, y + rowH}, 19, off);
  // The 16 stands for two gaps of 8. When the three don't fit, Edit keeps the first row, and
  // Unpublish and Done go to the two ends of a second one.
  if (ew + uw + dw + 16 <= right - left) {
    addElement(4, "publish.unpublish", unpublish, {left + ew + 8, y, left + ew + 8 + uw, y + rowH}, 20, off);
    addElement(4, "publish.done", done, {right - dw, y, right, y + rowH}, 5);
    return y + rowH;
  }
  y += rowH + 8;
  addElement(4, "publish.unpublish", unpublish, {left, y, left + uw, y + rowH}, 20, off);
  addElement(4, "publish.done", done, {right - dw, y, right, y + rowH}, 5);
  return y + rowH;
}

// Parts without text, such as a missing date or review error, are left out together with the gap
// that would follow them.
float PublishView::takenDownPage(float y, bool) {
  Painter p(nullptr, theme, measure, touch);
  const float left = x0 + 24, right = x1 - 24, rowH = uiMetrics(touch)[0];
  y += textBlock(sheetTitle, 0, 0, left, right, y, "publish.title") + 16;
  const std::string day = publish::dateText(publication.updated_at);
  if (!day.empty()) y += textBlock(day, 2, 1, left, right, y, "publish.takenDownDay") + 12;
  y += textBlock(tr("The page was reported and checked by the studio."), 1, 0, left, right, y, nullptr) + 8;
  const char* reason = publish::reportReasonText(publication.takedown_reason.c_str());
  // The first character is read without a null check, so reportReasonText has to give a string. An
  // empty one means there are no words for the reason, and the sentence about the email stands in.
  y += textBlock(reason[0] ? withArg("Why: {reason}", "reason", reason)
                           : std::string(tr("Why: the email we sent to your account's address says it.")),
                 1, 0, left, right, y, "publish.reason") +
       8;
  y += textBlock(tr("Your project is untouched on your devices."), 1, 0, left, right, y, nullptr) + 8;
  y += textBlock(publication.reviewText(), 2, 1, left, right, y, "publish.reviewSaid") + 8;
  const char* failed = publication.reviewErrorText();
  if (failed[0]) y += textBlock(failed, 2, 2, left, right, y, "publish.error") + 8;
  y += 12;
  const char* action = publication.reviewActionLabel();
  const char* done = tr("Done");
  const float dw = std::ceil(p.buttonWidth(0, done, false, false));
  // A null label means that no review action is offered, unlike the error text above, where an
  // empty string means none.
  if (!action) {
    addElement(4, "publish.done", done, {right - dw, y, right, y + rowH}, 5);
    return y + rowH;
  }
  const float aw = std::ceil(p.buttonWidth(1, action, false, false));
  // In review status 1 the button is still shown, with its label, but disabled.
  const uint32_t off = publication.reviewStatus == 1 ? uint32_t(kElementDisabled) : 0u;
  if (aw + 8 + dw <= right - left) {
    addElement(4, "publish.review", action, {left, y, left + aw, y + rowH}, 22, off);
    addElement(4, "publish.done", done, {right - dw, y, right, y + rowH}, 5);
    return y + rowH;
  }
  // When stacked, Done comes first here, while confirmPage puts the action on top.
  addElement(4, "publish.done", done, {left, y, right, y + rowH}, 5);
  addElement(4, "publish.review", action, {left, y + rowH + 8, right, y + 2 * rowH + 8}, 22, off);
  return y + 2 * rowH + 8;
}

}  // namespace klu
