// What the properties panel does when used: values typed, toggled and
// removed, new keys named, keys renamed, keys offered from things of the
// same kinds, and link targets picked on the map; each change one step.
#include <algorithm>
#include <cstdio>
#include <map>
#include <set>

#include "support/l10n/l10n.h"
#include "ui/tilemap/tilemap_view.h"

namespace klu::tilemap {

namespace {

// Turns actions in the properties panel into edits of the selected things. A click arrives in
// activatePropertyElement, which edits at once, starts a text input or opens a menu; a menu choice
// comes back as an id to onPropertyMenuCommand, typed text to onPropertyTextInput, and a picked
// cell to pickLinkTarget. Between those calls the state lives in members: menuKey for the open
// menu, propertyEditMode with propertyEditKey and propertyTargets for typing, and linkKey with
// linkTargets for a pick. They must be set before the menu, input or pick starts, because the
// answer carries no key of its own.
const PropertySummary* findRow(const std::vector<PropertySummary>& rows, const std::string& key) {
  for (const PropertySummary& r : rows) {
    if (r.key == key) return &r;
  }
  return nullptr;
}

// Tells whether a new name would collide. One target already holding the key is enough, and cells
// without a thing are passed over.
bool anyHas(const TilemapDocument& d, const std::vector<CellPosition>& targets, const std::string& key) {
  for (const CellPosition& c : targets) {
    const ThingBody* t = d.thingAt(c.row, c.column);
    if (t && t->findProperty(key)) return true;
  }
  return false;
}

}  // namespace

// Cuts only spaces and tabs, at both ends. Null and all-blank text both give an empty string, so
// callers can test for "nothing typed" with empty().
std::string trimBlanks(const char* text) {
  std::string s = text ? text : "";
  const size_t first = s.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

// Stores the key in menuKey, since the chosen row comes back to onPropertyMenuCommand as a bare
// id. Does nothing when no selected thing has the key.
void TilemapView::openPropertyKeyMenu(const std::string& key, float x, float y) {
  const std::vector<PropertySummary> rows = summarizeProperties(document, document.selectedThings);
  const PropertySummary* row = findRow(rows, key);
  if (!row) return;
  menuKey = key;
  std::vector<MenuRow> menu;
  menu.push_back({5100, 0, kMenuRowEnabled, tilemapText("Rename…")});
  menu.push_back({0, 0, kMenuRowSeparator, ""});
  // The first value stands for the whole selection when choosing the checked type. For Other the
  // four type rows are shown but can't be chosen.
  const PropertyType t = row->values.empty() ? PropertyType::Other : row->values.front()->type;
  for (int i = 0; i < 4; ++i) {
    menu.push_back({5000 + i, 0,
                    uint16_t((t != PropertyType::Other ? kMenuRowEnabled : 0) | (int(t) == i ? kMenuRowChecked : 0)),
                    propertyTypeName(PropertyType(i))});
  }
  menu.push_back({0, 0, kMenuRowSeparator, ""});
  // Offered only while some selected thing lacks the key, for example have 2 of count 3.
  if (row->have < row->count) menu.push_back({5101, 0, kMenuRowEnabled, tilemapText("Add to All")});
  menu.push_back({5102, 0, kMenuRowEnabled, tilemapText("Remove Property")});
  openMenu(menu.data(), unsigned(menu.size()), x, y);
  refresh();
}

// Returns true when the element was dealt with, even if nothing changed, and false for commands or
// rows it doesn't know.
bool TilemapView::activatePropertyElement(const Element& e) {
  if (e.command == 48) {
    if (e.tag == 0) {
      // Keys the selected things' kinds use elsewhere on the map.
      const TilemapDocument& d = document;
      std::set<std::string> kinds;
      for (const CellPosition& c : d.selectedThings) {
        if (const ThingBody* t = d.thingAt(c.row, c.column)) kinds.insert(t->kind);
      }
      // Per key, the number of properties found on things of these kinds, selected ones included,
      // and the kind of the last such thing in document order. Both only feed the menu text.
      std::map<std::string, std::pair<int, std::string>> offered;
      for (const Thing& t : d.things) {
        if (!kinds.count(t.kind)) continue;
        for (const Property& p : t.props) {
          auto& o = offered[p.key];
          o.first += 1;
          o.second = t.kind;
        }
      }
      // Only keys found on unselected things of the same kinds are candidates, so a key that
      // occurs solely within the selection is not offered.
      std::set<std::string> unselected;
      for (const Thing& t : d.things) {
        if (kinds.count(t.kind) && !d.isThingSelected(t.row, t.column)) {
          for (const Property& p : t.props) unselected.insert(p.key);
        }
      }
      // A key that every selected thing already has leaves nothing to add. One that only some of
      // them have stays on offer.
      for (const PropertySummary& r : summarizeProperties(d, d.selectedThings)) {
        if (r.have >= r.count) unselected.erase(r.key);
      }
      addMenuKeys.assign(unselected.begin(), unselected.end());
      // Row i gets the id 5200 + i and onPropertyMenuCommand accepts 5200 to 5399, so a 201st key
      // would fall outside that range.
      if (addMenuKeys.size() > 200) addMenuKeys.resize(200);
      // With nothing to offer, the menu would hold only New Property, so naming starts directly.
      if (addMenuKeys.empty()) {
        startNamingKey();
        return true;
      }
      std::vector<std::string> texts;
      for (const std::string& key : addMenuKeys) {
        const L10nArg args[3] = {{"key", false, key.c_str(), 0},
                                 {"count", true, "", offered[key].first},
                                 {"name", false, offered[key].second.c_str(), 0}};
        char text[200];
        l10n_format(text, sizeof text, tilemapText("{key} · on {count} × {name}"), args, 3);
        texts.push_back(text);
      }
      // The rows point into the strings of texts, so texts is filled completely first; growing it
      // afterwards could move the strings and leave the pointers dangling.
      std::vector<MenuRow> rows;
      for (size_t i = 0; i < texts.size(); ++i) rows.push_back({int32_t(5200 + i), 0, kMenuRowEnabled, texts[i].c_str()});
      rows.push_back({0, 0, kMenuRowSeparator, ""});
      rows.push_back({5108, 0, kMenuRowEnabled, tilemapText("New Property…")});
      openMenu(rows.data(), unsigned(rows.size()), e.rect.left, e.rect.bottom);
      refresh();
    }
    return true;
  }
  // Must come before the range check below, because this tag marks the row for a new key and is
  // not an index into propertyRowKeys.
  if (e.tag == kNewKeyRow) {
    textRequest = beginTextInput(&e.rect, newKeyText.c_str(), elements.text(e.label), 0, false);
    refresh();
    return true;
  }
  // The cast turns a negative tag into a huge number, so this one test refuses both ends.
  if (size_t(e.tag) >= propertyRowKeys.size()) return false;
  const std::string key = propertyRowKeys[size_t(e.tag)];
  switch (e.command) {
    case 44:
      openPropertyKeyMenu(key, e.rect.left, e.rect.bottom);
      return true;
    case 45: {
      const std::vector<PropertySummary> rows = summarizeProperties(document, document.selectedThings);
      const PropertySummary* row = findRow(rows, key);
      const PropertyType t = row && !row->values.empty() ? row->values.front()->type : PropertyType::Text;
      // A value of type Other counts as handled but gets no type menu.
      if (t == PropertyType::Other) return true;
      menuKey = key;
      std::vector<MenuRow> menu;
      for (int i = 0; i < 4; ++i) {
        menu.push_back({5000 + i, 0, uint16_t(kMenuRowEnabled | (int(t) == i ? kMenuRowChecked : 0)),
                        propertyTypeName(PropertyType(i))});
      }
      openMenu(menu.data(), unsigned(menu.size()), e.rect.left, e.rect.bottom);
      refresh();
      return true;
    }
    case 46:
      editPropertyValue(key);
      return true;
    case 47:
      document.removeProperty(selectedThingsWithKey(key), key, kStepRemoveProperty);
      propertyProblem = 0;
      refresh();
      return true;
    default:
      return false;
  }
}

// Fixes the targets now, so the name typed later goes to the things selected at this moment, even
// if the selection changes meanwhile.
void TilemapView::startNamingKey() {
  propertyEditMode = PropertyEditMode::NamingKey;
  newKeyText.clear();
  propertyProblemKey.clear();
  propertyProblem = 0;
  propertyTargets = document.selectedThings;
  // The request is told apart by its first byte: 0x01 alone for a new key, 0x02 and the old key
  // for a rename to repeat, and the bare key for the value of a property just added.
  pendingPropertyRequest = "\x01";
  refresh();
  relayout = 1;
}

// What happens depends on the type of the first value: text and numbers open an input over the
// value's element, yes/no flips at once, and a link opens a menu.
void TilemapView::editPropertyValue(const std::string& key) {
  const std::vector<PropertySummary> rows = summarizeProperties(document, document.selectedThings);
  const PropertySummary* row = findRow(rows, key);
  if (!row || row->values.empty()) return;
  const Element* value = nullptr;
  for (const Element& e : elements) {
    if (e.group == 22 && e.command == 46 && size_t(e.tag) < propertyRowKeys.size() &&
        propertyRowKeys[size_t(e.tag)] == key) {
      value = &e;
    }
  }
  const Property& first = *row->values.front();
  const bool single = !mixedValues(*row);
  switch (first.type) {
    case PropertyType::Text:
    case PropertyType::Number: {
      // The input needs a place on screen. Leaving before propertyEditMode is set means no edit is
      // left half begun.
      if (!value) return;
      propertyEditMode = PropertyEditMode::EditingValue;
      propertyEditKey = key;
      propertyTargets = selectedThingsWithKey(key);
      if (propertyProblem && propertyProblemKey == key) propertyProblem = 0;
      const Rect r = value->rect;
      // When the values differ the field starts empty, so that no single thing's value poses as
      // the common one.
      textRequest = beginTextInput(&r, single ? first.text.c_str() : "", key.c_str(), 0, false);
      break;
    }
    case PropertyType::YesNo:
      // Differing values all become yes first; equal ones flip. So yes, no, yes turns into three
      // times yes, and the next click makes them all no.
      document.setProperty(selectedThingsWithKey(key), makeYesNoProperty(key, single ? !first.yes : true), kStepSet);
      break;
    case PropertyType::Link: {
      menuKey = key;
      // A target can be selected only if all values agree and a thing still stands on the linked
      // cell.
      const bool target = single && document.thingAt(first.linkRow, first.linkColumn);
      const MenuRow menu[3] = {{5103, 0, kMenuRowEnabled, tilemapText("Pick on Map")},
                               {5104, 0, uint16_t(target ? kMenuRowEnabled : 0), tilemapText("Select the Target")},
                               {5105, 0, kMenuRowEnabled, tilemapText("Clear")}};
      openMenu(menu, 3, value ? value->rect.left : sidePanelRect.left, value ? value->rect.bottom : sidePanelRect.top);
      break;
    }
    default:
      break;
  }
  refresh();
}

// Ids 5000 to 5003 are types, 5200 to 5399 offered keys, and 5100 to 5108 single commands. Other
// ids return false so that the caller can try them elsewhere.
bool TilemapView::onPropertyMenuCommand(unsigned id) {
  TilemapDocument& d = document;
  if (id >= 5000 && id <= 5003) {
    changePropertyType(menuKey, PropertyType(id - 5000), false);
    return true;
  }
  if (id >= 5200 && id <= 5399) {
    const size_t i = id - 5200;
    if (i < addMenuKeys.size()) {
      const std::string key = addMenuKeys[i];
      // The type is copied from the first thing on the map that has the key, of whatever kind;
      // Other, or no such thing, gives Text.
      PropertyType type = PropertyType::Text;
      for (const Thing& t : d.things) {
        if (const Property* p = t.findProperty(key)) {
          type = p->type == PropertyType::Other ? PropertyType::Text : p->type;
          break;
        }
      }
      // Only things lacking the key become targets, so values already present in the selection are
      // not overwritten.
      for (const CellPosition& c : d.selectedThings) {
        const ThingBody* t = d.thingAt(c.row, c.column);
        if (t && !t->findProperty(key)) propertyTargets.push_back(c);
      }
      addPropertyOfType(key, type);
      // Emptied afterwards because addPropertyOfType prefers these targets to the selection. A
      // link pick has taken its own copy in linkTargets by then.
      propertyTargets.clear();
    }
    refresh();
    return true;
  }
  if (id < 5100 || id > 5108) return false;
  // The answers to the question asked by changePropertyType. Either one resets pendingType to 255,
  // which means no change is waiting.
  if (id == 5106 || id == 5107) {
    if (id == 5106 && pendingType != 255) changePropertyType(menuKey, PropertyType(pendingType), true);
    pendingType = 255;
    refresh();
    return true;
  }
  const std::vector<CellPosition> holders = selectedThingsWithKey(menuKey);
  switch (id) {
    case 5100:
      for (const Element& e : elements) {
        if (e.group == 22 && e.command == 44 && size_t(e.tag) < propertyRowKeys.size() &&
            propertyRowKeys[size_t(e.tag)] == menuKey) {
          propertyEditMode = PropertyEditMode::RenamingKey;
          propertyEditKey = menuKey;
          propertyTargets = holders;
          const Rect r = e.rect;
          textRequest = beginTextInput(&r, menuKey.c_str(), tilemapText("Rename…"), 0, false);
          break;
        }
      }
      break;
    case 5101:
      // The first holder's value goes to the things without the key; other holders keep their own
      // values even where they differ.
      if (!holders.empty()) {
        const Property value = *d.thingAt(holders[0].row, holders[0].column)->findProperty(menuKey);
        std::vector<CellPosition> lacking;
        for (const CellPosition& c : d.selectedThings) {
          const ThingBody* t = d.thingAt(c.row, c.column);
          if (t && !t->findProperty(menuKey)) lacking.push_back(c);
        }
        d.setProperty(lacking, value, kStepAddProperty);
      }
      break;
    case 5102:
      d.removeProperty(holders, menuKey, kStepRemoveProperty);
      break;
    case 5103:
      // Set before beginLinkPick, which would otherwise fall back on the whole selection.
      linkTargets = holders;
      beginLinkPick(menuKey, kStepLink);
      break;
    case 5104:
      if (!holders.empty()) {
        const Property* p = d.thingAt(holders[0].row, holders[0].column)->findProperty(menuKey);
        if (p && p->type == PropertyType::Link && d.thingAt(p->linkRow, p->linkColumn)) {
          d.selectThing(p->linkRow, p->linkColumn, false);
        }
      }
      break;
    case 5105:
      // Clearing a link removes the property altogether, as Remove Property does, but records the
      // step as an unlink.
      d.removeProperty(holders, menuKey, kStepUnlink);
      break;
    case 5108:
      addMenuKeys.clear();
      startNamingKey();
      break;
    default:
      break;
  }
  refresh();
  return true;
}

// Ends the running input according to how: 2 drops the text, 0 reopens the field when a name is
// refused, and any other value leaves it closed. Returns false if no property edit was running.
bool TilemapView::onPropertyTextInput(const char* text, int how) {
  TilemapDocument& d = document;
  if (propertyEditMode == PropertyEditMode::Idle) return false;
  const std::string old = propertyEditKey;
  const std::vector<CellPosition> targets = propertyTargets;
  const PropertyEditMode mode = propertyEditMode;
  // Idle is the default outcome. Only a refused name sets the mode again below, and that is what
  // keeps propertyTargets alive at the end.
  propertyEditMode = PropertyEditMode::Idle;
  if (how == 2) {
    propertyProblem = 0;
    propertyTargets.clear();
    refresh();
    return true;
  }
  const std::string input = text ? text : "";
  if (mode == PropertyEditMode::EditingValue) {
    // The type is read from the first target that still has the key, and it decides whether the
    // text must pass as a number.
    const Property* current = nullptr;
    for (const CellPosition& c : targets) {
      const ThingBody* t = d.thingAt(c.row, c.column);
      if (t && (current = t->findProperty(old))) break;
    }
    if (current && current->type == PropertyType::Number) {
      std::string number;
      if (normalizeNumber(input, number)) {
        propertyProblem = 0;
        d.setProperty(targets, makeNumberProperty(old, number), kStepSet);
      } else if (!trimBlanks(input.c_str()).empty()) {
        // Reached only when something other than blanks was typed. Blank input that is no number
        // leaves the old values alone without a complaint.
        propertyProblem = kNotANumber;
        propertyProblemKey = old;
      }
    } else {
      propertyProblem = 0;
      d.setProperty(targets, makeTextProperty(old, input), kStepSet);
    }
  } else {
    const std::string fresh = trimBlanks(input.c_str());
    KeyProblem problem = checkPropertyKey(fresh, nullptr);
    // Renaming a key to itself must pass, although anyHas would find it on the targets and call it
    // taken. Typing "hp " for "hp" ends here too, because of the trimming.
    if (mode == PropertyEditMode::RenamingKey && fresh == old) {
      problem = KeyProblem::None;
    } else if (problem == KeyProblem::None && anyHas(d, targets, fresh)) {
      problem = KeyProblem::Taken;
    }
    if (mode == PropertyEditMode::NamingKey) {
      if (fresh.empty() && how == 1) {
        propertyProblem = 0;
      } else if (problem != KeyProblem::None) {
        propertyProblem = uint8_t(problem);
        propertyProblemKey.clear();
        // The typed text is kept in newKeyText, untrimmed, so the field can reopen with what the
        // user wrote.
        if (how == 0) {
          propertyEditMode = PropertyEditMode::NamingKey;
          propertyEditKey = old;
          newKeyText = input;
          propertyTargets = targets;
          pendingPropertyRequest = "\x01";
        }
      } else {
        propertyProblem = 0;
        propertyTargets = targets;
        addPropertyOfType(fresh, PropertyType::Text);
      }
    } else if (problem != KeyProblem::None) {
      propertyProblem = uint8_t(problem);
      propertyProblemKey = old;
      if (how == 0) {
        propertyEditMode = PropertyEditMode::RenamingKey;
        propertyEditKey = old;
        newKeyText = input;
        propertyTargets = targets;
        pendingPropertyRequest = std::string(1, '\x02') + old;
      }
    } else {
      propertyProblem = 0;
      // An unchanged name makes no edit and so records no step.
      if (fresh != old) d.renameProperty(targets, old, fresh);
    }
  }
  if (propertyEditMode == PropertyEditMode::Idle) propertyTargets.clear();
  refresh();
  relayout = 1;
  return true;
}

// Adds the key with a starting value: "0", no, or empty text. Uses propertyTargets if there are
// any, otherwise the whole selection.
void TilemapView::addPropertyOfType(const std::string& key, PropertyType type) {
  const std::vector<CellPosition> targets = propertyTargets.empty() ? document.selectedThings : propertyTargets;
  switch (type) {
    case PropertyType::Number:
      document.setProperty(targets, makeNumberProperty(key, "0"), kStepAddProperty);
      pendingPropertyRequest = key;
      break;
    case PropertyType::YesNo:
      document.setProperty(targets, makeYesNoProperty(key, false), kStepAddProperty);
      break;
    // A link has no starting value, so nothing is added until pickLinkTarget gets a cell;
    // cancelling leaves the things as they were.
    case PropertyType::Link:
      linkTargets = targets;
      beginLinkPick(key, kStepAddProperty);
      return;
    default:
      document.setProperty(targets, makeTextProperty(key, ""), kStepAddProperty);
      if (type == PropertyType::Text) pendingPropertyRequest = key;
      break;
  }
  refresh();
}

// Converts the key on all selected holders. If any value would be lost and confirmed is false, it
// asks first and changes nothing; the answer calls it again with confirmed true.
void TilemapView::changePropertyType(const std::string& key, PropertyType type, bool confirmed) {
  TilemapDocument& d = document;
  const std::vector<CellPosition> holders = selectedThingsWithKey(key);
  if (holders.empty()) return;
  if (type == PropertyType::Link) {
    bool allLinks = true;
    // findProperty is used without a null check here and below, which relies on
    // selectedThingsWithKey returning only cells whose thing has the key.
    for (const CellPosition& c : holders) allLinks = allLinks && d.thingAt(c.row, c.column)->findProperty(key)->type == PropertyType::Link;
    if (allLinks) return;
    linkTargets = holders;
    beginLinkPick(key, kStepChangeType);
    return;
  }
  // Results are gathered apart from the document, so one failed conversion can still stop the
  // whole change. out[i] belongs to holders[i].
  std::vector<Property> out;
  bool lost = false;
  for (const CellPosition& c : holders) {
    Property converted;
    if (!convertProperty(*d.thingAt(c.row, c.column)->findProperty(key), type, converted)) {
      converted = type == PropertyType::Number  ? makeNumberProperty(key, "0")
                  : type == PropertyType::YesNo ? makeYesNoProperty(key, false)
                                                : makeTextProperty(key, "");
      lost = true;
    }
    out.push_back(converted);
  }
  if (lost && !confirmed) {
    pendingType = uint8_t(type);
    menuKey = key;
    const L10nArg arg{"key", false, key.c_str(), 0};
    char question[200];
    l10n_format(question, sizeof question, tilemapText("Clear the value of “{key}”?"), &arg, 1);
    // The question itself is a row without the enabled flag, so it can be read but not chosen.
    const MenuRow rows[4] = {{0, 0, 0, question},
                             {0, 0, kMenuRowSeparator, ""},
                             {5106, 0, kMenuRowEnabled, tilemapText("Clear the Value")},
                             {5107, 0, kMenuRowEnabled, tilemapText("Keep It")}};
    float x = sidePanelRect.left, y = sidePanelRect.top;
    for (const Element& e : elements) {
      if (e.group == 22 && e.command == 45 && size_t(e.tag) < propertyRowKeys.size() &&
          propertyRowKeys[size_t(e.tag)] == key) {
        x = e.rect.left;
        y = e.rect.bottom;
      }
    }
    openMenu(rows, 4, x, y);
    refresh();
    return;
  }
  // Each holder may have a different value and setProperty takes one value per call, so the calls
  // are bracketed to make a single step.
  d.beginEdit();
  for (size_t i = 0; i < holders.size(); ++i) d.setProperty({holders[i]}, out[i], kStepChangeType);
  d.commitStep();
  refresh();
}

// Starts waiting for a cell. The targets are held in linkTargets, so selecting other things
// meanwhile doesn't change which ones get the link.
void TilemapView::beginLinkPick(const std::string& key, uint8_t stepKind) {
  if (linkTargets.empty()) linkTargets = document.selectedThings;
  linkPicking = true;
  linkKey = key;
  linkStepKind = stepKind;
  ++document.generation;
  refresh();
}

// A cell outside the map is ignored and picking goes on. The cell needn't hold a thing, so a link
// may point to an empty one.
void TilemapView::pickLinkTarget(int32_t row, int32_t column) {
  if (!document.inMap(row, column)) return;
  document.setProperty(linkTargets, makeLinkProperty(linkKey, row, column), linkStepKind);
  linkPicking = false;
  linkTargets.clear();
  ++document.generation;
  refresh();
}

// Emptying linkTargets matters: beginLinkPick uses the selection only when the list is empty, so
// leftovers would receive the next link.
void TilemapView::cancelLinkPick() {
  linkPicking = false;
  linkTargets.clear();
  ++document.generation;
  refresh();
}

}  // namespace klu::tilemap
