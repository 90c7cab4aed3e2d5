/*
 * Checks that edits to a project's credits file go through the asset registry as undoable changes.
 * An edit returns true when it changed the stored file and false when there was nothing to do, and
 * the tests compare the file's exact text after each step. Undo steps are taken back in reverse
 * order, down to the point where the file does not exist.
 */
#include <gtest/gtest.h>

#include "project/assets/asset_registry.h"
#include "project/credits/credit_edits.h"
#include "project/session/session.h"
#include "tests/project/project_fixture.h"

namespace {

using klu::game::Session;
using project_test::putText;
using project_test::textOf;

// What remains on disk once the thanks are cleared: the file stays, with no entries and no
// `thanks` key.
constexpr const char* kEmpty = "{\n  \"version\": 1,\n  \"files\": {}\n}\n";

TEST(CreditEdits, ThanksAddsTheFileAndUndoTakesItAway) {
  Session s;
  putText(s, "settings.keltoproj", "{}");
  // Clearing thanks that were never set must not create a credits file or an undo step.
  EXPECT_FALSE(klu::game::setCreditsThanks(s, ""));
  EXPECT_EQ(s.fileBytes(".credits.json"), nullptr);
  ASSERT_TRUE(klu::game::setCreditsThanks(s, "Mum"));
  EXPECT_EQ(textOf(s.fileBytes(".credits.json")), "{\n  \"version\": 1,\n  \"files\": {},\n  \"thanks\": \"Mum\"\n}\n");
  EXPECT_FALSE(klu::game::setCreditsThanks(s, "Mum"));
  ASSERT_TRUE(klu::game::setCreditsThanks(s, ""));
  EXPECT_EQ(textOf(s.fileBytes(".credits.json")), kEmpty);
  // Three calls succeeded or failed as edits, but two changed the file: the first undo brings
  // "Mum" back and the second removes the file.
  ASSERT_TRUE(s.assets()->undo());
  ASSERT_TRUE(s.assets()->undo());
  EXPECT_EQ(s.fileBytes(".credits.json"), nullptr);
}

TEST(CreditEdits, ContainedPiecesAreRecordedOnce) {
  Session s;
  putText(s, "settings.keltoproj", "{}");
  putText(s, "tiles.png", "png");
  s.assets()->refresh();
  // Entries are keyed by the asset's id, not its name, so the expected text below needs the id the
  // registry gave this file.
  const std::string id = s.assets()->findByName("tiles.png")->id;
  klu::CreditSource piece;
  piece.id = "p";
  piece.file = "sheet.png";
  piece.hasFrame = true;
  piece.frame[2] = piece.frame[3] = 16;
  EXPECT_FALSE(klu::game::addContainedCredit(s, "missing.png", piece));
  // The credits file cannot be credited inside itself; like an unknown file, it is refused and
  // nothing is written.
  EXPECT_FALSE(klu::game::addContainedCredit(s, ".credits.json", piece));
  ASSERT_TRUE(klu::game::addContainedCredit(s, "tiles.png", piece));
  const std::string once = textOf(s.fileBytes(".credits.json"));
  EXPECT_EQ(once, "{\n  \"version\": 1,\n  \"files\": {\n    \"" + id +
                      "\": {\"name\":\"tiles.png\",\"contains\":[{\"kind\":\"pack\",\"id\":\"p\",\"revision\":1,"
                      "\"file\":\"sheet.png\",\"frame\":[0,0,16,16]}]}\n  }\n}\n");
  klu::CreditSource retitled = piece;
  retitled.title = "New title";
  retitled.revision = 4;
  // A piece is recognised by its id, file and frame. A new title or revision makes it no new
  // piece, and the record already stored stays as it is.
  EXPECT_FALSE(klu::game::addContainedCredit(s, "tiles.png", retitled));
  klu::CreditSource other = piece;
  // The next cell of the same sheet, [16,0,16,16], is a different piece and gets its own record.
  other.frame[0] = 16;
  ASSERT_TRUE(klu::game::addContainedCredit(s, "tiles.png", other));
  klu::Credits credits;
  ASSERT_TRUE(credits.parseBytes(s.fileBytes(".credits.json")));
  EXPECT_EQ(credits.entries[0].contains.size(), 2u);
  ASSERT_TRUE(s.assets()->undo());
  EXPECT_EQ(textOf(s.fileBytes(".credits.json")), once);
}

// The kind of change depends on whether the file exists, not on whether it can be read.
TEST(CreditEdits, ChangeKindsFollowTheStoredFile) {
  Session s;
  putText(s, "settings.keltoproj", "{}");
  klu::game::AssetRegistry& registry = *s.assets();
  klu::Credits credits;
  klu::game::AssetChange change;
  // No content and no stored file means there is nothing to write.
  EXPECT_FALSE(klu::game::addCreditsChange(s, registry, credits, change));
  credits.thanks = "x";
  ASSERT_TRUE(klu::game::addCreditsChange(s, registry, credits, change));
  EXPECT_EQ(change.kind, klu::game::kAddFile);
  EXPECT_EQ(change.id, klu::game::assetIdForPath(".credits.json"));
  putText(s, ".credits.json", "damaged");
  ASSERT_TRUE(klu::game::addCreditsChange(s, registry, credits, change));
  EXPECT_EQ(change.kind, klu::game::kReplaceFile);
  // The unreadable old text is kept byte for byte in the change, so undo can put it back.
  EXPECT_EQ(textOf(&change.oldBytes), "damaged");
}

}  // namespace
