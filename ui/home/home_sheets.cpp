// The project browser with its search, the missing-project and replace
// alerts, and the save sheet of the save view.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "support/l10n/l10n.h"
#include "ui/files/files_texts.h"
#include "ui/home/home_view.h"
#include "ui/home/screen_presets.h"
#include "ui/home/snippet_categories.h"
#include "ui/paint/painter.h"
#include "ui/theme/theme_colours.h"
#include "ui/theme/ui_fonts.h"

namespace klu::home {

using files::byTouch;
using files::tr;

namespace {

// Lays out the project browser, the alerts and the save sheet, each from the view's present state.
// The browser fixes its frame first and then lets BrowserRows fill a clipped list with the cards
// that match the group and the search. The alerts and the save sheet are laid out from y 0 and
// moved into place once their height is known. Texts with a name in them are formatted into a
// buffer of 300 bytes before they are drawn.
std::string filled(const char* templateText, const char* name, const std::string& value) {
  char buffer[300];
  L10nArg arg{name, false, value.c_str(), 0};
  l10n_format(buffer, sizeof buffer, templateText, &arg, 1);
  return buffer;
}

}  // namespace

// The browser's rows as they are laid out, list by list and group by group.
struct BrowserRows {
  HomeView& view;
  Painter& painter;
  // y is the top of the row being filled and moves down as rows are completed; it carries over
  // from one group to the next.
  float left, y, cardWidth;
  SheetMetrics metrics;
  int listElement;
  // added counts the cards of all groups together, so 0 at the end means that nothing matched.
  int added = 0, columns = 1;
  float rowHeight = 0;
  int column = 0;

