// The feed writer the self-test makes its fixtures with: the document byte
// for byte, items replaced by build, the seal, and what the reader makes of
// every change to a sealed feed. OpenSSL checks the signatures from outside.
#include "shells/desktop/updates/appcast_writer.h"
#include "support/text/xml_text.h"

#include <gtest/gtest.h>

#include "tests/shells/desktop/updates/update_fixtures.h"
#include "tests/support/outside_oracle.h"

namespace klshell::updates {
namespace {

using test::Seed;

const Seed kWriterSeed(11);

// Signs the 15 bytes of the text given here, which is where the length 15 in the written enclosure
// comes from.
Item item(uint64_t build, const char* version, const char* os) {
  Item i = test::signedItem(kWriterSeed, "installer bytes", build, version, "https://a.example/Kelto-Setup.run");
  i.os = os;
  return i;
}

// Takes a document with or without a seal, as the seal comes off before the feed is read. EXPECT
// is used because ASSERT cannot stand in a function that returns a value.
std::vector<uint64_t> builds(const std::string& document) {
  std::vector<Item> items;
  EXPECT_TRUE(parseAppcast(stripSeal(document), items));
  std::vector<uint64_t> out;
  for (const Item& i : items) out.push_back(i.build);
  return out;
}

TEST(AppcastWriter, AnItemIsWrittenAsTheFeedKeepsIt) {
  Item i = item(101, "26.8.0", "");
  // Empty fields are filled in when written: the title becomes Kelto and the version, the notes
  // that title with a full stop, and the system linux.
  i.title.clear();
  i.description.clear();
  i.url = "https://a.example/k.run?a=1&b=\"2\"";
  i.edSignature = "c2ln";
  EXPECT_EQ(writeItem(i, "Wed, 14 Oct 2026 10:00:00 +0000"),
            "<item>\n      <title>Kelto 26.8.0</title>\n      <pubDate>Wed, 14 Oct 2026 10:00:00 +0000</pubDate>\n"
            "      <sparkle:version>101</sparkle:version>\n"
            "      <sparkle:shortVersionString>26.8.0</sparkle:shortVersionString>\n"
            "      <description><![CDATA[Kelto 26.8.0.]]></description>\n"
            "      <enclosure url=\"https://a.example/k.run?a=1&amp;b=&quot;2&quot;\" length=\"15\" "
            "type=\"application/octet-stream\" sparkle:os=\"linux\" sparkle:edSignature=\"c2ln\"/>\n    </item>");
  // The apostrophe stays as it is, which does no harm in attributes written with double quotes;
  // bytes above ASCII pass through unchanged.
  EXPECT_EQ(klu::xmlEscaped("a&b<c>d\"e'f\xC3\xA9"), "a&amp;b&lt;c&gt;d&quot;e'f\xC3\xA9");
  // No date, no date line.
  EXPECT_EQ(writeItem(i, "").find("pubDate"), std::string::npos);
}

TEST(AppcastWriter, NotesHoldingTheCdataEndComeBackAsWritten) {
  Item i = item(5, "1.0", "linux");
  // The notes hold the CDATA end twice, once in the middle and once as their last characters. The
  // writer splits each: the two brackets stay in the section that closes and the angle sign opens
  // the next one, so the reader can join them back.
  i.description = "<p>a]]>b</p>]]>";
  const std::string text = writeItem(i, "");
  EXPECT_NE(text.find("a]]]]><![CDATA[>b</p>]]]]><![CDATA[>]]></description>"), std::string::npos);
  std::vector<Item> items;
  ASSERT_TRUE(parseAppcast(writeAppcast("", i, ""), items));
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].description, i.description);
}

TEST(AppcastWriter, TheNewestItemComesFirstAndABuildWrittenAgainIsReplaced) {
  const std::string d1 = writeAppcast("", item(99, "26.6.0", "linux"), "Mon, 05 Oct 2026 10:00:00 +0000");
  const std::string d2 = writeAppcast(d1, item(200, "26.9.0", "macos"), "");
  EXPECT_NE(d2.find("<title>Kelto for Mac</title>"), std::string::npos);
  // Build 101 is written after 200 and still comes first: the order and the channel's title follow
  // the latest writing, not the greatest build. The sealed text made here is also what the next
  // writing starts from.
  const std::string d3 = sealAppcast(writeAppcast(d2, item(101, "26.8.0", "linux"), ""), kWriterSeed.bytes);
  EXPECT_NE(d3.find("<title>Kelto for Linux</title>"), std::string::npos);
  EXPECT_EQ(d3.find("Kelto for Mac"), std::string::npos) << "one channel, titled for its newest item";
  EXPECT_EQ(builds(d3), (std::vector<uint64_t>{101, 200, 99}));
  Item again = item(101, "26.8.1", "linux");
  const std::string d4 = writeAppcast(d3, again, "");
  EXPECT_EQ(builds(d4), (std::vector<uint64_t>{101, 200, 99}));
  EXPECT_NE(d4.find("26.8.1"), std::string::npos);
  EXPECT_EQ(d4.find("<sparkle:shortVersionString>26.8.0<"), std::string::npos);
  EXPECT_EQ(d4.compare(0, 38, "<?xml version=\"1.0\" encoding=\"utf-8\"?>"), 0);
  // The document ends with the feed's own closing tags although it was made from the sealed d3, so
  // the old seal is not carried over to text it no longer covers.
  EXPECT_EQ(d4.substr(d4.size() - 21), "\n  </channel>\n</rss>\n");
}

