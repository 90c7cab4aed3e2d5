// Markdown: the inline reader's runs and links, the block reader's blocks,
// front matter, flag sections, slugs and line helpers, and texts made to
// defeat the reader (unclosed openers by the thousand, deep nesting).
#include "support/markdown/markdown.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/markdown/markdown_text.h"

namespace {

using klu::MarkdownBlock;
using klu::MarkdownDocument;
using klu::MarkdownRun;

// A run as "[flags]text": b bold, i italic, c code, s strike, @n link n.
std::string describe(const std::vector<MarkdownRun>& runs) {
  std::string out;
  for (const MarkdownRun& run : runs) {
    out += "[";
    if (run.style & MarkdownRun::Bold) out += "b";
    if (run.style & MarkdownRun::Italic) out += "i";
    if (run.style & MarkdownRun::Code) out += "c";
    if (run.style & MarkdownRun::Strike) out += "s";
    if (run.link >= 0) out += "@" + std::to_string(run.link);
    out += "]" + run.text;
  }
  return out;
}

// Each call starts from an empty document, so link numbers in the result begin at 0 and index the
// targets copied into `links` when the caller passes it.
std::string inlineRuns(std::string_view text, std::vector<std::string>* links = nullptr) {
  MarkdownDocument document;
  std::vector<MarkdownRun> runs;
  klu::parseMarkdownRuns(document, text, runs);
  if (links) *links = document.links;
  return describe(runs);
}

const char* kindName(uint8_t kind) {
  static const char* names[] = {"heading", "paragraph", "item", "code",
                                "table",   "rule",      "quote", "image"};
  // The table is indexed by the kind's number, so its order must match the values of the block
  // kinds; a number past 7 gives "?" instead of a read beyond the array.
  return kind < 8 ? names[kind] : "?";
}

// A block as "kind/level: content", one per line.
std::string describe(const MarkdownDocument& document) {
  std::string out;
  for (const MarkdownBlock& b : document.blocks) {
    out += kindName(b.kind);
    out += "/" + std::to_string(b.level);
    if (b.kind == MarkdownBlock::ListItem && b.ordered) out += "#" + std::to_string(b.number);
    out += ": ";
    switch (b.kind) {
      case MarkdownBlock::Code: out += "(" + b.language + ")" + b.code; break;
      case MarkdownBlock::Image: out += b.alt + " -> " + b.image; break;
      case MarkdownBlock::Table:
        // One digit per column comes before the rows: ":-:" prints 1, "--:" prints 2, and both
        // "---" and ":--" print 0.
        for (uint8_t a : b.columnAlign) out += std::to_string(a);
        for (const auto& row : b.rows) {
          out += " |";
          // Every cell ends in "|", so an empty one still shows: a two-column row holding only 4
          // prints as " |[]4||".
          for (const auto& cell : row) out += describe(cell) + "|";
        }
        break;
      case MarkdownBlock::Heading: out += describe(b.runs) + " #" + b.anchor; break;
      default: out += describe(b.runs); break;
    }
    out += "\n";
  }
  return out;
}

std::string blocks(std::string_view text) { return describe(klu::parseMarkdown(text)); }

}  // namespace

