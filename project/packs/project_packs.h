// Packs linked into a project: the "packs" entry that links a pack, the pass
// that puts the files of linked packs into their folders and takes the files
// of unlinked packs out, and the links as the settings list them.
#pragma once

#include <string>
#include <vector>

#include "project/packs/pack_records.h"

namespace klu::game {
class Session;
}

namespace klu::packs {

// One link: the pack's id and the project folder its files live in (the
// entry's alias, else the id).
struct PackLink {
  std::string id;
  std::string folder;
};

// The links of the session's settings, in order; entries whose id or
// folder is not a safe pack name link nothing. False when the settings file
// is absent, empty or unreadable (then `links` is empty).
bool readPackLinks(const game::Session& session, std::vector<PackLink>& links);
// The compact "packs" entry that links the pack: id, title, version, revision.
std::string projectEntryJson(const Pack& pack);
// Fills the folders of linked, installed packs that are not present yet and
// removes the files of registered packs the project does not link; the
// number of files put plus removed. Without readable settings nothing is
// taken out: an unreadable file must not empty every pack folder.
int copyPackFiles(game::Session& session);

}  // namespace klu::packs
