// The Read Me lookup behind klu_game_readme, in the UI language.
#include "ui/c_interface/game/klu_readme.h"

#include <climits>
#include <string>

#include "support/l10n/l10n.h"
#include "ui/c_interface/c_boundary.h"
#include "ui/help/readme_file.h"

extern "C" {

// The buffer is emptied before the lookup, so it holds an empty string when no Read Me is found or
// the lookup fails.
int klu_game_readme(KLUGame* game, char* buffer, unsigned size) {
  if (buffer && size > 0) buffer[0] = 0;
  return klu::capi::guarded(0, [&] {
    const std::string path = klu::findReadme(game, l10n_language_code());
    if (path.empty()) return 0;
    const uint32_t length = klu::capi::copyTerminated(path.c_str(), path.size(), buffer, size);
    // Clamped because a length above INT_MAX would turn negative as an int.
    return length > INT_MAX ? INT_MAX : static_cast<int>(length);
  });
}

}  // extern "C"
