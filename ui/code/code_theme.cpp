/*
 * Holds the fixed colour themes of the code view and chooses the one to draw with. codeThemeFor
 * takes a fixed theme by its setting, unless high contrast colours are in force or the setting is
 * out of range; then derivedCodeTheme supplies the default dark or light theme, or one built from
 * the contrast colours. That built theme is a single shared object, made again when the theme
 * generation moves. themeColour then maps a token's class to a colour of whichever theme was
 * chosen.
 */
#include "ui/code/code_theme.h"

#include "ui/theme/theme_colours.h"

namespace klu::code {

namespace {

// id, background, text, keyword, builtin, string, number, comment, function,
// type, decorator; operator, punctuation, line number, current line, caret,
// selection, problem line; comment style; search match, current match;
// name, dark.
constexpr CodeTheme kThemes[kCodeThemeCount] = {
    {1, 0x0A0E0AFF, 0xE2E8D6FF, 0xC792EAFF, 0x89DDFFFF, 0xECC48DFF, 0xF78C6CFF, 0x8E9C82FF, 0x9BBC0FFF, 0xFFCB6BFF, 0xFF5370FF,
     0xC792EAFF, 0xB8C2AAFF, 0x7A8A6EFF, 0x141A14FF, 0xB5D432FF, 0x9BBC0F4C, 0xFF7A7024, 1, 0xFFD93348, 0xFF8C1A66, "kelto-dark", true},
    {2, 0xF6F8EFFF, 0x1C2418FF, 0x7C3AEDFF, 0x1B6A9CFF, 0x925600FF, 0xA34B08FF, 0x5F6A55FF, 0x4A5C00FF, 0x92400EFF, 0xBE185DFF,
     0x7C3AEDFF, 0x3A4434FF, 0x646E5AFF, 0xEDF0E4FF, 0x5A7000FF, 0x5A700038, 0xC2352B0F, 1, 0xFFC8004D, 0xFF8C1AE6, "kelto-light", false},
    {3, 0x0F1117FF, 0xE6E6EBFF, 0xC792EAFF, 0x89DDFFFF, 0xECC48DFF, 0xF78C6CFF, 0x717E99FF, 0x82AAFFFF, 0xFFCB6BFF, 0xFF5370FF,
     0xC792EAFF, 0xD0D0D5FF, 0x717E99FF, 0x0F1117FF, 0xB5D432FF, 0x9BBC0F4C, 0xFF7A7024, 0, 0xFFD9334D, 0xFF8C1A8C, "kelto-deep-dark", true},
    {4, 0xF6F7FBFF, 0x2E3440FF, 0x7C3AEDFF, 0x2563EBFF, 0x9A6B00FF, 0xB45309FF, 0x5F6475FF, 0x1D4ED8FF, 0x92400EFF, 0xBE185DFF,
     0x7C3AEDFF, 0x2E3440FF, 0x5F6475FF, 0xF6F7FBFF, 0x5A7000FF, 0x5A700038, 0xC2352B1A, 0, 0xFFD9338C, 0xFF8C1AB3, "kelto-deep-light", false},
    {5, 0x282A36FF, 0xF8F8F2FF, 0xFF79C6FF, 0x8BE9FDFF, 0xF1FA8CFF, 0xBD93F9FF, 0x6272A4FF, 0x50FA7BFF, 0x8BE9FDFF, 0xFFB86CFF,
     0xFF79C6FF, 0xF8F8F2FF, 0x6272A4FF, 0x282A36FF, 0xB5D432FF, 0x9BBC0F4C, 0xFF7A7024, 0, 0xFFD9334D, 0xFF8C1A8C, "dracula", true},
    {6, 0xFFFFFFFF, 0x24292EFF, 0xD73A49FF, 0x005CC5FF, 0x032F62FF, 0x005CC5FF, 0x566069FF, 0x6F42C1FF, 0x005CC5FF, 0xD73A49FF,
     0xD73A49FF, 0x24292EFF, 0x566069FF, 0xFFFFFFFF, 0x5A7000FF, 0x5A700038, 0xC2352B1A, 0, 0xFFD9338C, 0xFF8C1AB3, "github-light", false},
    {7, 0x282C34FF, 0xABB2BFFF, 0xC678DDFF, 0x56B6C2FF, 0x98C379FF, 0xD19A66FF, 0x5C6370FF, 0x61AFEFFF, 0xE5C07BFF, 0xD19A66FF,
     0xC678DDFF, 0xABB2BFFF, 0x5C6370FF, 0x282C34FF, 0xB5D432FF, 0x9BBC0F4C, 0xFF7A7024, 0, 0xFFD9334D, 0xFF8C1A8C, "one-dark", true},
    {8, 0xFAFAFAFF, 0x383A42FF, 0xA626A4FF, 0x0184BCFF, 0x50A14FFF, 0x986801FF, 0x7C7D82FF, 0x4078F2FF, 0xC18401FF, 0x986801FF,
     0xA626A4FF, 0x383A42FF, 0x7C7D82FF, 0xFAFAFAFF, 0x5A7000FF, 0x5A700038, 0xC2352B1A, 0, 0xFFD9338C, 0xFF8C1AB3, "one-light", false},
    {9, 0x002B36FF, 0x839496FF, 0x859900FF, 0x268BD2FF, 0x2AA198FF, 0xD33682FF, 0x586E75FF, 0x268BD2FF, 0xB58900FF, 0xCB4B16FF,
     0x859900FF, 0x839496FF, 0x586E75FF, 0x002B36FF, 0xB5D432FF, 0x9BBC0F4C, 0xFF7A7024, 0, 0xFFD9334D, 0xFF8C1A8C, "solarized-dark", true},
    {10, 0xFDF6E3FF, 0x475B63FF, 0x859900FF, 0x268BD2FF, 0x2AA198FF, 0xD33682FF, 0x6B7B7BFF, 0x268BD2FF, 0xB58900FF, 0xCB4B16FF,
     0x859900FF, 0x475B63FF, 0x6B7B7BFF, 0xFDF6E3FF, 0x5A7000FF, 0x5A700038, 0xC2352B1A, 0, 0xFFD9338C, 0xFF8C1AB3, "solarized-light", false},
};

// Colours are 0xRRGGBBAA, so the low byte is the alpha and setting it to 0xFF makes the colour
// solid.
uint32_t opaque(uint32_t c) { return c | 0xFFu; }
uint32_t withAlpha(uint32_t c, uint32_t alpha) { return (c & 0xFFFFFF00u) | alpha; }

}  // namespace

uint32_t themeColour(const CodeTheme& t, unsigned tokenClass) {
  // Just the low byte selects the colour: 0x0302 gives the keyword colour, as 2 does. Classes
  // without a case, such as 0 and 1, are drawn as plain text.
  switch (tokenClass & 0xFFu) {
    case 2: return t.keyword;
    case 3: return t.number;
    case 4: return t.string;
    case 5: return t.comment;
    case 6: return t.operator_;
    case 7: return t.punctuation;
    case 8: return t.function;
    case 9: return t.builtin;
    case 10: return t.type;
    case 11: return t.decorator;
    default: return t.text;
  }
}

// These two rely on the table's order: its first row is the dark default and its second the light
// one.
const CodeTheme& darkCodeTheme() { return kThemes[0]; }
const CodeTheme& lightCodeTheme() { return kThemes[1]; }

const CodeTheme& derivedCodeTheme(bool dark) {
  // Null means that no high contrast colours are in force. When there are some, the dark argument
  // is ignored and the brightness of their background decides.
  const KLUContrastColours* h = highContrastColours();
  if (!h) return dark ? darkCodeTheme() : lightCodeTheme();
  // Rebuilt in place when the look changed; every caller is on the window thread.
  static CodeTheme derived;
  static int builtFor = 0;
  // builtFor starts at 0, which could equal the first generation, so the id tells whether the
  // theme was ever built. Callers hold a reference to this one object and see its contents change
  // at the next rebuild.
  if (derived.id != 0 && builtFor == themeGeneration()) return derived;
  builtFor = themeGeneration();
  CodeTheme& t = derived;
  // The offset keeps the id clear of the fixed themes' 1 to 10: generation 3 gives 19. A new
  // generation thus also gives a new id.
  t.id = builtFor + 16;
  // The current line shares the background's colour, so it does not stand out.
  t.background = t.currentLine = opaque(h->background);
  t.text = t.string = t.number = t.function = t.type = t.decorator = t.operator_ = t.punctuation = opaque(h->text);
  t.caret = opaque(h->selectedBackground);
  // 0x80 is about half opacity, which lets the text's background show through.
  t.selection = t.searchMatch = withAlpha(h->selectedBackground, 0x80);
  t.keyword = t.builtin = opaque(h->hyperlink);
  // 0x99 is 60 percent, stronger than the other matches, so the current one stands out among them.
  t.currentMatch = withAlpha(h->hyperlink, 0x99);
  t.comment = t.lineNumber = opaque(h->inactiveText);
  // Zero alpha: a problem line gets no tint.
  t.problemLine = 0;
  t.commentStyle = 1;
  t.name = "system";
  const uint32_t g = h->background;
  // Weighted brightness of red, green and blue against half of 255; the alpha byte is left out.
  // Pure blue gives 0.114 * 255, about 29, and counts as dark, while white gives 255 and counts as
  // light.
  t.dark = 0.299 * double(g >> 24) + 0.587 * double((g >> 16) & 0xFF) + 0.114 * double((g >> 8) & 0xFF) < 127.5;
  return t;
}

const CodeTheme& codeThemeFor(int setting, bool dark) {
  // Settings count from 1 and rows from 0, so setting 5 takes kThemes[4], whose id is 5. The table
  // must therefore stay in id order. Setting 0 falls through to the derived theme.
  if (!highContrastColours() && setting >= 1 && setting <= kCodeThemeCount) return kThemes[setting - 1];
  return derivedCodeTheme(dark);
}

}  // namespace klu::code
