/*
 * Joins the session's file map to the art code, reading the art settings from one stored file and
 * handing remakes over with the session itself as target.
 */
#include "project/art/art_files.h"
#include "project/art/art_settings.h"
#include "project/session/session.h"

namespace klu::game {

bool Session::artSettings(art::ArtSettings& out) const {
  const std::vector<uint8_t>* bytes = fileBytes("settings.keltoproj");
  if (!bytes) {
    out = art::ArtSettings{};
    return false;
  }
  return art::readArtSettings(reinterpret_cast<const char*>(bytes->data()), bytes->size(), out);
}

bool Session::remakeArtFile(const std::string& file, int style, int seed) {
  return art::remakeFile(*this, file, style, seed);
}

}  // namespace klu::game
