/*
 * Feeds manifest JSON and zip bytes to registerText, loadManifest and importArchive, then reads
 * the outcome back through the registry's lookups. The registry is shared by the tests, so those
 * that use it start with clear(), and the change counter is compared with a value read after that.
 * A manifest decides whether a pack or mechanic is registered, while the archive beside it
 * supplies files, pictures and the installed flag. Refused input must leave packs, mechanics,
 * pictures and counter as they were. Some archives are built with python3, and those tests fail
 * early when it can't be run.
 */
#include <gtest/gtest.h>

#include "project/packs/manifests.h"
#include "project/packs/pack_registry.h"
#include "support/sha256.h"
#include "support/zip/zip_writer.h"
#include "tests/project/packs/pack_fixtures.h"

namespace {

using pack_test::bytesOf;
using pack_test::pngOf;
using pack_test::pythonZip;
using pack_test::registerText;

// The id is the one key a pack has to give. The title falls back to it, the version to "1.0" and
// the revision to 1, and without an archive the pack isn't installed.
TEST(PackManifest, OnlyAnIdGivesTheDefaults) {
  klu::packs::clear();
  const int32_t before = klu::packs::registry().changeCount;
  ASSERT_TRUE(registerText(R"({"id":"space-shooter-art"})"));
  EXPECT_EQ(klu::packs::registry().changeCount, before + 1);
  const klu::packs::Pack* p = klu::packs::findPack("space-shooter-art");
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->title, "space-shooter-art");
  EXPECT_EQ(p->version, "1.0");
  EXPECT_EQ(p->revision, 1);
  EXPECT_EQ(p->author, "");
  EXPECT_FALSE(p->creditRequired);
  EXPECT_FALSE(p->installed);
  EXPECT_EQ(p->downloadState, klu::packs::kStateNone);
}

// A value of the wrong type counts as absent and doesn't refuse the manifest: version 3 gives
// "1.0", and creditRequired 1 stays false because only a JSON true sets it here.
TEST(PackManifest, EveryKeyWithWrongTypesFallingBack) {
  klu::packs::clear();
  // Two rules in one text: an array gives its first object only, so q isn't registered, and the
  // first of two equal keys is read, so the title is T.
  ASSERT_TRUE(registerText(R"([{"id":"p","title":"T","title":"second","version":3,"revision":7.9,
    "description":"d","provider":"Prov","license":"CC0","sourceURL":"https://x","licence":"CC-BY",
    "credit":"By Prov","category":"art","creditRequired":1}, {"id":"q"}])"));
  const klu::packs::Pack* p = klu::packs::findPack("p");
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(klu::packs::findPack("q"), nullptr);
  EXPECT_EQ(p->title, "T");
  EXPECT_EQ(p->version, "1.0");
  // 7.9 is cut to 7, not rounded to 8.
  EXPECT_EQ(p->revision, 7);
  // There is no author key, so the provider stands in for it.
  EXPECT_EQ(p->author, "Prov");
  EXPECT_EQ(p->license, "CC0");
  EXPECT_EQ(p->licence, "CC-BY");
  EXPECT_EQ(p->sourceUrl, "https://x");
  EXPECT_EQ(p->credit, "By Prov");
  EXPECT_FALSE(p->creditRequired);
  // 1e300 doesn't fit an int32_t, and a plain cast of it would be undefined, so the number has to
  // be held at the upper limit.
  ASSERT_TRUE(registerText(R"({"id":"p","creditRequired":true,"revision":1e300})"));
  EXPECT_TRUE(klu::packs::findPack("p")->creditRequired);
  EXPECT_EQ(klu::packs::findPack("p")->revision, INT32_MAX);
}

