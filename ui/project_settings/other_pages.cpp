// The project settings view's pages and General sections that are not yet
// built: the asset packs list and a pack's page, the origin changes, the
// credits file and the art style. Until they are, each lays out nothing and
// takes no action, so the rest of the view works around them.
#include "ui/project_settings/project_settings_view.h"

namespace klu {

float ProjectSettingsView::layoutOriginSection(float, float, float, float top) { return top; }

float ProjectSettingsView::layoutCreditsSection(float, float, float, float top) { return top; }

float ProjectSettingsView::layoutArtSection(float, float, float, float top) { return top; }

float ProjectSettingsView::layoutOtherPage(float, float, float top) { return top; }

bool ProjectSettingsView::otherPageAction(const Element&, int) { return false; }

void ProjectSettingsView::drawOtherElement(Painter&, const Element&) {}

}  // namespace klu
