// What the shell asks of its own process: whether standard output leads
// anywhere, the program's path, the temporary folder, the clock and
// random bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace klshell {

// True when file descriptor 1 is open (a terminal, a pipe or a file).
bool standardOutputIsOpen();
// The program's full path; empty when it cannot be read.
std::string executablePath();
// TMPDIR, else "/tmp", ending with '/'.
std::string temporaryFolder();
// Milliseconds of a monotonic clock.
uint64_t monotonicMilliseconds();
// The machine's physical memory in bytes; 0 when unknown.
uint64_t physicalMemoryBytes();
// Fills the buffer from the system's random source; false when it cannot.
bool randomBytes(void* buffer, size_t size);
// The file's path made absolute against the working folder; as given when that fails.
std::string absolutePath(const std::string& path);

}  // namespace klshell
