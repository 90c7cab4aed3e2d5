// The code editor's and the MCP docs tools' view of the help store: pages,
// languages, files, ranked search with snippets, symbol references and the
// generation they refresh by.
#include "ui/help/store_readers.h"

#include <gtest/gtest.h>

#include "tests/ui/help/help_store_fixture.h"

namespace help_test {
namespace {

using klu::help::DocStore;

// The pages differ on purpose: tilemaps exists in English and French, world in English alone, and
// net is a stored file that the readers refuse as a page.
void putPages(DocStore& store) {
  put(store, "help-toc.json", R"json({"docs": [{"title": "Getting Started", "pages": [{"slug": "tilemaps"}]}],
    "reference": [{"title": "Kelto Modules", "items": [{"slug": "kelto/world", "title": "world"}]}]})json");
  put(store, "en/docs/tilemaps.md", "---\ntitle: Tilemaps\n---\nTilemap collision in short.\n");
  put(store, "fr/docs/tilemaps.md", "---\ntitle: Tuiles\n---\nLes tuiles.\n");
  put(store, "en/reference/kelto/world.md", "---\nsymbol: kelto.world\n---\n# world\n\n## spawn(kind)\n");
  put(store, "en/docs/net.md", "Net.\n");
}

// The reader is made before the language is set and still follows it, so it looks at the store on
// each call. In French, tilemaps comes from the French file, while world falls back to English and
// says so in its language.
TEST(HelpStoreReaders, DocsToolsReadPagesFilesAndSearch) {
  DocStore store;
  putPages(store);
  klu::help::StoreDocPages docs(store);
  store.setLanguage("fr");
  EXPECT_EQ(docs.language(), "fr");
  klu::mcp::DocPage page;
  ASSERT_TRUE(docs.page("docs/tilemaps", &page));
  EXPECT_EQ(page.title, "Tuiles");
  EXPECT_EQ(page.language, "fr");
  ASSERT_TRUE(docs.page("reference/kelto/world", &page));
  EXPECT_EQ(page.language, "en");
  EXPECT_FALSE(docs.page("docs/net", &page));
  EXPECT_FALSE(docs.page("docs/missing", &page));
  // Refusing net as a page doesn't hide the file: its bytes can still be read by path.
  EXPECT_EQ(bytesText(docs.fileBytes("en/docs/net.md")), "Net.\n");
  // "collision" stands in the English page alone, so the language goes back before the search.
  store.setLanguage("en");
  const auto hits = docs.search("collision", 40);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].slug, "docs/tilemaps");
  EXPECT_EQ(hits[0].title, "Tilemaps");
  EXPECT_EQ(hits[0].line, "Tilemap collision in short.");
}

TEST(HelpStoreReaders, CodeEditorReadsBlocksSymbolsAndGeneration) {
  DocStore store;
  putPages(store);
  const klu::help::StoreHelpPages pages(store);
  const klu::code::HelpPages& reader = pages;
  ASSERT_NE(reader.page("docs/tilemaps"), nullptr);
  EXPECT_EQ(reader.page("docs/tilemaps")->size(), 1u);
  EXPECT_EQ(reader.page("docs/net"), nullptr);
  // The class name finds kelto.world without regard to case. The anchor comes from the heading
  // "spawn(kind)" with its brackets dropped: spawnkind.
  EXPECT_EQ(reader.symbolDoc("World", "spawn"), "reference/kelto/world#spawnkind");
  const int before = reader.generation();
  put(store, "en/docs/more.md", "x");
  // Adding one file raises the generation by exactly one.
  EXPECT_EQ(reader.generation(), before + 1);
}

TEST(HelpStoreReaders, SharedStoreBecomesTheEditorsHelp) {
  klu::help::installSharedHelpPages();
  const klu::code::HelpPages* installed = klu::code::helpPages();
  ASSERT_NE(installed, nullptr);
  EXPECT_EQ(installed->generation(), DocStore::shared().generation());
  // A second install must keep the same reader, as callers may hold the pointer.
  klu::help::installSharedHelpPages();
  EXPECT_EQ(klu::code::helpPages(), installed);
  // The installed reader is global, so it is taken out again for the tests that follow.
  klu::code::installHelpPages(nullptr);
}

}  // namespace
}  // namespace help_test
