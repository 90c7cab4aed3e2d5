/*
 * Decides from the command line which mode's entry runs. A constant table is tried from the top:
 * findMode wants the name, the argument count and any required second argument to fit, while
 * namesMode looks at the name alone, so that a caller can tell a mode with missing arguments from
 * an ordinary window run. isTestMode does not use the table and goes by spelling, so it also holds
 * for names that have no row.
 */
#include "shells/desktop/entry/mode_table.h"

#include <cstring>
#include <string_view>

#include "shells/desktop/selftest/app_renders.h"
#include "shells/desktop/selftest/assets/new_asset_self_test.h"
#include "shells/desktop/selftest/autosave/autosave_self_test.h"
#include "shells/desktop/selftest/downloads/pack_downloads_self_test.h"
#include "shells/desktop/selftest/import/import_self_test.h"
#include "shells/desktop/entry/association_mode.h"
#include "shells/desktop/entry/capture_mode.h"
#include "shells/desktop/export/export_command.h"
#include "shells/desktop/selftest/export_renders.h"
#include "shells/desktop/selftest/export_self_test.h"
#include "shells/desktop/selftest/files/update_self_test.h"
#include "shells/desktop/selftest/home_renders.h"
#include "shells/desktop/selftest/inspector/inspector_self_test.h"
#include "shells/desktop/selftest/look/look_renders.h"
#include "shells/desktop/selftest/pointer/pointer_self_test.h"
#include "shells/desktop/mcp/mcp_bridge.h"
#include "shells/desktop/selftest/network/account_self_test.h"
#include "shells/desktop/selftest/network/mcp_live_self_test.h"
#include "shells/desktop/selftest/network/mcp_self_test.h"
#include "shells/desktop/mcp/mcp_stdio.h"
#include "shells/desktop/entry/pad_check.h"
#include "shells/desktop/entry/show_update_offer.h"
#include "shells/desktop/selftest/preview_self_test.h"
#include "shells/desktop/selftest/projects/folders_self_test.h"
#include "shells/desktop/selftest/projects/projects_self_test.h"
#include "shells/desktop/selftest/publish/publish_self_test.h"
#include "shells/desktop/selftest/self_test_app.h"
#include "shells/desktop/selftest/settings/settings_self_test.h"
#include "shells/desktop/selftest/share/share_self_test.h"
#include "shells/desktop/selftest/parity_mode.h"
#include "shells/desktop/selftest/packs/packs_renders.h"
#include "shells/desktop/selftest/packs/packs_self_test.h"
#include "shells/desktop/selftest/panes/panes_renders.h"
#include "shells/desktop/selftest/panes/panes_self_test.h"
#include "shells/desktop/selftest/sound/midi_self_test.h"
#include "shells/desktop/selftest/sound/record_renders.h"
#include "shells/desktop/selftest/sound/record_self_test.h"

