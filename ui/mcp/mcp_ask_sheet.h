// The consent sheet: asks the person whether an AI app that connected over
// MCP may work in Kelto, or may open a project, saying what it will be able
// to do. It keeps the answer (and the "Allow for this session" toggle) for its
// host to read; it opens nothing and never talks to the MCP server.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/view/view.h"

namespace klu {

class McpAskSheet : public View {
 public:
  enum Answer : int { kNoAnswer = 0, kAllowed = 1, kRefused = 2 };

  float sheetHeight() override { return cardRect.bottom - cardRect.top; }
  void layout() override;
  void draw(double time) override;
  bool onInput(const KLUEvent* event) override;
  bool onAction(const Element& element, int how) override;
  const char* title() override;
  // "{app} wants to open {project}", or "{app} wants to work in Kelto".
  std::string prompt() const;

  std::string clientId;
  std::string projectName;  // empty: the app asks to work in Kelto
  uint8_t sessionOnly = 0;
  int answer = kNoAnswer;
  Rect cardRect{0, 0, 0, 0};

  struct Item {
    enum Kind : uint8_t { kText, kIcon, kButton };
    Kind kind = kText;
    unsigned role = 0, colour = 0;  // a text's role and colour kind (0 primary, 1 secondary, 2 tertiary)
    float x = 0, y = 0, right = 0;  // a text's baseline; an icon's centre (right: its size)
    std::string text;
    int element = -1, style = 0;  // a button's element and style
    uint8_t icon = 0;
  };
  std::vector<Item> items;

 private:
  float addWrappedText(float x0, float x1, float y, unsigned role, unsigned colour, const std::string& text);
  void addButton(int element, int style, const char* label);
  int addElement(int parent, int kind, const char* id, const std::string& label, Rect r, int command);
};

}  // namespace klu
