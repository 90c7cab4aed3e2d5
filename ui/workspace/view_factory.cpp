/*
 * Turns view kind numbers into new views through one table of makers. makeView and viewKindExists
 * share the lookup in makerOf, so a kind exists exactly when it has a row. hideOwnHeader works on
 * a finished view and chooses by view->kind, so the view must hold its right kind by then. For the
 * kinds built on the pane base the chrome's hosted flag has to be set as well, since their header
 * height is read from it at the relayout requested here.
 */
#include "ui/workspace/view_factory.h"

#include "ui/code/code_view.h"
#include "ui/debugger/console_view.h"
#include "ui/debugger/inspector_view.h"
#include "ui/debugger/outliner_view.h"
#include "ui/debugger/preview_view.h"
#include "ui/debugger/timeline_view.h"
#include "ui/dialogs/task_sheet.h"
#include "ui/export/export_sheet.h"
#include "ui/files/files_view.h"
#include "ui/files/find_view.h"
#include "ui/files/new_asset_sheet.h"
#include "ui/font/font_view.h"
#include "ui/help/guide_view.h"
#include "ui/help/help_view.h"
#include "ui/home/home_view.h"
#include "ui/kit/kit_board_view.h"
#include "ui/mcp/assistant_view.h"
#include "ui/mcp/mcp_ask_sheet.h"
#include "ui/project_settings/project_settings_view.h"
#include "ui/settings/settings_sheet.h"
#include "ui/publish_sheet/publish_view.h"
#include "ui/sign_in/sign_in_view.h"
#include "ui/sound/audio_view.h"
#include "ui/sound/sfx_view.h"
#include "ui/sound/sound_bank_view.h"
#include "ui/sprite/sprite_view.h"
#include "ui/tilemap/tilemap_view.h"

namespace klu {

namespace {

// Kinds are matched by value and not used as an index, because the numbers have gaps (9 is
// followed by 20). The lambdas capture nothing and so convert to plain function pointers; each can
// pass its own constructor arguments, which lets several kinds share one class, as the two
// HomeView rows do.
struct ViewMaker {
  int kind;
  std::unique_ptr<View> (*make)();
};

// The view kinds whose views exist; a pane of another kind shows its placeholder.
const ViewMaker kViewMakers[] = {
    {kViewKitBoard, [] { return std::unique_ptr<View>(std::make_unique<KitBoardView>()); }},
    {kViewCodeEditor, [] { return std::unique_ptr<View>(std::make_unique<code::CodeView>()); }},
    {kViewPreview, [] { return std::unique_ptr<View>(std::make_unique<PreviewView>()); }},
    {kViewTimeline, [] { return std::unique_ptr<View>(std::make_unique<TimelineView>()); }},
    {kViewOutliner, [] { return std::unique_ptr<View>(std::make_unique<OutlinerView>()); }},
    {kViewInspector, [] { return std::unique_ptr<View>(std::make_unique<InspectorView>()); }},
    {kViewConsole, [] { return std::unique_ptr<View>(std::make_unique<ConsoleView>()); }},
    {kViewSpriteEditor, [] { return std::unique_ptr<View>(std::make_unique<sprite::SpriteView>()); }},
    {kViewTilemapEditor, [] { return std::unique_ptr<View>(std::make_unique<tilemap::TilemapView>()); }},
    {kViewFilesPane, [] { return std::unique_ptr<View>(std::make_unique<FilesView>()); }},
    {kViewNewAsset, [] { return std::unique_ptr<View>(std::make_unique<NewAssetSheet>()); }},
    {kViewProjectSettings,
     [] { return std::unique_ptr<View>(std::make_unique<ProjectSettingsView>(ProjectSettingsView::General)); }},
    {kViewProjectPacks,
     [] { return std::unique_ptr<View>(std::make_unique<ProjectSettingsView>(ProjectSettingsView::Packs)); }},
    {kViewMechanics,
     [] { return std::unique_ptr<View>(std::make_unique<ProjectSettingsView>(ProjectSettingsView::Mechanics)); }},
    {kViewFind, [] { return std::unique_ptr<View>(std::make_unique<FindView>()); }},
    {kViewFontEditor, [] { return std::unique_ptr<View>(std::make_unique<font::FontView>()); }},
    {kViewSoundEffect, [] { return std::unique_ptr<View>(std::make_unique<sound::SfxView>()); }},
    {kViewSoundBank, [] { return std::unique_ptr<View>(std::make_unique<sound::SoundBankView>()); }},
    {kViewAudio, [] { return std::unique_ptr<View>(std::make_unique<sound::AudioView>()); }},
    {kViewHome, [] { return std::unique_ptr<View>(std::make_unique<home::HomeView>(false)); }},
    {kViewHomeSave, [] { return std::unique_ptr<View>(std::make_unique<home::HomeView>(true)); }},
    {kViewHelp, [] { return std::unique_ptr<View>(std::make_unique<help::HelpView>()); }},
    {kViewGuide, [] { return std::unique_ptr<View>(std::make_unique<GuideView>()); }},
    {kViewAppSettings, [] { return std::unique_ptr<View>(std::make_unique<SettingsSheet>()); }},
    {kViewMcpAsk, [] { return std::unique_ptr<View>(std::make_unique<McpAskSheet>()); }},
    {kViewExport, [] { return std::unique_ptr<View>(std::make_unique<ExportSheet>()); }},
    {kViewAssistant, [] { return std::unique_ptr<View>(std::make_unique<AssistantView>()); }},
    {kViewTaskSheet, [] { return std::unique_ptr<View>(std::make_unique<TaskSheet>()); }},
    {kViewSignIn, [] { return std::unique_ptr<View>(std::make_unique<SignInView>()); }},
    {kViewPublish, [] { return std::unique_ptr<View>(std::make_unique<PublishView>()); }},
};

// Scans from the top, so of two rows with the same kind the first would win. A number with no row,
// such as kViewChrome (192), gives null, which both callers below rely on.
const ViewMaker* makerOf(int kind) {
  for (const ViewMaker& m : kViewMakers)
    if (m.kind == kind) return &m;
  return nullptr;
}

}  // namespace

// The caller owns the view. Nothing is set on it here beyond its constructor's arguments.
std::unique_ptr<View> makeView(int kind) {
  const ViewMaker* m = makerOf(kind);
  return m ? m->make() : nullptr;
}

bool viewKindExists(int kind) { return makerOf(kind) != nullptr; }

// Kinds that leave the switch by break get a new layout; the default returns early, so views with
// no header to hide are not laid out for nothing.
void hideOwnHeader(View* view) {
  switch (view->kind) {
    case kViewPreview:
    case kViewTimeline:
    case kViewOutliner:
    case kViewInspector:
    case kViewConsole:
    case kViewSoundEffect:
    case kViewSoundBank:
    case kViewAudio:
      // The pane base reads the hosted flag the chrome set: its own header goes.
      break;
    case kViewFontEditor: {
      // The cast is unchecked and rests on the table making a FontView for this kind. A second
      // call returns before the relayout request, unlike the pane kinds above, which are laid out
      // again at each call.
      auto* font = static_cast<font::FontView*>(view);
      if (font->headerHidden) return;
      font->headerHidden = 1;
      break;
    }
    default:
      return;
  }
  // Hiding the header changes the height left for the content, so the elements need new places and
  // not just new paint.
  view->relayout = 1;
  view->redraw = 1;
}

}  // namespace klu
