// The stand-in service's routes of sign-in, the account and its devices:
// a code asked for (and "mailed" to its log when it has one), the one code
// it accepts, tokens issued and refreshed, the session ended, the account
// read, changed, deleted, kept and exported, the devices listed and removed.
#include <cstdio>

#include "shells/desktop/selftest/network/stand_in_api.h"
#include "shells/platform/files/append_log.h"

namespace klshell::standin {
namespace {

// Holds borrowed pointers: the row for "device-here" points into the server's own strings, so a
// row must not outlive the request or a change to them.
struct DeviceRow {
  const char* id;
  const char* name;
  const char* platform;
};

// Used by both the account and the answer to its deletion, so the two name the same moment.
constexpr const char* kPurgeAfter = "2026-12-01T10:00:00Z";

}  // namespace

// Returns a piece of JSON that begins with a comma, to be put after an existing member of an
// object still open. When the counter reaches 5, "at-5" and "rt-5" are added to the sets; earlier
// tokens stay valid.
std::string ApiServer::issueTokens() {
  const std::string n = std::to_string(++tokenCounter);
  accessTokens.insert("at-" + n);
  refreshTokens.insert("rt-" + n);
  return ",\"access_token\":\"at-" + n + "\",\"access_expires_in\":900,\"refresh_token\":\"rt-" + n + "\"";
}

// Deletion is either the bare word null or an object, so it is inserted without quotes.
std::string ApiServer::accountJson() const {
  std::string deletion = "null";
  if (deletionRequested)
    deletion = "{\"requested_at\":\"2026-11-01T10:00:00Z\",\"purge_after\":\"" + std::string(kPurgeAfter) +
               "\",\"closed\":false}";
  return "{\"id\":\"account-1\",\"email\":" + quoted(accountEmail) +
         ",\"display_name\":null,\"handle\":null,\"methods\":[\"email\"],\"deletion\":" + deletion +
         ",\"news\":" + (news ? "true" : "false") + ",\"terms_version\":\"2026-10\",\"beta\":false}";
}

// Returns the HTTP status and fills the answer, or returns -1 with the answer untouched when the
// method and target aren't among its routes.
int ApiServer::routeSignIn(const std::string& method, const std::string& target, const std::string& body,
                           std::string& answer) {
  if (method != "POST") return -1;
  if (target == "/v1/auth/code") {
    // The code is written out only when a log is set; the reply is 202 either way.
    if (!mailLog.empty()) {
      const std::string email = jsonStringField(body, "email");
      appendStampedLine(mailLog, "To " + email + ": " + expectedCode + " is your Kelto code");
    }
    answer = "{\"expires_in\":600}";
    return 202;
  }
  if (target == "/v1/auth/code/verify") {
    // Kept before the code is judged, so a refused attempt can be looked at too.
    lastVerifyBody = body;
    if (jsonStringField(body, "code") != expectedCode) {
      answer = errorJson("code_invalid");
      return 400;
    }
    // Works once: the first correct code is refused with 403 and clears the flag, and the next
    // goes through. Standing after the code test, it isn't used up by a wrong code.
    if (requireTerms) {
      requireTerms = false;
      answer = errorJson("terms_required");
      return 403;
    }
    // Read before the flag is set, or new_account would come out false on the first sign-in as
    // well.
    const bool existed = accountExists;
    accountExists = true;
    // The tokens are in the sets before the answer may be cut, so the server counts them as issued
    // even when the client receives half the text.
    const std::string tokens = issueTokens();
    answer = "{\"account\":" + accountJson() + ",\"device_id\":\"device-here\",\"new_account\":" +
             (existed ? "false" : "true") + tokens + "}";
    // A connection that drops halfway gives the client half an answer.
    if (cutSignInAnswer) answer.resize(answer.size() / 2);
    return 200;
  }
  if (target == "/v1/auth/refresh") {
    const std::string token = jsonStringField(body, "refresh_token");
    // Erasing tests and spends the token in one step, so a refresh token works once and a second
    // use gets 401.
    if (token.empty() || refreshTokens.erase(token) == 0) {
      answer = errorJson("unauthorized");
      return 401;
    }
    answer = "{\"device_id\":\"device-here\"" + issueTokens() + "}";
    return 200;
  }
  return -1;
}

int ApiServer::routeAccount(const std::string& method, const std::string& target, const std::string& body,
                            const std::string& bearer, std::string& answer) {
  if (method == "POST" && target == "/v1/auth/sign-out") {
    accessTokens.erase(bearer);
    answer.clear();
    return 204;
  }
  if (method == "POST" && target == "/v1/me/restore") {
    // Lifts the deletion only; tokens cleared by the DELETE below don't come back.
    deletionRequested = false;
    answer = accountJson();
    return 200;
  }
  if (method == "GET" && target == "/v1/me/devices") {
    const DeviceRow rows[] = {{"device-here", deviceName.c_str(), devicePlatform.c_str()},
                              {"device-ipad", "iPad", "ipad"},
                              {"device-chrome", "Chrome on Windows", "web"}};
    std::string list;
    for (const DeviceRow& row : rows) {
      bool removed = false;
      // Compares each row with the ids removed so far, so an id listed twice or matching no row
      // does no more to the list.
      for (const std::string& id : removedDevices) removed = removed || id == row.id;
      if (removed) continue;
      if (!list.empty()) list += ",";
      list += "{\"id\":" + quoted(row.id) + ",\"name\":" + quoted(row.name) + ",\"platform\":" + quoted(row.platform) +
              ",\"created_at\":\"2026-10-01T10:00:00Z\",\"last_seen_at\":\"2026-11-01T09:00:00Z\",\"current\":" +
              (std::string(row.id) == "device-here" ? "true" : "false") + "}";
    }
    answer = "{\"devices\":[" + list + "]}";
    return 200;
  }
  if (method == "POST" && target == "/v1/me/export") {
    answer = "{\"format\":\"kelto-account-export\",\"version\":1,\"account\":" + accountJson() + "}";
    return 200;
  }
  if (target == "/v1/me") {
    if (method == "GET") {
      answer = accountJson();
      return 200;
    }
    if (method == "PATCH") {
      // Looks for the exact 11 characters "news":true with no space after the colon; any other
      // body turns news off.
      news = body.size() >= 11 && body.find("\"news\":true") != std::string::npos;
      answer = accountJson();
      return 200;
    }
    if (method == "DELETE") {
      // Ends all sessions by emptying both token sets but leaves accountExists set, so a later
      // sign-in isn't reported as a new account.
      deletionRequested = true;
      accessTokens.clear();
      refreshTokens.clear();
      answer = "{\"purge_after\":\"" + std::string(kPurgeAfter) + "\"}";
      return 200;
    }
  }
  if (method == "DELETE" && target.rfind("/v1/me/devices/", 0) == 0) {
    // The prefix "/v1/me/devices/" is 15 characters long, so what follows is the id: "device-ipad"
    // from "/v1/me/devices/device-ipad". An unknown id is accepted with 204 too.
    removedDevices.push_back(target.substr(15));
    answer.clear();
    return 204;
  }
  return -1;
}

}  // namespace klshell::standin
