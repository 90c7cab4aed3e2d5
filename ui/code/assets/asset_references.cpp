/*
 * Scans the highlighted text for opening parentheses, resolves each call to its API description
 * and compares the string literals passed for asset parameters with the catalogue. What does not
 * match becomes a finding, the findings become warnings, and these are merged into the checker's
 * list by position. Nothing is kept between runs, and text and catalogue are only read. The scan
 * relies on the highlight spans, so a line without them is not checked.
 */
#include "ui/code/assets/asset_references.h"

#include <algorithm>

#include "script/syntax/diagnostic.h"
#include "ui/code/api_catalogue.h"
#include "ui/code/assets/asset_refs.h"
#include "ui/code/assist/call_arguments.h"
#include "ui/code/assist/code_context.h"
#include "ui/code/name_matching.h"
#include "ui/code/receiver_type.h"
#include "ui/code/text_buffer.h"

namespace klu::code {

namespace {

// -1 marks a picker that names no catalogue asset. checkCall tests for it, and handles animations
// separately because they belong to a picture.
int catalogueKindOf(PickerKind kind) {
  switch (kind) {
    case kPickerImage: return AssetCatalogue::kSprite;
    case kPickerSound: return AssetCatalogue::kSound;
    case kPickerMusic: return AssetCatalogue::kMusic;
    case kPickerFont: return AssetCatalogue::kFont;
    case kPickerTilemap: return AssetCatalogue::kTilemap;
    default: return -1;
  }
}

std::vector<std::string> namesOfKind(const AssetCatalogue& catalogue, uint8_t kind) {
  std::vector<std::string> names;
  for (const AssetCatalogue::Entry* e : catalogue.assetsOfKind(kind)) names.push_back(e->name);
  return names;
}

// The plain non-empty string an argument holds, or empty.
std::string plainValue(const CallArgument* a) {
  // Null is accepted, so the result of argumentForParameter can be passed straight in. An argument
  // that is not a string literal gives empty, and callers then leave it unchecked.
  std::string value;
  // A literal never holds a line break: quotes on two lines of an unclosed call are no name.
  if (!a || !a->isString || a->start.line != a->end.line || !decodePlainString(a->text, value)) return {};
  return value;
}

// Fills assetKind and assetName only when an asset could be made under the missing name; otherwise
// both stay empty. Music is never offered.
void offerNewAsset(AssetReferenceFinding& f, int kind, const AssetCatalogue& catalogue) {
  const std::string& value = f.name;
  if (kind == AssetCatalogue::kSprite || kind == AssetCatalogue::kFont || kind == AssetCatalogue::kTilemap) {
    // A name with a folder cannot be made.
    if (value.find('/') != std::string::npos) return;
    f.assetKind = kind == AssetCatalogue::kSprite ? "image" : kind == AssetCatalogue::kFont ? "font" : "tilemap";
    f.assetName = value;
  } else if (kind == AssetCatalogue::kSound) {
    const size_t slash = value.find('/');
    // Only the form bank/sound is taken, with one slash and something before it: "fx/jump" offers
    // the bank "fx", while "jump", "/jump" and "a/b/c" offer nothing.
    if (slash == std::string::npos || slash == 0 || value.find('/', slash + 1) != std::string::npos) return;
    // The slash stays in the prefix so that "fx/" does not match a sound of the bank "fx2". A
    // single sound under the prefix means the bank exists, and no new one is offered.
    const std::string bank = value.substr(0, slash + 1);
    for (const AssetCatalogue::Entry* e : catalogue.assetsOfKind(AssetCatalogue::kSound))
      if (e->name.compare(0, bank.size(), bank) == 0) return;
    f.assetKind = "sound-bank";
    f.assetName = value.substr(0, slash);
  }
}

int firstOfKind(const ApiDoc& signature, PickerKind kind) {
  for (size_t i = 0; i < signature.params.size(); ++i)
    if (signature.params[i].picker == kind) return int(i);
  return -1;
}

void checkCall(const TextBuffer& text, const CodeContext& context, const ApiDoc& signature,
               const AssetCatalogue& catalogue, std::vector<AssetReferenceFinding>& out) {
  const std::vector<CallArgument> arguments = callArguments(text, context.openParen);
  // Goes by parameter, not by argument, so positional and keyword arguments are checked by the
  // same code.
  for (size_t i = 0; i < signature.params.size(); ++i) {
    const CallArgument* a = argumentForParameter(arguments, signature, int(i));
    const std::string value = plainValue(a);
    if (value.empty()) continue;
    const PickerKind picker = signature.params[i].picker;
    const int kind = catalogueKindOf(picker);
    if (kind >= 0) {
      if (catalogue.find(uint8_t(kind), value)) continue;
      AssetReferenceFinding f;
      f.kind = kFindingMissingAsset;
      f.start = a->start;
      f.end = a->end;
      f.name = value;
      f.suggestion = closestName(value, namesOfKind(catalogue, uint8_t(kind)));
      offerNewAsset(f, kind, catalogue);
      out.push_back(std::move(f));
    } else if (picker == kPickerAnimation) {
      const int imageParameter = firstOfKind(signature, kPickerImage);
      // An animation can be judged only against a known picture. If the picture is no literal,
      // nothing is reported; if its name is missing, the picture's own parameter already reports
      // that, and a second warning would add nothing.
      if (imageParameter < 0) continue;
      const std::string picture = plainValue(argumentForParameter(arguments, signature, imageParameter));
      const AssetCatalogue::Entry* image = picture.empty() ? nullptr : catalogue.find(AssetCatalogue::kSprite, picture);
      if (!image || containsName(image->animations, value)) continue;
      std::vector<std::string> names;
      for (const AssetCatalogue::Animation& animation : image->animations) names.push_back(animation.name);
      AssetReferenceFinding f;
      f.kind = kFindingMissingAnimation;
      f.start = a->start;
      f.end = a->end;
      f.name = value;
      f.imageName = image->name;
      f.suggestion = closestName(value, names);
      out.push_back(std::move(f));
    }
  }
  // Unlike the checks above, this one needs no literals: any written argument counts as given, a
  // variable too, except None. It adds at most one finding per call, placed on the animation.
  const int tile = firstOfKind(signature, kPickerTileRect), animation = firstOfKind(signature, kPickerAnimation);
  if (tile < 0 || animation < 0) return;
  const CallArgument* t = argumentForParameter(arguments, signature, tile);
  const CallArgument* a = argumentForParameter(arguments, signature, animation);
  if (!t || !a || t->text.empty() || t->text == "None" || a->text.empty() || a->text == "None") return;
  AssetReferenceFinding f;
  f.kind = kFindingTileAndAnimation;
  f.start = a->start;
  f.end = a->end;
  if (!a->keyword.empty()) {
    // The mark covers the keyword too.
    const std::string& line = text.lines.lines()[size_t(a->start.line)];
    const size_t k = a->keyword.size();
    if (k <= line.size()) {
      // The length test above keeps line.size() - k from wrapping around, and a negative column
      // counts as 0, so limit never passes the end of the line.
      const size_t limit = std::min(size_t(std::max(a->start.column, 0)), line.size() - k) + k;
      const size_t at = std::string_view(line).substr(0, limit).find(a->keyword);
      if (at != std::string_view::npos) f.start.column = int32_t(at);
    }
  }
  out.push_back(std::move(f));
}

}  // namespace

std::vector<AssetReferenceFinding> findAssetReferences(const TextBuffer& text, const AssetCatalogue& catalogue) {
  std::vector<AssetReferenceFinding> out;
  // The highlights may cover fewer lines than the text has; the smaller count keeps both lookups
  // in range.
  const int32_t lineCount = std::min(text.lines.lineCount(), int32_t(text.highlights.size()));
  for (int32_t line = 0; line < lineCount; ++line) {
    const std::string& lineText = text.lines.lines()[size_t(line)];
    for (const HighlightSpan& span : text.highlights[size_t(line)].spans) {
      // The token kind rules out parentheses inside strings and comments. The bounds test comes
      // before the character is read, in case a span reaches past its line.
      if (span.kind != TokenKind::Punctuation || size_t(span.start) >= lineText.size() ||
          lineText[size_t(span.start)] != '(')
        continue;
      // The position just after the parenthesis lies inside the call it opens, if it opens one.
      // Comparing openParen then rejects a grouping parenthesis within an outer call, which would
      // otherwise have that outer call checked again.
      const CodeContext context = contextAt(text, {line, span.start + 1});
      if (!context.inCall || context.openParen != TextPos{line, span.start} || context.calleeName.empty()) continue;
      const std::string module = context.calleeObject.empty() ? std::string() : receiverType(context.calleeObject);
      ApiDoc signature;
      if (!findApiDoc(module, context.calleeName, signature, false)) continue;
      checkCall(text, context, signature, catalogue, out);
    }
  }
  // Findings of one call come in parameter order, which keyword arguments can make differ from
  // their order in the text.
  std::stable_sort(out.begin(), out.end(),
                   [](const AssetReferenceFinding& a, const AssetReferenceFinding& b) { return a.start < b.start; });
  return out;
}

std::vector<ScriptProblem> assetReferenceProblems(const TextBuffer& text, const AssetCatalogue& catalogue) {
  std::vector<ScriptProblem> problems;
  for (AssetReferenceFinding& f : findAssetReferences(text, catalogue)) {
    ScriptProblem p;
    p.start = f.start;
    p.end = f.end;
    p.isError = false;
    const kelto_script::DiagnosticCode code = f.kind == kFindingMissingAsset       ? -511
                                              : f.kind == kFindingMissingAnimation ? -510
                                                                                  : -509;
    p.code = code;
    // The detail fills in the message. For a missing animation it joins two names with a bar:
    // "walk" on the picture "hero" gives "walk|hero".
    const std::string detail = f.kind == kFindingMissingAsset       ? f.name
                               : f.kind == kFindingMissingAnimation ? f.name + "|" + f.imageName
                                                                    : std::string();
    p.message = kelto_script::diagnostic_message(code, detail);
    p.englishMessage = kelto_script::diagnostic_message_english(code, detail);
    // The findings are temporary, so their strings can be moved out; name and imageName have
    // already been used for the detail.
    p.suggestion = std::move(f.suggestion);
    p.assetKind = std::move(f.assetKind);
    p.assetName = std::move(f.assetName);
    problems.push_back(std::move(p));
  }
  return problems;
}

void addAssetReferenceProblems(std::vector<ScriptProblem>& problems, const TextBuffer& text,
                               const AssetCatalogue& catalogue) {
  std::vector<ScriptProblem> assets = assetReferenceProblems(text, catalogue);
  // With nothing to add, the checker's list keeps the order it came in, sorted or not.
  if (assets.empty()) return;
  problems.insert(problems.end(), std::make_move_iterator(assets.begin()), std::make_move_iterator(assets.end()));
  // The sort is stable and the warnings were appended last, so at equal starts the checker's own
  // problem stays first.
  std::stable_sort(problems.begin(), problems.end(),
                   [](const ScriptProblem& a, const ScriptProblem& b) { return a.start < b.start; });
}

}  // namespace klu::code
