// The publishing client: the signed-in account's publications as the
// service last described them, the jobs that change one (its details, its
// withdrawal, a review of a taken-down one), and the share record of what
// this device published. It does no I/O: it is an extension of the account
// client, which asks it for a request when it is idle and hands it the answer.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "ui/account/account_client.h"

struct JsonValue;

namespace klu::publish {

// The extension's sub-kinds; bit 1 << kind in PublishClient::pending.
enum JobKind : uint8_t { kJobNone = 0, kJobList = 1, kJobCreate = 2, kJobUpdate = 3, kJobPatch = 4, kJobWithdraw = 5, kJobReview = 6 };

using StringPairs = std::vector<std::pair<std::string, std::string>>;

// What a caller hands over for a change of details: empty texts and -1 flags are not sent.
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

struct PublishClient {
  AccountClient* account = nullptr;
  uint32_t pending = 0;
  uint8_t job = kJobNone;
  std::string jobProjectId, jobPublicationId;
  std::string detailsJson;
  std::string errorCode, errorProjectId;
  double nextPoll = 0;
  uint32_t revision = 0;

  std::vector<Publication> publications;
  bool listLoaded = false;
  int cap = -1, counted = -1;
  std::map<std::string, PublicationStatus> statuses;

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
bool patchDetails(const char* publicationId, const PublishDetails& details);
bool withdraw(const char* publicationId);
bool requestReview(const char* publicationId);
void setPublicationStatus(const std::string& publicationId, int status, const std::string& code);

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

}  // namespace klu::publish

// The share record: this device's published pages and links, as the text the shell keeps.
const char* share_record_json();
void share_read_record(const char* json);
uint32_t share_record_generation();
// The publishing client's change counter.
int share_record_revision();
