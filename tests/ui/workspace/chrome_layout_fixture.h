// A chrome whose layout a test builds from panes and splits, laid out and
// drawn on demand, with pointer and key events made at element centres.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>

#include "tests/ui/workspace/chrome_fixture.h"
#include "ui/workspace/pane_kinds.h"

namespace klu {

struct ChromeLayoutFixture : ChromeFixture {
  LayoutNode* pane(unsigned kind) { return chrome.layout.newPane(kind); }
  // The two sides come in braces so that their panes are made, and numbered, left to right on every compiler.
  struct Sides {
    LayoutNode* first;
    LayoutNode* second;
  };
  LayoutNode* h(double ratio, Sides s) { return chrome.layout.newSplit(0, ratio, s.first, s.second); }
  LayoutNode* v(double ratio, Sides s) { return chrome.layout.newSplit(1, ratio, s.first, s.second); }
  // Starts a fresh tree; panes made after it count ids from 1.
  void fresh() { chrome.layout.clear(); }
  void use(LayoutNode* root, float w, float hgt) {
    chrome.layout.root = root;
    chrome.layout.focused = 1;
    chrome.layoutChanged(false);
    chrome.resize(w, hgt);
    layOut();
    drain();
  }
  void layOut() {
    chrome.relayout = 1;
    chrome.refresh();
  }
  const PaneRecord& record(uint32_t id) { return chrome.panes[uint32_t(chrome.paneIndex(id))]; }
  const Element* element(const char* id) {
    int i = chrome.elements.indexOf(elementId(id));
    return i >= 0 ? &chrome.elements[uint32_t(i)] : nullptr;
  }
  KLUEvent event(int type, float x, float y, uint32_t modifiers = 0) {
    KLUEvent e{};
    e.type = type;
    e.x = x;
    e.y = y;
    e.modifiers = modifiers;
    e.clickCount = type == kEventPointerDown ? 1 : 0;
    return e;
  }
  bool send(int type, float x, float y, uint32_t modifiers = 0) {
    KLUEvent e = event(type, x, y, modifiers);
    bool taken = chrome.handleEvent(&e);
    chrome.refresh();
    return taken;
  }
  bool key(int code, uint32_t modifiers = 0, int character = 0, int type = kEventKeyDown) {
    KLUEvent e{};
    e.type = type;
    e.keyCode = code;
    e.character = character;
    e.modifiers = modifiers;
    bool taken = chrome.handleEvent(&e);
    chrome.refresh();
    return taken;
  }
  void typeText(const char* text) {
    for (const char* c = text; *c; ++c) key(kKeyCharacter, 0, *c);
  }
  // A press and release at the element's centre; false when there is no such element.
  bool click(const char* id, uint32_t modifiers = 0) {
    const Element* e = element(id);
    if (!e) return false;
    float x = (e->rect.left + e->rect.right) / 2, y = (e->rect.top + e->rect.bottom) / 2;
    send(kEventPointerDown, x, y, modifiers);
    send(kEventPointerUp, x, y, modifiers);
    return true;
  }
  bool commandPosted(const char* id) {
    ChromeEventOut e;
    bool seen = false;
    while (chrome.nextEvent(&e)) seen |= e.kind == KLU_CHROME_COMMAND && std::strcmp(e.text, id) == 0;
    return seen;
  }
};

}  // namespace klu
