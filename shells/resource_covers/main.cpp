// kelto_cover_resource: writes the cover of a package the program ships, a
// frame of its own game, as the PNG the home shows on its card.
#include <cstdio>
#include <string>
#include <vector>

#include "shells/platform/files/file_posix.h"
#include "shells/resource_covers/resource_cover.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: kelto_cover_resource <package.kelto> <cover.png>\n");
    return 2;
  }
  std::vector<uint8_t> package;
  if (!klshell::readWholeFile(argv[1], package)) {
    std::fprintf(stderr, "%s: cannot be read\n", argv[1]);
    return 1;
  }
  std::string error;
  const std::vector<uint8_t> cover = klshell::resourceCover(package, &error);
  if (cover.empty()) {
    std::fprintf(stderr, "%s: no cover: %s\n", argv[1], error.c_str());
    return 1;
  }
  if (!klshell::writeFileSafely(argv[2], cover.data(), cover.size(), &error)) {
    std::fprintf(stderr, "%s: %s\n", argv[2], error.c_str());
    return 1;
  }
  return 0;
}
