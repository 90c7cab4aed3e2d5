// The help pages shipped with the program: every engine name has its page
// and symbol help finds it, every link leads somewhere, and every example
// in a page compiles and runs as a game.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "script/vm/engine_names_table.h"
#include "support/markdown/markdown.h"
#include "support/markdown/markdown_text.h"
#include "support/net_topic.h"
#include "tests/engine/runtime/game_test_support.h"
#include "tests/ui/help/help_store_fixture.h"
#include "ui/code/api_catalogue.h"
#include "ui/code/help_pages.h"
#include "ui/code/symbols/symbol_index.h"
#include "ui/help/doc_store.h"
#include "ui/help/store_readers.h"
#include "ui/home/whats_new_document.h"

namespace {

using klu::MarkdownBlock;
using klu::help::DocStore;

// The help folder the build puts beside the program: the pages of
// resources/help with those made from the shipped mechanics.
std::filesystem::path shippedHelpRoot() { return std::filesystem::path(KELTO_SHIPPED_HELP_DIR); }

void loadShippedHelp(DocStore& store) {
  const std::filesystem::path root = shippedHelpRoot();
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    help_test::put(store, std::filesystem::relative(entry.path(), root).generic_string(), text);
  }
}

DocStore& shippedStore() {
  static DocStore store;
  if (store.fileCount() == 0) loadShippedHelp(store);
  return store;
}

// The owner name symbol help is asked with for a member of each engine object.
const char* ownerOfScope(uint8_t scope) {
  using namespace kelto_script;
  static const std::map<uint8_t, const char*> owners = {
      {kScopeEntity, "Entity"},       {kScopeSound, "Sound"},         {kScopeMusic, "Music"},
      {kScopeMusicChannel, "MusicChannel"}, {kScopeCamera, "Camera"}, {kScopeText, "TextComponent"},
      {kScopeGridBody, "GridBody"},   {kScopeGridMap, "GridMap"},     {kScopeSpriteAnimation, "SpriteAnimation"},
      {kScopeTileHit, "TileHit"},     {kScopeRenderEffect, "RenderEffect"}, {kScopeKeyboard, "Keyboard"},
      {kScopeMouse, "Mouse"},         {kScopeTouches, "Touches"},     {kScopeGamepad, "Gamepads"},
      {kScopeButton, "Button"},       {kScopeFloatBuffer, "FloatBuffer"}, {kScopeIntBuffer, "IntBuffer"},
      {kScopeMesh, "Mesh"},           {kScopeTweens, "Tweens"},       {kScopeAnimations, "Animations"}};
  const auto found = owners.find(scope);
  return found == owners.end() ? "" : found->second;
}

// The sound and the music the examples name: a short silent WAV and a
// four-channel module of one empty pattern.
// A sheet of four 16-pixel frames: "flap" loops all four at 10 a second, "land" shows
// the last two once at 30 a second.
constexpr const char* kBirdSheet =
    R"({"gridSize":16,"animations":[{"name":"flap","fps":10,"tiles":[0,1,2,3]},)"
    R"({"name":"land","fps":30,"tiles":[2,3]}]})";

// A level of 4 rows by 8 columns of 16-pixel cells, for the pages on maps: a
// floor (tag 1) along the bottom row with spikes (tag 3) in it, and two things.
constexpr const char* kLevelTilemap = R"({"version": 1, "rows": 4, "columns": 8, "cell": [16, 16],
  "cells": [{"r": 3, "c": 0, "tag": 1, "tile": [0, 1]}, {"r": 3, "c": 1, "tag": 1, "tile": [0, 1]},
            {"r": 3, "c": 2, "tag": 1, "tile": [0, 1]}, {"r": 3, "c": 3, "tag": 3, "tile": [2, 1]},
            {"r": 3, "c": 4, "tag": 1, "tile": [0, 1]}, {"r": 3, "c": 5, "tag": 1, "tile": [0, 1]},
            {"r": 3, "c": 6, "tag": 1, "tile": [0, 1]}, {"r": 3, "c": 7, "tag": 1, "tile": [0, 1]}],
  "things": [{"name": "coin", "row": 2, "column": 5, "props": {"value": 10}},
             {"name": "door", "row": 2, "column": 7, "props": {"to": "cave", "locked": true}}]})";

