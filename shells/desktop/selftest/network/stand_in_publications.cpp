// The stand-in service's publications: the account's list (where a page
// being made counts as made once listed), a new one, a publication's details
// changed, its package replaced and its withdrawal.
#include "shells/desktop/selftest/network/stand_in_api.h"

namespace klshell::standin {

// Keeps the publications in a vector in the order they were made and writes them out as JSON. A
// field map changes only the members it names: an empty text clears a member, and a flag becomes
// true only for exactly "true". New and changed entries are pending until the next list request,
// which settles them. The requests arrive through route() with the server's lock held, so nothing
// here locks again.
void Publication::applyFields(const std::map<std::string, std::string>& fields) {
  auto take = [&](const char* name, std::string& member) {
    if (auto it = fields.find(name); it != fields.end()) member = it->second;
  };
  take("title", title);
  take("description", description);
  take("visibility", visibility);
  take("cover", cover);
  take("author", author);
  if (auto it = fields.find("show_code"); it != fields.end()) showCode = it->second == "true";
  if (auto it = fields.find("allow_open"); it != fields.end()) allowOpen = it->second == "true";
}

// Texts go in without escaping, so a quote or backslash in a title would break the JSON. An empty
// cover is written as null.
std::string ApiServer::publicationJson(const Publication& p) const {
  return "{\"id\":" + quoted(p.id) + ",\"slug\":" + quoted(p.slug) + ",\"url\":" +
         quoted(std::string("https://") + kPublishingHost + "/" + p.slug) + ",\"title\":" + quoted(p.title) +
         ",\"description\":" + quoted(p.description) + ",\"author\":" + quoted(p.author) +
         ",\"cover\":" + (p.cover.empty() ? std::string("null") : quoted(p.cover)) +
         ",\"visibility\":" + quoted(p.visibility) + ",\"show_code\":" + (p.showCode ? "true" : "false") +
         ",\"allow_open\":" + (p.allowOpen ? "true" : "false") + ",\"project_id\":" + quoted(p.projectId) +
         ",\"revision\":null,\"runtime_version\":\"26.9\",\"remix_of\":null,\"state\":" + quoted(p.state) +
         ",\"pending\":" + (p.pending ? "true" : "false") +
         ",\"error\":null,\"hidden\":false,\"published_at\":\"2026-11-01T10:00:00Z\","
         "\"updated_at\":\"2026-11-01T10:00:00Z\",\"rendered_at\":null}";
}

int ApiServer::routePublications(const std::string& method, const std::string& target, const std::string& body,
                                 std::string& answer) {
  if (method == "GET" && target == "/v1/me/publications") {
    std::string list;
    int counted = 0;
    // Walks backwards, so the newest publication comes first.
    for (auto it = publications.rbegin(); it != publications.rend(); ++it) {
      // Settled before the entry is written, so this very answer already shows it as made. An
      // edited live entry only loses its pending mark.
      if (it->pending) {
        it->pending = false;
        if (it->state == "rendering") it->state = "live";
      }
      if (!list.empty()) list += ",";
      list += publicationJson(*it);
      // Withdrawn entries are listed but not counted: three entries with one withdrawn give
      // "counted":2.
      counted += it->state != "withdrawn";
    }
    answer = "{\"publications\":[" + list + "],\"cap\":50,\"counted\":" + std::to_string(counted) + "}";
    return 200;
  }
  if (method == "POST" && target == "/v1/publications") return publish(body, answer);
  // The prefix "/v1/publications/" is 17 characters long, so "/v1/publications/p2" leaves "p2".
  const std::string rest = target.size() >= 18 ? target.substr(17) : "";
  // The suffix has 9 characters and must follow an ID: "p2/withdraw" gives the ID "p2", while
  // "/withdraw" alone is no withdrawal.
  const bool withdrawForm = rest.size() > 9 && rest.compare(rest.size() - 9, 9, "/withdraw") == 0;
  const std::string id = withdrawForm ? rest.substr(0, rest.size() - 9) : rest;
  Publication* found = nullptr;
  for (Publication& p : publications)
    if (p.id == id) {
      found = &p;
      break;
    }
  if (found && method == "PATCH") {
    std::map<std::string, std::string> fields;
    // The pattern is looked for first because jsonStringField() gives "" for an absent field too,
    // and that would clear the member. A "cover":null doesn't match either and leaves the cover
    // alone.
    for (const char* name : {"title", "description", "visibility", "author", "cover"})
      if (body.find("\"" + std::string(name) + "\":\"") != std::string::npos) fields[name] = jsonStringField(body, name);
    found->applyFields(fields);
    found->pending = true;
    answer = publicationJson(*found);
    return 200;
  }
  if (found && method == "PUT" && !withdrawForm) return replace(*found, body, answer);
  if (found && method == "POST" && withdrawForm) {
    // The entry stays in the vector, which also keeps the numbers that publish() derives from the
    // vector's size from repeating.
    found->state = "withdrawn";
    found->pending = false;
    answer.clear();
    return 204;
  }
  answer = errorJson("not_found");
  return 404;
}

}  // namespace klshell::standin