namespace klshell {
namespace {

using A = ArgCount;
using S = ModeStream;

// Order matters where two rows share a name, as the first fit wins. The two --mcp rows exclude
// each other by count: "--mcp" alone has argc 2 and takes the first, "--mcp --project x" has argc
// 4 and reaches the second. "--mcp --project" has argc 3 and fits neither, so findMode gives null
// while namesMode still says yes, and runEntry refuses with code 2. Plain --selftest has no row,
// because it runs in the window. Rows with A::any are entered even without further arguments and
// must check argc themselves.
constexpr ModeRow kRows[] = {
    {"--parity-", true, nullptr, A::any, S::report, runParityEntry},
    {"--register", false, nullptr, A::any, S::report, runRegisterEntry},
    {"--unregister", false, nullptr, A::any, S::report, runUnregisterEntry},
    {"--mcp", false, nullptr, A::exactly2, S::none, runMcpBridgeEntry},
    {"--selftest-updates", false, nullptr, A::moreThan3, S::report, runUpdateSelfTestEntry},
    {"--show-update-offer", false, nullptr, A::atLeast5, S::standardOutput, runShowUpdateOfferEntry},
    {"--pad-check", false, nullptr, A::atLeast3, S::report, runPadCheckEntry},
    {"--selftest-export", false, nullptr, A::atLeast3, S::report, runExportSelfTestEntry},
    {"--export-renders", false, nullptr, A::atLeast3, S::report, runExportRendersEntry},
    {"--export", false, nullptr, A::atLeast4, S::report, runExportModeEntry},
    {"--selftest-inspector", false, nullptr, A::atLeast3, S::report, runInspectorSelfTestEntry},
    {"--inspector-renders", false, nullptr, A::atLeast3, S::report, runInspectorRendersEntry},
    {"--selftest-unpack", false, nullptr, A::atLeast3, S::report, runUnpackSelfTestEntry},
    {"--selftest-folders", false, nullptr, A::atLeast3, S::report, runFoldersSelfTestEntry},
    {"--selftest-midi", false, nullptr, A::atLeast3, S::report, runMidiSelfTestEntry},
    {"--selftest-packs", false, nullptr, A::atLeast3, S::report, runPacksSelfTestEntry},
    {"--packs-renders", false, nullptr, A::atLeast3, S::report, runPacksRendersEntry},
    {"--selftest-preview", false, nullptr, A::atLeast3, S::report, runPreviewSelfTestEntry},
    {"--selftest-record", false, nullptr, A::atLeast3, S::report, runRecordSelfTestEntry},
    {"--record-renders", false, nullptr, A::atLeast3, S::report, runRecordRendersEntry},
    {"--selftest-panes", false, nullptr, A::atLeast3, S::report, runPanesSelfTestEntry},
    {"--panes-renders", false, nullptr, A::atLeast3, S::report, runPanesRendersEntry},
    {"--selftest-locale", false, nullptr, A::atLeast3, S::report, runLocaleSelfTestEntry},
    {"--access-renders", false, nullptr, A::atLeast3, S::report, runAccessRendersEntry},
    {"--capture", false, nullptr, A::any, S::report, runCaptureMode},
    {"--audit-walk", false, nullptr, A::any, S::report, runCaptureMode},
    {"--look-renders", false, nullptr, A::atLeast3, S::report, runLookRendersEntry},
    {"--selftest-look", false, nullptr, A::atLeast3, S::report, runLookSelfTestEntry},
    {"--selftest-pointer", false, nullptr, A::atLeast3, S::report, runPointerSelfTestEntry},
    {"--selftest-import", false, nullptr, A::atLeast3, S::report, runImportSelfTestEntry},
    {"--selftest-convert", false, nullptr, A::atLeast3, S::report, runConvertSelfTestEntry},
    {"--selftest-new-asset", false, nullptr, A::atLeast3, S::report, runNewAssetSelfTestEntry},
    {"--selftest-autosave", false, nullptr, A::atLeast3, S::report, runAutosaveSelfTestEntry},
    {"--selftest-settings", false, nullptr, A::atLeast3, S::report, runSettingsSelfTestEntry},
    {"--settings-readback", false, nullptr, A::atLeast3, S::report, runSettingsReadbackEntry},
    {"--mcp", false, "--project", A::atLeast4, S::none, runMcpStdioEntry},
    {"--selftest-mcp-live", false, nullptr, A::atLeast3, S::report, runMcpLiveSelfTestEntry},
    {"--selftest-mcp", false, nullptr, A::atLeast3, S::report, runMcpSelfTestEntry},
    {"--selftest-pack-downloads", false, nullptr, A::atLeast3, S::report, runPackDownloadsSelfTestEntry},
    {"--selftest-share", false, nullptr, A::atLeast3, S::report, runShareSelfTestEntry},
    {"--selftest-account", false, nullptr, A::atLeast3, S::report, runAccountSelfTestEntry},
    {"--selftest-publish", false, nullptr, A::atLeast3, S::report, runPublishSelfTestEntry},
    {"--autosave-kill", false, nullptr, A::moreThan3, S::reportKept, runAutosaveKillEntry},
    {"--selftest-app", false, nullptr, A::atLeast3, S::report, runAppSelfTestEntry},
    {"--app-renders", false, nullptr, A::atLeast3, S::report, runAppRendersEntry},
    {"--home-renders", false, nullptr, A::atLeast3, S::report, runHomeRendersEntry},
};

// argc counts the program's name and the mode too, so atLeast3 asks for one argument after the
// mode and atLeast4 for two. For whole numbers moreThan3 accepts the same counts as atLeast4.
bool countHolds(ArgCount rule, int argc) {
  switch (rule) {
    case A::any: return true;
    case A::exactly2: return argc == 2;
    case A::atLeast3: return argc >= 3;
    case A::moreThan3: return argc > 3;
    case A::atLeast4: return argc >= 4;
    case A::atLeast5: return argc >= 5;
  }
  // Reached just for a value outside the enum, which then matches no command line.
  return false;
}

}  // namespace

// Holding here has effects beyond the language: runEntry also empties the packs folder, and a name
// without a fitting row, such as "--selftest-xyz", is refused instead of opening a window. A new
// mode that needs this treatment must follow one of these spellings or be added to the last line.
bool isTestMode(int argc, char** argv) {
  // A missing first argument becomes empty text, since a string_view cannot be made from a null
  // pointer.
  std::string_view first = argc >= 2 ? argv[1] : "";
  // The numbers are the lengths of the literals and must change with them; substr cuts a shorter
  // argument at its end, so it simply compares unequal.
  if (first.substr(0, 10) == "--selftest" || first.substr(0, 8) == "--parity") return true;
  // The size test comes first because size() - 8 would wrap around for shorter text and make
  // substr throw. Nine also asks for something before the ending: "--app-renders" has 13
  // characters and is compared from position 5, while a bare "-renders" is not a test mode.
  if (first.size() >= 9 && first.substr(first.size() - 8) == "-renders") return true;
  return first == "--export" || first == "--pad-check" || first == "--capture" || first == "--audit-walk";
}

// The argument must not be null; runEntry asks only when argc is at least 2.
bool namesMode(const char* first) {
  const std::string_view given = first;
  for (const ModeRow& row : kRows) {
    // A prefix row compares as many characters as its own name has, so "--parity-x" matches
    // "--parity-" but "--parity" does not. Other rows need the whole text, which keeps
    // "--selftest-mcp" from catching "--selftest-mcp-live".
    if (row.prefix ? given.substr(0, std::strlen(row.argument)) == row.argument : given == row.argument) return true;
  }
  return false;
}

const ModeRow* findMode(int argc, char** argv) {
  // Without a first argument no row can match, and argv[1] must not be read as text.
  if (argc < 2) return nullptr;
  std::string_view first = argv[1];
  for (const ModeRow& row : kRows) {
    bool named = row.prefix ? first.substr(0, std::strlen(row.argument)) == row.argument : first == row.argument;
    // A wrong count moves on to the next row instead of giving up, which is how "--mcp --project
    // x" gets past the first --mcp row.
    if (!named || !countHolds(row.count, argc)) continue;
    // The count is tested before argv[2] is compared, as strcmp on the null that ends argv is
    // undefined.
    if (row.second != nullptr && (argc < 3 || std::strcmp(argv[2], row.second) != 0)) continue;
    // The row lies in the constant table, so the pointer stays valid for the whole run and is not
    // the caller's to free.
    return &row;
  }
  return nullptr;
}

// The count is written without a check, so the pointer must not be null.
const ModeRow* modeRows(unsigned* count) {
  *count = sizeof kRows / sizeof kRows[0];
  return kRows;
}

}  // namespace klshell
