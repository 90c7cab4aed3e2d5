#include "project/art/art_files.h"

namespace klu::art {

bool renameArtFile(game::Session*, const std::string&, const std::string&, game::AssetChange&) {
  // No art settings are read yet, so none name the file.
  return false;
}

}  // namespace klu::art
