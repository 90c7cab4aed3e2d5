// The main window's live MCP host: made with the window, listening while
// the AI setting is on, running the AI apps' calls on the window thread when
// it is woken, and seeing the window's open project through an adapter that
// lives as long as the project.
#include <cstring>

#include "shells/desktop/window/app_window.h"
#include "shells/desktop/mcp/mcp_session_project.h"
#include "shells/desktop/window/window_session.h"
#include "ui/c_interface/klu_app.h"

namespace klshell {

void AppWindow::makeLiveHost() {
  if (!options_.mainWindow || liveHost_) return;
  liveHost_ = std::make_unique<McpLiveHost>(prefs_.folder());
  liveHost_->wake = [] { SdlWindow::wake(); };
  // Only a launch that may run the endpoint listens (not a self-test or a timed run).
  liveHost_->mayListen = options_.liveMcp;
  liveHost_->openProjects = [this] {
    std::vector<McpLiveProject*> open;
    if (McpLiveProject* p = liveProject()) open.push_back(p);
    return open;
  };
  // Settings > AI follows the host: waiting, the apps connected, the address.
  liveHost_->statusChanged = [this] { describeSettings(); };
  // The editors took the changed files already; the frame draws what changed, the title follows.
  liveHost_->projectChanged = [this](McpLiveProject*) {
    frameWanted_ = true;
    updateTitle();
  };
  installAssistant();
  applyAiSetting();
}

void AppWindow::applyAiSetting() {
  if (!liveHost_) return;
  const char* on = klu_settings_get("kelto.ai.enabled");
  liveHost_->setEnabled(on != nullptr && std::strcmp(on, "1") == 0);
}

McpLiveProject* AppWindow::liveProject() {
  auto* session = dynamic_cast<SessionProject*>(project_.get());
  if (session == nullptr) return nullptr;
  if (!liveProject_ || &liveProject_->session() != &session->session()) {
    forgetLiveProject();
    liveProject_ = std::make_unique<McpSessionProject>(session->session());
  }
  return liveProject_.get();
}

void AppWindow::forgetLiveProject() {
  if (liveHost_ && liveProject_) liveHost_->projectClosed(liveProject_.get());
  liveProject_.reset();
  surfacedApps_.clear();
  surfacedProposals_.clear();
}

bool AppWindow::runAiCommand(const std::string& id) {
  if (!liveHost_ || id.rfind("ai.", 0) != 0) return false;
  if (id == "ai.new-token") {
    liveHost_->renewToken();
    return true;
  }
  if (id.rfind("ai.forget:", 0) == 0) {
    forgetAllowedApp(id.substr(10));
    return true;
  }
  const std::string text = liveHost_->copyText(id);
  if (text.empty()) return false;
  copyText(text);
  return true;
}

std::vector<std::pair<std::string, std::string>> AppWindow::settingsReport() {
  return {{"ai-status", liveHost_ ? liveHost_->statusText() : "off"},
          {"ai-address", liveHost_ ? liveHost_->addressText() : ""},
          {"ai-allowed", liveHost_ ? allowedAppsText() : ""}};
}

}  // namespace klshell
