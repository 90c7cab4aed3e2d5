// The upload of a publication or a link: the project's package as the file
// part of a multipart form, laid out byte for byte behind a boundary that
// occurs nowhere in its content, and the snapshot of what was published (a
// digest of every tracked file and the scripts' text) that becomes the
// project's published page once the service accepts it.
#include <algorithm>
#include <cstring>
#include <string_view>

#include "project/origin/origin_record.h"
#include "project/session/session.h"
#include "support/sha256.h"
#include "ui/publish/publish_client.h"

namespace klu::publish {
namespace {

void append(std::vector<uint8_t>& out, std::string_view text) { out.insert(out.end(), text.begin(), text.end()); }

// Field values are searched as well as the package, because a boundary inside either would end its
// part too early. Field names are not searched; prepareUpload's are fixed words.
bool occursIn(std::string_view needle, const uint8_t* package, uint32_t size, const StringPairs& fields) {
  const std::string_view bytes(reinterpret_cast<const char*>(package), size);
  if (bytes.find(needle) != std::string_view::npos) return true;
  return std::any_of(fields.begin(), fields.end(),
                     [&](const auto& f) { return f.second.find(needle) != std::string::npos; });
}

// The boundary comes from the content and a counter, not from chance, so the same package and
// fields give the same body each time. Twelve digest bytes make 24 hex digits, 30 characters with
// the prefix.
std::string candidate(const uint8_t* package, uint32_t size, uint32_t n) {
  Sha256 sha;
  sha256Init(sha);
  sha256Update(sha, package, size);
  // The counter is laid out low byte first whatever the machine's own order: 258 is hashed as 2,
  // 1, 0, 0.
  const uint8_t counter[4] = {uint8_t(n), uint8_t(n >> 8), uint8_t(n >> 16), uint8_t(n >> 24)};
  sha256Update(sha, counter, sizeof counter);
  uint8_t digest[32];
  sha256Final(sha, digest);
  static const char kHex[] = "0123456789abcdef";
  std::string out = "kelto-";
  for (int i = 0; i < 12; ++i) {
    out += kHex[digest[i] >> 4];
    out += kHex[digest[i] & 15];
  }
  return out;
}

void fail(const char* code, const std::string& projectId) {
  PublishClient& s = state();
  s.errorCode = code;
  s.errorProjectId = projectId;
  ++s.revision;
}

}  // namespace

// Returns the body and hands back the boundary, which the caller must put in the Content-Type
// header unchanged.
std::vector<uint8_t> multipartBody(const StringPairs& fields, const uint8_t* package, uint32_t size,
                                   std::string& boundary) {
  // Nearly every content is settled at n = 0. A clash raises n, which changes the digest and so
  // the boundary.
  for (uint32_t n = 0;; ++n) {
    boundary = candidate(package, size, n);
    if (!occursIn(boundary, package, size, fields)) break;
  }
  std::vector<uint8_t> out;
  for (const auto& [name, value] : fields) {
    append(out, "--" + boundary + "\r\n");
    // The double line break ends the part's headers; what follows up to the next boundary line is
    // the value, byte for byte.
    append(out, "Content-Disposition: form-data; name=\"" + name + "\"\r\n\r\n");
    append(out, value);
    append(out, "\r\n");
  }
  append(out, "--" + boundary + "\r\n");
  append(out, "Content-Disposition: form-data; name=\"kelto\"; filename=\"game.kelto\"\r\n");
  append(out, "Content-Type: application/octet-stream\r\n\r\n");
  out.insert(out.end(), package, package + size);
  // The line break before the boundary belongs to the boundary, not to the package, so the package
  // keeps its exact length. The two closing dashes mark the end of the form.
  append(out, "\r\n--" + boundary + "--\r\n");
  return out;
}

// Fills the client's upload but queues nothing. On failure it sets the error and returns before
// touching the upload.
bool prepareUpload(klu::game::Session* session, const PublishDetails* details, const std::string& projectId) {
  // The archive is asked for only when the project has files.
  const std::vector<uint8_t>* package = session && !session->files().empty() ? &session->archive() : nullptr;
  if (!package || package->empty()) {
    fail("project_invalid", projectId);
    return false;
  }
  if (package->size() > kMaxPackage) {
    fail("too_large", projectId);
    return false;
  }
  StringPairs fields;
  // With no details the form carries just the runtime version and the package. Empty texts and
  // negative flags are left out, as in patchDetails.
  if (details) {
    auto text = [&](const char* name, const std::string& value) {
      if (!value.empty()) fields.emplace_back(name, value);
    };
    auto flag = [&](const char* name, int value) {
      if (value >= 0) fields.emplace_back(name, value ? "true" : "false");
    };
    text("title", details->title);
    text("description", details->description);
    text("visibility", details->visibility);
    flag("show_code", details->showCode);
    flag("allow_open", details->allowOpen);
    text("cover", details->cover);
    text("author", details->author);
  }
  fields.emplace_back("runtime_version", kRuntimeVersion);
  PublishClient& s = state();
  std::string boundary;
  s.upload.body = multipartBody(fields, package->data(), uint32_t(package->size()), boundary);
  s.upload.contentType = "multipart/form-data; boundary=" + boundary;
  PublishedPage snapshot;
  snapshot.project = projectId;
  // The total runs over all scripts together. With a limit of 100, scripts of 60 and 50 bytes
  // reach 110 at the second, and the first one's text is dropped too: the text is kept whole or
  // not at all.
  uint64_t scriptBytes = 0;
  for (const auto& [path, bytes] : session->files()) {
    if (!isTrackedFile(path)) continue;
    snapshot.files.emplace_back(path, "sha256:" + sha256Hex(bytes.data(), bytes.size()));
    // Once the text is given up, the loop still goes on, because every tracked file needs its
    // digest.
    if (!snapshot.scriptsComplete || !isTrackedScript(path)) continue;
    scriptBytes += bytes.size();
    if (scriptBytes <= kMaxKeptScripts) {
      snapshot.scripts.emplace_back(path, std::string(bytes.begin(), bytes.end()));
    } else {
      snapshot.scriptsComplete = false;
      snapshot.scripts.clear();
    }
  }
  // The snapshot travels with the upload and becomes a published page only when the answer is
  // accepted, so a failed publish leaves the old page in place.
  s.upload.snapshot = std::move(snapshot);
  return true;
}

void keepPublishedPage(const std::string& publicationId) {
  PublishClient& s = state();
  PublishedPage page = std::move(s.upload.snapshot);
  s.upload.snapshot = PublishedPage{};
  page.page = publicationId;
  // A page goes if either its publication or its project matches, which leaves one page for each.
  // With A kept as p1 and B as p2, keeping A as p2 removes both.
  s.pages.erase(std::remove_if(s.pages.begin(), s.pages.end(),
                               [&](const PublishedPage& p) { return p.page == page.page || p.project == page.project; }),
                s.pages.end());
  s.pages.push_back(std::move(page));
  // The flag and the count go together whenever the pages change, as in resetJobs.
  s.recordDirty = true;
  ++s.recordChanges;
}

}  // namespace klu::publish
