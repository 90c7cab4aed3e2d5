// Where the project settings view hands its other pages and their controls:
// the asset packs list and a pack's page, the origin changes, the credits
// file and the art style, by page for the layout and by action code for
// drawing and acting.
#include "ui/project_settings/project_settings_view.h"

namespace klu {

float ProjectSettingsView::layoutOtherPage(float left, float right, float top) {
  switch (page) {
    case Packs:
      return layoutPacksPage(left, right, top);
    case PackDetail:
      return layoutPackPage(left, right, top);
    case OriginChanges:
      return layoutOriginPage(left, right, top);
    case CreditsFile:
      return layoutCreditsPage(left, right, top);
    case ChangeArtStyle:
      return layoutArtStyleSheet(left, right, top);
    default:
      return top;
  }
}

bool ProjectSettingsView::otherPageAction(const Element& element, int) {
  const int code = element.command;
  if (code >= kActPackOpen && code <= kActPackCredit) return packAction(element);
  if (code >= kActOriginOpen && code <= kActOriginMore) return originAction(element);
  if (code == kActCreditsThanks || code == kActCreditsPreview) return creditsAction(element);
  if (code >= kActArtChange && code <= kActArtApply) return artAction(element);
  return false;
}

void ProjectSettingsView::drawOtherElement(Painter& p, const Element& e) {
  const int code = e.command;
  if (code >= kActOriginOpen && code <= kActOriginMore)
    drawOriginElement(p, e);
  else if (code == kActCreditsThanks || code == kActCreditsPreview)
    drawCreditsElement(p, e);
  else if (code >= kActArtChange && code <= kActArtApply)
    drawArtControl(p, e);
  else if (code >= kActPackOpen && code <= kActPackCredit)
    drawPackElement(p, e);
}

}  // namespace klu
