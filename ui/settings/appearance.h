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

}  // namespace klu::settings
