#include "ui/code/code_theme.h"

namespace klu::code {

namespace {

// Token colours in TokenKind order from Keyword on: keyword, number, string,
// comment, operator, punctuation, function, builtin, type, decorator.
struct Palette {
  uint32_t background, text, keyword, number, string, comment, op, punctuation, function, builtin, type, decorator;
  uint32_t lineNumber, currentLine, caret, selection, errorLine, findMatch, currentFindMatch;
};

constexpr Palette kPalettes[] = {
    // kelto-dark
    {0x1E1F24FF, 0xD8DAE0FF, 0xC792EAFF, 0xF78C6CFF, 0xC3E88DFF, 0x7F8592FF, 0x89DDFFFF, 0xA6ACB9FF, 0x82AAFFFF,
     0xFFCB6BFF, 0x4FD6BEFF, 0xFF9CACFF, 0x5F6573FF, 0xFFFFFF0F, 0xFFCC00FF, 0x3D6AB866, 0xFF3B3022, 0xFFD86044,
     0xFFA00088},
    // kelto-light
    {0xFFFFFFFF, 0x24262BFF, 0x8E3FC6FF, 0xB3521EFF, 0x2E7D32FF, 0x6F7580FF, 0x0B6FA4FF, 0x555A64FF, 0x1F5FD1FF,
     0x9A6700FF, 0x0E7C6BFF, 0xB0306AFF, 0x9AA0ABFF, 0x0000000A, 0x1F5FD1FF, 0x4A8CFF44, 0xFF3B3018, 0xFFD86066,
     0xFFA000AA},
    // kelto-deep-dark
    {0x0E0F12FF, 0xE6E8EEFF, 0xD09CFFFF, 0xFF9E7AFF, 0xB5F08EFF, 0x838A98FF, 0x7FD8FFFF, 0xB0B6C2FF, 0x8FB6FFFF,
     0xFFD27AFF, 0x5FE3CBFF, 0xFFA3B3FF, 0x5A606DFF, 0xFFFFFF0C, 0xFFD000FF, 0x4A7CD466, 0xFF3B3026, 0xFFD86044,
     0xFFA00088},
    // kelto-deep-light
    {0xF4F5F7FF, 0x15171BFF, 0x7A2DB5FF, 0xA2460FFF, 0x1F6E24FF, 0x646A75FF, 0x075E8CFF, 0x4A4F58FF, 0x1750BDFF,
     0x865A00FF, 0x0A6A5BFF, 0x9C2459FF, 0x8F96A1FF, 0x0000000C, 0x1750BDFF, 0x4A8CFF48, 0xFF3B301C, 0xFFD86066,
     0xFFA000AA},
    // dracula
    {0x282A36FF, 0xF8F8F2FF, 0xFF79C6FF, 0xBD93F9FF, 0xF1FA8CFF, 0x6272A4FF, 0xFF79C6FF, 0xF8F8F2FF, 0x50FA7BFF,
     0x8BE9FDFF, 0x8BE9FDFF, 0xFFB86CFF, 0x6272A4FF, 0x44475A80, 0xF8F8F0FF, 0x44475AFF, 0xFF555526, 0xFFB86C44,
     0xFFB86C88},
    // github-light
    {0xFFFFFFFF, 0x1F2328FF, 0xCF222EFF, 0x0550AEFF, 0x0A3069FF, 0x6E7781FF, 0xCF222EFF, 0x1F2328FF, 0x8250DFFF,
     0x953800FF, 0x953800FF, 0x8250DFFF, 0x8C959FFF, 0xEAEEF280, 0x0969DAFF, 0x0969DA33, 0xFF818226, 0xFFDF5D66,
     0xFF9F1CAA},
    // one-dark
    {0x282C34FF, 0xABB2BFFF, 0xC678DDFF, 0xD19A66FF, 0x98C379FF, 0x7F848EFF, 0x56B6C2FF, 0xABB2BFFF, 0x61AFEFFF,
     0xE5C07BFF, 0xE5C07BFF, 0xC678DDFF, 0x636D83FF, 0x2C313CFF, 0x528BFFFF, 0x3E4451FF, 0xE06C7526, 0xD19A6644,
     0xD19A6688},
    // one-light
    {0xFAFAFAFF, 0x383A42FF, 0xA626A4FF, 0x986801FF, 0x50A14FFF, 0xA0A1A7FF, 0x0184BCFF, 0x383A42FF, 0x4078F2FF,
     0xC18401FF, 0xC18401FF, 0xA626A4FF, 0x9D9D9FFF, 0xF0F0F1FF, 0x526FFFFF, 0xE5E5E6FF, 0xE4564926, 0xC1840144,
     0xC1840188},
    // solarized-dark
    {0x002B36FF, 0x93A1A1FF, 0x859900FF, 0xD33682FF, 0x2AA198FF, 0x657B83FF, 0x859900FF, 0x93A1A1FF, 0x268BD2FF,
     0xB58900FF, 0xCB4B16FF, 0x6C71C4FF, 0x586E75FF, 0x073642FF, 0x93A1A1FF, 0x274642FF, 0xDC322F26, 0xB5890044,
     0xB5890088},
};

CodeTheme themeOf(int index) {
  const Palette& p = kPalettes[index];
  CodeTheme t;
  t.identity = index + 1;
  t.background = p.background;
  t.text = p.text;
  const uint32_t tokens[12] = {p.text,    p.text,        p.keyword,  p.number,  p.string, p.comment,
                               p.op,      p.punctuation, p.function, p.builtin, p.type,   p.decorator};
  for (int i = 0; i < 12; ++i) t.tokens[i] = tokens[i];
  t.lineNumber = p.lineNumber;
  t.currentLine = p.currentLine;
  t.caret = p.caret;
  t.selection = p.selection;
  t.errorLine = p.errorLine;
  t.findMatch = p.findMatch;
  t.currentFindMatch = p.currentFindMatch;
  return t;
}

}  // namespace

uint32_t themeColour(const CodeTheme& theme, unsigned kind) { return kind < 12 ? theme.tokens[kind] : theme.text; }

CodeTheme codeThemeFor(int choice, bool dark) {
  constexpr int count = int(sizeof kPalettes / sizeof kPalettes[0]);
  if (choice >= 1 && choice <= count) return themeOf(choice - 1);
  return themeOf(dark ? 0 : 1);
}

}  // namespace klu::code