std::string exampleWav() {
  const uint32_t frames = 441;
  std::string out = "RIFF";
  const auto put32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xff);
  };
  const auto put16 = [&](uint16_t v) {
    out += static_cast<char>(v & 0xff);
    out += static_cast<char>(v >> 8);
  };
  put32(36 + frames * 2);
  out += "WAVEfmt ";
  put32(16);
  put16(1);
  put16(1);
  put32(44100);
  put32(44100 * 2);
  put16(2);
  put16(16);
  out += "data";
  put32(frames * 2);
  out.append(frames * 2, '\0');
  return out;
}

std::string exampleModule() {
  std::string out(20 + 31 * 30, '\0');
  out += static_cast<char>(1);    // song length
  out += static_cast<char>(127);  // restart
  out.append(128, '\0');          // the order: pattern 0
  out += "M.K.";
  out.append(64 * 4 * 4, '\0');   // one pattern of 64 rows and 4 channels
  return out;
}

std::string withoutAnchor(const std::string& slug) { return slug.substr(0, slug.find('#')); }

TEST(HelpPages, EveryEngineNameHasAPageSymbolHelpFinds) {
  DocStore& store = shippedStore();
  for (const kelto_script::EngineName& row : kelto_script::kEngineNameRows) {
    const std::string name(row.name);
    SCOPED_TRACE(name);
    if (row.flags & kelto_script::kHidden) {
      // What the engine hands over without a name of its own.
      const std::string slug = name == "<button>" ? "reference/kelto/Button" : "reference/kelto/TileHit";
      EXPECT_NE(store.page(slug), nullptr);
      continue;
    }
    if (klu::help::isNetTopic(name)) {
      // Networking is left out of the help; its pages ship for when it is not.
      std::string path = "en/reference/kelto/" + name;
      for (char& c : path)
        if (c == '.') c = '/';
      path += ".md";
      EXPECT_NE(store.fileBytes(path), nullptr) << path;
      continue;
    }
    std::string doc;
    if (row.owner == kelto_script::kScopeGlobal) {
      doc = store.symbolDoc("", name);
      std::string slug = "reference/kelto/" + name;
      for (char& c : slug)
        if (c == '.') c = '/';
      EXPECT_EQ(doc, slug);
    } else {
      doc = store.symbolDoc(ownerOfScope(row.owner), name);
    }
    ASSERT_FALSE(doc.empty());
    const klu::help::HelpPage* page = store.page(withoutAnchor(doc));
    ASSERT_NE(page, nullptr) << doc;
    const bool documentsName = page->title.ends_with(std::string(".") + name) || page->title == name ||
                               doc.find('#') != std::string::npos || page->title.ends_with("." + name);
    EXPECT_TRUE(documentsName) << doc << " titled " << page->title;
  }
}

TEST(HelpPages, EveryMemberOfAnObjectHasAPageOfItsOwn) {
  DocStore& store = shippedStore();
  for (const kelto_script::EngineName& row : kelto_script::kEngineNameRows) {
    if (row.owner == kelto_script::kScopeGlobal) continue;
    SCOPED_TRACE(std::string(row.name));
    int found = 0;
    for (const klu::help::TocItem* item : store.allItems()) {
      const klu::help::HelpPage* page = store.page(item->slug);
      if (page && page->title.ends_with("." + std::string(row.name)) &&
          page->symbol.ends_with("." + std::string(row.name)))
        ++found;
    }
    EXPECT_GE(found, 1);
  }
}

