// Standard input and output as a protocol channel: answers go to a private
// duplicate of the output the process started with, while everything else
// that prints to standard output lands on standard error; reads and whole
// line writes on descriptors.
#pragma once

#include <cstddef>
#include <string>

namespace klshell {

// Whether the descriptor is open, and a short word for its kind for log lines
// ("pipe", "file", "terminal", "socket", "other", "closed").
bool descriptorOpen(int fd);
const char* descriptorKind(int fd);
// A duplicate of standard output for answers, with descriptor 1 then made to
// refer to standard error (C's stdout flushed first). Standard output itself
// when the duplicate can't be made.
int takeProtocolOutput();
// Bytes read (0 at the end, -1 on error with `error` set).
long readDescriptor(int fd, void* buffer, size_t size, int* error);
// The text and one "\n" in a single write where the system allows; false when writing fails.
bool writeWholeLine(int fd, const std::string& text);
void closeDescriptor(int fd);

}  // namespace klshell
