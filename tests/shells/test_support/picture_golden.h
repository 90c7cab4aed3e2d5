// Compares a rendered picture with tests/shells/golden/<name> by the parity
// rule; KELTO_UPDATE_GOLDEN=1 rewrites the PNG instead. Reads back the
// pictures a run wrote.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace klshell::test {

void expectPictureGolden(const std::string& name, const std::vector<uint32_t>& pixels, int width, int height);
// The same picture pixel for pixel: for the render modes, whose clocks are pinned, so that any change shows.
void expectPictureGoldenExactly(const std::string& name, const std::vector<uint32_t>& pixels, int width, int height);

// The pixels of the PNG file at the path; false when it is missing or broken.
bool readPicture(const std::string& path, std::vector<uint32_t>& pixels, int* width, int* height);

}  // namespace klshell::test
