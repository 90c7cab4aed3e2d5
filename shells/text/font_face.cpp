/*
 * Opens font files with FreeType for the glyphs' face and HarfBuzz for shaping, one FontFace per
 * path and index. The set owns the faces; open() hands out plain pointers that last until the set
 * is destroyed.
 */
#include "shells/text/font_face.h"


namespace klshell {

FaceSet::FaceSet() {
  if (FT_Init_FreeType(&library_) != 0) library_ = nullptr;
}

FaceSet::~FaceSet() {
  // Faces must go before the library that made them.
  for (auto& face : faces_) {
    hb_font_destroy(face->hb);
    FT_Done_Face(face->ft);
  }
  faces_.clear();
  if (library_) FT_Done_FreeType(library_);
}

FontFace* FaceSet::open(const FontFile& file) {
  std::string key = file.path + '#' + std::to_string(file.index);
  if (auto it = byFile_.find(key); it != byFile_.end()) return it->second;
  if (!library_) return nullptr;
  auto face = std::make_unique<FontFace>();
  if (FT_New_Face(library_, file.path.c_str(), file.index, &face->ft) != 0) {
    // A failed file is remembered as null, so later calls return at the lookup without trying it
    // again.
    byFile_[key] = nullptr;
    return nullptr;
  }
  // Shaping reads the font's own tables, as hb-shape does, in font units.
  hb_blob_t* blob = hb_blob_create_from_file(file.path.c_str());
  hb_face_t* hbFace = hb_face_create(blob, static_cast<unsigned>(file.index));
  face->hb = hb_font_create(hbFace);
  face->unitsPerEm = static_cast<int>(hb_face_get_upem(hbFace));
  // The font holds its own reference to the face, and the face to the blob, so only the local
  // references end here.
  hb_face_destroy(hbFace);
  hb_blob_destroy(blob);
  hb_font_set_scale(face->hb, face->unitsPerEm, face->unitsPerEm);
  face->colour = FT_HAS_COLOR(face->ft);
  face->family = face->ft->family_name ? face->ft->family_name : "?";
  face->path = file.path;
  face->index = file.index;
  FontFace* made = face.get();
  faces_.push_back(std::move(face));
  byFile_[key] = made;
  return made;
}

}  // namespace klshell
