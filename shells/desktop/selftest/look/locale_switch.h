// What the locale self-test and the access letters renders share: the
// language switched under a running app (the core's language, the text
// system's locale and fonts, every view laid out again), the glyphs a text
// is drawn with and their fonts, the Platformer starter opened headless and
// the chrome's top-level menus.
#pragma once

#include <memory>
#include <set>
#include <string>

#include "ui/view/platform_record.h"

namespace klshell {

class ProjectSession;
class TextSystem;

// The language list applied; the text system (when given) takes the new locale.
void switchLanguage(const char* languageList, TextSystem* text);
// The families of the glyphs the text is drawn with in that role, joined with " + "
// in byte order; `missing` counts the glyphs no font has.
std::string glyphCensus(TextSystem& text, int role, const char* utf8, int* missing, std::set<std::string>& families);
// The one family the text is drawn with under that language list, else "(several)".
std::string fontForText(TextSystem& text, const char* utf8, const char* languageList, int role);
// The starter package beside the program opened in memory; null when it cannot be.
std::unique_ptr<ProjectSession> openPlatformerStarter(const KLUPlatform& platform);

// A top-level menu of the chrome as its accessibility node gives it.
struct ChromeMenu {
  std::string label, id;
  float width = 0;
};
// The k-th top-level menu (a "menu." item that opens a submenu) in node order; false when there is none.
bool findChromeMenu(ProjectSession& session, int k, ChromeMenu* out);

}  // namespace klshell
