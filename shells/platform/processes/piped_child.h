// The program started again as a child that speaks over pipes: its standard
// input and output are ours to write and read, its standard error goes to
// the null device. Writes never raise SIGPIPE; ending it waits with a
// deadline and kills it after.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace klshell {

struct PipedChild {
  int pid = -1;
  int input = -1;   // the write end of the child's standard input
  int output = -1;  // the read end of the child's standard output
};

// Closes the descriptor unless it is -1 already, and sets it to -1.
void closeFd(int& fd);
// Starts argv[0] (a path, or a name looked up on PATH with `searchPath`) with
// standard input from `input`, standard output to `output` (-1: the null
// device) and standard error to the null device; the child's pid, or -1.
int spawnChild(const std::vector<std::string>& argv, char* const* environment, int input, int output,
               bool searchPath);
// Starts argv[0] (a path) with the process's environment plus `extraEnvironment`
// ("NAME=value", replacing a variable of that name). False when it did not start.
bool startPipedChild(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnvironment,
                     PipedChild& child);
// All bytes in one write where the pipe takes them; false when the child stopped reading.
bool writeToChild(const PipedChild& child, const std::string& bytes);
// Bytes read from the child's output, waiting for them (0 at its end, -1 on error).
long readFromChild(const PipedChild& child, char* buffer, size_t size);
// 1 when the child's output can be read (bytes or its end), 0 when the time ran out, -1 on error.
int waitForChildOutput(const PipedChild& child, int timeoutMs);
// Bytes waiting in the child's output without a wait; -1 when the pipe can't be
// asked or the child closed it with nothing left in it.
long childBytesReady(const PipedChild& child);
// Closes our end of the child's input.
void closeChildInput(PipedChild& child);
// Waits up to timeoutMs for the child to end, else kills it and gives `killedCode`;
// 1 when its end can't be read. Our output end stays open for what is left in it.
int waitForChild(PipedChild& child, int timeoutMs, int killedCode);
void closeChildOutput(PipedChild& child);

}  // namespace klshell
