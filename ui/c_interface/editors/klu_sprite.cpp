// The sprite editor's C functions: forwards to the SpriteView behind a
// handle, with the last encoded PNG kept so that a size query and the copy
// that follows encode once.
#include "ui/c_interface/editors/klu_sprite.h"

#include <vector>

#include "support/fnv1a.h"
#include "support/picture/png_image.h"
#include "ui/c_interface/editors/editor_views.h"
#include "ui/c_interface/workspace/settings_view_handle.h"
#include "ui/c_interface/editors/tilemap_handle.h"
#include "ui/project_settings/project_settings_view.h"
#include "ui/tilemap/tilemap_view.h"

using klu::capi::copyWhole;
using klu::capi::fontOf;
using klu::capi::spriteOf;
using klu::capi::guarded;
using klu::sprite::SpriteView;

namespace {

// One encoded picture, valid for one document at one generation. The document pointer serves only
// as a key to compare and is never dereferenced, so it may outlive its view.
struct PngCache {
  const klu::sprite::SpriteDocument* document = nullptr;
  int32_t generation = 0;
  std::vector<uint8_t> bytes;
};

// There is a single slot for every sprite editor: two of them asking in turn replace each other's
// entry and encode each time. The last bytes stay in memory until another encode replaces them.
PngCache& pngCache() {
  static PngCache cache;
  return cache;
}

}  // namespace

