// The help store's files, language, page lookup and contents: path rules,
// language mapping, English fallback, the page cache and net topics.
#include "ui/help/doc_store.h"

#include <gtest/gtest.h>

#include "support/net_topic.h"
#include "support/text/search_fold.h"
#include "tests/ui/help/help_store_fixture.h"

namespace help_test {
namespace {

using klu::help::DocStore;

TEST(HelpDocStore, AddFileNormalisesOrIgnoresPaths) {
  struct Case { const char* path; const char* stored; };
  // Leading slashes go first, then one exact "Help/" prefix. "/Help/en/docs/a.md" loses both,
  // while "Help//v.md" keeps the slash that the prefix leaves at the front.
  const Case cases[] = {
      {"/Help/en/docs/a.md", "en/docs/a.md"},
      {"Help/en/x.md", "en/x.md"},
      {"//en/y.md", "en/y.md"},
      {"Help/Help/z.md", "Help/z.md"},  // only one prefix goes
      {"help/en/w.md", "help/en/w.md"},  // exact case only
      {"Help//v.md", "/v.md"},           // no "/" removed after the prefix
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    DocStore store;
    put(store, c.path, "x");
    EXPECT_EQ(store.fileCount(), 1u);
    EXPECT_EQ(bytesText(store.fileBytes(c.stored)), "x");
    // The generation starts at 1 and one stored file makes it 2, which tells those who hold
    // results from the store to renew them.
    EXPECT_EQ(store.generation(), 2);
  }
  // Either nothing is left of the path once it is trimmed, or one of its parts is __MACOSX, the
  // folder macOS adds to archives. Such a call must not count as a change.
  for (const char* ignored : {"", "Help/", "///", "/Help/", "__MACOSX/en/x.md", "Help/en/__MACOSX/x.md"}) {
    SCOPED_TRACE(ignored);
    DocStore store;
    put(store, ignored, "x");
    EXPECT_EQ(store.fileCount(), 0u);
    EXPECT_EQ(store.generation(), 1);
  }
}

TEST(HelpDocStore, NullBytesRemoveAndAlwaysMoveGeneration) {
  DocStore store;
  put(store, "en/a.md", "a");
  store.addFile("en/a.md", nullptr, 0);
  EXPECT_EQ(store.fileCount(), 0u);
  EXPECT_EQ(store.generation(), 3);
  // Removing a file that is not there still counts, unlike adding under an ignored path.
  store.addFile("en/absent.md", nullptr, 0);
  EXPECT_EQ(store.generation(), 4);
  put(store, "en/b.md", "b");
  put(store, "en/b.md", "c");
  EXPECT_EQ(bytesText(store.fileBytes("en/b.md")), "c");
  store.clear();
  EXPECT_EQ(store.fileCount(), 0u);
  // Two puts for the same path and the clear each add one: 4 becomes 7.
  EXPECT_EQ(store.generation(), 7);
}

TEST(HelpDocStore, LanguageCodesMapToHelpLanguages) {
  struct Case { const char* code; const char* language; };
  // Only the first two letters count, in either case, and the code must end or have a separator
  // after them. "english" and "frx" therefore do not match, and a language without help, such as
  // pt, gives English.
  const Case cases[] = {{"pt_BR", "en"}, {"FR-ca", "fr"}, {"zh_TW", "zh-Hans"}, {"zh", "zh-Hans"},
                        {"de", "de"},    {"ja-JP", "ja"}, {"ko_KR", "ko"},      {"es", "es"},
                        {"", "en"},      {"english", "en"}, {"e", "en"},        {"frx", "en"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(klu::help::helpLanguage(c.code), c.language);
  }
  EXPECT_EQ(klu::help::helpLanguage(nullptr), "en");

  DocStore store;
  store.setLanguage("fr_FR");
  EXPECT_EQ(store.language(), "fr");
  EXPECT_EQ(store.generation(), 2);
  // "FR" maps to the language already set, so the generation stays and cached pages need not be
  // renewed.
  store.setLanguage("FR");
  EXPECT_EQ(store.generation(), 2);
  store.setLanguage(nullptr);
  EXPECT_EQ(store.language(), "en");
  EXPECT_EQ(store.generation(), 3);
}

// The chosen language's folder is tried before the English one; a file in neither gives nullptr.
TEST(HelpDocStore, LocalizedFilesFallBackToEnglish) {
  DocStore store;
  put(store, "en/p.png", "en");
  put(store, "de/q.png", "de");
  store.setLanguage("de");
  EXPECT_EQ(bytesText(store.localizedFile("p.png")), "en");
  EXPECT_EQ(bytesText(store.localizedFile("q.png")), "de");
  EXPECT_EQ(store.localizedFile("r.png"), nullptr);
}

TEST(HelpDocStore, PagesComeFromTheLanguageElseEnglishAndAreCached) {
  DocStore store;
  put(store, "en/docs/a.md", "---\ntitle: First steps\nsymbol: kelto.world\n---\n# Intro\n\nHello.\n");
  put(store, "en/docs/b/index.md", "# B\n");
  put(store, "de/docs/b.md", "---\ntitle: Zweites\n---\nText.\n");
  store.setLanguage("de");
  const klu::help::HelpPage* a = store.page("docs/a");
  ASSERT_NE(a, nullptr);
  // The page says which language it was found in, not which was asked for: there is no German
  // docs/a.
  EXPECT_EQ(a->language, "en");
  EXPECT_EQ(a->title, "First steps");
  EXPECT_EQ(a->symbol, "kelto.world");
  EXPECT_EQ(a->slug, "docs/a");
  // A heading and a paragraph; the front matter is read for its title and symbol and makes no
  // block.
  ASSERT_EQ(a->blocks.size(), 2u);
  EXPECT_EQ(a->blocks[0].kind, klu::MarkdownBlock::Heading);
  // The anchor and the closing slash are dropped before the lookup, so all three spellings share
  // one cached page, as the equal pointers show.
  EXPECT_EQ(store.page("docs/a#intro"), a);
  EXPECT_EQ(store.page("docs/a/"), a);
  // English has this page as a folder's index.md and German as a plain file, and both answer to
  // the key docs/b.
  const klu::help::HelpPage* b = store.page("docs/b");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->language, "de");
  EXPECT_EQ(b->title, "Zweites");
  // The German page is cached under the same slug by now, so a change of language must not hand it
  // out again.
  store.setLanguage("en");
  const klu::help::HelpPage* english = store.page("docs/b");
  ASSERT_NE(english, nullptr);
  EXPECT_EQ(english->title, "b");  // from the folder's index.md, no front matter
  EXPECT_EQ(store.page(""), nullptr);
  EXPECT_EQ(store.page("#x"), nullptr);
  EXPECT_EQ(store.page("docs/missing"), nullptr);
}

// The body is not searched for a title, so the name comes from the slug. An empty file is still a
// page, only one without blocks, and must not be confused with a missing one.
TEST(HelpDocStore, TitlesFallBackToTheKeysLastPart) {
  DocStore store;
  put(store, "en/docs/getting-started.md", "Just text.\n");
  put(store, "en/top.md", "");
  ASSERT_NE(store.page("docs/getting-started"), nullptr);
  EXPECT_EQ(store.page("docs/getting-started")->title, "getting-started");
  ASSERT_NE(store.page("top"), nullptr);
  EXPECT_EQ(store.page("top")->title, "top");
  EXPECT_TRUE(store.page("top")->blocks.empty());
}

TEST(HelpDocStore, NetTopicsAndNetSectionsStayOutOfPages) {
  DocStore store;
  put(store, "en/docs/net.md", "Net.\n");
  // The net section goes with its content, while the beta one loses only its markers. The lines
  // left behind form one paragraph, hence a single bar at the end of the joined text.
  put(store, "en/docs/a.md", "Kept.\n<!-- flag:net -->\nNetworked.\n<!-- /flag -->\n<!-- flag:beta -->\nBeta.\n<!-- /flag -->\n");
  EXPECT_EQ(store.page("docs/net"), nullptr);
  const klu::help::HelpPage* a = store.page("docs/a");
  ASSERT_NE(a, nullptr);
  std::string text;
  for (const auto& block : a->blocks) text += klu::markdownPlainText(block.runs) + "|";
  EXPECT_EQ(text, "Kept. Beta.|");
}

TEST(HelpDocStore, NetTopicsAreWholePathParts) {
  // A part ends at a slash, a dot or a hash, and case does not matter. "docs/nets" and "net-less"
  // only begin with the word, so they remain ordinary topics.
  for (const char* net : {"Reference/Kelto/Net#send", "docs/net", "docs/a.net", "net", "net/x"})
    EXPECT_TRUE(klu::help::isNetTopic(net)) << net;
  for (const char* other : {"docs/networking", "internet", "docs/nets", "docs/a#net-less"})
    EXPECT_FALSE(klu::help::isNetTopic(other)) << other;
}

TEST(HelpDocStore, FoldingKeepsTheByteLength) {
  // The capitals C3 80, C3 89 and C3 8E become small by adding 20 hex to the second byte. The
  // multiplication sign C3 97 lies among them but is no letter; the same step would turn it into a
  // division sign.
  const std::string text = "\xC3\x80\xC3\x89\xC3\x8E \xC3\x97 AbZ";
  const std::string folded = klu::foldCaseForSearch(text);
  EXPECT_EQ(folded, "\xC3\xA0\xC3\xA9\xC3\xAE \xC3\x97 abz");
  // Equal length lets a position found in the folded text be used in the original.
  EXPECT_EQ(folded.size(), text.size());
  // The length of 5 is in bytes, three letters and the two of the accented one, which stays as it
  // was.
  EXPECT_EQ(klu::help::lowerAscii("AbC\xC3\x80", 5), "abc\xC3\x80");
}

TEST(HelpDocStore, PageFilesResolveBesidePagesThenAbsolute) {
  DocStore store;
  put(store, "en/docs/pic.png", "beside");
  put(store, "en/docs/tour/shot.png", "folder");
  put(store, "img/top.png", "top");
  put(store, "en/img/loc.png", "localised");
  // The anchor is dropped and the file is sought in the page's folder, en/docs.
  EXPECT_EQ(bytesText(store.pageFile("docs/a#x", "pic.png")), "beside");
  // There is no docs/shot.png, so the page's slug is also tried as a folder, which suits pages
  // kept as index.md.
  EXPECT_EQ(bytesText(store.pageFile("docs/tour", "shot.png")), "folder");
  // Nothing lies at docs/img/top.png, so the path is then taken from the top of the store. The
  // language folder counts as well, as loc.png shows.
  EXPECT_EQ(bytesText(store.pageFile("docs/a", "img/top.png")), "top");
  EXPECT_EQ(bytesText(store.pageFile("docs/a", "/img/top.png")), "top");
  EXPECT_EQ(bytesText(store.pageFile("docs/a", "/img/loc.png")), "localised");
  EXPECT_EQ(store.pageFile("docs/a", "https://example.com/pic.png"), nullptr);
  EXPECT_EQ(store.pageFile("docs/a", ""), nullptr);
}

// Slugs are relative to docs or reference. The listing has pages without a file, net topics, a
// section that ends up empty, a child under an absent parent and one page listed twice.
constexpr const char* kToc = R"json({
  "docs": [
    {"title": "Getting Started", "pages": [{"slug": "start"}, {"slug": "missing"}, {"slug": "net"}]},
    {"title": "Empty", "pages": [{"slug": "gone"}]}
  ],
  "reference": [
    {"title": "Kelto Modules", "items": [
      {"slug": "kelto/world", "title": "world", "children": [
        {"slug": "kelto/world/spawn", "title": "spawn()"}, {"slug": "kelto/net", "title": "net"}]},
      {"slug": "kelto/absent", "title": "absent", "children": [{"slug": "kelto/world/spawn", "title": "hidden"}]}
    ]},
    {"title": "My Own", "items": [{"slug": "kelto/world/spawn", "title": "again"}]}
  ]
})json";

