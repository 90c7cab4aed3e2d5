// A screen reader's name of a setting's choice joins the setting's name and
// the choice with the language's own spacing around the colon.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "support/l10n/l10n.h"
#include "tests/ui/debugger/debugger_fixture.h"
#include "ui/workspace/view_factory.h"

namespace klu::test {
namespace {

TEST(SettingsChoiceNames, ReadWithTheLanguagesSpacing) {
  // French has a space before the colon, Chinese a full-width colon with no space, and the others
  // a colon followed by a space.
  const std::pair<const char*, const char*> cases[] = {{"en", "Appearance: Dark"},
                                                       {"fr", "Apparence : Sombre"},
                                                       {"de", "Erscheinungsbild: Dunkel"},
                                                       {"es", "Apariencia: Oscuro"},
                                                       {"ja", "外観: ダーク"},
                                                       {"ko", "모양: 어둡게"},
                                                       {"zh-Hans", "外观：深色"}};
  for (auto [code, choice] : cases) {
    // Set before the view is made, so that its labels are built in this language; each language
    // gets a new view.
    l10n_set_language(unsigned(l10n_find_language(code)));
    std::unique_ptr<View> settings = makeView(kViewAppSettings);
    readyPane(*settings, nullptr, 1100, 760);
    settings->frame(1);
    bool named = false;
    // One element with exactly this label is enough.
    for (const Element& e : settings->elements) named = named || choice == std::string(settings->elements.text(e.label));
    EXPECT_TRUE(named) << code << ": no element named " << choice;
  }
  // The language is global to the process. EXPECT doesn't leave the test, so this runs after a
  // mismatch too.
  l10n_set_language(0);
}

}  // namespace
}  // namespace klu::test
