// Each record field comes from its counterpart in the server: a refused call's
// line is muted, a line that made or extended a journal entry is marked, an
// entry recorded on the person's behalf is the person's revert.
#include "ui/mcp/assistant_records.h"

namespace klu::mcp {

AssistantApp assistantApp(const Server& server, uint32_t id, const std::string& state) {
  AssistantApp app;
  app.id = id;
  app.clientId = server.clientName;
  app.state = state;
  for (const ActivityLine& line : server.activity) {
    AssistantStep step;
    step.text = line.text;
    step.muted = line.refused ? 1 : 0;
    step.marked = line.change != 0 ? 1 : 0;
    app.steps.push_back(std::move(step));
  }
  for (const ChangeEntry& entry : server.journal) {
    AssistantChange change;
    change.number = entry.number;
    change.description = entry.title;
    change.time = entry.time;
    change.reverted = entry.reverted ? 1 : 0;
    change.personsRevert = entry.byPerson ? 1 : 0;
    change.takenBack = entry.reverts;
    app.changes.push_back(std::move(change));
  }
  for (const Proposal& proposal : server.proposals) {
    AssistantProposal shown;
    shown.number = proposal.number;
    shown.summary = proposal.title;
    shown.state = proposal.state == 0 ? "waiting" : proposal.state == 1 ? "accepted" : "rejected";
    shown.time = proposal.time;
    shown.stale = proposal.state == 0 && !server.staleFile(proposal).empty() ? 1 : 0;
    app.proposals.push_back(std::move(shown));
  }
  return app;
}

}  // namespace klu::mcp

namespace klu {

bool operator==(const AssistantStep& a, const AssistantStep& b) {
  return a.text == b.text && a.muted == b.muted && a.marked == b.marked;
}

bool operator==(const AssistantChange& a, const AssistantChange& b) {
  return a.number == b.number && a.description == b.description && a.time == b.time && a.reverted == b.reverted &&
         a.personsRevert == b.personsRevert && a.takenBack == b.takenBack;
}

bool operator==(const AssistantProposal& a, const AssistantProposal& b) {
  return a.number == b.number && a.summary == b.summary && a.state == b.state && a.time == b.time && a.stale == b.stale;
}

bool operator==(const AssistantApp& a, const AssistantApp& b) {
  return a.id == b.id && a.clientId == b.clientId && a.state == b.state && a.steps == b.steps &&
         a.changes == b.changes && a.proposals == b.proposals;
}

}  // namespace klu
