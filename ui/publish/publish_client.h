// The publishing client: the signed-in account's publications as the
// service last described them, the jobs that publish a project or change a
// publication (its package, its details, its withdrawal, a review of a
// taken-down one), the 7-day links made without an account, and the share
// record of what this device published. It does no I/O: it is an extension
// of the account client, which asks it for a request when it is idle and
// hands it the answer; upload bodies go to the shell by pointer.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "project/origin/origin_comparison.h"
#include "support/program_version.h"
#include "ui/account/account_client.h"

struct JsonValue;

namespace klu::game {
class Session;
}

namespace klu::publish {

// The runtime version a publication or a link is made for.
inline constexpr const char* kRuntimeVersion = kProgramVersion;
// The publishing site's host, named in the Publish sheet and in address previews.
inline constexpr const char* kPublishingHost = "play.kelto.app";
// A well-known game-hosting site a web build can go on.
inline constexpr const char* kGameHostingSite = "itch.io";
// The largest package a publication or a link sends.
inline constexpr uint32_t kMaxPackage = 16u << 20;
// The scripts' text a published page keeps at most.
inline constexpr uint32_t kMaxKeptScripts = 512u << 10;

// The extension's sub-kinds; bit 1 << kind in PublishClient::pending.
enum JobKind : uint8_t { kJobNone = 0, kJobList = 1, kJobCreate = 2, kJobUpdate = 3, kJobPatch = 4, kJobWithdraw = 5, kJobReview = 6 };

using StringPairs = std::vector<std::pair<std::string, std::string>>;

// What a caller hands over for an upload or a change of details: empty texts and -1 flags are not sent.
struct PublishDetails {
  std::string title, description, visibility, cover, author;
  int showCode = -1, allowOpen = -1;
};

// A review the person asked for: 0 none, 1 being sent, 2 open, 3 failed.
struct PublicationStatus {
  int status = 0;
  std::string code;
};

struct Publication {
  std::string id, slug, url, title, description, author, cover;
  std::string visibility = "link";
  bool show_code = true, allow_open = true;
  std::string project_id, revision, runtime_version, state;
  bool pending = false;
  std::string error, takedown_reason;
  bool hidden = false;
  int reviewStatus = 0;
  std::string reviewCode;
  std::string published_at, updated_at, rendered_at;

  // The review's texts (the taken-down page and the account section's sheet).
  const char* reviewText() const;
  const char* reviewErrorText() const;
  // Null when there is no button to show.
  const char* reviewActionLabel() const;
};

// One published project of the share record.
struct PublishedPage {
  std::string page, project;
  StringPairs files, scripts;
  bool scriptsComplete = true;
};

// One 7-day link of the share record.
struct ShareLink {
  std::string project, url, expiresAt;
  int64_t expires = 0;
};

// A multipart upload: its bytes, their content type and what it contains.
struct UploadForm {
  std::vector<uint8_t> body;
  std::string contentType;
  PublishedPage snapshot;
  void clear() {
    body.clear();
    contentType.clear();
    snapshot = PublishedPage{};
  }
};

// The open project's publication state, computed afresh on every call.
struct ProjectPublication {
  // 0 unavailable, 1 list not loaded, 2 not published, 3 being published, 4 published,
  // 5 published and changed since, 6 withdrawn, 7 taken down, 8 failed.
  int state = 0;
  bool found = false;
  Publication publication;
  std::string error;
  bool busy = false, pending = false, compared = false;
  std::vector<OriginFileChange> changes;
};

struct PublishClient {
  AccountClient* account = nullptr;
  uint32_t pending = 0;
  uint8_t job = kJobNone;
  std::string jobProjectId, jobPublicationId;
  std::string detailsJson;
  UploadForm upload;
  int32_t requestId = 0;
  std::string errorCode, errorProjectId;
  double nextPoll = 0;
  uint32_t revision = 0;

  std::vector<Publication> publications;
  bool listLoaded = false;
  int cap = -1, counted = -1;
  std::map<std::string, PublicationStatus> statuses;

