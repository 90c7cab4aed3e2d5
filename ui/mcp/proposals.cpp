// Ask Before Changing: while it is in force the app's writes go into a
// private copy of the project and gather in one waiting proposal; the copy
// follows the person's own edits to every file the proposal did not touch.
#include "project/session/clock.h"
#include "project/session/session.h"
#include "ui/mcp/change_journal.h"
#include "ui/mcp/mcp_server.h"
#include "ui/mcp/tool_support.h"

namespace klu::mcp {

namespace {

// Only the newest proposal can be waiting (state 0), because recordProposal adds another only once
// the last is accepted (1) or rejected (2). The pointer goes into the vector, so it must not be
// kept across a push_back.
const Proposal* waiting(const std::vector<Proposal>& proposals) {
  return !proposals.empty() && proposals.back().state == 0 ? &proposals.back() : nullptr;
}

}  // namespace

// The first call copies the whole project. Later calls bring the same copy up to date, so it has
// to be asked for again before each use.
game::Session* Server::proposalSession() {
  if (!session) return nullptr;
  if (!proposalCopy) {
    proposalCopy = std::make_unique<game::Session>();
    for (const std::string& path : session->filePaths()) proposalCopy->putFile(path, *session->fileBytes(path));
    proposalCopy->markSilent();
    session->shareFileReaderWith(*proposalCopy);
    return proposalCopy.get();
  }
  const Proposal* open = waiting(proposals);
  for (const std::string& path : session->filePaths()) {
    // Files the waiting proposal touched keep their proposed bytes. Once it is decided nothing is
    // held back, so after a rejection the next call puts the person's bytes over the rejected
    // ones.
    if (open && open->before.count(path)) continue;
    const std::vector<uint8_t>* mine = session->fileBytes(path);
    const std::vector<uint8_t>* copy = proposalCopy->fileBytes(path);
    if (!copy || *copy != *mine) proposalCopy->putFile(path, *mine);
  }
  const std::vector<std::string> copyPaths = proposalCopy->filePaths();
  for (const std::string& path : copyPaths) {
    if ((open && open->before.count(path)) || hasFile(*session, path)) continue;
    proposalCopy->putFile(path, nullptr, 0);
  }
  return proposalCopy.get();
}

// Gives the first file, in name order, whose presence or bytes differ from what was noted. A file
// the proposal creates was noted as absent, so it turns stale as soon as the person has one of
// that name.
std::string Server::staleFile(const Proposal& proposal) const {
  if (!session) return {};
  for (const auto& [name, before] : proposal.before) {
    const std::vector<uint8_t>* now = session->fileBytes(name);
    if (!now && !before.existed) continue;
    if (!now || !before.existed || std::string(now->begin(), now->end()) != before.bytes) return name;
  }
  return {};
}

bool Server::decideProposal(uint32_t number, bool accept, std::string* reason) {
  Proposal* open = proposals.empty() || proposals.back().state != 0 ? nullptr : &proposals.back();
  if (!session || !open || open->number != number) {
    *reason = "proposal " + std::to_string(number) + " isn't waiting";
    return false;
  }
  if (!accept) {
    open->state = 2;
    return true;
  }
  const std::string stale = staleFile(*open);
  if (!stale.empty()) {
    *reason = stale + " changed since: the proposal can only be rejected";
    return false;
  }
  // The person's files are as the proposal found them, so its changes apply to them in order; each
  // asset is found again by its name in the person's registry.
  game::AssetChangeList changes = open->changes;
  for (game::AssetChange& change : changes) {
    if (change.kind == game::kRemoveFile || change.kind == game::kRenameFile || change.kind == game::kReplaceFile)
      change.id.clear();
  }
  // The flag is up for this one call and comes down before the result is tested, so the failure
  // return leaves it down too.
  startNewEntry_ = true;
  const bool applied = recordChanges(session, changes, 0, false);
  startNewEntry_ = false;
  if (!applied) {
    *reason = "the change couldn't be applied";
    return false;
  }
  // Set only after the changes went in: a failed apply leaves the proposal waiting.
  open->state = 1;
  open->change = journal.back().number;
  return true;
}

// Has to run before the changes reach the copy, since it reads the old bytes from there. The first
// note of a file wins.
void Server::noteBefore(const game::AssetChangeList& changes, std::map<std::string, FileBefore>& noted) {
  const Proposal* open = waiting(proposals);
  for (const std::string& file : changedFiles(changes)) {
    if ((open && open->before.count(file)) || noted.count(file)) continue;
    FileBefore before;
    before.existed = hasFile(*proposalCopy, file);
    before.bytes = fileText(*proposalCopy, file);
    noted.emplace(file, std::move(before));
  }
}

void Server::recordProposal(game::AssetChangeList& changes, std::map<std::string, FileBefore>& noted) {
  if (!waiting(proposals)) {
    Proposal proposal;
    proposal.number = uint32_t(proposals.size() + 1);
    proposals.push_back(std::move(proposal));
  }
  Proposal& open = proposals.back();
  // emplace keeps an earlier note, so `before` still describes the file ahead of the proposal's
  // first change to it.
  for (auto& [file, before] : noted) open.before.emplace(file, std::move(before));
  addToTitle(open.title, changes);
  for (game::AssetChange& change : changes) open.changes.push_back(std::move(change));
  open.time = clockSeconds();
  proposalChanged = true;
}

}  // namespace klu::mcp
