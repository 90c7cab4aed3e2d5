/*
 * Reads a feed from disk, checks its seal, picks an item and lets WindowUpdates offer it.
 * OfferWindow is the host that WindowUpdates calls back: it draws the dialog into the window's one
 * view and keeps the callback until an answer is there. The answer then travels from the sheet
 * through finish to that callback, and from there to the line written out. With a still path no
 * one is waited for: the dialog is drawn, saved and answered as closed.
 */
#include "shells/desktop/entry/show_update_offer.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "shells/desktop/base/prefs_store.h"
#include "shells/desktop/updates/window_updates.h"
#include "shells/desktop/window/app_window.h"
#include "shells/platform/files/file_posix.h"
#include "support/picture/png_image.h"
#include "ui/c_interface/workspace/klu_task_sheet.h"
#include "ui/c_interface/klu_views.h"

namespace klshell {
namespace {

constexpr int kWidth = 520;

// The mode's window is the dialog: the offer fills its one view.
class OfferWindow : public updates::UpdateHost {
 public:
  explicit OfferWindow(AppWindow& window) : window_(window) {}
  // Returns as soon as the sheet is laid out; `done` is kept for finish to call. Without a view it
  // returns false and `done` is not kept.
  bool showDialog(const updates::Dialog& dialog, updates::DialogDone done) override {
    KLUView* sheet = window_.view();
    if (!sheet) return false;
    fillTaskSheet(sheet, dialog);
    klu_view_set_sheet(sheet, 1);
    done_ = std::move(done);
    // One frame lays the sheet out; the window then takes the dialog's height.
    window_.requestFrame();
    window_.renderFrame();
    const float height = klu_view_sheet_height(sheet);
    // The height is measured after the frame above and rounded up, so the last line is not cut:
    // 300.2 gives 301, and 345 with the 44 added.
    if (height > 0) window_.resizePoints(kWidth, int(height + 0.999f) + 44);
    window_.requestFrame();
    return true;
  }
  void setDialogProgress(int) override {}
  void pressDialog(int button) override { klu_task_sheet_press(window_.view(), button); }
  // Returns false and drops the work it was handed, which never runs.
  bool post(std::function<void()>) override { return false; }
  void closeApplication() override {}
  // Pumps the window until the sheet has an answer; closing the window answers 2.
  int waitForAnswer() {
    // An answer of 0 means none yet. The handle is tested first, so a window that has been closed
    // is not asked for its sheet's answer.
    while (window_.hasHandle() && klu_task_sheet_answer(window_.view()) == 0) {
      if (window_.wantsFrame()) window_.renderFrame();
      window_.pumpEvent(100);
    }
    const int answer = window_.hasHandle() ? klu_task_sheet_answer(window_.view()) : updates::kButtonClosed;
    finish(answer);
    return answer;
  }
  void finish(int answer) {
    const bool checked = window_.hasHandle() && klu_task_sheet_checked(window_.view()) != 0;
    // The callback is moved out before it is called, so it may open another dialog, whose own
    // callback then goes into done_ without replacing the one that is running.
    if (updates::DialogDone done = std::move(done_)) done(answer, checked);
  }

 private:
  AppWindow& window_;
  updates::DialogDone done_;
};

bool saveStill(AppWindow& window, const std::string& path) {
  // A few frames first, as the dialog settles.
  for (int i = 0; i < 4; ++i) {
    window.requestFrame();
    window.renderFrame();
    // Takes the waiting events until none is left, so that the next frame shows their effect.
    while (window.pumpEvent(0)) {
    }
  }
  std::vector<uint32_t> rgba;
  int w = 0, h = 0;
  if (!window.renderOffscreen(&rgba, &w, &h)) return false;
  const std::vector<uint8_t> png = klu::encodePng(rgba.data(), w, h);
  return !png.empty() && writeFileSafely(path, png.data(), png.size(), nullptr);
}

}  // namespace

int runShowUpdateOffer(const std::string& feedPath, const std::string& key, const std::string& prefsFolder,
                       const std::string& stillPath, FILE* out) {
  std::vector<uint8_t> bytes;
  updates::PublicKey publicKey;
  if (!readWholeFile(feedPath, bytes) || bytes.empty() || !updates::decodePublicKey(key, publicKey)) {
    std::fputs("show-update-offer: cannot read the appcast, or the key is not one\n", out);
    return 1;
  }
  std::string signedText;
  std::vector<updates::Item> items;
  // The seal comes before the parsing, and the parser is given the text that checkSeal hands back,
  // not the raw bytes of the file.
  if (updates::checkSeal(std::string(bytes.begin(), bytes.end()), publicKey, &signedText) != updates::kSealed ||
      !updates::parseAppcast(signedText, items)) {
    std::fputs("show-update-offer: the appcast is refused (its seal, or not an appcast)\n", out);
    return 1;
  }
  // Any build qualifies here: the newest item for this computer is shown.
  const updates::Item* item = updates::pickItem(items, 0);
  if (item == nullptr) {
    std::fputs("show-update-offer: no item for this computer\n", out);
    return 1;
  }
  ensureFolder(prefsFolder);
  PrefsStore store(prefsFolder);
  const bool still = !stillPath.empty();
  // A still is drawn offscreen: no display is needed for it.
  if (still) setenv("SDL_VIDEODRIVER", "offscreen", 1);
  WindowOptions o;
  o.mainWindow = false;
  o.viewKind = kViewTaskSheet;
  o.width = kWidth;
  o.height = 420;
  o.show = !still;
  o.activate = !still;
  o.audio = false;
  o.prefsFolder = prefsFolder;
  auto window = std::make_unique<AppWindow>(o);
  std::string error;
  int button = -1;
  bool saved = false;
  if (window->create(&error)) {
    // Declared before the updater, which holds a pointer to it, so it is destroyed after it.
    OfferWindow host(*window);
    WindowUpdates updater(&store);
    updater.host = &host;
    // Stays -1 unless the callback runs.
    int answered = -1;
    if (updater.showOffer(*item, false, [&answered](int pressed) { answered = pressed; })) {
      if (still) {
        saved = saveStill(*window, stillPath);
        // The still form closes the dialog itself and changes nothing.
        host.pressDialog(updates::kButtonClosed);
        // No wait loop runs for a still, so the callback has to be called from here.
        host.finish(updates::kButtonClosed);
      } else {
        host.waitForAnswer();
      }
      button = answered;
    }
    window->close();
  }
  if (still) {
    std::fprintf(out, "show-update-offer: Kelto %s offered, %s\n", item->shortVersion.c_str(),
                 saved ? "the still saved" : "the still not saved");
    return saved ? 0 : 1;
  }
  std::fprintf(out, "show-update-offer: Kelto %s offered, button %d\n", item->shortVersion.c_str(), button);
  return 0;
}

// Reads argv[2] to argv[4] unchecked, so the caller must have made sure of them. With a still, the
// path is argv[6], which makes seven arguments with the program's name.
int runShowUpdateOfferEntry(const ModeCall& call) {
  // "--still" needs its path; a fifth argument of another kind is passed over.
  const bool still = call.argc >= 7 && std::strcmp(call.argv[5], "--still") == 0;
  return runShowUpdateOffer(call.argv[2], call.argv[3], call.argv[4], still ? call.argv[6] : "", call.out);
}

}  // namespace klshell
