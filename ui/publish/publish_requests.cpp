// The publishing client's jobs: the gate every job passes, queueing, the
// requests it builds when the account client asks (the uploads' bodies go
// to the shell by pointer), the answers it applies, and its place among the
// account client's extensions.
#include <cstring>
#include <memory>

#include "support/json/json_reader.h"
#include "support/json/json_value.h"
#include "ui/account/account_text.h"
#include "ui/account/age_signals.h"
#include "ui/publish/publish_client.h"

namespace klu::publish {
namespace {

// Job kinds double as bit positions in pending, so kind 3 is the mask 8 and a kind has to stay
// below 32.
constexpr uint32_t bit(uint8_t kind) { return 1u << kind; }

// The client is made on first use. resetAll swaps in a new object, so a reference taken from
// state() before that call must not be used after it.
std::unique_ptr<PublishClient>& holder() {
  static std::unique_ptr<PublishClient> client = std::make_unique<PublishClient>();
  return client;
}

// The account pointer is tested first because nothing has set it until attach runs.
bool signedIn() {
  const PublishClient& s = state();
  return s.account && s.account->status == kAccountSignedIn && !age_blocked();
}

// Signed in, not age-blocked, and no job but a list refresh waiting.
bool gateOpen() {
  const PublishClient& s = state();
  // The job field stays set from queueing until the answer, while its pending bit goes as soon as
  // the request is built. Testing job is therefore what holds back a second job while the first is
  // in flight.
  return signedIn() && s.job == kJobNone && (s.pending & ~bit(kJobList)) == 0;
}

// The pointer goes straight into the publications list, so it holds only until that list changes;
// null means the id isn't listed.
const Publication* findPublication(const char* id) {
  for (const Publication& p : state().publications)
    if (p.id == id) return &p;
  return nullptr;
}

// Fills the single job slot and sends nothing: the bit waits until the account client calls
// buildRequest. Callers pass gateOpen first, because the ids stored here are read again when the
// path is built and when the answer arrives, and a second job would overwrite them.
void queueRequest(uint8_t kind, const std::string& projectId, const std::string& publicationId) {
  PublishClient& s = state();
  s.jobProjectId = projectId;
  s.jobPublicationId = publicationId;
  s.pending |= bit(kind);
  s.job = kind;
  ++s.revision;
}

std::string publicationPath(const char* suffix) {
  char path[256] = "/publications/";
  // The id is escaped but the suffix is not, since its slash is part of the path: id p1 with
  // "/withdraw" gives /publications/p1/withdraw.
  account_url_escape_append(path, sizeof path, state().jobPublicationId.c_str());
  account_text_append(path, sizeof path, suffix);
  return path;
}

// After every answer to a job: nothing of it is kept.
void endJob() {
  PublishClient& s = state();
  // A list refresh survives the job's end, whether requestList asked for it meanwhile or the
  // answer just handled did.
  s.pending &= bit(kJobList);
  s.job = kJobNone;
  // With the id back at zero, uploadBody stops matching this job before its form is cleared.
  s.requestId = 0;
  s.upload.clear();
  s.detailsJson.clear();
}

const Publication* publicationOfProject(const std::string& projectId) {
  for (const Publication& p : state().publications)
    if (p.project_id == projectId) return &p;
  return nullptr;
}

void addContentType(AccountRequest* r, const std::string& type) {
  if (r->headerCount >= kAccountMaxHeaders) return;
  AccountHeader& h = r->headers[r->headerCount++];
  account_text_copy(h.name, sizeof h.name, "Content-Type");
  account_text_copy(h.value, sizeof h.value, type.c_str());
}

// Builds at most one request a call, trying the kinds in a fixed order with the list last. Only
// the bit is used up here; job, ids and upload stay in place, so requeue can have the same request
// built again by setting the bit.
bool buildRequest(void*, AccountClient* account, AccountRequest* request, uint8_t* kind) {
  PublishClient& s = state();
  auto take = [&](uint8_t k) {
    if (!(s.pending & bit(k))) return false;
    s.pending &= ~bit(k);
    *kind = k;
    return true;
  };
  if (take(kJobCreate) || take(kJobUpdate)) {
    if (*kind == kJobCreate)
      account_request_begin(account, request, "POST", "/publications");
    else
      account_request_begin(account, request, "PUT", publicationPath("").c_str());
    // The content type carries the boundary that multipartBody chose, without which the service
    // couldn't split the form.
    addContentType(request, s.upload.contentType);
    // The shell later asks uploadBody for the body by this id, so it is noted once
    // account_request_begin has filled the request.
    s.requestId = request->id;
    return true;
  }
  if (take(kJobPatch)) {
    account_request_begin(account, request, "PATCH", publicationPath("").c_str());
    account_request_json_body(request, s.detailsJson.c_str());
    return true;
  }
  if (take(kJobWithdraw)) {
    account_request_begin(account, request, "POST", publicationPath("/withdraw").c_str());
    return true;
  }
  if (take(kJobReview)) {
    account_request_begin(account, request, "POST", publicationPath("/review").c_str());
    return true;
  }
  // Polling goes on only while some listed publication is still pending; those taken down or
  // withdrawn don't count, or they could keep it running for nothing.
  const bool poll = s.listLoaded && account->now >= s.nextPoll && [&] {
    for (const Publication& p : s.publications)
      if (p.pending && p.state != "taken_down" && p.state != "withdrawn") return true;
    return false;
  }();
  // A refresh that was asked for goes out without waiting for nextPoll. A poll needs both its time
  // and an empty pending set, so it gives way to waiting jobs.
  if (take(kJobList) || (s.pending == 0 && poll)) {
    *kind = kJobList;
    account_request_begin(account, request, "GET", "/me/publications");
    // Every list request moves the next poll: sent at 10, it lets none go before 13.
    s.nextPoll = account->now + 3;
    return true;
  }
  return false;
}

// Applies one answer. List answers leave early, without endJob, because a refresh can be answered
// while a job is still waiting in the slot.
void onAnswer(void*, AccountClient* account, uint8_t kind, int status, AccountJson root, const char*) {
  PublishClient& s = state();
  JsonValue body;
  // applyList and mergePublication read a JsonValue, so the body is parsed again here; the error
  // code is still read from root.
  const bool parsed = root.begin && klu::parseJsonWhole(root.begin, size_t(root.end - root.begin), body);
  const bool object = parsed && body.type == JsonValue::kObject;
  const bool ok = status >= 200 && status <= 299;
  ++s.revision;
  if (kind == kJobList) {
    // A failed or unreadable list answer leaves the known publications as they were.
    if (ok && object) applyList(body);
    return;
  }
  const std::string code = answerErrorCode(status, root);
  if (kind == kJobCreate && status == 409 && code == "already_published") {
    // The project was published from elsewhere: the same package replaces that publication.
    char id[256] = "";
    account_json_string(account_json_member(account_json_member(account_json_member(root, "error"), "details"), "id"),
                        id, sizeof id);
    // With id p7 in the error's details, the create becomes an update and buildRequest next sends
    // PUT /publications/p7. The return skips endJob, which would clear the upload that is about to
    // be sent again. Without an id, the code is reported like other failures.
    if (id[0]) {
      s.jobPublicationId = id;
      s.job = kJobUpdate;
      s.requestId = 0;
      s.pending |= bit(kJobUpdate) | bit(kJobList);
      return;
    }
  }
  // A review's outcome goes into the publication's status, not into errorCode: 2 once asked, 3
  // with the code when it failed. An already open review counts as asked.
  if (kind == kJobReview) {
    if (ok) {
      setPublicationStatus(s.jobPublicationId, 2, "");
    } else if (code == "not_taken_down") {
      // The publication is no longer taken down, so its review status is dropped and the list
      // fetched again to show its present state.
      s.statuses.erase(s.jobPublicationId);
      syncStatuses();
      ++s.revision;
      s.pending |= bit(kJobList);
    } else if (code == "review_open") {
      setPublicationStatus(s.jobPublicationId, 2, "");
    } else {
      setPublicationStatus(s.jobPublicationId, 3, code);
    }
  } else if (!ok) {
    s.errorCode = code;
    // The project is kept with the code, so currentPublication shows the error only for the
    // project it belongs to.
    s.errorProjectId = s.jobProjectId;
  } else if (kind == kJobCreate || kind == kJobUpdate) {
    // keepPublishedPage moves the snapshot out of the upload, so it has to run before endJob
    // clears that upload.
    if (const Publication* p = object ? mergePublication(body) : nullptr) keepPublishedPage(p->id);
    s.nextPoll = account->now + 3;
  } else if (kind == kJobPatch) {
    if (object) mergePublication(body);
    s.nextPoll = account->now + 3;
  } else if (kind == kJobWithdraw) {
    // A withdrawal's answer isn't merged; the new state comes with the list, whose bit endJob
    // leaves set.
    s.pending |= bit(kJobList);
  }
  endJob();
}

// The upload's old request id is dropped, so uploadBody serves the form again only under the id of
// the rebuilt request.
void requeue(void*, uint8_t kind) {
  state().pending |= bit(kind);
  if (kind == kJobCreate || kind == kJobUpdate) state().requestId = 0;
}

// What the account's publications were known as: gone with a new session.
void forgetPublications(PublishClient& s) {
  s.publications.clear();
  s.statuses.clear();
  s.listLoaded = false;
  s.cap = s.counted = -1;
  s.pending = 0;
  s.job = kJobNone;
  s.requestId = 0;
  s.upload.clear();
  s.detailsJson.clear();
  s.errorCode.clear();
  s.errorProjectId.clear();
}

// Unlike attach, this also drops the published pages. The record is marked dirty only if there
// were some, so an empty one causes no needless write.
void resetJobs(void*) {
  PublishClient& s = state();
  forgetPublications(s);
  if (!s.pages.empty()) {
    s.pages.clear();
    s.recordDirty = true;
    ++s.recordChanges;
  }
  ++s.revision;
}

}  // namespace

PublishClient& state() { return *holder(); }

void attach(AccountClient* account) {
  PublishClient& s = state();
  s.account = account;
  // The callbacks ignore the context pointer and call state() themselves, so they reach the
  // present client even after resetAll has replaced it.
  account_client_add_extension(account, {&s, buildRequest, onAnswer, requeue, resetJobs});
  forgetPublications(s);
  s.linkWanted = s.linkInFlight = false;
  s.linkRequestId = 0;
  s.linkUpload.clear();
  s.linkError.clear();
  ++s.revision;
}

void resetAll() {
  // Both counters are copied out before the old client is destroyed and then carried on: revision
  // 7 becomes 8. Starting afresh could repeat a number a watcher has already seen and hide the
  // change.
  const uint32_t revision = state().revision, changes = state().recordChanges;
  holder() = std::make_unique<PublishClient>();
  state().revision = revision + 1;
  state().recordChanges = changes + 1;
}

// Ends a job that is waiting out a retry delay after a failure, in keeping with the message that
// nothing is sent later. A request in flight is left to its own answer, and a waiting list refresh
// alone isn't a reason to act.
void failWhileOffline(AccountClient* account, double now) {
  PublishClient& s = state();
  if ((s.pending & ~bit(kJobList)) == 0 || account->inFlight || account->status != kAccountSignedIn ||
      account->failureCount == 0 || now >= account->retryAt)
    return;
  if (s.pending & bit(kJobReview)) {
    setPublicationStatus(s.jobPublicationId, 3, "offline");
  } else {
    s.errorCode = "offline";
    s.errorProjectId = s.jobProjectId;
    ++s.revision;
  }
  endJob();
}

const std::vector<Publication>& publications() {
  // The function returns a reference, so being signed out needs an empty list that outlives the
  // call.
  static const std::vector<Publication> kNone;
  return signedIn() ? state().publications : kNone;
}

bool hasList() { return signedIn() && state().listLoaded; }

// May be called while a job runs, since the list bit doesn't occupy the job slot.
bool requestList() {
  if (!signedIn()) return false;
  state().pending |= bit(kJobList);
  return true;
}

bool busy() { return state().job != kJobNone; }

const char* lastMessage() { return state().errorCode.c_str(); }

// The old error is cleared only once the gate is open, so a refused call leaves the running job's
// state alone. On project_invalid the error's project stays empty, which matches the empty id
// currentPublication reads from the same project.
bool canPublish(klu::game::Session* session, std::string& projectId) {
  if (!gateOpen() || !session) return false;
  PublishClient& s = state();
  projectId = projectIdOf(session);
  s.errorCode.clear();
  s.errorProjectId.clear();
  if (projectId.empty()) {
    s.errorCode = "project_invalid";
    ++s.revision;
    return false;
  }
  return true;
}

// Whether to create or update depends on the list as known here; if it is out of date, the
// already_published answer turns the create into an update.
bool publishProject(klu::game::Session* session, const PublishDetails* details) {
  std::string projectId;
  if (!canPublish(session, projectId)) return false;
  const Publication* found = publicationOfProject(projectId);
  const std::string publicationId = found ? found->id : "";
  // The upload comes before queueing: if it fails, the error is set and the job slot remains free.
  if (!prepareUpload(session, details, projectId)) return false;
  queueRequest(found ? kJobUpdate : kJobCreate, projectId, publicationId);
  return true;
}

bool updatePublication(klu::game::Session* session, const PublishDetails* details) {
  std::string projectId;
  if (!canPublish(session, projectId)) return false;
  const Publication* found = publicationOfProject(projectId);
  // Both refusals return false with no error code set.
  if (!found || found->state == "taken_down") return false;
  const std::string publicationId = found->id;
  if (!prepareUpload(session, details, projectId)) return false;
  queueRequest(kJobUpdate, projectId, publicationId);
  return true;
}

// Id 0 stands for no request and matches nothing. The pointer looks into the form itself, so it is
// good only until that form is cleared or filled again; on false the outputs are untouched.
bool uploadBody(int requestId, const uint8_t** data, uint32_t* length) {
  const PublishClient& s = state();
  const UploadForm* form = nullptr;
  if (requestId != 0 && requestId == s.requestId)
    form = &s.upload;
  else if (requestId != 0 && s.linkInFlight && requestId == s.linkRequestId)
    form = &s.linkUpload;
  if (!form) return false;
  *data = form->body.data();
  *length = uint32_t(form->body.size());
  return true;
}

bool patchDetails(const char* publicationId, const PublishDetails& d) {
  if (!gateOpen() || !publicationId || !publicationId[0]) return false;
  PublishClient& s = state();
  const Publication* found = findPublication(publicationId);
  if (found && found->state == "taken_down") return false;
  // An id missing from the list is still sent, but its errors then belong to no project.
  const std::string projectId = found ? found->project_id : "";
  s.errorCode.clear();
  s.errorProjectId.clear();
  char text[kAccountBodySize];
  AccountJsonWriter w;
  account_json_writer_init(&w, text, sizeof text);
  account_json_begin_object(&w);
  auto textMember = [&](const char* key, const std::string& value) {
    // An empty text is left out of the JSON, so it can't be used to blank a field.
    if (value.empty()) return;
    account_json_key(&w, key);
    account_json_write_string(&w, value.c_str());
  };
  // Flags have three values: negative is left out, 0 is false, the rest true. With title Maze,
  // showCode 0 and nothing else given, the body is {"title":"Maze","show_code":false}.
  auto flag = [&](const char* key, int value) {
    if (value < 0) return;
    account_json_key(&w, key);
    account_json_write_bool(&w, value != 0);
  };
  textMember("title", d.title);
  textMember("description", d.description);
  textMember("visibility", d.visibility);
  flag("show_code", d.showCode);
  flag("allow_open", d.allowOpen);
  textMember("cover", d.cover);
  textMember("author", d.author);
  account_json_end_object(&w);
  // A body that outgrew the buffer is cut short, so it is refused before anything is queued.
  if (w.overflow) {
    s.errorCode = "too_long";
    s.errorProjectId = projectId;
    ++s.revision;
    return false;
  }
  // The text is copied into the client because the buffer ends with this call and the request is
  // built later.
  s.detailsJson = text;
  queueRequest(kJobPatch, projectId, publicationId);
  return true;
}

bool withdraw(const char* publicationId) {
  if (!gateOpen() || !publicationId || !publicationId[0]) return false;
  const Publication* found = findPublication(publicationId);
  if (found && found->state == "taken_down") return false;
  state().errorCode.clear();
  state().errorProjectId.clear();
  queueRequest(kJobWithdraw, found ? found->project_id : "", publicationId);
  return true;
}

bool requestReview(const char* publicationId) {
  if (!gateOpen() || !publicationId || !publicationId[0]) return false;
  const Publication* found = findPublication(publicationId);
  // Status 3, a failed request, passes this test so the person can try again; 1 and 2 mean one is
  // being asked or has been.
  if (!found || found->state != "taken_down" || found->reviewStatus == 1 || found->reviewStatus == 2) return false;
  queueRequest(kJobReview, found->project_id, publicationId);
  setPublicationStatus(publicationId, 1, "");
  return true;
}

void setPublicationStatus(const std::string& publicationId, int status, const std::string& code) {
  PublishClient& s = state();
  // Status 0 removes the entry instead of storing it.
  if (status != 0)
    s.statuses[publicationId] = {status, code};
  else
    s.statuses.erase(publicationId);
  syncStatuses();
  ++s.revision;
}

uint32_t changeCount() { return state().revision; }

// The service's own code wins over one derived from the status: a 404 carrying taken_down gives
// taken_down, a bare 404 gives not_found. With no code, 418 becomes refused and 503 unavailable.
std::string answerErrorCode(int status, AccountJson root) {
  if (status >= 200 && status <= 299) return "";
  if (status == 0) return "offline";
  char code[64];
  if (account_json_string(account_json_member(account_json_member(root, "error"), "code"), code, sizeof code) &&
      code[0])
    return code;
  if (status == 401) return "unauthorized";
  if (status == 404) return "not_found";
  if (status == 413) return "too_large";
  if (status == 429) return "rate_limited";
  return status < 500 ? "refused" : "unavailable";
}

}  // namespace klu::publish

// Reports revision, not recordChanges, which counts changes to the kept record.
int share_record_revision() { return int(klu::publish::changeCount()); }
