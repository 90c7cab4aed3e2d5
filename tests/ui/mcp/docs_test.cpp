// The docs tools through the JSON-RPC entry over fixture help pages and
// snippets: the rules text, search over help and snippets with its scores
// and limits, read_doc with front matter and languages, snippet in full and
// listed; every answer checked against its schema by python3.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "support/net_topic.h"
#include "support/text/search_fold.h"
#include "tests/ui/mcp/mcp_fixture.h"
#include "ui/mcp/doc_pages.h"

namespace mcp_test {
namespace {

// Help files by path; search finds pages whose folded title or text holds
// the folded query, in path order.
class FixturePages : public klu::mcp::DocPages {
 public:
  std::string lang = "en";
  // Keyed "<language>/<slug>.md", so one slug can hold several translations, while titles keeps a
  // single title per slug for all of them.
  std::map<std::string, std::vector<uint8_t>> files;
  std::map<std::string, std::string> titles;  // slug -> title

  void add(const std::string& slug, const std::string& title, const std::string& text, const std::string& in = "en") {
    files[in + "/" + slug + ".md"] = std::vector<uint8_t>(text.begin(), text.end());
    titles[slug] = title;
  }
  std::string language() const override { return lang; }
  bool page(const std::string& slug, klu::mcp::DocPage* out) override {
    // Net topics are turned away even when add() gave them a title, which is how docs/net ends up
    // as "no page" in read_doc.
    if (klu::help::isNetTopic(slug) || !titles.count(slug)) return false;
    out->title = titles[slug];
    // Falls back to "en" when the slug has no file in the current language, so the reported
    // language is that of the text found, not the one asked for.
    out->language = files.count(lang + "/" + slug + ".md") ? lang : "en";
    return true;
  }
  // The pointer leads into files; std::map keeps it valid while other entries are added, but not
  // once this entry is erased.
  const std::vector<uint8_t>* fileBytes(const std::string& path) override {
    const auto found = files.find(path);
    return found == files.end() ? nullptr : &found->second;
  }
  std::vector<klu::mcp::DocHit> search(const std::string& query, size_t limit) override {
    std::vector<klu::mcp::DocHit> hits;
    for (const auto& [slug, title] : titles) {
      if (hits.size() >= limit) break;
      // Search reads the English text whatever lang says. A slug without one gets an empty entry
      // here and can match by title alone.
      const std::vector<uint8_t>& bytes = files["en/" + slug + ".md"];
      // Both sides are folded, so "TILEMAP collision" finds "Tilemap collision in short."; the
      // query must occur as one unbroken phrase. The hit's line quotes it with the caller's own
      // capitals.
      const std::string text = klu::foldCaseForSearch(title + " " + std::string(bytes.begin(), bytes.end()));
      if (text.find(klu::foldCaseForSearch(query)) != std::string::npos) hits.push_back({slug, title, "…" + query + "…"});
    }
    return hits;
  }
};

klu::mcp::Snippet snippet(const std::string& id, const std::string& title, const std::string& subject,
                          std::map<std::string, std::string> files) {
  return klu::mcp::Snippet{id, title, subject, "A " + title + ".", std::move(files)};
}

// The server keeps a pointer to the pages member, so a harness has to stay where it was built; a
// copy's server would still point at the first one's pages.
struct DocsHarness {
  McpHarness h;
  FixturePages pages;
  DocsHarness() {
    h.put("main.py", "");
    h.server->docs = &pages;
    pages.add("reference/kelto/world/spawn", "world.spawn", "---\ntitle: world.spawn\n---\nMakes an entity.\n");
    pages.add("docs/tilemaps", "Tilemaps", "Tilemap collision in short.\n");
    // Second language for the same slug. docs/only-english gets no French text, which leaves it to
    // test the fallback.
    pages.add("docs/tilemaps", "Tilemaps", "Les tuiles.\n", "fr");
    pages.add("docs/only-english", "Only English", "No front matter here.\n");
    pages.add("docs/net", "Net", "Networking tilemap.\n");
    // The English README links spawn twice (with an anchor, with a trailing slash), a net topic
    // and tilemaps, so "shows" must come out as two slugs. The French one links tilemaps alone,
    // which tells the two apart in the answers.
    h.server->snippets.push_back(snippet(
        "jump", "Jumping hero", "movement",
        {{"main.py", "def update():\n    hero.jump()\n"}, {"enemy.py", "def walk():\n    pass\n"},
         {"README.md", "Uses [spawn](/reference/kelto/world/spawn#args) and [again](/reference/kelto/world/spawn/) "
                       "and [net](/docs/net) and [tiles](/docs/tilemaps)."},
         {"README.fr.md", "Voir [tuiles](/docs/tilemaps)."},
         {"settings.keltoproj", "{}"}, {"hero.png", "png"}}));
    // Holds "jump" only in a source comment, so it matches the query but must rank below the
    // snippet with the word in its title.
    h.server->snippets.push_back(snippet("coins", "Coin pickup", "items",
                                         {{"main.py", "# jumping coins\n"}, {"README.md", "Collect."}}));
    h.server->snippets.push_back(snippet("tiles", "Tile walls", "movement", {{"main.py", "tilemap collision\n"}}));
  }
};

TEST(McpDocs, ToolsAnswerFromThePagesAndSnippets) {
  DocsHarness d;
  McpHarness& h = d.h;
  const ToolAnswer rules = h.call("rules", "");
  // rfind with position 0 can match only at the very start, so this is a prefix test that leaves
  // the rest of the rules text free to change.
  EXPECT_EQ(rules.result.rfind(R"({"rules":"Kelto Script is Python without classes)", 0), 0u);
  EXPECT_EQ(h.call("rules", R"({"any":1})", false).result, rules.result);

  EXPECT_EQ(h.call("search", R"({"query":"jump"})").result,
            R"({"results":[{"kind":"snippet","id":"jump","title":"Jumping hero","line":"A Jumping hero.","subject":"movement",)"
            R"("shows":["reference/kelto/world/spawn","docs/tilemaps"]},)"
            R"({"kind":"snippet","id":"coins","title":"Coin pickup","line":"A Coin pickup.","subject":"items","shows":[]}]})");
  // The manual page comes before the snippet. docs/net has "tilemap" without "collision" and stays
  // out.
  EXPECT_EQ(h.call("search", R"({"query":"TILEMAP collision"})").result,
            R"({"results":[{"kind":"manual","slug":"docs/tilemaps","title":"Tilemaps","line":"…TILEMAP collision…"},)"
            R"({"kind":"snippet","id":"tiles","title":"Tile walls","line":"A Tile walls.","subject":"movement","shows":[]}]})");
  // The matching page lies under docs/, so asking for reference pages drops it, and the snippet
  // goes too.
  EXPECT_EQ(h.call("search", R"({"query":"tilemap collision","kind":"reference"})").result, R"({"results":[]})");
  EXPECT_EQ(h.call("search", R"({"query":"walls","subject":"items"})").result, R"({"results":[]})");
  // An unknown kind or a blank query gives an empty list; only a missing query is refused.
  EXPECT_EQ(h.call("search", R"({"query":"jump","kind":"page"})", false).result, R"({"results":[]})");
  EXPECT_EQ(h.call("search", R"({"query":"   "})").result, R"({"results":[]})");
  EXPECT_EQ(h.call("search", "{}", false).result,
            R"({"refused":"query: the words to look for","fix":"search {\"query\":\"tilemap collision\"}"})");

  // The leading slash and "#args" are dropped from the slug and the front matter from the text.
  // "snippets" is the way back: jump's README links this page.
  EXPECT_EQ(h.call("read_doc", R"({"slug":"/reference/kelto/world/spawn#args"})").result,
            R"({"slug":"reference/kelto/world/spawn","title":"world.spawn","language":"en","text":"Makes an entity.\n",)"
            R"("snippets":["jump"]})");
  EXPECT_EQ(h.call("read_doc", R"({"slug":"docs/only-english"})").result,
            R"({"slug":"docs/only-english","title":"Only English","language":"en","text":"No front matter here.\n","snippets":[]})");
  EXPECT_EQ(h.call("read_doc", R"({"slug":"docs/net"})").result,
            R"X({"refused":"no page docs/net","fix":"search gives the slugs (\"reference/kelto/world/spawn\")"})X");
  // From here on the pages and the snippet's explanation are expected in French where there is a
  // French text.
  d.pages.lang = "fr";
  EXPECT_EQ(h.call("read_doc", R"({"slug":"docs/tilemaps"})").result,
            R"({"slug":"docs/tilemaps","title":"Tilemaps","language":"fr","text":"Les tuiles.\n","snippets":["jump"]})");
  EXPECT_NE(h.call("read_doc", R"({"slug":"docs/only-english"})").result.find(R"("language":"en")"), std::string::npos);

  // main.py leads although enemy.py sorts before it, and the other script follows under a marker
  // line with its name. The png is listed as an asset; settings.keltoproj shows up in neither
  // place.
  EXPECT_EQ(h.call("snippet", R"({"id":"jump"})").result,
            R"({"id":"jump","title":"Jumping hero","line":"A Jumping hero.","subject":"movement",)"
            R"("source":"def update():\n    hero.jump()\n\n# ---- enemy.py\ndef walk():\n    pass\n",)"
            R"("explanation":"Voir [tuiles](/docs/tilemaps).","assets":["hero.png"],"shows":["docs/tilemaps"]})");
  EXPECT_EQ(h.call("snippet", R"({"subject":"movement"})").result,
            R"({"count":2,"snippets":[{"id":"jump","title":"Jumping hero","line":"A Jumping hero.","subject":"movement"},)"
            R"({"id":"tiles","title":"Tile walls","line":"A Tile walls.","subject":"movement"}]})");
  // An unknown subject is an empty list, while an unknown id is a refusal.
  EXPECT_EQ(h.call("snippet", R"({"subject":"none"})").result, R"({"count":0,"snippets":[]})");
  EXPECT_EQ(h.call("snippet", R"({"id":"fly"})").result, R"({"refused":"no snippet fly","fix":"snippet {} lists them"})");
  h.server->docs = nullptr;
  EXPECT_EQ(h.call("read_doc", R"({"slug":"docs/tilemaps"})").isError, true);
  // Runs last so that the exchanges hold the calls made above; an empty string means the checker
  // had no complaint.
  EXPECT_EQ(checkWithPython(h.exchanges, h.send(R"({"jsonrpc":"2.0","id":0,"method":"tools/list"})")), "");
}

TEST(McpDocs, SnippetScoresAndLimits) {
  McpHarness h;
  h.put("main.py", "");
  // Eleven titles hold the word (3 each), three only their source (1 each).
  for (int i = 0; i < 14; ++i) {
    // The three weaker matches go in first, so a plain insertion order would put s0 at the top and
    // fail the test.
    const bool inTitle = i >= 3;
    h.server->snippets.push_back(snippet("s" + std::to_string(i), inTitle ? "Bounce " + std::to_string(i) : "Other",
                                         "x", {{"main.py", "bounce()\n"}}));
  }
  const ToolAnswer a = h.call("search", R"({"query":"bounce"})");
  // s3 to s13 score the same, and the first one added leads.
  EXPECT_EQ(a.result.rfind(R"({"results":[{"kind":"snippet","id":"s3",)", 0), 0u) << a.result;
  size_t count = 0;
  for (size_t at = a.result.find("\"kind\":\"snippet\""); at != std::string::npos; at = a.result.find("\"kind\":\"snippet\"", at + 1))
    ++count;
  EXPECT_EQ(count, 10u);
  EXPECT_EQ(a.result.find("\"id\":\"s0\""), std::string::npos) << "lower scores come after the first ten";
  // A snippet must hold all the words: "bounce" alone would match, "missing" rules it out.
  EXPECT_EQ(h.call("search", R"({"query":"bounce missing"})").result, R"({"results":[]})");
}

TEST(McpDocs, DocLinksKeepHelpPagesOnceWithoutNetTopics) {
  // a and b both shorten to reference/x and count once. c has no page name, d lies outside the
  // help, e is a net topic once ".md" is gone, and f lacks its closing parenthesis.
  EXPECT_EQ(klu::mcp::docLinks("[a](/reference/x#y) [b](/reference/x/) [c](/docs/) [d](/elsewhere/z) [e](/docs/net.md) [f](/docs/y"),
            (std::vector<std::string>{"reference/x"}));
}

}  // namespace
}  // namespace mcp_test
