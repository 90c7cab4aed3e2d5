// The account's publications as the service describes them: a publication
// object read into a record, the list answer, a single publication merged
// in, and the review statuses the client adds to the records.
#include <algorithm>

#include "support/json/json_value.h"
#include "ui/publish/publish_client.h"

namespace klu::publish {
namespace {

// The fallback stands in for a missing key or a value that is not a string. An empty string in the
// answer is kept as empty.
std::string text(const JsonValue& object, const char* key, const char* fallback = "") {
  const JsonValue* v = jsonMember(object, key);
  return v && v->type == JsonValue::kString ? v->text : fallback;
}

bool flag(const JsonValue& object, const char* key, bool fallback) {
  const JsonValue* v = jsonMember(object, key);
  return v && v->type == JsonValue::kBool ? v->boolean != 0 : fallback;
}

// Gives -1 for a missing, non-numeric or out-of-range value, the same as the unset cap and
// counted. The range is checked before the cast because converting a double that does not fit an
// int is undefined; 12.7 becomes 12.
int count(const JsonValue& object, const char* key) {
  const JsonValue* v = jsonMember(object, key);
  return v && v->type == JsonValue::kNumber && v->number >= -1e9 && v->number <= 1e9 ? int(v->number) : -1;
}

}  // namespace

int stateCode(const Publication& p) {
  if (p.state == "rendering") return 3;
  if (p.state == "withdrawn") return 6;
  if (p.state == "taken_down") return 7;
  if (p.state == "failed") return 8;
  return 4;
}

// The record is reset first, so nothing of its earlier contents survives. Anything but an object
// leaves the id empty, which applyList and mergePublication take as no publication. The review
// fields are not read here; they come from the client's statuses.
void readPublication(Publication& out, const JsonValue& o) {
  out = Publication{};
  if (o.type != JsonValue::kObject) return;
  out.id = text(o, "id");
  out.slug = text(o, "slug");
  out.url = text(o, "url");
  out.title = text(o, "title");
  out.description = text(o, "description");
  out.author = text(o, "author");
  out.cover = text(o, "cover");
  out.visibility = text(o, "visibility", "link");
  out.show_code = flag(o, "show_code", true);
  out.allow_open = flag(o, "allow_open", true);
  out.project_id = text(o, "project_id");
  out.revision = text(o, "revision");
  out.runtime_version = text(o, "runtime_version");
  out.state = text(o, "state");
  out.pending = flag(o, "pending", false);
  out.error = text(o, "error");
  out.takedown_reason = text(o, "takedown_reason");
  out.hidden = flag(o, "hidden", false);
  out.published_at = text(o, "published_at");
  out.updated_at = text(o, "updated_at");
  out.rendered_at = text(o, "rendered_at");
}

void applyList(const JsonValue& answer) {
  PublishClient& s = state();
  s.publications.clear();
  if (const JsonValue* list = jsonMember(answer, "publications"); list && list->type == JsonValue::kArray) {
    for (const JsonValue& item : list->items) {
      if (item.type != JsonValue::kObject) continue;
      Publication p;
      readPublication(p, item);
      if (!p.id.empty()) s.publications.push_back(std::move(p));
    }
  }
  s.cap = count(answer, "cap");
  s.counted = count(answer, "counted");
  s.listLoaded = true;
  // Runs once the new list is complete, since the freshly read records carry no review status
  // until it is copied in.
  syncStatuses();
  // A page whose publication is gone is no longer this device's.
  const size_t before = s.pages.size();
  s.pages.erase(std::remove_if(s.pages.begin(), s.pages.end(),
                               [&](const PublishedPage& page) {
                                 return std::none_of(s.publications.begin(), s.publications.end(),
                                                     [&](const Publication& p) { return p.id == page.page; });
                               }),
                s.pages.end());
  // The share record is marked as changed only when a page was really removed, so an ordinary
  // refresh does not touch it.
  if (s.pages.size() != before) {
    s.recordDirty = true;
    ++s.recordChanges;
  }
}

// The older record with the same id is erased before the new one goes in front: merging B into A,
// B, C gives B, A, C. The returned pointer points into the list and holds only until the list next
// changes.
const Publication* mergePublication(const JsonValue& answer) {
  PublishClient& s = state();
  Publication p;
  readPublication(p, answer);
  if (p.id.empty()) return nullptr;
  if (auto it = s.statuses.find(p.id); it != s.statuses.end()) {
    p.reviewStatus = it->second.status;
    p.reviewCode = it->second.code;
  }
  auto same = std::find_if(s.publications.begin(), s.publications.end(), [&](const Publication& q) { return q.id == p.id; });
  if (same != s.publications.end()) s.publications.erase(same);
  s.publications.insert(s.publications.begin(), std::move(p));
  return &s.publications.front();
}

void syncStatuses() {
  PublishClient& s = state();
  // With no records there is nothing to compare or fill in, so the statuses stay as they are.
  if (!s.statuses.empty() && s.publications.empty()) return;
  for (auto it = s.statuses.begin(); it != s.statuses.end();) {
    auto record = std::find_if(s.publications.begin(), s.publications.end(),
                               [&](const Publication& p) { return p.id == it->first; });
    // A status is dropped only when its publication is listed, is not taken down and has no review
    // being sent. One whose publication is not in the list is kept.
    const bool keep = record == s.publications.end() || record->state == "taken_down" || it->second.status == 1;
    // Erasing from a map invalidates that iterator, so the loop goes on from the one erase
    // returns.
    it = keep ? std::next(it) : s.statuses.erase(it);
  }
  // Records without a status are set back to 0 and an empty code, which also clears what a status
  // erased above had left on them.
  for (Publication& p : s.publications) {
    auto it = s.statuses.find(p.id);
    p.reviewStatus = it != s.statuses.end() ? it->second.status : 0;
    p.reviewCode = it != s.statuses.end() ? it->second.code : "";
  }
}

}  // namespace klu::publish
