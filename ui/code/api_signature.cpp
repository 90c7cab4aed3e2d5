/*
 * Reads a Python-style signature into an ApiDoc, writes it back as display text and maps call
 * arguments to parameters. parseSignature finds the closing parenthesis, splits what lies between
 * at top-level commas and gives each piece a parameter kind; both scanners use stringByte, so
 * brackets and commas inside quotes do not count. signatureText rebuilds the text from the stored
 * parts, and paramIndexForArgument uses the kinds to follow Python's calling rules. The other
 * functions serve the fixed names behind the pickers.
 */
#include "ui/code/api_signature.h"

#include <array>

#include "ui/code/code_chars.h"

namespace klu::code {

namespace {

// Steps over string text: true when s[i] belongs to a string (opened,
// inside or closed), moving i past an escaped byte.
bool stringByte(std::string_view s, size_t& i, char& quote) {
  const char c = s[i];
  if (quote) {
    // Lands on the escaped byte, and the caller's own ++i then passes it. After a backslash at the
    // very end i exceeds the size, so callers must test with < and not !=.
    if (c == '\\') ++i;
    else if (c == quote) quote = 0;
    return true;
  }
  if (c != '\'' && c != '"') return false;
  quote = c;
  return true;
}

// Index of the ")" closing the "(" at `open`, strings skipped; npos when none.
size_t closingParen(std::string_view s, size_t open) {
  int depth = 0;
  char quote = 0;
  for (size_t i = open; i < s.size(); ++i) {
    if (stringByte(s, i, quote)) continue;
    const char c = s[i];
    if (c == '(') ++depth;
    else if (c == ')' && --depth == 0) return i;
  }
  return std::string_view::npos;
}

// Pieces between commas outside strings and brackets, untrimmed.
std::vector<std::string_view> splitTopLevel(std::string_view s) {
  std::vector<std::string_view> pieces;
  int depth = 0;
  char quote = 0;
  size_t from = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    if (stringByte(s, i, quote)) continue;
    const char c = s[i];
    if (c == '(' || c == '[' || c == '{') ++depth;
    else if (c == ')' || c == ']' || c == '}') --depth;
    else if (c == ',' && depth == 0) {
      pieces.push_back(s.substr(from, i - from));
      from = i + 1;
    }
  }
  // The last piece has no comma after it and is added even when empty, so a trailing comma leaves
  // an empty piece, which parseSignature refuses.
  pieces.push_back(s.substr(from));
  return pieces;
}

// Indexed by PickerKind, so the order must follow the enum in the header: "colour" sits at 10, the
// value of kPickerColour.
constexpr std::array<const char*, 16> kPickerNames = {
    "",      "entity",    "ease",      "properties", "components", "bool",  "image", "animation",
    "tile_rect", "tile_cell", "colour", "sound",      "music",      "font",  "tilemap", "align",
};

}  // namespace

// Text after the closing parenthesis is ignored. A false result may leave the name and the
// parameters read so far in `out`, which is complete only when the result is true.
bool parseSignature(std::string_view text, ApiDoc& out) {
  out = ApiDoc{};
  text = trimSpace(text);
  if (text.substr(0, 4) == "def ") text = trimSpace(text.substr(4));
  if (text.empty()) return false;
  size_t open = text.find('(');
  if (open == std::string_view::npos || open == 0) return false;
  std::string_view name = trimSpace(text.substr(0, open));
  if (name.empty()) return false;
  for (unsigned char c : name)
    if (!isNameByte(c)) return false;
  out.name = std::string(name);
  size_t close = closingParen(text, open);
  if (close == std::string_view::npos) return false;
  std::string_view inside = text.substr(open + 1, close - open - 1);
  if (trimSpace(inside).empty()) return true;
  bool keywordOnly = false;
  for (std::string_view raw : splitTopLevel(inside)) {
    std::string_view piece = trimSpace(raw);
    if (piece.empty()) return false;
    // A bare star only switches the kind of the pieces after it and is not stored, so
    // signatureText shows "spawn(*, name=None)" as "spawn(name=None)".
    if (piece == "*") {
      keywordOnly = true;
      continue;
    }
    if (piece == "/") continue;
    ApiParam p;
    if (piece.substr(0, 2) == "**") {
      p.kind = kParamStarKeywords;
      piece.remove_prefix(2);
    } else if (piece.front() == '*') {
      p.kind = kParamStarArgs;
      keywordOnly = true;
      piece.remove_prefix(1);
    } else {
      p.kind = keywordOnly ? kParamKeywordOnly : kParamPositional;
    }
    std::string_view head = piece;
    // The default is cut off before the annotation, so a colon inside a default cannot shorten the
    // name: "x: float = 1.0" gives the default "1.0", then the head "x: float", then the name "x".
    size_t eq = piece.find('=');
    if (eq != std::string_view::npos) {
      p.defaultText = std::string(trimSpace(piece.substr(eq + 1)));
      head = piece.substr(0, eq);
    }
    size_t colon = head.find(':');
    if (colon != std::string_view::npos) head = head.substr(0, colon);
    head = trimSpace(head);
    if (head.empty()) return false;
    p.name = std::string(head);
    out.params.push_back(std::move(p));
  }
  return true;
}