TEST(PackManifest, RejectedManifestsLeaveTheRegistryAlone) {
  klu::packs::clear();
  // The cases are text that holds no manifest object, kinds other than exactly pack or mechanic,
  // and text after the closing brace. Ids fail when missing, empty, in capitals, with a slash,
  // backslash, colon or double dot, or with a dot at either end. Modules fail when empty or
  // holding a dot, space or colon.
  const char* rejected[] = {
      "",
      "not json",
      "[]",
      "[1]",
      "\"pack\"",
      R"({"id":"p","kind":"Pack"})",
      R"({"id":"p","kind":"sprite"})",
      R"({"title":"no id"})",
      R"({"id":""})",
      R"({"id":"a/b"})",
      R"({"id":".origin"})",
      R"({"id":"a..b"})",
      R"({"id":"a\\b"})",
      R"({"id":"c:d"})",
      R"({"id":"Caps"})",
      R"({"id":"trailing."})",
      R"({"id":"p"} trailing)",
      R"({"kind":"mechanic"})",
      R"({"kind":"mechanic","id":"jump","module":"jump.core"})",
      R"({"kind":"mechanic","id":"jump","module":"a b"})",
      R"({"kind":"mechanic","id":"jump","module":""})",
      R"({"kind":"mechanic","id":"jump","module":"a:b"})",
  };
  const int32_t before = klu::packs::registry().changeCount;
  for (const char* text : rejected) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(registerText(text));
  }
  // Null pointers with zero lengths go straight to loadManifest, past the text helper, and must be
  // refused as well.
  EXPECT_FALSE(klu::packs::loadManifest(nullptr, 0, nullptr, 0));
  EXPECT_EQ(klu::packs::registry().changeCount, before);
  EXPECT_TRUE(klu::packs::registry().packs.empty());
  EXPECT_TRUE(klu::packs::registry().mechanics.empty());
  EXPECT_TRUE(klu::packs::registry().pictures.empty());
  // The id rule must still let a single dot, an underscore, a hyphen and digits through inside an
  // id.
  EXPECT_TRUE(registerText(R"({"id":"ok.pack_1-2","kind":"pack"})"));
  // The pack's id rule isn't applied to a mechanic: slashes pass here because the module, given
  // separately, is a plain name.
  EXPECT_TRUE(registerText(R"({"id":"no/kind/check","kind":"mechanic","module":"fine"})"));
}

