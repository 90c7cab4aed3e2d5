// kelto_pack_content: builds the mechanics and asset packs the program
// ships in its resources folder, the same bytes for the same sources on
// every build.
//   kelto_pack_content mechanics <out folder> <help folder> <mechanic folder>...
//   kelto_pack_content pack <out folder> <pack folder> <made folder>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "shells/content_packer/mechanic_builder.h"
#include "shells/content_packer/pack_builder.h"
#include "support/l10n/l10n.h"

int main(int argc, char** argv) {
  // The shipped texts are the English ones.
  l10n_set_language(0);
  std::string problem;
  if (argc >= 5 && std::strcmp(argv[1], "mechanics") == 0) {
    const std::vector<std::string> folders(argv + 4, argv + argc);
    if (klshell::content::buildMechanics(folders, argv[2], argv[3], problem)) return 0;
  } else if (argc == 5 && std::strcmp(argv[1], "pack") == 0) {
    if (klshell::content::buildPack(argv[3], argv[4], argv[2], problem)) return 0;
  } else {
    std::fprintf(stderr,
                 "usage: kelto_pack_content mechanics <out folder> <help folder> <mechanic folder>...\n"
                 "       kelto_pack_content pack <out folder> <pack folder> <made folder>\n");
    return 2;
  }
  std::fprintf(stderr, "kelto_pack_content: %s\n", problem.c_str());
  return 1;
}
