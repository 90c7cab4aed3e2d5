// The local imitation of the account and publishing service that the
// account and publish self-tests talk to: a small HTTP/1.1 server on
// 127.0.0.1 inside the test that answers the service's paths under /v1 with
// fixed, predictable JSON, keeps the state its routes change (sign-in,
// tokens, devices, deletion, publications) and records what it was sent.
// Its routing table is open: each group of routes lives in a file of its own.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace klshell::standin {

// The error body {"error":{"code":"<code>","message":""}}.
std::string errorJson(const std::string& code);
// The text after "<name>":" up to the next double quote; empty when absent.
std::string jsonStringField(const std::string& text, const std::string& name);
// The text between two double quotes, as it is.
std::string quoted(const std::string& text);

// The e-mail address of the stand-in's account, which the tests sign in with.
inline constexpr const char* kStandInEmail = "robin@example.com";
// The publishing site's host in the addresses of publications.
inline constexpr const char* kPublishingHost = "play.kelto.app";

// One multipart form as the service reads it: every part but the package by
// its name, the package (the part named "kelto") and the project ID inside it.
struct UploadForm {
  bool ok = false;
  std::map<std::string, std::string> fields;
  std::string package;
  std::string projectId;
};
// Reads a multipart/form-data body by the boundary its content type names;
// `ok` only when the form reached its closing delimiter and its package
// names a project.
UploadForm readUploadForm(const std::string& contentType, const std::string& body);

struct Publication {
  std::string id, slug, title, description, author;
  std::string visibility = "link";
  std::string projectId, cover;
  std::string state = "rendering";
  bool pending = true;
  bool showCode = true, allowOpen = true;
  int32_t uploadCount = 1;
  // Replaces the members the fields name (show_code and allow_open as "true").
  void applyFields(const std::map<std::string, std::string>& fields);
};

class ApiServer {
 public:
  ApiServer() = default;
  ~ApiServer();
  ApiServer(const ApiServer&) = delete;
  ApiServer& operator=(const ApiServer&) = delete;

  // Listens on a free port of 127.0.0.1 and starts serving; false when it can't.
  bool start();
  // http://127.0.0.1:<port>/v1
  std::string baseUrl() const;
  // The request log holds exactly this "METHOD target" line.
  bool saw(const std::string& requestLine);
  // Stops serving; what it recorded stays.
  void stop();

  std::string expectedCode = "480317";
  int listenSocket = -1;
  int port = 0;
  std::thread thread;
  std::atomic<bool> stopping{false};
  std::mutex lock;
  std::vector<std::string> requestLog;
  std::string lastVerifyBody;
  std::string lastClient, lastLanguage, lastAuthorization, lastContentType;
  std::string accountEmail = kStandInEmail;
  bool accountExists = false;
  bool deletionRequested = false;
  bool news = false;
  std::vector<std::string> removedDevices;
  std::set<std::string> accessTokens, refreshTokens;
  int32_t tokenCounter = 0;
  std::vector<Publication> publications;
  // The last multipart form a route read, and the links made.
  UploadForm lastUpload;
  int32_t linkCounter = 0;
  // When set, each code asked for is "mailed" here: a line naming the address
  // and "<code> is your Kelto code", as a live service's mail log has it.
  std::string mailLog;
  // When set, the next right code is answered "terms_required" (the Terms
  // changed since the account accepted them), once.
  bool requireTerms = false;
  // The answer to a right code is cut in half, as a dropped connection leaves it.
  std::atomic<bool> cutSignInAnswer{false};
  // How this device is listed (the client's own name and platform).
  std::string deviceName = "Linux PC", devicePlatform = "linux";

  // The token members of a sign-in answer, with a leading comma.
  std::string issueTokens();
  std::string accountJson() const;
  std::string publicationJson(const Publication& p) const;

 private:
  void serve();
  void handleConnection(int socket);
  // Answers under `lock`; the status, the answer text in `answer`.
  int route(const std::string& method, const std::string& target, const std::string& body, const std::string& bearer,
            std::string& answer);
  // Each group of routes answers the requests that are its own and gives -1 for any other.
  // Sign-in, which needs no token: the code, its check and the refresh.
  int routeSignIn(const std::string& method, const std::string& target, const std::string& body, std::string& answer);
  // Behind the token check: the session's end, the account and its devices.
  int routeAccount(const std::string& method, const std::string& target, const std::string& body,
                   const std::string& bearer, std::string& answer);
  int routePublications(const std::string& method, const std::string& target, const std::string& body,
                        std::string& answer);
  // POST /v1/links, which needs no token: a 7-day link of the uploaded game.
  int createLink(const std::string& body, std::string& answer);
  // POST /v1/publications and PUT /v1/publications/<id>: the uploads.
  int publish(const std::string& body, std::string& answer);
  int replace(Publication& p, const std::string& body, std::string& answer);
};

}  // namespace klshell::standin