// One manifest fills most of a mechanic, with bad items set beside good ones in several lists. A
// bad item is dropped by itself and its neighbours stay.
TEST(MechanicManifest, DefaultsAndTheInterface) {
  klu::packs::clear();
  // The delimiter J is needed because the signature jump(power) is followed by a quote, which
  // would end a plain raw string there.
  ASSERT_TRUE(registerText(R"J({"kind":"mechanic","id":"jump","license":"MIT","provider":"Kel",
    "requires":{"mechanics":["gravity",""],"packs":["art",3],"game":["main.on_land"]},
    "hooks":{"update":"tick","gate":"playing","n":0.5},"test":{"frames":12.7},
    "interface":{"uses":["sprite",""],"functions":[{"name":"start"},{"name":"update"},{"name":"on_hit_tile"},
      {"name":"on_hit"},{"name":"jump","signature":"jump(power)","doc":"Jumps."},{"name":""},7],
      "settings":[{"name":"POWER","default":true},{"name":"SPEED","default":"3","kind":"switch","min":2},{}],
      "components":[{"name":"Body","fields":{"vx":0,"vy":"x"}},{"name":"Tag","fields":[1]},{}]},
    "sha256":{"jump.py":"sha256:abc","bad":1}})J"));
  const klu::mechanics::Mechanic* m = klu::packs::findMechanic("jump");
  ASSERT_NE(m, nullptr);
  // Without a module key the id serves as the module, and without a files list the one file is the
  // module's name with .py added.
  EXPECT_EQ(m->module, "jump");
  EXPECT_EQ(m->files, (std::vector<std::string>{"jump.py"}));
  // The manifest gives only license, which fills licence here. When both are given, as for j2
  // below, licence wins.
  EXPECT_EQ(m->licence, "MIT");
  EXPECT_EQ(m->author, "Kel");
  EXPECT_EQ(m->requiredMechanics, (std::vector<std::string>{"gravity"}));
  EXPECT_EQ(m->requiredPacks, (std::vector<std::string>{"art"}));
  EXPECT_EQ(m->requiredGame, (std::vector<std::string>{"main.on_land"}));
  // The hooks are kept as JSON text in their given order, and gate is also read out on its own. A
  // missing wire becomes an empty object, not empty text.
  EXPECT_EQ(m->hooksJson, R"({"update":"tick","gate":"playing","n":0.5})");
  EXPECT_EQ(m->gate, "playing");
  EXPECT_EQ(m->wireJson, "{}");
  EXPECT_EQ(m->testFrames, 12);
  EXPECT_EQ(m->uses, (std::vector<std::string>{"sprite"}));
  // Seven items go in and two come out. start, update and on_hit_tile are left out by name, the
  // empty name and the 7 as invalid. on_hit stays, so the names are matched whole and not by their
  // beginning.
  ASSERT_EQ(m->functions.size(), 2u);
  EXPECT_EQ(m->functions[0].name, "on_hit");
  // A function that gives no signature gets its name with empty brackets.
  EXPECT_EQ(m->functions[0].signature, "on_hit()");
  EXPECT_EQ(m->functions[1].signature, "jump(power)");
  EXPECT_EQ(m->functions[1].doc, "Jumps.");
  ASSERT_EQ(m->settings.size(), 2u);
  // true turns into 1, but the text "3" for SPEED below isn't read as a number and gives 0. POWER
  // gives no kind or range, so it also shows their defaults: number, from 0 to 1 in steps of 1.
  EXPECT_EQ(m->settings[0].defaultValue, 1);
  EXPECT_EQ(m->settings[0].kind, "number");
  EXPECT_EQ(m->settings[0].min, 0);
  EXPECT_EQ(m->settings[0].max, 1);
  EXPECT_EQ(m->settings[0].step, 1);
  EXPECT_EQ(m->settings[1].defaultValue, 0);
  EXPECT_EQ(m->settings[1].kind, "switch");
  EXPECT_EQ(m->settings[1].min, 2);
  ASSERT_EQ(m->components.size(), 2u);
  // Field names are the keys of the fields object, whatever their values. An array in its place
  // leaves the component listed with no fields.
  EXPECT_EQ(m->components[0].fields, (std::vector<std::string>{"vx", "vy"}));
  EXPECT_TRUE(m->components[1].fields.empty());
  // The number given for bad isn't a digest, so that entry is dropped and asking for it gives
  // empty text.
  ASSERT_EQ(m->digests.size(), 1u);
  EXPECT_EQ(m->sha256For("jump.py"), "sha256:abc");
  EXPECT_EQ(m->sha256For("bad"), "");
  EXPECT_FALSE(m->filesRead);

  // Here whole values are unusable. Two empty file names leave nothing, so j2.py comes back as the
  // default, a hooks array gives an empty object, and an interface of 3 gives empty text.
  ASSERT_TRUE(registerText(R"({"kind":"mechanic","id":"j2","licence":"A","license":"B","files":["",""],
    "hooks":[1],"interface":3})"));
  const klu::mechanics::Mechanic* j2 = klu::packs::findMechanic("j2");
  EXPECT_EQ(j2->licence, "A");
  EXPECT_EQ(j2->files, (std::vector<std::string>{"j2.py"}));
  EXPECT_EQ(j2->hooksJson, "{}");
  EXPECT_EQ(j2->interfaceJson, "");
}

