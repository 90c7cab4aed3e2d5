// What the home view's elements do: the tags' actions, the sheets opening
// and closing, the project menu and the setup menus, the native text
// fields' answers, and the events queued for the shell.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "project/app_settings/app_settings.h"
#include "project/art/art_files.h"
#include "project/art/art_styles.h"
#include "project/settings/palettes.h"
#include "support/l10n/l10n.h"
#include "ui/files/files_texts.h"
#include "ui/home/home_view.h"
#include "ui/home/screen_presets.h"

namespace klu::home {

using files::tr;

// The name goes in as an argument of the translated pattern, so each language can put it where its
// grammar wants. In English "Maze" becomes "Maze copy". The buffer bounds the result to 255 bytes
// and the terminator.
std::string copyName(const std::string& name) {
  char buffer[256];
  L10nArg arg{"name", false, name.c_str(), 0};
  l10n_format(buffer, sizeof buffer, tr("{name} copy"), &arg, 1);
  return buffer;
}

const char* projectNameLabel() { return tr("Project name"); }

// Splits off the fragment so that the closing slash lands before it: "guide/tiles#size" with
// language code "de" becomes the site address followed by "de/guide/tiles/#size".
std::string helpPageAddress(const std::string& helpPath) {
  std::string path = helpPath, fragment;
  size_t hash = path.find('#');
  if (hash != std::string::npos) {
    fragment = path.substr(hash);
    path.resize(hash);
  }
  std::string url = kMakerSite;
  const char* code = l10n_language_code();
  // English pages sit at the root of the site, and a null or empty language code is treated the
  // same way.
  if (code && *code && std::string(code) != "en") url += std::string(code) + "/";
  return url + path + "/" + fragment;
}

// Events wait in order until nextEvent takes them.
void HomeView::postEvent(int32_t kind, int32_t value, const std::string& text, const std::string& text2) {
  events.push_back(HomeEvent{kind, value, text, text2});
  redraw = 1;
}

// Hands over the oldest event. The text pointers in out belong to lastEvent, so they hold until
// the next call that takes an event; a caller that needs them longer must copy them. A null out
// still removes the event.
bool HomeView::nextEvent(KLUHomeEvent* out) {
  if (events.empty()) return false;
  // Moved to the member before the erase, which would otherwise destroy the strings that out is
  // about to point into.
  lastEvent = std::move(events.front());
  events.erase(events.begin());
  if (out) {
    out->kind = lastEvent.kind;
    out->value = lastEvent.value;
    out->text = lastEvent.text.c_str();
    out->text2 = lastEvent.text2.c_str();
  }
  return true;
}

// Changing sheets replaces the elements under the pointer, so ids from the old layout must not
// stay hovered, pressed or focused.
void HomeView::clearPointerState() { hoverId = pressedId = focusId = 0; }

// Returns to the page at the scroll position openSheet saved. In save mode there is no page to
// return to, so closing any sheet leads back to the save sheet.
void HomeView::closeSheet() {
  if (saveMode) {
    openSheetKind = kSheetSave;
    relayout = redraw = 1;
    return;
  }
  scrollY = savedScroll;
  clearPointerState();
  openSheetKind = kSheetNone;
  relayout = redraw = 1;
}

void HomeView::openSheet(uint8_t which) {
  // Saved when leaving the page, not when one sheet replaces another. With the page at 300,
  // opening the browser, scrolling it to 900 and then opening a second sheet still brings the page
  // back to 300.
  if (openSheetKind == kSheetNone && !saveMode) savedScroll = scrollY;
  openSheetKind = which;
  scrollY = 0;
  clearPointerState();
  relayout = redraw = 1;
}

// Fills in what the setup sheet needs before it opens. A style or seed picked earlier is kept,
// while the name and starter are chosen afresh each time.
void HomeView::openNewProject() {
  if (saveMode) return;
  setup.name = model.uniqueProjectName(tr("My Game"));
  const std::vector<HomeItem>& starters = model.items(kStartersList);
  std::string chosen = settings::choiceName(settings::kNewProjectStarter);
  auto has = [&](const std::string& key) {
    return std::any_of(starters.begin(), starters.end(), [&](const HomeItem& i) { return i.key == key; });
  };
  // The remembered starter may no longer be in the list. The blank one is tried next, then the
  // first in the list; with an empty list the key stays "StarterBlank".
  if (!has(chosen)) chosen = "StarterBlank";
  if (!has(chosen) && !starters.empty()) chosen = starters.front().key;
  setup.starter = chosen;
  // The tile shown as chosen is the look made: an empty style is Pixel's.
  if (setup.style.empty()) setup.style = art::styleId(art::kStylePixel);
  // Zero stands for a seed not yet set.
  if (setup.seed == 0) setup.seed = art::defaultSeed();
  // Keeps previews from piling up as styles, palettes and seeds are tried. The cover ids are
  // gathered and dropped before the map is cleared, since clearing it loses them. Entries of 0 are
  // cached failures and own no cover.
  if (previewCache.size() > 40) {
    std::vector<int32_t> ids;
    for (const auto& entry : previewCache)
      if (entry.second) ids.push_back(entry.second);
    model.dropCovers(ids);
    previewCache.clear();
  }
  openSheet(kSheetNewProject);
}

// Sets the sheet directly instead of through openSheet, so savedScroll stays as it was.
void HomeView::openSaveSheet(const std::string& name, const std::string& folder) {
  saveName = name;
  saveFolder = folder;
  openSheetKind = kSheetSave;
  scrollY = 0;
  clearPointerState();
  relayout = redraw = 1;
}

// The folder choice can't be on when folders aren't allowed, whatever asFolder says.
void HomeView::setSaveOptions(bool allowed, bool asFolder) {
  folderAllowed = allowed;
  saveAsFolder = allowed && asFolder;
  relayout = redraw = 1;
}

// Opens a card by list and position. Projects are opened by key, or lead to the missing sheet when
// they can't be reached; items of the other lists become requests for a new project. A list or
// index out of range is ignored.
void HomeView::openItem(uint32_t list, uint32_t index) {
  if (list > kStartersList) return;
  const std::vector<HomeItem>& items = model.items(list);
  if (index >= items.size()) return;
  // A copy, so the steps below don't depend on the model's list staying unchanged.
  const HomeItem item = items[index];
  if (list == kProjectsList) {
    if (item.flags & (kItemMissing | kItemUnreachable)) {
      // Kept for the sheet's Locate and Remove buttons, tags 18 and 19 in onAction, which post
      // this key.
      missingKey = item.key;
      missingFlags = item.flags;
      openSheet(kSheetMissing);
      return;
    }
    if (openSheetKind != kSheetNone) closeSheet();
    postEvent(kEventOpen, 0, item.key, "");
    return;
  }
  // The value tells the shell where the request came from: 1 for a game, 2 for another list, and 0
  // when createRequest sends it.
  requestProject(list == kGamesList ? 1 : 2, item.key, "");
}

// Posts the create event at once, or holds it behind the replace sheet when platform 2 or 3 has an
// unsaved project flagged as tested elsewhere. From that sheet, tag 20 posts the held event and
// tag 21 asks to save the unsaved project instead.
void HomeView::requestProject(int32_t value, const std::string& key, const std::string& request) {
  HomeEvent event{kEventCreate, value, key, request};
  const HomeItem* unsaved = model.firstUnsavedProject();
  if ((homePlatform == 2 || homePlatform == 3) && unsaved && (unsaved->flags & kItemTestedElsewhere)) {
    pendingRequest = std::move(event);
    alertDetail.clear();
    openSheet(kSheetReplace);
    return;
  }
  if (openSheetKind != kSheetNone) closeSheet();
  postEvent(event.kind, event.value, event.text, event.text2);
}

// Switches the starter and keeps just the extras the new one also offers: with a and b ticked, a
// starter offering b and c leaves b. An unknown starter clears them all.
void HomeView::selectStarter(const HomeItem& starter) {
  setup.starter = starter.key;
  const Starter* s = model.findStarter(starter.key);
  if (!s) {
    setup.include.clear();
    return;
  }
  std::vector<std::string> kept;
  for (const std::string& id : setup.include)
    if (std::find(s->include.begin(), s->include.end(), id) != s->include.end()) kept.push_back(id);
  setup.include = std::move(kept);
}

void HomeView::setSearchText(const std::string& text) {
  // Unchanged text must not throw the list back to the top.
  if (text == browserSearch) return;
  browserSearch = text;
  scrollY = 0;
  relayout = redraw = 1;
}

// The element's tag becomes editingField, which is how onTextInput later knows where the answer
// belongs. Tag 10 serves both name fields, so the open sheet decides which name is shown.
void HomeView::startTextInput(const Element& e) {
  editingField = e.tag;
  // The native field is placed in screen coordinates, so the rectangle of a scrolling element has
  // the scroll taken into account first.
  Rect r = e.scrolls ? elements.screenRect(e, scrollY) : e.rect;
  std::string text;
  if (e.tag == 10) text = openSheetKind == kSheetSave ? saveName : setup.name;
  else if (e.tag == 9) text = browserSearch;
  else text = elements.text(e.valueText);
  beginTextInput(&r, text.c_str(), elements.text(e.label), 0, e.scrolls != 0);
  relayout = redraw = 1;
}

// Rows get ids from 100 up, which onMenuCommand turns back into preset indexes. The scheme holds
// for up to 100 presets, as ids from 200 belong to palettes.
void HomeView::screenMenu(const Element& e) {
  uint32_t count = 0;
  const ScreenPreset* presets = screenPresets(&count);
  // An index past the custom preset means none was picked yet, so the checked row is worked out
  // from the current width and height.
  uint32_t checked = setup.screenIndex <= kCustomScreenPreset
                         ? setup.screenIndex
                         : screenPresetIndex(uint32_t(setup.width), uint32_t(setup.height));
  std::vector<std::string> texts(count);
  std::vector<MenuRow> rows(count);
  for (uint32_t i = 0; i < count; ++i) {
    char buffer[64];
    // A preset with zero width is the custom one and has no size to show.
    if (presets[i].width) {
      std::snprintf(buffer, sizeof buffer, "%s\t%u × %u", l10n_text(presets[i].name),
                    presets[i].width, presets[i].height);
    } else {
      std::snprintf(buffer, sizeof buffer, "%s", tr("Custom"));
    }
    texts[i] = buffer;
    rows[i] = MenuRow{int32_t(100 + i), 0, uint16_t(1 | (i == checked ? 2 : 0)), nullptr};
  }
  // The rows borrow their labels from texts, which must stay alive and unchanged until openMenu
  // has been called.
  for (uint32_t i = 0; i < count; ++i) rows[i].label = texts[i].c_str();
  Rect r = elements.screenRect(e, e.scrolls ? scrollY : 0);
  openMenu(rows.data(), count, r.left, r.bottom);
}

// Ids start at 200, the range onMenuCommand reads as palettes. The current palette is recognised
// by its id, not by its translated or shown name.
void HomeView::paletteMenu(const Element& e) {
  int count = 0;
  const Palette* palettes = builtinPalettes(&count);
  std::vector<MenuRow> rows(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i)
    rows[size_t(i)] = MenuRow{200 + i, 0, uint16_t(1 | (setup.palette == palettes[i].id ? 2 : 0)), palettes[i].name};
  Rect r = elements.screenRect(e, e.scrolls ? scrollY : 0);
  openMenu(rows.data(), unsigned(count), r.left, r.bottom);
}

void HomeView::createRequest() {
  const HomeItem* item = model.findItem(kStartersList, setup.starter.c_str());
  std::string key = item ? item->key : setup.starter;
  // Remembers the starter, so that openNewProject offers it again next time.
  settings::setFromText(settings::kNewProjectStarter, key.c_str());
  std::string request = newProjectRequest(setup, model.findStarter(key));
  requestProject(0, key, request);
}

// A name that comes out empty posts nothing and leaves the sheet open for another try.
void HomeView::saveRequest() {
  std::string name = safeProjectName(saveName);
  if (name.empty()) return;
  // The value 4 asks for a folder and 0 for a single file. Both conditions are checked because tag
  // 25 sets saveAsFolder without looking at folderAllowed.
  postEvent(kEventSave, folderAllowed && saveAsFolder ? 4 : 0, "", name);
}

// Builds the rows from the item's flags, tested in order: unsaved, unreachable, missing, then
// ordinary. An item both unreachable and missing therefore gets the unreachable menu. menuKey
// carries the project over to onMenuCommand, and the row numbers are its case labels.
void HomeView::openProjectMenu(const HomeItem& item, float x, float y) {
  menuKey = item.key;
  std::vector<std::pair<int, const char*>> rows;
  const uint32_t f = item.flags;
  if (f & kItemUnsaved) {
    rows = {{1, tr("Open")}, {7, tr("Save…")}, {8, tr("Discard")}};
  } else if (f & kItemUnreachable) {
    if (f & kItemRecent) rows = {{5, tr("Remove from Recents")}};
  } else if (f & kItemMissing) {
    rows = {{6, tr("Locate…")}, {5, tr("Remove from Recents")}};
  } else {
    rows.push_back({1, tr("Open")});
    if (f & kItemInLibrary) {
      rows.push_back({2, tr("Rename…")});
      rows.push_back({3, tr("Duplicate")});
    }
    // A project still downloading can't be converted or shown yet, but it keeps its other rows.
    if (!(f & kItemDownloading)) {
      if (homePlatform == 0)
        rows.push_back({9, (f & kItemFolder) ? tr("Convert to .kelto File") : tr("Convert to Folder")});
      if (homePlatform != 3) {
        const char* show = homePlatform == 0   ? tr("Show in Finder")
                           : homePlatform == 1 ? tr("Show in File Manager")
                                               : tr("Show in Files");
        rows.push_back({10, show});
      }
    }
    if (f & kItemInLibrary) {
      // A null label stands for a separator until the rows are converted below.
      rows.push_back({0, nullptr});
      rows.push_back({4, tr("Delete")});
      if (f & kItemRecent) rows.push_back({5, tr("Remove from Recents")});
    } else if (f & kItemRecent) {
      rows.push_back({5, tr("Remove from Recents")});
    }
  }
  // Reached with no rows when an unreachable project isn't among the recents.
  if (rows.empty()) return;
  std::vector<MenuRow> menu;
  for (const auto& r : rows)
    menu.push_back(r.second ? MenuRow{r.first, 0, 1, r.second} : MenuRow{0, 0, 4, ""});
  openMenu(menu.data(), unsigned(menu.size()), x, y);
}

// Puts a text field over the title of the project's card. With the browser open its card is
// preferred; otherwise, or if it isn't laid out, the card in the Continue band is used. With
// neither on view nothing happens.
void HomeView::renameProject(const HomeItem& item) {
  int index = -1;
  if (openSheetKind == kSheetBrowser) index = elements.indexOf(elementId(("home.browser." + item.key).c_str()));
  if (index < 0) index = elements.indexOf(elementId(("home.continue." + item.key).c_str()));
  if (index < 0) return;
  const Element& card = elements[uint32_t(index)];
  Rect r = elements.screenRect(card, card.scrolls ? scrollY : 0);
  const CardRecord* record = cardOf(card.id);
  float cover = record ? record->coverHeight : 0;
  // Starts 4 below the cover and reaches 4 past the card on both sides. A card at top 100 with a
  // cover 110 high gets a field from 214 to 238, or to 246 on touch.
  Rect field{r.left - 4, r.top + cover + 4, r.right + 4, r.top + cover + 4 + (touch ? 32.f : 24.f)};
  // Selects the rename case in onTextInput, which finds the project through renameKey.
  editingField = 5;
  renameKey = item.key;
  beginTextInput(&field, item.title.c_str(), projectNameLabel(), 0, true);
}

// The id's range tells which menu it came from: 1 to 99 the project menu, 100 to 199 the screen
// presets, 200 and up the palettes. Zero and below choose nothing.
void HomeView::onMenuCommand(int id) {
  if (id <= 0) return;
  if (id < 100) {
    // Found again by key, because the project may have left the list while the menu was open.
    const HomeItem* found = model.findItem(kProjectsList, menuKey.c_str());
    if (!found) return;
    const HomeItem item = *found;
    switch (id) {
      case 1: postEvent(kEventOpen, 0, item.key, ""); break;
      case 2: renameProject(item); break;
      // The copy's name is made unique too, so duplicating the same project twice doesn't offer
      // the same name again while the first copy is listed.
      case 3: postEvent(kEventDuplicate, 3, item.key, model.uniqueProjectName(copyName(item.title))); break;
      case 4: postEvent(kEventDelete, 0, item.key, ""); break;
      case 5: postEvent(kEventRemoveRecent, 0, item.key, ""); break;
      case 6: postEvent(kEventLocate, 0, item.key, ""); break;
      case 7: postEvent(kEventSave, 0, item.key, ""); break;
      case 8: postEvent(kEventDiscard, 0, item.key, ""); break;
      case 9: postEvent(kEventConvert, 0, item.key, ""); break;
      case 10: postEvent(kEventReveal, 0, item.key, ""); break;
      default: break;
    }
    return;
  }
  if (id < 200) {
    uint32_t count = 0;
    const ScreenPreset* presets = screenPresets(&count);
    uint32_t index = uint32_t(id - 100);
    if (index < count) {
      setup.screenIndex = index;
      // Picking the custom preset keeps the current width and height as the starting point.
      if (presets[index].width) {
        setup.width = int32_t(presets[index].width);
        setup.height = int32_t(presets[index].height);
      }
    }
  } else {
    int count = 0;
    const Palette* palettes = builtinPalettes(&count);
    if (id - 200 < count) setup.palette = palettes[id - 200].id;
  }
  relayout = redraw = 1;
}

// Takes the native field's answer. A how of 2 drops the text, except in the search field; 0 also
// presses the sheet's main button after a name; other values just store it.
void HomeView::onTextInput(const char* text, int how) {
  int field = editingField;
  // Cleared before the answer is handled, so the button press further down doesn't find a field
  // still being edited.
  editingField = 0;
  std::string typed = text ? text : "";
  if (how == 2 && field != 9) {
    relayout = redraw = 1;
    return;
  }
  switch (field) {
    case 5: {
      std::string name = safeProjectName(typed);
      const HomeItem* item = model.findItem(kProjectsList, renameKey.c_str());
      // An empty or unchanged name, or a project gone from the list, posts no rename.
      if (item && !name.empty() && name != item->title) postEvent(kEventRename, 0, renameKey, name);
      break;
    }
    case 9: setSearchText(typed); break;
    case 10: {
      std::string name = safeProjectName(typed);
      // An empty name is dropped and the earlier one stays.
      if (!name.empty()) (openSheetKind == kSheetSave ? saveName : setup.name) = name;
      if (how == 0) {
        // The layout is refreshed first so that the press meets a sheet already showing the new
        // name. Tag 22 saves and tag 16 creates.
        relayout = 1;
        refresh();
        pressTag(openSheetKind == kSheetSave ? 22 : 16);
      }
      break;
    }
    case 13:
    case 14: {
      char* end = nullptr;
      long v = std::strtol(typed.c_str(), &end, 10);
      // The whole text must be a number from 16 to 4096. "640px" fails because end stops at the p,
      // and "8" is too small; either way the old size stays.
      if (end != typed.c_str() && *end == 0 && v >= 16 && v <= 4096) (field == 13 ? setup.width : setup.height) = int32_t(v);
      break;
    }
    default: break;
  }
  relayout = redraw = 1;
}

// Returns false for tags outside this view's range, leaving them to the caller, and true for the
// rest, even those without a case. Setting mark asks for a new layout; cases that don't set it
// rely on the methods they call.
bool HomeView::onAction(const Element& e, int) {
  const int tag = e.tag, value = e.command;
  if (tag < 1 || tag > 39 || tag == 29) return false;
  bool mark = false;
  switch (tag) {
    case 1:
    case 7: openNewProject(); break;
    case 2: postEvent(kEventOpenOther, 0, "", ""); break;
    case 4:
    case 6:
      // Tag 4 carries a list and shows all of it. Tag 6 carries a snippet group, so the list is
      // fixed at 2 and the value becomes the filter; -1 means no filter.
      browserList = tag == 4 ? value : 2;
      browserGroup = tag == 4 ? -1 : value;
      browserSearch.clear();
      openSheet(kSheetBrowser);
      mark = true;
      break;
    // addCard packs the list and index into one number: 65539 is list 1, index 3.
    case 5: openItem(uint32_t(value) / 65536, uint32_t(value) & 65535); break;
    case 8:
    case 17:
      // In save mode closeSheet would just show the save sheet again, so cancelling is left to the
      // shell.
      if (saveMode) {
        postEvent(kEventCancelSave, 0, "", "");
        mark = true;
      } else {
        closeSheet();
      }
      break;
    case 9:
    case 10:
    case 13:
    case 14: startTextInput(e); break;
    case 11: {
      const std::vector<HomeItem>& starters = model.items(kStartersList);
      uint32_t index = uint32_t(value) & 65535;
      if (index < starters.size()) selectStarter(HomeItem(starters[index]));
      mark = true;
      break;
    }
    case 12: screenMenu(e); break;
    case 15: paletteMenu(e); break;
    case 16: createRequest(); break;
    case 18: closeSheet(); postEvent(kEventLocate, 0, missingKey, ""); break;
    case 19: closeSheet(); postEvent(kEventRemoveRecent, 0, missingKey, ""); break;
    case 20: {
      // Copied before closeSheet and posted after it, directly rather than through requestProject,
      // which would open the replace sheet again.
      HomeEvent held = pendingRequest;
      closeSheet();
      postEvent(held.kind, held.value, held.text, held.text2);
      break;
    }
    case 21: {
      closeSheet();
      if (const HomeItem* unsaved = model.firstUnsavedProject()) postEvent(kEventSave, 0, unsaved->key, "");
      break;
    }
    case 22: saveRequest(); break;
    case 25: saveAsFolder = value == 1; mark = true; break;
    case 26: setup.style = art::styleId(unsigned(value)); mark = true; break;
    case 27: setup.seed = art::nextSeed(setup.seed); mark = true; break;
    case 28: {
      const Starter* s = model.findStarter(setup.starter);
      // The value is a position in the starter's own list of extras, checked because the starter
      // may have changed since layout. A second press takes the extra out again.
      if (s && value >= 0 && size_t(value) < s->include.size()) {
        const std::string& id = s->include[size_t(value)];
        auto at = std::find(setup.include.begin(), setup.include.end(), id);
        if (at != setup.include.end()) setup.include.erase(at);
        else setup.include.push_back(id);
      }
      mark = true;
      break;
    }
    case 30: {
      const Starter* s = model.findStarter(setup.starter);
      if (!s || s->counterpart.empty()) break;
      const std::vector<HomeItem>& games = model.items(kGamesList);
      for (size_t i = 0; i < games.size(); ++i)
        if (games[i].key == s->counterpart) {
          // The setup sheet closes first, so that openItem starts from the page. A counterpart
          // missing from the games list leaves the sheet as it is.
          closeSheet();
          openItem(kGamesList, uint32_t(i));
          break;
        }
      break;
    }
    case 34:
    case 35: {
      const std::vector<HomeItem>& starters = model.items(kStartersList);
      uint32_t index = uint32_t(value) & 65535;
      if (index < starters.size()) {
        // The order matters: openNewProject picks the remembered starter, and selectStarter then
        // replaces it with the pressed one.
        HomeItem starter = starters[index];
        openNewProject();
        selectStarter(starter);
      }
      break;
    }
    case 36:
    case 37: pageStrip(tag == 36 ? -1 : 1); break;
    case 39: {
      // The command packs the kind of action above the low 16 bits and the index in them. An
      // answer of 3 opens an address as given, while 4 builds one from a help path.
      int answer = whatsNew.act(uint8_t(value / 65536), uint32_t(value & 65535));
      if (answer == 3) postEvent(kEventOpenUrl, 0, whatsNew.pendingUrl, "");
      if (answer == 4) postEvent(kEventOpenUrl, 0, helpPageAddress(whatsNew.pendingHelpPath), "");
      mark = true;
      break;
    }
    default: break;
  }
  if (mark) relayout = redraw = 1;
  return true;
}

}  // namespace klu::home
