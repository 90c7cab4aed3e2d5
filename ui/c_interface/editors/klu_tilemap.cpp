// The tilemap editor's C functions: forwards to the TilemapView behind a handle.
#include "ui/c_interface/editors/klu_tilemap.h"

#include <string>

#include "ui/c_interface/c_boundary.h"
#include "ui/c_interface/editors/tilemap_handle.h"
#include "ui/tilemap/tilemap_view.h"

using klu::capi::copyWhole;
using klu::capi::guarded;
using klu::tilemap::TilemapView;

namespace klu::capi {

// The kind is compared before the cast, and both must agree. The shared functions for generation,
// editing, canvas commands and the document name rely on the null result to recognise other views.
TilemapView* tilemapOf(KLUView* handle) {
  klu::View* v = viewOf(handle);
  return v && v->kind == kTilemapEditorKind ? dynamic_cast<TilemapView*>(v) : nullptr;
}

}  // namespace klu::capi

using klu::capi::tilemapOf;

extern "C" {

int klu_view_tilemap_load(KLUView* view, const char* json, int length) {
  return guarded(0, [&] {
    TilemapView* v = tilemapOf(view);
    if (!v) return 0;
    // A null json is passed on as null and stays distinct from an empty text; only its length is
    // forced to 0.
    return v->loadText(json, json && length > 0 ? unsigned(length) : 0) ? 1 : 0;
  });
}

const char* klu_view_tilemap_image(KLUView* view) {
  return guarded("", [&]() -> const char* {
    TilemapView* v = tilemapOf(view);
    // The pointer leads into the document, so the shell has to copy the name before it loads
    // another map.
    return v ? v->document.image.c_str() : "";
  });
}

int klu_view_tilemap_set_image(KLUView* view, const uint8_t* png, int size) {
  return guarded(0, [&] {
    TilemapView* v = tilemapOf(view);
    if (!v) return 0;
    return v->setTilesetPicture(png, png && size > 0 ? size : 0) ? 1 : 0;
  });
}

unsigned klu_view_tilemap_json(KLUView* view, char* buffer, int size) {
  return guarded(0u, [&]() -> unsigned {
    TilemapView* v = tilemapOf(view);
    if (!v) return 0;
    const std::string json = v->document.toJson();
    // The size is signed here: a negative one becomes 0, since -1 as unsigned would claim a buffer
    // of 4294967295 bytes.
    return copyWhole(json.data(), json.size(), buffer, size > 0 ? unsigned(size) : 0);
  });
}

}  // extern "C"
