// What the content packer reads and writes: a source folder of the
// repository as archive entries, and the `.keltopack` archive with its
// manifest beside it, the same bytes from the same files on every build.
#pragma once

#include <string>
#include <vector>

#include "support/json/json_value.h"
#include "support/zip/zip_entry.h"

namespace klshell::content {

// Every file under the folder, folders joined by "/", in byte order of the
// names; dot-files are left out. False when the folder cannot be listed.
bool readSourceFolder(const std::string& folder, std::vector<klu::ZipEntry>& out);

// The entry of that name, null when there is none.
const klu::ZipEntry* findEntry(const std::vector<klu::ZipEntry>& entries, const std::string& name);

// The entries sorted by name, as a stored archive dated at one fixed time.
std::vector<uint8_t> archiveBytes(std::vector<klu::ZipEntry> entries);

// "sha256:" and the 64 lower-case hexadecimal digits of the bytes.
std::string digestText(const std::vector<uint8_t>& bytes);

// A JSON source file of the repository; `problem` says what is wrong.
bool readJsonFile(const std::string& path, JsonValue& out, std::string& problem);

// Writes `<folder>/<id>.keltopack` and `<folder>/<id>.json` (the manifest
// pretty, members sorted, ending in a line feed).
bool writePackFiles(const std::string& folder, const std::string& id, const std::vector<uint8_t>& archive,
                    const JsonValue& manifest, std::string& problem);

}  // namespace klshell::content