TEST(MarkdownInline, ReadsStylesCodeSpansAndEscapes) {
  struct Case {
    const char* text;
    const char* runs;
  };
  // Whether a marker counts depends on its neighbours. In "*a **" the first closing star follows a
  // space and cannot close, so the last one does and "a *" is italic. Underscores inside a word
  // stay text. A code span drops one space at each end unless a space is all it holds. A line
  // break, from a br tag or a newline, is a run of its own, and trailing newlines vanish.
  const Case cases[] = {
      {"plain text", "[]plain text"},
      {"", ""},
      {"*one* and *two*", "[i]one[] and [i]two"},
      {"**bold** ***both*** ~~gone~~ _it_ __b__", "[b]bold[] [bi]both[] [s]gone[] [i]it[] [b]b"},
      {"*a `b*c` d*", "[i]a [ic]b*c[i] d"},
      {"* not", "[]* not"},
      {"snake_case_name", "[]snake_case_name"},
      {"_a_b", "[]_a_b"},
      {"a ~b~ c", "[]a ~b~ c"},
      {"*open", "[]*open"},
      {"a*", "[]a*"},
      {"*a **", "[i]a *"},
      {"*a**", "[i]a*"},
      {"**x*", "[]**x*"},
      {"\\a \\* \\\\ \\", "[]\\a * \\ \\"},
      {"`code", "[]`code"},
      {"`x` and ``y`z``", "[c]x[] and [c]y`z"},
      {"`` `x` ``", "[c]`x`"},
      {"` `", "[c] "},
      {"`a``b`", "[c]a``b"},
      {"`x```", "[c]x``"},
      {"``x```", "[]``x```"},
      {"a<br>b<BR/>c<br />d", "[]a[]\n[]b[]\n[]c[]\n[]d"},
      {"x <span>y</span> z", "[]x y z"},
      {"<> < a> a<b", "[]<> < a> a<b"},
      {"<a<b>", "[]<a"},
      {"<!-- c -->x", "[]x"},
      {"one\ntwo", "[]one[]\n[]two"},
      {"end\n\n", "[]end"},
      {"**bold\nline**", "[b]bold[]\n[b]line"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(inlineRuns(c.text), c.runs);
  }
}

TEST(MarkdownInline, ReadsLinksAndTheirTargets) {
  struct Case {
    const char* text;
    const char* runs;
    std::vector<std::string> links;
  };
  // A link takes its number before its label is read: with an autolink inside a link to u, u is 0,
  // the autolink is 1, and the run keeps the inner number. A bracketed link inside a label stays
  // literal instead. A target ends at the first space, so "<a b.md>" yields "<a"; balanced
  // parentheses belong to it, and an escaped one keeps its backslash.
  const Case cases[] = {
      {"see [the guide](guide.md) now", "[]see [@0]the guide[] now", {"guide.md"}},
      {"[x](<a.md>)", "[@0]x", {"a.md"}},
      {"[x]( a.md \"A title\" )", "[@0]x", {"a.md"}},
      {"[x](<a b.md>)", "[@0]x", {"<a"}},
      {"text ![alt](pic.png) more", "[]text [@0]alt[] more", {"pic.png"}},
      {"[a [b](c)](d)", "[@0]a [b](c)", {"d"}},
      {"[**b** `c`](u)", "[b@0]b[@0] [c@0]c", {"u"}},
      {"**[x](y)**", "[b@0]x", {"y"}},
      {"[a](b(c)d) [e](f\\)g)", "[@0]a[] [@1]e", {"b(c)d", "f\\)g"}},
      {"[a`]`](u)", "[@0]a[c@0]]", {"u"}},
      {"[no target] [x] (y) [z](", "[][no target] [x] (y) [z](", {}},
      {"![](", "[]![](", {}},
      {"<https://kelto.dev/a> <http://x>", "[@0]https://kelto.dev/a[] [@1]http://x",
       {"https://kelto.dev/a", "http://x"}},
      {"<http:/x> <https:/>", "[] ", {}},
      {"[<https://a>](u)", "[@1]https://a", {"u", "https://a"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<std::string> links;
    EXPECT_EQ(inlineRuns(c.text, &links), c.runs);
    EXPECT_EQ(links, c.links);
  }
}

TEST(MarkdownInline, AddRunMergesSameStyleButNeverLineBreaks) {
  std::vector<MarkdownRun> runs;
  klu::addMarkdownRun(runs, "a", 0, -1);
  klu::addMarkdownRun(runs, "b", 0, -1);
  klu::addMarkdownRun(runs, "", 1, -1);
  klu::addMarkdownRun(runs, "c", 1, -1);
  // A break has the same style as a neighbour here, yet stays a run of its own: the bold one is
  // not joined to "c", nor the plain one to "d".
  klu::addMarkdownRun(runs, "\n", 1, -1);
  klu::addMarkdownRun(runs, "\n", 0, -1);
  klu::addMarkdownRun(runs, "d", 0, -1);
  EXPECT_EQ(describe(runs), "[]ab[b]c[b]\n[]\n[]d");
  EXPECT_EQ(klu::markdownPlainText(runs), "abc\n d");
}

TEST(MarkdownInline, LinkIndicesCountAcrossTheWholeDocument) {
  const MarkdownDocument document = klu::parseMarkdown(
      "# [h](1)\n\npara [p](2)\n\n- item [i](3)\n\n> quote [q](4)\n\n| [c](5) |\n|---|\n");
  EXPECT_EQ(document.links, (std::vector<std::string>{"1", "2", "3", "4", "5"}));
  ASSERT_EQ(document.blocks.size(), 5u);
  // Targets are named from 1 and indices run from 0, so the quote's link to "4" is number 3.
  // Numbering goes on into table cells, where rows[0][0][0] is the first run of the first header
  // cell.
  EXPECT_EQ(document.blocks[3].runs.back().link, 3);
  EXPECT_EQ(document.blocks[4].rows[0][0][0].link, 4);
}

TEST(MarkdownInline, UnclosedOpenersByTheThousandStayLiteral) {
  // No pattern holds a ")" or a ">", so no link target or autolink is ever completed, which is why
  // the link list must end up empty.
  const std::vector<std::string> patterns = {"[", "*a ", "_a ", "~~a ", "[a](", "(", "<", "~",
                                             "`` ", "![", "[a]`", "\\[", "**", "<a"};
  for (const std::string& pattern : patterns) {
    SCOPED_TRACE(pattern);
    // At 120000 characters "*a " gives 40000 openers; a reader that searched to the end of the
    // text for each one would take quadratic time.
    std::string text;
    while (text.size() < 120000) text += pattern;
    MarkdownDocument document;
    std::vector<MarkdownRun> runs;
    klu::parseMarkdownRuns(document, text, runs);
    std::string back;
    for (const MarkdownRun& run : runs) back += run.text;
    // Not equality, because markers that are understood leave the text: an escaped "[" loses its
    // backslash, and paired double backticks become code spans.
    EXPECT_LE(back.size(), text.size());
    EXPECT_TRUE(document.links.empty());
  }
}

TEST(MarkdownInline, ManyBacktickRunLengthsAreReadWhole) {
  std::string text;
  // Runs of 1 to 399 backticks, all different, so no opener meets a run of its own length. The
  // first still becomes code, since a single backtick may close at the end of a longer run, as the
  // inline cases above show.
  for (int n = 1; n < 400; ++n) text += std::string(static_cast<size_t>(n), '`') + "x";
  EXPECT_EQ(inlineRuns(text).substr(0, 3), "[c]");
}

TEST(MarkdownInline, DeepNestingIsBoundedAndLosesNoText) {
  // Every "*" of the closing run closes one more level: "*a *a core**".
  for (int depth : {2, 16, 17, 3000}) {
    SCOPED_TRACE(depth);
    std::string text, words;
    for (int i = 0; i < depth; ++i) text += "*a ", words += "a ";
    text += "core" + std::string(static_cast<size_t>(depth), '*');
    MarkdownDocument document;
    std::vector<MarkdownRun> runs;
    klu::parseMarkdownRuns(document, text, runs);
    const std::string plain = klu::markdownPlainText(runs);
    // Sixteen levels is the deepest nesting read in full, and 17 checks the first depth past it:
    // there some stars must remain as text, while "core" must still come through.
    if (depth <= 16) {
      EXPECT_EQ(plain, words + "core");
      EXPECT_EQ(runs.back().style, MarkdownRun::Italic);
    } else {
      EXPECT_NE(plain.find("core"), std::string::npos);
      EXPECT_NE(plain.find('*'), std::string::npos);
    }
  }
  std::string links;
  // Emphasis and links nest by turns, 5000 deep each; the call has only to return with some text.
  for (int i = 0; i < 5000; ++i) links += "*[";
  links += "x";
  for (int i = 0; i < 5000; ++i) links += "](u)*";
  EXPECT_FALSE(inlineRuns(links).empty());
}

TEST(MarkdownBlocks, EmptyTextHasNoBlocks) {
  const MarkdownDocument document = klu::parseMarkdown("");
  EXPECT_TRUE(document.blocks.empty());
  EXPECT_TRUE(document.links.empty());
  EXPECT_EQ(blocks("\n\n  \n"), "");
}

TEST(MarkdownBlocks, ReadsEachKindOfBlock) {
  struct Case {
    const char* text;
    const char* blocks;
  };
  // Two spaces nest a list item, one does not. After a blank line an indented paragraph leaves the
  // list open, so a later "  - c" is level 1; an unindented one ends it, and the same line is
  // level 0. An ordered list can break into a paragraph at 1 but not at 2. A fence closes on a run
  // at least as long as its opener, an unclosed one runs to the end, and code inside an item loses
  // the item's indent: five spaces before y become three.
  const Case cases[] = {
      {"# A\n## A\n### A", "heading/1: []A #a\nheading/2: []A #a-1\nheading/3: []A #a-2\n"},
      {"# C#\n# Title ##\n#\n####### x\n#tag", "heading/1: []C #c\nheading/1: []Title #title\n"
                                               "heading/1:  #\nparagraph/0: []####### x #tag\n"},
      {"## Hello, *World*!", "heading/2: []Hello, [i]World[]! #hello-world\n"},
      {"a\nb", "paragraph/0: []a b\n"},
      {"a  \nb\\\nc   \nd", "paragraph/0: []a[]\n[]b[]\n[]c[]\n[]d\n"},
      {"text\n2. two", "paragraph/0: []text 2. two\n"},
      {"text\n1. one\n2. two", "paragraph/0: []text\nitem/0#1: []one\nitem/0#2: []two\n"},
      {"- a\n - b\n  - c\n- d", "item/0: []a\nitem/0: []b\nitem/1: []c\nitem/0: []d\n"},
      {"- a\n  - b\n    - c\n  - d\n- e",
       "item/0: []a\nitem/1: []b\nitem/2: []c\nitem/1: []d\nitem/0: []e\n"},
      {"- a\ncontinued\n+ b\n* c", "item/0: []a continued\nitem/0: []b\nitem/0: []c\n"},
      {"- a\n  - b\n\n  para\n  - c",
       "item/0: []a\nitem/1: []b\nparagraph/0: []para\nitem/1: []c\n"},
      {"- a\n  - b\n\npara\n  - c", "item/0: []a\nitem/1: []b\nparagraph/0: []para\nitem/0: []c\n"},
      {"- <span>", "item/0: \n"},
      {"12) twelve\n1234567890. big", "item/0#12: []twelve 1234567890. big\n"},
      {"1.\n1. \n1.x", "paragraph/0: []1. 1. 1.x\n"},
      {"```py extra\nx = 1\n\n\ty\n```\nafter",
       "code/0: (py)x = 1\n\n\ty\nparagraph/0: []after\n"},
      {"```\na\n`````\nafter", "code/0: ()a\nparagraph/0: []after\n"},
      {"````\na\n```\n````", "code/0: ()a\n```\n"},
      {"~~~\n```\n~~~ \n", "code/0: ()```\n"},
      {"```\n```", "code/0: ()\n"},
      {"- item\n  ```py\n  x = 1\n\n     y", "item/0: []item\ncode/1: (py)x = 1\n\n   y\n"},
      {"***\n- - -\n___\n--\n* *", "rule/0: \nrule/0: \nrule/0: \nparagraph/0: []--\nitem/0: []*\n"},
      {"> a\n> b\n>> c\n>\n\n> d", "quote/0: []a b > c\nquote/0: []d\n"},
      {"para\n> q", "paragraph/0: []para\nquote/0: []q\n"},
      {"![alt](pic.png \"Title\")", "image/0: alt -> pic.png\n"},
      {"see ![alt](pic.png) here", "paragraph/0: []see [@0]alt[] here\n"},
      {"![a](b) ![c](d)", "paragraph/0: [@0]a[] [@1]c\n"},
      {"<!-- hidden\nstill\n-->\nshown", "paragraph/0: []shown\n"},
      {"a\n<!-- one -->\nb", "paragraph/0: []a b\n"},
      {"import X from 'y'\nexport const a = 1\n\ntext", "paragraph/0: []text\n"},
      {"text\nimport X from 'y'", "paragraph/0: []text import X from 'y'\n"},
      {"<Note>\ninside\n</Note>", "paragraph/0: []inside\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(blocks(c.text), c.blocks);
  }
}

TEST(MarkdownBlocks, ReadsTables) {
  struct Case {
    const char* text;
    const char* blocks;
  };
  // The header fixes the column count: with two columns, the third cell of a row is dropped and a
  // missing one is added empty. A table can follow a list item directly but not a paragraph, whose
  // text swallows the rows.
  const Case cases[] = {
      {"| a | b |\n|:-:|--:|\n| 1 | 2 | 3 |\n| 4 |\ntext",
       "table/0: 12 |[]a|[]b| |[]1|[]2| |[]4||\nparagraph/0: []text\n"},
      {"| a \\| b | `c|d` |\n|---|:--|", "table/0: 00 |[]a | b|[c]c|d|\n"},
      {"a | b\n- | -\nc | d\n\nafter",
       "table/0: 00 |[]a|[]b| |[]c|[]d|\nparagraph/0: []after\n"},
      {"para\n| a |\n|---|", "paragraph/0: []para | a | |---|\n"},
      {"- item\n| a |\n|---|", "item/0: []item\ntable/0: 0 |[]a|\n"},
      {"| a |", "paragraph/0: []| a |\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(blocks(c.text), c.blocks);
  }
}

TEST(MarkdownBlocks, CarriageReturnsAndTabsCountAsTheyShould) {
  EXPECT_EQ(blocks("- a\r\n\t- b\r\n"), "item/0: []a\nitem/1: []b\n");
  EXPECT_EQ(blocks("```\r\nx\r\n```\r\n"), "code/0: ()x\n");
}

TEST(MarkdownBlocks, LinesOfAnyKindSurviveHugeInputs) {
  std::string text;
  for (int i = 0; i < 3000; ++i) text += std::string(static_cast<size_t>(i % 40), ' ') + "- x\n";
  for (int i = 0; i < 2000; ++i) text += "| a | b |\n";
  text += "|---|\n";
  for (int i = 0; i < 2000; ++i) text += "```\n<!--\n#\n";
  const MarkdownDocument document = klu::parseMarkdown(text);
  EXPECT_FALSE(document.blocks.empty());
}

TEST(MarkdownText, FrontMatterGivesValuesAndTheBody) {
  std::string_view body;
  const std::string_view page = "---\ntitle: \"Hello\"\nsymbol: 'star'\ntitle2: x\n---\nBody\n";
  EXPECT_EQ(klu::markdownFrontMatter(page, "title", &body), "Hello");
  EXPECT_EQ(body, "Body\n");
  EXPECT_EQ(klu::markdownFrontMatter(page, "symbol"), "star");
  EXPECT_EQ(klu::markdownFrontMatter(page, "missing", &body), "");
  EXPECT_EQ(body, "Body\n");

  struct Case {
    const char* text;
    const char* value;
    const char* body;
  };
  // An unclosed block is no front matter, and the whole text is the body. The last of two equal
  // keys wins, an indented key is not found, and quotes come off only as a matching pair.
  const Case cases[] = {
      {"---\ntitle: a\n", "", "---\ntitle: a\n"},
      {"---\n title: a\n---\nb", "", "b"},
      {"---\ntitle: a\ntitle:\tb \n---", "b", ""},
      {"---\n", "", "---\n"},
      {"--- \r\ntitle:x\r\n---\r\nrest", "x", "rest"},
      {"---x\ntitle: a\n---\n", "", "---x\ntitle: a\n---\n"},
      {"text\n---\ntitle: a\n---\n", "", "text\n---\ntitle: a\n---\n"},
      {"---\ntitle: \"\n---\n", "\"", ""},
      {"---\ntitle: 'a\"\n---\n", "'a\"", ""},
      {"---\ntitle\n---\n", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(klu::markdownFrontMatter(c.text, "title", &body), c.value);
    EXPECT_EQ(body, c.body);
  }
}

TEST(MarkdownText, FlagSectionsShowOnlyWhenTheirFlagIsOn) {
  struct Case {
    const char* text;
    const char* shown;
  };
  // These results rest on web being on and net off, which the end of the test checks. A section
  // shows only if the ones around it do, so web inside net stays hidden. The filter pays no heed
  // to code fences: a net marker inside one hides the closing fence too.
  const Case cases[] = {
      {"a\n<!-- flag:net -->\nb\n<!-- /flag -->\nc\n", "a\nc\n"},
      {"a\n<!-- flag:!net -->\nb\n<!-- /flag -->\nc", "a\nb\nc"},
      {"<!-- flag:web -->\nw\n  <!-- flag: net -->\nn\n<!-- /flag -->\nw2\n<!-- /flag -->\n",
       "w\nw2\n"},
      {"<!-- flag:net -->\n<!-- flag:web -->\nx\n<!-- /flag -->\ny\n<!-- /flag -->\nz", "z"},
      {"<!-- /flag -->\nkept\n", "kept\n"},
      {"<!-- flag: -->\n", "<!-- flag: -->\n"},
      {"<!-- flag:net -->\nnever closed\n", ""},
      {"```\n<!-- flag:net -->\n```\n", "```\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(klu::filterFlaggedText(c.text, klu::flagEnabled), c.shown);
  }
  EXPECT_TRUE(klu::flagEnabled("web"));
  EXPECT_FALSE(klu::flagEnabled("net"));
}

TEST(MarkdownText, DocumentTextIsThePlainTextOfEveryBlock) {
  const MarkdownDocument document = klu::parseMarkdown(
      "# Title\n\nSome *text*  \nmore\n\n```\ncode\n```\n\n---\n\n| a | b |\n|---|---|\n| c | d |\n\n"
      "![alt](p.png)\n");
  // Each cell is followed by a space and each row by a newline; the table then adds one more,
  // hence the empty line before "alt". The rule adds nothing, and the hard break becomes a space.
  EXPECT_EQ(klu::markdownDocumentText(document),
            "Title\nSome text more\ncode\na b \nc d \n\nalt\n");
}

TEST(MarkdownText, SlugsAndLineHelpers) {
  EXPECT_EQ(klu::markdownSlug("Hello, World! 2_x-y"), "hello-world-2_x-y");
  // The non-ASCII capital keeps its case, and a tab is dropped where a space would become a
  // hyphen.
  EXPECT_EQ(klu::markdownSlug("Über\tTab"), "Übertab");
  EXPECT_EQ(klu::trimLine(" \t a b \t\r"), "a b");
  // A carriage return is cut from the end of a line, not from its start.
  EXPECT_EQ(klu::trimLine("\r a"), "\r a");

  EXPECT_TRUE(klu::isDelimiterRow("|---|:--:|"));
  EXPECT_TRUE(klu::isDelimiterRow("  - "));
  EXPECT_FALSE(klu::isDelimiterRow("| a |"));
  EXPECT_FALSE(klu::isDelimiterRow(""));
  EXPECT_FALSE(klu::isDelimiterRow("::|"));

  struct Case {
    const char* line;
    std::vector<std::string_view> cells;
  };
  // Splitting keeps the backslash of an escaped pipe, which the inline reader removes later. One
  // pipe at each edge is dropped, so "|" and "||" both leave a single empty cell.
  const Case cases[] = {
      {"| a | `b|c` | d\\|e |", {"a", "`b|c`", "d\\|e"}},
      {"|", {""}},
      {"", {""}},
      {"a|", {"a"}},
      {"a\\|", {"a\\|"}},
      {"||", {""}},
      {"| a || b |", {"a", "", "b"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(klu::splitTableRow(c.line), c.cells);
  }
}