TEST(HelpPages, TheContentsListEveryPageAndEveryLinkResolves) {
  DocStore& store = shippedStore();
  size_t pages = 0;
  for (const klu::help::TocItem* item : store.allItems()) {
    const klu::help::HelpPage* page = store.page(item->slug);
    ASSERT_NE(page, nullptr) << item->slug;
    ++pages;
    for (const std::string& link : page->links) {
      std::string slug, anchor;
      const int kind = store.resolveLink(item->slug, link, slug, anchor);
      EXPECT_NE(kind, klu::help::LinkNowhere) << item->slug << " links to " << link;
      if (kind != klu::help::LinkPage) continue;
      const klu::help::HelpPage* target = store.page(slug);
      ASSERT_NE(target, nullptr) << item->slug << " links to " << link;
      if (anchor.empty()) continue;
      bool hasAnchor = false;
      for (const MarkdownBlock& block : target->blocks) hasAnchor |= block.anchor == anchor;
      EXPECT_TRUE(hasAnchor) << item->slug << " links to " << link;
    }
  }
  EXPECT_GT(pages, 0u);
}

// The editor's fixed help addresses lead to headings that are there.
TEST(HelpPages, TheEditorsFixedAddressesResolve) {
  DocStore& store = shippedStore();
  for (const char* address :
       {"reference/kelto/Entity#entitytweenscancel", "reference/kelto/Entity#entityanimationscancel",
        "reference/kelto/GridMap", "reference/kelto/Mesh#component-properties",
        "reference/kelto/Shapes#rectwidth-height-fillnone-strokenone-stroke_width1-pivotnone",
        "reference/kelto/Shapes#trianglex1-y1-x2-y2-x3-y3-fillnone-strokenone-stroke_width1",
        "reference/kelto/Shapes#circleradius-fillnone-strokenone-stroke_width1-segments12",
        "reference/kelto/Shapes#linex1-y1-x2-y2-strokenone-width1",
        "reference/kelto/Shapes#polylinepoints-strokenone-width1-closedfalse-fillnone"}) {
    std::string slug, anchor;
    ASSERT_EQ(store.resolveLink("reference/kelto", std::string("/") + address, slug, anchor), klu::help::LinkPage)
        << address;
    const klu::help::HelpPage* page = store.page(slug);
    ASSERT_NE(page, nullptr) << address;
    if (anchor.empty()) continue;
    bool hasAnchor = false;
    for (const MarkdownBlock& block : page->blocks) hasAnchor |= block.anchor == anchor;
    EXPECT_TRUE(hasAnchor) << address;
  }
}

TEST(HelpPages, EveryExampleCompilesAndRunsAsAGame) {
  const std::filesystem::path root = shippedHelpRoot();
  const std::string wav = exampleWav();
  const std::string module = exampleModule();
  game_test::GameRun::Modules mechanics;
  const std::filesystem::path shipped = std::filesystem::path(KELTO_SOURCE_DIR) / "resources" / "mechanics";
  for (const auto& folder : std::filesystem::directory_iterator(shipped)) {
    const std::string id = folder.path().filename().string();
    std::ifstream in(folder.path() / (id + ".py"), std::ios::binary);
    mechanics[id] = std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  size_t examples = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".md") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string_view body;
    klu::markdownFrontMatter(text, "title", &body);
    const std::vector<MarkdownBlock> blocks = klu::parseMarkdown(body).blocks;
    for (size_t i = 0; i < blocks.size(); ++i) {
      const MarkdownBlock& block = blocks[i];
      if (block.kind != MarkdownBlock::Code || block.language != "python") continue;
      SCOPED_TRACE(entry.path().string() + ":\n" + block.code);
      ++examples;
      game_test::GameRun::Modules modules = {{"main", block.code}};
      // A mechanic's page calls the mechanic (and those it works with) as a
      // project that has added it does.
      if (entry.path().parent_path().filename() == "mechanics") modules.insert(mechanics.begin(), mechanics.end());
      game_test::GameRun run(modules, "", 0);
      ASSERT_TRUE(run.project) << run.compileError;
      run.platform.files["beep.wav"] = wav;
      run.platform.files["theme.mod"] = module;
      // One image with animations, "bird", for the pages on sprite animation.
      run.platform.images["bird"] = PlatformImage{64, 16, 0};
      run.platform.files["bird.meta.json"] = kBirdSheet;
      run.platform.files["level.tilemap"] = kLevelTilemap;
      // The pages on asset packs name the shipped Pixel Platformer's files.
      run.platform.images["pixel_platformer/tiles"] = PlatformImage{128, 64, 0};
      run.platform.files["pixel_platformer/theme.mod"] = module;
      run.platform.files["pixel_platformer/jump.wav"] = wav;
      run.start();
      std::string printed;
      for (int frame = 0; frame < 3; ++frame) {
        for (const std::string& line : run.takeTexts()) printed += line + "\n";
        if (frame < 2) run.frame();
      }
      EXPECT_FALSE(run.engine->runtimeFailed) << run.engine->runtimeFailure.message;
      // What an example prints, over its start and two frames, is the output block after it.
      std::string expected;
      for (size_t next = i + 1; next < blocks.size() && blocks[next].kind != MarkdownBlock::Heading; ++next) {
        if (blocks[next].kind != MarkdownBlock::Code) continue;
        if (blocks[next].language == "output") expected = blocks[next].code;
        break;
      }
      if (!expected.empty() && expected.back() != '\n') expected += '\n';
      EXPECT_EQ(printed, expected);
    }
  }
  EXPECT_GE(examples, kelto_script::kEngineNameCount);
}

