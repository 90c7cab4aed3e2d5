// The menu descriptions: a menu bar per platform (Mac, Windows, iPad, web)
// and the four popup menus all platforms share ("⋯", "pane ⋯", "workspace
// menu", "title menu"), as flat item lists naming commands by id.
#include "ui/menus/menu_descriptions.h"

#include <algorithm>
#include <array>

namespace klu {

namespace {

// A top-level menu's title item.
constexpr std::array<MenuItem, 1> title(const char* text, uint8_t accessKey = 0) {
  // A one-item array rather than a bare item, so that join can take it as a block like the others.
  // An access key of 0 stands for no letter, as in the Mac and iPad bars.
  return {{{kMenuTitle, accessKey, text}}};
}

// The items of several blocks one after another.
template <size_t... N>
constexpr std::array<MenuItem, (N + ...)> join(const std::array<MenuItem, N>&... blocks) {
  // The size is the sum of the block sizes, so a block can grow without a total to update here.
  std::array<MenuItem, (N + ...)> out{};
  // The fold runs from left to right, and at holds where the next block starts: a title fills
  // index 0, and a block of 7 after it fills 1 to 7.
  size_t at = 0;
  ((std::copy(blocks.begin(), blocks.end(), out.begin() + at), at += N), ...);
  return out;
}

// The size in each table's type has to match its rows. Too many rows do not compile, but too few
// do, and the rest become zeroed items, which read as kMenuTitle with a null text.
constexpr std::array<MenuItem, 7> kMacKelto = {{
    {kMenuCommand, 0, "app.about"},
    {kMenuCommand, 0, "app.check-updates"},
    {kMenuSeparator, 0, ""},
    {kMenuCommand, 0, "app.settings"},
    {kMenuSeparator, 0, ""},
    {kMenuCommand, 0, "app.hide"},
    {kMenuCommand, 0, "app.quit"},
}};

// The only table with a placeholder row. Its text is a display label, not a command id, so it must
// not be looked up as a command.
constexpr std::array<MenuItem, 21> kMacFile = {{
    {kMenuCommand, 0, "file.new-project"},
    {kMenuCommand, 0, "file.open"},
    {kMenuCommand, 0, "file.open-folder"},
    {kMenuPlaceholder, 0, "Open Recent"},
    {kMenuSeparator, 0, ""},
    {kMenuCommand, 0, "window.close"},
    {kMenuCommand, 0, "file.save"},
    {kMenuCommand, 0, "file.save-as"},
    {kMenuCommand, 0, "file.convert"},
    {kMenuCommand, 0, "file.show-in-finder"},
    {kMenuSeparator, 0, ""},
    {kMenuCommand, 0, "file.new-asset"},
    {kMenuCommand, 0, "file.import"},
    {kMenuSeparator, 0, ""},
    {kMenuCommand, 0, "file.export"},
    {kMenuCommand, 0, "file.export-sprite"},
    {kMenuCommand, 0, "file.publish"},
    {kMenuCommand, 0, "file.share"},
    {kMenuCommand, 0, "file.project-settings"},
    {kMenuSeparator, 0, ""},
    {kMenuCommand, 0, "app.home"},
}};

// Carries app.quit at its end because the Windows bar has no Kelto menu to hold it. The rows
// between kMenuSubmenu and kMenuSubmenuEnd form the Export submenu, where the Mac and iPad tables
// have a plain file.export row.
constexpr std::array<MenuItem, 23> kWindowsFile = {{
    {kMenuCommand, 0, "file.new-project"},
    {kMenuCommand, 0, "file.open"},
    {kMenuCommand, 0, "app.home"},
    {kMenuSeparator, 0, ""},
    {kMenuCommand, 0, "window.close"},
    {kMenuCommand, 0, "file.save"},
    {kMenuCommand, 0, "file.save-as"},
    {kMenuCommand, 0, "file.convert"},
    {kMenuCommand, 0, "file.show-in-finder"},
    {kMenuSeparator, 0, ""},
    {kMenuCommand, 0, "file.new-asset"},
    {kMenuCommand, 0, "file.import"},
    {kMenuSeparator, 0, ""},
    {kMenuSubmenu, 0, "Export"},
    {kMenuCommand, 0, "file.export-web"},
    {kMenuCommand, 0, "file.export-windows"},
    {kMenuCommand, 0, "file.export-sprite"},
    {kMenuSubmenuEnd, 0, ""},
    {kMenuCommand, 0, "file.publish"},
    {kMenuCommand, 0, "file.share"},
    {kMenuCommand, 0, "file.project-settings"},
    {kMenuSeparator, 0, ""},
    {kMenuCommand, 0, "app.quit"},
}};

// Shorter than the Mac's Kelto menu: it has no rows for updates, hiding or quitting.
constexpr std::array<MenuItem, 3> kIpadKelto = {{
    {kMenuCommand, 0, "app.about"},
    {kMenuSeparator, 0, ""},
    {kMenuCommand, 0, "app.settings"},
}};

constexpr std::array<MenuItem, 17> kIpadFile = {{
    {kMenuCommand, 0, "file.new-project"},
    {kMenuCommand, 0, "file.open"},
    {kMenuSeparator, 0, ""},
    {kMenuCommand, 0, "window.close"},
    {kMenuCommand, 0, "file.save"},
    {kMenuCommand, 0, "file.show-in-finder"},
    {kMenuSeparator, 0, ""},
    {kMenuCommand, 0, "file.new-asset"},
    {kMenuCommand, 0, "file.import"},
    {kMenuSeparator, 0, ""},
    {kMenuCommand, 0, "file.export"},
    {kMenuCommand, 0, "file.export-sprite"},
    {kMenuCommand, 0, "file.publish"},
    {kMenuCommand, 0, "file.share"},
    {kMenuCommand, 0, "file.project-settings"},
    {kMenuSeparator, 0, ""},
    {kMenuCommand, 0, "app.home"},
}};

// The only table here with file.download and app.install. It has no window.close row and, of the
// export commands, just the sprite one.
constexpr std::array<MenuItem, 15> kWebFile = {{
    {kMenuCommand, 0, "file.new-project"},
    {kMenuCommand, 0, "app.home"},
    {kMenuSeparator, 0, ""},
    {kMenuCommand, 0, "file.save"},
    {kMenuCommand, 0, "file.download"},
    {kMenuCommand, 0, "file.open"},
    {kMenuSeparator, 0, ""},
    {kMenuCommand, 0, "file.new-asset"},
    {kMenuCommand, 0, "file.import"},
    {kMenuCommand, 0, "file.export-sprite"},
    {kMenuCommand, 0, "file.publish"},
    {kMenuCommand, 0, "file.share"},
    {kMenuSeparator, 0, ""},
    {kMenuCommand, 0, "file.project-settings"},
    {kMenuCommand, 0, "app.install"},
}};

// Shared by all four bars, so a row added here shows up in each of them. It ends on a command,
// which lets kWindowsEditTail follow with its own separator.
constexpr std::array<MenuItem, 18> kEdit = {{
    {kMenuCommand, 0, "edit.undo"},
    {kMenuCommand, 0, "edit.redo"},
    {kMenuSeparator, 0, ""},
    {kMenuCommand, 0, "edit.cut"},
    {kMenuCommand, 0, "edit.copy"},
    {kMenuCommand, 0, "edit.paste"},
    {kMenuCommand, 0, "edit.delete"},
    {kMenuCommand, 0, "edit.select-all"},
    {kMenuSeparator, 0, ""},
    {kMenuCommand, 0, "edit.find"},
    {kMenuCommand, 0, "edit.find-in-project"},
    {kMenuSeparator, 0, ""},
    {kMenuCommand, 0, "edit.jump-to-definition"},
    {kMenuCommand, 0, "edit.jump-to-symbol"},
    {kMenuSeparator, 0, ""},
    {kMenuCommand, 0, "edit.show-completions"},
    {kMenuCommand, 0, "edit.show-parameters"},
    {kMenuCommand, 0, "edit.show-picker"},
}};

// Puts the settings under Edit, since the Windows bar has no Kelto menu. The web bar lists
// app.settings nowhere; there it is reached through kPopup0.
constexpr std::array<MenuItem, 2> kWindowsEditTail = {{
    {kMenuSeparator, 0, ""},
    {kMenuCommand, 0, "app.settings"},
}};

// Nesting is expressed by markers alone: kMenuSubmenu opens Workspaces and kMenuSubmenuEnd closes
// it, with the separator between them belonging to the submenu. Drop the end marker and the pane
// and view rows would count as part of Workspaces.
constexpr std::array<MenuItem, 22> kView = {{
    {kMenuSubmenu, 0, "Workspaces"},
    {kMenuCommand, 0, "workspace.code"},
    {kMenuCommand, 0, "workspace.pixel-art"},
    {kMenuCommand, 0, "workspace.sound"},
    {kMenuCommand, 0, "workspace.debug"},
    {kMenuSeparator, 0, ""},
    {kMenuCommand, 0, "workspace.update"},
    {kMenuCommand, 0, "workspace.reset"},
    {kMenuSubmenuEnd, 0, ""},
    {kMenuSeparator, 0, ""},
    {kMenuCommand, 0, "pane.change-view"},
    {kMenuCommand, 0, "pane.split-right"},
    {kMenuCommand, 0, "pane.split-below"},
    {kMenuCommand, 0, "pane.maximize"},
    {kMenuCommand, 0, "pane.close"},
    {kMenuCommand, 0, "pane.focus-next"},
    {kMenuSeparator, 0, ""},
    {kMenuCommand, 0, "view.show-files"},
    {kMenuCommand, 0, "view.show-console"},
    {kMenuSeparator, 0, ""},
    {kMenuCommand, 0, "view.text-bigger"},
    {kMenuCommand, 0, "view.text-smaller"},
}};

// Joined after kView in the Mac and Windows bars only, so it brings its own separator.
constexpr std::array<MenuItem, 2> kFullScreen = {{
    {kMenuSeparator, 0, ""},
    {kMenuCommand, 0, "view.full-screen"},
}};

// The Run menu is cut into three blocks so that kRunGameWindow can sit in the middle or be left
// out. The two later blocks each open with a separator, so the iPad and web bars, which go
// straight to kRunTime, still get exactly one between the groups.
constexpr std::array<MenuItem, 4> kRunStart = {{
    {kMenuCommand, 0, "run.run"},
    {kMenuCommand, 0, "run.stop"},
    {kMenuCommand, 0, "run.pause"},
    {kMenuCommand, 0, "run.restart"},
}};

constexpr std::array<MenuItem, 2> kRunGameWindow = {{
    {kMenuSeparator, 0, ""},
    {kMenuCommand, 0, "run.open-game-window"},
}};

constexpr std::array<MenuItem, 3> kRunTime = {{
    {kMenuSeparator, 0, ""},
    {kMenuCommand, 0, "time.previous-change"},
    {kMenuCommand, 0, "time.next-change"},
}};

// Ends the Mac and iPad bars as it stands; the Windows and web bars add a tail with the app rows
// that have no Kelto menu to go to.
constexpr std::array<MenuItem, 5> kHelp = {{
    {kMenuCommand, 0, "help.kelto-help"},
    {kMenuCommand, 0, "help.reference"},
    {kMenuCommand, 0, "help.whats-new"},
    {kMenuSeparator, 0, ""},
    {kMenuCommand, 0, "help.read-me"},
}};

constexpr std::array<MenuItem, 3> kWindowsHelpTail = {{
    {kMenuSeparator, 0, ""},
    {kMenuCommand, 0, "app.check-updates"},
    {kMenuCommand, 0, "app.about"},
}};

constexpr std::array<MenuItem, 2> kWebHelpTail = {{
    {kMenuSeparator, 0, ""},
    {kMenuCommand, 0, "app.about"},
}};

// The popups are matched to their placement by position in kPopups, so this one belongs to the
// first entry of kPopupPlacements.
constexpr std::array<MenuItem, 14> kPopup0 = {{
    {kMenuCommand, 0, "edit.jump-to-symbol"},
    {kMenuCommand, 0, "file.asset-packs"},
    {kMenuCommand, 0, "file.mechanics"},
    {kMenuCommand, 0, "run.open-game-window"},
    {kMenuSeparator, 0, ""},
    {kMenuCommand, 0, "pane.change-view"},
    {kMenuCommand, 0, "pane.split-right-with"},
    {kMenuSeparator, 0, ""},
    {kMenuCommand, 0, "file.share"},
    {kMenuCommand, 0, "file.publish"},
    {kMenuCommand, 0, "file.project-settings"},
    {kMenuCommand, 0, "app.show-tips"},
    {kMenuSeparator, 0, ""},
    {kMenuCommand, 0, "app.settings"},
}};

constexpr std::array<MenuItem, 10> kPopup1 = {{
    {kMenuCommand, 0, "pane.split-right"},
    {kMenuCommand, 0, "pane.split-below"},
    {kMenuCommand, 0, "pane.split-right-with"},
    {kMenuSeparator, 0, ""},
    {kMenuCommand, 0, "pane.change-view"},
    {kMenuCommand, 0, "pane.make-main"},
    {kMenuCommand, 0, "pane.move-to"},
    {kMenuSeparator, 0, ""},
    {kMenuCommand, 0, "pane.maximize"},
    {kMenuCommand, 0, "pane.close"},
}};

// Repeats the commands of the Workspaces submenu in kView and adds workspace.save-new. The two
// lists are separate, so a new workspace has to be entered in both.
constexpr std::array<MenuItem, 8> kPopup2 = {{
    {kMenuCommand, 0, "workspace.code"},
    {kMenuCommand, 0, "workspace.pixel-art"},
    {kMenuCommand, 0, "workspace.sound"},
    {kMenuCommand, 0, "workspace.debug"},
    {kMenuSeparator, 0, ""},
    {kMenuCommand, 0, "workspace.update"},
    {kMenuCommand, 0, "workspace.reset"},
    {kMenuCommand, 0, "workspace.save-new"},
}};

constexpr std::array<MenuItem, 5> kPopup3 = {{
    {kMenuCommand, 0, "file.show-in-finder"},
    {kMenuSeparator, 0, ""},
    {kMenuCommand, 0, "file.convert"},
    {kMenuSeparator, 0, ""},
    {kMenuCommand, 0, "file.project-settings"},
}};

// The order of the blocks is the order on the bar, each title directly before its items. This one
// comes to 90 items, the longest of the four and well under kMenuItemLimit.
constexpr auto kMacBar = join(title("Kelto"), kMacKelto, title("File"), kMacFile, title("Edit"), kEdit, title("View"),
                              kView, kFullScreen, title("Run"), kRunStart, kRunGameWindow, kRunTime, title("Help"), kHelp);
// The letters F, E, V, R and H differ from one another, so each picks out one menu in the bar.
constexpr auto kWindowsBar =
    join(title("File", 'F'), kWindowsFile, title("Edit", 'E'), kEdit, kWindowsEditTail, title("View", 'V'), kView,
         kFullScreen, title("Run", 'R'), kRunStart, kRunGameWindow, kRunTime, title("Help", 'H'), kHelp, kWindowsHelpTail);
constexpr auto kIpadBar = join(title("Kelto"), kIpadKelto, title("File"), kIpadFile, title("Edit"), kEdit, title("View"),
                               kView, title("Run"), kRunStart, kRunTime, title("Help"), kHelp);
constexpr auto kWebBar = join(title("File", 'F'), kWebFile, title("Edit", 'E'), kEdit, title("View", 'V'), kView,
                              title("Run", 'R'), kRunStart, kRunTime, title("Help", 'H'), kHelp, kWebHelpTail);

// A pointer with a length, so that arrays of different sizes fit in one table. It owns nothing:
// the items must outlive it, which is why the joined bars are named constants and not temporaries
// passed to describe.
struct Description {
  const MenuItem* items;
  unsigned count;
};

template <size_t N>
constexpr Description describe(const std::array<MenuItem, N>& items) {
  return {items.data(), static_cast<unsigned>(N)};
}

// The platform number is the index here: 0 Mac, 1 Windows, 2 iPad, 3 web. Reordering the entries
// would give platforms each other's bars.
constexpr Description kBars[] = {describe(kMacBar), describe(kWindowsBar), describe(kIpadBar), describe(kWebBar)};
// Runs parallel to kPopupPlacements; an entry added, removed or moved in one needs the same change
// in the other.
constexpr Description kPopups[] = {describe(kPopup0), describe(kPopup1), describe(kPopup2), describe(kPopup3)};
constexpr const char* kPopupPlacements[] = {"⋯", "pane ⋯", "workspace menu", "title menu"};

}  // namespace

// The limit 3 is the last index of kBars written out, so it has to change with the table. An
// unknown platform yields null with a count of 0, so a loop over the items does nothing. The count
// is written on both paths and must not be null.
const MenuItem* menuBar(unsigned platform, unsigned* count) {
  if (platform > 3) {
    *count = 0;
    return nullptr;
  }
  *count = kBars[platform].count;
  return kBars[platform].items;
}

// Same contract as menuBar, with the limit tied to kPopups.
const MenuItem* popupMenu(unsigned which, unsigned* count) {
  if (which > 3) {
    *count = 0;
    return nullptr;
  }
  *count = kPopups[which].count;
  return kPopups[which].items;
}

const char* popupPlacement(unsigned which) { return which > 3 ? nullptr : kPopupPlacements[which]; }

}  // namespace klu
