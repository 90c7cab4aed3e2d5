// The mechanics that ship with Kelto, as the program registers them from
// its resources folder: one in every category of the mechanics browser,
// those the tools and the self-tests name, their texts in every language
// the app ships, their demos, and each added to every starter through the
// real add path and run for 600 frames.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/input_codes.h"
#include "project/mechanics/add_remove.h"
#include "project/mechanics/mechanic_files.h"
#include "project/mechanics/mechanic_texts.h"
#include "project/packs/pack_registry.h"
#include "project/session/session.h"
#include "script/syntax/block_arena.h"
#include "script/syntax/parser.h"
#include "script/syntax/symbol_table.h"
#include "shells/content_packer/demo_run.h"
#include "shells/platform/files/file_posix.h"
#include "support/l10n/l10n.h"
#include "tests/shells/content_packer/shipped_content.h"
#include "ui/c_interface/c_boundary.h"
#include "ui/c_interface/game/klu_game_files.h"
#include "ui/c_interface/game/klu_game_origin.h"

namespace klshell {
namespace {

// English is left out because it is the base the translations are compared with; each text in
// these languages must differ from it.
const char* const kTranslated[] = {"fr", "de", "es", "ja", "ko", "zh-Hans"};

// Switches the current language for one block, so that a failed ASSERT inside it cannot leave
// later tests in another language. The end of the scope goes back to language 0, not to the one
// set before, so scopes must not be nested. An unknown code also selects 0.
class LanguageScope {
 public:
  explicit LanguageScope(const char* code) {
    const int index = l10n_find_language(code);
    l10n_set_language(index < 0 ? 0u : unsigned(index));
  }
  ~LanguageScope() { l10n_set_language(0); }
};

std::string textOf(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// A module with any diagnostic is refused, even if the parser still produced a tree. The verdict
// is taken before the arena is released, so nothing of the parse is looked at afterwards.
bool parsesClean(const std::string& source) {
  kelto_script::SymbolTable symbols(16384);
  kelto_script::BlockArena arena(262144, true);
  const kelto_script::ParseResult parsed = kelto_script::parse(source, symbols, arena);
  const bool clean = parsed.module && parsed.diagnostics.empty();
  arena.release();
  return clean;
}

// A starter's package from beside the program, opened as the home opens it.
bool openStarter(klu::game::Session& session, const std::string& name) {
  std::vector<uint8_t> package;
  // A package that cannot be read fails here, before the session is touched; the caller's ASSERT
  // then ends the test.
  if (!readWholeFile(test::shippedResources() + "/" + name + ".kelto", package)) return false;
  return klu_game_open(klu::capi::handle(&session), "", package.data(), unsigned(package.size())) > 0;
}

// Someone playing: running right, then left, jumping and firing now and then.
std::vector<content::DemoKeys> playing(int32_t frames) {
  std::vector<content::DemoKeys> keys;
  const uint16_t right = kelto_script::input_code("right"), left = kelto_script::input_code("left");
  const uint16_t space = kelto_script::input_code("space"), up = kelto_script::input_code("up");
  // One step every 15 frames: 600 frames give 40 steps, at 1, 16, 31 and so on up to 586. The
  // entries are added in rising frame order.
  for (int32_t frame = 1; frame <= frames; frame += 15) {
    // The direction changes every 120 frames but only at a step: right from 1 through 106, left
    // from 121 through 226, right again from 241.
    const bool rightward = (frame / 120) % 2 == 0;
    // Up is held on every third step, 1, 46, 91 and so on, and let go at the step after it.
    keys.push_back({frame, {{right, rightward}, {left, !rightward}, {space, true}, {up, frame % 45 == 1}}});
    // Space is released one frame later, so each step is a new press and not one long hold.
    keys.push_back({frame + 1, {{space, false}}});
  }
  return keys;
}

TEST(ShippedMechanics, OneInEveryCategoryAndEveryNameTheToolsUse) {
  int mechanics = 0;
  test::registerShipped(nullptr, &mechanics);
  EXPECT_GE(mechanics, 8);
  std::set<std::string> categories;
  for (const klu::mechanics::Mechanic& m : klu::packs::registry().mechanics) categories.insert(m.category);
  // A set holds each category once, so a count of 1 means that at least one mechanic has it, not
  // exactly one.
  for (const std::string& category : klu::mechanics::categories()) EXPECT_EQ(categories.count(category), 1u) << category;
  for (const char* id : {"platformer", "health", "score", "screens", "upgrades", "bounce", "jump", "physics"})
    EXPECT_NE(klu::packs::findMechanic(id), nullptr) << id;
  const klu::mechanics::Mechanic* health = klu::packs::findMechanic("health");
  ASSERT_NE(health, nullptr);
  EXPECT_EQ(health->title, "Health and Damage");
  bool safeFrames = false;
  for (const klu::mechanics::MechanicSetting& s : health->settings) safeFrames |= s.name == "SAFE_FRAMES";
  EXPECT_TRUE(safeFrames);
  const klu::mechanics::Mechanic* screens = klu::packs::findMechanic("screens");
  ASSERT_NE(screens, nullptr);
  EXPECT_EQ(screens->gate, "playing");
  // The setting the tool description's example sets, and the value it sets.
  const klu::mechanics::Mechanic* platformer = klu::packs::findMechanic("platformer");
  ASSERT_NE(platformer, nullptr);
  // Stays false if no setting is called JUMP, so a renamed setting fails just like a range that
  // leaves out 12.
  bool jump = false;
  for (const klu::mechanics::MechanicSetting& s : platformer->settings)
    if (s.name == "JUMP") jump = s.min <= 12 && 12 <= s.max;
  EXPECT_TRUE(jump);
}

TEST(ShippedMechanics, EachHasItsCoverDocsAndTranslationsAndAnUneditedDigest) {
  test::registerShipped(nullptr, nullptr);
  for (const klu::mechanics::Mechanic& m : klu::packs::registry().mechanics) {
    SCOPED_TRACE(m.id);
    EXPECT_TRUE(m.filesRead);
    EXPECT_NE(m.coverId, 0);
    EXPECT_EQ(m.licence, "CC0-1.0");
    EXPECT_FALSE(m.settings.empty());
    EXPECT_FALSE(m.functions.empty());
    EXPECT_FALSE(m.example.empty());
    EXPECT_GT(m.testFrames, 0);
    const std::string file = m.module + ".py";
    const std::string base = m.sha256For(file);
    // Stops the test when no digest of the expected length is recorded, as the digest comparisons
    // below would have nothing to stand on.
    ASSERT_EQ(base.size(), 71u);
    const klu::packs::PackFile* module = klu::packs::findMechanicFile(m, file);
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(klu::mechanics::moduleDigest(m, textOf(module->bytes)), base);
    EXPECT_NE(klu::packs::findMechanicFile(m, "docs/en.md"), nullptr);
    for (const char* language : kTranslated) {
      SCOPED_TRACE(language);
      ASSERT_NE(klu::packs::findMechanicFile(m, std::string("docs/") + language + ".md"), nullptr);
      ASSERT_NE(klu::packs::findMechanicFile(m, std::string("l10n/") + language + ".json"), nullptr);
      // This call is given the language as an argument and so comes before the LanguageScope. The
      // text must differ from the shipped module and still parse, and its digest must be the same:
      // the digest does not depend on the language the module was added in.
      const std::string translated = textOf(klu::mechanics::projectFileBytes(m, file, language));
      EXPECT_NE(translated, textOf(module->bytes));
      EXPECT_TRUE(parsesClean(translated));
      // A module added in any language is still the mechanic's own.
      EXPECT_EQ(klu::mechanics::moduleDigest(m, translated), base);
      // From here the texts are looked up through calls that take no language and follow the
      // current one.
      LanguageScope scope(language);
      const std::string page = textOf(klu::packs::findMechanicFile(m, std::string("docs/") + language + ".md")->bytes);
      // The page must open with a heading made of the translated title. If the page has no line
      // break, npos + 1 wraps to 0, the substring is empty and the check fails.
      EXPECT_EQ("# " + klu::mechanics::localizedText(m) + "\n", page.substr(0, page.find('\n') + 1));
      EXPECT_NE(klu::mechanics::localizedDescription(m), m.description);
      for (const klu::mechanics::MechanicSetting& s : m.settings)
        EXPECT_NE(klu::mechanics::localizedSettingLabel(m, s), s.label) << s.name;
      for (const klu::mechanics::MechanicFunction& f : m.functions) {
        // An undocumented function has nothing to translate; its empty text would be compared with
        // itself and fail.
        if (!f.doc.empty()) {
          EXPECT_NE(klu::mechanics::localizedDocstring(m, f.doc), f.doc) << f.name;
        }
      }
    }
  }
}

TEST(ShippedMechanics, DemosPlayTheirRecordedFramesWithoutAnError) {
  test::registerShipped(nullptr, nullptr);
  for (const klu::mechanics::Mechanic& m : klu::packs::registry().mechanics) {
    SCOPED_TRACE(m.id);
    // Each demo runs for the length its own mechanic states. The same number is passed again as
    // the last argument, where the starter runs below pass 0 and look at no picture.
    const content::DemoRun run = content::runDemo(m, m.testFrames, m.testFrames);
    EXPECT_TRUE(run.ran) << run.problem;
    EXPECT_TRUE(run.warnings.empty()) << (run.warnings.empty() ? "" : run.warnings.front());
    EXPECT_EQ(run.sceneWidth, 320);
    EXPECT_FALSE(run.picture.empty());
  }
}

TEST(ShippedMechanics, EachAddedToEveryStarterRuns600Frames) {
  test::registerShipped(nullptr, nullptr);
  const char* const starters[] = {"StarterBlank",   "StarterRunner", "StarterPlatformer", "StarterShooter",
                                  "StarterTopDown", "StarterCoins",  "Platformer",        "Shooter"};
  // Made once and reused, so every mechanic and starter meets the same input and a failure can be
  // repeated.
  const std::vector<content::DemoKeys> keys = playing(600);
  for (const klu::mechanics::Mechanic& m : klu::packs::registry().mechanics) {
    for (const char* starter : starters) {
      SCOPED_TRACE(m.id + " in " + starter);
      // A new session for each pair, so a mechanic never finds files that an earlier one added.
      klu::game::Session session;
      ASSERT_TRUE(openStarter(session, starter));
      std::string error;
      std::vector<std::string> added;
      ASSERT_TRUE(klu::mechanics::add(session, m.id, &error, &added)) << error;
      // Anything the mechanic needs is added before it, so its own id must be the last. Upgrades,
      // for example, needs health, which comes first where the starter lacks it.
      EXPECT_EQ(added.back(), m.id);
      ASSERT_NE(session.fileBytes(m.module + ".py"), nullptr);
      const content::DemoRun run = content::runSession(session, keys, 600, 0);
      EXPECT_TRUE(run.ran) << run.problem;
      EXPECT_TRUE(run.warnings.empty()) << (run.warnings.empty() ? "" : run.warnings.front());
    }
  }
}

TEST(ShippedMechanics, ANewPlatformerProjectGetsTheScoreItsStarterIncludes) {
  test::registerShipped(nullptr, nullptr);
  klu::game::Session session;
  ASSERT_TRUE(openStarter(session, "StarterPlatformer"));
  // The starter must be open before this call, which works on the session's current project and
  // adds the mechanics named under include. The file check below shows that score really arrived.
  ASSERT_EQ(klu_game_unpack_with_origin(klu::capi::handle(&session), R"({"include": ["score"]})", "P", nullptr,
                                        nullptr),
            1);
  ASSERT_NE(session.fileBytes("score.py"), nullptr);
  const content::DemoRun run = content::runSession(session, playing(120), 120, 0);
  EXPECT_TRUE(run.ran) << run.problem;
}

}  // namespace
}  // namespace klshell