  AccountRequest linkRequest{};
  bool linkWanted = false, linkInFlight = false;
  int32_t linkRequestId = 0;
  UploadForm linkUpload;
  std::string linkProjectId, linkError;
  std::vector<PublishedPage> pages;
  std::vector<ShareLink> links;
  std::string recordJson;
  bool recordDirty = true;
  uint32_t recordChanges = 0;
};

PublishClient& state();

// Registers the client as the account client's next extension and clears its jobs and list.
void attach(AccountClient* account);
// Everything re-initialised and detached (the account self-tests' reset).
void resetAll();
// Fails a waiting job with "offline" while the account's refresh backs off.
void failWhileOffline(AccountClient* account, double now);

// The list while signed in and not age-blocked, else an empty list.
const std::vector<Publication>& publications();
bool hasList();
bool requestList();
bool busy();
const char* lastMessage();
// The gate of every publish: signed in, nothing queued, a project with an identifier.
bool canPublish(klu::game::Session* session, std::string& projectId);
// Queues Create, or Update when the project already has a publication.
bool publishProject(klu::game::Session* session, const PublishDetails* details);
// Queues Update of the project's publication; null details send the files only.
bool updatePublication(klu::game::Session* session, const PublishDetails* details);
bool patchDetails(const char* publicationId, const PublishDetails& details);
bool withdraw(const char* publicationId);
bool requestReview(const char* publicationId);
void setPublicationStatus(const std::string& publicationId, int status, const std::string& code);

// The project's "meta"."projectID" (or its top-level "projectID"), trimmed; empty when none.
std::string projectIdOf(klu::game::Session* session);
ProjectPublication currentPublication(klu::game::Session* session);

// The upload of a publication: false (with the publishing error set) when no package fits.
bool prepareUpload(klu::game::Session* session, const PublishDetails* details, const std::string& projectId);
// The multipart body of the fields and the package, with the boundary it chose.
std::vector<uint8_t> multipartBody(const StringPairs& fields, const uint8_t* package, uint32_t size,
                                   std::string& boundary);
// After an accepted upload: its snapshot becomes the published page of that publication.
void keepPublishedPage(const std::string& publicationId);
// The bytes to send as the body of that request (a publication's or a link's upload).
bool uploadBody(int requestId, const uint8_t** data, uint32_t* length);

// 7-day links of the open project, for people without an account.
AccountRequest* nextLinkRequest(AccountClient* account);
bool linkRequestInFlight();
// Takes the answer when it belongs to the link request.
bool onLinkAnswer(int requestId, int status, const char* body, int length);
bool makeLink(klu::game::Session* session);
// 0 not offered, 1 no link, 2 being made, 3 live, 4 ended, 5 failed; the link for 3 and 4.
int linkState(klu::game::Session* session, int64_t now, const ShareLink** out);
const char* linkMessage();

// The state text as a number: "rendering" 3, "withdrawn" 6, "taken_down" 7, "failed" 8, any other 4.
int stateCode(const Publication& p);
void readPublication(Publication& out, const JsonValue& object);
// The answer as one publication, put first in the list; null when it has no id.
const Publication* mergePublication(const JsonValue& answer);
void applyList(const JsonValue& answer);
void syncStatuses();
// The error code of a publishing answer: empty for 200-299.
std::string answerErrorCode(int status, AccountJson root);
// An RFC 3339 time as Unix seconds, 0 when it does not read.
int64_t parseTimestamp(const char* text);
uint32_t changeCount();

// Texts shared by the Publish sheet and the account section.
const char* errorText(const char* code);
const char* reportReasonText(const char* reason);
// A page address without its scheme and its trailing slash.
std::string displayAddress(const std::string& url);
// "{day} {month} {year}" of an RFC 3339 time, empty when it does not read.
std::string dateText(const std::string& time);
// The address a new page will have: the host, a slug of the title, a hyphen and an ellipsis.
std::string addressPreview(const std::string& title);
// The first 200 characters.
std::string clipDescription(const std::string& text);
// Without spaces, tabs, CR and LF at either end.
std::string trimSpaces(std::string&& text);
// A file name, its kind and line counts as the published page lists a change.
std::string changeLine(const OriginFileChange& change);

}  // namespace klu::publish

// The share record: this device's published pages and links, as the text the shell keeps.
const char* share_record_json();
void share_read_record(const char* json);
uint32_t share_record_generation();
// The publishing client's change counter.
int share_record_revision();
