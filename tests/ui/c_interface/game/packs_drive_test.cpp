// The pack and import C interface driven from C, over fixtures made here.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/picture/png_image.h"
#include "support/sha256.h"
#include "support/zip/zip_writer.h"
#include "tests/ui/c_interface/game/packs_drive.h"

namespace {

// Owns the bytes and strings that record merely points into, so a Fixture has to outlive the drive
// call that is given its record. A copy would carry a record still pointing into the first object.
// The constructor fills the members in order of need: the picture, the archive holding it, the
// digests of both texts, then the catalogue that quotes them.
struct Fixture {
  std::string manifest = R"({"id":"p","title":"P","author":"Ann"})";
  std::vector<uint8_t> archive;
  std::string catalogue;
  std::string archiveDigest;
  std::vector<uint8_t> png;
  PacksFixture record{};

  Fixture() {
    const uint32_t red[4] = {0xFF0000FFu, 0xFF0000FFu, 0xFF0000FFu, 0xFF0000FFu};
    png = klu::encodePng(red, 2, 2);
    archive = klu::writeStoredZip({{"hero.png", png}}, 1700000000);
    archiveDigest = klu::sha256Hex(archive.data(), archive.size());
    const std::string manifestDigest = klu::sha256Hex(manifest.data(), manifest.size());
    const std::string sizes =
        R"(,"size":)" + std::to_string(archive.size()) + R"(,"manifestSize":)" + std::to_string(manifest.size());
    // Both catalogue entries quote the same sizes and digests, so the one archive and manifest
    // answer for "p" as well as for "q".
    const std::string digests = R"(,"sha256":")" + archiveDigest + R"(","manifestSha256":")" + manifestDigest + "\"";
    catalogue = R"({"base":"http://127.0.0.1:8080/packs","packs":[{"id":"p","path":"p.keltopack","manifest":"p.json")" +
                sizes + digests + R"(},{"id":"q","path":"q.keltopack","manifest":"q.json")" + sizes + digests + "}]}";
    // Filled last, because data() and c_str() pointers hold only while their strings and vectors
    // stay unchanged.
    record = {reinterpret_cast<const uint8_t*>(manifest.data()), int(manifest.size()), archive.data(),
              int(archive.size()), catalogue.c_str(), archiveDigest.c_str(), png.data(), int(png.size())};
  }
};

TEST(CInterfacePacks, AShellInCFillsTheRegistryAndFollowsADownload) {
  const Fixture fixture;
  const char* failed = drive_packs(&fixture.record);
  // The streamed text is evaluated only when the check fails, so a null pointer is never printed.
  EXPECT_EQ(failed, nullptr) << failed;
}

TEST(CInterfacePacks, AShellInCImportsFilesAndReadsWhatFailed) {
  const Fixture fixture;
  const char* failed = drive_imports(&fixture.record);
  EXPECT_EQ(failed, nullptr) << failed;
}

TEST(CInterfacePacks, EveryPackAndImportFunctionTakesANullHandle) {
  const char* failed = drive_null_packs();
  EXPECT_EQ(failed, nullptr) << failed;
}

}  // namespace
