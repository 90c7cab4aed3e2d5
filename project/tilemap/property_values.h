// The values that things on a tilemap carry: the property record with its
// value's JSON text as identity, the constructors the editor uses, the
// normalising of typed numbers, and the "props" object's reader and writer.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace klu::tilemap {

enum class PropertyType : uint8_t { Text = 0, Number = 1, YesNo = 2, Link = 3, Other = 4 };

// Two values are the same value exactly when their `json` texts are equal.
struct Property {
  std::string key;
  std::string json;
  PropertyType type = PropertyType::Other;
  std::string text;  // a Text's text, a Number's text
  bool yes = false;
  int32_t linkRow = 0;
  int32_t linkColumn = 0;
};

Property makeTextProperty(std::string_view key, std::string_view text);
Property makeNumberProperty(std::string_view key, std::string_view text);
Property makeYesNoProperty(std::string_view key, bool yes);
Property makeLinkProperty(std::string_view key, int32_t row, int32_t column);

// A typed number in its one spelling ("007" is 7, ".5" is 0.5); false for
// text that is no decimal number.
bool normalizeNumber(std::string_view text, std::string& out);

// The "props" object as written after the thing's "props" key.
std::string propsJson(const std::vector<Property>& props);
// False, leaving `out` alone, for text that is no readable object.
bool readProps(std::string_view text, std::vector<Property>& out);
// False only for blank text; the type is inferred from the text.
bool readPropertyValue(std::string_view key, std::string_view json, Property& out);

// Byte order, a key that is a prefix of another first.
inline bool keyLess(const std::string& a, const std::string& b) { return a < b; }

}  // namespace klu::tilemap
