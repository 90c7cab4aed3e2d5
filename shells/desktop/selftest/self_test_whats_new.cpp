/*
 * Plays an update through from the first launch to an opened project, and checks when the news
 * appears and where its link leads. whatsNewChecks first tries the signs of a returning user one
 * at a time on empty folders, then stores an old seen value, shows a home and clicks its card, and
 * last hands over to projectChecks. Links go to a recorder instead of a browser, and both parts
 * read the same list. The order is essential: the project must show no note precisely because the
 * home has already marked the news as seen.
 */
#include "shells/desktop/selftest/self_test_whats_new.h"

#include <cstdlib>
#include <memory>
#include <vector>

#include "shells/desktop/base/help_docs.h"
#include "shells/desktop/library/home_library.h"
#include "shells/desktop/library/library_marks.h"
#include "shells/desktop/base/prefs_store.h"
#include "shells/desktop/library/recent_projects.h"
#include "shells/desktop/selftest/self_test_driving.h"
#include "shells/desktop/session/session_project.h"
#include "shells/platform/files/file_posix.h"
#include "ui/c_interface/klu_app.h"
#include "ui/c_interface/workspace/klu_chrome.h"
#include "ui/c_interface/home/klu_home.h"
#include "ui/c_interface/home/klu_home_view.h"
#include "ui/c_interface/klu_views.h"
#include "ui/home/whats_new_panel.h"

namespace klshell {
namespace {

std::string makerDomain() {
  // Cuts away a leading scheme and anything from the first slash on; a site with neither comes
  // back whole, since substr accepts npos as its length.
  std::string site = klu::home::kMakerSite;
  const size_t start = site.find("//");
  site = start == std::string::npos ? site : site.substr(start + 2);
  return site.substr(0, site.find('/'));
}

// The home view and the library that fills it, links recorded.
struct Home {
  KLUView* view = nullptr;
  std::unique_ptr<HomeLibrary> library;