// The code editor's parameter help and the MCP docs tools, reading the same
// store, find the page of every name they offer.
TEST(HelpPages, TheEditorAndTheDocsToolsFindEveryPage) {
  DocStore& store = shippedStore();
  klu::help::StoreHelpPages pages(store);
  const klu::code::HelpPages* before = klu::code::helpPages();
  klu::code::installHelpPages(&pages);
  for (const klu::code::ApiEntry& entry : klu::code::apiCatalogue()) {
    if (entry.docSource == "-") continue;
    SCOPED_TRACE(entry.module + "." + entry.api.name);
    klu::code::ApiDoc doc;
    ASSERT_TRUE(klu::code::findApiDoc(entry.module, entry.api.name, doc, true));
    ASSERT_FALSE(doc.doc.empty());
    std::string slug, anchor;
    ASSERT_EQ(store.resolveLink("", "/" + doc.doc, slug, anchor), klu::help::LinkPage) << doc.doc;
    ASSERT_NE(pages.page(slug), nullptr) << doc.doc;
  }
  klu::code::installHelpPages(before);

  klu::help::StoreDocPages docs(store);
  for (const klu::help::TocItem* item : store.allItems()) {
    klu::mcp::DocPage page;
    EXPECT_TRUE(docs.page(item->slug, &page)) << item->slug;
  }
  bool found = false;
  for (const klu::mcp::DocHit& hit : docs.search("spawn", 20)) found |= hit.slug == "reference/kelto/world/spawn";
  EXPECT_TRUE(found);
}

// What the language pages say Kelto Script leaves out does not compile.
TEST(HelpPages, WhatTheLanguagePagesLeaveOutDoesNotCompile) {
  const char* const leftOut[] = {
      "class Enemy:\n    pass\n",
      "def f():\n    try:\n        pass\n    except:\n        pass\n",
      "def f():\n    raise 1\n",
      "def f():\n    yield 1\n",
      "def f(x):\n    with x:\n        pass\n",
      "def f(*args):\n    pass\n",
      "def f(**kwargs):\n    pass\n",
      "def f():\n    x = 1\n    def g():\n        nonlocal x\n        x = 2\n",
  };
  for (const char* text : leftOut) {
    SCOPED_TRACE(text);
    game_test::GameRun run({{"main", text}});
    EXPECT_FALSE(run.project);
  }
  // Imports bring in the project's own scripts.
  game_test::GameRun run({{"main", "import helpers\ndef start():\n    print(helpers.double(2))\n"},
                          {"helpers", "def double(x):\n    return x * 2\n"}});
  ASSERT_TRUE(run.project) << run.compileError;
  run.start();
  run.frame();
  EXPECT_EQ(run.takeTexts(), std::vector<std::string>{"4"});
}

}  // namespace

