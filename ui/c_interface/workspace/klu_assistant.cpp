// The assistant pane and the consent sheet behind their C functions: the
// pane's records come from the contexts' servers, compared with what the
// pane holds so that an unchanged pane keeps its layout and layers.
#include "ui/c_interface/workspace/klu_assistant.h"

#include <string>
#include <vector>

#include "ui/c_interface/c_boundary.h"
#include "ui/c_interface/workspace/klu_mcp_context.h"
#include "ui/mcp/assistant_records.h"
#include "ui/mcp/assistant_view.h"
#include "ui/mcp/mcp_ask_sheet.h"

using klu::capi::guarded;
using klu::capi::viewOf;

namespace {

// Gives null both for a handle without a view and for a view of another class, so the callers need
// one test for either case.
template <class T>
T* viewAs(KLUView* view) {
  klu::View* v = viewOf(view);
  return v ? dynamic_cast<T*>(v) : nullptr;
}

}  // namespace

extern "C" {

int klu_assistant_set_apps(KLUView* pane, const KLUAssistantApp* apps, int count) {
  return guarded(0, [&] {
    auto* view = viewAs<klu::AssistantView>(pane);
    if (!view) return 0;
    std::vector<klu::AssistantApp> records;
    // A null `apps` or a count of 0 or less skips the loop, so the pane is compared with an empty
    // list and loses the blocks it had.
    for (int i = 0; apps && i < count; ++i) {
      // An entry without a context is left out, so three entries with one null `mcp` give two
      // blocks.
      if (!apps[i].mcp) continue;
      records.push_back(klu::mcp::assistantApp(*apps[i].mcp->server, apps[i].id, apps[i].state ? apps[i].state : ""));
    }
    if (records == view->apps) return 0;
    view->apps = std::move(records);
    view->relayout = 1;
    view->redraw = 1;
    return 1;
  });
}

const char* klu_assistant_next_action(KLUView* pane) {
  return guarded<const char*>(nullptr, [&]() -> const char* {
    auto* view = viewAs<klu::AssistantView>(pane);
    if (!view || view->actions.empty()) return nullptr;
    // The text is copied out before erase destroys the queued string. There is one copy per
    // thread, so taking an action from another pane on the same thread also replaces the text
    // returned before.
    thread_local std::string taken;
    taken = view->actions.front();
    view->actions.erase(view->actions.begin());
    return taken.c_str();
  });
}

void klu_mcp_ask_sheet_setup(KLUView* sheet, const char* client, const char* project) {
  guarded([&] {
    auto* view = viewAs<klu::McpAskSheet>(sheet);
    if (!view) return;
    view->clientId = client ? client : "";
    view->projectName = project ? project : "";
    // Clears the earlier answer, so a sheet that is set up again does not report what was pressed
    // for the last app.
    view->answer = klu::McpAskSheet::kNoAnswer;
    view->sessionOnly = 0;
    view->relayout = 1;
    view->redraw = 1;
  });
}

int klu_mcp_ask_sheet_answer(KLUView* sheet) {
  return guarded(-1, [&] {
    auto* view = viewAs<klu::McpAskSheet>(sheet);
    return view ? view->answer : -1;
  });
}

}  // extern "C"
