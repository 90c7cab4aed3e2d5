// The account client: one session with the account service (sign-in by an
// e-mailed code, tokens, the account record and the device list). It does
// no I/O: asked on every poll, it prepares at most one request in a fixed
// record, and it reads the answer the shell hands back. One process-wide
// block, window thread only; other clients add requests as extensions.
#pragma once

#include <cstdint>

#include "ui/account/account_json.h"

// 0 signed out, 1 restoring a kept session, 2 code sent, 3 waiting for a
// sign-in step, 6 terms required, 7 signed in.
enum AccountStatus : uint8_t {
  kAccountSignedOut = 0,
  kAccountRestoring = 1,
  kAccountCodeSent = 2,
  kAccountWaiting = 3,
  kAccountTerms = 6,
  kAccountSignedIn = 7,
};

enum AccountRequestKind : uint8_t {
  kRequestNone = 0,
  kRequestSignOut = 1,
  kRequestCode = 2,
  kRequestVerify = 3,
  kRequestAccount = 7,
  kRequestRefresh = 8,
  kRequestDevices = 9,
  kRequestRemoveDevice = 10,
  kRequestNews = 12,
  kRequestExtension = 13,
};

// Bits of AccountClient::pending.
enum : uint32_t {
  kWantSignOut = 0x1,
  kWantCode = 0x2,
  kWantVerify = 0x4,
  kWantAccount = 0x40,
  kWantDevices = 0x80,
  kWantRemoveDevice = 0x100,
  kWantNews = 0x400,
};

inline constexpr unsigned kAccountMaxDevices = 32;
inline constexpr unsigned kAccountMaxExtensions = 8;
inline constexpr unsigned kAccountMaxHeaders = 8;
inline constexpr unsigned kAccountBodySize = 8192;

struct AccountHeader {
  char name[48];
  char value[576];
};

struct AccountRequest {
  int32_t id;
  char method[8];
  char url[2048];
  AccountHeader headers[kAccountMaxHeaders];
  uint32_t headerCount;
  uint32_t bodyLength;
  char body[kAccountBodySize];
};

struct AccountClient;

struct AccountExtension {
  void* user;
  bool (*buildRequest)(void* user, AccountClient* client, AccountRequest* request, uint8_t* subKind);
  void (*onAnswer)(void* user, AccountClient* client, uint8_t subKind, int status, AccountJson root,
                   const char* errorCode);
  void (*requeue)(void* user, uint8_t subKind);
  void (*reset)(void* user);
};

struct AccountConfig {
  const char* apiBase;
  const char* deviceName;
  const char* platform;
  const char* clientValue;
  const char* clientHeader;
  const char* languageHeader;
};

struct AccountRecord {
  char id[64];
  char email[256];
  char displayName[256];
  char handle[64];
  char termsVersion[32];
  char language[16];
  bool signInApple;
  bool signInGoogle;
  bool news;
  bool deletionPending;
  bool deletionClosed;
  char purgeAfter[40];
};

struct AccountDevice {
  char id[64];
  char name[96];
  char platform[16];
  char createdAt[40];
  char lastSeenAt[40];
  bool current;
};

struct AccountClient {
  // Configuration.
  char apiBase[256];
  char deviceName[96];
  char platform[16];
  char clientValue[72];
  char language[16];
  char clientHeader[48];
  char languageHeader[48];

  // Session.
  uint8_t status;
  bool newAccount;
  char errorCode[64];
  char email[256];
  char code[16];
  char termsVersion[32];
  bool news;
  AccountRecord account;
  bool accountLoaded;
  AccountDevice devices[kAccountMaxDevices];
  uint32_t deviceCount;
  bool devicesLoaded;
  char deviceId[64];
  char refreshToken[512];
  char accessToken[512];
  double accessExpiry;
  uint32_t sessionChanges;
  uint32_t pending;
  uint32_t heldAfterTerms;
  char removeDeviceId[64];
  bool newsChoice;
  bool inFlight;
  uint8_t inFlightKind;
  uint8_t extensionSubKind;
  int32_t extensionIndex;
  uint32_t unauthorizedCount;
  uint32_t failureCount;
  double retryAt;
  double now;
  uint32_t nextRequestId;
  uint32_t revision;
  AccountRequest request;
  AccountExtension extensions[kAccountMaxExtensions];
  uint32_t extensionCount;
};

// Requests.
void account_client_init(AccountClient* c, const AccountConfig& config);
void account_client_restore(AccountClient* c, const char* refreshToken);
void account_client_set_terms(AccountClient* c, const char* version, bool news);
void account_client_start_code(AccountClient* c, const char* email);
void account_client_send_code(AccountClient* c, const char* code);
void account_client_accept_terms(AccountClient* c, const char* version, bool news);
void account_client_cancel(AccountClient* c);
void account_client_sign_out(AccountClient* c);
void account_client_want_account(AccountClient* c);
void account_client_want_devices(AccountClient* c);
void account_client_remove_device(AccountClient* c, const char* id);
void account_client_set_news(AccountClient* c, bool news);
// Appends a row; false (nothing added) once 8 rows are there.
bool account_client_add_extension(AccountClient* c, const AccountExtension& row);
// Fills the request's id, method, URL (the API base and the path) and common headers.
void account_request_begin(AccountClient* c, AccountRequest* r, const char* method, const char* path);
// The JSON body and its content type; false (no body) when it does not fit.
bool account_request_json_body(AccountRequest* r, const char* json);
// The next request due (marked in flight), or null.
AccountRequest* account_client_next_request(AccountClient* c, double now);

// Answers.
void account_client_on_answer(AccountClient* c, int requestId, int status, const char* body, unsigned length,
                              double now);
void account_client_apply(AccountClient* c, uint8_t kind, int status, AccountJson root, const char* errorCode);
void account_read_account(AccountClient* c, AccountJson object);
void account_read_devices(AccountClient* c, AccountJson answer);
void account_read_sign_in(AccountClient* c, AccountJson answer);
void account_client_end_session(AccountClient* c);
// The error code of an answer (empty for 200-299) into 64 bytes.
void account_error_code(int status, AccountJson root, char out[64]);
