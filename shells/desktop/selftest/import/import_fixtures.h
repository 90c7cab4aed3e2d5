// The import self-test's fixtures, written as other programs leave them:
// solid pictures encoded as PNG, JPEG (stb's baseline encoder) and
// GIF (LZW codes of a fixed width), and the sound and music files byte for
// byte; and a project picture read back through the shell's decoder.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace klshell {

class ProjectSession;

enum class PictureKind { png, jpeg, gif };

// A width x height picture of one colour (0xRRGGBB) encoded as that kind.
std::vector<uint8_t> solidPicture(PictureKind kind, unsigned width, unsigned height, uint32_t colour);
bool writeSolidPicture(PictureKind kind, const std::string& path, unsigned width, unsigned height, uint32_t colour);
// The project file decoded as the shell decodes imports: its size and first pixel.
bool readProjectPicture(ProjectSession& session, const std::string& path, int* width, int* height, uint8_t rgb[3]);
// "r,g,b" in decimal.
std::string rgbText(const uint8_t rgb[3]);

// The bytes of the other fixtures, each the least its format reads: a WAV of
// two silent 16-bit samples and a MIDI file of one empty track.
std::vector<uint8_t> silentWav();
std::vector<uint8_t> emptyTrackMidi();

}  // namespace klshell
