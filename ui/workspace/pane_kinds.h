// The 17 pane kinds of the workspace (Files, Find, Code ... Assistant): each
// kind's id in layout documents, title, workspace group, editor flag, what it
// follows, header actions and tray sections; and the routing of a project
// file to the pane kind it opens in, with the document key of a tab.
#pragma once

#include <cstdint>

namespace klu {

inline constexpr unsigned kPaneKindCount = 17;

enum PaneKind : uint8_t {
  kPaneFiles = 0,
  kPaneFind = 1,
  kPaneCode = 2,
  kPaneHelp = 3,
  kPaneGuide = 4,
  kPaneSprite = 5,
  kPaneTilemap = 6,
  kPaneFont = 7,
  kPaneSfx = 8,
  kPaneSoundBank = 9,
  kPaneAudio = 10,
  kPanePreview = 11,
  kPaneConsole = 12,
  kPaneTimeline = 13,
  kPaneOutliner = 14,
  kPaneInspector = 15,
  kPaneAssistant = 16,
};

struct PaneAction {
  const char* command;
  uint8_t icon;
  const char* label;
};

struct PaneKindInfo {
  const char* title;
  const char* id;
  uint8_t group;    // 0 no workspace, else 1 + the workspace's index
  uint8_t icon;     // kind + 1
  uint8_t editor;
  uint8_t follows;  // bit value 1 the followed item, 2 the run state and shown frame
  uint8_t actionCount;
  uint8_t sectionCount;
  const PaneAction* actions;
  const char* const* sections;
  uint8_t pickerHidden;
};

// The kind's row; an all-empty row above 16.
const PaneKindInfo& paneKindInfo(unsigned kind);
// The localised title (under "pane.<id>"), "" above 16.
const char* paneTitle(unsigned kind);
// The kind of an exact id, -1 for null or any other text.
int paneKindFromId(const char* id);
// "script" Code, "image" Sprite, "tilemap" Tilemap, "sounds" Sound Bank,
// "sfx" SFX, "audio" Audio, "font" Font; -1 for anything else.
int paneKindForAssetKind(const char* assetKind);
// -1 for null or empty; Code for a name without a dot; else by asset kind.
int paneKindForPath(const char* path);
// The asset kind of a file name by its suffix, without case; "" for others.
const char* assetKindOf(const char* name);
// The text ends with the suffix (given in small letters), ASCII capitals of the text folded.
bool endsWithNoCase(const char* text, const char* suffix);
// Whether the chrome hands the open session to a view of that kind.
bool takesSession(int viewKind);
// The key of a document text (64-bit FNV-1a with its NUL, folded to 32 bits); 0 for null or "".
uint32_t documentKey(const char* text);
// The view kind the chrome makes at start for each pane kind.
extern const uint32_t kStartViewKinds[kPaneKindCount];
// Whether a view of that kind belongs to one document (code, sprite, tilemap, font).
bool isDocumentViewKind(int viewKind);

}  // namespace klu
