// The font lookup over fontconfig: a family is matched with its weight,
// slant and the UI language; a fallback is the best sorted font whose
// character set holds the character.
#include <fontconfig/fontconfig.h>

#include <cstring>

#include "shells/platform/services/font_lookup.h"

namespace klshell {

namespace {

int fontconfigWeight(int weight) { return FcWeightFromOpenType(weight); }

bool fileOf(FcPattern* font, FontFile* out) {
  FcChar8* file = nullptr;
  if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch || !file) return false;
  int index = 0;
  FcPatternGetInteger(font, FC_INDEX, 0, &index);
  out->path = reinterpret_cast<const char*>(file);
  out->index = index;
  return true;
}

class FontconfigLookup final : public FontLookup {
 public:
  explicit FontconfigLookup(FcConfig* config) : config_(config) {}
  ~FontconfigLookup() override { FcConfigDestroy(config_); }

  bool find(const char* family, int weight, bool italic, const char* language, FontFile* out) override {
    FcPattern* pattern = request(family, weight, italic, language);
    FcResult result = FcResultNoMatch;
    FcPattern* font = FcFontMatch(config_, pattern, &result);
    bool found = font && fileOf(font, out);
    if (font) FcPatternDestroy(font);
    FcPatternDestroy(pattern);
    return found;
  }

  bool fallback(const char* family, char32_t character, int weight, bool italic, const char* language,
                FontFile* out) override {
    FcPattern* pattern = request(nullptr, weight, italic, language);
    if (family) FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcCharSet* wanted = FcCharSetCreate();
    FcCharSetAddChar(wanted, character);
    FcPatternAddCharSet(pattern, FC_CHARSET, wanted);
    FcConfigSubstitute(config_, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcFontSet* sorted = FcFontSort(config_, pattern, FcFalse, nullptr, &result);
    // The Noto families are the system's own: the best "Noto Sans" family
    // that has the character wins, then any other Noto, then any font.
    static const char* const kPreferred[] = {"Noto Sans ", "Noto ", ""};
    FcPattern* chosen = nullptr;
    for (const char* prefix : kPreferred) {
      for (int i = 0; sorted && i < sorted->nfont && !chosen; ++i) {
        FcCharSet* has = nullptr;
        if (FcPatternGetCharSet(sorted->fonts[i], FC_CHARSET, 0, &has) != FcResultMatch) continue;
        if (!FcCharSetHasChar(has, character)) continue;
        FcChar8* name = nullptr;
        if (FcPatternGetString(sorted->fonts[i], FC_FAMILY, 0, &name) != FcResultMatch || !name) continue;
        if (std::strncmp(reinterpret_cast<const char*>(name), prefix, std::strlen(prefix)) == 0)
          chosen = sorted->fonts[i];
      }
      if (chosen) break;
    }
    bool found = chosen && fileOf(chosen, out);
    if (sorted) FcFontSetDestroy(sorted);
    FcCharSetDestroy(wanted);
    FcPatternDestroy(pattern);
    return found;
  }

 private:
  // A pattern of the family (when given), weight, slant and language, substituted for matching.
  FcPattern* request(const char* family, int weight, bool italic, const char* language) {
    FcPattern* pattern = FcPatternCreate();
    if (family) FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcPatternAddDouble(pattern, FC_WEIGHT, fontconfigWeight(weight));
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    if (language && *language) FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>(language));
    if (family) {
      FcConfigSubstitute(config_, pattern, FcMatchPattern);
      FcDefaultSubstitute(pattern);
    }
    return pattern;
  }

  FcConfig* config_;
};

}  // namespace

std::unique_ptr<FontLookup> makeSystemFontLookup() {
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (!config) return nullptr;
  return std::make_unique<FontconfigLookup>(config);
}

}  // namespace klshell
