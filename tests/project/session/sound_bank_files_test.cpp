// A project with a sound bank: the bank's sounds appear beside it as WAV
// files with the bank's bytes (read back by python3's zipfile), the
// project's own file of a sound's path stays, taking the bank out takes only
// what it added, and a package keeps the bank rather than its sounds.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "project/session/session.h"
#include "support/sha256.h"
#include "tests/project/project_fixture.h"
#include "tests/support/outside_oracle.h"

namespace {

using klu::game::Session;
using project_test::pathsOf;

// "<sound name> <sha256 of its WAV entry>" a line, in the manifest's order.
constexpr const char* kBankOracle = R"(
import hashlib, json, sys, zipfile
z = zipfile.ZipFile(sys.argv[1])
for s in json.loads(z.read("manifest.json"))["sounds"]:
    print(s["name"], hashlib.sha256(z.read(s["file"])).hexdigest())
)";

std::vector<uint8_t> fileOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string digestOf(const std::vector<uint8_t>* bytes) {
  return bytes ? klu::sha256Hex(bytes->data(), bytes->size()) : "<absent>";
}

}  // namespace

TEST(SessionSoundBank, AFixtureBankUnpacksItsSoundsBesideItself) {
  Session s;
  ASSERT_TRUE(project_test::loadFixture(s, "sound_bank"));
  klu::testing::TempDir dir;
  const auto listing =
      klu::testing::runPython(dir, kBankOracle, {project_test::fixturePath("sound_bank") + "/sfx.soundbank"});
  ASSERT_TRUE(listing.has_value());
  const std::vector<uint8_t> ownCoin = fileOf(project_test::fixturePath("sound_bank") + "/sfx/coin.wav");
  ASSERT_NE(listing->find("\ncoin "), std::string::npos);
  const std::string bankCoin = listing->substr(listing->find("\ncoin ") + 6, 64);
  EXPECT_EQ(*listing, "jump " + digestOf(s.fileBytes("sfx/jump.wav")) + "\ncoin " + bankCoin + "\n");
  // The project's own sfx/coin.wav is never replaced by the bank's coin.
  EXPECT_NE(bankCoin, digestOf(&ownCoin));
  EXPECT_EQ(*s.fileBytes("sfx/coin.wav"), ownCoin);
  ASSERT_NE(s.bankFiles("sfx.soundbank"), nullptr);
  EXPECT_EQ(*s.bankFiles("sfx.soundbank"), std::vector<std::string>{"sfx/jump.wav"});
  EXPECT_EQ(pathsOf(s), (std::vector<std::string>{"main.py", "sfx.soundbank", "sfx/coin.wav", "sfx/jump.wav"}));

  s.putFile("sfx.soundbank", nullptr, 0);
  EXPECT_EQ(pathsOf(s), (std::vector<std::string>{"main.py", "sfx/coin.wav"}));
  EXPECT_EQ(*s.fileBytes("sfx/coin.wav"), ownCoin);
}

TEST(SessionSoundBank, ABankPutAgainReplacesOnlyItsOwnSounds) {
  Session s;
  const std::vector<uint8_t> bank = fileOf(project_test::fixturePath("sound_bank") + "/sfx.soundbank");
  ASSERT_FALSE(bank.empty());
  s.putFile("sfx.soundbank", bank);
  EXPECT_EQ(*s.bankFiles("sfx.soundbank"), (std::vector<std::string>{"sfx/jump.wav", "sfx/coin.wav"}));
  const uint32_t revision = s.revision();
  // The person's own jump from now on: the bank's next version leaves it.
  project_test::putText(s, "sfx/jump.wav", "MINE");
  s.putFile("sfx.soundbank", bank.data(), uint32_t(bank.size() - 1));  // no longer an archive
  EXPECT_EQ(s.revision(), revision + 2);
  EXPECT_EQ(pathsOf(s), (std::vector<std::string>{"sfx.soundbank", "sfx/jump.wav"}));
  s.putFile("sfx.soundbank", bank);
  EXPECT_EQ(*s.bankFiles("sfx.soundbank"), std::vector<std::string>{"sfx/coin.wav"});
  EXPECT_EQ(project_test::textOf(s.fileBytes("sfx/jump.wav")), "MINE");
  s.putFile("sfx.soundbank", nullptr, 0);
  EXPECT_EQ(pathsOf(s), std::vector<std::string>{"sfx/jump.wav"});
}

TEST(SessionSoundBank, APackageCarriesTheBankAndOpensWithItsSoundsAgain) {
  Session s;
  ASSERT_TRUE(project_test::loadFixture(s, "sound_bank"));
  s.putFile("sfx/coin.wav", nullptr, 0);
  const std::vector<uint8_t> jump = *s.fileBytes("sfx/jump.wav");
  const std::vector<uint8_t> package = s.reproduciblePackage();
  ASSERT_FALSE(package.empty());
  Session opened;
  EXPECT_EQ(opened.openArchive("", package.data(), uint32_t(package.size())), 2);  // main.py and the bank
  EXPECT_EQ(pathsOf(opened), (std::vector<std::string>{"main.py", "sfx.soundbank", "sfx/coin.wav", "sfx/jump.wav"}));
  EXPECT_EQ(*opened.fileBytes("sfx/jump.wav"), jump);
  EXPECT_EQ(opened.reproduciblePackage(), package);
}
