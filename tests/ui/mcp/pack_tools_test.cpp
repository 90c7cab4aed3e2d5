// The pack tools through the JSON-RPC entry on registered fixture packs:
// listing and searching, a pack's files without their side files, linking
// once, copying a file with its credit record and the name rules, and the
// credits after the person edits, renames and deletes the copy.
#include <gtest/gtest.h>

#include <string>

#include "project/assets/asset_registry.h"
#include "project/packs/pack_registry.h"
#include "tests/ui/mcp/mcp_fixture.h"

namespace mcp_test {
namespace {

// Width and height stay 0 for files that are no pictures; read_pack gives a size for the image and
// none for the sound.
klu::packs::PackFile packFile(const std::string& name, klu::packs::FileKind kind, const std::string& bytes, int w = 0,
                              int h = 0) {
  klu::packs::PackFile file;
  file.name = name;
  file.kind = kind;
  file.bytes.assign(bytes.begin(), bytes.end());
  file.width = w;
  file.height = h;
  return file;
}

// The registry is shared by the whole process, so it is emptied first. The two packs differ on
// purpose: moss names a provider and caverns an author, and both come out as the author in the
// listing. The title of caverns holds the words of the other in reverse order, and moss has a side
// file that must not be listed or counted.
void registerPacks() {
  klu::packs::clear();
  klu::packs::Pack moss;
  moss.id = "moss";
  moss.title = "Moss Caverns";
  moss.version = "1.2";
  moss.description = "Cave tiles";
  moss.category = "platformer";
  moss.provider = "Tolvane";
  moss.license = "CC-BY-4.0";
  moss.credit = "Moss by Ana";
  moss.creditRequired = true;
  moss.installed = true;
  moss.files = {packFile("tiles.png", klu::packs::FileKind::Image, "PNGDATA", 16, 8),
                packFile("tiles.meta.json", klu::packs::FileKind::Other, "{}"),
                packFile("drip.wav", klu::packs::FileKind::Sound, "RIFF")};
  klu::packs::insertPack(std::move(moss));
  klu::packs::Pack other;
  other.id = "caverns";
  other.title = "Caverns of Moss";
  other.version = "0.1";
  other.author = "Bo";
  other.credit = "thanks Bo";
  klu::packs::insertPack(std::move(other));
}

// One long story on a single project: each step relies on what the ones before it left behind, so
// the order of the calls matters.
TEST(McpPacks, ListReadLinkCopyAndCredit) {
  registerPacks();
  McpHarness h;
  h.put("settings.keltoproj", R"({"title":"T"})");
  h.put("main.py", "");
  // The query matches as a phrase without regard to case, so "Caverns of Moss" stays out although
  // it has both words. The side file is not counted either: three files give one image and one
  // sound.
  EXPECT_EQ(h.call("list_packs", R"({"query":"moss caverns"})").result,
            R"({"packs":[{"id":"moss","title":"Moss Caverns","version":"1.2","author":"Tolvane","licence":"CC-BY-4.0",)"
            R"("credit":"Moss by Ana","credit_required":true,"holds":"1 image · 1 sound","here":true,"linked":false}]})");
  // The row for caverns goes from its licence straight to credit_required, though the pack has a
  // credit text: the text is shown where the credit is required.
  const ToolAnswer all = h.call("list_packs", "{}");
  EXPECT_NE(all.result.find(R"({"id":"caverns","title":"Caverns of Moss","version":"0.1","author":"Bo","licence":"","credit_required":false,)"),
            std::string::npos) << all.result;
  // Found through the category "platformer", by a part of the word and in another case.
  EXPECT_NE(h.call("list_packs", R"({"query":"PLATFORM"})").result.find("\"id\":\"moss\""), std::string::npos);
  // The expected text closes the list right after drip.wav, which is how the absence of
  // tiles.meta.json is checked.
  const ToolAnswer read = h.call("read_pack", R"({"id":"moss"})");
  EXPECT_NE(read.result.find(R"("files":[{"file":"tiles.png","kind":"image","bytes":7,"width":16,"height":8},{"file":"drip.wav","kind":"sound","bytes":4}]})"),
            std::string::npos) << read.result;
  EXPECT_EQ(h.call("read_pack", R"({"id":"none"})").result,
            R"({"refused":"no such pack: none","fix":"list_packs says which there are"})");

  // Linking is one journal step. It names the pack in the settings and makes its files readable
  // under the folder moss, as the next lines check; a second call succeeds but reports no change.
  EXPECT_EQ(h.call("add_pack", R"({"id":"moss"})").result, R"({"pack":"moss","linked":true,"changed":true,"folder":"moss"})");
  EXPECT_EQ(h.server->journal.size(), 1u);
  EXPECT_NE(h.text("settings.keltoproj").find("\"moss\""), std::string::npos);
  EXPECT_EQ(h.text("moss/tiles.png"), "PNGDATA");
  EXPECT_EQ(h.call("add_pack", R"({"id":"moss"})").result, R"({"pack":"moss","linked":true,"changed":false})");
  EXPECT_NE(h.call("read_pack", R"({"id":"moss"})").result.find(R"("linked":true,"folder":"moss"})"), std::string::npos);

  // 124 letters and ".png" make 128 characters, the longest name accepted; the first bad name
  // below has one more.
  const std::string long128 = std::string(124, 'n') + ".png";
  for (const std::string& bad : {std::string(125, 'n') + ".png", std::string(".hidden"), std::string("a/b.png"),
                                std::string("c:d.png"), std::string("end."), std::string("end "), std::string("tab\t.png")}) {
    // A raw tab is not allowed inside a JSON string, so that one name is sent escaped as \t and
    // expected back escaped in the refusal.
    EXPECT_EQ(h.call("copy_from_pack", R"({"pack":"moss","file":"tiles.png","name":)" + std::string("\"") +
                                           (bad == "tab\t.png" ? std::string("tab\\t.png") : bad) + "\"}")
                  .result,
              R"({"refused":"the project can't take the name )" + (bad == "tab\t.png" ? std::string("tab\\t.png") : bad) +
                  R"(","fix":"give another with name"})");
  }
  EXPECT_EQ(h.call("copy_from_pack", R"({"pack":"moss","file":"nope.png"})").result,
            R"({"refused":"the pack has no nope.png","fix":"read_pack lists its files"})");
  const ToolAnswer copy = h.call("copy_from_pack", R"({"pack":"moss","file":"tiles.png"})");
  // The version is left open here, so the answer is checked by its start and, on the next line, by
  // its end.
  EXPECT_EQ(copy.result.rfind(R"({"file":"tiles.png","version":")", 0), 0u) << copy.result;
  EXPECT_NE(copy.result.find(R"(","from":"moss/tiles.png","credit":"Moss by Ana"})"), std::string::npos);
  EXPECT_EQ(h.text("tiles.png"), "PNGDATA");
  EXPECT_TRUE(h.call("copy_from_pack", R"({"pack":"moss","file":"tiles.png"})").isError) << "the name is taken now";
  EXPECT_FALSE(h.call("copy_from_pack", R"({"pack":"moss","file":"tiles.png","name":")" + long128 + "\"}").isError);
  // A project folder cannot hold two names that differ only in case.
  EXPECT_EQ(h.call("copy_from_pack", R"({"pack":"moss","file":"tiles.png","name":"TILES.png"})").result,
            R"({"refused":"the project can't take the name TILES.png","fix":"give another with name"})");

  // Credits list the linked pack first and then the copies. Only the start of the answer is
  // compared, because the copy under the long name comes after these two.
  const std::string linked = R"({"kind":"linked_pack","pack":"moss","author":"Tolvane","licence":"CC-BY-4.0","credit":"Moss by Ana","credit_required":true})";
  const std::string fresh = R"({"kind":"copied_file","file":"tiles.png","pack":"moss","author":"Tolvane","licence":"CC-BY-4.0","credit":"Moss by Ana","changed":false,"in_project":true})";
  EXPECT_EQ(h.call("read_credits", "{}").result.rfind(R"({"credits":[)" + linked + "," + fresh, 0), 0u);
  // An edit turns changed to true but keeps the credit: the record follows the file's name, not
  // its first bytes.
  h.put("tiles.png", "EDITED");
  EXPECT_NE(h.call("read_credits", "{}").result.find(R"("file":"tiles.png","pack":"moss","author":"Tolvane","licence":"CC-BY-4.0","credit":"Moss by Ana","changed":true)"),
            std::string::npos);
  // A null pointer with length 0 deletes the file. The credit record outlives it, with in_project
  // false and changed back to false.
  h.session.putFile("tiles.png", nullptr, 0);
  EXPECT_NE(h.call("read_credits", "{}").result.find(R"("credit":"Moss by Ana","changed":false,"in_project":false})"),
            std::string::npos);
  // Done last, so the check covers the refusals as well as the successes recorded above.
  EXPECT_EQ(checkWithPython(h.exchanges, h.send(R"({"jsonrpc":"2.0","id":0,"method":"tools/list"})")), "");

  // A project with no linked pack and no copy has an empty list, even while packs are still
  // registered.
  McpHarness empty;
  empty.put("main.py", "");
  EXPECT_EQ(empty.call("read_credits", "{}").result, R"({"credits":[]})");
  // Empties the shared registry again, so that later tests in the same process don't find these
  // packs.
  klu::packs::clear();
}

}  // namespace
}  // namespace mcp_test
