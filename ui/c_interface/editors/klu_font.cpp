// The font editor's C functions: forwards to the FontView behind a handle;
// a picked font file also reaches the New Asset sheet.
#include "ui/c_interface/editors/klu_font.h"

#include <string>

#include "ui/c_interface/editors/editor_views.h"
#include "ui/files/new_asset_sheet.h"

using klu::capi::copyWhole;
using klu::capi::fontOf;
using klu::capi::guarded;
using klu::font::FontView;

namespace {

// A negative size must be caught before the conversion, since -1 as a size_t would be the largest
// possible length. A null pointer also counts as 0 bytes.
size_t sizeOf(const void* bytes, int size) { return bytes && size > 0 ? size_t(size) : 0; }

// The extension of a file name, "" without one.
std::string extensionOf(const char* name) {
  const std::string n = name ? name : "";
  // The last dot decides: "a.b.ttf" gives "ttf", and "name." gives an empty extension. Letter case
  // is kept as it came.
  const size_t dot = n.rfind('.');
  return dot == std::string::npos ? std::string() : n.substr(dot + 1);
}

}  // namespace

extern "C" {

int klu_view_font_load(KLUView* view, const char* json, int jsonSize, const uint8_t* png, int pngSize,
                       const uint8_t* source, int sourceSize, const char* sourceName) {
  return guarded(0, [&] {
    FontView* v = fontOf(view);
    if (!v) return 0;
    // Held in a local so that the pointer from c_str() stays valid for the whole of loadFont.
    const std::string extension = extensionOf(sourceName);
    return v->loadFont(json, sizeOf(json, jsonSize), png, sizeOf(png, pngSize), source, sizeOf(source, sourceSize),
                       extension.c_str())
               ? 1
               : 0;
  });
}

unsigned klu_view_font_json(KLUView* view, char* buffer, unsigned size) {
  return guarded(0u, [&]() -> unsigned {
    FontView* v = fontOf(view);
    if (!v) return 0;
    // The text is built anew at each call, so a size query and the copy after it build it twice. A
    // result above size means that nothing was copied.
    const std::string json = v->document.toJson();
    return copyWhole(json.data(), json.size(), buffer, size);
  });
}

unsigned klu_view_font_atlas_png(KLUView* view, char* buffer, unsigned size) {
  return guarded(0u, [&]() -> unsigned {
    FontView* v = fontOf(view);
    if (!v) return 0;
    const std::vector<uint8_t>& png = v->document.atlasPng();
    return copyWhole(png.data(), png.size(), buffer, size);
  });
}

unsigned klu_view_font_source(KLUView* view, char* buffer, unsigned size) {
  return guarded(0u, [&]() -> unsigned {
    FontView* v = fontOf(view);
    // sourceBytes may be null, for a font without a source file; it has to be tested before it is
    // dereferenced below.
    if (!v || !v->document.sourceBytes) return 0;
    const std::vector<uint8_t>& bytes = *v->document.sourceBytes;
    return copyWhole(bytes.data(), bytes.size(), buffer, size);
  });
}

const char* klu_view_font_source_name(KLUView* view) {
  return guarded("", [&]() -> const char* {
    FontView* v = fontOf(view);
    // The bytes decide, not the name: with null or empty source bytes the result is "" even if the
    // document still holds a name.
    if (!v || !v->document.sourceBytes || v->document.sourceBytes->empty()) return "";
    // The pointer leads into the document's own string, so the shell must copy the text before the
    // font changes or goes away.
    return v->document.source.c_str();
  });
}

const char* klu_view_font_source_type(KLUView* view) {
  return guarded("", [&]() -> const char* {
    FontView* v = fontOf(view);
    // The same test as for the name, so name and type are given or withheld together.
    if (!v || !v->document.sourceBytes || v->document.sourceBytes->empty()) return "";
    return v->document.sourceExtension.c_str();
  });
}

int klu_view_font_file(KLUView* view, const char* path, const uint8_t* bytes, int size) {
  return guarded(0, [&] {
    // A font editor's answer is final: when the import fails, the result is 0 and the sheet below
    // is not tried.
    if (FontView* v = fontOf(view)) return v->importFont(path, bytes, sizeOf(bytes, size)) ? 1 : 0;
    klu::View* any = klu::capi::viewOf(view);
    // The sheet is recognised by its type alone, without a kind number, and any other view ends in
    // 0.
    auto* sheet = any ? dynamic_cast<klu::NewAssetSheet*>(any) : nullptr;
    return sheet && sheet->fontFileChosen(path, bytes, sizeOf(bytes, size)) ? 1 : 0;
  });
}

int klu_view_choose_font_file(KLUView* view, const char* name, const uint8_t* bytes, int size) {
  // A second name for the same call, with the same results for the font editor and the New Asset
  // sheet.
  return klu_view_font_file(view, name, bytes, size);
}

void klu_view_set_script(KLUView* view, const char* path, const char* text, unsigned length) {
  guarded([&] {
    FontView* v = fontOf(view);
    if (!v) return;
    // A null text is passed on as null, because that says the script is gone; an empty script is a
    // non-null pointer with length 0. A null path becomes "".
    v->setScript(path ? path : "", text, text ? length : 0);
  });
}

}  // extern "C"
