// How the mechanics pages name mechanics: a registered mechanic by its title
// in the person's language (else its id), and a list of names as a phrase.
#include <string>
#include <vector>

#include "project/mechanics/mechanic_texts.h"
#include "project/packs/pack_registry.h"
#include "support/fnv1a.h"
#include "support/l10n/l10n.h"
#include "ui/project_settings/project_settings_view.h"

namespace klu {

std::string joinNames(const std::vector<std::string>& names) {
  if (names.empty()) return "";
  if (names.size() == 1) return names[0];
  std::string first;
  for (size_t i = 0; i + 1 < names.size(); ++i) {
    if (i > 0) first += ", ";
    first += names[i];
  }
  const L10nArg args[] = {{"first", false, first.c_str(), 0}, {"last", false, names.back().c_str(), 0}};
  char buffer[1024];
  l10n_format(buffer, sizeof buffer, viewText("{first} and {last}"), args, 2);
  return buffer;
}

std::string mechanicDisplayName(const std::string& id) {
  const mechanics::Mechanic* m = packs::findMechanic(id);
  return m ? mechanics::localizedText(*m) : id;
}

}  // namespace klu
