// A pack's own page: its cover, its title with the same Download, Add or
// Remove button as its card, who made it, what it holds and how large it
// is, the download's progress, its whole description, a link to its source
// and the card that says how a game may use it, with the credit to copy;
// its files follow.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "project/packs/pack_downloads.h"
#include "project/packs/pack_files.h"
#include "project/packs/pack_registry.h"
#include "ui/paint/text_wrapping.h"
#include "ui/project_settings/page_measures.h"
#include "ui/project_settings/project_settings_view.h"
#include "ui/project_settings/settings_texts.h"

namespace klu {

namespace {

// Lays out one pack's page from top to bottom by handing a running y from block to block, each
// leaving y below what it added. The pack is looked up by packId on each layout, so the page
// follows its download and install state. Plain texts and pictures become items, while buttons and
// links become elements whose actions are answered by packAction. The final y goes to
// layoutPackFiles, which continues from there.
constexpr int kRoleLink = 18;
constexpr unsigned kMostDescriptionLines = 32;

}  // namespace

float ProjectSettingsView::layoutPackPage(float x0, float x1, float top) {
  const Painter p = measurer();
  const PageMeasures m = pageMeasures(p, touch);
  const float Ls = m.small.step(3), Lb = m.body.step(4), Lh = m.title.step(4), Lst = m.strong.step(4);
  const float H = m.row;
  float y = top;
  // The id may be one the registry lacks, because takeOpenTarget and showPage store it unchecked;
  // the page then holds a single line and no files.
  const int index = packs::findPackIndex(packId);
  if (index < 0) {
    addItem(kPageLabel, viewText("No asset packs are here yet."), x0, y + m.body.ag.ascent, x1);
    return y + Lb;
  }
  const packs::Pack& pack = packs::registry().packs[size_t(index)];

  if (pack.coverId != 0) {
    // The cover keeps a 16 to 9 shape: 480 wide gives 270 high, and a 400 wide column gives 225.
    const float w = std::min(x1 - x0, 480.0f), h = std::round(w * 9 / 16);
    addItem(kPagePicture, "", x0, y, x0 + w, y + h, 1, pack.coverId);
    y += h + 16;
  }

  const float R = std::max(H, Lh);
  // The button comes before the title because its width limits the title. With R 40 and H 32 its
  // bottom is at y + 36, which centres it in the row.
  const float W = addPackButton(pack, index, x1, y + (R + H) / 2);
  addItem(kPageTitle, pack.title, x0, p.centredBaseline(m.title.font, y, y + R), x1 - W - 112);
  y += R + 4;

  std::string details = packs::providerLine(pack);
  appendJoinedIfAny(details, pack.version);
  addItem(kPageNote, details, x0, y + m.small.ag.ascent, x1);
  y += Ls;
  std::string contents = pack.installed               ? packs::contentsText(pack)
                         : !pack.contentsText.empty() ? pack.contentsText
                                                      : std::string(viewText("Its files are not here yet."));
  // The size appears here only once the pack is installed; before that addPackButton shows it on
  // the download button.
  if (pack.installed && pack.catalogue.size > 0) {
    const std::string size = packs::byteSizeText(pack.catalogue.size);
    appendJoined(contents, pack.catalogue.downloadable ? downloadedSizeText(size) : inAppSizeText(size));
  }
  addItem(kPageNote, contents, x0, y + m.small.ag.ascent, x1);
  y += Ls + 2;

  const bool failed = pack.downloadState == packs::kStateFailed;
  if (pack.catalogue.downloadable && !pack.installed && (failed || pack.downloadState == packs::kStateDownloading)) {
    addItem(failed ? kPageWarning : kPageNote, packs::downloadStatusText(pack), x0, y + m.small.ag.ascent, x1);
    y += Ls + 2;
  }

  y += 6;
  y = addParagraph(kPageCaption, pack.description, m.body.font, x0, x1, y, Lb, m.body.ag.ascent, kMostDescriptionLines);

  char id[128];
  if (!pack.sourceUrl.empty()) {
    y += 4;
    const std::string label = std::string(viewText("Source")) + " \xE2\x86\x97";
    const float w = std::ceil(p.buttonWidth(2, label.c_str(), false, false));
    std::snprintf(id, sizeof id, "packs.%s.source", pack.id.c_str());
    const unsigned e =
        addControl(kRoleLink, kActPackSource, 0, id, label.c_str(), x0 - 8, y, x0 - 8 + w, y + H, kActionPress, 0);
    elements.setText(int(e), pack.sourceUrl.c_str());
    y += H;
  }
  y += 18;

  if (!pack.author.empty() || !pack.credit.empty()) {
    const float t = y, il = x0 + 14, ir = x1 - 14;
    // The card is added with no height and kept by index, since further addItem calls can move the
    // vector's contents. Its bottom is filled in once y is known.
    const size_t card = addItem(kPageCard, "", x0, t, x1, t);
    y = t + 14;
    uint32_t starts[kMostHeadingLines], lengths[kMostHeadingLines];
    const std::string heading = viewText("Who made it, and how you may use it");
    const unsigned lines = wrapLines(p, m.strong.font, heading.c_str(), ir - il, starts, lengths, kMostHeadingLines);
    for (unsigned i = 0; i < lines; ++i)
      addItem(kPageHeading, heading.substr(starts[i], lengths[i]), il, y + 12 + float(i) * Lst, ir);
    // One line takes 22 and each further line Lst: three lines with Lst 20 take 62. The test keeps
    // the unsigned lines - 1 from wrapping when there are none.
    y += 22 + (lines >= 2 ? float(lines - 1) * Lst : 0);
    if (pack.creditRequired) {
      const char* badge = viewText("Credit required");
      const float w = std::ceil(p.measureString(m.small.font, badge).width);
      addItem(kPagePill, badge, il, y, il + w + 16, y + Ls + 2, 0, 0);
      y += Ls + 8;
    }
    const std::string name = pack.author.empty() ? pack.provider : pack.author;
    // An empty licence alone asks for no credit, and the match with CC0-1.0 is exact. A CC-BY-4.0
    // pack without the flag gets the credit text but no badge.
    const bool needed = pack.creditRequired || (!pack.licence.empty() && pack.licence != "CC0-1.0");
    y = addParagraph(kPageCaption, needed ? creditNeededText(name) : creditFreeText(name), m.body.font, il, ir, y, Lb,
                     m.body.ag.ascent, kMostDescriptionLines);
    if (!pack.credit.empty()) {
      y += 6;
      addItem(kPageLabel, pack.credit, il, y + m.body.ag.ascent, ir);
      const char* copy = viewText("Copy the Credit");
      const float w = std::ceil(p.buttonWidth(2, copy, false, false));
      const float b = y + Lb + 2;
      std::snprintf(id, sizeof id, "packs.%s.credit", pack.id.c_str());
      const unsigned e =
          addControl(kRoleButton, kActPackCredit, 0, id, copy, il - 8, b, il - 8 + w, b + H, kActionPress, 0);
      // This text describes the button; kActPackCredit reads the credit from the registry again.
      elements.setText(int(e), pack.credit.c_str());
      y = b + H;
    }
    items[card].y1 = y + 12;
    y = y + 12 + 18;
  }
  return layoutPackFiles(pack, x0, x1, y);
}

}  // namespace klu
