// The layout document: every built-in layout written, read back equal and
// read by python3's json; and the reader's refusals, each leaving the layout
// as it was.
#include <gtest/gtest.h>

#include <string>

#include "support/arena.h"
#include "tests/support/outside_oracle.h"
#include "tests/ui/workspace/layout_text.h"
#include "ui/workspace/workspace_layouts.h"

namespace klu {
namespace {

// The built-in trees as the workspaces' table gives them, by device class then
// workspace; the portrait Debug layout's Code pane is made main by the rule
// that an editor pane is main whenever there is one.
const char* const kExpectedTrees[3][4] = {
    {"h(0.17; Files#4, h(0.6; Code#1*, v(0.52; Preview#3, Console#2)))",
     "h(0.17; Files#4, h(0.6; Sprite#1*, v(0.52; Preview#3, Code#2)))",
     "h(0.17; Files#4, h(0.6; SFX#1*, v(0.5; Sound Bank#3, Preview#2)))",
     "h(0.2; Outliner#5, h(0.62; v(0.72; Preview#1, Timeline#4), v(0.6; Inspector#3, Console#2)))"},
    {"h(0.2; Files#4, h(0.55; Code#1*, v(0.55; Preview#3, Help#2)))",
     "h(0.62; Sprite#1*, v(0.55; Preview#3, Files#2))",
     "h(0.22; Files#4, h(0.55; Sound Bank#1*, v(0.5; Preview#3, SFX#2)))",
     "h(0.34; Code#1*, h(0.55; v(0.8; Preview#2, Timeline#5), v(0.45; Outliner#4, Inspector#3)))"},
    {"v(0.6; Code#1*, h(0.55; Preview#4, h(0.5; Files#3, Help#2)))",
     "v(0.62; Sprite#1*, h(0.5; Preview#3, Files#2))",
     "v(0.6; Sound Bank#1*, h(0.5; SFX#3, Preview#2))",
     "v(0.6; v(0.6; Preview#1, Inspector#4), h(0.5; Outliner#3, Code#2*))"},
};

// python3 turns each layout document back into the table's notation; pane
// ids by kind id, with the titles of the pane kinds.
const char* const kNotationScript = R"py(
import json, sys
titles = {"files": "Files", "code": "Code", "preview": "Preview", "console": "Console",
          "sprite": "Sprite", "sfx": "SFX", "sound-bank": "Sound Bank", "outliner": "Outliner",
          "timeline": "Timeline", "inspector": "Inspector", "help": "Help"}
def node(n):
    if "split" in n:
        return "%s(%s; %s, %s)" % (n["split"], ("%g" % n["ratio"]), node(n["a"]), node(n["b"]))
    return "%s#%d%s" % (titles[n["pane"]], n["id"], "*" if n.get("main") else "")
for line in open(sys.argv[1]):
    d = json.loads(line)
    assert d["version"] == 1 and d["maximized"] == 0 and d["focused"] == 1, d
    print(node(d["root"]))
)py";

// The comparison is by text, so key order and spacing count too: keys come out sorted and without
// blanks, and "main" appears only on the pane that has the flag.
TEST(LayoutJson, TheDesktopCodeLayoutIsWrittenAsItsDocumentSays) {
  Layout l;
  // The layout is built without init(), so its allocator has to be set by hand first.
  l.allocator = defaultAllocator();
  buildDefaultLayout(0, 0, l);
  EXPECT_EQ(layoutText(l),
            "{\"focused\":1,\"maximized\":0,\"root\":{\"a\":{\"id\":4,\"pane\":\"files\"},\"b\":{\"a\":{\"id\":1,"
            "\"main\":true,\"pane\":\"code\",\"tab\":0,\"tabs\":[\"main\"]},\"b\":{\"a\":{\"id\":3,\"pane\":"
            "\"preview\"},\"b\":{\"id\":2,\"pane\":\"console\"},\"ratio\":0.52,\"split\":\"v\"},\"ratio\":0.6,"
            "\"split\":\"h\"},\"ratio\":0.17,\"split\":\"h\"},\"version\":1}");
}

// Each layout goes through two readers. The C++ one must give back the same text, and python3 must
// arrive at the table's notation, which catches a writer and reader that agree with each other on
// something that is not plain JSON.
TEST(LayoutJson, EveryBuiltInLayoutReadsBackEqualAndPythonReadsItAsItsTable) {
  std::string lines, expected;
  for (unsigned d = 0; d < 3; ++d)
    for (unsigned w = 0; w < 4; ++w) {
      SCOPED_TRACE(kExpectedTrees[d][w]);
      Layout built;
      built.allocator = defaultAllocator();
      // The arguments are workspace, then device class, the reverse of the table's indices.
      buildDefaultLayout(w, d, built);
      std::string text = layoutText(built);
      Layout read;
      read.init(nullptr);
      ASSERT_TRUE(readLayoutText(read, text));
      EXPECT_EQ(layoutText(read), text);
      // Built-in ids run from 1 without gaps, so the next free one is the pane count plus one:
      // four panes in the desktop Code layout give 5.
      EXPECT_EQ(read.nextId, uint32_t(read.paneCount() + 1));
      // The script parses line by line, so a document must stay on one line; the expected trees
      // are gathered in the same order.
      lines += text + "\n";
      expected += std::string(kExpectedTrees[d][w]) + "\n";
    }
  testing::TempDir dir;
  auto out = testing::runPython(dir, kNotationScript, {dir.write("layouts.jsonl", lines)});
  ASSERT_TRUE(out.has_value());
  EXPECT_EQ(*out, expected);
}

// The desktop Debug layout has no editor pane and so no main pane, while the portrait one holds
// Code as pane 2, which becomes main with no tab open.
TEST(LayoutJson, ThePortraitDebugLayoutGetsItsMainCodePaneWithoutATab) {
  Layout l;
  l.allocator = defaultAllocator();
  buildDefaultLayout(3, 2, l);
  LayoutPane* m = l.mainPane();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->id, 2u);
  EXPECT_EQ(m->tabCount, 0u);
  Layout debug;
  debug.allocator = defaultAllocator();
  buildDefaultLayout(3, 0, debug);
  EXPECT_EQ(debug.mainPane(), nullptr);
}

