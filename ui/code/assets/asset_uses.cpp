/*
 * Finds the script lines that pass a given asset file to an engine call. The path is first turned
 * into the name scripts use and the parameter kind it must be passed to. Each script then goes
 * through ever costlier tests: its file name, a raw byte search, and finally the string literals
 * of its lines with the call around them. A single scratch buffer is refilled for each script, so
 * nothing may hold on to its lines after the next one is loaded.
 */
#include "ui/code/assets/asset_uses.h"

#include <algorithm>

#include "project/assets/asset_names.h"
#include "ui/code/api_catalogue.h"
#include "ui/code/assist/code_context.h"
#include "ui/code/receiver_type.h"
#include "ui/code/assets/asset_refs.h"
#include "ui/code/text_buffer.h"

namespace klu::code {

namespace {

// Longer suffixes first where one ends another (".font.png" before ".png").
constexpr std::string_view kAssetSuffixes[] = {".soundbank", ".font.json", ".font.png", ".tilemap", ".png",
                                               ".wav",       ".ogg",       ".midi",     ".mid",     ".xm",
                                               ".mod",       ".it",        ".s3m"};

bool endsWith(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// Expects a folded path, as the suffixes are lower case. Anything unmatched counts as music;
// findAssetUses has already dropped paths without a known suffix, so only the music formats get
// that far.
PickerKind wantedKind(std::string_view lowerPath, bool soundBank) {
  if (soundBank) return kPickerSound;
  if (lowerPath.size() < 4) return kPickerMusic;
  if (endsWith(lowerPath, ".wav")) return kPickerSound;
  if (endsWith(lowerPath, ".font.json") || endsWith(lowerPath, ".font.png")) return kPickerFont;
  if (endsWith(lowerPath, ".tilemap")) return kPickerTilemap;
  if (endsWith(lowerPath, ".png")) return kPickerImage;
  return kPickerMusic;
}

bool contains(const std::vector<uint8_t>& bytes, std::string_view needle) {
  const char* begin = reinterpret_cast<const char*>(bytes.data());
  return std::search(begin, begin + bytes.size(), needle.begin(), needle.end()) != begin + bytes.size();
}

// A cheap filter that spares most work on scripts that cannot match. A plain literal has no
// escapes, so its name must stand in the bytes directly between quotes. A bank's name is only a
// prefix with a sound's name after it, so there the quotes cannot be part of the search.
bool mentions(const std::vector<uint8_t>& bytes, const std::string& name, bool soundBank) {
  if (soundBank) return contains(bytes, name);
  return contains(bytes, "\"" + name + "\"") || contains(bytes, "'" + name + "'");
}

std::string trimmedLine(std::string_view line) {
  const size_t start = line.find_first_not_of(" \t");
  if (start == std::string_view::npos) return {};
  const size_t end = line.find_last_not_of(" \r");
  return std::string(line.substr(start, end + 1 - start));
}

// Whether the literal starting at `column` is an argument of an engine API
// call whose parameter takes assets of the wanted kind.
bool namesAssetArgument(const TextBuffer& buffer, int32_t line, int32_t column, PickerKind wanted) {
  // One past the opening quote, so that the context is taken inside the literal and not in front
  // of it.
  const CodeContext context = contextAt(buffer, {line, column + 1});
  if (!context.inCall || !context.inString || context.nested) return false;
  // Only the engine's functions take assets; a script's own function is passed over.
  ApiDoc doc;
  // A call without an object before it is looked up under an empty module name; otherwise the
  // object's type names the module.
  const std::string module = context.calleeObject.empty() ? std::string() : receiverType(context.calleeObject);
  if (!findApiDoc(module, context.calleeName, doc, false)) return false;
  const int parameter = paramIndexForArgument(doc, unsigned(context.positionalIndex), context.keyword);
  return parameter >= 0 && doc.params[size_t(parameter)].picker == wanted;
}

bool usesAsset(const TextBuffer& buffer, int32_t line, const std::string& name, bool soundBank, PickerKind wanted) {
  const std::string& text = buffer.lines.lines()[size_t(line)];
  std::string value;
  for (const HighlightSpan& span : buffer.highlights[size_t(line)].spans) {
    if (span.kind != TokenKind::String) continue;
    const size_t start = size_t(span.start), end = std::min(size_t(span.end), text.size());
    if (start >= end || !decodePlainString(std::string_view(text).substr(start, end - start), value)) continue;
    // For the bank name "sfx/ui/", the literal "sfx/ui/click" matches, but "sfx/ui/" alone does
    // not, since it names no sound.
    const bool match = soundBank ? value.size() > name.size() && value.compare(0, name.size(), name) == 0 : value == name;
    // The name is compared first because working out the call around a literal is the costlier
    // step. Returning at the first hit makes a line with several uses count once.
    if (match && namesAssetArgument(buffer, line, span.start, wanted)) return true;
  }
  return false;
}

}  // namespace

// Suffixes are compared on the folded path, but the name is cut from the path as given, so
// "art/Hero.PNG" yields "art/Hero" with its capital. A file that consists of nothing but a suffix
// yields an empty name, except for a sound bank, which yields "/".
std::string assetNameOfFile(std::string_view path, bool& isSoundBank) {
  isSoundBank = false;
  if (path.size() < 3) return {};
  const std::string lower = game::foldedName(std::string(path));
  for (std::string_view suffix : kAssetSuffixes) {
    if (!endsWith(lower, suffix)) continue;
    std::string name(path.substr(0, path.size() - suffix.size()));
    if (suffix == ".soundbank") {
      isSoundBank = true;
      name += '/';
    }
    return name;
  }
  return {};
}

std::vector<AssetUse> findAssetUses(const game::FileMap& files, std::string_view path) {
  std::vector<AssetUse> uses;
  bool soundBank = false;
  const std::string name = assetNameOfFile(path, soundBank);
  if (name.empty()) return uses;
  const PickerKind wanted = wantedKind(game::foldedName(std::string(path)), soundBank);
  TextBuffer scratch;
  for (const auto& [script, bytes] : files) {
    // Support files are skipped even when they name the asset. Having ".py" at the end also makes
    // the cut of three characters below valid.
    if (!endsWith(game::foldedName(script), ".py") || isSupportFile(script)) continue;
    if (!mentions(bytes, name, soundBank)) continue;
    scratch.setText(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    const std::string module = script.substr(0, script.size() - 3);
    const int32_t count = int32_t(scratch.lines.lines().size());
    for (int32_t line = 0; line < count; ++line)
      if (usesAsset(scratch, line, name, soundBank, wanted))
        uses.push_back({module, line, trimmedLine(scratch.lines.lines()[size_t(line)])});
  }
  return uses;
}

}  // namespace klu::code
