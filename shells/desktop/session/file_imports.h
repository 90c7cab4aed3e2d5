// Picked or dropped files carried into the project: read into name and
// bytes, offered through the Open dialog's filter and imported through the
// core's import job, with the pictures the core cannot decode decoded here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "ui/c_interface/klu_handles.h"

namespace klshell {

struct FileBytes {
  std::string name;  // the part of the path after the last '/'
  bool read = false;  // the whole file was read
  std::vector<uint8_t> bytes;  // empty when it was not read
};

struct ImportReport {
  std::vector<std::string> imported;  // project paths, in the core's order
  std::string message;  // one line per file that did not go in; empty when all did
  std::string title;  // "Couldn't Import" in the person's language
};

// How much of a file is looked at for a picture's header before all of it is read.
inline constexpr size_t kPictureHeaderBytes = 256 * 1024;

// One record per path, in order. A file is not read (read false, no bytes)
// when it cannot be opened, is 2 GiB or more, or is a picture whose header
// claims more than 16384 pixels a side: each is refused before it is read whole.
std::vector<FileBytes> readFiles(const std::vector<std::string>& paths);
// "*.png;*.jpg;..." from the core's importable types; "*.*" when it gives none.
std::string importFilter();
std::string importFilterOf(const char* types);
// Imports the files into the game's project as one undo step.
ImportReport importIntoProject(const std::vector<FileBytes>& files, KLUGame* game);

// The picture of one file (any kind the decoder reads, up to 4096 pixels a
// side) as the sprite editor's new picture; false, with the editor as it
// was, when the file was not read or is no picture it takes.
bool importPictureIntoSprite(KLUView* spriteView, const FileBytes& file);

// A picked picture handed to the sprite editor to put in place of its file
// (the same size at once, another size through its Replace sheet); pictures
// other than PNG are decoded here. False when the editor took nothing.
bool placePictureInSprite(KLUView* spriteView, const FileBytes& file);

// Answers to a view's shell request: a picture import for a sprite editor
// (kind 1, text "image").
bool isPictureImportRequest(int kind, const char* text);
// 2 for copied text (kind 7 with a text), 1 for an import of files (kind 1,
// text "files"), 0 otherwise.
int copyOrImportRequest(int kind, const char* text);

}  // namespace klshell
