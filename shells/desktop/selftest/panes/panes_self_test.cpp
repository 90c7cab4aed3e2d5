/*
 * Prepares what the pane groups share, runs them in turn and turns their tally into the exit code.
 * The text system, the link list and the platform record are locals that the groups reach through
 * one PanesRun, so they must stay alive until the last group returns. The help is loaded first,
 * because the groups read its pages.
 */
#include "shells/desktop/selftest/panes/panes_self_test.h"

#include "shells/desktop/base/resources.h"
#include "shells/desktop/selftest/self_test_driving.h"
#include "shells/desktop/base/help_docs.h"
#include "shells/platform/files/file_posix.h"
#include "shells/platform/services/font_lookup.h"
#include "shells/platform/processes/process_facts.h"
#include "shells/text/text_system.h"
#include "ui/c_interface/klu_app.h"
#include "ui/c_interface/workspace/klu_help.h"

namespace klshell {

int runPanesSelfTest(const std::string& folderArgument, FILE* out) {
  Checks checks{out};
  TextSystem text;
  // Without text there is no measure hook to give the views, so the run stops here with 1.
  if (!text.init(makeSystemFontLookup())) {
    checks.check("DirectWrite", false);
    return 1;
  }
  const klu::TextMeasure hook = text.measureHook();
  const KLUPlatform platform{hook.user, hook.measure};
  std::vector<std::string> links;
  PanesRun run{checks, absolutePath(folderArgument), resourcesFolder(), &platform, &links};
  ensureFolder(run.folder);
  setLinkOpener(recordLink, &links);

  loadHelpOnce();
  const int handed = loadHelpDocs(helpFolder(), klu_language());
  // The count must match what the library holds, so a file lost on the way fails even when more
  // than 200 arrived.
  checks.check("the help handed over from resources/help", handed > 200 && handed == klu_help_file_count(),
               std::to_string(handed) + " files from " + helpFolder());
  // Runs while the list is still empty: a refused address must not reach the recorder either.
  const bool refused = !openLink("file:///etc") && !openLink("help:docs");
  checks.check("a web address only goes to the browser", refused && links.empty());

  panesHelpGroup(run);
  panesFindGroup(run);
  panesGuideGroup(run);
  panesFontGroup(run);

  // The recorder points at the local list, so it is taken out before the function returns.
  setLinkOpener(nullptr, nullptr);
  std::fprintf(out, "%s: %d failures, %d checks\n", checks.failures == 0 ? "PASS" : "FAIL", checks.failures,
               checks.count);
  std::fflush(out);
  return checks.exitCode();
}

int runPanesSelfTestEntry(const ModeCall& call) { return runPanesSelfTest(call.argv[2], call.out); }

}  // namespace klshell
