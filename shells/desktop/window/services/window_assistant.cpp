// The person's side of the AI apps' work in the main window: the consent
// sheet shown when an app that was never allowed first asks to work, its
// answer kept as the allowed apps of Settings › AI, and the assistant pane
// fed from the live host's MCP contexts of the open project, with its
// Accept, Reject, Revert and Stop carried out there.
#include <algorithm>
#include <cstdlib>
#include <ctime>

#include "shells/desktop/base/shell_json.h"
#include "shells/desktop/mcp/mcp_live_host.h"
#include "shells/desktop/mcp/mcp_live_session.h"
#include "shells/desktop/mcp/mcp_session_project.h"
#include "shells/desktop/window/app_window.h"
#include "shells/desktop/window/window_session.h"
#include "ui/c_interface/klu_app.h"
#include "ui/c_interface/workspace/klu_assistant.h"
#include "ui/c_interface/workspace/klu_chrome.h"
#include "ui/c_interface/workspace/klu_mcp.h"
#include "ui/c_interface/klu_views.h"
#include "ui/view/event.h"

namespace klshell {
namespace {

// The allowed apps in the preferences: [{"name": client name, "allowed": Unix seconds}, ...].
constexpr const char* kAllowedKey = "ai-allowed";
constexpr int kConsentKind = 81;
constexpr int kAssistantKind = 82;
constexpr int kAssistantPaneKind = 16;
// The draw owner of the consent sheet: above every sheet of the window, below its overlay.
constexpr unsigned kConsentOwner = 97;

struct AllowedApp {
  std::string name;
  double allowed = 0;
};

std::vector<AllowedApp> readAllowed(PrefsStore& prefs) {
  std::vector<AllowedApp> apps;
  JsonValue list;
  if (!prefs.readJson(kAllowedKey, list) || list.type != JsonValue::kArray) return apps;
  for (const JsonValue& item : list.items) {
    const std::string name = jsonString(item, "name", "");
    if (!name.empty()) apps.push_back({name, jsonNumber(item, "allowed", 0)});
  }
  return apps;
}

void writeAllowed(PrefsStore& prefs, const std::vector<AllowedApp>& apps) {
  JsonValue list;
  list.type = JsonValue::kArray;
  for (const AllowedApp& app : apps) {
    JsonValue item = JsonValue::makeObject();
    item["name"] = JsonValue(app.name);
    item["allowed"] = JsonValue(app.allowed);
    list.items.push_back(std::move(item));
  }
  prefs.write(kAllowedKey, toJsonText(list) + "\n");
}

// "accept:3:1" into its word and two numbers; false for anything else.
bool parseAction(const std::string& text, std::string* word, uint32_t* app, uint32_t* number) {
  const size_t colon = text.find(':');
  if (colon == std::string::npos) return false;
  *word = text.substr(0, colon);
  char* end = nullptr;
  *app = uint32_t(std::strtoul(text.c_str() + colon + 1, &end, 10));
  *number = 0;
  if (end && *end == ':') *number = uint32_t(std::strtoul(end + 1, &end, 10));
  return end && *end == '\0';
}

std::string withNumber(const char* english, uint32_t number, const std::string& reason) {
  std::string text = klu_tr(english);
  const size_t at = text.find("{number}");
  if (at != std::string::npos) text.replace(at, 8, std::to_string(number));
  return reason.empty() ? text : text + " (" + reason + ")";
}

}  // namespace

void AppWindow::installAssistant() {
  liveHost_->consent = [this](McpLiveSession& session) { return aiConsent(session); };
  liveHost_->workChanged = [this](McpLiveProject*) { assistantDirty_ = true; };
}

std::string AppWindow::allowedAppsText() {
  // The settings sheet's form: a line each, the name, a tab and the time.
  std::string text;
  for (const AllowedApp& app : readAllowed(prefs_)) text += app.name + "\t" + std::to_string(int64_t(app.allowed)) + "\n";
  return text;
}

McpConsent AppWindow::aiConsent(McpLiveSession& session) {
  if (session.refused()) return kConsentRefused;
  // Asked on every tool call: the list is read once, and again after each change.
  if (!allowedRead_) {
    allowedClients_.clear();
    for (const AllowedApp& app : readAllowed(prefs_)) allowedClients_.insert(app.name);
    allowedRead_ = true;
  }
  if (allowedClients_.count(session.clientName())) return kConsentAllowed;
  const std::string& client = session.clientName();
  if (!consentView_) showConsentSheet(client);
  return kConsentAsked;
}

void AppWindow::showConsentSheet(const std::string& client) {
  if (!hasHandle()) return;
  consentView_ = klu_view_create(kConsentKind, &platform_);
  if (!consentView_) return;
  consentClient_ = client;
  klu_mcp_ask_sheet_setup(consentView_, client.c_str(), "");
  klu_view_set_system_dark(consentView_, dark_ ? 1 : 0);
  klu_view_set_touch(consentView_, touch_.touchMode ? 1 : 0);
  klu_view_set_focused(consentView_, 1);
  closeEditBox(kEditCancel);
  layoutToWindow();
  followTextInput();
  // The person answers in this window.
  window_.raise();
}

void AppWindow::layoutConsentSheet(float width, float height) {
  if (consentView_) klu_view_resize(consentView_, width, height);
}

void AppWindow::addConsentFrame(double time, std::vector<FrameSource>& sources) {
  if (!consentView_) return;
  if (const KLUFrame* frame = klu_view_frame(consentView_, time)) sources.push_back({frame, 0, 0, kConsentOwner, consentView_});
}

bool AppWindow::consentEvent(const KLUEvent& e) {
  if (!consentView_) return false;
  klu_view_event(consentView_, &e);
  takeConsentAnswer();
  return true;
}

void AppWindow::takeConsentAnswer() {
  const int answer = consentView_ ? klu_mcp_ask_sheet_answer(consentView_) : 0;
  if (answer != 1 && answer != 2) return;
  const std::string client = consentClient_;
  if (answer == 1 && client.empty()) {
    // An app that gives no name can't be listed to be forgotten: it is allowed while the window runs.
    allowedClients_.insert(client);
  } else if (answer == 1) {
    std::vector<AllowedApp> apps = readAllowed(prefs_);
    apps.push_back({client, double(std::time(nullptr))});
    writeAllowed(prefs_, apps);
    allowedRead_ = false;
    describeSettings();
  } else if (liveHost_) {
    // Refused for the connections asking now; an app that connects again asks again.
    for (const auto& session : liveHost_->sessions())
      if (session->clientName() == client) session->refuse();
    liveHost_->updateConnectedStatus();
  }
  closeConsentSheet();
  // The calls that waited for the answer go on; another app still asking shows its own sheet.
  if (liveHost_) liveHost_->resumeParkedJobs();
}

void AppWindow::closeConsentSheet() {
  if (!consentView_) return;
  klu_view_destroy(consentView_);
  consentView_ = nullptr;
  consentClient_.clear();
  renderer_.dropLayer(kConsentOwner);
  damaged_ = true;
  followTextInput();
}

void AppWindow::forgetAllowedApp(const std::string& client) {
  std::vector<AllowedApp> apps = readAllowed(prefs_);
  apps.erase(std::remove_if(apps.begin(), apps.end(), [&](const AllowedApp& app) { return app.name == client; }),
             apps.end());
  writeAllowed(prefs_, apps);
  allowedRead_ = false;
  describeSettings();
}

std::vector<KLUAssistantApp> AppWindow::assistantApps() {
  std::vector<KLUAssistantApp> apps;
  if (!liveHost_ || !liveProject_) return apps;
  McpLiveProject* project = liveProject_.get();
  for (const auto& session : liveHost_->sessions()) {
    if (KLUMcp* mcp = session->contextIfAny(project))
      apps.push_back({session->number(), session->stopped() ? "stopped" : "working", mcp});
  }
  for (const McpLiveHost::RetiredContext& r : liveHost_->retired())
    if (r.project == project) apps.push_back({r.app, "gone", r.mcp});
  std::sort(apps.begin(), apps.end(), [](const KLUAssistantApp& a, const KLUAssistantApp& b) { return a.id < b.id; });
  return apps;
}

KLUMcp* AppWindow::assistantContext(uint32_t app) {
  for (const KLUAssistantApp& a : assistantApps())
    if (a.id == app) return a.mcp;
  return nullptr;
}

void AppWindow::feedAssistant() {
  assistantDirty_ = false;
  if (!project_ || !project_->workspace()) return;
  const std::vector<KLUAssistantApp> apps = assistantApps();
  // The pane comes forward for an app's first work in this project and for each change that waits for the person.
  bool surface = false;
  for (const KLUAssistantApp& app : apps) {
    if (surfacedApps_.insert(app.id).second) surface = true;
    const unsigned waiting = klu_mcp_waiting_proposal(app.mcp);
    if (waiting != 0 && surfacedProposals_.insert({app.id, waiting}).second) surface = true;
  }
  bool shown = false;
  PaneSpot pane;
  for (int i = 0; project_->paneAt(i, &pane); ++i) shown = shown || pane.viewKind == kAssistantKind;
  if (surface && !shown && klu_chrome_show_pane(project_->workspace(), kAssistantPaneKind) != 0) project_->pollEvents();
  for (int i = 0; project_->paneAt(i, &pane); ++i) {
    if (pane.viewKind == kAssistantKind && pane.view &&
        klu_assistant_set_apps(pane.view, apps.data(), int(apps.size())) != 0)
      frameWanted_ = true;
  }
}

void AppWindow::takeAssistantActions() {
  if (!project_ || homeShowing()) return;
  std::vector<std::string> actions;
  PaneSpot pane;
  for (int i = 0; project_->paneAt(i, &pane); ++i) {
    if (pane.viewKind != kAssistantKind || !pane.view) continue;
    while (const char* action = klu_assistant_next_action(pane.view)) actions.emplace_back(action);
  }
  for (const std::string& action : actions) carryOutAssistantAction(action);
}

void AppWindow::carryOutAssistantAction(const std::string& action) {
  std::string word;
  uint32_t app = 0, number = 0;
  if (!parseAction(action, &word, &app, &number) || !liveHost_) return;
  if (word == "stop") {
    if (McpLiveSession* session = liveHost_->sessionNumbered(app)) session->stopWork();
    assistantDirty_ = true;
    return;
  }
  KLUMcp* mcp = assistantContext(app);
  auto* session = dynamic_cast<SessionProject*>(project_.get());
  if (!mcp || !session || !liveProject_) return;
  project_->flushEditors();
  const int before = klu_mcp_change_count(mcp);
  char reason[512] = {0};
  bool done = false;
  if (word == "accept" || word == "reject") {
    // The pane names a proposal by the low 16 bits of its number.
    const unsigned waiting = klu_mcp_waiting_proposal(mcp);
    if (waiting != 0 && (waiting & 0xFFFFu) == number)
      done = klu_mcp_decide_proposal(mcp, waiting, word == "accept", reason, int(sizeof reason)) != 0;
    if (!done && word == "accept") message("Kelto", withNumber("The change couldn't be accepted.", number, reason), true);
    if (!done && word == "reject") beep();
  } else if (word == "revert") {
    done = klu_mcp_revert_change(mcp, number, reason, int(sizeof reason)) != 0;
    if (!done) message("Kelto", withNumber("Change {number} couldn't be reverted.", number, reason), true);
  }
  if (done && klu_mcp_change_count(mcp) != before) {
    // The editors show what the person's answer put into the project, and the autosave writes it.
    session->session().syncCodeViews(true);
    session->session().stampEdit();
    if (word == "accept") liveHost_->noteAcceptedChange(liveProject_.get());
  }
  assistantDirty_ = true;
  feedAssistant();
  frameWanted_ = true;
}

}  // namespace klshell
