// The tilemap editor behind a view handle, null for every other view.
#pragma once

#include "ui/c_interface/klu_handles.h"

namespace klu::tilemap {
class TilemapView;
}

namespace klu::capi {

inline constexpr int kTilemapEditorKind = 8;

klu::tilemap::TilemapView* tilemapOf(KLUView* handle);

}  // namespace klu::capi
