// The entries of a package that opening it could not read, carried as they
// are into every archive saved over it, by the window's session and by the
// MCP server without a window alike.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "support/zip/zip_raw_entries.h"
#include "ui/c_interface/klu_handles.h"

namespace klshell {

// The entries of the package the game was just opened from that it holds no
// file of (folders and all), as they are; false when they could not be taken.
bool takeUnreadEntries(KLUGame* game, const std::vector<uint8_t>& package, std::vector<klu::RawZipEntry>& out);
// The archive's bytes with the unread entries the game still holds no file
// of added after its own (a file made since under one's name is the
// project's now); empty when they do not fit beside them.
std::vector<uint8_t> archiveWithUnread(KLUGame* game, const uint8_t* bytes, size_t size,
                                       const std::vector<klu::RawZipEntry>& unread);

}  // namespace klshell
