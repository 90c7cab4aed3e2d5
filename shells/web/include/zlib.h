// The web build's stand-in for zlib, which emscripten offers only as a port
// to download: the one call the engine's readers make of it. Inflating is
// done by stb_image's decoder (zip_reader_web.cpp).
#pragma once

#include <cstddef>

typedef unsigned long uLong;

// The CRC-32 of ISO 3309 over the bytes, continued from `crc` (0 to begin).
uLong crc32_z(uLong crc, const unsigned char* bytes, size_t length);