std::string paramText(const ApiDoc& doc, size_t index) {
  if (index >= doc.params.size()) return {};
  const ApiParam& p = doc.params[index];
  std::string s = p.kind == kParamStarArgs ? "*" : p.kind == kParamStarKeywords ? "**" : "";
  s += p.name;
  if (!p.defaultText.empty()) s += "=" + p.defaultText;
  return s;
}

// The range is counted in bytes and its end is exclusive. For shake(intensity, duration=8) with
// active 1, "shake(" takes 6 bytes and "intensity, " 11, so start is 17 and end 27. When no
// parameter has that index, both outputs keep the values they had.
std::string signatureText(const ApiDoc& doc, unsigned active, size_t* start, size_t* end) {
  std::string s = doc.name + "(";
  for (size_t i = 0; i < doc.params.size(); ++i) {
    if (i) s += ", ";
    size_t from = s.size();
    s += paramText(doc, i);
    if (i == active) {
      if (start) *start = from;
      if (end) *end = s.size();
    }
  }
  return s + ")";
}

// With near(x, y, radius, *components, without=None), position 5 gives 3, since *components takes
// every later position, and the keyword "without" gives 4. A keyword that matches no name goes to
// **name if there is one. A position that meets a keyword-only parameter or **name first gives -1.
int paramIndexForArgument(const ApiDoc& doc, unsigned position, std::string_view keyword) {
  const int count = int(doc.params.size());
  if (!keyword.empty()) {
    for (int i = 0; i < count; ++i) {
      const ApiParam& p = doc.params[size_t(i)];
      if ((p.kind == kParamPositional || p.kind == kParamKeywordOnly) && p.name == keyword) return i;
    }
    for (int i = 0; i < count; ++i)
      if (doc.params[size_t(i)].kind == kParamStarKeywords) return i;
    return -1;
  }
  for (int i = 0; i < count; ++i) {
    ParamKind k = doc.params[size_t(i)].kind;
    if (k == kParamStarArgs) return i;
    if (k == kParamKeywordOnly || k == kParamStarKeywords) return -1;
    if (unsigned(i) == position) return i;
  }
  return -1;
}

PickerKind pickerKindFromName(std::string_view name) {
  // Slot 0 belongs to kPickerNone, which is also the answer for an unknown name.
  for (size_t i = 1; i < kPickerNames.size(); ++i)
    if (name == kPickerNames[i]) return PickerKind(i);
  return kPickerNone;
}

// A kind added to the enum counts as not listed until it gets a case here.
bool pickerListsNames(PickerKind kind) {
  switch (kind) {
    case kPickerEntity: case kPickerEase: case kPickerProperties: case kPickerComponents: case kPickerImage:
    case kPickerAnimation: case kPickerSound: case kPickerMusic: case kPickerFont: case kPickerTilemap:
    case kPickerAlign:
      return true;
    default:
      return false;
  }
}

const std::vector<std::string>& alignNames() {
  static const std::vector<std::string> names = {"left", "center", "right"};
  return names;
}

const std::vector<std::string>& easeNames() {
  static const std::vector<std::string> names = {
      "linear",     "in_quad",     "out_quad",       "in_out_quad", "in_cubic",    "out_cubic", "in_out_cubic",
      "in_expo",    "in_out_expo", "out_expo",       "in_back",     "out_back",    "in_out_back", "in_elastic",
      "out_elastic", "in_out_elastic", "in_bounce",  "out_bounce",  "in_out_bounce"};
  return names;
}

const std::vector<std::string>& tweenPropertyNames() {
  static const std::vector<std::string> names = {"x", "y", "rotation", "sx", "sy", "r", "g", "b", "alpha", "zoom"};
  return names;
}

const std::vector<std::string>& builtinComponentNames() {
  static const std::vector<std::string> names = {"sprite", "body", "camera", "sound", "music", "map"};
  return names;
}

}  // namespace klu::code
