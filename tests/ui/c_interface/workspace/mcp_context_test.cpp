// The MCP context of the C interface: null handles, messages and answers,
// the change count, the save callback's error text, the renderer switch
// and the snippet packages a shell offers.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "support/zip/zip_writer.h"
#include "tests/ui/c_interface/game/game_handle.h"
#include "ui/c_interface/workspace/klu_help.h"
#include "ui/c_interface/workspace/klu_mcp_context.h"

namespace {

// Drives an MCP context as a shell would: JSON-RPC texts go in through handle(), and the answers
// are searched for the words or error codes expected. Where an answer doesn't show enough,
// serverOf() reaches the server inside the context to look at its name, renderer and snippets.
// Save and draw callbacks get a user pointer to a local variable, through which the test sees how
// they were called. Each context is made on a game and destroyed before that game goes out of
// scope.
klu::mcp::Server& serverOf(KLUMcp* mcp) { return *mcp->server; }

// Also checks on each call that the reported length is the text's own, so an answer holds no zero
// byte. The answer is copied, so callers may keep it across later calls.
std::string handle(KLUMcp* mcp, const std::string& message) {
  int length = -1;
  const char* answer = klu_mcp_handle(mcp, message.data(), int(message.size()), &length);
  EXPECT_EQ(int(std::strlen(answer)), length);
  return std::string(answer, size_t(length));
}

std::vector<uint8_t> zipOf(const std::vector<klu::ZipEntry>& entries) { return klu::writeStoredZip(entries, 0); }

// The bytes leave out the terminator, so an empty text gives an entry of no bytes.
klu::ZipEntry entry(const char* name, const char* text) {
  return {name, std::vector<uint8_t>(text, text + std::strlen(text))};
}

TEST(CInterfaceMcp, NullHandlesGiveTheirNullResults) {
  int length = 5;
  EXPECT_STREQ(klu_mcp_handle(nullptr, "{}", 2, &length), "");
  // The length is set to 0 and doesn't keep the caller's 5, so a shell may use it without looking
  // at the handle first.
  EXPECT_EQ(length, 0);
  // There is no context without a game, whatever the name.
  EXPECT_EQ(klu_mcp_create(nullptr, "x"), nullptr);
  EXPECT_EQ(klu_mcp_change_count(nullptr), 0);
  EXPECT_EQ(klu_mcp_add_snippet(nullptr, "a", "", "", "", reinterpret_cast<const uint8_t*>("PK"), 2), 0);
  klu_mcp_set_save(nullptr, nullptr, nullptr);
  klu_mcp_set_renderer(nullptr, nullptr, nullptr);
  klu_mcp_destroy(nullptr);
}

TEST(CInterfaceMcp, TheDocsToolsReadThePagesTheShellHandedOver) {
  capi_test::Game game;
  game.put("main.py", "def start():\n    pass\n");
  KLUMcp* mcp = klu_mcp_create(game.handle, nullptr);
  ASSERT_NE(mcp, nullptr);
  // The pages are handed over after the context was made, and its tools still find them, because
  // both use the shared help store.
  klu_help_clear();
  const char page[] = "---\ntitle: Tilemaps\n---\nPaint levels from tiles.\n";
  klu_help_add_file("en/docs/tilemaps.md", reinterpret_cast<const uint8_t*>(page), sizeof page - 1);
  const char toc[] = R"({"docs": [{"title": "Making Levels", "pages": [{"slug": "tilemaps"}]}]})";
  klu_help_add_file("help-toc.json", reinterpret_cast<const uint8_t*>(toc), sizeof toc - 1);
  const std::string read =
      handle(mcp, R"({"id":1,"method":"tools/call","params":{"name":"read_doc","arguments":{"slug":"docs/tilemaps"}}})");
  EXPECT_NE(read.find("Paint levels from tiles."), std::string::npos) << read;
  // A tool that fails still answers with a result, marked isError, so finding the page's text
  // isn't the only thing to check.
  EXPECT_EQ(read.find("\"isError\":true"), std::string::npos) << read;
  const std::string found =
      handle(mcp, R"({"id":2,"method":"tools/call","params":{"name":"search","arguments":{"query":"tiles"}}})");
  EXPECT_NE(found.find("docs/tilemaps"), std::string::npos) << found;
  klu_help_clear();
  klu_mcp_destroy(mcp);
}

TEST(CInterfaceMcp, AnswersMessagesAndCountsChanges) {
  capi_test::Game game;
  game.put("main.py", "def start():\n    pass\n");
  KLUMcp* mcp = klu_mcp_create(game.handle, nullptr);
  ASSERT_NE(mcp, nullptr);
  // A null project name becomes the empty one.
  EXPECT_EQ(serverOf(mcp).projectName, "");
  EXPECT_EQ(handle(mcp, R"({"jsonrpc":"2.0","id":1,"method":"ping"})"), R"({"jsonrpc":"2.0","id":1,"result":{}})");
  // A message without an id is a notification in JSON-RPC and gets no answer, here the empty
  // string.
  EXPECT_EQ(handle(mcp, R"({"jsonrpc":"2.0","method":"notifications/initialized"})"), "");
  // A null message is the empty text, which is no JSON-RPC message.
  int length = 3;
  // The length 40 is ignored when the pointer is null, so nothing is read. -32700 is JSON-RPC's
  // parse error.
  EXPECT_NE(std::string(klu_mcp_handle(mcp, nullptr, 40, &length)).find("-32700"), std::string::npos);
  EXPECT_EQ(length, 112);
  // A negative length counts as 0: the "{}" behind it is not looked at and the answer is the same
  // parse error.
  EXPECT_NE(std::string(klu_mcp_handle(mcp, "{}", -5, &length)).find("-32700"), std::string::npos);
  // Cut to the five bytes {"id", so the length passed decides where the message ends, not the text
  // behind it.
  EXPECT_NE(handle(mcp, std::string("{\"id\":1}", 8).substr(0, 5)).find("-32700"), std::string::npos);
  EXPECT_EQ(klu_mcp_change_count(mcp), 0);
  handle(mcp, R"({"id":2,"method":"tools/call","params":{"name":"write_file","arguments":{"file":"a.txt","text":"x"}}})");
  handle(mcp, R"({"id":3,"method":"tools/call","params":{"name":"read_project"}})");
  // One for write_file; read_project changes nothing and isn't counted.
  EXPECT_EQ(klu_mcp_change_count(mcp), 1);
  klu_mcp_destroy(mcp);
}

// Returns 0 for failure after writing its reason within the size given; user points to the test's
// call counter.
int failingSave(void* user, char* error, int size) {
  *static_cast<int*>(user) += 1;
  std::snprintf(error, size_t(size), "%s", "the disk is full");
  return 0;
}

// Fails without giving a reason, which makes the server fall back to its own words, "not saved".
int quietFailure(void*, char*, int) { return 0; }

TEST(CInterfaceMcp, TheSaveCallbackReportsItsErrorText) {
  capi_test::Game game;
  KLUMcp* mcp = klu_mcp_create(game.handle, "game.kelto");
  const std::string call = R"({"id":1,"method":"tools/call","params":{"name":"save"}})";
  // With no callback the call is turned down with -32602, JSON-RPC's invalid params. Once a
  // callback is set, a failed save is a tool result with isError instead.
  EXPECT_NE(handle(mcp, call).find("-32602"), std::string::npos);
  int calls = 0;
  klu_mcp_set_save(mcp, failingSave, &calls);
  EXPECT_NE(handle(mcp, call).find(R"("structuredContent":{"refused":"the disk is full"},"isError":true)"), std::string::npos);
  EXPECT_EQ(calls, 1);
  klu_mcp_set_save(mcp, quietFailure, nullptr);
  EXPECT_NE(handle(mcp, call).find(R"({"refused":"not saved"})"), std::string::npos);
  // A null callback takes saving away again, and the first error returns.
  klu_mcp_set_save(mcp, nullptr, nullptr);
  EXPECT_NE(handle(mcp, call).find("-32602"), std::string::npos);
  klu_mcp_destroy(mcp);
}

// Never called here; it only has to be a function that can be installed.
int drawNothing(void*, const KLUGamePicture*, KLUMcpImageLookup, void*, int, uint8_t*) { return 1; }

TEST(CInterfaceMcp, TheRendererIsInstalledAndRemoved) {
  capi_test::Game game;
  KLUMcp* mcp = klu_mcp_create(game.handle, "g");
  EXPECT_FALSE(serverOf(mcp).renderer);
  klu_mcp_set_renderer(mcp, drawNothing, nullptr);
  EXPECT_TRUE(serverOf(mcp).renderer);
  klu_mcp_set_renderer(mcp, nullptr, nullptr);
  EXPECT_FALSE(serverOf(mcp).renderer);
  klu_mcp_destroy(mcp);
}

// Notes the scale and the picture's size it was asked for, and that the
// lookup finds the session's white image.
struct Asked {
  int scale = 0;
  int width = 0;
  bool lookupWorks = false;
};

// Leaves the pixels as they are and returns 1, which is enough for the capture to answer with an
// image.
int noteScale(void* user, const KLUGamePicture* picture, KLUMcpImageLookup lookup, void* context, int scale, uint8_t*) {
  Asked* asked = static_cast<Asked*>(user);
  asked->scale = scale;
  asked->width = picture->sceneWidth;
  // Image 0 has to be found and 999 has to give null, so a lookup that answers everything with the
  // same image would fail.
  asked->lookupWorks = lookup(context, 0) != nullptr && lookup(context, 999) == nullptr;
  return 1;
}

// 0 tells the server that drawing failed, which is a different answer from having no renderer.
int refuseToDraw(void*, const KLUGamePicture*, KLUMcpImageLookup, void*, int, uint8_t*) { return 0; }

TEST(CInterfaceMcp, TheRendererIsCalledAtTheChosenScale) {
  struct Case {
    const char* size;
    const char* arguments;
    int scale;
  };
  // Without a wish, 320 by 180 is drawn at 2 and 1920 by 1080 at 1. A wish can be lowered: 9
  // becomes 4 at 320 by 180, and 4 becomes 2 at 640 by 360, both of which come to 1280 by 720.
  for (const Case& c : {Case{R"({"width":320,"height":180})", "", 2}, Case{R"({"width":1920,"height":1080})", "", 1},
                        Case{R"({"width":320,"height":180})", R"(,"scale":9)", 4},
                        Case{R"({"width":640,"height":360})", R"(,"scale":4)", 2}}) {
    SCOPED_TRACE(c.size + std::string(c.arguments));
    capi_test::Game game;
    game.put("settings.keltoproj", std::string(R"({"sceneSize":)") + c.size + "}");
    game.put("main.py", "def update():\n    pass\n");
    KLUMcp* mcp = klu_mcp_create(game.handle, "t");
    Asked asked;
    klu_mcp_set_renderer(mcp, noteScale, &asked);
    // The capture below takes its picture from a run, so one has to be made first.
    handle(mcp, R"({"id":1,"method":"tools/call","params":{"name":"run","arguments":{"frames":2}}})");
    const std::string shot = handle(mcp, std::string(R"({"id":2,"method":"tools/call","params":{"name":"capture_frame","arguments":{"source":"run")") +
                                             c.arguments + "}}}");
    EXPECT_NE(shot.find(R"("type":"image","data":")"), std::string::npos) << shot.substr(0, 300);
    EXPECT_EQ(asked.scale, c.scale);
    EXPECT_TRUE(asked.lookupWorks);
    // Replaces the renderer that points to asked; the same run is captured again, so only the
    // drawing differs.
    klu_mcp_set_renderer(mcp, refuseToDraw, nullptr);
    EXPECT_NE(handle(mcp, R"({"id":3,"method":"tools/call","params":{"name":"capture_frame","arguments":{"source":"run"}}})")
                  .find("the picture couldn't be drawn"),
              std::string::npos);
    klu_mcp_set_renderer(mcp, nullptr, nullptr);
    EXPECT_NE(handle(mcp, R"({"id":4,"method":"tools/call","params":{"name":"capture_frame","arguments":{"source":"run"}}})")
                  .find("this Kelto draws no pictures here: read the world instead"),
              std::string::npos);
    klu_mcp_destroy(mcp);
  }
}

// Eight packages are offered and four accepted, but three are kept, because "hello" comes twice.
TEST(CInterfaceMcp, SnippetPackagesAreKeptByIdInTheOrderFirstLoaded) {
  capi_test::Game game;
  KLUMcp* mcp = klu_mcp_create(game.handle, "g");
  const auto first = zipOf({entry("main.py", "print(1)\n")});
  // Three entries but two files: the folder entry "art/" isn't kept as a file.
  const auto jump = zipOf({entry("art/", ""), entry("art/hero.png", "png"), entry("main.py", "j\n")});
  const auto second = zipOf({entry("main.py", "print(2)\n"), entry("notes.md", "n")});
  const auto empty = zipOf({});
  EXPECT_EQ(klu_mcp_add_snippet(mcp, "hello", "Hello", "basics", "Says hello", first.data(), unsigned(first.size())), 1);
  EXPECT_EQ(klu_mcp_add_snippet(mcp, "jump", nullptr, nullptr, nullptr, jump.data(), unsigned(jump.size())), 1);
  // The same id replaces title and files but keeps its place, so "hello" stays ahead of "jump".
  EXPECT_EQ(klu_mcp_add_snippet(mcp, "hello", "Hello 2", "basics", "", second.data(), unsigned(second.size())), 1);
  EXPECT_EQ(klu_mcp_add_snippet(mcp, "", "x", "", "", first.data(), unsigned(first.size())), 0);
  EXPECT_EQ(klu_mcp_add_snippet(mcp, nullptr, "x", "", "", first.data(), unsigned(first.size())), 0);
  // Null bytes are refused even with a length of 10, just as a missing or empty id is above.
  EXPECT_EQ(klu_mcp_add_snippet(mcp, "none", "x", "", "", nullptr, 10), 0);
  EXPECT_EQ(klu_mcp_add_snippet(mcp, "junk", "x", "", "", reinterpret_cast<const uint8_t*>("not a zip"), 9), 0);
  // A zip with no entries is still a valid package and is kept with no files, unlike the junk
  // bytes before it.
  EXPECT_EQ(klu_mcp_add_snippet(mcp, "bare", "Bare", "", "", empty.data(), unsigned(empty.size())), 1);
  // A reference into the live server, so it may be used only until the context is destroyed below.
  const auto& snippets = serverOf(mcp).snippets;
  ASSERT_EQ(snippets.size(), 3u);
  EXPECT_EQ(snippets[0].id, "hello");
  EXPECT_EQ(snippets[0].title, "Hello 2");
  EXPECT_EQ(snippets[0].files.size(), 2u);
  EXPECT_EQ(snippets[0].files.at("main.py"), "print(2)\n");
  EXPECT_EQ(snippets[1].id, "jump");
  // The null title given for "jump" is stored as an empty one.
  EXPECT_EQ(snippets[1].title, "");
  ASSERT_EQ(snippets[1].files.size(), 2u);
  EXPECT_EQ(snippets[1].files.at("art/hero.png"), "png");
  EXPECT_TRUE(snippets[2].files.empty());
  klu_mcp_destroy(mcp);
}

}  // namespace
