/*
 * Checks how a project's origin is recorded in its settings and how a new project is stamped.
 * unpackWithOrigin() works on the files already in a session: it writes the settings and, when an
 * origin is given, the digests and fresh .origin copies, which readOrigin() and the file checks
 * then look at. Setup hooks have to be set on the session before that call. The stamping functions
 * are also tried directly on plain text.
 */
#include "project/origin/origin_record.h"

#include <gtest/gtest.h>

#include <cstring>

#include "project/assets/asset_registry.h"
#include "project/session/session.h"
#include "project/setup/new_project_stamp.h"
#include "support/json/json_reader.h"
#include "support/json/json_text.h"
#include "support/sha256.h"
#include "tests/project/project_fixture.h"

namespace {

using klu::game::Session;
using project_test::putText;
using project_test::textOf;

JsonValue settingsOf(Session& s) {
  JsonValue v;
  const auto* bytes = s.fileBytes("settings.keltoproj");
  EXPECT_NE(bytes, nullptr);
  if (bytes) klu::parseJsonWhole(reinterpret_cast<const char*>(bytes->data()), bytes->size(), v);
  return v;
}

TEST(OriginRecord, TrackedFilesAndCopies) {
  for (const char* no : {"", ".credits.json", "cover.png", "storage.json", "settings.keltoproj", "sprites/a.png"})
    EXPECT_FALSE(klu::isTrackedFile(no)) << no;
  // cover.png.bak passes although cover.png doesn't: the excluded names match whole, not as a
  // prefix.
  for (const char* yes : {"main.py", "hero.png", "cover.png.bak"}) EXPECT_TRUE(klu::isTrackedFile(yes)) << yes;
  EXPECT_TRUE(klu::isTrackedScript("main.py"));
  EXPECT_FALSE(klu::isTrackedScript("hero.png"));
  EXPECT_EQ(klu::originPath("main.py"), ".origin/main.py.txt");
  EXPECT_EQ(klu::contentDigest({}), "sha256:" + klu::sha256Hex("", 0));
  // The line above compares with the project's own sha256Hex; this fixed text would also catch a
  // mistake shared by both.
  EXPECT_EQ(klu::contentDigest({}), "sha256:e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
}

TEST(OriginRecord, ReadingSkipsFilesThatAreNotStrings) {
  JsonValue v;
  const char* text = R"({"meta": {"origin": {"kind": "pack", "title": "T", "files": {"a.py": "sha256:1", "b": 2, "c.png": "sha256:3"}}}})";
  ASSERT_TRUE(klu::parseJsonWhole(text, std::strlen(text), v));
  klu::Origin o;
  ASSERT_TRUE(klu::readOrigin(v, o));
  EXPECT_TRUE(o.present);
  EXPECT_EQ(o.kind, "pack");  // any non-empty kind reads
  EXPECT_EQ(o.title, "T");
  ASSERT_EQ(o.files.size(), 2u);
  // The number under "b" is dropped without leaving a gap, so c.png moves up to index 1.
  EXPECT_EQ(o.files[1].first, "c.png");
  const char* empty = R"({"meta": {"origin": {"kind": ""}}})";
  ASSERT_TRUE(klu::parseJsonWhole(empty, std::strlen(empty), v));
  // `o` still holds the good record from before; a failed read must clear `present`, not leave the
  // old answer standing.
  EXPECT_FALSE(klu::readOrigin(v, o));
  EXPECT_FALSE(o.present);
}

TEST(UnpackWithOrigin, StarterGetsItsRecordAndFreshCopies) {
  Session s;
  putText(s, "main.py", "def update():\n    pass\n");
  putText(s, "hero.png", "PNG");
  putText(s, "cover.png", "COVER");
  putText(s, ".origin/x.py.txt", "old copy");
  // The incoming "at" and "files" are replaced by the call's time and the digests of the real
  // files, while the unknown "extra" is carried through.
  const char* origin = R"({"kind": "starter", "id": "platformer", "title": "Platformer", "at": "old", "files": {"z": "q"}, "extra": 7})";
  ASSERT_TRUE(s.unpackWithOrigin(R"({"sceneSize": {"width": 256, "height": 224}, "palette": "nes"})", "PID",
                                 "2026-03-01T08:05:09Z", origin));
  EXPECT_EQ(s.fileBytes(".origin/x.py.txt"), nullptr);
  EXPECT_EQ(textOf(s.fileBytes(".origin/main.py.txt")), textOf(s.fileBytes("main.py")));
  const JsonValue settings = settingsOf(s);
  klu::Origin o;
  ASSERT_TRUE(klu::readOrigin(settings, o));
  EXPECT_EQ(o.kind, "starter");
  EXPECT_EQ(o.at, "2026-03-01T08:05:09Z");
  // cover.png is not tracked and the incoming "z" entry is gone, which leaves two.
  ASSERT_EQ(o.files.size(), 2u);
  EXPECT_EQ(o.files[0].first, "hero.png");
  EXPECT_EQ(o.files[1].first, "main.py");
  EXPECT_EQ(o.files[1].second, klu::contentDigest(*s.fileBytes("main.py")));
  const JsonValue* meta = klu::jsonMember(settings, "meta");
  EXPECT_EQ(klu::jsonString(*meta, "projectID", ""), "PID");
  // createdAt gains milliseconds, while the origin's `at` keeps the time as it was passed in.
  EXPECT_EQ(klu::jsonString(*meta, "createdAt", ""), "2026-03-01T08:05:09.000Z");
  EXPECT_EQ(klu::jsonNumber(*klu::jsonMember(*meta, "origin"), "extra", 0), 7);
  EXPECT_EQ(klu::jsonString(settings, "defaultPalette", ""), "nes");
  // The size is written height first although the request has width first, so checks on exact text
  // must expect this order.
  EXPECT_EQ(klu::toJsonText(*klu::jsonMember(settings, "sceneSize")), R"({"height":224,"width":256})");
  EXPECT_EQ(klu::toJsonText(*klu::jsonMember(settings, "kelto")), R"({"needs":"26.7","wrote":"26.7"})");
}

TEST(UnpackWithOrigin, UnknownOrBrokenOriginsChangeNothing) {
  for (const char* origin : {R"({"kind": "pack"})", "not json", "[1]", R"({"title": "no kind"})"}) {
    SCOPED_TRACE(origin);
    Session s;
    putText(s, "main.py", "x = 1\n");
    const uint32_t revision = s.revision();
    // A "pack" origin can be read by readOrigin() but is refused here. The refusal must leave no
    // write behind, which the unchanged revision shows.
    EXPECT_FALSE(s.unpackWithOrigin(nullptr, "PID", "2026-03-01T08:05:09Z", origin));
    EXPECT_EQ(s.revision(), revision);
  }
}

TEST(UnpackWithOrigin, WithoutAnOriginOnlyTheSettingsAreStamped) {
  Session s;
  putText(s, "main.py", "x = 1\n");
  putText(s, ".origin/main.py.txt", "kept");
  putText(s, "settings.keltoproj", R"({"meta": {"projectID": "OLD", "note": 1}, "title": "T"})");
  ASSERT_TRUE(s.unpackWithOrigin(R"({"sceneSize": {"width": 8, "height": 180}, "palette": "mine"})", "NEW", nullptr,
                                 nullptr));
  EXPECT_EQ(textOf(s.fileBytes(".origin/main.py.txt")), "kept");
  // The old ID is replaced while "note" and "title" stay. Neither the 8-wide scene nor the palette
  // "mine" is taken over, and without a time there is no createdAt.
  EXPECT_EQ(textOf(s.fileBytes("settings.keltoproj")),
            R"({"meta":{"projectID":"NEW","note":1,"revision":1},"title":"T","experimental":{"runtime":"kelto-script"},)"
            R"("kelto":{"needs":"26.7","wrote":"26.7"}})");
}

// The art and mechanics code plugs in through the setup hooks; what they
// commit becomes one undo group.
Session* hooked = nullptr;
bool addTwoFiles(Session* session, const std::vector<std::string>& ids, std::string*) {
  for (const std::string& id : ids) {
    klu::game::AssetChange c;
    c.kind = klu::game::kAddFile;
    c.id = "ID-" + id;
    c.name = id + ".py";
    // One commit per id, so two ids would leave two undo groups if unpackWithOrigin() didn't merge
    // them.
    session->assets()->commit({c}, "");
  }
  hooked = session;
  return true;
}
// Fails exactly when the request contains the quoted word "art"; a null request counts as having
// none and passes.
bool refuseArt(const char* request, bool* present) {
  *present = request && std::strstr(request, "\"art\"");
  return !*present;
}

TEST(UnpackWithOrigin, SetupHooksAreMergedIntoOneUndoGroup) {
  Session s;
  klu::game::NewProjectSetup setup;
  setup.addIncludes = addTwoFiles;
  setup.readArt = refuseArt;
  s.setNewProjectSetup(setup);
  // A refusing hook must leave the session without files; the successful call below then starts
  // from the same empty session.
  EXPECT_FALSE(s.unpackWithOrigin(R"({"art": {"style": "x"}})", "P", nullptr, nullptr));
  EXPECT_TRUE(s.files().empty());
  ASSERT_TRUE(s.unpackWithOrigin(R"({"include": ["jump", "", 3, "coins"]})", "P", nullptr, nullptr));
  EXPECT_EQ(hooked, &s);
  ASSERT_NE(s.fileBytes("jump.py"), nullptr);
  ASSERT_NE(s.fileBytes("coins.py"), nullptr);
  EXPECT_EQ(s.assets()->undoGroupCount(), 1u);
  EXPECT_TRUE(s.assets()->undo());
  EXPECT_EQ(s.fileBytes("jump.py"), nullptr);
  EXPECT_EQ(s.fileBytes("coins.py"), nullptr);
}

TEST(NewProjectStamp, TimesAndFallbacks) {
  EXPECT_EQ(klu::home::isoTimeWithMillis("2026-03-01T08:05:09Z"), "2026-03-01T08:05:09.000Z");
  EXPECT_EQ(klu::home::isoTimeWithMillis("2026-03-01T08:05:09.250Z"), "2026-03-01T08:05:09.250Z");
  EXPECT_EQ(klu::home::isoTimeWithMillis("2026-03-01"), "2026-03-01");
  EXPECT_EQ(klu::home::isoTimeWithMillis(nullptr), "");
  // Settings that aren't an object count as empty: nothing of [1] survives, and stamping begins
  // with a new object.
  EXPECT_EQ(klu::home::stampProjectSettings("[1]", 3, R"({"sceneSize": {"width": 320, "height": 180}})", nullptr,
                                            nullptr),
            R"({"meta":{"revision":1},"sceneSize":{"height":180,"width":320},)"
            R"("experimental":{"runtime":"kelto-script"},"kelto":{"needs":"26.7","wrote":"26.7"}})");
}

// The game is called what the person named the project, not after its starter.
TEST(NewProjectStamp, TheGameTakesTheProjectsName) {
  const char* simple = R"({"title": "Simple", "sceneSize": {"width": 320, "height": 180}})";
  // The title changes in place and new keys go to the end; sceneSize keeps its width-first order
  // because this request brings no size.
  EXPECT_EQ(klu::home::stampProjectSettings(simple, std::strlen(simple), R"({"name": "My Game"})", nullptr, nullptr),
            R"({"title":"My Game","sceneSize":{"width":320,"height":180},"meta":{"revision":1},)"
            R"("experimental":{"runtime":"kelto-script"},"kelto":{"needs":"26.7","wrote":"26.7"}})");
  // An empty name must not blank the title.
  EXPECT_NE(klu::home::stampProjectSettings(simple, std::strlen(simple), R"({"name": ""})", nullptr, nullptr)
                .find(R"("title":"Simple")"),
            std::string::npos);
}

}  // namespace
