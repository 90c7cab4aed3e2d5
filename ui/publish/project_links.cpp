// 7-day links made without an account: the open project's upload prepared,
// sent as POST /links when the account client has nothing to send, its
// answer kept among the share record's links, and the state of the open
// project's link as the Publish sheet shows it.
#include <algorithm>

#include "project/session/session.h"
#include "support/json/json_reader.h"
#include "support/json/json_value.h"
#include "ui/account/account_text.h"
#include "ui/account/age_signals.h"
#include "ui/publish/publish_client.h"

namespace klu::publish {
namespace {

constexpr size_t kMaxLinks = 32;

// Links are for people who are not signed in (or in the middle of signing in).
bool linkGate() {
  const PublishClient& s = state();
  return s.account && s.account->status != kAccountRestoring && s.account->status != kAccountSignedIn &&
         !age_blocked();
}

}  // namespace

bool linkRequestInFlight() { return state().linkInFlight; }

AccountRequest* nextLinkRequest(AccountClient* account) {
  PublishClient& s = state();
  if (!s.account || s.account != account || !s.linkWanted || s.linkInFlight || account->inFlight) return nullptr;
  s.linkWanted = false;
  account_request_begin(account, &s.linkRequest, "POST", "/links");
  if (s.linkRequest.headerCount < kAccountMaxHeaders) {
    AccountHeader& h = s.linkRequest.headers[s.linkRequest.headerCount++];
    account_text_copy(h.name, sizeof h.name, "Content-Type");
    account_text_copy(h.value, sizeof h.value, s.linkUpload.contentType.c_str());
  }
  s.linkRequestId = s.linkRequest.id;
  s.linkInFlight = true;
  return &s.linkRequest;
}

bool onLinkAnswer(int requestId, int status, const char* body, int length) {
  PublishClient& s = state();
  if (!s.linkInFlight || requestId != s.linkRequestId) return false;
  s.linkInFlight = false;
  s.linkRequestId = 0;
  s.linkUpload.clear();
  const size_t size = body && length > 0 ? size_t(length) : 0;
  if (status < 200 || status > 299) {
    s.linkError = answerErrorCode(status, account_json_parse(body ? body : "", unsigned(size)));
  } else {
    JsonValue root;
    const JsonValue* url = nullptr;
    if (size && parseJsonWhole(body, size, root) && root.type == JsonValue::kObject) url = jsonMember(root, "url");
    if (url && url->type == JsonValue::kString && !url->text.empty()) {
      ShareLink link;
      link.project = s.linkProjectId;
      link.url = url->text;
      link.expiresAt = jsonString(root, "expires_at", "");
      link.expires = parseTimestamp(link.expiresAt.c_str());
      s.links.erase(std::remove_if(s.links.begin(), s.links.end(),
                                   [&](const ShareLink& l) { return l.project == link.project; }),
                    s.links.end());
      s.links.insert(s.links.begin(), std::move(link));
      if (s.links.size() > kMaxLinks) s.links.resize(kMaxLinks);
      s.linkError.clear();
      s.recordDirty = true;
      ++s.recordChanges;
    } else {
      s.linkError = "refused";
    }
  }
  ++s.revision;
  return true;
}

bool makeLink(klu::game::Session* session) {
  PublishClient& s = state();
  if (!linkGate() || !session || s.linkWanted || s.linkInFlight) return false;
  s.linkProjectId = projectIdOf(session);
  s.linkError.clear();
  ++s.revision;
  if (s.linkProjectId.empty()) {
    s.linkError = "project_invalid";
    return false;
  }
  const std::vector<uint8_t>* package = session->files().empty() ? nullptr : &session->archive();
  if (!package || package->empty() || package->size() > kMaxPackage) {
    s.linkError = package && package->size() > kMaxPackage ? "too_large" : "project_invalid";
    return false;
  }
  std::string boundary;
  s.linkUpload.body = multipartBody({{"runtime_version", kRuntimeVersion}}, package->data(),
                                    uint32_t(package->size()), boundary);
  s.linkUpload.contentType = "multipart/form-data; boundary=" + boundary;
  s.linkWanted = true;
  return true;
}

int linkState(klu::game::Session* session, int64_t now, const ShareLink** out) {
  if (out) *out = nullptr;
  if (!linkGate()) return 0;
  const PublishClient& s = state();
  const std::string id = session ? projectIdOf(session) : "";
  // A press on a project without an identifier fails at once: say so, or the press seems to do nothing.
  if (id.empty()) return session && !s.linkError.empty() && s.linkProjectId.empty() ? 5 : 1;
  if ((s.linkWanted || s.linkInFlight) && s.linkProjectId == id) return 2;
  if (!s.linkError.empty() && s.linkProjectId == id) return 5;
  for (const ShareLink& link : s.links) {
    if (link.project != id) continue;
    if (out) *out = &link;
    return link.expires != 0 && link.expires <= now ? 4 : 3;
  }
  return 1;
}

const char* linkMessage() { return state().linkError.c_str(); }

}  // namespace klu::publish
