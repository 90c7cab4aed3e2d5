// The asset packs page: every pack the registry knows as a card with its
// cover, who made it, what it holds, the download's progress and one
// button (Download, Add or Remove); and the actions of both pack pages:
// opening a pack, adding or removing it as one undoable settings edit,
// downloading, its source, its sounds and copying its credit.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "project/packs/pack_downloads.h"
#include "project/packs/pack_files.h"
#include "project/packs/pack_registry.h"
#include "project/packs/project_packs.h"
#include "ui/icons/icons.h"
#include "ui/paint/text_wrapping.h"
#include "ui/project_settings/page_measures.h"
#include "ui/project_settings/project_settings_view.h"
#include "ui/project_settings/settings_texts.h"
#include "ui/theme/theme_colours.h"

namespace klu {

namespace {

// Turns the registry's packs into cards and carries out what is pressed on them and on a pack's
// own page. Layout stores each pack's registry index as the tag of its controls, and actionPack
// turns the tag back into a pack when the action arrives. Whether a pack is in the project is read
// from settings, while its installed and download states come from the registry, so the two vary
// independently. Layout, drawing and actions each read that state afresh, and their conditions
// have to agree.
constexpr unsigned kMostIntroLines = 8;

// Decides only whether a download is offered; layoutPacksPage gives a pack that is not
// downloadable a card all the same.
bool listed(const packs::Pack& pack) { return pack.catalogue.downloadable; }
bool downloading(const packs::Pack& pack) { return pack.downloadState == packs::kStateDownloading; }
bool failed(const packs::Pack& pack) { return pack.downloadState == packs::kStateFailed; }

// Takes the text for an installed pack from packs::contentsText, otherwise the pack's own
// contentsText, and a fixed sentence when that is empty. layoutPackPage makes the same choice
// itself, so the two change together.
std::string contentsLine(const packs::Pack& pack) {
  if (pack.installed) return packs::contentsText(pack);
  if (!pack.contentsText.empty()) return pack.contentsText;
  return viewText("Its files are not here yet.");
}

// "packs." + the pack's id + the suffix, cut to 127 bytes as every id of the pages.
std::string elementIdText(const std::string& packId, const char* suffix) {
  char id[128];
  std::snprintf(id, sizeof id, "packs.%s%s", packId.c_str(), suffix);
  return id;
}

}  // namespace

// Places the button by its lower right corner: right 600, bottom 200, W 90 and H 32 cover 510 to
// 600 by 168 to 200. A downloadable pack that is not installed gets Download even when the project
// already lists it; any other pack gets Add or Remove by its place in the settings.
float ProjectSettingsView::addPackButton(const packs::Pack& pack, int index, float right, float bottom) {
  const Painter p = measurer();
  const float H = uiMetrics(touch)[0];
  const bool inProject = settings.packIndex(pack.id) >= 0;
  if (!pack.installed && listed(pack)) {
    // The words on the button's face, stored as the element's value text for drawPackElement. The
    // label is a separate text that includes the pack's title.
    const std::string second = failed(pack) ? std::string(viewText("Try Again"))
                                            : packs::downloadSizeText(packs::byteSizeText(pack.catalogue.size));
    const float W = std::ceil(p.buttonWidth(1, second.c_str(), false, false));
    // No control exists during a download, so it cannot be pressed twice, but the width is still
    // returned and the page's title keeps the same room.
    if (downloading(pack)) return W;
    const std::string id = elementIdText(pack.id, ".download");
    const unsigned e =
        addControl(kRoleButton, kActPackDownload, index, id.c_str(), downloadPackLabel(pack.title).c_str(), right - W,
                   bottom - H, right, bottom, kActionPress, 0);
    elements.setText(int(e), second.c_str());
    return W;
  }
  // The kinds and words measured here are those drawPackElement paints with; change both together,
  // or the words no longer fit the rectangle.
  const float W = inProject ? std::ceil(p.buttonWidth(2, viewText("Remove"), false, false))
                            : std::ceil(p.buttonWidth(1, viewText("Add"), true, false));
  const std::string id = elementIdText(pack.id, ".toggle");
  const std::string label = inProject ? removePackLabel(pack.title) : addPackLabel(pack.title);
  addControl(kRoleButton, kActPackToggle, index, id.c_str(), label.c_str(), right - W, bottom - H, right, bottom,
             kActionPress, 0);
  return W;
}

float ProjectSettingsView::layoutPacksPage(float left, float right, float top) {
  const Painter p = measurer();
  const PageMeasures m = pageMeasures(p, touch);
  const float Ls = m.small.step(3), Lb = m.body.step(4);
  float y = addParagraph(
      kPageNote, viewText("Ready-made assets for your games. A pack you add is listed in Files, under its title."),
      m.small.font, left, right, top, Ls, m.small.ag.ascent, kMostIntroLines);
  y += 12;
  const std::vector<packs::Pack>& all = packs::registry().packs;
  if (all.empty()) {
    addItem(kPageLabel, viewText("No asset packs are here yet."), left, y + m.body.ag.ascent, right);
    return y + Lb + 12;
  }
  // The cover takes 32 percent of the card up to a limit: a 410 wide card gives 131 by 74, and a
  // 700 wide one is held to 168 by 95 without touch.
  const float cover = std::min(std::floor(0.32f * (right - left)), touch ? 208.0f : 168.0f);
  const float coverHeight = std::round(cover * 9 / 16);
  const float tx = left + 12 + cover + 14, r = right - 12;
  for (size_t i = 0; i < all.size(); ++i) {
    const packs::Pack& pack = all[i];
    const float t = y;
    // Added first without a height; the index stays good while items grows, and the bottom is set
    // after the button is placed.
    const size_t card = addItem(kPageCard, "", left, t, right, t);
    addItem(kPagePicture, "", left + 12, t + 12, left + 12 + cover, t + 12 + coverHeight, 1, pack.coverId);
    addItem(kPageLabel, pack.title, tx, t + 12 + m.body.ag.ascent, r);
    const float versionX = tx + std::ceil(p.measureString(m.body.font, pack.title.c_str()).width) + 6;
    // The version follows the title only when more than 20 units remain. With tx 160, a title 101
    // wide and r 280 it would start at 267, past the limit of 260, and is left out.
    if (versionX < r - 20) addItem(kPageNote, pack.version, versionX, t + 12 + m.body.ag.ascent, r);
    addItem(kPageNote, packs::providerLine(pack), tx, t + 12 + Lb + m.small.ag.ascent, r);
    const std::string contents = contentsLine(pack);
    addItem(kPageNote, contents, tx, t + 12 + Lb + Ls + m.small.ag.ascent, r);
    y = t + 12 + Lb + 2 * Ls + 2;
    if (pack.creditRequired) {
      const char* badge = viewText("Credit required");
      const float w = std::ceil(p.measureString(m.small.font, badge).width);
      addItem(kPagePill, badge, tx, y, tx + w + 16, y + Ls + 2, 0, 0);
      y += Ls + 6;
    }
    if (listed(pack) && !pack.installed && (downloading(pack) || failed(pack))) {
      addItem(failed(pack) ? kPageWarning : kPageNote, packs::downloadStatusText(pack), tx, y + m.small.ag.ascent, r);
      y += Ls + 2;
    }
    // Three lines are asked for although two are shown: a third only tells that the text goes on.
    // The second line is then rebuilt from its start through the rest of the description and
    // shortened with an ellipsis. A description of exactly two lines stays as wrapped.
    uint32_t starts[3], lengths[3];
    const unsigned lines = wrapLines(p, m.small.font, pack.description.c_str(), r - tx, starts, lengths, 3);
    for (unsigned line = 0; line < lines && line < 2; ++line) {
      std::string text = pack.description.substr(starts[line], lengths[line]);
      if (line == 1 && lines >= 3) {
        char buffer[512];
        text = ellipsize(p, m.small.font, pack.description.c_str() + starts[1], r - tx, buffer, sizeof buffer);
      }
      addItem(kPageNote, text, tx, y + m.small.ag.ascent, r);
      y += Ls;
    }
    y += 6;
    // The button goes a row below the text, or level with the cover's bottom if that is lower.
    // Text ending at t + 100 with a row of 32 gives t + 132, while a 74 high cover ends at t + 86,
    // so the text decides.
    const float b = std::max(y + m.row, t + 12 + coverHeight);
    // The bare id belongs to the card itself; the suffixes .download and .toggle keep its button's
    // id apart from it.
    const std::string id = elementIdText(pack.id, "");
    const unsigned e = addControl(kRoleButton, kActPackOpen, int(i), id.c_str(), pack.title.c_str(), left, t, right,
                                  b + 12, kActionPress, 0);
    elements.setText(int(e), contents.c_str());
    addPackButton(pack, int(i), r, b);
    items[card].y1 = b + 12;
    y = b + 12 + 12;
  }
  return y;
}

// On a pack's page the tag is ignored and packId decides. Elsewhere the tag is checked against the
// registry as it is now, which may differ from the one laid out. The result points into the
// registry's storage, so it must not be kept across a change to it.
const packs::Pack* ProjectSettingsView::actionPack(const Element& e) const {
  if (page == PackDetail) return packs::findPack(packId);
  const std::vector<packs::Pack>& all = packs::registry().packs;
  return e.tag >= 0 && size_t(e.tag) < all.size() ? &all[size_t(e.tag)] : nullptr;
}

// Adding requires the registry to know the pack, since the project entry is written from its data;
// removing needs only the id. Both go through commitChange.
void ProjectSettingsView::togglePack(const packs::Pack& pack) {
  if (settings.packIndex(pack.id) < 0) {
    if (!packs::findPack(pack.id)) return;
    commitChange(settings.addPackChange(pack.id, packs::projectEntryJson(pack)));
  } else {
    commitChange(settings.removePackChange(pack.id));
  }
}

void ProjectSettingsView::downloadPack(const packs::Pack& pack) {
  // Checked again here because the pressed button reflects the state at the last layout; a pack
  // installed or already downloading by now is left alone.
  if (!packs::findPack(pack.id) || pack.installed || !listed(pack) || downloading(pack)) return;
  // Taken by value so that nothing after the request reads through the reference.
  const std::string id = pack.id;
  packs::requestDownload(id);
  postRequest(12, id.c_str(), "");
  relayout = redraw = 1;
}

void ProjectSettingsView::packCommand(const char* text) {
  const std::string command = text ? text : "";
  // Comes first so that the tests below ask the current settings whether the project has the pack.
  syncFromProject();
  // The prefix is 7 characters, so "remove:forest" removes "forest". When the project does not
  // list that pack, the whole command is tried as a pack id and then falls through to showing the
  // page.
  if (command.compare(0, 7, "remove:") == 0 && settings.packIndex(command.substr(7)) >= 0) {
    commitChange(settings.removePackChange(command.substr(7)));
  } else if (const packs::Pack* pack = packs::findPack(command)) {
    if (settings.packIndex(pack->id) < 0)
      commitChange(settings.addPackChange(pack->id, packs::projectEntryJson(*pack)));
  } else if (page != Packs) {
    showPage(Packs, "");
  }
  relayout = redraw = 1;
}

// The result tells whether the command is handled here, not whether anything happened: a press
// whose pack is gone still returns true. kActPackFile has no case and returns false.
bool ProjectSettingsView::packAction(const Element& e) {
  switch (e.command) {
    case kActPackOpen: {
      const std::vector<packs::Pack>& all = packs::registry().packs;
      if (e.tag < 0 || size_t(e.tag) >= all.size()) return true;
      // The list's scroll is saved before the page changes, so that goBack can return to the same
      // card.
      if (page < kPageCount) pageScroll[page] = scrollY;
      page = PackDetail;
      packId = all[size_t(e.tag)].id;
      scrollY = 0;
      hoverId = focusId = pressedId = 0;
      pressedInside = 0;
      relayout = redraw = 1;
      return true;
    }
    case kActPackToggle:
      if (const packs::Pack* pack = actionPack(e)) {
        // A copy, because the pointer leads into the registry's vector and would dangle if that
        // changed while the action runs.
        const packs::Pack copy = *pack;
        togglePack(copy);
      }
      return true;
    case kActPackDownload:
      if (const packs::Pack* pack = actionPack(e)) {
        const packs::Pack copy = *pack;
        downloadPack(copy);
      }
      return true;
    case kActPackSource:
      if (const packs::Pack* pack = packs::findPack(packId)) postRequest(5, pack->sourceUrl.c_str(), "");
      return true;
    case kActPackCredit:
      if (const packs::Pack* pack = packs::findPack(packId)) postRequest(7, pack->credit.c_str(), "");
      return true;
    case kActPackPlay: {
      const packs::Pack* pack = packs::findPack(packId);
      // Here the tag is an index into the shown pack's files, not into the registry.
      if (pack && e.tag >= 0 && size_t(e.tag) < pack->files.size()) previewPackFile(*pack, pack->files[size_t(e.tag)]);
      return true;
    }
    default:
      return false;
  }
}

void ProjectSettingsView::drawPackElement(Painter& p, const Element& e) {
  const ElementState state = elementState(e);
  const Rect& r = e.rect;
  CommandBuffer* list = p.list;
  switch (e.command) {
    case kActPackOpen:
      // The fill shows either pressed or hovered, with pressed first; the focus ring is drawn
      // independently of both. A card at rest gets nothing here, as its background is a page item.
      if (state.pressed)
        list->rect(r.left, r.top, r.right, r.bottom, 12, theme[kFillPressed]);
      else if (state.hovered)
        list->rect(r.left, r.top, r.right, r.bottom, 12, theme[kFill]);
      if (state.focused) p.focusRing(r.left, r.top, r.right, r.bottom, 12);
      break;
    case kActPackDownload:
      p.button(r.left, r.top, r.right, r.bottom, 1, elements.text(e.valueText), 0, state, false);
      break;
    case kActPackToggle: {
      const packs::Pack* pack = actionPack(e);
      // Membership is read at drawing time, and a pack that can no longer be found is drawn as
      // Add.
      if (!pack || settings.packIndex(pack->id) < 0) {
        p.button(r.left, r.top, r.right, r.bottom, 1, viewText("Add"), 14, state, false);
        break;
      }
      p.button(r.left, r.top, r.right, r.bottom, 2, viewText("Remove"), 0, state, false);
      const FontSpec font = uiFont(5, touch);
      const char* mark = viewText("In Project");
      // The mark is placed leftwards from the button. With r.left 510 and a 60 wide text it ends
      // at 500, and the icon goes to x 430.
      const float end = r.left - 10;
      const float width = p.measureString(font, mark).width;
      p.text(end, p.centredBaseline(font, r.top, r.bottom), font, 4, mark, theme[kSuccess]);
      drawIcon(list, 22, end - width - 10, (r.top + r.bottom) / 2, 13, theme[kSuccess]);
      break;
    }
    case kActPackSource:
      p.button(r.left, r.top, r.right, r.bottom, 2, elements.text(e.label), 0, state, false);
      break;
    case kActPackCredit:
      p.button(r.left, r.top, r.right, r.bottom, 2, viewText("Copy the Credit"), 0, state, false);
      break;
    case kActPackPlay: {
      const packs::Pack* pack = packs::findPack(packId);
      // Stop shows only on the row whose file name matches the running preview, and only on a
      // pack's page; the tag is checked before it indexes the files.
      const bool stop = page == PackDetail && isPreviewPlaying() && pack && e.tag >= 0 &&
                        size_t(e.tag) < pack->files.size() && pack->files[size_t(e.tag)].name == previewFile;
      p.button(r.left, r.top, r.right, r.bottom, 4, "", stop ? 2 : 1, state, false);
      break;
    }
    case kActPackFile:
      if (state.focused) p.focusRing(r.left, r.top, r.right, r.bottom, 8);
      break;
    default:
      break;
  }
}

}  // namespace klu
