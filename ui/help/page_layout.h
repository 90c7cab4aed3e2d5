// Turning Markdown blocks, the contents and search hits into positioned
// drawing items, link targets, heading positions and elements, which the
// Help pane and the Guide draw and hit-test. Everything is measured through
// the view's text-measure hook, cached for one layout.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "support/picture/klu_image.h"
#include "support/markdown/markdown.h"

namespace klu::help {

class HelpView;
struct HelpPage;

enum ItemKind : uint8_t { ItemText = 0, ItemBox = 1, ItemOutline = 2, ItemLine = 3, ItemPicture = 4 };

enum Ink : uint8_t {
  InkBody = 0,
  InkSecondary = 1,
  InkTertiary = 2,
  InkLink = 3,
  InkHover = 4,
  InkCodeBackground = 5,
  InkRule = 6,
  InkCodeToken = 7,
  InkCodeText = 8,
  InkAccentTint = 9,
  InkPressed = 10,
};

struct LaidItem {
  uint8_t kind = ItemText;
  uint8_t ink = InkBody;
  uint8_t textFlags = 0;  // 4 right edge at x0, 8 fitted to end at x1
  uint8_t tokenClass = 0;
  uint32_t fontStyle = 0;
  float size = 0;  // text: font size; box and outline: radius; line: width
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // text: y0 is the baseline
  uint32_t textOffset = 0, textLength = 0;
  int32_t link = -1;
  uint32_t picture = 0;
};

struct TextStyle {
  HelpView* view = nullptr;
  uint32_t fontStyle = 0;
  float size = 13;
  uint8_t ink = InkBody;
  uint8_t align = 0;  // 1 centre, 2 right
  const std::vector<int32_t>* linkMap = nullptr;
};

struct PictureEntry {
  std::string key;
  KLUImage image{};
  std::shared_ptr<std::vector<uint32_t>> pixels;
};

// The element action of every link the layouts place.
inline constexpr int kActionOpenLink = 6;
// Element flag of a link that is a whole row.
inline constexpr uint32_t kBlockLinkFlag = 8;

// A text of the help's own, in the UI language.
const char* helpText(const char* english);
bool isCjk(uint32_t codePoint);
// The code point at byte i (a stray byte counts as itself); *next is the byte after it.
uint32_t nextCodePoint(std::string_view text, size_t i, size_t* next);
float lineHeightFor(float size);
float bodySize(const HelpView& view);
float textWidth(HelpView& view, uint32_t fontStyle, float size, const char* text, size_t length);
// Ascent and descent of "Ag".
void agMetrics(HelpView& view, uint32_t fontStyle, float size, float* ascent, float* descent);

float layoutRuns(const TextStyle& style, const std::vector<MarkdownRun>& runs, float x, float right, float y);
void layoutPlainText(HelpView& view, std::string_view text, uint32_t fontStyle, float size, uint8_t ink, float x,
                     float right, float* y);
void layoutBlocks(HelpView& view, const HelpPage& page, float x, float right, float* y);
// A text, heading or list element of the page: not focusable, scrolls, group 2.
int addTextElement(HelpView& view, int kind, const char* id, std::string_view label, float x0, float y0, float x1,
                   float y1);
// A link element of the page: focusable, scrolls, group 2, action 6 with the target index as tag.
int addLinkElement(HelpView& view, const char* id, std::string_view label, float x0, float y0, float x1, float y1,
                   int target, uint32_t flags);
uint32_t pictureFor(HelpView& view, const HelpPage& page, std::string_view source, int* width, int* height);

// The contents page and the search results for the view's query.
void layoutContents(HelpView& view, float x, float right, float* y);
void layoutSearchResults(HelpView& view, float x, float right, float* y);
std::vector<std::string> wrapText(HelpView& view, uint32_t fontStyle, float size, std::string_view text,
                                  float maxWidth);

}  // namespace klu::help
