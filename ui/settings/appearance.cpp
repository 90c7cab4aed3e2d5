#include "ui/settings/appearance.h"

namespace klu::settings {

namespace {

// Window thread only, like the views that read them.
int g_revision = 1;
int g_appearance = 0;

}  // namespace

int revision() { return g_revision; }

bool wantsDark(bool systemIsDark) {
  if (g_appearance == 1) return true;
  if (g_appearance == 2) return false;
  return systemIsDark;
}

void setAppearance(int value) {
  if (value < 0 || value > 2) value = 0;
  if (value == g_appearance) return;
  g_appearance = value;
  ++g_revision;
}

int appearance() { return g_appearance; }

}  // namespace klu::settings
