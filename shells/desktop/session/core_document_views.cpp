/*
 * Passes each call the project session makes about an open document on to the matching klu_*
 * function of the view. Content going in is handed over as a pointer with its length, while
 * content coming out goes through readAll, which asks for the size and then fetches the bytes.
 * Nothing is cached here, so an answer reflects the view at the moment of the call, and one static
 * object serves all views.
 */
#include "shells/desktop/session/core_document_views.h"

#include "ui/c_interface/editors/klu_code_view.h"
#include "ui/c_interface/editors/klu_font.h"
#include "ui/c_interface/workspace/klu_guide_view.h"
#include "ui/c_interface/editors/klu_sprite.h"
#include "ui/c_interface/editors/klu_tilemap.h"

namespace klshell {
namespace {

// A whole-or-nothing reader of the C interface: a size query, then the bytes.
template <typename Read>
std::string readAll(Read read) {
  // The buffer has one byte more than the size, as room for a terminator: a size of 5 gives a
  // 6-byte buffer, and resize then cuts the string back to 5. A size of 0 skips the second call
  // and gives an empty string.
  const unsigned size = read(nullptr, 0u);
  std::string out(size_t(size) + 1, '\0');
  // An answer of 0 to the second call also gives an empty string. Otherwise the length from the
  // first call stands, so the view's content must stay the same between the two calls.
  if (size > 0 && read(out.data(), size + 1) == 0) return std::string();
  out.resize(size);
  return out;
}

// Lets binary content use readAll as well: std::string keeps zero bytes, so a PNG comes through it
// unchanged.
std::vector<uint8_t> bytesOf(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

// Visible only inside this file; callers reach it as a DocumentViews through coreDocumentViews().
class CoreDocumentViews final : public DocumentViews {
 public:
  uint32_t generation(KLUView* view) override { return uint32_t(klu_view_generation(view)); }
  bool editing(KLUView* view) override { return klu_view_editing(view) != 0; }
  void setDocumentName(KLUView* view, const std::string& name) override {
    klu_view_set_document_name(view, name.c_str());
  }

  std::string codeText(KLUView* view) override {
    return readAll([view](char* b, unsigned n) { return klu_view_code_text(view, b, n); });
  }
  void setCodeText(KLUView* view, const std::string& text) override {
    klu_view_code_set_text(view, text.data(), unsigned(text.size()));
  }
  void insertCodeText(KLUView* view, const std::string& text) override {
    klu_view_code_replace_text(view, text.data(), unsigned(text.size()));
  }
  void setCodeModule(KLUView* view, const std::string& name) override {
    // An empty name goes as null rather than as an empty string.
    klu_view_code_set_module(view, name.empty() ? nullptr : name.c_str());
  }
  // The ending picks the call: "scripts/hero.py" goes to klu_view_set_script with its path as it
  // is, "hero" goes to klu_view_file_changed. The length test keeps size() - 3 from wrapping below
  // zero, and it makes a bare ".py" count as a module name.
  void setModuleSource(KLUView* view, const std::string& path, const std::string& text) override {
    // A code view is given the module's name, a font view the script's path.
    if (path.size() > 3 && path.compare(path.size() - 3, 3, ".py") == 0) {
      klu_view_set_script(view, path.c_str(), text.data(), unsigned(text.size()));
    } else {
      // The ending is put back because this call takes a file's name: the module "hero" is passed
      // on as "hero.py".
      const std::string file = path + ".py";
      klu_view_file_changed(view, file.c_str(), reinterpret_cast<const uint8_t*>(text.data()), unsigned(text.size()));
    }
  }
  void setSettingsText(KLUView* view, const std::string& text) override {
    klu_view_set_settings_text(view, text.data(), unsigned(text.size()));
  }
  double codeWakeTime(KLUView* view) override { return klu_view_code_wake_time(view); }
  uint32_t codeRevision(KLUView* view) override { return klu_view_code_revision(view); }
  void codeGoTo(KLUView* view, int line, int column) override { klu_view_code_go_to(view, line, column); }

  bool loadSprite(KLUView* view, const std::vector<uint8_t>& png, const std::string& meta) override {
    return klu_view_image_load(view, png.data(), unsigned(png.size()), meta.data(), unsigned(meta.size())) != 0;
  }
  std::vector<uint8_t> spritePng(KLUView* view) override {
    // The result is empty both when the view reports a size of 0 and when the copy fails.
    return bytesOf(readAll([view](char* b, unsigned n) { return klu_view_image_png(view, b, n); }));
  }
  std::string spriteMeta(KLUView* view) override {
    return readAll([view](char* b, unsigned n) { return klu_view_image_meta(view, b, n); });
  }

  bool loadTilemap(KLUView* view, const std::string& text) override {
    return klu_view_tilemap_load(view, text.data(), int(text.size())) != 0;
  }
  // Null text with length 0 stands for no tilemap; the answer is dropped, as there was nothing to
  // load.
  void showNoTilemap(KLUView* view) override { klu_view_tilemap_load(view, nullptr, 0); }
  std::string tilemapImage(KLUView* view) override {
    // A std::string must not be built from a null pointer, so a missing name becomes "".
    const char* name = klu_view_tilemap_image(view);
    return name ? name : "";
  }
  void setTileset(KLUView* view, const std::vector<uint8_t>& png) override {
    klu_view_tilemap_set_image(view, png.data(), int(png.size()));
  }
  std::string tilemapText(KLUView* view) override {
    // This function takes its buffer size as int, unlike most of the others read through readAll,
    // hence the cast.
    return readAll([view](char* b, unsigned n) { return klu_view_tilemap_json(view, b, int(n)); });
  }

  bool loadFont(KLUView* view, const std::string& json, const std::vector<uint8_t>& atlas,
                const std::vector<uint8_t>& source, const std::string& type) override {
    const std::string name = type.empty() ? std::string() : "source." + type;
    return klu_view_font_load(view, json.data(), int(json.size()), atlas.data(), int(atlas.size()), source.data(),
                              int(source.size()), name.empty() ? nullptr : name.c_str()) != 0;
  }
  std::string fontJson(KLUView* view) override {
    return readAll([view](char* b, unsigned n) { return klu_view_font_json(view, b, n); });
  }
  std::vector<uint8_t> fontAtlasPng(KLUView* view) override {
    return bytesOf(readAll([view](char* b, unsigned n) { return klu_view_font_atlas_png(view, b, n); }));
  }
  std::vector<uint8_t> fontSource(KLUView* view, std::string* type) override {
    std::vector<uint8_t> bytes =
        bytesOf(readAll([view](char* b, unsigned n) { return klu_view_font_source(view, b, n); }));
    // The source's name is the font's own ("DejaVu Sans"); its file type is kept apart.
    const char* kind = klu_view_font_source_type(view);
    // The caller may pass null when it doesn't want the type. Otherwise it is overwritten, with ""
    // when the view has none, so no value from an earlier font is left in it.
    if (type) *type = kind ? kind : "";
    return bytes;
  }
  bool takeFile(KLUView* view, const std::string& name, const std::vector<uint8_t>& bytes) override {
    // An empty file still goes as a pointer, so the view can refuse it itself.
    static const uint8_t none = 0;
    // data() of an empty vector may be null, so the address of a static byte goes instead, still
    // with length 0.
    return klu_view_choose_font_file(view, name.c_str(), bytes.empty() ? &none : bytes.data(), int(bytes.size())) != 0;
  }

  std::string guideProgress(KLUView* view) override {
    return readAll([view](char* b, unsigned n) { return unsigned(klu_view_guide_progress(view, b, int(n))); });
  }
  void setGuideProgress(KLUView* view, const std::string& progress) override {
    klu_view_guide_set_progress(view, progress.data(), int(progress.size()));
  }
};

}  // namespace

DocumentViews& coreDocumentViews() {
  // Built on the first call and kept until the program ends, so callers can hold on to the
  // reference.
  static CoreDocumentViews views;
  return views;
}

}  // namespace klshell
