// The app settings the view base reads: the appearance (1 dark, 2 light,
// 0 follow the system) and the settings' change counter that every view
// compares in its refresh.
#pragma once

namespace klu::settings {

// Counts every change of an app setting; starts at 1.
int revision();
// Appearance 1 dark, 2 light, 0 follows the system.
bool wantsDark(bool systemIsDark);
// Stores the appearance (values above 2 count as 0); a change moves the revision.
void setAppearance(int appearance);
int appearance();

// The int values of the settings the canvas reads: index 8 `kelto.pixelSnapZoom`
// (on/off, default off), index 9 `kelto.pixelGrid` (0 off, 1 "400", 2 "800",
// 3 "1600", default 1). Other indexes read 0.
int value(unsigned index);
// Stores a value (a change moves the revision); unknown indexes are ignored.
void setValue(unsigned index, int value);
constexpr unsigned kPixelSnapZoom = 8;
constexpr unsigned kPixelGrid = 9;

}  // namespace klu::settings
