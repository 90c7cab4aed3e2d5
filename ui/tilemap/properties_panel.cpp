// The properties of the selected things in the Things panel: one row per
// key with its type, value and remove button, the notes under the rows, the
// new-key field, Add Property and the code hint; and the arrows of links.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "support/l10n/l10n.h"
#include "ui/paint/painter.h"
#include "ui/theme/theme_colours.h"
#include "ui/theme/ui_fonts.h"
#include "ui/tilemap/tilemap_view.h"

namespace klu::tilemap {

namespace {

// Added to the value element's flags while its text input is open.
constexpr uint32_t kReportedFocused = 0x20;

// H is the header's height, R a row's, T the width of the type button, L the height of a text
// line, N that of a note, S the width of the remove button, a the vertical inset of type and
// value, P the panel's side padding and C the height of Add Property.
struct PanelSizes {
  float H, R, T, L, N, S, a, P, C;
};

PanelSizes panelSizes(bool touch) {
  const float C = uiMetrics(touch)[0];
  return touch ? PanelSizes{28, 44, 44, 20, 18, 32, 0, 14, C} : PanelSizes{22, 26, 22, 16, 15, 16, 1, 12, C};
}

// The first value's type stands for the whole row, even where the selected things hold different
// types under the key.
PropertyType rowType(const PropertySummary& row) {
  return row.values.empty() ? PropertyType::Other : row.values.front()->type;
}

// The layout adds a note's height to a row on this test, so it must hold in the same cases in
// which drawProperties writes a note: a key that some things lack, differing values, or a rejected
// entry. Otherwise the note would run into the next row.
bool hasNote(const TilemapView& v, const PropertySummary& row) {
  return row.have < row.count || mixedValues(row) || (v.propertyProblem && v.propertyProblemKey == row.key);
}

}  // namespace

// Compares the JSON text of the values with the first one, so a row with a single value is not
// mixed.
bool mixedValues(const PropertySummary& row) {
  for (const Property* v : row.values) {
    if (v->json != row.values.front()->json) return true;
  }
  return false;
}

// Codes other than 1 to 6 get the number message, and that includes 0, so callers check that there
// is a problem before asking for its text.
const char* keyProblemMessage(uint8_t problem) {
  switch (problem) {
    case 1:
    case 2:
    case 3:
      return tilemapText("A key starts with a letter: letters, digits and _ after it.");
    case 4:
      return tilemapText("A key is 32 characters at most.");
    case 5:
      return tilemapText("name, row and column are the thing's own: pick another key.");
    case 6:
      return tilemapText("This thing already has this key.");
    default:
      return tilemapText("Type a number.");
  }
}

// Other has no name to offer; its type button is disabled and drawn with an ellipsis.
const char* propertyTypeName(PropertyType type) {
  switch (type) {
    case PropertyType::Text:
      return tilemapText("Text");
    case PropertyType::Number:
      return tilemapText("Number");
    case PropertyType::YesNo:
      return tilemapText("Yes / No");
    case PropertyType::Link:
      return tilemapText("Thing or Cell");
    default:
      return "";
  }
}

std::string TilemapView::propertyValueText(const Property& p) const {
  switch (p.type) {
    case PropertyType::Text:
    case PropertyType::Number:
      return p.text;
    case PropertyType::YesNo:
      return tilemapText(p.yes ? "yes" : "no");
    case PropertyType::Link: {
      // The target is looked up at the time of the call, so the text follows the map: a link to
      // row 2, column 5 reads "chest 2 · 5" while a chest stands there and "nothing 2 · 5" once
      // the cell is empty.
      const ThingBody* t = document.thingAt(p.linkRow, p.linkColumn);
      const L10nArg args[3] = {{"name", false, t ? t->kind.c_str() : tilemapText("nothing"), 0},
                               {"row", true, "", p.linkRow},
                               {"column", true, "", p.linkColumn}};
      char text[256];
      l10n_format(text, sizeof text, tilemapText("{name} {row} · {column}"), args, 3);
      return text;
    }
    default: {
      // Shown as raw JSON, with line breaks turned into spaces because it has to fit on one line.
      std::string s = p.json;
      std::replace(s.begin(), s.end(), '\n', ' ');
      return s;
    }
  }
}

// Keeps the order of the selection and leaves out cells where no thing stands or the thing lacks
// the key.
std::vector<CellPosition> TilemapView::selectedThingsWithKey(const std::string& key) const {
  std::vector<CellPosition> out;
  for (const CellPosition& c : document.selectedThings) {
    const ThingBody* t = document.thingAt(c.row, c.column);
    if (t && t->findProperty(key)) out.push_back(c);
  }
  return out;
}

// Places the panel's elements from top downwards and returns the y below them. They are in group
// 22: command 44 is the key, 45 the type, 46 the value, 47 the remove button and 48 the Add button
// and notes. The tag of a row's element is its index in propertyRowKeys, and drawProperties uses
// it on a fresh summary, so both must see the same rows in the same order.
float TilemapView::layoutProperties(float x0, float x1, float top) {
  propertyRowKeys.clear();
  propertiesTop = propertiesBottom = top;
  // With nothing selected there is no row to start an edit on, so a waiting request and a
  // half-entered new key's mode are dropped.
  if (document.selectedThings.empty()) {
    pendingPropertyRequest.clear();
    if (propertyEditMode == PropertyEditMode::NamingKey) propertyEditMode = PropertyEditMode::Idle;
    return top;
  }
  const PanelSizes z = panelSizes(touch);
  const float W = x1 - x0;
  // Drawn into for its measurements: the painter gives text and button widths, and drawStatus
  // returns the height of wrapped notes.
  CommandBuffer scratch;
  scratch.init(allocator);
  Painter p(&scratch, theme, measure, touch);
  // Gets the header's height for now; its lower edge is moved down once the rows below are placed.
  const int panel =
      addElement(-1, kRoleGroup, "tilemap.props", tilemapText("Properties"), {x0, top, x1, top + z.H}, 22, 0, 0, 0, 1);
  const std::vector<PropertySummary> rows = summarizeProperties(document, document.selectedThings);
  float y = top + z.H;
  const FontSpec body = uiFont(3, touch);
  float m = 0;
  for (const PropertySummary& r : rows) m = std::max(m, std::ceil(p.measureString(body, r.key.c_str()).width) + 10);
  // The key column fits the widest key plus 10 but stays between 22 and 36 percent of the width.
  // At W = 300 that is 66 to 108, so a key 80 wide gives 90, and longer ones are shortened when
  // drawn.
  const float K = std::floor(std::min(0.36f * W, std::max(0.22f * W, m)));
  const bool inputOpen = textRequest != 0;
  for (size_t j = 0; j < rows.size(); ++j) {
    const PropertySummary& r = rows[j];
    propertyRowKeys.push_back(r.key);
    const PropertyType t = rowType(r);
    const bool single = !mixedValues(r);
    float V = z.R;
    // Text shared by the selection grows with its lines, up to six. On desktop three lines take 3
    // * 16 + 8 = 56, while one line needs 24 and is raised to the row height of 26. Mixed text
    // keeps the plain row height.
    if (t == PropertyType::Text && single) {
      const std::string& text = r.values.front()->text;
      const float lines = float(std::min<size_t>(1 + size_t(std::count(text.begin(), text.end(), '\n')), 6));
      V = std::max(z.R, lines * z.L + 8);
    }
    char id[200], label[160], second[64];
    std::snprintf(id, sizeof id, "tilemap.prop.%s.key", r.key.c_str());
    int e = addElement(panel, kRoleButton, id, r.key.c_str(), {x0, y, x0 + K, y + z.R}, 22, 44, int(j), kOpensMenu, 9);
    if (r.have < r.count) {
      const L10nArg args[2] = {{"have", true, "", r.have}, {"count", true, "", r.count}};
      l10n_format(second, sizeof second, tilemapText("{have} of {count}"), args, 2);
      elements.setText(e, second);
    }
    std::snprintf(id, sizeof id, "tilemap.prop.%s.type", r.key.c_str());
    const L10nArg keyArg{"key", false, r.key.c_str(), 0};
    l10n_format(label, sizeof label, tilemapText("Type of “{key}”"), &keyArg, 1);
    const float tx = x0 + K + 4;
    // The type button keeps the height of one row even beside a taller value; on desktop it is 2
    // shorter to match the inset of 1 at top and bottom.
    e = addElement(panel, kRoleButton, id, label, {tx, y + z.a, tx + z.T, y + z.a + z.R - (touch ? 0 : 2)}, 22, 45,
                   int(j), kOpensMenu | (t == PropertyType::Other ? uint32_t(kElementDisabled) : 0u), 9);
    elements.setText(e, propertyTypeName(t));
    std::snprintf(id, sizeof id, "tilemap.prop.%s.value", r.key.c_str());
    int kind = kRoleTextField, actions = 5;
    uint32_t flags = 0;
    if (t == PropertyType::YesNo) {
      kind = 8;
      actions = 3;
      // Differing values leave the toggle unchecked; the text set below says that they are mixed.
      flags = kElementToggle | (single && r.values.front()->yes ? uint32_t(kElementChecked) : 0u);
    } else if (t == PropertyType::Link) {
      kind = kRoleButton;
      actions = 9;
      flags = kOpensMenu;
    } else if (t == PropertyType::Other) {
      kind = 16;
      actions = 0;
    }
    if (propertyEditMode == PropertyEditMode::EditingValue && propertyEditKey == r.key && inputOpen) {
      flags |= kReportedFocused;
    }
    e = addElement(panel, kind, id, r.key.c_str(), {tx + z.T + 2, y + z.a, x1 - z.S - 2, y + V - z.a}, 22, 46, int(j),
                   flags, actions);
    const std::string shown = single ? propertyValueText(*r.values.front()) : tilemapText("mixed");
    elements.setText(e, shown.c_str());
    std::snprintf(id, sizeof id, "tilemap.prop.%s.remove", r.key.c_str());
    // The count is that of the things that have the key, not of the selection: with five selected
    // and three having it, the label says 3.
    if (document.selectedThings.size() < 2) {
      l10n_format(label, sizeof label, tilemapText("Remove Property “{key}”"), &keyArg, 1);
    } else {
      const L10nArg args[2] = {keyArg, {"count", true, "", r.have}};
      l10n_format(label, sizeof label, tilemapText("Remove “{key}” from {count} Things"), args, 2);
    }
    // A square of side S near the top of the row, so beside a multi-line value it stays level with
    // the key.
    const Rect remove = touch ? Rect{x1 - z.S, y + 6, x1, y + 38} : Rect{x1 - z.S, y + 5, x1, y + 21};
    addElement(panel, kRoleButton, id, label, remove, 22, 47, int(j), 0, 1);
    // Advances by the value's height V, as the value may be taller than the key, and by a note's
    // line where one will be drawn.
    y += V + 2 + (hasNote(*this, r) ? z.N : 0);
  }
  // The field for a new key shares command 44 with the key buttons and is told apart by the tag
  // kNewKeyRow. A problem with an empty propertyProblemKey belongs to this field, as there is no
  // key yet to name.
  if (propertyEditMode == PropertyEditMode::NamingKey) {
    const int e = addElement(panel, kRoleTextField, "tilemap.prop.new", tilemapText("New Property’s Key"),
                             {x0, y, x1 - z.S - 2, y + z.R}, 22, 44, kNewKeyRow, 0, 5);
    elements.setText(e, newKeyText.c_str());
    y += z.R + 2;
    if (propertyProblem && propertyProblemKey.empty()) y += z.N + (touch ? 4 : 2);
  }
  if (rows.empty() && propertyEditMode != PropertyEditMode::NamingKey) {
    const char* note = tilemapText("No properties. Add one and your code reads it: a chest's content, a sign's text.");
    const float h = drawStatus(&scratch, x0, y, W, 5, note, theme[kTextSecondary], 0);
    // Under command 48 the tags differ: 0 is the Add button, 1 the code hint and 2 this note.
    // drawProperties picks the colour by them, and the request handling below looks for tag 0.
    addElement(panel, 16, "tilemap.props.empty", note, {x0, y, x1, y + h}, 22, 48, 2, 0, 0);
    y += h + 6;
  }
  y += 2;
  const char* add = tilemapText("Add Property");
  addElement(panel, kRoleButton, "tilemap.prop.add", add,
             {x0, y, x0 + std::min(std::ceil(p.buttonWidth(1, add, false, false)), W), y + z.C}, 22, 48, 0, 0, 1);
  y += z.C + 6;
  // The hint names one cell, so it is left out when several things are selected.
  if (document.selectedThings.size() == 1) {
    const L10nArg args[2] = {{"row", true, "", document.selectedThings[0].row},
                             {"column", true, "", document.selectedThings[0].column}};
    char hint[160];
    l10n_format(hint, sizeof hint, tilemapText("Code reads them: map.props({row}, {column})"), args, 2);
    const float h = drawStatus(&scratch, x0, y, W, 5, hint, theme[kTextTertiary], 0);
    addElement(panel, 16, "tilemap.props.code", hint, {x0, y, x1, y + h}, 22, 48, 1, 0, 0);
    y += h + 4;
  }
  elements[panel].rect.bottom = y;
  propertiesBottom = y;
  // What the last edit asked the next layout to start.
  const std::string request = std::move(pendingPropertyRequest);
  // Cleared before the request is acted on, so it is carried out once and a request set by the
  // calls below is not wiped. The clear is also needed because a moved-from string has no
  // guaranteed content.
  pendingPropertyRequest.clear();
  if (request.empty()) return y;
  // The first byte tells what to start: 1 opens the new-key field, 2 with a key after it renames
  // that key, 3 presses Add Property, and a request without such a byte is the key whose value is
  // to be edited. It waits until here because the input needs the rectangles just laid out.
  if (request[0] == '\x01' || request[0] == '\x02') {
    for (const Element& e : elements) {
      if (e.group != 22 || e.command != 44) continue;
      const bool fits = request[0] == '\x01'
                            ? e.tag == kNewKeyRow
                            : size_t(e.tag) < propertyRowKeys.size() && propertyRowKeys[size_t(e.tag)] == request.substr(1);
      if (!fits) continue;
      const Element copy = e;
      // Text left in newKeyText takes precedence over the existing key, so a rename opened again
      // continues with what was typed.
      const std::string text = e.tag == kNewKeyRow || !newKeyText.empty() ? newKeyText : propertyRowKeys[size_t(e.tag)];
      textRequest = beginTextInput(&copy.rect, text.c_str(), elements.text(copy.label), 0, false);
      break;
    }
  } else if (request[0] == '\x03') {
    for (const Element& e : elements) {
      if (e.group == 22 && e.command == 48 && e.tag == 0) {
        // A copy, so that changes to the element list during the activation cannot leave the
        // argument dangling.
        const Element copy = e;
        activatePropertyElement(copy);
        break;
      }
    }
  } else {
    editPropertyValue(request);
  }
  return y;
}

// Draws what layoutProperties placed, so it must run after it for the same selection. Positions
// come from the elements, while the values are summarised anew and matched by tag.
void TilemapView::drawProperties(CommandBuffer* list) {
  const TilemapDocument& d = document;
  if (d.selectedThings.empty()) return;
  const PanelSizes z = panelSizes(touch);
  Painter p(list, theme, measure, touch);
  const FontSpec strong = uiStrongFont(touch), body = uiFont(3, touch), small = uiFont(5, touch);
  const float PX0 = sidePanelRect.left + z.P, PX1 = sidePanelRect.right - z.P;
  p.text(PX0, p.centredBaseline(strong, propertiesTop, propertiesTop + z.H), strong, 0, tilemapText("Properties"),
         theme[kTextSecondary]);
  const std::vector<PropertySummary> rows = summarizeProperties(d, d.selectedThings);
  const bool inputOpen = textRequest != 0;
  // Found before drawing, because the remove button depends on whether any part of its row is
  // hovered, including the key drawn ahead of it.
  int hoveredRow = -1;
  for (const Element& e : elements) {
    if (e.group == 22 && e.command >= 44 && e.command <= 47 && elementState(e).hovered) hoveredRow = e.tag;
  }
  auto hoverFill = [&](const Rect& b, const ElementState& s, float radius) {
    if (s.hovered || s.pressed) list->rect(b.left, b.top, b.right, b.bottom, radius, theme[s.pressed ? kFillPressed : kFillHover]);
  };
  for (const Element& e : elements) {
    if (e.group != 22 || e.command < 44 || e.command > 48) continue;
    const Rect& b = e.rect;
    ElementState s = elementState(e);
    // These elements carry no row index, so they are handled before the tag is used to find a row.
    if (e.command == 48) {
      if (e.tag == 0) {
        p.button(b.left, b.top, b.right, b.bottom, 1, tilemapText("Add Property"), 0, s, false);
      } else {
        drawStatus(list, b.left, b.top, b.width(), 5, elements.text(e.label),
                   theme[e.tag == 1 ? kTextTertiary : kTextSecondary], 0);
      }
      continue;
    }
    if (e.command == 44 && e.tag == kNewKeyRow) {
      const bool naming = propertyEditMode == PropertyEditMode::NamingKey && inputOpen;
      if (naming) s.selected = 1;
      p.textField(b.left, b.top, b.right, naming ? "" : newKeyText.c_str(), tilemapText("key"),
                  propertyProblem && propertyProblemKey.empty() ? keyProblemMessage(propertyProblem) : "", s);
      continue;
    }
    // Skips an element whose tag lies beyond the current rows, which also guards the index on the
    // next line.
    if (size_t(e.tag) >= rows.size()) continue;
    const PropertySummary& r = rows[size_t(e.tag)];
    const PropertyType t = rowType(r);
    const bool single = !mixedValues(r);
    switch (e.command) {
      case 44: {
        // During a rename the key's button gives way to a text field in the same place.
        if (propertyEditMode == PropertyEditMode::RenamingKey && propertyEditKey == r.key && inputOpen) {
          s.selected = 1;
          p.textField(b.left, b.top + 1, b.right, "", r.key.c_str(), "", s);
          break;
        }
        hoverFill({b.left - 4, b.top + 1, b.right, b.bottom - 1}, s, 4);
        p.stringFitted(b.left, p.centredBaseline(body, b.top, b.bottom), body, r.key.c_str(), b.right - 2, theme[kText]);
        if (s.focused) p.focusRing(b.left - 4, b.top + 1, b.right, b.bottom - 1, 4);
        if (r.have < r.count) {
          // The note goes under the whole row, and the value may reach lower than the key. With
          // three lines of text on desktop the key ends at y + 26 but the value at y + 55, so the
          // row's value element is searched for its lower edge.
          float bottom = b.bottom;
          for (const Element& v : elements) {
            if (v.group == 22 && v.command == 46 && v.tag == e.tag) bottom = std::max(bottom, v.rect.bottom);
          }
          p.text(b.left, p.centredBaseline(small, bottom, bottom + z.N), small, 0, elements.text(e.valueText),
                 theme[kTextSecondary]);
        }
        break;
      }
      case 45: {
        hoverFill(b, s, 4);
        // Indexed by the number of the type, so the order must follow PropertyType; values above 4
        // share the last sign.
        static const char* const kGlyphs[5] = {"Aa", "#", "y/n", "@", "…"};
        p.text((b.left + b.right) / 2, p.centredBaseline(small, b.top, b.bottom), small, kDrawCentreX,
               kGlyphs[std::min(unsigned(t), 4u)], theme[s.disabled ? kTextTertiary : kTextSecondary]);
        if (s.focused) p.focusRing(b.left, b.top, b.right, b.bottom, 4);
        break;
      }
      case 46: {
        const bool editing = propertyEditMode == PropertyEditMode::EditingValue && propertyEditKey == r.key && inputOpen;
        const Property& first = *r.values.front();
        const size_t lines = size_t(std::count(first.text.begin(), first.text.end(), '\n')) + 1;
        // Text with line breaks is painted here line by line in a box; while it is edited or
        // mixed, the text field in the next branch takes over. The limit of six lines must match
        // the one in layoutProperties, which sized the box.
        if (t == PropertyType::Text && single && lines >= 2 && !editing) {
          list->rect(b.left, b.top, b.right, b.bottom, 8, theme[kFieldGround]);
          list->rectMarked(b.left, b.top, b.right, b.bottom, 8, theme[s.hovered ? kAccentOutline : kFieldEdge]);
          size_t start = 0;
          // The <= lets a closing line break yield an empty last line: for "a\n" the second pass
          // starts at 2, the text's length, and the third start, 3, ends the loop.
          for (int i = 0; i < 6 && start <= first.text.size(); ++i) {
            size_t end = first.text.find('\n', start);
            if (end == std::string::npos) end = first.text.size();
            const std::string line = first.text.substr(start, end - start);
            p.stringFitted(b.left + 8, p.centredBaseline(body, b.top + 4 + float(i) * z.L, b.top + 4 + float(i + 1) * z.L),
                           body, line.c_str(), b.right - 6, theme[kText]);
            start = end + 1;
          }
          if (s.focused) p.focusRing(b.left, b.top, b.right, b.bottom, 8);
        } else if (t == PropertyType::Text || t == PropertyType::Number) {
          std::string text = editing || !single ? "" : first.text;
          std::replace(text.begin(), text.end(), '\n', ' ');
          s.selected = editing;
          p.textField(b.left, b.top, b.right, text.c_str(), single ? "" : tilemapText("mixed"), "", s);
        } else if (t == PropertyType::YesNo) {
          const ToggleSize ts = toggleSize(touch);
          // Differing values show the toggle as off, with the word "mixed" beside it to tell this
          // from a common "no".
          p.toggle(b.left, std::floor((b.top + b.bottom - ts.height) / 2), single && first.yes, s);
          p.text(b.left + ts.width + 8, p.centredBaseline(body, b.top, b.bottom), body, 0,
                 single ? propertyValueText(first).c_str() : tilemapText("mixed"), theme[kTextSecondary]);
        } else if (t == PropertyType::Link) {
          const ThingBody* target = single ? d.thingAt(first.linkRow, first.linkColumn) : nullptr;
          // A link whose cell holds no thing is painted in the danger colours. Mixed links have no
          // common target to look up, so they do not count as missing.
          const bool missing = single && !target;
          list->rect(b.left, b.top, b.right, b.bottom, 8,
                     theme[missing ? kDangerTint : s.pressed ? kFillPressed : s.hovered ? kFillHover : kFill]);
          if (missing) list->rectMarked(b.left, b.top, b.right, b.bottom, 8, theme[kDanger]);
          float w = 0;
          if (single) {
            char cell[48];
            std::snprintf(cell, sizeof cell, "%d · %d", first.linkRow, first.linkColumn);
            // The cell numbers are measured first because the name gets what remains: it ends 14 +
            // w before the right edge, which leaves 6 between it and the numbers.
            w = p.measureString(small, cell).width;
            p.text(b.right - 8, p.centredBaseline(small, b.top, b.bottom), small, kDrawAlignRight, cell,
                   theme[missing ? kDanger : kTextSecondary]);
          }
          const char* name = !single ? tilemapText("mixed") : target ? target->kind.c_str() : tilemapText("nothing");
          p.stringFitted(b.left + 8, p.centredBaseline(body, b.top, b.bottom), body, name, b.right - 14 - w,
                         theme[missing ? kDanger : kText]);
          if (s.focused) p.focusRing(b.left, b.top, b.right, b.bottom, 8);
        } else {
          p.stringFitted(b.left, p.centredBaseline(body, b.top, b.bottom), body, propertyValueText(first).c_str(),
                         b.right, theme[kTextTertiary]);
        }
        const float nb = p.centredBaseline(small, b.bottom, b.bottom + z.N);
        // A rejected entry takes the line in place of the list of differing values, and starts at
        // the panel's left edge rather than the value column to have more room.
        if (propertyProblem && propertyProblemKey == r.key) {
          p.text(PX0, nb, small, 0, keyProblemMessage(propertyProblem), theme[kDanger]);
        } else if (!single) {
          std::string all;
          // Lists the values in the order of the summary, for example "3, 5", shortened at the
          // panel's right edge.
          for (const Property* v : r.values) all += (all.empty() ? "" : ", ") + propertyValueText(*v);
          p.stringFitted(b.left, nb, small, all.c_str(), PX1, theme[kTextSecondary]);
        }
        break;
      }
      case 47:
        // On desktop the button is painted just for the hovered row; on touch, where there is no
        // hovering to rely on, it is painted for all rows.
        if (!touch && hoveredRow != e.tag) break;
        hoverFill(b, s, 4);
        p.text((b.left + b.right) / 2, p.centredBaseline(body, b.top, b.bottom), body, kDrawCentreX, "\u2212",
               theme[kTextSecondary]);
        if (s.focused) p.focusRing(b.left, b.top, b.right, b.bottom, 4);
        break;
      default:
        break;
    }
  }
}

// Draws the links of things as arrows between cell centres. Coordinates are relative to the map's
// top left corner with cells of cw by ch: column 2 at cw = 32 has its centre at x = 80.
void TilemapView::drawLinkArrows(CommandBuffer* list, float cw, float ch) {
  const TilemapDocument& d = document;
  auto centre = [&](int32_t row, int32_t column, float* x, float* y) {
    *x = (float(column) + 0.5f) * cw;
    *y = (float(row) + 0.5f) * ch;
  };
  for (const Thing& t : d.things) {
    if (!d.inMap(t.row, t.column)) continue;
    const bool sel = d.isThingSelected(t.row, t.column);
    for (const Property& p : t.props) {
      if (p.type != PropertyType::Link) continue;
      const ThingBody* target = d.thingAt(p.linkRow, p.linkColumn);
      uint32_t colour = 0;
      bool dashed = false, outline = false;
      // The order of the cases matters. Links of a selected thing come first, in full strength.
      // With names shown, the remaining ones appear muted, or in the danger colour if the target
      // is empty. Otherwise just those that lead to a selected thing are drawn, dashed, and the
      // rest are skipped.
      if (sel) {
        colour = theme[target ? kAccent : kDanger];
        // An empty target cell is outlined if it lies in the map.
        outline = !target && d.inMap(p.linkRow, p.linkColumn);
      } else if (d.showNames) {
        colour = target ? withAlpha(theme[kTextSecondary], 0xCC) : theme[kDanger];
      } else if (target && d.isThingSelected(p.linkRow, p.linkColumn)) {
        colour = withAlpha(theme[kAccent], 0x99);
        dashed = true;
      } else {
        continue;
      }
      float sx, sy, ex, ey;
      centre(t.row, t.column, &sx, &sy);
      centre(p.linkRow, p.linkColumn, &ex, &ey);
      const float dx = ex - sx, dy = ey - sy;
      // A link to the thing's own cell has no direction; going on would divide by a length of zero
      // below.
      if (std::fabs(dx) < 0.5f && std::fabs(dy) < 0.5f) continue;
      // k is the share of the way that lies inside the target's cell, so the tip stops at the
      // cell's edge. With 32 by 32 cells, dx = 96 and dy = 32, tx is 0.167 and ty 0.5; the smaller
      // one puts the tip 16 left of the centre. The 1e9 for a zero difference leaves the choice to
      // the other axis.
      const float tx = dx == 0 ? 1e9f : 0.5f * cw / std::fabs(dx), ty = dy == 0 ? 1e9f : 0.5f * ch / std::fabs(dy);
      const float k = std::min(tx, ty);
      const float qx = ex - k * dx, qy = ey - k * dy;
      if (dashed) {
        const float l = std::hypot(qx - sx, qy - sy);
        if (l > 0) {
          const float vx = (qx - sx) / l, vy = (qy - sy) / l;
          // Dashes of 4 with gaps of 3, the last one cut at the tip: a length of 10 gives 0 to 4
          // and 7 to 10.
          for (float s = 0; s < l; s += 7) {
            const float e = std::min(s + 4, l);
            list->line(sx + s * vx, sy + s * vy, sx + e * vx, sy + e * vy, 1.5f, colour);
          }
        }
      } else {
        list->line(sx, sy, qx, qy, 1.5f, colour);
      }
      // The head is two strokes 7 long, running back from the tip at 30 degrees to either side of
      // the line, 0.87 and 0.5 being the cosine and sine. They are solid for dashed arrows too.
      const float n = std::hypot(dx, dy), ux = dx / n, uy = dy / n;
      list->line(qx, qy, qx - 7 * (0.87f * ux - 0.5f * uy), qy - 7 * (0.87f * uy + 0.5f * ux), 1.5f, colour);
      list->line(qx, qy, qx - 7 * (0.87f * ux + 0.5f * uy), qy - 7 * (0.87f * uy - 0.5f * ux), 1.5f, colour);
      if (outline) {
        list->rectMarked(float(p.linkColumn) * cw, float(p.linkRow) * ch, float(p.linkColumn + 1) * cw,
                         float(p.linkRow + 1) * ch, 0, theme[kDanger]);
      }
    }
  }
}

}  // namespace klu::tilemap
