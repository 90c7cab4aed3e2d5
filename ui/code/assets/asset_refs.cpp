/*
 * Turns the string literal at a text position into a catalogue entry, with a file path and a
 * reveal string. Control starts in resolveAssetLiteral: the call context picks a parameter of the
 * signature, the highlight span gives the literal's text, decodePlainString gives its value, and
 * the parameter's picker kind decides which part of the catalogue is searched. Other helpers read
 * sibling arguments of the same call, so that an image can point at its animation or tile, and an
 * animation can find its picture. Nothing is kept between calls.
 */
#include "ui/code/assets/asset_refs.h"

#include "ui/code/text_buffer.h"

namespace klu::code {

namespace {

// The line index is not tested here, so the caller must have checked it. A span runs up to but not
// including its end, so the column just after a closing quote no longer belongs to the literal.
const HighlightSpan* stringSpanAt(const TextBuffer& buffer, TextPos position) {
  for (const HighlightSpan& s : buffer.highlights[size_t(position.line)].spans)
    if (s.kind == TokenKind::String && s.start <= position.column && s.end > position.column) return &s;
  return nullptr;
}

std::string_view trimBlanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// "(0, 16, 016, 32)" as "0,16,16,32"; empty unless four whole numbers.
std::string rectangleText(std::string_view text) {
  if (text.size() <= 1 || text.front() != '(' || text.back() != ')') return {};
  std::string_view inside = text.substr(1, text.size() - 2);
  std::string out;
  int pieces = 0;
  while (true) {
    // With no comma left, find gives npos and substr takes the whole remainder, so the last piece
    // goes through the same checks before the loop ends.
    const size_t comma = inside.find(',');
    const std::string_view piece = trimBlanks(inside.substr(0, comma));
    // An empty piece rejects "(1,,2,3)" as well as a trailing comma.
    if (piece.empty()) return {};
    // Leading zeros vanish in the sum: "016" runs 0, 1, 16. Once the value reaches 2^40, further
    // digits are still checked but no longer added, which keeps it within 64 bits.
    uint64_t value = 0;
    for (char c : piece) {
      if (c < '0' || c > '9') return {};
      // Past this no picture goes; the number stays what it was written as.
      if (value < (uint64_t(1) << 40)) value = value * 10 + uint64_t(c - '0');
    }
    if (pieces++) out += ',';
    out += std::to_string(value);
    if (comma == std::string_view::npos) break;
    inside.remove_prefix(comma + 1);
  }
  return pieces == 4 ? out : std::string();
}

int firstParameterOfKind(const ApiDoc& signature, uint8_t kind) {
  for (size_t i = 0; i < signature.params.size(); ++i)
    if (signature.params[i].picker == kind) return int(i);
  return -1;
}

bool endsWithWav(std::string_view name) {
  return name.size() >= 4 && asciiLower(name.substr(name.size() - 4)) == ".wav";
}

}  // namespace

// A prefix letter fails because the first character must be a quote, and a backslash fails because
// no escapes are decoded here. Two quotes with nothing between them succeed with an empty value,
// so a caller that needs a name must test for that.
bool decodePlainString(std::string_view token, std::string& out) {
  if (token.size() < 2) return false;
  const char quote = token.front();
  if ((quote != '"' && quote != '\'') || token.back() != quote) return false;
  if (token.size() >= 6 && token[1] == quote && token[2] == quote) return false;
  const std::string_view inner = token.substr(1, token.size() - 2);
  if (inner.find('\\') != std::string_view::npos || inner.find(quote) != std::string_view::npos) return false;
  out.assign(inner);
  return true;
}

// Only A to Z change. Other bytes, those of multi-byte UTF-8 characters included, pass through, so
// the length stays the same.
std::string asciiLower(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return out;
}

bool containsName(const std::vector<AssetCatalogue::Animation>& animations, const std::string& name) {
  for (const AssetCatalogue::Animation& a : animations)
    if (a.name == name) return true;
  return false;
}

// A missing parameter, a missing argument, an argument that is no plain literal and an empty
// literal all give the same empty result; callers cannot tell them apart.
std::string stringArgumentOfKind(const std::vector<CallArgument>& arguments, const ApiDoc& signature, uint8_t kind) {
  const int parameter = firstParameterOfKind(signature, kind);
  if (parameter < 0) return {};
  const CallArgument* a = argumentForParameter(arguments, signature, parameter);
  std::string value;
  if (!a || !decodePlainString(a->text, value)) return {};
  return value;
}

std::string imageRevealTarget(const std::vector<CallArgument>& arguments, const ApiDoc& signature,
                              const AssetCatalogue::Entry& image) {
  const std::string animation = stringArgumentOfKind(arguments, signature, kPickerAnimation);
  // An animation the picture lacks is no failure: the tile rectangle then gets its turn.
  if (!animation.empty() && containsName(image.animations, animation)) return "clip:" + animation;
  const int tile = firstParameterOfKind(signature, kPickerTileRect);
  if (tile < 0) return {};
  const CallArgument* a = argumentForParameter(arguments, signature, tile);
  if (!a) return {};
  const std::string rect = rectangleText(a->text);
  return rect.empty() ? std::string() : "rect:" + rect;
}

bool resolveAssetLiteral(const TextBuffer& buffer, TextPos position, const CodeContext& context,
                         const ApiDoc& signature, const AssetCatalogue& catalogue, AssetRef& out) {
  if (!context.inCall || !context.inString || context.nested) return false;
  const int parameter = paramIndexForArgument(signature, unsigned(context.positionalIndex), context.keyword);
  // A call can hold more arguments than the signature has parameters. This test also guards the
  // index used by the switch below.
  if (parameter < 0 || size_t(parameter) >= signature.params.size()) return false;
  if (position.line < 0 || position.line >= buffer.lines.lineCount()) return false;
  const std::string& line = buffer.lines.lines()[size_t(position.line)];
  const HighlightSpan* span = stringSpanAt(buffer, position);
  if (!span || size_t(span->start) >= line.size()) return false;
  // The span's end is cut to the line's length so that the slice stays inside the text.
  const size_t spanEnd = std::min(size_t(span->end), line.size());
  std::string value;
  if (!decodePlainString(std::string_view(line).substr(size_t(span->start), spanEnd - size_t(span->start)), value) ||
      value.empty())
    return false;
  const std::vector<CallArgument> arguments = callArguments(buffer, context.openParen);
  // Filled locally and moved into out at the very end, so a false return from any case leaves the
  // caller's value as it was.
  AssetRef ref;
  ref.start = {position.line, span->start};
  ref.end = {position.line, span->end};
  switch (signature.params[size_t(parameter)].picker) {
    case kPickerImage: {
      const AssetCatalogue::Entry* e = catalogue.find(AssetCatalogue::kSprite, value);
      if (!e) return false;
      ref.kind = AssetCatalogue::kSprite;
      ref.name = e->name;
      ref.path = e->path;
      ref.reveal = imageRevealTarget(arguments, signature, *e);
      break;
    }
    case kPickerAnimation: {
      // An animation is looked up within its picture, so the same call must name that picture too.
      // The reference then leads to the picture's file, and only the reveal string carries the
      // animation.
      const std::string picture = stringArgumentOfKind(arguments, signature, kPickerImage);
      const AssetCatalogue::Entry* e = picture.empty() ? nullptr : catalogue.find(AssetCatalogue::kSprite, picture);
      if (!e || !containsName(e->animations, value)) return false;
      ref.kind = AssetCatalogue::kSprite;
      ref.name = e->name;
      ref.path = e->path;
      ref.reveal = "clip:" + value;
      break;
    }
    case kPickerSound: {
      const AssetCatalogue::Entry* e = catalogue.find(AssetCatalogue::kSound, value);
      if (!e) return false;
      ref.kind = AssetCatalogue::kSound;
      ref.name = e->name;
      ref.path = e->path;
      // A sound in a bank has a path inside the bank's folder, while the file to open is the bank
      // itself. With the path "sfx/ui/click.wav", the result is the path "sfx/ui.soundbank" and
      // the reveal "sound:click".
      if (!e->bank.empty()) {
        const size_t slash = e->path.rfind('/');
        if (slash == std::string::npos) return false;
        std::string sound = e->path.substr(slash + 1);
        if (endsWithWav(sound)) sound.resize(sound.size() - 4);
        ref.path = e->path.substr(0, slash) + ".soundbank";
        ref.reveal = "sound:" + sound;
      }
      break;
    }
    case kPickerMusic:
    case kPickerFont:
    case kPickerTilemap: {
      const PickerKind picker = signature.params[size_t(parameter)].picker;
      const uint8_t kind = picker == kPickerMusic  ? AssetCatalogue::kMusic
                           : picker == kPickerFont ? AssetCatalogue::kFont
                                                   : AssetCatalogue::kTilemap;
      const AssetCatalogue::Entry* e = catalogue.find(kind, value);
      // A built-in entry or one without a path has no project file to lead to.
      if (!e || e->builtIn || e->path.empty()) return false;
      ref.kind = kind;
      ref.name = e->name;
      ref.path = e->path;
      break;
    }
    default:
      return false;
  }
  out = std::move(ref);
  return true;
}

}  // namespace klu::code