extern "C" {

int klu_view_image_load(KLUView* view, const uint8_t* png, unsigned pngSize, const char* meta, unsigned metaSize) {
  return guarded(0, [&] {
    SpriteView* v = spriteOf(view);
    if (!v) return 0;
    PngCache& cache = pngCache();
    // The loaded picture lives at the same address and might carry the same generation number, so
    // the old PNG could pass for the new one. Dropping the key forces an encode; an entry of
    // another document stays.
    if (cache.document == &v->document) cache.document = nullptr;
    return v->loadImage(png, png ? pngSize : 0, meta, meta ? metaSize : 0) ? 1 : 0;
  });
}

unsigned klu_view_image_png(KLUView* view, char* buffer, unsigned size) {
  return guarded(0u, [&]() -> unsigned {
    SpriteView* v = spriteOf(view);
    if (!v) return 0;
    PngCache& cache = pngCache();
    // A size query and the copy after it, both at generation 5, encode once; an edit that moves
    // the document to 6 makes the next call encode again.
    if (cache.document != &v->document || cache.generation != v->document.generation) {
      // The bytes are replaced before the key, so an encode that throws does not leave the new key
      // on the old bytes.
      cache.bytes = v->document.png();
      cache.document = &v->document;
      cache.generation = v->document.generation;
      // These bytes come back into the project as the editor's own save, not as a change to follow.
      v->followedHash =
          klu::fnv1a64(std::string_view(reinterpret_cast<const char*>(cache.bytes.data()), cache.bytes.size()));
    }
    return copyWhole(cache.bytes.data(), cache.bytes.size(), buffer, size);
  });
}

unsigned klu_view_image_meta(KLUView* view, char* buffer, unsigned size) {
  return guarded(0u, [&]() -> unsigned {
    SpriteView* v = spriteOf(view);
    if (!v) return 0;
    // Unlike the PNG, this text is not cached: it is built at each call, for a size query too.
    const std::string meta = v->document.metaJson();
    return copyWhole(meta.data(), meta.size(), buffer, size);
  });
}

int klu_view_image_place_png(KLUView* view, const char* name, const uint8_t* bytes, int size) {
  return guarded(0, [&] {
    SpriteView* v = spriteOf(view);
    if (!v || !bytes || size <= 0) return 0;
    // The answer is passed on as it is, not reduced to 0 or 1, because 2 asks the shell to decode
    // the file itself.
    return v->takePictureFile(name ? name : "", bytes, size_t(size));
  });
}

int klu_view_image_place_pixels(KLUView* view, const char* name, const uint8_t* rgba, unsigned width,
                                unsigned height) {
  return guarded(0, [&] {
    SpriteView* v = spriteOf(view);
    // No length comes with rgba, so the shell must supply width x height x 4 bytes: a 16 x 16
    // picture takes 1024.
    return v && v->takePictureRgba(name ? name : "", rgba, width, height) ? 1 : 0;
  });
}

int klu_view_generation(KLUView* view) {
  return guarded(0, [&] {
    // The kinds of editor keep their own counters, so a number means something only against an
    // earlier one from the same view. Compare for a difference; 0 is also the result for a view of
    // no known kind.
    if (klu::font::FontView* f = fontOf(view)) return int(f->document.revision);
    if (klu::ProjectSettingsView* s = klu::capi::projectSettingsOf(view)) return int(s->generation());
    if (klu::tilemap::TilemapView* t = klu::capi::tilemapOf(view)) return int(t->document.revision);
    SpriteView* v = spriteOf(view);
    return v ? int(v->document.generation) : 0;
  });
}

int klu_view_editing(KLUView* view) {
  return guarded(0, [&] {
    // The first lookup that finds its editor answers for the view; a handle that matches none
    // counts as not editing.
    if (klu::font::FontView* f = fontOf(view)) return f->editing() ? 1 : 0;
    if (klu::ProjectSettingsView* s = klu::capi::projectSettingsOf(view)) return s->editing() ? 1 : 0;
    if (klu::tilemap::TilemapView* t = klu::capi::tilemapOf(view)) return t->editing() ? 1 : 0;
    SpriteView* v = spriteOf(view);
    return v && v->editing() ? 1 : 0;
  });
}

int klu_view_canvas_command(KLUView* view, unsigned action) {
  return guarded(0, [&] {
    // A modal sheet takes all input: the canvas beneath it is not changed.
    if (const klu::View* any = view ? klu::capi::viewOf(view) : nullptr; any && any->hasModalElement()) return 0;
    // The font editor's own result goes back unchanged, so an action it does not know can give 0.
    if (klu::font::FontView* f = fontOf(view)) return f->canvasCommand(action);
    if (klu::tilemap::TilemapView* t = klu::capi::tilemapOf(view)) return t->canvasCommand(action) ? 1 : 0;
    SpriteView* v = spriteOf(view);
    if (!v) return 0;
    v->canvasCommand(action);
    // For a sprite editor, 1 says only that the action was handed over, not that it changed
    // anything.
    return 1;
  });
}

void klu_view_set_document_name(KLUView* view, const char* name) {
  guarded([&] {
    // The editors are handled through their common CanvasView, so the name and the flags below are
    // set in one place. Views of other kinds are left alone.
    klu::CanvasView* v = spriteOf(view);
    if (!v) v = fontOf(view);
    if (!v) v = klu::capi::tilemapOf(view);
    if (!v) return;
    v->badge.set(name ? name : "");
    // Setting the badge is followed by asking for both a new layout and a new drawing, so the
    // changed name gets measured and shown.
    v->relayout = v->redraw = 1;
  });
}

unsigned klu_view_image_export_bytes(KLUView* view, char* buffer, unsigned size) {
  return guarded(0u, [&]() -> unsigned {
    SpriteView* v = spriteOf(view);
    if (!v) return 0;
    // These are the bytes the Export sheet left behind, read by reference; nothing is encoded
    // here, and an empty payload gives 0.
    const std::vector<uint8_t>& bytes = v->exportSheet.payload;
    return copyWhole(bytes.data(), bytes.size(), buffer, size);
  });
}

unsigned klu_view_image_export_name(KLUView* view, char* buffer, unsigned size) {
  return guarded(0u, [&]() -> unsigned {
    SpriteView* v = spriteOf(view);
    if (!v) return 0;
    // copyWhole adds no terminator, so the shell must take the name's end from the returned
    // length.
    const std::string& name = v->exportSheet.fileName;
    return copyWhole(name.data(), name.size(), buffer, size);
  });
}

unsigned klu_image_clipboard_png(char* buffer, unsigned size) {
  return guarded(0u, [&]() -> unsigned {
    const klu::sprite::PixelClipboard& clip = klu::sprite::pixelClipboard();
    // The pixels are behind a pointer that is null while nothing has been copied, so it is tested
    // before the encoder reads through it.
    if (!clip.pixels || clip.width <= 0 || clip.height <= 0) return 0;
    const std::vector<uint8_t> png = klu::encodePng(clip.pixels->data(), clip.width, clip.height);
    return copyWhole(png.data(), png.size(), buffer, size);
  });
}

void klu_image_clipboard_set_png(const uint8_t* png, int size) {
  guarded([&] {
    if (!png || size <= 0) return;
    std::shared_ptr<std::vector<uint32_t>> pixels;
    int w = 0, h = 0;
    // Decoding goes into locals, and the clipboard is touched only after every check has passed,
    // so a failed decode keeps the earlier contents.
    if (!klu::decodePng(png, size, pixels, &w, &h) || !pixels || w <= 0 || h <= 0) return;
    // Pixels and size are replaced together, so the clipboard never pairs new pixels with an old
    // width or height.
    klu::sprite::pixelClipboard() = {std::move(pixels), w, h};
  });
}

}  // extern "C"