// Three of eight entries are kept. The __MACOSX folder, a dot file at the top, a bare folder, a
// path that climbs out with two dots and a name with a backslash are passed over. dir/.keep is
// kept, so the dot rule doesn't reach files inside a folder.
TEST(PackArchive, EntriesPassedOverAndSortedByBytes) {
  const auto zip = pythonZip({{"b.png", bytesOf("b")},
                              {"A.png", bytesOf("A")},
                              {"__MACOSX/._b.png", bytesOf("mac")},
                              {".hidden", bytesOf("h")},
                              {"dir/", {}},
                              {"dir/.keep", bytesOf("kept")},
                              {"../escape.png", bytesOf("e")},
                              {"dir/a\\b.png", bytesOf("bs")}});
  // An empty result is taken as python3 missing, and stopping here keeps that apart from a failure
  // of the import itself.
  if (zip.empty()) GTEST_FAIL() << "python3 not found";
  std::vector<klu::packs::PackFile> files;
  ASSERT_TRUE(klu::packs::importArchive(zip.data(), zip.size(), files));
  std::vector<std::string> names;
  for (const auto& f : files) names.push_back(f.name);
  // The order is by byte value and not that of the archive: A is 65 and b is 98, so A.png comes
  // first although b.png was added before it.
  EXPECT_EQ(names, (std::vector<std::string>{"A.png", "b.png", "dir/.keep"}));
  EXPECT_EQ(files[0].bytes, bytesOf("A"));
  EXPECT_EQ(files[0].kind, klu::packs::FileKind::Image);
  // Ten bytes that open like a zip entry, with the rest zero. A failed import must leave the
  // caller's list alone, hence still three files.
  const uint8_t tenBytes[10] = {'P', 'K', 3, 4};
  EXPECT_FALSE(klu::packs::importArchive(tenBytes, sizeof tenBytes, files));
  EXPECT_EQ(files.size(), 3u);
}

// The manifest alone decides whether the pack is registered; bytes that can't be read as an
// archive only leave it uninstalled.
TEST(PackManifest, AnUnreadableArchiveStillRegistersAPackNotInstalled) {
  klu::packs::clear();
  ASSERT_TRUE(registerText(R"({"id":"p"})", std::vector<uint8_t>(10, 'x')));
  ASSERT_NE(klu::packs::findPack("p"), nullptr);
  EXPECT_FALSE(klu::packs::findPack("p")->installed);
  // An archive listing more entries than the bound is not read at all.
  std::vector<klu::ZipEntry> many;
  // The loop includes the bound itself and so makes one entry too many. Taking one off further
  // down gives exactly the bound, which must be read in full.
  for (uint64_t i = 0; i <= klu::packs::kArchiveMaxEntries; ++i) many.push_back({"f" + std::to_string(i), {}});
  const std::vector<uint8_t> crowded = klu::writeStoredZip(many, 0);
  ASSERT_TRUE(registerText(R"({"id":"p"})", crowded));
  EXPECT_FALSE(klu::packs::findPack("p")->installed);
  many.pop_back();
  const std::vector<uint8_t> full = klu::writeStoredZip(many, 0);
  ASSERT_TRUE(registerText(R"({"id":"p"})", full));
  EXPECT_TRUE(klu::packs::findPack("p")->installed);
  EXPECT_EQ(klu::packs::findPack("p")->files.size(), size_t(klu::packs::kArchiveMaxEntries));
}

// Registering an id again replaces what the manifest and archive gave, but carries over the
// catalogue data and contentsText, which a manifest doesn't supply.
TEST(PackManifest, ASecondRegistrationReplacesTheFirstAndKeepsWhatTheCatalogueKnows) {
  klu::packs::clear();
  const auto zip = pythonZip({{"hero.png", pngOf(8, 8, 0xFF00FFFF)}});
  if (zip.empty()) GTEST_FAIL() << "python3 not found";
  // The title middle lies between aaa and zzz, so the second registration of p must leave it at
  // index 1.
  ASSERT_TRUE(registerText(R"({"id":"m","title":"middle"})"));
  ASSERT_TRUE(registerText(R"({"id":"p","title":"aaa"})", zip));
  klu::packs::Pack* first = klu::packs::findPack("p");
  first->catalogue.downloadable = true;
  first->catalogue.sha256 = std::string(64, 'a');
  first->contentsText = "1 image";
  // The picture ids are copied out now, because first points at an entry that the next
  // registration replaces.
  const int32_t oldCover = first->coverId;
  const int32_t oldPicture = first->files[0].pictureId;
  ASSERT_NE(oldCover, 0);
  ASSERT_TRUE(registerText(R"({"id":"p","title":"zzz"})"));
  ASSERT_EQ(klu::packs::registry().packs.size(), 2u);
  EXPECT_EQ(klu::packs::registry().packs[1].id, "p");
  const klu::packs::Pack* second = klu::packs::findPack("p");
  EXPECT_EQ(second->catalogue.sha256, std::string(64, 'a'));
  EXPECT_EQ(second->contentsText, "1 image");
  EXPECT_EQ(second->downloadState, klu::packs::kStateDownloadable);
  // The old cover and file pictures must go with the pack they belonged to, or the registry would
  // keep pictures that no pack refers to.
  EXPECT_EQ(klu::packs::findPicture(oldCover), nullptr);
  EXPECT_EQ(klu::packs::findPicture(oldPicture), nullptr);
  EXPECT_TRUE(klu::packs::registry().pictures.empty());
}

