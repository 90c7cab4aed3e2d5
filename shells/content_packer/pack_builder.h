// The asset packs that ship with Kelto, built from their source folder
// (resources/packs/<id>/: the manifest, credits and sound-effect recipes)
// and the pictures and music that tools/draw-pack-art made for them.
#pragma once

#include <string>

namespace klshell::content {

// Writes `<outFolder>/<id>.keltopack` and its manifest. Each "<name>.sfx.json"
// recipe of the source becomes the sound "<name>.wav"; every other file of
// the source and of `madeFolder` is taken as it is. False with `problem`.
bool buildPack(const std::string& sourceFolder, const std::string& madeFolder, const std::string& outFolder,
               std::string& problem);

}  // namespace klshell::content
