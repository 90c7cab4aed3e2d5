/*
 * Switches the UI language of running views and reports what can be seen of the result: the fonts
 * a text is drawn with and the chrome's menus. The language is process-wide state, so a switch
 * lasts until the next one, and fontForText leaves its own language applied. Callers holding a
 * session tick it after a switch before reading menus.
 */
#include "shells/desktop/selftest/look/locale_switch.h"

#include <vector>

#include "shells/desktop/base/resources.h"
#include "shells/desktop/base/language.h"
#include "shells/desktop/session/session_project.h"
#include "shells/platform/files/file_posix.h"
#include "shells/text/text_system.h"
#include "ui/c_interface/klu_app.h"
#include "ui/c_interface/workspace/klu_chrome.h"
#include "ui/c_interface/klu_views.h"

namespace klshell {

void switchLanguage(const char* languageList, TextSystem* text) {
  applyLanguage(languageList);
  // Must follow applyLanguage, which decides what uiLanguage() returns.
  if (text != nullptr) text->setLanguage(uiLanguage());
  klu_invalidate_all();
}

std::string glyphCensus(TextSystem& text, int role, const char* utf8, int* missing, std::set<std::string>& families) {
  families.clear();
  *missing = 0;
  std::vector<GlyphPlacement> glyphs;
  text.shapeInto(unsigned(role), 0, utf8, unsigned(std::char_traits<char>::length(utf8)), glyphs);
  for (const GlyphPlacement& g : glyphs) {
    // Glyph 0 is a font's "not defined" glyph. Its face still joins the families.
    if (g.glyph == 0) ++*missing;
    families.insert(text.familyName(g.face));
  }
  std::string joined;
  for (const std::string& family : families) joined += (joined.empty() ? "" : " + ") + family;
  return joined;
}

std::string fontForText(TextSystem& text, const char* utf8, const char* languageList, int role) {
  switchLanguage(languageList, &text);
  std::set<std::string> families;
  int missing = 0;
  const std::string names = glyphCensus(text, role, utf8, &missing, families);
  // Text without glyphs has no family and also gives "(several)".
  return families.size() == 1 ? names : "(several)";
}

std::unique_ptr<ProjectSession> openPlatformerStarter(const KLUPlatform& platform) {
  std::vector<uint8_t> bytes;
  if (!readWholeFile(resourcesFolder() + "/StarterPlatformer.kelto", bytes)) return nullptr;
  return ProjectSession::open(bytes, "", "Platformer", nullptr, &platform);
}

bool findChromeMenu(ProjectSession& session, int k, ChromeMenu* out) {
  constexpr int kRoleMenuItem = 7, kOpensSubmenu = 8;
  // Builds the access nodes anew, so labels and widths are current.
  const int count = klu_chrome_access_build(session.workspace);
  int seen = 0;
  for (int i = 0; i < count; ++i) {
    KLUAccessNode node{};
    if (!klu_view_access_node(session.workspace, unsigned(i), &node) || node.idText == nullptr) continue;
    if (std::string(node.idText).rfind("menu.", 0) != 0 || node.role != kRoleMenuItem ||
        (node.actions & kOpensSubmenu) == 0)
      continue;
    // Passes over the first k matches: for k = 1 the first is skipped and the second returned.
    if (seen++ < k) continue;
    out->label = node.label ? node.label : "";
    out->id = node.idText;
    out->width = node.width;
    return true;
  }
  return false;
}

}  // namespace klshell
