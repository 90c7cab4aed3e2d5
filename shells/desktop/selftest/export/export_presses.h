// How the self-tests look into a sheet and the archives it writes: an
// element found by its accessibility id as a screen reader finds it, and a
// ZIP archive read into its entries in directory order, an entry that
// cannot be extracted kept by its name with no bytes, and its entries
// looked up and compared.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "support/zip/zip_entry.h"
#include "ui/c_interface/klu_handles.h"

namespace klshell {

class ExportController;

// Frames the export sheet, then has the controller perform what pressing the
// element posts; false when the element is missing or posted nothing the
// controller took.
bool pressExportSheet(ExportController& controller, const char* elementId, double now);

// After a frame at 1.0: the node id of the first element with that id (its
// state flags into `flags` when given), 0 when none has it.
int findAccessElement(KLUView* view, const char* elementId, int* flags);
// The archive's entries appended to `entries`; false when the file cannot be
// read or holds no ZIP archive (entries already there stay).
bool readZipFile(const std::string& path, std::vector<klu::ZipEntry>& entries);
// The same for bytes in memory.
bool readZipBytes(const uint8_t* bytes, size_t size, std::vector<klu::ZipEntry>& entries);
// The first entry of that name; null when none has it.
const klu::ZipEntry* entryNamed(const std::vector<klu::ZipEntry>& entries, const char* name);
// The same files in the same order; the settings may differ only in the
// asset ids each build invents for files the project gives none.
bool sameEntries(const std::vector<klu::ZipEntry>& a, const std::vector<klu::ZipEntry>& b);

}  // namespace klshell
