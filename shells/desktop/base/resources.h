// The program's read-only resources: the "resources" folder beside the
// executable, which counts only when it holds the platformer starter, and
// the General MIDI SoundFont served from it to a game session on request.
#pragma once

#include <string>

namespace klshell {

// The program's folder + "/resources" when it holds StarterPlatformer.kelto, else empty.
std::string resourcesFolder();
// The file source of a game session: serves only "GeneralUser_GS.sf2", from the
// folder `user` points to (a std::string) or else the resources folder. With a
// null buffer or one too small it returns the size; else it reads the whole file.
unsigned resourceFileSource(void* user, const char* name, void* buffer, unsigned capacity);

}  // namespace klshell
