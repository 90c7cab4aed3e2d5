// Compares a rendered picture with tests/shells/golden/<name> by the parity
// rule; KELTO_UPDATE_GOLDEN=1 rewrites the PNG instead.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace klshell::test {

void expectPictureGolden(const std::string& name, const std::vector<uint32_t>& pixels, int width, int height);

}  // namespace klshell::test
