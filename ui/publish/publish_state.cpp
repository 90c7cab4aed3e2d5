// The open project's publication state: its identifier, its publication in
// the account's list, the job running for it, its last error, and the files
// changed since this device published it.
#include "project/origin/origin_record.h"
#include "project/session/session.h"
#include "support/json/json_reader.h"
#include "support/json/json_value.h"
#include "ui/account/age_signals.h"
#include "ui/publish/publish_client.h"

namespace klu::publish {

// Blanks inside the text stay: for " a b " first is 1 and last is 3, so three characters are kept.
// Text of blanks alone gives an empty string.
std::string trimSpaces(std::string&& text) {
  const char* blanks = " \t\r\n";
  const size_t first = text.find_first_not_of(blanks);
  if (first == std::string::npos) return "";
  const size_t last = text.find_last_not_of(blanks);
  return text.substr(first, last - first + 1);
}

// Reads the settings file afresh on each call. A missing file, bad JSON or a root that isn't an
// object all give an empty id, which callers treat as no project.
std::string projectIdOf(klu::game::Session* session) {
  const std::vector<uint8_t>* bytes = session ? session->fileBytes("settings.keltoproj") : nullptr;
  if (!bytes) return "";
  JsonValue root;
  if (!parseJsonWhole(reinterpret_cast<const char*>(bytes->data()), bytes->size(), root) ||
      root.type != JsonValue::kObject)
    return "";
  if (const JsonValue* meta = jsonMember(root, "meta"); meta && meta->type == JsonValue::kObject) {
    const JsonValue* id = jsonMember(*meta, "projectID");
    // A blank identifier is no identifier; it never falls back to the top-level one.
    if (id && id->type == JsonValue::kString && !id->text.empty()) return trimSpaces(std::string(id->text));
  }
  const JsonValue* id = jsonMember(root, "projectID");
  return id && id->type == JsonValue::kString ? trimSpaces(std::string(id->text)) : "";
}

// Builds the answer anew from the client's state and the session, changing neither. Signed out or
// age-blocked, it returns before any error or list entry is read.
ProjectPublication currentPublication(klu::game::Session* session) {
  ProjectPublication out;
  const PublishClient& s = state();
  if (!s.account || s.account->status != kAccountSignedIn || age_blocked() || !session) return out;
  const std::string id = projectIdOf(session);
  if (s.errorProjectId == id) out.error = s.errorCode;
  // A job for another project doesn't make this one busy.
  out.busy = s.job != kJobNone && s.jobProjectId == id;
  const bool creating = s.job == kJobCreate || s.job == kJobUpdate;
  const Publication* found = nullptr;
  // Without this test, a project with no id could match a listed publication whose project_id is
  // empty.
  if (!id.empty())
    for (const Publication& p : s.publications)
      if (p.project_id == id) {
        found = &p;
        break;
      }
  if (!found) {
    // Unlisted projects get 3 while their own create or update runs, otherwise 2 once the list has
    // loaded and 1 before that.
    out.state = creating && out.busy ? 3 : 1 + (s.listLoaded ? 1 : 0);
    out.pending = out.state == 3;
    return out;
  }
  out.found = true;
  out.publication = *found;
  out.state = stateCode(*found);
  out.pending = out.state != 6 && out.state != 7 && found->pending;
  // Only states 4 and 8 are compared with the published files, which spares the others the work of
  // copying every tracked file.
  if (out.state != 4 && out.state != 8) return out;
  for (const PublishedPage& page : s.pages) {
    // A publication with no kept page here leaves the loop without compared being set, so having
    // no changes listed doesn't mean there are none.
    if (page.page != found->id) continue;
    Origin origin;
    origin.present = true;
    origin.files = page.files;
    game::FileMap current;
    for (const auto& [path, bytes] : session->files())
      if (isTrackedFile(path)) current[path] = bytes;
    for (const auto& [name, text] : page.scripts) current[originPath(name)] = std::vector<uint8_t>(text.begin(), text.end());
    for (OriginFileChange& change : compareWithOrigin(origin, current).files)
      if (change.state != OriginFileState::Unchanged) out.changes.push_back(std::move(change));
    out.compared = true;
    // Changes turn 4 into 5; state 8 keeps its number and only carries the list of changes.
    if (out.state == 4 && !out.changes.empty()) out.state = 5;
    break;
  }
  return out;
}

}  // namespace klu::publish