  Home(PrefsStore& prefs, const std::string& libraryFolder, const std::string& resources, const KLUPlatform& platform)
      : library(std::make_unique<HomeLibrary>(libraryFolder, &prefs, platform, resources, std::string())) {
    // Copied from the library, so it is to be used only while this Home and its library live.
    view = library->homeView;
  }
};

bool openedLinkTo(const std::vector<std::string>& links) {
  // Exactly one link, starting with the maker's site: a click that opens the page twice fails just
  // like one that opens nothing.
  return links.size() == 1 && links[0].rfind(klu::home::kMakerSite, 0) == 0;
}

std::string firstLink(const std::vector<std::string>& links) { return links.empty() ? "(nothing opened)" : links[0]; }

// A project opened after the news was seen: no note over it, while Help's
// command still opens the panel and its link.
void projectChecks(Checks& c, const std::string& path, const std::string& resources, const KLUPlatform& platform,
                   std::vector<std::string>& links) {
  std::vector<uint8_t> bytes;
  std::unique_ptr<ProjectSession> session;
  if (copyFileOver(resources + "/StarterBlank.kelto", path) && readWholeFile(path, bytes))
    session = ProjectSession::open(bytes, path, "Moon Garden", nullptr, &platform);
  c.check("What's New: a project opens", session != nullptr);
  if (!session) return;
  // The session hands its links to openLink, which reaches the recorder that whatsNewChecks
  // installed.
  session->onOpenLink = [](const std::string& url) { openLink(url.c_str()); };
  klu_chrome_resize(session->workspace, 1280, 800);
  tickSession(*session, selfTestClock += 0.05);
  c.check("What's New: no note over the project once seen", !chromeHasElement(*session, "whats-new.note"));

  const bool taken = session->runWorkspaceCommand("help.whats-new");
  c.check("What's New: Help \xE2\x80\xBA What's New in Kelto opens the panel over the project",
          taken && chromeHasElement(*session, "whats-new.site"));

  // The link from the home's card is still in the list, and openedLinkTo accepts a single entry.
  links.clear();
  FoundNode site;
  bool invoked = findChromeElement(*session, "whats-new.site", &site);
  if (invoked) {
    invoked = klu_view_access_act(session->workspace, int(site.node.id), 1) != 0;
    session->pollEvents();
  }
  tickSession(*session, selfTestClock += 0.05);
  const std::string name =
      "What's New: the panel's Every release on " + makerDomain() + " opens the browser (KLU_CHROME_OPEN_URL)";
  c.check(name.c_str(), invoked && openedLinkTo(links), firstLink(links));
}

}  // namespace

void whatsNewChecks(Checks& c, const std::string& folder, const std::string& resources, const KLUPlatform& platform) {
  const std::string library = folder + "/whatsnew-library", prefsFolder = folder + "/whatsnew-prefs";
  // Both folders are tested before either is emptied, because removeTree below deletes whatever is
  // there.
  const bool safe = isSafeTestFolder(library) && isSafeTestFolder(prefsFolder);
  c.check("What's New: the test's folders are not Documents/Kelto", safe, library);
  if (!safe) return;
  removeTree(library);
  removeTree(prefsFolder);
  auto prefs = std::make_unique<PrefsStore>(prefsFolder);

  const std::string elsewhere = folder + "/whatsnew-elsewhere.kelto", moon = library + "/Moon Garden.kelto";
  // Each answer is written so that true is the expected one. The recent and the project are taken
  // away again after their turn, so every sign is tried alone and the last answer rests on the
  // first-run mark. A result of "110111" would mean that the recent project went unnoticed.
  const bool a = !isReturningUser(prefs.get(), library, false), b = isReturningUser(prefs.get(), library, true);
  addRecent(prefs.get(), elsewhere);
  const bool cc = isReturningUser(prefs.get(), library, false);
  forgetRecent(prefs.get(), elsewhere);
  const bool d = !isReturningUser(prefs.get(), library, false);
  copyFileOver(resources + "/StarterBlank.kelto", moon);
  const bool e = isReturningUser(prefs.get(), library, false);
  removeFile(moon);
  markFirstRunDone(prefs.get());
  const bool f = isReturningUser(prefs.get(), library, false);
  std::string digits;
  for (bool answer : {a, b, cc, d, e, f}) digits += answer ? '1' : '0';
  c.check("What's New: a first launch is said so; Settings, a recent, a project, the first run done are not",
          digits == "111111", digits);

  // An older seen value has to be stored before the check runs, otherwise there is no update to
  // announce.
  klu_settings_set("whats_new.seen", "260600");
  klu_home_check_whats_new(1);
  const bool pendingBefore = klu_home_has_whats_new() != 0;
  std::vector<std::string> links;
  setLinkOpener(recordLink, &links);
  {
    Home home(*prefs, library, resources, platform);
    klu_view_resize(home.view, 1280, 860);
    home.library->loadCatalogues();
    home.library->refresh();
    // The card is asked about only after a frame has been made. By then the news must no longer be
    // pending and the stored number must be above 260600.
    klu_view_frame(home.view, selfTestClock += 0.05);
    const bool shown = klu_home_whats_new_shown(home.view) != 0;
    const char* seen = klu_settings_get("whats_new.seen");
    const std::string value = seen && *seen ? seen : "";
    c.check("What's New: after an update the first home shows the card, seen from then",
            pendingBefore && shown && !value.empty() && klu_home_has_whats_new() == 0 &&
                std::strtol(value.c_str(), nullptr, 10) > 260600,
            value.empty() ? "(none)" : value);

    const bool site = clickElement(home.view, "whats-new.site", false);
    // The click alone records nothing; the library passes the link on when its events are pumped.
    home.library->pumpEvents();
    const std::string name = "What's New: the card's Every release on " + makerDomain() + " opens the browser";
    c.check(name.c_str(), site && openedLinkTo(links), firstLink(links));

    const bool gotIt = clickElement(home.view, "whats-new.got-it", false);
    c.check("What's New: Got It closes the card", gotIt && klu_home_whats_new_shown(home.view) == 0);
  }
  klu_home_check_whats_new(1);
  c.check("What's New: a second launch in the same process waits for nothing", klu_home_has_whats_new() == 0);
  projectChecks(c, library + "/whatsnew-project.kelto", resources, platform, links);
  // The recorder holds a pointer to the local `links`, so it is taken out before that list goes
  // away.
  setLinkOpener(nullptr, nullptr);
}

}  // namespace klshell