TEST(MechanicManifest, CoverOnlyFromTheTopAndDigestsChecked) {
  klu::packs::clear();
  const auto data = bytesOf("level data");
  const std::string digest = klu::sha256Hex(data.data(), data.size());
  // This cover.png lies in a folder, so the mechanic gets no cover, though its archive is read.
  const auto folderCover = pythonZip({{"art/cover.png", pngOf(32, 18, 0xFFFFFFFF)}, {"jump.py", bytesOf("x = 1\n")}});
  if (folderCover.empty()) GTEST_FAIL() << "python3 not found";
  ASSERT_TRUE(registerText(R"({"kind":"mechanic","id":"jump"})", folderCover));
  EXPECT_EQ(klu::packs::findMechanic("jump")->coverId, 0);
  EXPECT_TRUE(klu::packs::findMechanic("jump")->filesRead);

  const auto script = bytesOf("SPEED: tune(1, 6) = 2\n");
  const std::string scriptDigest = klu::sha256Hex(script.data(), script.size());
  const auto withCover = pythonZip({{"cover.png", pngOf(32, 18, 0xFFFFFFFF)}, {"jump.py", script}, {"level.json", data}});
  const std::string good = R"({"kind":"mechanic","id":"jump","title":"Jump 2","sha256":{"jump.py":"sha256:)" +
                           scriptDigest + R"(","level.json":"sha256:)" + digest + R"("}})";
  // A script is code from outside: one that differs from its digest is refused like any other file.
  const auto altered = pythonZip({{"cover.png", pngOf(32, 18, 0xFFFFFFFF)},
                                  {"jump.py", bytesOf("SPEED: tune(1, 6) = 2\nstorage.save('k', 1)\n")},
                                  {"level.json", data}});
  EXPECT_FALSE(registerText(good, altered));
  // Now the archive is the matching one and the manifest's digest is not. A mismatch refuses the
  // pair whichever side it comes from.
  EXPECT_FALSE(registerText(R"({"kind":"mechanic","id":"jump","sha256":{"jump.py":"sha256:00"}})", withCover));
  // The first manifest had no title, so the id still shows; "Jump 2" here would mean that the
  // altered script got in.
  EXPECT_EQ(klu::packs::findMechanic("jump")->title, "jump");
  ASSERT_TRUE(registerText(good, withCover));
  ASSERT_EQ(klu::packs::registry().mechanics.size(), 1u);
  const int32_t cover = klu::packs::findMechanic("jump")->coverId;
  EXPECT_NE(cover, 0);
  EXPECT_EQ(klu::packs::findMechanic("jump")->title, "Jump 2");

  const int32_t changes = klu::packs::registry().changeCount;
  // jump.py has no digest in this manifest, which the first registration shows is allowed, so only
  // level.json can cause the refusal. The digest is also written without the sha256: prefix.
  const std::string swapped = R"({"kind":"mechanic","id":"jump","sha256":{"level.json":")" +
                              std::string(64, '0') + R"("}})";
  EXPECT_FALSE(registerText(swapped, withCover));
  EXPECT_EQ(klu::packs::registry().changeCount, changes);
  EXPECT_EQ(klu::packs::findMechanic("jump")->coverId, cover);
  // The one picture is the cover in use: a refused archive must not leave its own cover behind.
  EXPECT_EQ(klu::packs::registry().pictures.size(), 1u);
}

}  // namespace
