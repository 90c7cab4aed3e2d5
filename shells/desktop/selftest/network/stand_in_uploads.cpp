// The stand-in service's uploads: a multipart form read by the boundary its
// Content-Type names, the package opened in a core game session for its
// project ID; a 7-day link (POST /links, no account needed), a new
// publication (POST /publications) and a new package for one (PUT).
#include "shells/desktop/selftest/network/stand_in_api.h"
#include "ui/c_interface/game/klu_game_files.h"

namespace klshell::standin {
namespace {

// Turns a multipart body into named fields and a package, and makes links and publications from
// them. readUploadForm() walks the body from delimiter to delimiter, then opens the package to
// learn its project ID, without which the form isn't ok. The three routes share one pattern: they
// read the form with the content type handleConnection() stored just before, keep it in lastUpload
// even when it is refused, and change links or publications only once their checks have passed.
constexpr const char* kMultipart = "multipart/form-data; boundary=";
// Must stay the length of the prefix above, since the text from this position on is taken as the
// boundary.
constexpr size_t kMultipartLength = 30;

// "projectID" in the package's settings, read as the service reads it: the text between the quotes after it.
std::string projectOfPackage(const std::string& package) {
  KLUGame* game = klu_game_create();
  if (!game) return "";
  std::string id;
  if (klu_game_open(game, "", reinterpret_cast<const uint8_t*>(package.data()), unsigned(package.size()))) {
    int length = 0;
    const uint8_t* bytes = klu_game_file(game, "settings.keltoproj", &length);
    // The name with its two quotes is 11 bytes long, so a shorter file can't hold it.
    if (bytes && length >= 11) {
      const std::string text(reinterpret_cast<const char*>(bytes), size_t(length));
      // Each search starts only where the one before succeeded, and a miss is handed down to the
      // last test. From "projectID" : "ab12" this takes ab12; without a closing quote it takes the
      // rest of the text.
      const size_t name = text.find("\"projectID\"");
      const size_t colon = name == std::string::npos ? name : text.find(':', name);
      const size_t open = colon == std::string::npos ? colon : text.find('"', colon);
      if (open != std::string::npos) {
        const size_t close = text.find('"', open + 1);
        id = text.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
      }
    }
  }
  // Reached whether or not the package opened; the ID has been copied out by then.
  klu_game_destroy(game);
  return id;
}

}  // namespace

UploadForm readUploadForm(const std::string& contentType, const std::string& body) {
  UploadForm form;
  if (contentType.compare(0, kMultipartLength, kMultipart) != 0 || contentType.size() < kMultipartLength) return form;
  const std::string delimiter = "--" + contentType.substr(kMultipartLength);
  // The body has to begin with the delimiter; text before the first part is not accepted.
  if (body.compare(0, delimiter.size(), delimiter) != 0) return form;
  size_t at = 0;
  for (;;) {
    at += delimiter.size();
    if (body.size() - at >= 4 && body.compare(at, 4, "--\r\n") == 0) break;
    if (body.size() - at < 2 || body.compare(at, 2, "\r\n") != 0) return form;
    const size_t headStart = at + 2;
    // Searched from the line end after the delimiter, so a part without headers is found too; its
    // head is then empty and the form is refused for want of a name.
    const size_t blank = body.find("\r\n\r\n", at);
    if (blank == std::string::npos) return form;
    // Starts at the blank line itself because its second line end may already belong to the next
    // delimiter. That match lies before the content's start, and the content is then empty.
    const size_t next = body.find("\r\n" + delimiter, blank);
    if (next == std::string::npos) return form;
    const std::string head = blank >= headStart ? body.substr(headStart, blank - headStart) : "";
    const size_t contentStart = blank + 4;
    const std::string content = next >= contentStart ? body.substr(contentStart, next - contentStart) : "";
    const size_t nameAt = head.size() >= 6 ? head.find("name=\"") : std::string::npos;
    if (nameAt == std::string::npos) return form;
    const size_t nameEnd = head.find('"', nameAt + 6);
    const std::string name = head.substr(nameAt + 6, nameEnd == std::string::npos ? std::string::npos : nameEnd - nameAt - 6);
    // A repeated name replaces the earlier part.
    if (name == "kelto")
      form.package = content;
    else
      form.fields[name] = content;
    // Skips the line end before the delimiter, so that the top of the loop can step over the
    // delimiter itself.
    at = next + 2;
  }
  form.projectId = projectOfPackage(form.package);
  form.ok = !form.projectId.empty();
  return form;
}

int ApiServer::createLink(const std::string& body, std::string& answer) {
  lastUpload = readUploadForm(lastContentType, body);
  if (!lastUpload.ok) {
    answer = errorJson("upload_invalid");
    return 400;
  }
  // Counts accepted uploads only: the first link is "l1", the second "l2", with the same address
  // for each.
  ++linkCounter;
  answer = "{\"id\":\"l" + std::to_string(linkCounter) + "\",\"url\":" +
           quoted(std::string("https://") + kPublishingHost + "/l/k3f9x7q2") +
           ",\"expires_at\":\"2099-01-01T10:00:00Z\"}";
  return 201;
}

int ApiServer::publish(const std::string& body, std::string& answer) {
  lastUpload = readUploadForm(lastContentType, body);
  if (!lastUpload.ok) {
    answer = errorJson("upload_invalid");
    return 400;
  }
  if (lastUpload.fields.count("title") == 0) {
    answer = errorJson("title_invalid");
    return 400;
  }
  Publication p;
  // The first publication becomes "p1" with the slug "cave-jump-k3f1". What the form doesn't name
  // keeps the struct's defaults, such as the state "rendering".
  const std::string number = std::to_string(publications.size() + 1);
  p.id = "p" + number;
  p.slug = "cave-jump-k3f" + number;
  p.projectId = lastUpload.projectId;
  p.applyFields(lastUpload.fields);
  p.uploadCount = 1;
  publications.push_back(p);
  answer = publicationJson(publications.back());
  return 201;
}

int ApiServer::replace(Publication& p, const std::string& body, std::string& answer) {
  lastUpload = readUploadForm(lastContentType, body);
  if (!lastUpload.ok) {
    answer = errorJson("upload_invalid");
    return 400;
  }
  // Compared before anything in the publication changes, so a package of another project leaves it
  // as it was.
  if (lastUpload.projectId != p.projectId) {
    answer = errorJson("project_mismatch");
    return 400;
  }
  p.applyFields(lastUpload.fields);
  p.pending = true;
  ++p.uploadCount;
  // A live page stays live while its new package is pending; a withdrawn one returns to
  // "rendering", and the next list makes it live.
  if (p.state != "live") p.state = "rendering";
  answer = publicationJson(p);
  return 200;
}

}  // namespace klshell::standin
