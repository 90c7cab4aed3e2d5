// Linking packs into a project and keeping their folders in line.
#include "project/packs/project_packs.h"

#include <set>

#include "project/packs/pack_names.h"
#include "project/packs/pack_registry.h"
#include "project/session/session.h"
#include "project/settings/project_settings.h"
#include "support/json/json_reader.h"
#include "support/json/json_text.h"

namespace klu::packs {

namespace {

// Reads the pack links from a project's settings and brings the project's files in line with them.
// readPackLinks parses and filters the entries, copyPackFiles first fills missing folders and then
// removes files of unlinked packs, and splitPackPath uses the same links to tell which pack a path
// belongs to. Folders have no record of their own: one is present when some file path starts with
// its name and a slash. The links are parsed again on each call, so a settings change counts from
// the next one.
bool folderPresent(const game::Session& session, const std::string& prefix) {
  // The paths are sorted, so if any starts with the prefix, the first one not less than it does.
  // The prefix's closing slash keeps "art/" from matching "art2/a.png".
  auto first = session.files().lower_bound(prefix);
  return first != session.files().end() && first->first.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

bool readPackLinks(const game::Session& session, std::vector<PackLink>& links) {
  links.clear();
  const std::vector<uint8_t>* settings = session.fileBytes(kSettingsFileName);
  if (!settings || settings->empty()) return false;
  JsonValue root;
  if (!parseJsonWhole(reinterpret_cast<const char*>(settings->data()), settings->size(), root) ||
      root.type != JsonValue::kObject)
    return false;
  const JsonValue* packs = jsonMember(root, "packs");
  // Readable settings without a "packs" array count as linking nothing, so copyPackFiles then
  // treats every registered pack as unlinked.
  if (!packs || packs->type != JsonValue::kArray) return true;
  for (const JsonValue& entry : packs->items) {
    PackLink link;
    link.id = jsonString(entry, "id", "");
    if (link.id.empty()) continue;
    link.folder = jsonString(entry, "alias", "");
    if (link.folder.empty()) link.folder = link.id;
    // Both name folders of the project; the settings come from anyone.
    if (!isSafePackId(link.id) || !isSafePackId(link.folder)) continue;
    links.push_back(std::move(link));
  }
  return true;
}

std::string projectEntryJson(const Pack& pack) {
  JsonValue entry = JsonValue::makeObject();
  entry["id"] = JsonValue(pack.id);
  entry["title"] = JsonValue(pack.title);
  entry["version"] = JsonValue(pack.version);
  entry["revision"] = JsonValue(double(pack.revision));
  return toJsonText(entry);
}

int copyPackFiles(game::Session& session) {
  std::vector<PackLink> links;
  const bool readable = readPackLinks(session, links);
  int count = 0;
  for (const PackLink& link : links) {
    const Pack* pack = findPack(link.id);
    // A link to an unknown or not installed pack adds nothing, but it still counts as linked in
    // the removal pass below.
    if (!pack || !pack->installed) continue;
    const std::string prefix = link.folder + "/";
    // A present folder is the person's to keep as it is.
    if (folderPresent(session, prefix)) continue;
    for (const PackFile& file : pack->files) {
      session.putFile(prefix + file.name, file.bytes);
      ++count;
    }
  }
  if (!readable) return count;
  std::set<std::string> linked;
  for (const PackLink& link : links) {
    // Both names are kept from removal. With id "trees" and alias "woods", a registered pack whose
    // own id is "woods" must not have its files taken out of the folder this link uses.
    linked.insert(link.id);
    linked.insert(link.folder);
  }
  for (const Pack& pack : registry().packs) {
    if (linked.count(pack.id) || !isSafePackId(pack.id)) continue;
    // Only the pack's own files go: a folder that merely has the pack's
    // name may hold the person's work.
    const std::string prefix = pack.id + "/";
    for (const PackFile& file : pack.files) {
      const std::string path = prefix + file.name;
      // Files the project does not hold are passed over, so the count covers real removals only.
      if (!session.fileBytes(path)) continue;
      session.putFile(path, nullptr, 0);
      ++count;
    }
  }
  return count;
}

}  // namespace klu::packs

namespace klu::game {

bool Session::splitPackPath(const std::string& path, std::string* packId, std::string* folder) const {
  if (path.empty() || path.front() == '/') return false;
  const size_t slash = path.find('/');
  // Exactly one slash is accepted: "trees/oak.png" goes on, while "oak.png" and
  // "trees/old/oak.png" do not.
  if (slash == std::string::npos || path.find('/', slash + 1) != std::string::npos) return false;
  const std::string name = path.substr(0, slash);
  std::vector<packs::PackLink> links;
  // The result can be ignored because a failed read leaves no links, and the search then ends in
  // false.
  packs::readPackLinks(*this, links);
  for (const packs::PackLink& link : links) {
    // The match is on the folder, which may be an alias; if two links share one, the first in the
    // settings wins.
    if (link.folder != name) continue;
    if (packId) *packId = link.id;
    if (folder) *folder = name;
    return true;
  }
  return false;
}

}  // namespace klu::game
