// `kelto --mcp --project PATH`: one project served to an AI app over MCP on
// standard input and output, a JSON-RPC message a line, without a window.
// Standard output carries answers only; anything else the program prints
// goes to standard error. Changes are written back to the folder or package.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "shells/desktop/base/mode_call.h"
#include "support/zip/zip_raw_entries.h"
#include "ui/c_interface/klu_handles.h"

namespace klshell {

// The save callback's data for a package project.
struct McpSaveTarget {
  KLUGame* game = nullptr;
  std::string path;
  // The package's entries the game could not read, written back as they are;
  // when they could not be taken, a save over the package is refused.
  std::vector<klu::RawZipEntry> unread;
  bool unreadLost = false;
};

// 0 at the end of input, 1 when PATH is no project, 2 without usable standard streams.
int runMcpStdio(const std::string& path);
// The mode table's entry: argv[3] is the path.
int runMcpStdioEntry(const ModeCall& call);
// The package's archive written over its file; the reason in `error` otherwise.
int saveMcpPackage(void* user, char* error, int size);
// The folder's own files the session holds, by path, with their bytes.
using FolderFiles = std::map<std::string, std::vector<uint8_t>>;
FolderFiles folderFilesOf(KLUGame* game);
// Writes the session's top-level files that differ from the folder's copies,
// then moves to the trash each file of `known` (the files as last written)
// that the session no longer holds, when the folder's copy is still that one;
// `known` becomes what the session holds. False at the first failed write.
bool writeBackFolder(KLUGame* game, const std::string& folder, FolderFiles& known);

// Cuts whole lines ("\n", with one "\r" before it dropped) out of what was read.
class LineReader {
 public:
  void append(const char* bytes, size_t size) { pending_.append(bytes, size); }
  // The next non-empty line; false when no whole line waits.
  bool next(std::string& line);

 private:
  std::string pending_;
  size_t start_ = 0;
};

}  // namespace klshell
