#include "shells/desktop/base/look.h"

#include "shells/platform/services/appearance_dbus.h"

namespace klshell {
namespace {

// The portal answers at once when it runs; a desktop without one costs no more than this at start.
constexpr int kPortalTimeoutMs = 250;

}  // namespace

Look readSystemLook() {
  Look look;
  DesktopAppearance desktop = readDesktopAppearance(kPortalTimeoutMs);
  look.dark = desktop.answered && desktop.dark;
  if (desktop.hasAccent) look.accentOnLight = look.accentOnDark = desktop.accent;
  return look;
}

}  // namespace klshell
