// The application window's accessibility module: what the window shows,
// context by context, for the module's pictures, and its frames after the
// screen reader's requests.
#include "shells/desktop/access/access_module.h"
#include "shells/desktop/window/app_window.h"
#include "shells/desktop/window/command_routing.h"
#include "shells/platform/devices/window_sdl.h"

namespace klshell {

// Hands the module callbacks that read the window's state at each call, so sheets and panes that
// come and go need no notice here. They hold this window's pointer and must not be called after it
// is gone.
void AppWindow::makeAccessibility() {
  AccessHost host;
  host.window = [this] {
    AccessWindow w;
    w.title = windowTitle();
    window_.screenPosition(&w.screenX, &w.screenY);
    window_.pixelSize(&w.width, &w.height);
    w.scale = scale_;
    // The edit box takes the keyboard for itself, so the window does not count as focused while
    // one is open.
    w.focused = (windowFocused_ || focusOverride_) && !editBox_;
    return w;
  };
  host.contexts = [this] {
    std::vector<AccessContext> contexts;
    const float top = ownCaption_ && homeShowing() ? titleBar_.height : 0;
    if (project_ && !homeShowing_) {
      AccessContext workspace;
      workspace.chrome = project_->workspace();
      contexts.push_back(workspace);
      for (int i = 0; i < project_->paneCount(); ++i) {
        PaneSpot spot;
        // Panes without a view or not shown are skipped, so a context's position in the list is
        // not its pane index; paneId identifies it.
        if (!project_->paneAt(i, &spot) || spot.view == nullptr || !spot.shown) continue;
        AccessContext pane;
        pane.view = spot.view;
        pane.paneId = spot.id;
        pane.x = spot.x;
        pane.y = spot.y;
        pane.codeEditor = spot.viewKind == kViewCode;
        contexts.push_back(pane);
      }
    } else if (view_ != nullptr) {
      AccessContext home;
      home.view = view_;
      home.y = top;
      contexts.push_back(home);
    }
    // A sheet over the content holds the keyboard while it shows.
    for (KLUView* sheet : {newAssetView_, projectSheetView_, accountSheet_, consentView_, overSheet_,
                           saveSheetShowing() ? home_->sheetView : nullptr}) {
      if (sheet == nullptr) continue;
      AccessContext over;
      over.view = sheet;
      // The account sheet starts below the window's own caption, like the home view; the other
      // sheets start at the window's top edge.
      over.y = sheet == accountSheet_ ? top : 0;
      over.modal = true;
      contexts.push_back(over);
    }
    return contexts;
  };
  host.post = [this](std::function<void()> job) { return postFunction(std::move(job)); };
  // The wake follows the frame request, so a waiting event loop gets to it.
  host.changed = [this] {
    wantFrame();
    SdlWindow::wake();
  };
  access_ = std::make_unique<AccessModule>(std::move(host));
  access_->start();
}

}  // namespace klshell