// One document and whether the reader accepts it; the description only labels a failure.
struct ReadCase {
  const char* what;
  const char* document;
  bool reads;
};

// A pane and a split to build documents from.
#define PANE(extra) "{\"id\":7,\"pane\":\"code\"" extra "}"
// These macros join adjacent string literals, so their arguments must be literals or other such
// macros, and the extra text given to PANE starts with its own comma.
#define DOC(root) "{\"version\":1,\"root\":" root "}"
// The split is fixed at h and 0.5. Passing PANE twice repeats id 7, which is how the repeated id
// case is made.
#define TWO(a, b) "{\"split\":\"h\",\"ratio\":0.5,\"a\":" a ",\"b\":" b "}"

TEST(LayoutJson, TheReaderRefusesWhatTheDocumentRulesRefuseAndKeepsTheLayout) {
  // Most rows sit beside a limit. Numbers count by value, so version 1.0 reads as 1. Ids are whole
  // numbers from 1 to 999999999. A ratio of 0 or 1 is refused, yet 0.01 is accepted. A tab index
  // must lie inside its list, except that 0 is allowed for an empty one.
  const ReadCase cases[] = {
      {"version 1.0", "{\"version\":1.0,\"root\":" PANE("") "}", true},
      {"version 2", "{\"version\":2,\"root\":" PANE("") "}", false},
      {"no version", "{\"root\":" PANE("") "}", false},
      {"root not an object", "{\"version\":1,\"root\":[]}", false},
      {"id 2.5", DOC("{\"id\":2.5,\"pane\":\"code\"}"), false},
      {"id 0", DOC("{\"id\":0,\"pane\":\"code\"}"), false},
      {"id 1e9", DOC("{\"id\":1e9,\"pane\":\"code\"}"), false},
      {"id just under 1e9", DOC("{\"id\":999999999,\"pane\":\"code\"}"), true},
      {"repeated id", DOC(TWO(PANE(""), PANE(""))), false},
      {"unknown kind", DOC("{\"id\":1,\"pane\":\"spreadsheet\"}"), false},
      {"ratio 0.01 clamps", DOC("{\"split\":\"v\",\"ratio\":0.01,\"a\":{\"id\":1,\"pane\":\"code\"},\"b\":{\"id\":2,\"pane\":\"files\"}}"), true},
      {"ratio 1", DOC("{\"split\":\"v\",\"ratio\":1,\"a\":{\"id\":1,\"pane\":\"code\"},\"b\":{\"id\":2,\"pane\":\"files\"}}"), false},
      {"ratio 0", DOC("{\"split\":\"v\",\"ratio\":0,\"a\":{\"id\":1,\"pane\":\"code\"},\"b\":{\"id\":2,\"pane\":\"files\"}}"), false},
      {"no ratio", DOC("{\"split\":\"v\",\"a\":{\"id\":1,\"pane\":\"code\"},\"b\":{\"id\":2,\"pane\":\"files\"}}"), false},
      {"split x", DOC("{\"split\":\"x\",\"ratio\":0.5,\"a\":{\"id\":1,\"pane\":\"code\"},\"b\":{\"id\":2,\"pane\":\"files\"}}"), false},
      {"split vv", DOC("{\"split\":\"vv\",\"ratio\":0.5,\"a\":{\"id\":1,\"pane\":\"code\"},\"b\":{\"id\":2,\"pane\":\"files\"}}"), false},
      {"split not a string", DOC("{\"split\":1,\"ratio\":0.5,\"a\":{\"id\":1,\"pane\":\"code\"},\"b\":{\"id\":2,\"pane\":\"files\"}}"), false},
      {"missing b", DOC("{\"split\":\"h\",\"ratio\":0.5,\"a\":{\"id\":1,\"pane\":\"code\"}}"), false},
      {"empty tabs, tab 0", DOC(PANE(",\"tabs\":[],\"tab\":0")), true},
      {"empty tabs, tab 1", DOC(PANE(",\"tabs\":[],\"tab\":1")), false},
      {"an empty tab", DOC(PANE(",\"tabs\":[\"a\",\"\"]")), false},
      {"a tab not a string", DOC(PANE(",\"tabs\":[\"a\",3]")), false},
      {"tab past the tabs", DOC(PANE(",\"tabs\":[\"a\"],\"tab\":1")), false},
      {"tab with a fraction", DOC(PANE(",\"tabs\":[\"a\",\"b\"],\"tab\":0.5")), false},
      {"negative tab", DOC(PANE(",\"tabs\":[\"a\"],\"tab\":-1")), false},
      {"tabs not an array", DOC(PANE(",\"tabs\":\"a\"")), false},
      {"tab without tabs is ignored", DOC(PANE(",\"tab\":5")), true},
      {"preview marked main", DOC(TWO("{\"id\":1,\"pane\":\"preview\",\"main\":true}", "{\"id\":2,\"pane\":\"code\"}")), true},
      {"two main panes", DOC(TWO("{\"id\":1,\"pane\":\"code\",\"main\":true}", "{\"id\":2,\"pane\":\"code\",\"main\":true}")), false},
      {"not JSON", "{\"version\":1,\"root\":", false},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.what);
    Layout l;
    l.allocator = defaultAllocator();
    // Starts from a built-in layout with several panes, so that a refusal which had already
    // changed part of the tree would show in the text.
    buildDefaultLayout(1, 0, l);
    std::string before = layoutText(l);
    EXPECT_EQ(readLayoutText(l, c.document), c.reads);
    // An accepted document replaces the layout, so only refusals are compared with the text from
    // before.
    if (!c.reads) {
      EXPECT_EQ(layoutText(l), before);
    }
  }
}

