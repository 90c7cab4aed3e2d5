#include "ui/workspace/view_factory.h"

#include "ui/code/code_view.h"
#include "ui/kit/kit_board_view.h"
#include "ui/mcp/assistant_view.h"
#include "ui/mcp/mcp_ask_sheet.h"

namespace klu {

namespace {

struct ViewMaker {
  int kind;
  std::unique_ptr<View> (*make)();
};

// The view kinds whose views exist; a pane of another kind shows its placeholder.
const ViewMaker kViewMakers[] = {
    {kViewKitBoard, [] { return std::unique_ptr<View>(std::make_unique<KitBoardView>()); }},
    {kViewCodeEditor, [] { return std::unique_ptr<View>(std::make_unique<code::CodeView>()); }},
    {kViewMcpAsk, [] { return std::unique_ptr<View>(std::make_unique<McpAskSheet>()); }},
    {kViewAssistant, [] { return std::unique_ptr<View>(std::make_unique<AssistantView>()); }},
};

const ViewMaker* makerOf(int kind) {
  for (const ViewMaker& m : kViewMakers)
    if (m.kind == kind) return &m;
  return nullptr;
}

}  // namespace

std::unique_ptr<View> makeView(int kind) {
  const ViewMaker* m = makerOf(kind);
  return m ? m->make() : nullptr;
}

bool viewKindExists(int kind) { return makerOf(kind) != nullptr; }

}  // namespace klu
