// The fragments the MCP server builds its compact JSON answers from, piece by
// piece rather than through a document: a JSON string, an object's members
// added in order to a text that begins with "{", and an array of ready texts.
#pragma once

#include <string>
#include <vector>

namespace klu::mcp {

// Appends the text as a JSON string: quote, backslash, tab, line feed and
// carriage return short, other bytes below 0x20 as \u00xx, "/" and UTF-8
// kept; a byte that is not UTF-8 becomes U+FFFD so the answer stays JSON.
void appendJsonString(std::string& out, const std::string& text);

// Appends a member whose value is JSON text already: "," unless the object
// holds only its "{", then the quoted name, ":" and the value.
void appendField(std::string& object, const char* name, const std::string& value);
void appendQuotedField(std::string& object, const char* name, const std::string& value);
// The number as C's "%.15g" writes it (5, 0.1, 1e+15), whatever the locale.
void appendNumberField(std::string& object, const char* name, double value);
std::string numberText(double value);
void appendBoolField(std::string& object, const char* name, bool value);
std::string closeObject(const std::string& object);

// "[" + the texts joined by "," + "]".
std::string jsonArray(const std::vector<std::string>& texts);

}  // namespace klu::mcp
