/* The account for a shell: configured at start with the service's address
 * and this device, the kept session restored, then from the shell's poll
 * the next request taken, sent, and its answer handed back; a snapshot of
 * the account and its devices for what the shell shows. The kept session
 * text is a secret: the shell stores it sealed and never shows it. */
#ifndef KELTO_KLU_ACCOUNT_H
#define KELTO_KLU_ACCOUNT_H

#include "ui/c_interface/klu_handles.h"

KLU_EXTERN_C_BEGIN

/* Status: 0 off, 1 signed out, 2 resuming a kept session, 3 sending the
 * code, 4 code sent, 5 signing in, 6 terms required, 7 signed in, 8 signed
 * in with the deletion pending, 9 the account was deleted. */
typedef struct KLUAccountState {
  int32_t status;
  const char* error;
  const char* email;
  const char* displayName;
  double resendIn;
  int32_t resendCount;
  int32_t newAccount;
  int32_t news;
  int32_t busy;
  int32_t devicesLoaded;
  const char* purgeDate;
  int32_t deletionClosed;
  int32_t exportCount;
} KLUAccountState;

typedef struct KLUAccountHeader {
  const char* name;
  const char* value;
} KLUAccountHeader;

/* Every pointer stays valid until the next call into the account. */
typedef struct KLUAccountRequest {
  int32_t id;
  const char* method;
  const char* url;
  KLUAccountHeader headers[8];
  int32_t headerCount;
  const char* body;
  int32_t bodyLength;
  /* A successful answer is kept in a file of this name when not empty. */
  const char* tag;
} KLUAccountRequest;

typedef struct KLUAccountDevice {
  const char* id;
  const char* name;
  const char* platform;
  const char* created_at;
  const char* last_seen_at;
  int32_t current;
} KLUAccountDevice;

void klu_account_configure(const char* apiBase, const char* deviceName, const char* platform, const char* client);
void klu_account_set_language(const char* code);
void klu_account_restore_session(const char* text);
const char* klu_account_session_text(void);
/* Moves whenever the kept session text must be written again. */
int klu_account_generation(void);
/* Moves on every change the shell's views redraw for. */
int klu_account_revision(void);
/* 1 with a request to send, 0 when there is none. */
int klu_account_next_request(double now, KLUAccountRequest* out);
/* Status 0: no answer came. */
void klu_account_on_response(int id, int status, const char* body, int length, double now);
void klu_account_get_state(double now, KLUAccountState* out);
int klu_account_request_code(const char* email, int news);
int klu_account_verify_code(const char* code);
/* A sign-in under way goes back to its e-mail step (the sheet was closed). */
void klu_account_back_to_email(void);
int klu_account_sign_out(void);
int klu_account_refresh(void);
int klu_account_device_count(void);
int klu_account_device(unsigned index, KLUAccountDevice* out);
int klu_account_remove_device(const char* id);
int klu_account_set_news(int news);
int klu_account_request_deletion(void);
int klu_account_restore(void);
int klu_account_export_data(void);
void klu_account_clear_deleted(void);
/* Everything cleared but the session counter: off until configured again. */
void klu_account_reset(void);

/* The sign-in sheet (view kind 84): the game it signs in to publish, and
 * the address it starts with; views of other kinds are left alone. */
void klu_view_signin_set_game(KLUView* view, const char* name);
void klu_view_signin_set_email(KLUView* view, const char* email);

/* The record of this device's published pages and links, kept by the shell
 * as a file beside the session; an empty text means no file. */
int klu_share_revision(void);
const char* klu_share_record_json(void);
int klu_share_record_generation(void);
void klu_share_read_record(const char* json);
/* The details a publication or an update sends: a null text is empty; for
 * the two flags only the sign counts (negative unchanged, 0 off, positive on). */
typedef struct KLUPublishDetails {
  const char* title;
  const char* description;
  const char* visibility;
  int32_t show_code;
  int32_t allow_open;
  const char* cover;
  const char* author;
} KLUPublishDetails;

/* One publication. state: 2 none, 3 being made, 4 live, 6 withdrawn, 7 taken
 * down, 8 failed; reviewState 0 none, 1 being asked, 2 asked, 3 failed. */
typedef struct KLUPublication {
  const char* id;
  const char* url;
  const char* slug;
  const char* title;
  const char* description;
  const char* author;
  const char* cover;
  const char* visibility;
  int32_t show_code;
  int32_t allow_open;
  const char* project_id;
  const char* runtime_version;
  int32_t state;
  int32_t pending;
  const char* error;
  const char* takedown_reason;
  int32_t hidden;
  const char* published_at;
  const char* updated_at;
  int32_t reviewState;
  const char* reviewText;
} KLUPublication;

/* The open project's publication. state: 0 not available, 1 list not loaded,
 * 2 not published, 3 being published, 4 published, 5 published and changed
 * since, 6 withdrawn, 7 taken down, 8 failed. Texts stay valid until the next call. */
typedef struct KLUPublishState {
  int32_t state;
  const char* message;
  int32_t busy;
  int32_t hasPublication;
  KLUPublication publication;
  int32_t compared;
  int32_t changedFiles;
} KLUPublishState;

void klu_publish_state(KLUGame* game, KLUPublishState* out);
/* Publishes the open project, or updates its publication; 1 when queued. */
int klu_publish_project(KLUGame* game, const KLUPublishDetails* details);
/* Updates the project's publication; a null record sends the files only. */
int klu_publish_update(KLUGame* game, const KLUPublishDetails* details);

/* The Publish sheet (view kind 85): the open project's game and its name;
 * the page it shows (0 signed out, 1 younger, 2 form, 3 published, 4
 * confirm unpublish, 5 taken down); views of other kinds are left alone. */
void klu_view_publish_set_game(KLUView* view, KLUGame* game);
void klu_view_publish_set_name(KLUView* view, const char* name);
int klu_view_publish_sheet_state(KLUView* view);

/* The account's publications asked for again; 1 when asked. */
int klu_publish_refresh_list(void);
int klu_publish_busy(void);
const char* klu_publish_message(void);

KLU_EXTERN_C_END

#endif
