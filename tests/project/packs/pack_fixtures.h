// Fixture packs for the pack tests: ZIP archives written by python3's
// zipfile from a list of entries, and small PNG pictures.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pack_test {

struct Entry {
  std::string name;  // a name ending in "/" is a directory entry
  std::vector<uint8_t> bytes;
};

// The archive python3's zipfile writes (deflated); empty when python3 is
// missing or fails.
std::vector<uint8_t> pythonZip(const std::vector<Entry>& entries);
// A PNG of one colour (0xRRGGBBAA).
std::vector<uint8_t> pngOf(int width, int height, uint32_t colour);
std::vector<uint8_t> bytesOf(const std::string& text);
// Registers a manifest text with an optional archive.
bool registerText(const std::string& manifest, const std::vector<uint8_t>& archive = {});

}  // namespace pack_test