// A chain of splits `depth` deep, each with a pane beside it.
std::string nested(int depth, int* nextId) {
  // The innermost level is a lone Code pane, which takes the last id.
  if (depth == 0) return "{\"id\":" + std::to_string((*nextId)++) + ",\"pane\":\"code\"}";
  // The shared counter keeps ids distinct across levels: depth 2 gives Files 1, Files 2 and Code
  // 3.
  std::string side = "{\"id\":" + std::to_string((*nextId)++) + ",\"pane\":\"files\"}";
  return "{\"split\":\"h\",\"ratio\":0.5,\"a\":" + side + ",\"b\":" + nested(depth - 1, nextId) + "}";
}

TEST(LayoutJson, SixteenPanesReadButASeventeenthOrSeventeenSplitsDeepFail) {
  // A chain of n splits holds n + 1 panes, so 15 splits make the 16 that are allowed, while 16 and
  // 17 splits go past that.
  for (int splits : {15, 16, 17}) {
    SCOPED_TRACE(splits);
    int id = 1;
    std::string doc = "{\"version\":1,\"root\":" + nested(splits, &id) + "}";
    Layout l;
    l.init(nullptr);
    EXPECT_EQ(readLayoutText(l, doc), splits == 15);
  }
}

TEST(LayoutJson, FocusAndMaximizedFallBackWhenTheyNameNoPane) {
  Layout l;
  l.init(nullptr);
  // No pane has id 99, so focus falls back to the first pane, 5. Pane 7 exists and stays
  // maximized, the next id is one past the largest, and the only editor pane becomes main although
  // the document does not mark it.
  ASSERT_TRUE(readLayoutText(l, "{\"version\":1,\"focused\":99,\"maximized\":7,\"root\":" TWO("{\"id\":5,\"pane\":\"files\"}", "{\"id\":7,\"pane\":\"code\"}") "}"));
  EXPECT_EQ(l.focused, 5u);
  EXPECT_EQ(l.maximized, 7u);
  EXPECT_EQ(l.nextId, 8u);
  EXPECT_EQ(l.mainPane()->id, 7u);
  // Pane 3 exists here, but a lone pane cannot be maximized, so that field goes back to 0.
  ASSERT_TRUE(readLayoutText(l, "{\"version\":1,\"focused\":3,\"maximized\":3,\"root\":{\"id\":3,\"pane\":\"code\"}}"));
  EXPECT_EQ(l.focused, 3u);
  EXPECT_EQ(l.maximized, 0u);
}

