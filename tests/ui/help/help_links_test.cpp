// Symbol help and link resolution over a small reference: owners from the
// owner table and from the symbol index, headings naming a member, and
// relative, absolute, outside and net links.
#include <gtest/gtest.h>

#include "tests/ui/help/help_store_fixture.h"
#include "ui/help/doc_store.h"

namespace help_test {
namespace {

using klu::help::DocStore;

// Slug, contents title and front matter symbol differ on purpose for some of these pages, so a
// lookup that reads the wrong one gives a wrong path. Changing a heading or symbol here changes
// the paths and anchors both tables below expect.
void putReference(DocStore& store) {
  put(store, "help-toc.json", R"json({"reference": [{"title": "Kelto Modules", "items": [
    {"slug": "kelto", "title": "kelto"},
    {"slug": "kelto/world", "title": "world", "children": [{"slug": "kelto/world/spawn", "title": "spawn()"}]},
    {"slug": "kelto/entity", "title": "Entity"},
    {"slug": "kelto/input/keyboard", "title": "keyboard"},
    {"slug": "kelto/sound", "title": "Sound"}]}],
    "docs": [{"title": "Getting Started", "pages": [{"slug": "getting-started"}, {"slug": "first-game"}]}]})json");
  put(store, "en/reference/kelto.md", "---\nsymbol: kelto\n---\n# kelto\n");
  put(store, "en/reference/kelto/world.md", "---\nsymbol: kelto.world\n---\n# world\n");
  put(store, "en/reference/kelto/world/spawn.md", "---\nsymbol: kelto.world.spawn\n---\n# spawn\n");
  // Anchors come from the heading text with punctuation dropped and spaces turned into hyphens:
  // "tween(target, seconds)" becomes "tweentarget-seconds". One heading may name several members,
  // so both x and y belong to "x-y".
  put(store, "en/reference/kelto/entity.md",
      "---\nsymbol: kelto.Entity\n---\n# Entity\n\n## Moving\n\n## tween(target, seconds)\n\n## x, y\n");
  put(store, "en/reference/kelto/input/keyboard.md",
      "---\nsymbol: kelto.input.keyboard\n---\n# keyboard\n\n## pressed(key)\n");
  // The slug ends in "sound" but the symbol in "play_sound", so finding this page by
  // "play_sound()" shows that the symbol is used and not the file path.
  put(store, "en/reference/kelto/sound.md", "---\nsymbol: kelto.play_sound\n---\n# play_sound\n");
  put(store, "en/docs/getting-started.md", "# Getting started\n");
  put(store, "en/docs/first-game.md", "# First game\n\n## Run\n");
  // This page is absent from the contents, yet "../reference" from "docs/a/b" must reach it: a
  // link needs the page's file, not a contents entry.
  put(store, "en/docs/reference.md", "# Reference in the guide\n");
}

TEST(HelpSymbolDoc, FindsMembersModulesAndHeadings) {
  DocStore store;
  putReference(store);
  struct Case { const char* owner; const char* name; const char* path; };
  // Call brackets on the name are ignored. A known owner without the member falls back to the
  // owner's page, but an empty owner has no such fallback, so "nothing" gives "". Net names are
  // refused before the fallback: World.net would otherwise end at the world page, as World.destroy
  // does.
  const Case cases[] = {
      {"World", "spawn()", "reference/kelto/world/spawn"},
      {"World", "spawn", "reference/kelto/world/spawn"},
      {"World", "destroy", "reference/kelto/world"},  // no heading names it
      {"", "play_sound()", "reference/kelto/sound"},
      {"", "world", "reference/kelto/world"},
      {"", "nothing", ""},
      {"Tweens", "tween", "reference/kelto/entity#tweentarget-seconds"},
      {"Entity", "y", "reference/kelto/entity#x-y"},    // by the index key "kelto.Entity"
      {"entity", "x", ""},                              // the key's own case is kept
      {"WORLD", "spawn", "reference/kelto/world/spawn"},  // "kelto." + the lower-cased owner
      {"Keyboard", "pressed", "reference/kelto/input/keyboard#pressedkey"},
      {"keyboard", "pressed", "reference/kelto/input/keyboard#pressedkey"},  // key ends with ".keyboard"
      {"Gamepads", "count", ""},  // the module has no page
      {"Unknown", "x", ""},
      {"World", "", ""},
      {"Net", "send", ""},
      {"World", "net", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.owner) + "." + c.name);
    EXPECT_EQ(store.symbolDoc(c.owner, c.name), c.path);
  }
  // With neither contents nor pages loaded, the lookup must give an empty path instead of one
  // built from the names.
  DocStore empty;
  EXPECT_EQ(empty.symbolDoc("World", "spawn"), "");
}