namespace help_test {
namespace {

// Every help link of the built-in What's New entries, newer ones included,
// leads to a shipped page and heading, so the panel names it by its title.
TEST(HelpPages, WhatsNewLinksLeadToShippedPages) {
  DocStore& store = shippedStore();
  size_t links = 0;
  for (unsigned i = 0; i < klu::home::kWhatsNewPieceCount; ++i) {
    const std::string piece = klu::home::kWhatsNewPieces[i];
    const size_t help = piece.find("\"help\":[");
    if (help == std::string::npos) continue;
    const size_t end = piece.find(']', help);
    for (size_t at = piece.find('"', help + 8); at < end; at = piece.find('"', at + 1)) {
      const size_t close = piece.find('"', at + 1);
      const std::string link = piece.substr(at + 1, close - at - 1);
      at = close;
      ++links;
      std::string slug, anchor;
      ASSERT_EQ(store.resolveLink("", "/docs/" + link, slug, anchor), klu::help::LinkPage) << link;
      const klu::help::HelpPage* page = store.page(slug);
      ASSERT_NE(page, nullptr) << link;
      EXPECT_NE(page->title, slug) << link << " has no title of its own";
      if (anchor.empty()) continue;
      bool hasAnchor = false;
      for (const MarkdownBlock& block : page->blocks) hasAnchor |= block.anchor == anchor;
      EXPECT_TRUE(hasAnchor) << link;
    }
  }
  EXPECT_GE(links, 5u);
}

}  // namespace
}  // namespace help_test

namespace {

// The shipped contents mark every call with "()", as Jump to Symbol reads
// them: a function or method (a page with Parameters) is a call, a field or
// module is not. So world.spawn carries the call's badge, Entity.x the field's.
TEST(HelpPages, TheContentsMarkEveryCallAsJumpToSymbolReadsIt) {
  klu::help::StoreHelpPages pages(shippedStore());
  klu::code::installHelpPages(&pages);
  struct Expected {
    const char* name;
    klu::code::SymbolKind kind;
  };
  const Expected table[] = {
      {"world.spawn", klu::code::SymbolKind::Function},  {"draw.circle", klu::code::SymbolKind::Function},
      {"Entity.tween", klu::code::SymbolKind::Function}, {"random.randint", klu::code::SymbolKind::Function},
      {"Entity.x", klu::code::SymbolKind::Variable},     {"math.pi", klu::code::SymbolKind::Variable},
      {"world", klu::code::SymbolKind::Module},          {"Entity", klu::code::SymbolKind::Class},
  };
  const std::vector<klu::code::Symbol>& symbols = klu::code::apiSymbols();
  for (const Expected& e : table) {
    SCOPED_TRACE(e.name);
    const auto found = std::find_if(symbols.begin(), symbols.end(),
                                    [&](const klu::code::Symbol& s) { return s.qualifiedName() == e.name; });
    ASSERT_NE(found, symbols.end());
    EXPECT_EQ(int(found->kind), int(e.kind));
  }
  // Every member is a call exactly when its page gives its parameters.
  int calls = 0;
  for (const klu::code::Symbol& s : symbols) {
    if (s.kind != klu::code::SymbolKind::Function && s.kind != klu::code::SymbolKind::Variable) continue;
    const std::vector<klu::MarkdownBlock>* page = pages.page(s.helpPage);
    ASSERT_NE(page, nullptr) << s.helpPage;
    const bool parameters = std::any_of(page->begin(), page->end(), [](const klu::MarkdownBlock& b) {
      return b.kind == klu::MarkdownBlock::Heading && klu::markdownBlockText(b) == "Parameters\n";
    });
    EXPECT_EQ(parameters, s.kind == klu::code::SymbolKind::Function) << s.qualifiedName();
    calls += s.kind == klu::code::SymbolKind::Function;
  }
  EXPECT_GE(calls, 70);
  klu::code::installHelpPages(nullptr);
}

}  // namespace
