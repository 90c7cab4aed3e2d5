// The home views' entries of the C interface.
#include "ui/c_interface/home/klu_home_view.h"

#include <vector>

#include "ui/c_interface/c_boundary.h"
#include "ui/c_interface/home/klu_home_covers.h"
#include "ui/home/home_view.h"
#include "ui/home/starters.h"

namespace {

// The kind is checked before the cast, so a view of another kind gives null even if its class
// would fit.
klu::home::HomeView* homeView(klu::View& v) {
  return v.kind == 50 || v.kind == 51 ? dynamic_cast<klu::home::HomeView*>(&v) : nullptr;
}

// Does nothing for a view that is not a home view, and passes no result back. Functions that
// return something set a local to 0 first and let the body change it, so 0 is also the answer for
// the wrong view.
template <typename F>
void onHome(KLUView* view, F&& f) {
  klu::capi::onView(view, [&](klu::View& v) {
    if (klu::home::HomeView* h = homeView(v)) f(*h);
  });
}

}  // namespace

extern "C" {

void klu_home_clear_list(KLUView* view, int list) {
  onHome(view, [&](klu::home::HomeView& h) {
    // Checked while the list is still signed: -1 would become 4294967295 in the cast below.
    if (list < 0 || list > 3) return;
    h.model.clearItems(uint32_t(list));
    h.modelChanged();
  });
}

void klu_home_put_item(KLUView* view, int list, const KLUHomeItem* item) {
  onHome(view, [&](klu::home::HomeView& h) {
    if (list < 0 || list > 3 || !item || !item->id) return;
    klu::home::HomeItemText row;
    row.key = item->id;
    // Only a null title falls back to the id; an empty one stays empty.
    row.title = item->title ? item->title : item->id;
    row.detail = item->detail ? item->detail : "";
    row.category = item->category ? item->category : "";
    row.flags = uint32_t(item->value);
    h.model.putItem(uint32_t(list), row);
    // Follows each change to the model made in these functions, after the change is complete, so
    // the view is told about the new content and not the old.
    h.modelChanged();
  });
}

void klu_home_set_item_picture(KLUView* view, int list, const char* id, const uint8_t* png, unsigned size) {
  onHome(view, [&](klu::home::HomeView& h) {
    if (list < 0 || list > 3 || !id) return;
    h.model.setItemCover(uint32_t(list), id, png, png ? size : 0);
    h.modelChanged();
  });
}

int klu_home_set_starters(KLUView* view, const char* json, unsigned length) {
  int count = 0;
  onHome(view, [&](klu::home::HomeView& h) {
    std::vector<klu::home::Starter> starters;
    // A text that does not parse leaves the present starters in place and gives 0. A text that
    // parses to an empty list also gives 0, but replaces them.
    if (!klu::home::parseStarters(json, json ? length : 0, starters)) return;
    count = int(starters.size());
    h.model.setStarters(starters);
    h.modelChanged();
  });
  return count;
}

void klu_home_set_platform(KLUView* view, int platform) {
  onHome(view, [&](klu::home::HomeView& h) { h.setHomePlatform(platform); });
}

void klu_home_set_whats_new_mode(KLUView* view, int mode) {
  onHome(view, [&](klu::home::HomeView& h) { h.setWhatsNewMode(mode); });
}

int klu_home_whats_new_shown(KLUView* view) {
  int shown = 0;
  onHome(view, [&](klu::home::HomeView& h) { shown = h.whatsNewShown() ? 1 : 0; });
  return shown;
}

void klu_home_new_project(KLUView* view) {
  onHome(view, [&](klu::home::HomeView& h) { h.openNewProject(); });
}

void klu_home_open_save_sheet(KLUView* view, const char* name, const char* folder) {
  onHome(view, [&](klu::home::HomeView& h) {
    h.openSaveSheet(klu::capi::text(name), klu::capi::text(folder));
  });
}

void klu_home_set_save_options(KLUView* view, int folderAllowed, int asFolder) {
  onHome(view, [&](klu::home::HomeView& h) { h.setSaveOptions(folderAllowed != 0, asFolder != 0); });
}

int klu_home_next_event(KLUView* view, KLUHomeEvent* out) {
  int got = 0;
  onHome(view, [&](klu::home::HomeView& h) {
    // The null test comes first, so a call without a place for the event does not ask the view for
    // one.
    got = out && h.nextEvent(out) ? 1 : 0;
  });
  return got;
}

}  // extern "C"

namespace klu::capi {

void takeHomeCover(KLUView* view, int list, const char* id, home::CoverImage* image) {
  onHome(view, [&](home::HomeView& h) {
    if (list < 0 || list > 3 || !id) return;
    // An image counts only when its pixel count matches its sides: 320 by 180 needs exactly 57600.
    // The product is taken in size_t so that large sides do not overflow a 32-bit int. An image
    // that fails is passed on as null, which clears the row's cover instead of keeping the old
    // one.
    const bool given = image && image->width > 0 && image->height > 0 &&
                       image->pixels.size() == size_t(image->width) * size_t(image->height);
    h.model.setItemCoverImage(uint32_t(list), id, given ? image : nullptr);
    h.modelChanged();
  });
}

}  // namespace klu::capi