void putContents(DocStore& store) {
  put(store, "help-toc.json", kToc);
  put(store, "en/docs/start.md", "---\ntitle: Start here\n---\nWelcome.\n");
  put(store, "en/docs/net.md", "Net.\n");
  put(store, "en/reference/kelto/world.md", "---\nsymbol: kelto.world\n---\n# world\n");
  put(store, "en/reference/kelto/world/spawn.md", "---\nsymbol: kelto.world.spawn\n---\n# spawn\n");
  put(store, "en/reference/kelto/net.md", "# net\n");
}

TEST(HelpContents, ListsOnlyExistingPagesInFileOrder) {
  DocStore store;
  putContents(store);
  // There are no French pages, so the titles and the pages come from English; only the category's
  // title is looked up in French.
  store.setLanguage("fr");
  const auto& contents = store.contents();
  // Of the four sections, Empty has no page left and is dropped altogether.
  ASSERT_EQ(contents.size(), 3u);
  EXPECT_FALSE(contents[0].reference);
  EXPECT_EQ(contents[0].title, klu::help::categoryTitle("fr", "Getting Started"));
  ASSERT_EQ(contents[0].items.size(), 1u);
  EXPECT_EQ(contents[0].items[0].title, "Start here");
  EXPECT_EQ(contents[0].items[0].slug, "docs/start");
  EXPECT_TRUE(contents[1].reference);
  // The absent entry takes its child with it, even though that child's page exists, so "hidden"
  // does not appear. The net child is left out too.
  ASSERT_EQ(contents[1].items.size(), 2u);
  EXPECT_EQ(contents[1].items[0].slug, "reference/kelto/world");
  EXPECT_FALSE(contents[1].items[0].child);
  EXPECT_EQ(contents[1].items[1].title, "spawn()");
  EXPECT_TRUE(contents[1].items[1].child);
  EXPECT_EQ(contents[2].title, "My Own");
  // 1 + 2 + 1: the spawn page counts once for each place that lists it.
  EXPECT_EQ(store.allItems().size(), 4u);
  EXPECT_EQ(&store.contents(), &contents);  // not rebuilt without a change
}

