// One description of a callable for signature help, value pickers and the
// asset checks: its parameters with kinds, defaults and picker kinds, a
// summary and a help reference; read from a Python-style signature text and
// written back as the text signature help shows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace klu::code {

// 0 positional or keyword, 1 keyword-only, 2 *name, 3 **name.
using ParamKind = uint8_t;
inline constexpr ParamKind kParamPositional = 0;
inline constexpr ParamKind kParamKeywordOnly = 1;
inline constexpr ParamKind kParamStarArgs = 2;
inline constexpr ParamKind kParamStarKeywords = 3;

// The value picker that suits a parameter; see pickerKindFromName for the names.
using PickerKind = uint8_t;
enum : PickerKind {
  kPickerNone = 0,
  kPickerEntity = 1,
  kPickerEase = 2,
  kPickerProperties = 3,
  kPickerComponents = 4,
  kPickerBool = 5,
  kPickerImage = 6,
  kPickerAnimation = 7,
  kPickerTileRect = 8,
  kPickerTileCell = 9,
  kPickerColour = 10,
  kPickerSound = 11,
  kPickerMusic = 12,
  kPickerFont = 13,
  kPickerTilemap = 14,
  kPickerAlign = 15,
};

struct ApiParam {
  std::string name;
  ParamKind kind = kParamPositional;
  std::string defaultText;  // as written, empty when none
  PickerKind picker = kPickerNone;
};

struct ApiDoc {
  std::string name;
  std::vector<ApiParam> params;
  std::string summary;
  std::string doc;  // help reference: slug, optionally "#anchor"
  PickerKind resultPicker = kPickerNone;
  std::string module;  // a project function's module; empty for the engine's
  int32_t line = -1;   // a project function's def line
};

// Resets `out`; false when the text is no signature.
bool parseSignature(std::string_view text, ApiDoc& out);
std::string paramText(const ApiDoc& doc, size_t index);
// `start` and `end` get the byte range of parameter `active` when it exists.
std::string signatureText(const ApiDoc& doc, unsigned active, size_t* start = nullptr, size_t* end = nullptr);
// The parameter an argument fills (a keyword when not empty), or -1.
int paramIndexForArgument(const ApiDoc& doc, unsigned position, std::string_view keyword);

PickerKind pickerKindFromName(std::string_view name);
// The kinds whose values are offered as a list of names.
bool pickerListsNames(PickerKind kind);

const std::vector<std::string>& alignNames();
const std::vector<std::string>& easeNames();
const std::vector<std::string>& tweenPropertyNames();
const std::vector<std::string>& builtinComponentNames();

}  // namespace klu::code
