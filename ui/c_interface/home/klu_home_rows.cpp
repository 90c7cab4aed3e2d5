// The home library's names for the home view's list entries.
#include "ui/c_interface/home/klu_home_rows.h"

#include "ui/c_interface/home/klu_home_view.h"

extern "C" {

void klu_home_clear_rows(KLUView* view, int list) { klu_home_clear_list(view, list); }

void klu_home_add_row(KLUView* view, int list, const KLUHomeRow* row) {
  if (!row) return;
  // The braces fill KLUHomeItem by position, so this order must follow its members: the row's
  // subtitle becomes the item's detail, and the row's detail its category. A null id or title is
  // passed on, as klu_home_put_item drops the first and shows the id for the second.
  KLUHomeItem item{row->id, row->title, row->subtitle ? row->subtitle : "", row->detail ? row->detail : "",
                   int32_t(row->flags)};
  klu_home_put_item(view, list, &item);
}

void klu_home_set_cover(KLUView* view, int list, const char* id, const uint8_t* png, int size) {
  // A negative size would become a huge unsigned one, so it turns into 0 here.
  klu_home_set_item_picture(view, list, id, png, size > 0 ? unsigned(size) : 0u);
}

void klu_home_set_save_choice(KLUView* view, int offerFolder, int asFolder) {
  klu_home_set_save_options(view, offerFolder, asFolder);
}

void klu_home_clear_items(KLUView* view, int list) { klu_home_clear_list(view, list); }

void klu_home_set_item_cover(KLUView* view, int list, const char* id, const uint8_t* png, unsigned size) {
  klu_home_set_item_picture(view, list, id, png, size);
}

}  // extern "C"
