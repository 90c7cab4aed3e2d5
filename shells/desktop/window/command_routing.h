// The window's side of the UI core's commands and of the requests views
// leave in their frames: the queue of commands that run after the frame
// that issued them, the table of editing commands, and per view the ids of
// the requests already answered.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "shells/desktop/base/view_kinds.h"

namespace klshell {

struct QueuedCommand {
  std::string id;
  int32_t paneId = 0;
  std::string argument;
};

struct EditCommand {
  const char* id;
  int32_t codeAction;    // for the code view's klu_view_edit_action
  int32_t canvasAction;  // for the sprite and tilemap editors; -1 when they have none
};

// The clipboard commands' actions: the code view's delete of the selection,
// the pixel editors' copy, cut and paste.
inline constexpr int32_t kCodeDeleteSelection = 2;
inline constexpr int32_t kCanvasCopy = 7;
inline constexpr int32_t kCanvasCut = 8;
inline constexpr int32_t kCanvasPaste = 9;

// The nine editing commands; null for another id.
const EditCommand* findEditCommand(const std::string& id);

// The last request ids answered for one view: text input, menu, shell.
struct AnsweredRequests {
  uint32_t textInput = 0;
  uint32_t menu = 0;
  uint32_t shell = 0;
  uint32_t source = 0;
};

// True when `id` is a request not answered yet (not 0 and not the stored one); stores it.
bool takeNewRequest(uint32_t& stored, uint32_t id);

// Shell request kinds a view leaves in its frame.
enum ShellRequestKind : int32_t {
  kRequestImport = 1,
  kRequestProjectPath = 4,
  kRequestOpenLink = 5,
  kRequestCopyText = 7,
  kRequestRecording = 8,
  kRequestScreenshotFile = 9,
  kRequestScreenshotClipboard = 10,
  kRequestGameWindow = 11,
  kRequestPackDownload = 12,
  kRequestSpriteSave = 15,
  kRequestSpriteCopy = 16,
  kRequestPublishWord = 17,
  kRequestSignInSignal = 18,
  kRequestColour = 19,  // the code editor's "Custom…" colour: "#RRGGBBAA"
};

// A view asking for a font file (the font view, the New Asset sheet).
bool isFontImportRequest(int kind, const char* text);

// The mark of a pixel-clipboard PNG the window put on the system clipboard:
// FNV-1a of the bytes (from basis 1469598103934665603) XOR the length.
uint64_t clipboardImageHash(const uint8_t* bytes, size_t size);

// The suggested file name of a screenshot: the stem, a space and the local
// time as "YYYY-MM-DD HHMMSS.png".
std::string screenshotName(const std::string& stem, int year, int month, int day, int hour, int minute, int second);
// The stem of a project's place ("/a/Game.kelto" gives "Game"), else `name`.
std::string placeStem(const std::string& place, const std::string& name);
}  // namespace klshell
