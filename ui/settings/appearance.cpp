/*
 * Keeps the app settings in plain ints and raises one shared revision counter only when a stored
 * value really changes, after out-of-range input has been replaced by a default.
 */
#include "ui/settings/appearance.h"

namespace klu::settings {

namespace {

// Window thread only, like the views that read them.
int g_revision = 1;
int g_appearance = 0;
int g_pixelSnapZoom = 0;
int g_pixelGrid = 1;

int* slot(unsigned index) {
  if (index == kPixelSnapZoom) return &g_pixelSnapZoom;
  if (index == kPixelGrid) return &g_pixelGrid;
  return nullptr;
}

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

int value(unsigned index) {
  int* v = slot(index);
  return v ? *v : 0;
}

void setValue(unsigned index, int v) {
  int* s = slot(index);
  if (!s) return;
  if (index == kPixelSnapZoom) v = v != 0;
  // Out of range falls back to the default rather than the nearest end: 7 becomes 1, not 3. This
  // comes before the comparison, so a bad value over a stored 1 leaves the revision alone.
  if (index == kPixelGrid && (v < 0 || v > 3)) v = 1;
  if (*s == v) return;
  *s = v;
  ++g_revision;
}

}  // namespace klu::settings
