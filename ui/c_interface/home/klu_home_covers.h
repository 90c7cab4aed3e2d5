// The home's covers handed over already cut to the home's size, as the
// shell makes them away from the window's thread: their pixels are moved in.
#pragma once

#include "project/covers/cover_picture.h"
#include "ui/c_interface/klu_handles.h"

namespace klu::capi {

// The row's cover, as klu_home_set_item_picture would cut it from its PNG;
// null, or an image without pixels, leaves the row without a cover.
void takeHomeCover(KLUView* view, int list, const char* id, home::CoverImage* image);

}  // namespace klu::capi
