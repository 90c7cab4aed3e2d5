// Text the person typed, gathered for the next frame's input: the snapshot
// holds at most 31 bytes, and a character that does not fit whole is left
// out rather than cut.
#pragma once

#include "engine/core/input_snapshot.h"

namespace klu::game {

// Appends the UTF-8 text's characters while each fits whole; an invalid
// byte is skipped. A null text adds nothing.
void appendTypedText(InputSnapshot& input, const char* utf8);

}  // namespace klu::game