TEST(HelpContents, MissingOrBrokenContentsFileGivesNone) {
  for (const char* toc : {"", "{", "[1]", "{\"docs\": 3}", "{\"docs\": [{\"pages\": [{\"slug\": 4}]}]}"}) {
    SCOPED_TRACE(toc);
    DocStore store;
    put(store, "en/docs/start.md", "x");
    // The empty case means no contents file at all. The page stored above shows that pages by
    // themselves do not make contents.
    if (*toc) put(store, "help-toc.json", toc);
    EXPECT_TRUE(store.contents().empty());
  }
}

TEST(HelpContents, SymbolIndexMapsListedPagesLaterWinning) {
  DocStore store;
  putContents(store);
  store.rebuildSymbols();
  const auto& symbols = store.symbols();
  // Spawn is listed twice but has one symbol, and the start page has none, so two entries remain.
  ASSERT_EQ(symbols.size(), 2u);
  EXPECT_EQ(symbols.at("kelto.world"), "reference/kelto/world");
  EXPECT_EQ(symbols.at("kelto.world.spawn"), "reference/kelto/world/spawn");
  put(store, "en/reference/kelto/world/spawn.md", "# spawn\n");
  // The index is built only on request. After this rebuild the replaced page has no symbol, and
  // the old entry must not survive.
  store.rebuildSymbols();
  EXPECT_EQ(store.symbols().count("kelto.world.spawn"), 0u);
}

}  // namespace
}  // namespace help_test
