// A draw list as text, one command a line, for golden comparisons.
#pragma once

#include <string>

#include "ui/draw/command_buffer.h"
#include "ui/view/frame_record.h"

namespace klu::test {

std::string drawListText(const DrawCommand* commands, uint32_t count, const char* pool, uint32_t poolSize);
std::string drawListText(const CommandBuffer& list);
// Every layer entry of a frame with its draw list.
std::string frameText(const KLUFrame& frame);

// Compares with tests/ui/golden/<name>; KELTO_UPDATE_GOLDEN=1 rewrites the file instead.
void expectGolden(const std::string& name, const std::string& text);

}  // namespace klu::test
