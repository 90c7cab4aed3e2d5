// A mechanic's texts in the person's language, read from its own docs/ and
// l10n/ files with the manifest's English as the fallback at every step:
// category names, title, summary, description, setting labels, function
// docs, module source and test script, and the match of a search query.
#pragma once

#include <string>
#include <vector>

#include "project/mechanics/mechanic_record.h"

namespace klu::mechanics {

// "movement", "combat", "collect", "interface", "camera", "world".
const std::vector<std::string>& categories();
// The localised name of a category id; "" for any other id.
const char* categoryName(const std::string& id);

// docs/<language>.md, or with !exactLanguage docs/en.md when that is
// missing or empty; "" when neither gives anything.
std::string docText(const Mechanic& mechanic, bool exactLanguage);
// The "# " title and the first paragraph of a Markdown text; both outputs
// must be empty on entry.
void readDocIntro(const std::string& markdown, std::string& title, std::string& paragraph);

std::string localizedText(const Mechanic& mechanic);
std::string localizedSummary(const Mechanic& mechanic);
std::string localizedDescription(const Mechanic& mechanic);
std::string localizedSettingLabel(const Mechanic& mechanic, const MechanicSetting& setting);
std::string localizedDocstring(const Mechanic& mechanic, const std::string& doc);
std::string localizedModule(const Mechanic& mechanic);
std::string testMain(const Mechanic& mechanic);
// Every space-separated word of the query, ASCII case folded, occurs in the
// mechanic's titles, summary, description or function names.
bool matchesSearch(const Mechanic& mechanic, const std::string& query);

}  // namespace klu::mechanics