TEST(LayoutJson, RatiosAreWrittenWithSixDigitsAndAnEmptyLockIsLeftOut) {
  Layout l;
  l.init(nullptr);
  // The split also turns the root from a pane into a split node, which gives it a ratio to write.
  uint32_t inspector = l.split(1, 0, 15);
  l.root->ratio = 0.41421356;
  std::string text = layoutText(l);
  // The comma in the searched text matters: it shows that the number ends after six digits, with
  // 0.41421356 rounded up in the last one.
  EXPECT_NE(text.find("\"ratio\":0.414214,"), std::string::npos) << text;
  EXPECT_EQ(text.find("lock"), std::string::npos);
  ASSERT_TRUE(l.setLock(inspector, "player"));
  text = layoutText(l);
  EXPECT_NE(text.find("\"lock\":\"player\""), std::string::npos) << text;
  Layout read;
  read.init(nullptr);
  ASSERT_TRUE(readLayoutText(read, text));
  EXPECT_STREQ(read.findPane(inspector)->lockText(), "player");
}

// An id of nine digits would lose its end if it were written with the six digits used for ratios.
// The tabs add escaped quotes and UTF-8 bytes outside ASCII.
TEST(LayoutJson, LargeIdsAndTabsWithQuotesReadBackAsWritten) {
  Layout l;
  l.init(nullptr);
  ASSERT_TRUE(readLayoutText(l, "{\"version\":1,\"root\":{\"id\":123456789,\"pane\":\"code\",\"tabs\":[\"a \\\"b\\\"\",\"\xc3\xa9t\xc3\xa9\"],\"tab\":1}}"));
  std::string text = layoutText(l);
  Layout again;
  again.init(nullptr);
  ASSERT_TRUE(readLayoutText(again, text)) << text;
  EXPECT_EQ(layoutText(again), text);
  // The next id follows the largest id, not the number of panes.
  EXPECT_EQ(again.nextId, 123456790u);
}

}  // namespace
}  // namespace klu
