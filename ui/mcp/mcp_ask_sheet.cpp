/*
 * Asks the user whether an AI app may work in Kelto or, when a project name is set, whether it may
 * open that project. `layout` turns the question into two lists: elements, which take input and
 * carry the rectangles, and items, which hold what is painted. `draw` paints from both and skips
 * the work while its key is unchanged, so layout has to run first. Presses come back through
 * `onAction` by command number, and the outcome is left in `answer`.
 */
#include "ui/mcp/mcp_ask_sheet.h"

#include <algorithm>
#include <cmath>

#include "support/fnv1a.h"
#include "support/l10n/l10n.h"
#include "ui/icons/icons.h"
#include "ui/mcp/app_names.h"
#include "ui/mcp/sheet_texts.h"
#include "ui/paint/painter.h"
#include "ui/paint/text_wrapping.h"
#include "ui/theme/theme_colours.h"
#include "ui/theme/ui_fonts.h"

namespace klu {
namespace {

// Sizes the line arrays on the stack and is handed to the wrapping as its limit, so the two must
// stay the same.
constexpr unsigned kMaxLines = 24;

using mcp::formatted;
using mcp::lineBox;
using mcp::tr;

// The text is the English wording and is passed through `tr` at layout, not here.
struct Row {
  uint8_t icon;
  const char* id;
  const char* text;
};
const Row kRows[] = {
    {26, "mcp-ask.read", "Read the projects you have open, and the ones in Recents."},
    {1, "mcp-ask.run", "Run your game to test it, on its own: yours keeps running."},
    {3, "mcp-ask.change", "Change code, art, sounds and settings. You see each change, and you can undo it."},
    {20, "mcp-ask.asks", "It asks you first before it deletes or renames a file. It can\xE2\x80\x99t reach files outside your projects."},
};

}  // namespace

const char* McpAskSheet::title() {
  return projectName.empty() ? tr("Allow an AI App") : tr("Open a Project for an AI App");
}

std::string McpAskSheet::prompt() const {
  // Held in a local because the arguments below only point into it.
  std::string app = mcp::appShortName(clientId);
  if (projectName.empty()) return formatted("{app} wants to work in Kelto", 240, {{"app", false, app.c_str(), 0}});
  return formatted("{app} wants to open {project}", 240,
                   {{"app", false, app.c_str(), 0}, {"project", false, projectName.c_str(), 0}});
}

// A command of 0 makes an element that can't be pressed, used for the dialog and its texts. Other
// numbers must match the cases in `onAction`.
int McpAskSheet::addElement(int parent, int kind, const char* id, const std::string& label, Rect r, int command) {
  int e = elements.add(parent, kind, id, label.c_str(), r.left, r.top, r.right, r.bottom, command != 0 ? kActionPress : 0);
  elements[e].group = 1;
  elements[e].command = command;
  return e;
}

// Adds one item for each wrapped line and returns the height used, which callers add to their own
// y. `y` is the top of the block, while an item stores its baseline: with a line height of 20 and
// an ascent of 15, a block at 24 has baselines at 39 and 59.
float McpAskSheet::addWrappedText(float x0, float x1, float y, unsigned role, unsigned colour, const std::string& text) {
  Painter p(nullptr, theme, measure, touch);
  FontSpec font = uiFont(role, touch);
  mcp::LineBox box = lineBox(p, font);
  uint32_t starts[kMaxLines], lengths[kMaxLines];
  unsigned lines = wrapLines(p, font, text.c_str(), x1 - x0, starts, lengths, kMaxLines);
  for (unsigned k = 0; k < lines; ++k) {
    Item item;
    item.kind = Item::kText;
    item.role = role;
    item.colour = colour;
    item.x = x0;
    item.y = y + float(k) * box.height + box.ascent;
    item.text = text.substr(starts[k], lengths[k]);
    items.push_back(std::move(item));
  }
  return float(lines) * box.height;
}

// Keeps the element's index, not its rectangle, so the button follows when layout moves the
// element afterwards.
void McpAskSheet::addButton(int element, int style, const char* label) {
  Item button;
  button.kind = Item::kButton;
  button.element = element;
  button.style = style;
  button.text = label;
  items.push_back(std::move(button));
}

// Stacks everything from a top of 0, since the card's height is known only at the end, and then
// shifts it all into place.
void McpAskSheet::layout() {
  items.clear();
  elements.clear();
  Painter p(nullptr, theme, measure, touch);
  const float buttonHeight = uiMetrics(touch)[0];
  float x0 = 0, x1 = width;
  if (!sheet) {
    // Leaves 16 on each side, within 200 to 460. A width of 800 gives a card from 170 to 630.
    float cardWidth = std::max(std::min(width - 32, 460.0f), 200.0f);
    x0 = std::floor((width - cardWidth) / 2);
    x1 = x0 + cardWidth;
  }
  const float cx0 = x0 + 24, cx1 = x1 - 24;
  const std::string ask = prompt();
  const std::string app = mcp::appShortName(clientId);
  // Added first because the others need it as their parent. Its height is 0 until the end of
  // layout fills it in.
  int root = addElement(-1, kRoleDialog, "mcp-ask.sheet", ask, {x0, 0, x1, 0}, 0);
  elements[root].flags = kElementModal;

  float h = addWrappedText(cx0, cx1, 24, 1, 0, ask);
  addElement(root, kRoleGroup, "mcp-ask.title", ask, {cx0, 24, cx1, 24 + h}, 0);
  float y = 24 + h + 2;
  if (!projectName.empty()) {
    y += 8;
    std::string opens = formatted(
        "It opens in its own window, behind this one; you keep typing where you are. {app} can then read it, run it "
        "and change it.",
        400, {{"app", false, app.c_str(), 0}});
    h = addWrappedText(cx0, cx1, y, 3, 1, opens);
    addElement(root, kRoleGroup, "mcp-ask.opens", opens, {cx0, y, cx1, y + h}, 0);
    y += h + 12;
    // The row takes the taller of the toggle and its label, and `draw` centres both in it.
    float row = std::max(toggleSize(touch).height, lineBox(p, uiFont(3, touch)).height);
    int toggle = addElement(root, kRoleButton, "mcp-ask.session", tr("Allow for this session"), {cx0, y, cx1, y + row}, 3);
    elements[toggle].flags = uint32_t(kElementToggle) | (sessionOnly ? uint32_t(kElementChecked) : 0u);
    // Replaces the plain press that `addElement` set, so the row also offers the toggle action.
    elements[toggle].actions = kActionPress | kActionToggle;
    y += row + 18;
  } else {
    std::string display = mcp::appDisplayName(clientId);
    std::string where = formatted("{app}, on this computer", 240, {{"app", false, display.c_str(), 0}});
    h = addWrappedText(cx0, cx1, y, 5, 1, where);
    addElement(root, kRoleGroup, "mcp-ask.app", where, {cx0, y, cx1, y + h}, 0);
    y += h + 16;
    y += addWrappedText(cx0, cx1, y, 4, 0, tr("It will be able to:")) + 8;
    const float line = lineBox(p, uiFont(3, touch)).height;
    for (const Row& r : kRows) {
      Item icon;
      icon.kind = Item::kIcon;
      icon.icon = r.icon;
      icon.x = cx0 + 8;
      // Placed by the middle of the first text line, so the icon stays at the top when the row
      // wraps.
      icon.y = y + line / 2 - 1;
      icon.right = 16;
      items.push_back(icon);
      h = addWrappedText(cx0 + 26, cx1, y, 3, 0, tr(r.text));
      addElement(root, kRoleGroup, r.id, tr(r.text), {cx0, y, cx1, y + h}, 0);
      y += h + 8;
    }
    y += 4;
    const char* change = tr("Change this in Settings \xE2\x80\xBA AI.");
    h = addWrappedText(cx0, cx1, y, 5, 1, change);
    addElement(root, kRoleGroup, "mcp-ask.where", change, {cx0, y, cx1, y + h}, 0);
    y += h + 18;
  }
  const char* allowLabel = projectName.empty() ? tr("Allow") : tr("Open");
  const char* denyLabel = projectName.empty() ? tr("Don\xE2\x80\x99t Allow") : tr("Don\xE2\x80\x99t Open");
  // Widths are measured from the labels, as translations differ in length. The buttons are then
  // placed from the right edge: allow first, deny 8 to its left.
  float allowWidth = std::ceil(p.buttonWidth(0, allowLabel, false, false));
  float denyWidth = std::ceil(p.buttonWidth(1, denyLabel, false, false));
  int allow = addElement(root, kRoleButton, "mcp-ask.allow", allowLabel, {cx1 - allowWidth, y, cx1, y + buttonHeight}, 1);
  float denyRight = cx1 - (allowWidth + 8);
  int deny = addElement(root, kRoleButton, "mcp-ask.deny", denyLabel, {denyRight - denyWidth, y, denyRight, y + buttonHeight}, 2);
  addButton(allow, 0, allowLabel);
  addButton(deny, 1, denyLabel);

  const float cardHeight = y + buttonHeight + 24;
  // Centres the card but keeps it at least 16 from the top: a card of 400 in a height of 600
  // starts at 100, one of 700 at 16. A sheet starts at 0.
  const float top = sheet ? 0 : std::max(16.0f, std::floor((height - cardHeight) / 2));
  // Elements and items must move by the same amount, or presses would land beside what is painted.
  for (uint32_t i = 0; i < elements.count(); ++i) {
    elements[i].rect.top += top;
    elements[i].rect.bottom += top;
  }
  for (Item& item : items) item.y += top;
  elements[uint32_t(root)].rect = {x0, top, x1, top + cardHeight};
  cardRect = {x0, top, x1, top + cardHeight};
  contentHeight = 0;
}

// Everything the picture depends on goes into the key. Something new that affects the painting has
// to be added too, or the old picture would stay.
void McpAskSheet::draw(double) {
  uint64_t key = fnv1a64(std::string_view(reinterpret_cast<const char*>(&width), sizeof width));
  key = fnv1a64(std::string_view(reinterpret_cast<const char*>(&height), sizeof height), key);
  const uint8_t flags[3] = {sheet, dark, sessionOnly};
  key = fnv1a64(std::string_view(reinterpret_cast<const char*>(flags), sizeof flags), key);
  key = fnv1a64(clientId, key);
  key = fnv1a64(projectName, key);
  uint64_t state = stateKey(1);
  key = fnv1a64(std::string_view(reinterpret_cast<const char*>(&state), sizeof state), key);
  // The item count and the card's edges stand for the layout, so a new layout that changes them is
  // painted even at the same window size.
  const float extent[3] = {float(items.size()), cardRect.top, cardRect.bottom};
  key = fnv1a64(std::string_view(reinterpret_cast<const char*>(extent), sizeof extent), key);
  bool changed = false;
  CommandBuffer* list = layer(1, key, 0, nullptr, &changed);
  if (!changed) return;
  Painter p(list, theme, measure, touch);
  p.sheetGround(width, height, sheet, dark, cardRect);
  for (const Item& item : items) {
    if (item.kind == Item::kButton) {
      // The rectangle is read from the element, which already has its final place.
      const Element& e = elements[uint32_t(item.element)];
      p.button(e.rect.left, e.rect.top, e.rect.right, e.rect.bottom, item.style, item.text.c_str(), 0,
               elementState(e), false);
    } else if (item.kind == Item::kIcon) {
      drawIcon(list, item.icon, item.x, item.y, item.right, theme[kAccent]);
    } else {
      list->text(item.x, item.y, uiFont(item.role, touch), 0, item.text.c_str(), theme[kText + item.colour]);
    }
  }
  // The toggle has no item of its own; it is found by command 3 and painted from its element.
  // Without a project there is no such element and nothing is drawn here.
  for (uint32_t i = 0; i < elements.count(); ++i) {
    const Element& e = elements[i];
    if (e.command != 3) continue;
    ToggleSize size = toggleSize(touch);
    float centre = (e.rect.top + e.rect.bottom) / 2;
    p.toggle(e.rect.left, centre - size.height / 2, sessionOnly != 0, elementState(e));
    FontSpec font = uiFont(3, touch);
    list->text(e.rect.left + size.width + 10, p.centredBaseline(font, e.rect.top, e.rect.bottom), font, 0,
               tr("Allow for this session"), theme[kText]);
  }
}

// Escape counts as a refusal. Other events go to the base class, and its result is not used: the
// sheet reports each event as handled.
bool McpAskSheet::onInput(const KLUEvent* event) {
  if (event != nullptr && event->type == kEventKeyDown && event->keyCode == kKeyEscape) {
    answer = kRefused;
    redraw = 1;
    return true;
  }
  View::onInput(event);
  return true;
}

bool McpAskSheet::onAction(const Element& element, int) {
  switch (element.command) {
    case 1: answer = kAllowed; break;
    case 2: answer = kRefused; break;
    case 3:
      // Leaves `answer` alone, as ticking the box decides nothing yet. A new layout is needed
      // because the element's checked flag is set there.
      sessionOnly = sessionOnly ? 0 : 1;
      relayout = 1;
      break;
    // Returns before the redraw is asked for, so an unknown command changes nothing.
    default: return false;
  }
  redraw = 1;
  return true;
}

}  // namespace klu
