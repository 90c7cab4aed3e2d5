/*
 * Packs a project folder and, when the catalogue has a starter for it with art roles, adds that
 * starter's drawn pictures to the package. The folder is packed first and the pictures are drawn
 * from the catalogue next; with none to add, the first package is the result. Otherwise a
 * temporary game object opens the package, takes the pictures and packs itself again.
 */
#include "shells/desktop/library/shipped_package.h"

#include "project/art/art_drawing.h"
#include "project/art/art_roles.h"
#include "project/art/art_styles.h"
#include "shells/desktop/library/library_files.h"
#include "shells/platform/files/file_posix.h"
#include "ui/c_interface/game/klu_game_files.h"
#include "ui/home/starters.h"

namespace klshell {
namespace {

// The starter's pictures, drawn as a new project in the pixel look on the
// default palette draws them; empty when it has no art roles.
bool starterPictures(const std::string& folder, const std::string& catalogue,
                     std::vector<klu::art::Picture>& pictures) {
  std::vector<uint8_t> text;
  std::vector<klu::home::Starter> starters;
  if (!readWholeFile(catalogue, text) ||
      !klu::home::parseStarters(reinterpret_cast<const char*>(text.data()), text.size(), starters))
    return false;
  // The starter is looked up by the last part of the path: "a/b/ship" gives "ship". Without a
  // slash, npos + 1 wraps to 0 and the whole name is used.
  const klu::home::Starter* starter = klu::home::findStarterIn(starters, folder.substr(folder.find_last_of('/') + 1));
  if (!starter || starter->art.empty()) return true;
  klu::art::RoleList roles;
  if (!klu::art::parseRoles(starter->art.data(), starter->art.size(), roles, nullptr)) return false;
  return roles.roles.empty() || roles.draw(klu::art::kStylePixel, "kelto16", 0, pictures);
}

}  // namespace

bool loadShippedPackage(const std::string& folder, const std::string& startersCatalogue, std::vector<uint8_t>& out) {
  std::vector<klu::art::Picture> pictures;
  if (!loadFolderAsReproduciblePackage(folder, out)) return false;
  if (!starterPictures(folder, startersCatalogue, pictures)) {
    out.clear();
    return false;
  }
  if (pictures.empty()) return true;
  KLUGame* game = klu_game_create();
  bool ok = game && klu_game_open(game, "", out.data(), unsigned(out.size()));
  for (const klu::art::Picture& picture : pictures) {
    int length = 0;
    // After a failed open the loop runs through without touching the game, which may be null.
    if (!ok || klu_game_file(game, picture.file.c_str(), &length)) continue;
    const std::vector<uint8_t> png = klu::art::encodePicture(picture);
    klu_game_set_file(game, picture.file.c_str(), png.data(), int(png.size()));
  }
  unsigned length = 0;
  const uint8_t* zip = ok ? klu_game_package(game, &length) : nullptr;
  ok = zip && length;
  // Copied before klu_game_destroy, so `zip` isn't read once the game is gone.
  if (ok) out.assign(zip, zip + length);
  else out.clear();
  klu_game_destroy(game);
  return ok;
}

}  // namespace klshell
