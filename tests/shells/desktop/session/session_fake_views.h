// Editor views for the project session's tests: each pane's document held
// as the views would hold it (a code text, a picture's bytes and metadata,
// a tilemap text), with a generation that moves on each edit.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "shells/desktop/session/session_documents.h"

namespace klshell::test {

struct FakeDocument {
  std::string text;            // code or tilemap text
  std::vector<uint8_t> bytes;  // a picture
  std::string meta;
  std::string module;
  uint32_t generation = 0;
  bool editing = false;
  int loads = 0;
};

class FakeViews : public DocumentViews {
 public:
  std::vector<PaneInfo> paneRecords;
  std::map<int, std::string> tabs;
  std::map<KLUView*, FakeDocument> docs;
  // Texts (a tilemap's, a font's description) the editors cannot read.
  std::vector<std::string> unreadable;

  // A pane of the view kind with a view of its own.
  KLUView* addPane(int paneId, int viewKind, const std::string& tab, bool focused = false) {
    KLUView* view = reinterpret_cast<KLUView*>(&slots_[paneId]);
    PaneInfo pane;
    pane.index = int(paneRecords.size());
    pane.paneId = paneId;
    pane.viewKind = viewKind;
    pane.focused = focused;
    pane.shown = true;
    pane.view = view;
    paneRecords.push_back(pane);
    tabs[paneId] = tab;
    return view;
  }
  // The person types: the view's text changes and its generation moves.
  void type(KLUView* view, const std::string& text) {
    docs[view].text = text;
    ++docs[view].generation;
  }

  bool listPanes(std::vector<PaneInfo>& out) override {
    out = paneRecords;
    return true;
  }
  bool listTabs(std::map<int, std::string>& out) override {
    out = tabs;
    return true;
  }
  uint32_t generation(KLUView* view) override { return docs[view].generation; }
  bool editing(KLUView* view) override { return docs[view].editing; }
  std::string codeText(KLUView* view) override { return docs[view].text; }
  void setCodeText(KLUView* view, const std::string& text) override {
    docs[view].text = text;
    ++docs[view].loads;
  }
  void setCodeModule(KLUView* view, const std::string& module) override { docs[view].module = module; }
  bool loadSprite(KLUView* view, const std::vector<uint8_t>& bytes, const std::string& meta) override {
    docs[view].bytes = bytes;
    docs[view].meta = meta;
    ++docs[view].loads;
    return true;
  }
  std::vector<uint8_t> spritePng(KLUView* view) override { return docs[view].bytes; }
  std::string spriteMeta(KLUView* view) override { return docs[view].meta; }
  bool loadTilemap(KLUView* view, const std::string& text) override {
    docs[view].text = text;
    ++docs[view].loads;
    return reads(text);
  }
  bool loadFont(KLUView* view, const std::string& json, const std::vector<uint8_t>& atlas, const std::vector<uint8_t>&,
                const std::string&) override {
    docs[view].text = json;
    docs[view].bytes = atlas;
    ++docs[view].loads;
    return reads(json);
  }
  std::string fontJson(KLUView* view) override { return docs[view].text; }
  std::vector<uint8_t> fontAtlasPng(KLUView* view) override { return docs[view].bytes; }
  std::string tilemapText(KLUView* view) override { return docs[view].text; }
  void setSoundBank(KLUView* view, KLUSoundBank* bank) override {
    banks[view] = bank;
    ++docs[view].loads;
  }
  void openAudio(KLUView* view, const std::string& name, const std::vector<uint8_t>& bytes) override {
    docs[view].text = name;
    docs[view].bytes = bytes;
    ++docs[view].loads;
  }
  std::map<KLUView*, KLUSoundBank*> banks;

 private:
  bool reads(const std::string& text) const {
    for (const std::string& u : unreadable)
      if (u == text) return false;
    return true;
  }
  std::map<int, int> slots_;
};

}  // namespace klshell::test
