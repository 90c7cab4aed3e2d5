// The font editor pane: one bitmap font of the project with its Try it box
// (the sample text at 1x, 2x and 4x), the glyph grid, the atlas on a zoomable
// canvas where the selected glyph is painted with a pencil or an eraser, and
// a scrolling panel of the font's source, size, character sets, smooth
// edges, spacing, the glyph's metrics, a line of code and a summary. Every
// change goes through a checked FontEdit, so it can be undone.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "project/font/font_document.h"
#include "ui/canvas/canvas_view.h"
#include "ui/sprite/texture_cache.h"

namespace klu::font {

struct FontStroke {
  bool active = false;
  uint32_t codePoint = 0;
  int32_t lastX = 0, lastY = 0;
  std::vector<FontPixelChange> changes;
};

struct FontTextRun {
  uint8_t kind = 0;  // 0 heading or label, 1 body, 2 hint, 3 code, 4 a stepper's value
  float x = 0, y = 0, width = 0;
  std::string text;
  uint8_t inPanel = 0;
  uint8_t dimmed = 0;
};

struct FontPicture {
  std::vector<uint32_t> pixels;
  int32_t width = 1, height = 1, generation = 1;
  uint64_t key = 0;
};

inline constexpr int32_t kSizeChoices[14] = {6, 7, 8, 9, 10, 11, 12, 14, 16, 18, 20, 24, 28, 32};
inline constexpr const char* kCharacterSetNames[3] = {"ascii", "latin_extended", "from_scripts"};
inline constexpr const char* kMetricIds[5] = {"line-height", "baseline", "advance", "left", "top"};

// The localised label of a character set (other names as they stand) and of a metric.
std::string characterSetLabel(const std::string& name);
const char* metricLabel(int index);

inline constexpr unsigned kFontTextureAtlas = 1;
inline constexpr unsigned kFontTextureSample = 10;
inline constexpr unsigned kFontTextureGrid = 11;

class FontView : public CanvasView {
 public:
  FontView();
  ~FontView() override;

  void layout() override;
  void draw(double time) override;
  bool onInput(const KLUEvent* event) override;
  bool onAction(const Element& element, int how) override;
  void onMenuCommand(int id) override;
  void onTextInput(const char* text, int how) override;
  const char* title() override;
  const KLUImage* texture(unsigned id) override;

  void ensureSelection();
  void selectGlyph(uint32_t codePoint);
  bool applyEdit(const FontEdit& edit);
  void undoRedo(bool redo);
  void remake(uint8_t field, const std::string& text);
  bool importFont(const char* fileName, const uint8_t* bytes, size_t length);
  std::string statusText() const;
  uint64_t layoutKey() const;
  // Loads the font's files, dropping any stroke; the next draw fits the canvas.
  bool loadFont(const char* json, size_t jsonSize, const uint8_t* png, size_t pngSize, const uint8_t* source,
                size_t sourceSize, const char* sourceExtension);
  // A script's text (null: the script is gone); the document hears them in path order.
  void setScript(const std::string& path, const char* text, size_t length);
  // 0, 1 undo and redo, 19 to 21 zoom; 1 when the number is one of those.
  int canvasCommand(unsigned number);
  // The shell's Undo (0) and Redo (1): true when there was a step to take.
  bool editAction(int action);
  // Bit 0: a step to undo; bit 1: a step to redo.
  int editState() const;
  bool editing() const { return stroke.active || panDragging; }

  // The canvas (font_canvas.cpp).
  void syncCanvas();
  const FontGlyph* selectedGlyph() const;
  void paintPixel(int32_t x, int32_t y);
  void endStroke(bool commit);
  void refreshSampleImage();
  void refreshGridImage();
  void drawAtlasLayers();
  bool onKey(const KLUEvent* event);

  // The panel's building blocks (font_layout.cpp).
  void addHeading(const char* text);
  void addParagraph(const char* text);
  void addStepperRow(int metric, int32_t value);

  FontDocument document;
  uint32_t selectedCodePoint = 65;
  bool eraser = false;
  std::string sampleText = "SCORE 004200 · Game Over!";
  Rect panelRect, tryBox, gridRect;
  float previewScales[3] = {1, 2, 4};
  float previewTops[3] = {0, 0, 0};
  int32_t gridCell = 10, gridColumns = 1, gridZoom = 2;
  std::vector<uint32_t> gridCodePoints;
  std::vector<FontTextRun> textRuns;
  std::map<std::string, std::string> scriptsByPath;
  uint64_t lastLayoutKey = 0;
  FontPicture sampleImage, gridImage;
  FontStroke stroke;
  uint8_t headerHidden = 0;
  bool tryPending = false;  // the Try it text is being typed

 private:
  bool sourceUsable() const { return document.sourceBytes && !document.sourceBytes->empty(); }
  void layoutLeftColumn(float top, float L, float R);
  void layoutPanel(float top, float L);
  void drawLeftColumn();
  void drawPanel();

  float panelY_ = 0, panelX0_ = 0, panelRight_ = 0;
  sprite::TextureCache textures_;
};

// The text of a code point in UTF-8 ("" outside Unicode).
std::string utf8Of(uint32_t codePoint);

}  // namespace klu::font
