/*
 * Builds one-line descriptions of catalogue entries and animations. Each summary picks an English
 * pattern, has it translated through a cache, and fills in its arguments with formatted. The
 * caches are function-local statics shared by all calls, refreshed when the language or, for
 * plurals, the count changes. Fractional numbers go through formatDecimal first and enter the
 * pattern as text, because the decimal mark depends on the language.
 */
#include "ui/code/assets/asset_summary.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "support/fnv1a.h"
#include "support/l10n/l10n.h"

namespace klu::code {

namespace {

// A template looked up again only when the language moved.
const char* cachedText(L10nCachedText& cache, const char* english) {
  return l10n_cached_lookup(cache, fnv1a64(english), english);
}

// A plural pair looked up again only when the language moved.
struct PluralCache {
  int generation = 0;
  uint64_t count = 0;
  const char* text = nullptr;
};

// The pair of patterns is not part of what is compared, so a cache must serve one pair only;
// sharing it would return the other pair's text when the counts agree. Alternating counts cause a
// new look-up each time.
const char* cachedPlural(PluralCache& cache, const char* one, const char* other, uint64_t count) {
  if (cache.generation != l10n_generation() || cache.count != count || !cache.text) {
    cache.generation = l10n_generation();
    cache.count = count;
    cache.text = l10n_lookup_plural(fnv1a64(one), one, other, count);
  }
  return cache.text;
}

// The size bounds the buffer l10n_format writes to, its terminator included. The string is then
// cut at the first NUL, so no padding reaches the caller.
std::string formatted(const char* pattern, const L10nArg* args, unsigned count, unsigned size) {
  std::string out(size, '\0');
  l10n_format(out.data(), size, pattern, args, count);
  out.resize(std::strlen(out.c_str()));
  return out;
}

std::string upperFormat(const std::string& format) {
  // Upper-casing alone would give "MID"; with this, "mid" and "midi" both read "MIDI", while "ogg"
  // becomes "OGG".
  if (format == "mid") return "MIDI";
  std::string out = format;
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return out;
}

}  // namespace

// The point is swapped after printing: 1.5 with two decimals prints as "1.50" and becomes "1,50"
// in German. The buffer holds 31 characters, and snprintf cuts off anything longer.
std::string formatDecimal(double value, int decimals) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
  std::string out = buffer;
  const std::string_view code = l10n_language_code();
  if (code == "de" || code == "es" || code == "fr")
    for (char& c : out)
      if (c == '.') c = ',';
  return out;
}

std::string animationSummary(const AssetCatalogue::Animation& animation) {
  static PluralCache frames;
  const uint64_t count = animation.frames.size();
  const char* pattern = cachedPlural(frames, "{count} frame \xC2\xB7 {fps} fps", "{count} frames \xC2\xB7 {fps} fps", count);
  const double fps = animation.fps;
  std::string speed;
  // A whole speed is shown without decimals, so 12 gives "12" and 12.5 gives "12.5". The bound of
  // 1e15 keeps the cast to int64_t in range, and NaN and infinity take the other branch.
  if (std::isfinite(fps) && fps == std::floor(fps) && std::fabs(fps) < 1e15) {
    speed = std::to_string(int64_t(fps));
  } else {
    speed = formatDecimal(fps, 1);
  }
  const L10nArg args[] = {{"count", true, "", int64_t(count)}, {"fps", false, speed.c_str(), 0}};
  return formatted(pattern, args, 2, 96);
}

std::string assetSummary(const AssetCatalogue::Entry& e) {
  switch (e.kind) {
    case AssetCatalogue::kSprite: {
      if (e.width <= 0) return {};
      static L10nCachedText sizeText, gridText;
      static PluralCache animations;
      const L10nArg sizeArgs[] = {{"width", true, "", e.width}, {"height", true, "", e.height}};
      const std::string size = formatted(cachedText(sizeText, "{width} \xC3\x97 {height}"), sizeArgs, 2, 64);
      std::string second;
      // Animations take precedence over the grid, so a picture with both mentions only its
      // animations. One with neither shows its size alone.
      if (!e.animations.empty()) {
        const uint64_t n = e.animations.size();
        const L10nArg countArg{"count", true, "", int64_t(n)};
        second = formatted(cachedPlural(animations, "{count} animation", "{count} animations", n), &countArg, 1, 64);
      } else if (e.gridSize > 0) {
        const L10nArg gridArg{"size", true, "", e.gridSize};
        second = formatted(cachedText(gridText, "grid {size}"), &gridArg, 1, 64);
      } else {
        return size;
      }
      return size + " \xC2\xB7 " + second;
    }
    case AssetCatalogue::kSound: {
      // Written as a negation so that a NaN length is refused along with zero and negative ones.
      if (!(e.duration > 0)) return {};
      static L10nCachedText seconds;
      const std::string value = formatDecimal(e.duration, 2);
      const L10nArg arg{"seconds", false, value.c_str(), 0};
      return formatted(cachedText(seconds, "{seconds} s"), &arg, 1, 160);
    }
    case AssetCatalogue::kMusic:
      return upperFormat(e.format);
    case AssetCatalogue::kFont: {
      static L10nCachedText builtIn, pixels;
      if (e.builtIn) return cachedText(builtIn, "Built-in");
      const L10nArg arg{"size", true, "", e.fontSize};
      return formatted(cachedText(pixels, "{size} px"), &arg, 1, 160);
    }
    case AssetCatalogue::kTilemap: {
      static L10nCachedText tiles;
      const L10nArg args[] = {{"columns", true, "", e.columns}, {"rows", true, "", e.rows}};
      return formatted(cachedText(tiles, "{columns} \xC3\x97 {rows} tiles"), args, 2, 160);
    }
    default:
      return {};
  }
}

}  // namespace klu::code
