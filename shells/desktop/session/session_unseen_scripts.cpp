// Find in Project's Replace All changes scripts no code pane shows through
// the project; the session keeps what each held before, so the code pane
// that opens one later undoes that change in one step, as it would have had
// the script been open.
#include "shells/desktop/session/session_documents.h"
#include "shells/desktop/session/session_project.h"

namespace klshell {
namespace {

bool isScriptAtTop(const std::string& path) {
  return path.size() > 3 && path.compare(path.size() - 3, 3, ".py") == 0 && path.find('/') == std::string::npos;
}

}  // namespace

void ProjectSession::rememberScripts() {
  knownScripts.clear();
  for (const std::string& name : fileNames())
    if (isScriptAtTop(name)) knownScripts[name] = readFileText(name);
}

void ProjectSession::noteScriptsChangedUnseen() {
  std::map<std::string, std::string> now;
  for (const std::string& name : fileNames())
    if (isScriptAtTop(name)) now[name] = readFileText(name);
  for (const auto& [name, text] : now) {
    const auto known = knownScripts.find(name);
    if (known == knownScripts.end() || known->second == text) continue;
    bool shown = false;
    for (const auto& [paneId, record] : documents) {
      const PaneInfo* pane = findPane(paneId);
      shown = shown || (pane && pane->viewKind == 1 && record.path == name);
    }
    if (shown) continue;
    // A second change keeps the first one's text before.
    const auto earlier = unseenChanges.find(name);
    const std::string before = earlier != unseenChanges.end() ? earlier->second.before : known->second;
    unseenChanges[name] = {before, text};
  }
  for (auto it = unseenChanges.begin(); it != unseenChanges.end();)
    it = now.count(it->first) ? std::next(it) : unseenChanges.erase(it);
  knownScripts = std::move(now);
}

void ProjectSession::showScriptInView(KLUView* view, const std::string& path, const std::string& text) {
  const auto change = unseenChanges.find(path);
  if (change == unseenChanges.end() || change->second.after != text) {
    views->setCodeText(view, text);
    return;
  }
  views->setCodeText(view, change->second.before);
  views->insertCodeText(view, text);
  unseenChanges.erase(change);
}

}  // namespace klshell