TEST(HelpSymbolDoc, IdentifierWordsAreRunsOfWordBytes) {
  // The dot is no word byte, so 1.5 splits into "1" and "5", while the underscore keeps "x_y"
  // whole.
  EXPECT_EQ(klu::help::identifierWords("tween(target, 1.5) -> x_y"),
            (std::vector<std::string>{"tween", "target", "1", "5", "x_y"}));
  EXPECT_TRUE(klu::help::identifierWords("(), -").empty());
}

// One link and what resolveLink must give for it. Kind 0 leads nowhere in the help, 1 is a page
// slug and 2 an outside address, kept whole in slug with its "#b" part. Kind 1 does not promise
// that the page exists, as "missing" shows.
struct LinkCase {
  const char* current;
  const char* target;
  int kind;
  const char* slug;
  const char* anchor;
};

TEST(HelpLinks, ResolvesPagesAnchorsAndOutsideAddresses) {
  DocStore store;
  putReference(store);
  // A relative target is tried first with the current page as a folder, then beside that page.
  // "../reference" from "docs/a/b" first means "docs/a/reference", which has no page, then
  // "docs/reference", which has one. Absolute targets drop language prefixes, page extensions and
  // closing slashes, and a bare "reference" means "reference/kelto".
  const LinkCase cases[] = {
      {"docs/getting-started", "first-game.md#run", 1, "docs/first-game", "run"},
      {"docs/getting-started", "./first-game/", 1, "docs/first-game", ""},
      {"docs/a/b", "../reference", 1, "docs/reference", ""},
      {"docs/a/b", "../../missing", 1, "missing", ""},  // the last candidate, a missing page
      {"docs/x", "/fr/reference", 1, "reference/kelto", ""},
      {"docs/x", "/en/fr/reference/kelto/world.mdx", 1, "reference/kelto/world", ""},
      {"docs/x", "/reference/kelto/world/", 1, "reference/kelto/world", ""},
      {"docs/a#top", "#setup", 1, "docs/a", "setup"},
      {"", "#setup", 0, "", "setup"},
      {"docs/net", "#x", 0, "docs/net", "x"},
      {"docs/x", "https://example.com/a#b", 2, "https://example.com/a#b", ""},
      {"docs/x", "mailto:someone@example.com", 2, "mailto:someone@example.com", ""},
      {"docs/x", "", 0, "", ""},
      {"docs/x", "/", 1, "", ""},
      {"docs/x", "net", 0, "", ""},
      {"docs/getting-started", "../net/guide", 0, "", ""},
  };
  for (const LinkCase& c : cases) {
    SCOPED_TRACE(std::string(c.current) + " -> " + c.target);
    // No case expects "stale", so both outputs must be written on every path, also when the link
    // leads nowhere.
    std::string slug = "stale", anchor = "stale";
    EXPECT_EQ(store.resolveLink(c.current, c.target, slug, anchor), c.kind);
    EXPECT_EQ(slug, c.slug);
    EXPECT_EQ(anchor, c.anchor);
  }
}

TEST(HelpLinks, NetCandidateEndsTheSearchBeforeALaterPage) {
  DocStore store;
  put(store, "en/docs/guide.md", "x");
  // The first candidate "docs/net/guide" is a net topic even though "docs/guide" exists.
  std::string slug, anchor;
  // The slug comes back empty, so a refused candidate's path is not left in it. A bare "#x" on a
  // net page differs: the table above keeps "docs/net" there.
  EXPECT_EQ(store.resolveLink("docs/net", "guide", slug, anchor), 0);
  EXPECT_EQ(slug, "");
  // From "docs/x" the first candidate "docs/x/guide" is no net topic and has no page, so the
  // search goes on to "docs/guide".
  EXPECT_EQ(store.resolveLink("docs/x", "guide", slug, anchor), 1);
  EXPECT_EQ(slug, "docs/guide");
}

}  // namespace
}  // namespace help_test
