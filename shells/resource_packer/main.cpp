// kelto_pack_resource: packs a readable project folder of the repository
// into the .kelto package the program ships in its resources folder, the
// same bytes for the same files on every build; a starter of the catalogue
// given third also gets its art roles drawn in the pixel look.
#include <cstdio>
#include <string>
#include <vector>

#include "shells/desktop/library/library_files.h"
#include "shells/desktop/library/shipped_package.h"
#include "shells/platform/files/file_posix.h"

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: kelto_pack_resource <project folder> <package.kelto> [Starters.json]\n");
    return 2;
  }
  std::vector<uint8_t> package;
  const bool packed = argc == 4 ? klshell::loadShippedPackage(argv[1], argv[3], package)
                                : klshell::loadFolderAsReproduciblePackage(argv[1], package);
  if (!packed) {
    std::fprintf(stderr, "%s: not a project folder, or it or its art could not be packed\n", argv[1]);
    return 1;
  }
  std::string error;
  if (!klshell::writeFileSafely(argv[2], package.data(), package.size(), &error)) {
    std::fprintf(stderr, "%s: %s\n", argv[2], error.c_str());
    return 1;
  }
  return 0;
}
