// Each record field comes from its counterpart in the server: a refused call's
// line is muted, a line that made or extended a journal entry is marked, an
// entry recorded on the person's behalf is the person's revert. Calls that
// repeat the line before them (an app polling list_changes) fold into it
// with their count.
#include "ui/mcp/assistant_records.h"

namespace klu::mcp {
namespace {

bool sameLine(const ActivityLine& a, const ActivityLine& b) {
  return a.text == b.text && a.refused == b.refused && a.change == b.change;
}

std::string withCount(const std::string& text, unsigned count) {
  return count > 1 ? text + " \u00D7" + std::to_string(count) : text;
}

}  // namespace

AssistantApp assistantApp(const Server& server, uint32_t id, const std::string& state) {
  AssistantApp app;
  app.id = id;
  app.clientId = server.clientName;
  app.state = state;
  const std::vector<ActivityLine>& lines = server.activity;
  for (size_t i = 0; i < lines.size();) {
    size_t end = i + 1;
    while (end < lines.size() && sameLine(lines[end], lines[i])) ++end;
    AssistantStep step;
    step.text = withCount(lines[i].text, unsigned(end - i));
    step.muted = lines[i].refused ? 1 : 0;
    step.marked = lines[i].change != 0 ? 1 : 0;
    app.steps.push_back(std::move(step));
    i = end;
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
