// Maps the pages of a large new block in one request instead of one fault
// per page on first touch: where faults are dear (virtual machines), filling
// a large block page by page costs many times the writing itself.
#pragma once

#include <cstdint>

// Asks the system to map the whole pages inside [data, data + size) now,
// for blocks of at least kFreshPagesMinBytes; a refusal changes nothing.
void map_fresh_pages(void* data, std::uint64_t size);

inline constexpr std::uint64_t kFreshPagesMinBytes = 256 * 1024;
