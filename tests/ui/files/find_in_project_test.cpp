/*
 * Tests searching a project's text files and file names, replacing what was found, and the pane
 * and C functions on top of that. A search fills a FindResults and a replace takes that same
 * result back, so a test searches first and then checks counts, positions and file bytes. The
 * first test takes its expected values from a Python script run over the same files instead of
 * from numbers written by hand. The later ones drive the view with frames and actions, and then
 * through the C calls.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "project/assets/asset_registry.h"
#include "project/session/session.h"
#include "ui/files/find_search.h"
#include "ui/c_interface/c_boundary.h"
#include "ui/c_interface/klu_views.h"
#include "ui/files/find_view.h"
#include "ui/workspace/view_factory.h"

namespace klu {
namespace {

// HEROES, hero_x and herohero test word edges, Hero and HERO test case, and notes.md has CRLF line
// ends that a replace must keep. The last four entries hold the query in their text or name but
// must give no text matches. A changed text shifts the columns and counts written into the tests
// below.
const std::vector<std::pair<std::string, std::string>> kFiles = {
    {"main.py", "HERO = 1\nhero = HERO + 2\nHEROES = [HERO]\n  \tprint(hero_x, hero, Hero)\n"},
    {"enemy.py", "def chase(hero):\n    return hero.x - HERO\n\nherohero hero\n"},
    {"notes.md", "# The hero\r\nEvery hero gets a HERO badge.\r\nheroic\r\n"},
    {"hero.png", "hero inside a picture is never text"},
    {"art/hero.py", "hero in a pack folder is found by name only\n"},
    {"settings.keltoproj", "{\"hero\": 1}"},
    {"hero.font.png", "x"},
};

game::Session& fixture(game::Session& s) {
  for (const auto& [path, text] : kFiles) s.putText(path, text);
  return s;
}

std::string textOf(const game::Session& s, const std::string& path) {
  const std::vector<uint8_t>* b = s.fileBytes(path);
  return b ? std::string(b->begin(), b->end()) : std::string("<none>");
}

// What python3 finds (and makes of a replace) over the same files.
const char* kPython = R"(
import os, re, sys
folder, query, case, whole, replacement = sys.argv[1], sys.argv[2].encode(), sys.argv[3] == '1', sys.argv[4] == '1', sys.argv[5].encode()
word = rb'A-Za-z0-9_\x80-\xff'
pattern = re.escape(query)
if whole:
    pattern = rb'(?<![' + word + rb'])' + pattern + rb'(?![' + word + rb'])'
rx = re.compile(pattern, 0 if case else re.IGNORECASE | re.ASCII)
for name in sorted(os.listdir(folder)):
    if not (name.endswith('.py') or name.endswith('.md')):
        continue
    data = open(os.path.join(folder, name), 'rb').read()
    crlf = b'\r\n' in data
    lines = data.replace(b'\r\n', b'\n').split(b'\n')
    out = []
    found = False
    for i, line in enumerate(lines):
        for m in rx.finditer(line):
            print(name, i, m.start(), m.end())
            found = True
        out.append(rx.sub(lambda m: replacement, line))
    if found:
        print('after', name, (b'\r\n' if crlf else b'\n').join(out).hex())
)";

// Writes the top-level files to a folder named after the process id, runs kPython on it and
// returns what it printed: a line per match with name, line, start and end, counted from 0, and an
// "after" line per changed file with its new bytes in hex. Query and replacement stand in single
// quotes in the shell command, so neither may contain one.
std::string runPython(const std::string& query, bool matchCase, bool wholeWords, const std::string& replacement) {
  std::filesystem::path dir = std::filesystem::temp_directory_path() / ("kelto_find_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  for (const auto& [path, text] : kFiles) {
    // The script lists only the top folder, so a file in a subfolder is of no use to it. The
    // search must agree by finding no text in art/hero.py.
    if (path.find('/') != std::string::npos) continue;
    // The stream is a temporary that closes at the end of the statement, so the bytes are written
    // out before Python starts. Binary mode keeps line ends as they are.
    std::ofstream(dir / path, std::ios::binary) << text;
  }
  // The script lies beside the folder, not in it, because its name ends in .py and it would
  // otherwise be searched itself.
  std::filesystem::path script = dir.string() + ".py";
  std::ofstream(script) << kPython;
  std::string command = std::string(KELTO_PYTHON3) + " " + script.string() + " " + dir.string() + " '" +
                        query + "' " + (matchCase ? "1" : "0") + " " + (wholeWords ? "1" : "0") + " '" + replacement +
                        "'";
  std::string out;
  // If the command cannot start, out stays empty and the caller's ASSERT_FALSE(python.empty())
  // stops the test.
  if (FILE* p = popen(command.c_str(), "r")) {
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
    pclose(p);
  }
  std::filesystem::remove_all(dir);
  std::filesystem::remove(script);
  return out;
}

// Two lower-case digits a byte, as Python's bytes.hex() writes them, so a line feed becomes 0a and
// a whole file fits on one line of output.
std::string hex(const std::string& text) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (unsigned char c : text) out += {digits[c >> 4], digits[c & 15]};
  return out;
}

struct Case {
  const char* query;
  bool matchCase, wholeWords;
};

// Each case gets a new session, since the replace changes the files. The matches are compared as
// one string, so the order of files, lines and columns counts too. In "herohero hero" the query
// hero without whole words gives columns 0 to 4, 4 to 8 and 9 to 13.
TEST(FindInProject, MatchesAndReplacementsAgreeWithPython) {
  const Case cases[] = {{"hero", false, false}, {"HERO", true, true}, {"hero", false, true}, {"Hero", true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.query);
    game::Session s;
    fixture(s);
    FindOptions o{c.query, c.matchCase, c.wholeWords};
    FindResults r;
    runProjectSearch(&s, o, r);
    std::string ours;
    for (const FindFileResult& f : r.files)
      for (const FindLineResult& l : f.lines)
        for (const auto& m : l.matches)
          ours += f.path + " " + std::to_string(l.line) + " " + std::to_string(m.start.column) + " " +
                  std::to_string(m.end.column) + "\n";
    std::string python = runPython(c.query, c.matchCase, c.wholeWords, "PLAYER");
    ASSERT_FALSE(python.empty());
    std::string theirs, after;
    size_t pos = 0;
    // print ends each line with a line feed, which this loop relies on to find end. The line feed
    // stays in the piece, so the strings compare directly with ours and mine.
    while (pos < python.size()) {
      size_t end = python.find('\n', pos);
      std::string line = python.substr(pos, end - pos + 1);
      (line.rfind("after ", 0) == 0 ? after : theirs) += line;
      pos = end + 1;
    }
    EXPECT_EQ(ours, theirs);
    uint32_t total = 0;
    for (size_t at = 0; (at = theirs.find('\n', at)) != std::string::npos; ++at) ++total;
    EXPECT_EQ(r.total, total);

    EXPECT_EQ(replaceInProject(&s, o, r, "PLAYER"), int(r.files.size()));
    std::string mine;
    for (const FindFileResult& f : r.files) mine += "after " + f.path + " " + hex(textOf(s, f.path)) + "\n";
    EXPECT_EQ(mine, after);
    EXPECT_EQ(textOf(s, "hero.png"), "hero inside a picture is never text");
    // One undo step takes every file back.
    ASSERT_TRUE(s.assets()->undo());
    for (const auto& [path, text] : kFiles) EXPECT_EQ(textOf(s, path), text) << path;
  }
}

TEST(FindInProject, NamesSummaryAndWhatIsNeverSearched) {
  game::Session s;
  fixture(s);
  FindResults r;
  runProjectSearch(&s, {"hero", false, false}, r);
  // hero.font.png is left out of the names although its own name has the query.
  EXPECT_EQ(r.names, (std::vector<std::string>{"art/hero.py", "hero.png"}));
  for (const FindFileResult& f : r.files) EXPECT_NE(f.path, "art/hero.py");
  EXPECT_EQ(findSummary(r), std::to_string(r.total) + " results in 3 files, and file names");
  // The same FindResults goes in again, so "No results" also shows that a search drops the hits of
  // the one before.
  runProjectSearch(&s, {"zzz", false, false}, r);
  EXPECT_EQ(findSummary(r), "No results");
  game::Session pic;
  pic.putText("hero.png", "x");
  // A hit in a name alone still counts as something found, so the summary gives zeros instead of
  // "No results".
  runProjectSearch(&pic, {"hero", false, false}, r);
  EXPECT_EQ(findSummary(r), "0 results in 0 files, and file names");
  runProjectSearch(&s, {"hero\nx", false, false}, r);
  EXPECT_EQ(r.total, 0u);
  EXPECT_TRUE(r.files.empty());
  // A capital E with acute accent finds the small one in a name, not in text.
  game::Session cafe;
  cafe.putText("caf\xC3\xA9.py", "caf\xC3\xA9 = 1\n");
  runProjectSearch(&cafe, {"CAF\xC3\x89", false, false}, r);
  EXPECT_EQ(r.names.size(), 1u);
  EXPECT_EQ(r.total, 0u);
  // The byte after caf is 0xC3. Bytes from 0x80 up count as word characters, as in the script's
  // word class, so caf is not a whole word here.
  runProjectSearch(&cafe, {"caf", false, true}, r);
  EXPECT_EQ(r.total, 0u);
}

// a.py and b.py give 1500 matches each and c.py one, 3001 in total. The stored lines stop at
// kFindLineLimit, which the first two files use up, so c.py keeps its matchCount but has no lines.
TEST(FindInProject, TheLineListIsCutButEveryMatchCounted) {
  game::Session s;
  std::string text;
  for (int i = 0; i < 1500; ++i) text += "x = 1\n";
  s.putText("a.py", text);
  s.putText("b.py", text);
  s.putText("c.py", "x\n");
  FindResults r;
  runProjectSearch(&s, {"x", true, false}, r);
  ASSERT_EQ(r.files.size(), 3u);
  EXPECT_TRUE(r.cut);
  EXPECT_EQ(r.total, 3001u);
  EXPECT_EQ(r.files[0].lines.size() + r.files[1].lines.size() + r.files[2].lines.size(), kFindLineLimit);
  EXPECT_EQ(r.files[2].matchCount, 1);
  EXPECT_TRUE(r.files[2].lines.empty());
}

TEST(FindInProject, ReplaceTouchesOnlyWhatWasSeenAndSearchesAChangedFileAgain) {
  game::Session s;
  s.putText("a.py", "hero = 1\nhero = 2\n");
  s.putText("b.py", "hero\n");
  FindOptions o{"hero", true, false};
  FindResults seen;
  runProjectSearch(&s, o, seen);
  // After the search: a.py gets a line in front, and a new file matches too.
  s.putText("a.py", "# hero moved\nhero = 1\nhero = 2\n");
  s.putText("c.py", "hero\n");
  EXPECT_EQ(replaceInProject(&s, o, seen, "p"), 2);
  EXPECT_EQ(textOf(s, "a.py"), "# p moved\np = 1\np = 2\n");
  EXPECT_EQ(textOf(s, "b.py"), "p\n");
  EXPECT_EQ(textOf(s, "c.py"), "hero\n");
}

TEST(FindInProject, TheViewSearchesLaysOutAndReplaces) {
  game::Session s;
  fixture(s);
  FindView v;
  v.attach(kViewFind, nullptr);
  v.setSystemDark(0);
  v.setSize(240, 700);
  v.setProject(&s);
  v.options = {"HERO", true, true};
  v.replacement = "PLAYER";
  v.frame(0);
  auto element = [&](const char* id) {
    // Looks the id up at each call, because the set of elements changes from frame to frame and a
    // row may be gone.
    int i = v.elements.indexOf(elementId(id));
    return i < 0 ? nullptr : &v.elements[uint32_t(i)];
  };
  // A narrow pane stacks the controls.
  const Element* q = element("find.query");
  const Element* c = element("find.case");
  const Element* rep = element("find.replacement");
  const Element* all = element("find.replace-all");
  ASSERT_TRUE(q && c && rep && all);
  EXPECT_GT(c->rect.top, q->rect.bottom);
  EXPECT_GT(rep->rect.top, c->rect.bottom);
  EXPECT_GT(all->rect.top, rep->rect.bottom);
  EXPECT_EQ(all->flags & kElementDisabled, 0u);
  // Ids count lines from 1 while the results count from 0, so id 2 is "hero = HERO + 2" at index
  // 1.
  EXPECT_NE(element("find.line.main.py.2"), nullptr);
  EXPECT_NE(element("find.line.main.py.3"), nullptr);
  EXPECT_EQ(element("find.line.main.py.4"), nullptr);  // hero and Hero differ in case
  // Collapsing a file hides its lines.
  v.onAction(*element("find.file.main.py"), 1);
  v.frame(1);
  EXPECT_EQ(element("find.list.main.py"), nullptr);
  EXPECT_EQ(element("find.line.main.py.2"), nullptr);
  v.onAction(*element("find.file.main.py"), 1);
  v.frame(2);
  // A line row asks for the module at its line and the match's column.
  v.onAction(*element("find.line.enemy.py.2"), 1);
  // The module is the file name without .py. In "    return hero.x - HERO" the match starts at 4 +
  // 7 + 6 + 3 = 20.
  EXPECT_EQ(v.sourceModule, "enemy");
  EXPECT_EQ(v.sourceLine, 1);
  EXPECT_EQ(v.sourceColumn, 20);
  // The host reads the request from the frame, with a new id.
  const KLUFrame* asked = v.frame(3);
  EXPECT_NE(asked->sourceRequest, 0u);
  EXPECT_STREQ(asked->sourceModule, "enemy");
  EXPECT_EQ(asked->sourceLine, 1);
  EXPECT_EQ(asked->sourceColumn, 20);
  // main.py, enemy.py and notes.md each have HERO as a whole word. HEROES stays in main.py but is
  // no whole word, so the next frame finds nothing and turns the button off.
  EXPECT_EQ(v.replaceAll(), 3);
  v.frame(3);
  EXPECT_EQ(v.summary, "No results");
  EXPECT_NE(element("find.replace-all")->flags & kElementDisabled, 0u);
}

}  // namespace
}  // namespace klu

namespace klu {
namespace {

TEST(FindInProject, TheCInterfaceSetsTheQueryAndCounts) {
  game::Session s;
  s.putText("main.py", "HERO = 1\nHEROES = 2\nhero = HERO\n");
  KLUView* view = klu_view_create(kViewFind, nullptr);
  ASSERT_NE(view, nullptr);
  capi::viewOf(view)->setProject(&s);
  // Flags 3 ask for both case and whole words, which leaves the HERO of the first and last line.
  // Flags 0 add HEROES and hero, which makes 4.
  klu_view_find_set(view, "HERO", nullptr, 3);
  EXPECT_EQ(klu_view_find_count(view), 2);
  klu_view_find_set(view, "HERO", "", 0);
  EXPECT_EQ(klu_view_find_count(view), 4);
  // A view of another kind and a null view both have to give a count of 0.
  KLUView* other = klu_view_create(kViewCodeEditor, nullptr);
  klu_view_find_set(other, "x", "y", 0);
  EXPECT_EQ(klu_view_find_count(other), 0);
  EXPECT_EQ(klu_view_find_count(nullptr), 0);
  klu_view_destroy(other);
  klu_view_destroy(view);
}

}  // namespace
}  // namespace klu

namespace klu {
namespace {

// Node id of the element, after a frame and a rebuild of the nodes.
int nodeOf(KLUView* view, const char* id) {
  klu_view_frame(view, 1.0);
  const int count = klu_view_access_build(view);
  for (int i = 0; i < count; ++i) {
    KLUAccessNode node{};
    if (klu_view_access_node(view, unsigned(i), &node) && node.idText && std::string(node.idText) == id)
      return int(node.id);
  }
  // 0 stands for "no such node", which the caller checks before it acts on the result.
  return 0;
}

TEST(FindInProject, AScreenReadersFocusOpensTheQueryAndTheReplacementForTyping) {
  game::Session s;
  s.putText("main.py", "HERO = 1\n");
  KLUView* view = klu_view_create(kViewFind, nullptr);
  ASSERT_NE(view, nullptr);
  capi::viewOf(view)->setProject(&s);
  klu_view_resize(view, 600, 700);
  for (const char* id : {"find.query", "find.replacement"}) {
    SCOPED_TRACE(id);
    const int node = nodeOf(view, id);
    ASSERT_NE(node, 0);
    EXPECT_EQ(klu_view_access_act(view, node, 4), 1);
    // The request for a text field is read from the frame drawn after the action.
    const KLUFrame* frame = klu_view_frame(view, 2.0);
    ASSERT_NE(frame, nullptr);
    EXPECT_NE(frame->textInputRequest, 0u) << "the native field opens on focus, as a click opens it";
    // Ends the input under its own request id, so that the second field does not start with the
    // first still open.
    klu_view_text_input_done(view, int(frame->textInputRequest), "HERO", 0);
  }
  klu_view_destroy(view);
}

}  // namespace
}  // namespace klu
