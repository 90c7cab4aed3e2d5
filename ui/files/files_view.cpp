/*
 * Shows the project's files as a scrolling list of collapsible sections and opens, selects or
 * offers a menu for the row a person acts on. Rows come from buildFilesTree; layout turns them
 * into elements whose tag is an index into `rows`, and drawing and input go back from element to
 * row through that tag. Rows and elements therefore have to be renewed together, which draw does
 * before it paints. Changes are noticed by comparing the session revision, the language generation
 * and the focus counter with the values last seen.
 */
#include "ui/files/files_view.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "project/session/session.h"
#include "support/fnv1a.h"
#include "support/l10n/l10n.h"
#include "ui/files/files_texts.h"
#include "ui/icons/icons.h"
#include "ui/paint/painter.h"
#include "ui/theme/theme_colours.h"
#include "ui/theme/ui_fonts.h"
#include "ui/view/hash_bytes.h"
#include "ui/view/text_measure.h"
#include "ui/workspace/chrome.h"

namespace klu {

using files::byTouch;
using files::tr;

namespace {



}  // namespace

const char* FilesView::title() { return tr("Files"); }

// Setting the session already shown does nothing, so the seen revision and the layout survive
// repeated calls.
void FilesView::setProject(game::Session* s) {
  if (s == session) return;
  session = s;
  seenRevision = 0;
  relayout = redraw = 1;
}

// Only compares and records nothing: catchUp takes over the revision and language, and draw takes
// over the focus counter, so this stays true until a frame is drawn.
bool FilesView::wantsFrame() {
  if (session && session->revision() != seenRevision) return true;
  if (uint32_t(l10n_generation()) != seenLanguage) return true;
  return focusContext && focusContext->fileCounter != seenFocus;
}

bool FilesView::catchUp() {
  bool moved = uint32_t(l10n_generation()) != seenLanguage || (session && session->revision() != seenRevision);
  if (!moved) return false;
  seenLanguage = uint32_t(l10n_generation());
  seenRevision = session ? session->revision() : 0;
  // Built aside and then moved in whole. Pointers from findRow and the tags of existing elements
  // refer to the old rows from here on, hence the relayout.
  FilesTree tree;
  buildFilesTree(session, collapsed, tree);
  rows = std::move(tree.rows);
  readMes = std::move(tree.readMes);
  relayout = redraw = 1;
  return true;
}

std::string FilesView::referencePath() const {
  if (focusContext && focusContext->file[0]) return focusContext->file;
  return selected;
}

const FilesRow* FilesView::findRow(const std::string& path) const {
  // Section headers keep their section key in the same field as paths, so the kind check stops a
  // header from being returned for a path of the same text. The pointer holds until the rows are
  // next rebuilt.
  for (const FilesRow& r : rows)
    if (r.kind == 0 && r.key == path) return &r;
  return nullptr;
}

const FilesRow* FilesView::findMechanicRow(const std::string& path) const {
  const FilesRow* r = findRow(path);
  return r && !r->mechanicId.empty() ? r : nullptr;
}

// Finds the element by the id layout gave it, so a file under a collapsed section has no element
// and gives null.
const Element* FilesView::rowElement(const std::string& path) const {
  int i = elements.indexOf(elementId(("files.row." + path).c_str()));
  return i < 0 ? nullptr : &elements[uint32_t(i)];
}

void FilesView::layout() {
  bool t = touch;
  float margin = byTouch(t, 6, 8), rowHeight = uiMetrics(t)[0];
  FontSpec sectionFont = makeFont(byTouch(t, 11, 13), 1);
  TextMetrics m = measureString(measure, sectionFont, "Ag");
  float headerHeight = std::max(rowHeight, byTouch(t, 8, 12) + m.ascent + m.descent);
  std::string reference = referencePath();
  float y = margin;
  int list = -1;
  char id[600];
  for (size_t i = 0; i < rows.size(); ++i) {
    const FilesRow& row = rows[i];
    if (row.kind == 1) {
      // The first header sits at the top margin, and later ones leave one margin below the
      // previous section. On desktop, if a section's last row ends at 100, the next header starts
      // at 106.
      float top = i == 0 ? margin : y + margin;
      bool open = std::find(collapsed.begin(), collapsed.end(), row.key) == collapsed.end();
      std::snprintf(id, sizeof id, "files.section.%s", row.key.c_str());
      int e = elements.add(-1, kRoleButton, id, row.label.c_str(), margin, top, width - margin, top + headerHeight,
                           kActionPress);
      // 24 is 8 and 16 together: bit 16 marks an open section and is what drawRows tests to pick
      // the icon.
      elements[e].flags |= open ? 24 : 8;
      elements[e].command = kFilesRoleSection;
      elements[e].tag = int32_t(i);
      elements[e].scrolls = 1;
      if (row.key == "mechanics") {
        float w = t ? 44 : headerHeight;
        int add = elements.add(-1, kRoleButton, "files.mechanics.add", tr("Add a Mechanic"), width - margin - w, top,
                               width - margin, top + headerHeight, kActionPress);
        elements[add].command = kFilesRoleAddMechanic;
        elements[add].tag = int32_t(i);
        elements[add].scrolls = 1;
        // The header gives up the width of the add button, so a press there reaches one element
        // and not both.
        elements[e].rect.right = width - margin - w;
      }
      y = top + headerHeight;
      std::snprintf(id, sizeof id, "files.list.%s", row.key.c_str());
      // The list starts with no height and grows as its rows are placed. Its tag of -1 makes
      // drawRows and onAction pass over it.
      list = elements.add(-1, 12, id, row.label.c_str(), margin, y, width - margin, y, 0);
      elements[list].scrolls = 1;
      elements[list].tag = -1;
      continue;
    }
    std::snprintf(id, sizeof id, "files.row.%s", row.key.c_str());
    // Read Me rows, and rows before the first header, have no parent list.
    int parent = row.readMe ? -1 : list;
    int e = elements.add(parent, 13, id, row.label.c_str(), margin, y, width - margin, y + rowHeight, kActionPress);
    elements[e].command = kFilesRoleFile;
    elements[e].tag = int32_t(i);
    elements[e].scrolls = 1;
    // The reference may lack the script ending: "player" also selects the row "player.py".
    if (!reference.empty() && (row.key == reference || row.key == reference + ".py"))
      elements[e].flags |= kElementSelected;
    y += rowHeight;
    if (parent >= 0) elements[parent].rect.bottom = y;
  }
  contentHeight = rows.empty() ? 0 : y + byTouch(t, 8, 12);
}

void FilesView::draw(double) {
  // Selection is written into the element flags by layout, so a newly followed file needs a
  // relayout and not just a repaint.
  if (focusContext && focusContext->fileCounter != seenFocus) {
    seenFocus = focusContext->fileCounter;
    relayout = 1;
  }
  // catchUp stands first so that it runs even when a relayout is already due; otherwise the
  // elements could be laid out from old rows.
  if (catchUp() || relayout) {
    relayout = 1;
    refresh();
  }
  // The rows layer is redrawn only when this key changes, so whatever drawRows depends on has to
  // be hashed here. The scroll position is left out because the layer follows the scroll.
  uint64_t key = hashValue(kFnv1aOffsetBasis, width);
  key = hashValue(key, height);
  key = hashValue(key, seenRevision);
  key = hashValue(key, seenLanguage);
  key = hashValue(key, stateKey(0));
  key = fnv1a64(referencePath(), key);
  key = hashValue(key, touch);
  key = hashValue(key, dark);
  for (const std::string& c : collapsed) key = fnv1a64(c, key);
  if (!session) key = hashValue(key, uint8_t(1));
  bool changed = false;
  CommandBuffer* list = layer(1, key, kLayerFollowsScroll, nullptr, &changed);
  if (changed) drawRows(list);

  CommandBuffer* top = frameLayer(2, 0, nullptr);
  if (height > 0 && contentHeight > height) {
    // The thumb's share of the pane equals the visible share of the content. With height 300 and
    // content 600 the length is 150; scrolled by 300, y is 152 and the thumb ends at 298, leaving
    // 2 at the bottom as at the top.
    float length = height * height / contentHeight;
    float y = 2 + (height - length) * scrollY / (contentHeight - height);
    uint32_t c = theme[kText];
    top->rect(width - 6, y, width - 2, y + length - 4, 2, (c & 0xFFFFFF00u) | ((c & 0xFF) / 4));
  }
  // The note hangs under the row being renamed, and is not drawn while that row has no element.
  if (!renameTarget.empty() && !renameNote.empty())
    if (const Element* e = rowElement(renameTarget)) {
      FontSpec detail = makeFont(byTouch(touch, 11, 13), 0);
      Painter p(top, theme, measure, touch);
      // Element rectangles are in content coordinates and this layer does not follow the scroll,
      // so the offset is taken off by hand.
      float y0 = e->rect.bottom - scrollY, y1 = y0 + byTouch(touch, 18, 24);
      top->rect(e->rect.left, y0, e->rect.right, y1, 8, theme[kRaised]);
      p.text(e->rect.left + 8, p.centredBaseline(detail, y0, y1), detail, 0, renameNote.c_str(), theme[kText]);
    }
}

void FilesView::drawRows(CommandBuffer* list) {
  Painter p(list, theme, measure, touch);
  if (!session || rows.empty()) {
    Rect none;
    p.messageCard(0, 0, width, height, 25, tr("No Files"),
                  session ? tr("This project has no files yet.") : tr("Open a project to see its files."), nullptr,
                  ElementState{}, &none, 0);
    return;
  }
  FontSpec sectionFont = makeFont(byTouch(touch, 11, 13), 1);
  FontSpec detailFont = makeFont(byTouch(touch, 11, 13), 0);
  FontSpec labelFont = uiFont(4, touch);
  for (const Element& e : elements) {
    // Skips the list containers and keeps the index within `rows`.
    if (e.tag < 0 || size_t(e.tag) >= rows.size()) continue;
    const FilesRow& row = rows[size_t(e.tag)];
    ElementState s = elementState(e);
    const Rect& r = e.rect;
    if (e.command == kFilesRoleSection) {
      if (s.hovered || s.pressed) list->rect(r.left, r.top, r.right, r.bottom, 8, theme[s.pressed ? kFillHover : kFill]);
      bool open = e.flags & 16;
      float side = byTouch(touch, 9, 11), cy = (r.top + r.bottom) / 2;
      drawIcon(list, open ? 31 : 32, r.left + 6 + side / 2, cy, side, theme[kTextSecondary]);
      p.stringFitted(r.left + 6 + side + 6, p.centredBaseline(sectionFont, r.top, r.bottom), sectionFont,
                     row.label.c_str(), r.right - 6, theme[kTextSecondary]);
      if (s.focused) p.focusRing(r.left, r.top, r.right, r.bottom, 8);
    } else if (e.command == kFilesRoleAddMechanic) {
      p.button(r.left, r.top, r.right, r.bottom, 4, "", 14, s, true);
    } else if (e.command == kFilesRoleFile) {
      s.selected = (e.flags & kElementSelected) != 0;
      p.iconRow(r.left, r.top, r.right, r.bottom, row.label.c_str(), row.icon, row.changed, s);
      if (row.detail.empty()) continue;
      float right = r.right - (row.changed ? byTouch(touch, 20, 26) : 8);
      float w = p.measureString(detailFont, row.detail.c_str()).width;
      float left = right - w - (row.placeholder ? fontSize(labelFont) + 4 : 0);
      float labelWidth = p.measureString(labelFont, row.label.c_str()).width;
      // The detail is dropped rather than drawn over the label. On desktop, with the row from 6 to
      // 300 and a detail 40 wide, left is 252: a label 200 wide needs 238 of the 246 available and
      // the detail shows, while one 210 wide needs 248 and it does not.
      if (left - r.left <= labelWidth + byTouch(touch, 30, 40) + 8) continue;
      p.text(right, p.centredBaseline(detailFont, r.top, r.bottom), detailFont, kDrawAlignRight, row.detail.c_str(),
             theme[s.selected ? kAccentInk : kTextSecondary]);
      if (row.placeholder)
        drawIcon(list, 10, right - w - 4 - fontSize(labelFont) / 2, (r.top + r.bottom) / 2, fontSize(labelFont),
                 theme[kTextSecondary]);
    }
  }
}

void FilesView::activateRow(const FilesRow& row) {
  // A Read Me is requested as a help page and leaves both the selection and the followed file as
  // they were.
  if (row.readMe) {
    postRequest(14, ("help.read-me:" + row.key).c_str(), "");
    return;
  }
  selected = row.key;
  if (focusContext) focusContext->setFile(row.key.c_str());
  postRequest(4, row.key.c_str(), "");
  relayout = redraw = 1;
}

bool FilesView::onAction(const Element& e, int action) {
  if (e.tag < 0 || size_t(e.tag) >= rows.size()) return false;
  const FilesRow& row = rows[size_t(e.tag)];
  switch (e.command) {
    case kFilesRoleSection: {
      auto it = std::find(collapsed.begin(), collapsed.end(), row.key);
      bool open = it == collapsed.end();
      // Action 8 asks for an open section and 16 for a closed one, so a section already in that
      // state is left alone. Other actions toggle it.
      if ((action == 8 && open) || (action == 16 && !open)) return true;
      if (open) collapsed.push_back(row.key);
      else collapsed.erase(it);
      // Files under a collapsed section have no rows, so the rows themselves must be rebuilt. With
      // 0 as the seen revision, any other session revision counts as new on the next frame.
      seenRevision = 0;
      relayout = redraw = 1;
      return true;
    }
    case kFilesRoleFile:
      activateRow(row);
      return true;
    case kFilesRoleAddMechanic:
      postRequest(13, "", "");
      return true;
    default:
      return false;
  }
}

bool FilesView::onInput(const KLUEvent* event) {
  // Shift+F10 opens the menu for the focused file row, just below it. The key is consumed even
  // when no file row has focus.
  if (event->type == kEventKeyDown && event->keyCode == kKeyF1 + 9 && (event->modifiers & kModShift)) {
    int i = focusId ? elements.indexOf(focusId) : -1;
    if (i < 0) return true;
    const Element& e = elements[uint32_t(i)];
    if (e.command == kFilesRoleFile && e.tag >= 0 && size_t(e.tag) < rows.size()) {
      Rect r = elements.screenRect(e, scrollY);
      openContextMenu(rows[size_t(e.tag)].key, r.left + 12, r.bottom);
    }
    return true;
  }
  if (event->type == kEventSecondaryPress || event->type == kEventLongPress) {
    // Touch gets 6 units of tolerance around an element, other pointers none.
    float slop = pointerKind == kPointerTouch ? 6 : 0;
    int i = elements.hitTest(event->x, event->y, scrollY, slop);
    if (i >= 0) {
      const Element& e = elements[uint32_t(i)];
      // Headers have no menu, but the press is consumed so that it does not open the one for empty
      // space.
      if (e.command == kFilesRoleSection) return true;
      if (e.command == kFilesRoleFile && e.tag >= 0 && size_t(e.tag) < rows.size()) {
        openContextMenu(rows[size_t(e.tag)].key, event->x, event->y);
        return true;
      }
    }
    if (!session) return false;
    // An empty path stands for the pane itself rather than a file.
    openContextMenu("", event->x, event->y);
    return true;
  }
  return View::onInput(event);
}

}  // namespace klu