  // Adds the cards of one group, or of the whole list when group is negative. The heading is drawn
  // just before the first match, so a group without matches takes no space.
  void add(const char* heading, int group) {
    const uint32_t list = uint32_t(view.browserList);
    const std::vector<HomeItem>& items = view.model.items(list);
    // begun is true while the current row holds a card but isn't full; headed is true once the
    // heading is drawn.
    bool begun = false, headed = false;
    for (size_t i = 0; i < items.size(); ++i) {
      const HomeItem& item = items[i];
      if (group >= 0 && moduleGroup(item.category.c_str()) != group) continue;
      // Projects show their detail as it is; the other lists have theirs translated.
      std::string detail = list == kProjectsList || item.detail.empty()
                               ? item.detail
                               : std::string(l10n_text(item.detail.c_str()));
      // The detail is searched both translated and as stored, so a word from either text finds the
      // item.
      if (!view.browserSearch.empty() && !containsIgnoreCase(item.title, view.browserSearch) &&
          !containsIgnoreCase(detail, view.browserSearch) && !containsIgnoreCase(item.detail, view.browserSearch))
        continue;
      if (heading && !headed) {
        FontSpec font = uiFont(2, view.touch);
        TextMetrics m = painter.measureString(font, heading);
        view.addText(kLayerBrowserList, left, y + m.ascent, font, heading, kText);
        y += std::ceil(m.ascent + m.descent) + 10;
        headed = true;
      }
      if (list == kProjectsList && detail.empty()) {
        if (item.flags & kItemMissing) detail = tr("Can't find this one");
        else if (item.flags & kItemUnsaved) detail = tr("Save or discard");
      }
      // The card carries the item's index in the model's list, not its place among the matches, so
      // a search doesn't change which item it stands for.
      view.addCard(painter, list == kProjectsList ? kCardProject : kCardGame, int(list), int(i), kLayerBrowserList,
                   true, left + float(column) * (cardWidth + metrics.cardGap), y, cardWidth, item.title, detail,
                   item.coverId, item.flags, "home.browser." + item.key, listElement, 0);
      begun = true;
      ++added;
      // A full row moves y on and clears begun, so the step after the loop doesn't count the row
      // twice.
      if (++column >= columns) {
        column = 0;
        y += rowHeight + metrics.cardGap;
        begun = false;
      }
    }
    // Closes a row that was left partly filled. With three columns and four cards, the fourth
    // card's row is counted here, and the next group starts at the left edge.
    if (begun) {
      y += rowHeight + metrics.cardGap;
      column = 0;
    }
    if (headed) y += 8;
  }
};

// Returns how far the rows reach beyond the list's height: positive when the list has to scroll,
// zero or negative when it fits. The sheet's height is fixed by the view, not by its content.
float HomeView::layoutBrowser(Painter& p) {
  const bool t = touch;
  const SheetMetrics sm = sheetMetrics();
  const float P = sm.padding, F = uiMetrics(t)[11];
  const size_t firstPaint = paintList.size();
  unsigned groupCount = 0;
  const SnippetCategory* groups = snippetCategories(&groupCount);
  const char* title = browserList == 0 ? tr("All Projects") : browserList == 1 ? tr("All Games") : tr("Snippets");
  // A group outside the category table keeps the general title.
  if (browserList == 2 && browserGroup >= 0 && unsigned(browserGroup) < groupCount)
    title = l10n_text(groups[browserGroup].title);
  int sheet = -1;
  float top = layoutSheetFrame(p, std::min(1040.f, width - byTouch(t, 64, 48)), title, true, &sheet);
  const float L = sheetRect.left + P, R = sheetRect.right - P, W = R - L;
  const char* searchLabel = browserList == 0   ? tr("Search projects")
                            : browserList == 1 ? tr("Search games")
                                               : tr("Search snippets");
  int search = addElement(sheet, kLayerSheet, kRoleTextField, 9, 0, "home.browser.search", searchLabel,
                          Rect{L, top - 6, R, top - 6 + F}, false, 0, kActionPress | kActionFocus);
  elements.setText(search, browserSearch.c_str());
  const float shift = saveMode ? 0 : byTouch(t, 32, 24);
  const float bottom = height - byTouch(t, 64, 48);
  const float listTop = top + F + 6;
  addShape(kLayerSheet, PaintItem::kFill, Rect{sheetRect.left, listTop - 1, sheetRect.right, listTop}, 0, kSeparator);
  // The frame and the search field move to their final place before the list is added. The list is
  // laid out in final coordinates, so a later shift would move it too far.
  shiftSheet(sheet, firstPaint, shift);
  sheetRect.top = shift;
  sheetRect.bottom = bottom;
  elements[uint32_t(sheet)].rect.bottom = bottom;
  // Cards are kept inside the sheet's side edges, below the separator and 8 above the sheet's
  // bottom.
  browserClip = Rect{sheetRect.left + 1, listTop + shift, sheetRect.right - 1, bottom - 8};
  // As many columns as fit at the minimum card width, but at least one. With W 900, a minimum of
  // 200 and a gap of 16, 916 / 216 gives 4, and the cards widen to (900 - 48) / 4 = 213.
  const int columns = std::max(1, int(std::floor((W + sm.cardGap) / (sm.cardMin + sm.cardGap))));
  const float cardWidth = std::floor((W - float(columns - 1) * sm.cardGap) / float(columns));
  float rowHeight = std::round(cardWidth * 9 / 16) + 8 + sm.titleLine + sm.detailLine;
  // Games and snippets get room for a second line of detail.
  if (browserList != 0) rowHeight += sm.detailLine;
  int list = addElement(sheet, kLayerBrowserList, 12, 0, 0, "home.browser.list", title, browserClip, false, 0, 0);
  BrowserRows rows{*this, p, L, browserClip.top + 16, cardWidth, sm, list};
  rows.columns = columns;
  rows.rowHeight = rowHeight;
  // With no group chosen, the snippets are gone through once per category, each under its own
  // heading.
  if (browserList == 2 && browserGroup < 0) {
    for (unsigned g = 0; g < groupCount; ++g)
      rows.add(l10n_text(groups[g].title), int(g));
  } else {
    // Here -1 turns the group filter off for projects and games.
    rows.add(nullptr, browserList == 2 ? browserGroup : -1);
  }
  if (rows.added == 0) {
    FontSpec font = uiFont(3, t);
    std::string text = filled(tr("Nothing matches “{query}”."), "query", browserSearch);
    float w = p.measureString(font, text.c_str()).width;
    addText(kLayerBrowserList, (browserClip.left + browserClip.right) / 2 - w / 2, browserClip.top + 48, font, text,
            kTextSecondary);
  }
  // The height of the rows measured from the top of the list, with 8 to spare at the end.
  float reach = rows.y - browserClip.top + 8;
  float listHeight = browserClip.bottom - browserClip.top;
  // The overflow is added to the view's height. With reach 900, a list of 600 and a view of 700,
  // the content is 1000 high and the function returns 300.
  contentHeight = reach > listHeight ? height + (reach - listHeight) : height;
  return reach - listHeight;
}

// Shows one of two alerts: a project that can't be opened, or a warning before unsaved work is
// replaced. The texts and buttons are chosen first, and the same code then lays out either one.
void HomeView::layoutAlert(Painter& p) {
  const bool t = touch;
  const SheetMetrics sm = sheetMetrics();
  const float P = sm.padding, B = uiMetrics(t)[0];
  const size_t firstPaint = paintList.size();
  std::string title, message;
  struct Button {
    int tag;
    const char* label;
    int style;
  };
  std::vector<Button> buttons;
  if (openSheetKind == kSheetMissing) {
    if (missingFlags & kItemUnreachable) {
      title = tr("This folder project can't open here");
      message = tr("This version of Kelto opens .kelto projects. The folder stays as it is: Kelto hasn't touched it.");
      buttons.push_back({17, tr("OK"), 0});
      // Removal is offered only for an item that is in the recent list.
      if (missingFlags & kItemRecent) buttons.push_back({19, tr("Remove from Recents"), 1});
    } else {
      title = tr("Can't find this project");
      message = tr("It may have been moved or renamed. Kelto hasn't touched it.");
      buttons = {{18, tr("Locate…"), 0}, {19, tr("Remove from Recents"), 3}, {17, tr("Cancel"), 1}};
    }
  } else {
    const HomeItem* unsaved = model.firstUnsavedProject();
    std::string name = unsaved ? unsaved->title : tr("My Game");
    // The name of what will open is alertDetail when that is set. Otherwise the pending request
    // decides: 0 takes the name in the setup, 1 looks in the games, and other values look in the
    // snippets.
    std::string opening = alertDetail;
    if (opening.empty()) {
      if (pendingRequest.value == 0) {
        opening = setup.name;
      } else {
        const HomeItem* item = model.findItem(pendingRequest.value == 1 ? kGamesList : kSnippetsList,
                                              pendingRequest.text.c_str());
        if (item) opening = item->title;
      }
    }
    title = filled(tr("Replace “{name}”?"), "name", name);
    message = filled(tr("It has changes that aren't saved. Opening {opening} replaces it."), "opening", opening);
    // The first label depends on the project's name and is set below, before the buttons are laid
    // out.
    buttons = {{21, nullptr, 1}, {20, tr("Replace"), 3}, {17, tr("Cancel"), 1}};
    // Buttons hold bare pointers, and the loop that reads them runs after this block has ended.
    // The static string keeps the characters alive until then; a plain local would be gone.
    static thread_local std::string saveFirst;
    saveFirst = filled(tr("Save “{name}” First…"), "name", name);
    buttons[0].label = saveFirst.c_str();
  }
  const float w = std::min(width - 32, byTouch(t, 360, 400));
  sheetRect.left = std::round((width - w) / 2);
  sheetRect.right = sheetRect.left + w;
  // The dialog starts with no height and gets its real top and bottom at the end.
  int sheet = addElement(-1, kLayerSheet, kRoleDialog, 0, 0, "home.alert", title.c_str(),
                         Rect{sheetRect.left, 0, sheetRect.right, 0}, false, kElementModal, 0);
  FontSpec titleFont = uiFont(2, t), body = uiFont(3, t);
  TextMetrics m = p.measureString(titleFont, title.c_str());
  addText(kLayerSheet, sheetRect.left + P, P + m.ascent, titleFont, title, kText, 0, w - 2 * P);
  float y = P + std::ceil(m.ascent + m.descent) + 8;
  y += addWrappedText(p, kLayerSheet, sheetRect.left + P, y, w - 2 * P, body, message, kTextSecondary);
  y += 16;
  char id[64];
  for (size_t i = 0; i < buttons.size(); ++i) {
    // The id is built from the button's tag, not its label, so it stays the same in each language.
    std::snprintf(id, sizeof id, "home.alert.%s", homeSheetButtonName(buttons[i].tag));
    addElement(sheet, kLayerSheet, kRoleButton, buttons[i].tag, buttons[i].style, id, buttons[i].label,
               Rect{sheetRect.left + P, y, sheetRect.right - P, y + B}, false, 0, kActionPress);
    // A gap of 8 goes between buttons but not after the last: three buttons of 32 take 96 + 16 =
    // 112.
    y += B + (i + 1 < buttons.size() ? 8 : 0);
  }
  float bottom = y + P;
  // At least 16 stays above the alert even when the view is too short to centre it: a height of
  // 300 and a bottom of 290 would give 5.
  float offset = saveMode ? 0 : std::max(16.f, std::round((height - bottom) / 2));
  shiftSheet(sheet, firstPaint, offset);
  sheetRect.top = offset;
  sheetRect.bottom = offset + bottom;
  elements[uint32_t(sheet)].rect.top = offset;
  elements[uint32_t(sheet)].rect.bottom = offset + bottom;
}

// Used both as a view of its own in save mode, where it fills the width and starts at the top, and
// as a centred sheet over the home.
void HomeView::layoutSaveSheet(Painter& p) {
  const bool t = touch, mac = homePlatform == 0;
  const SheetMetrics sm = sheetMetrics();
  const float P = sm.padding, B = uiMetrics(t)[0], F = uiMetrics(t)[11];
  const size_t firstPaint = paintList.size();
  int sheet = -1;
  float sheetWidth = saveMode ? width : std::min(width - 32, byTouch(t, 460, 520));
  float y = layoutSheetFrame(p, sheetWidth, tr("Save Project"), !mac, &sheet);
  const float L = sheetRect.left + P, R = sheetRect.right - P, W = R - L;
  FontSpec small = uiFont(5, t), label = uiFont(4, t);
  y += layoutSection(p, L, y, W, tr("Name"), nullptr);
  int name = addElement(sheet, kLayerSheet, kRoleTextField, 10, 0, "home.save.name", tr("Name"), Rect{L, y, R, y + F},
                        false, 0, kActionPress | kActionFocus);
  elements.setText(name, saveName.c_str());
  // The name field takes the focus once, when the sheet is first laid out, so later layouts leave
  // it where the person put it.
  if (sheetFocused != kSheetSave) {
    focusId = elements[uint32_t(name)].id;
    sheetFocused = kSheetSave;
  }
  y += F + 14;
  // The choice between a file and a folder is shown only when folders are allowed. saveAsFolder
  // decides which segment is selected and which explanation stands below.
  if (folderAllowed) {
    y += layoutSection(p, L, y, W, tr("Keep as"), nullptr);
    const char* labels[] = {tr(".kelto File"), tr("Folder")};
    Rect segments[2];
    // Fills in the two rects, which the elements added next are given.
    p.segmentsWidth(L, y, labels, 2, segments, W);
    addElement(sheet, kLayerSheet, 9, 25, 0, "home.save.keep-as.file", labels[0], segments[0], false,
               saveAsFolder ? 0u : uint32_t(kElementSelected), kActionPress);
    addElement(sheet, kLayerSheet, 9, 25, 1, "home.save.keep-as.folder", labels[1], segments[1], false,
               saveAsFolder ? uint32_t(kElementSelected) : 0u, kActionPress);
    y += uiMetrics(t)[4] + 6;
    y += addWrappedText(p, kLayerSheet, L, y, W, small,
                        saveAsFolder ? tr("Plain files a text editor, git or an AI app can work on. Convert to .kelto "
                                          "File makes one file of it again.")
                                     : tr("One file to keep or share. Every version of Kelto opens it."),
                        kTextSecondary) +
         14;
  }
  if (!saveFolder.empty()) {
    TextMetrics m = p.measureString(label, saveFolder.c_str());
    addText(kLayerSheet, L, y + m.ascent, label, saveFolder, kText, 0, W);
    y += std::ceil(m.ascent + m.descent) + 6;
  }
  // Platforms other than 1, 2 and 3 get the Finder text.
  const char* note = homePlatform == 1   ? tr("Saved projects are files you can open in the file manager.")
                     : homePlatform == 3 ? tr("Saved projects stay in this browser.")
                     : homePlatform == 2 ? tr("Saved projects are files you can open in Files.")
                                         : tr("Saved projects are files you can open in Finder.");
  y += addWrappedText(p, kLayerSheet, L, y + 2, W, small, note, kTextSecondary) + 18;
  if (mac) {
    const int tags[] = {17, 22}, styles[] = {1, 0};
    const char* labels[] = {tr("Cancel"), tr("Save")};
    addSheetButtons(p, y, tags, labels, styles, 2);
  } else {
    const int tags[] = {22}, styles[] = {0};
    const char* labels[] = {tr("Save")};
    addSheetButtons(p, y, tags, labels, styles, 1);
  }
  // y is the top of the buttons here, so their height and the padding complete the sheet.
  float bottom = y + B + P;
  float offset = saveMode ? 0 : std::max(16.f, std::round((height - bottom) / 2));
  shiftSheet(sheet, firstPaint, offset);
  sheetRect.top = offset;
  sheetRect.bottom = offset + bottom;
  // The dialog's rect covered just the title bar until now; its top was already moved by the
  // shift.
  elements[uint32_t(sheet)].rect.bottom = offset + bottom;
}

}  // namespace klu::home
