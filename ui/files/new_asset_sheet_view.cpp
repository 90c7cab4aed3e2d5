// The New Asset sheet's rows: the kinds with their descriptions, the Name
// field with the reason Create is off under it, and Create and Cancel.
#include <cstdio>

#include "project/assets/asset_kinds.h"
#include "project/session/session.h"
#include "support/fnv1a.h"
#include "support/l10n/l10n.h"
#include "ui/files/files_texts.h"
#include "ui/files/new_asset_sheet.h"
#include "ui/paint/painter.h"
#include "ui/theme/theme_colours.h"
#include "ui/theme/ui_fonts.h"
#include "ui/view/hash_bytes.h"
#include "ui/view/text_measure.h"

namespace klu {

using files::byTouch;
using files::tr;

namespace {


}  // namespace

void NewAssetSheet::layout() {
  if (session && session->revision() != seenRevision) validate();
  bool t = touch;
  float margin = byTouch(t, 16, 20), row = byTouch(t, 40, 52), control = uiMetrics(t)[11];
  FontSpec titleFont = uiFont(2, t);
  TextMetrics m = measureString(measure, titleFont, "Ag");
  float y = margin + m.ascent + m.descent + 12;
  char id[48];
  for (unsigned k = 0; k < kAssetKindCount; ++k) {
    std::snprintf(id, sizeof id, "new-asset.kind.%s", assetKinds[k].id);
    int e = elements.add(-1, kRoleButton, id, tr(assetKindLabel(k)), margin, y, width - margin, y + row, kActionPress);
    elements.setText(e, tr(assetKindDescription(k)));
    elements[e].command = kNewAssetKind;
    elements[e].tag = int32_t(k);
    elements[e].flags |= kElementToggle | (int32_t(k) == request.kind ? uint32_t(kElementChecked) : 0u);
    y += row + 4;
  }
  y += 8;
  int name = elements.add(-1, kRoleTextField, "new-asset.name", tr("Name"), margin, y, width - margin, y + control,
                          kActionPress);
  elements.setText(name, request.name.c_str());
  elements[name].command = kNewAssetName;
  if (activeField == 0) elements[name].flags |= 0x20;
  y += control + 28;
  y = layoutKindRows(y, margin, width - margin);
  FontSpec buttonFont = uiStrongFont(t);
  float createW = measureString(measure, buttonFont, tr("Create")).width + 32;
  float cancelW = measureString(measure, buttonFont, tr("Cancel")).width + 32;
  int create = elements.add(-1, kRoleButton, "new-asset.create", tr("Create"), width - margin - createW, y,
                            width - margin, y + control, kActionPress);
  elements[create].command = kNewAssetCreate;
  if (!nameMessage.empty()) elements[create].flags |= kElementDisabled;
  float cancelRight = width - margin - createW - 8;
  int cancel = elements.add(-1, kRoleButton, "new-asset.cancel", tr("Cancel"), cancelRight - cancelW, y, cancelRight,
                            y + control, kActionPress);
  elements[cancel].command = kNewAssetCancel;
  contentHeight = y + control + margin;
}

void NewAssetSheet::draw(double) {
  if (relayout || (session && session->revision() != seenRevision)) {
    relayout = 1;
    refresh();
  }
  uint64_t key = hashValue(kFnv1aOffsetBasis, width);
  key = hashValue(key, height);
  key = hashValue(key, request.kind);
  key = hashValue(key, request.width);
  key = hashValue(key, request.height);
  key = hashValue(key, request.background);
  key = fnv1a64(request.palette, key);
  key = hashValue(key, request.cellSize);
  key = hashValue(key, request.columns);
  key = hashValue(key, request.rows);
  key = fnv1a64(request.tileset, key);
  key = hashValue(key, request.generateTileset);
  key = hashValue(key, tilesetsGeneration);
  key = hashValue(key, fontFromFile);
  key = fnv1a64(fontFileName, key);
  key = fnv1a64(request.name, key);
  key = fnv1a64(nameMessage, key);
  key = fnv1a64(errorText, key);
  key = hashValue(key, activeField);
  key = hashValue(key, stateKey(0));
  key = hashValue(key, dark);
  key = hashValue(key, touch);
  bool changed = false;
  CommandBuffer* list = layer(1, key, kLayerFollowsScroll, nullptr, &changed);
  if (!changed) return;
  Painter p(list, theme, measure, touch);
  float margin = byTouch(touch, 16, 20);
  FontSpec titleFont = uiFont(2, touch), small = uiFont(5, touch), label = uiFont(4, touch);
  TextMetrics tm = p.measureString(titleFont, "Ag");
  p.text(margin, margin + tm.ascent, titleFont, 0, title(), theme[kText]);
  for (const Element& e : elements) {
    ElementState s = elementState(e);
    const Rect& r = e.rect;
    switch (e.command) {
      case kNewAssetKind: {
        bool on = e.flags & kElementChecked;
        s.selected = on;
        if (on) {
          p.controlFill(r.left, r.top, r.right, r.bottom, 8, true, s);
        } else {
          if (s.hovered || s.pressed) list->rect(r.left, r.top, r.right, r.bottom, 8, theme[kFill]);
          list->rectMarked(r.left, r.top, r.right, r.bottom, 8, theme[kSeparator]);
          if (s.focused) p.focusRing(r.left, r.top, r.right, r.bottom, 8);
        }
        float middle = (r.top + r.bottom) / 2;
        p.text(r.left + 12, p.centredBaseline(label, r.top, middle + 3), label, 0, elements.text(e.label),
               theme[on ? kAccentInk : kText]);
        p.text(r.left + 12, p.centredBaseline(small, middle - 1, r.bottom), small, 0, elements.text(e.valueText),
               theme[kTextSecondary]);
        break;
      }
      case kNewAssetName: {
        s.selected = activeField == 0;
        // The reason shows once there is a name to judge; a failed Create's error always.
        const char* error = !errorText.empty()                        ? errorText.c_str()
                            : (nameTyped || !request.name.empty()) ? nameMessage.c_str()
                                                                   : "";
        p.textField(r.left, r.top, r.right, activeField == 0 ? "" : request.name.c_str(), tr("Name"), error, s);
        break;
      }
      case kNewAssetCreate:
        s.disabled = (e.flags & kElementDisabled) != 0;
        p.button(r.left, r.top, r.right, r.bottom, 0, tr("Create"), 0, s, false);
        break;
      case kNewAssetCancel:
        p.button(r.left, r.top, r.right, r.bottom, 1, tr("Cancel"), 0, s, false);
        break;
      default:
        break;
    }
  }
  drawKindRows(list);
}

bool NewAssetSheet::onAction(const Element& e, int) {
  switch (e.command) {
    case kNewAssetKind:
      setKind(e.tag);
      return true;
    case kNewAssetName: {
      activeField = 0;
      Rect r = elements.screenRect(e, scrollY);
      beginTextInput(&r, request.name.c_str(), tr("Name"), 0, true);
      relayout = redraw = 1;
      return true;
    }
    case kNewAssetCreate:
      create();
      relayout = redraw = 1;
      return true;
    case kNewAssetCancel:
      requests.push_back({2, ""});
      return true;
    default:
      return onRowAction(e);
  }
}

void NewAssetSheet::pasteText(const char* text, unsigned length) {
  if (activeField != 0) return;
  setName(std::string(text ? text : "", text ? length : 0));
}

void NewAssetSheet::onTextInput(const char* text, int how) {
  if (how != 2 && activeField == 0) setName(text ? text : "");
  if (how != 2 && activeField >= 1) takeNumber(activeField, text);
  activeField = -1;
  relayout = redraw = 1;
}

}  // namespace klu
