// The asset a string literal of a script names: a picture, one of its
// animations, a sound (also one kept in a sound bank), music, a font or a
// tilemap written as the argument of an engine call, resolved against the
// project's asset catalogue into the file that holds it and the place an
// editor should show in it. Also the value of a plain one-line literal,
// which the asset checks and the asset uses read names with.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "project/catalogue/asset_catalogue.h"
#include "support/text/text_lines.h"
#include "ui/code/api_signature.h"
#include "ui/code/assist/call_arguments.h"
#include "ui/code/assist/code_context.h"

namespace klu::code {

class TextBuffer;

struct AssetRef {
  uint8_t kind = 0;  // the catalogue's kind
  std::string name;
  std::string path;    // for a sound kept in a sound bank, the bank's file
  std::string reveal;  // "clip:<animation>", "rect:x,y,w,h", "sound:<name>" or empty
  TextPos start, end;  // the literal, quotes included, on its line
};

// False for prefixed (f, r, b, u), triple-quoted and escaped literals, and for
// literals whose quotes differ; `out` is then untouched.
bool decodePlainString(std::string_view token, std::string& out);

// The literal at `position` (one byte inside its opening quote), as the
// argument the context and signature say it is; false when it names no
// asset the catalogue has.
bool resolveAssetLiteral(const TextBuffer& buffer, TextPos position, const CodeContext& context,
                         const ApiDoc& signature, const AssetCatalogue& catalogue, AssetRef& out);

// The plain string value of the argument bound to the first parameter of that kind; empty when none.
std::string stringArgumentOfKind(const std::vector<CallArgument>& arguments, const ApiDoc& signature, uint8_t kind);
// "clip:" and the call's animation when the picture has it, else "rect:" and
// the call's tile rectangle when it is four whole numbers, else empty.
std::string imageRevealTarget(const std::vector<CallArgument>& arguments, const ApiDoc& signature,
                              const AssetCatalogue::Entry& image);
bool containsName(const std::vector<AssetCatalogue::Animation>& animations, const std::string& name);
std::string asciiLower(std::string_view text);

}  // namespace klu::code