TEST(AppcastWriter, EveryChangeToASealedFeedIsRefused) {
  const std::string text = writeAppcast("", item(101, "26.8.0", "linux"), "");
  const std::string sealed = sealAppcast(text, kWriterSeed.bytes);
  ASSERT_EQ(test::sealOf(sealed, kWriterSeed), kSealed);
  // Equality holds because Ed25519 signing is deterministic: the same seed and bytes give the same
  // signature.
  EXPECT_EQ(sealAppcast(sealed, kWriterSeed.bytes), sealed) << "sealing again replaces the seal";
  EXPECT_EQ(stripSeal(sealed), text);
  const size_t at = text.size();
  const std::string seal = sealed.substr(at);
  std::string flipped = sealed;
  // Writes a letter that differs from the one there, so the byte changes whatever the feed's
  // middle holds.
  flipped[at / 2] = flipped[at / 2] == 'a' ? 'b' : 'a';
  // The seal goes in one byte early, leaving the feed's last line feed after the end, where blanks
  // are allowed. What fails is the length, now one more than the seal's offset, and the signature
  // with it.
  const std::string moved = text.substr(0, at - 1) + seal + text.substr(at - 1);
  std::string longer = sealed, shorter = sealed;
  // The enclosure writes its length with an equals sign, so the first match of this text is the
  // line in the seal.
  const std::string n = "length: " + std::to_string(at);
  longer.replace(longer.find(n), n.size(), "length: " + std::to_string(at + 1));
  shorter.replace(shorter.find(n), n.size(), "length: " + std::to_string(at - 1));
  struct Case {
    const char* what;
    std::string document;
    int result;
  };
  const Case cases[] = {
      {"a byte changed, the length kept", flipped, kSealBroken},
      {"the seal moved", moved, kSealBroken},
      {"text after the end", sealed + "x", kSealBroken},
      {"the length one more", longer, kSealBroken},
      {"the length one less", shorter, kSealBroken},
      {"sealed under another seed", sealAppcast(text, Seed(12).bytes), kSealBroken},
      {"a carriage return and line feed after the end", sealed + "\r\n", kSealed},
      {"no seal", text, kNotSigned},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(test::sealOf(c.document, kWriterSeed), c.result);
  }
}

// The DER forms OpenSSL reads of a raw Ed25519 public key and seed.
std::string der(const char* prefix, size_t prefixSize, const uint8_t* key) {
  // The prefixes hold zero bytes, so their sizes are passed along; a string made from the bare
  // pointer would stop at the first one. Public key and seed are both 32 bytes.
  return std::string(prefix, prefixSize) + std::string(reinterpret_cast<const char*>(key), 32);
}

TEST(AppcastWriter, OpenSslAgreesOnTheSignatures) {
  klu::testing::TempDir dir;
  if (!klu::testing::runCommand("openssl version")) GTEST_FAIL() << "no openssl";
  PublicKey key;
  kWriterSeed.publicKey(key);
  static const char kPublicPrefix[] = "\x30\x2a\x30\x05\x06\x03\x2b\x65\x70\x03\x21\x00";
  static const char kSecretPrefix[] = "\x30\x2e\x02\x01\x00\x30\x05\x06\x03\x2b\x65\x70\x04\x22\x04\x20";
  const std::string pub = dir.write("pub.der", der(kPublicPrefix, 12, key));
  const std::string secret = dir.write("secret.der", der(kSecretPrefix, 16, kWriterSeed.bytes));
  const std::string data = "the installer's bytes \x01\x02";
  const std::string file = dir.write("data", data);
  std::vector<uint8_t> signature;
  // signBytes gives base64, while openssl reads a signature file as the raw 64 bytes.
  ASSERT_TRUE(klu::base64DecodeStrict(signBytes(kWriterSeed.bytes, data.data(), data.size()), signature));
  const std::string ours = dir.write("ours.sig", signature.data(), signature.size());
  EXPECT_TRUE(klu::testing::runCommand("openssl pkeyutl -verify -pubin -keyform DER -inkey '" + pub + "' -rawin -in '" +
                                       file + "' -sigfile '" + ours + "'"));
  // Signed by OpenSSL with the same seed: our check takes it, and refuses it for other bytes.
  const std::string theirs = dir.path() + "/theirs.sig";
  ASSERT_TRUE(klu::testing::runCommand("openssl pkeyutl -sign -keyform DER -inkey '" + secret + "' -rawin -in '" +
                                       file + "' -out '" + theirs + "'"));
  // The w0 option keeps the output on one line, with no line feed inside the text verifySignature
  // has to decode.
  const std::optional<std::string> bytes = klu::testing::runCommand("base64 -w0 '" + theirs + "'");
  ASSERT_TRUE(bytes);
  EXPECT_TRUE(verifySignature(key, data.data(), data.size(), *bytes));
  EXPECT_FALSE(verifySignature(key, data.data(), data.size() - 1, *bytes));
}

}  // namespace
}  // namespace klshell::updates
