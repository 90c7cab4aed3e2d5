// The view factory: a new view of a view kind, for the shell's
// klu_view_create and for the panes of the workspace. Only the kinds whose
// views exist are made; every other number gives null.
#pragma once

#include <memory>

#include "ui/view/view.h"

namespace klu {

enum ViewKind : int {
  kViewKitBoard = 0,
  kViewCodeEditor = 1,
  kViewPreview = 2,
  kViewTimeline = 3,
  kViewOutliner = 4,
  kViewInspector = 5,
  kViewConsole = 6,
  kViewSpriteEditor = 7,
  kViewTilemapEditor = 8,
  kViewFontEditor = 9,
  kViewSoundEffect = 20,
  kViewSoundBank = 21,
  kViewAudio = 22,
  kViewFilesPane = 40,
  kViewProjectSettings = 41,
  kViewProjectPacks = 42,
  kViewNewAsset = 43,
  kViewMechanics = 44,
  kViewHome = 50,
  kViewHomeSave = 51,
  kViewExport = 60,
  kViewHelp = 70,
  kViewFind = 71,
  kViewGuide = 72,
  kViewAppSettings = 80,
  kViewMcpAsk = 81,
  kViewAssistant = 82,
  kViewTaskSheet = 83,
  kViewSignIn = 84,
  kViewPublish = 85,
  kViewChrome = 192,
  kViewChromeOverlay = 193,
};

std::unique_ptr<View> makeView(int kind);
// Whether makeView has a view for the kind.
bool viewKindExists(int kind);
// Hides the view's own pane header (the chrome draws one for the panes it
// hosts); kinds without a header of their own are left as they are.
void hideOwnHeader(View* view);

}  // namespace klu
