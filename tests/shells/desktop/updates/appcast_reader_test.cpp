// The feed reader: the seal over the signed bytes and every way it can be
// broken, the keys' and signatures' base64, the items it takes and skips,
// which one a computer is offered, and release notes as plain text.
#include "shells/desktop/updates/appcast_reader.h"

#include <gtest/gtest.h>

#include "tests/shells/desktop/updates/update_fixtures.h"

namespace klshell::updates {
namespace {

using test::Seed;

// Signs and checks wherever no other key is named; a foreign signature comes from Seed(9).
const Seed kSeed(3);

// The text ends in a line feed and a seal is set directly after it, so text.size() is both the
// count of signed bytes and the place where the marker starts.
std::string feedOf(const std::string& items) {
  return "<?xml version=\"1.0\"?>\n<rss version=\"2.0\"><channel><title>t</title>" + items + "</channel></rss>\n";
}

std::string itemText(const std::string& inside) { return "<item>" + inside + "</item>"; }

std::string enclosure(const std::string& attributes) { return "<enclosure " + attributes + "/>"; }

// The four-character signature suffices: the checks below expect parseAppcast to take an item with
// it, so reading a feed proves nothing about the installer.
const std::string kGoodEnclosure = enclosure("url=\"https://a.example/k.run\" length=\"10\" sparkle:edSignature=\"c2ln\"");

std::string seal(const std::string& text, const std::string& lines) {
  return text + kSealMarker + lines + "\n-->\n";
}

// Base64 of the 64-byte signature over every byte of the text: 88 characters, the last two of them
// padding.
std::string signatureOf(const std::string& text, const Seed& seed = kSeed) {
  return signBytes(seed.bytes, text.data(), text.size());
}

TEST(AppcastReader, ASealHoldsOnlyOverExactlyTheBytesBeforeIt) {
  const std::string text = feedOf(itemText("<sparkle:version>5</sparkle:version>" + kGoodEnclosure));
  const std::string sig = signatureOf(text);
  const std::string n = std::to_string(text.size());
  struct Case {
    const char* what;
    std::string document;
    int result;
  };
  // Byte 10 is the i of the word version in the XML declaration; flipping its lowest bit makes it
  // an h. The size stays the same, so the length line still fits and only the signature can give
  // the change away.
  std::string flipped = text;
  flipped[10] ^= 1;
  // A document without a marker is kNotSigned; once there is one, a fault in what follows is
  // kSealBroken. The last line of a name counts, even when it is the bad one, and the length takes
  // digits only. Cutting the signature to 86 characters drops just its padding, as 86 times 6 bits
  // still hold the 512 needed.
  const std::vector<Case> cases = {
      {"sealed", seal(text, "\nedSignature: " + sig + "\nlength: " + n), kSealed},
      {"blank lines and blanks around keys and values", seal(text, "\n\n  edSignature :\t" + sig + " \r\n length:" + n),
       kSealed},
      {"a later line wins", seal(text, "\nedSignature: xx\nedSignature: " + sig + "\nlength: " + n), kSealed},
      {"unknown keys and lines without a colon", seal(text, "\nfoo: bar\nno colon\nedSignature: " + sig + "\nlength: " + n),
       kSealed},
      {"leading zeros in the length", seal(text, "\nedSignature: " + sig + "\nlength: 000" + n), kSealed},
      {"blank, tab and line feeds after the end",
       text + kSealMarker + "\nedSignature: " + sig + "\nlength: " + n + "\n-->\n \t\r\n", kSealed},
      {"unpadded signature", seal(text, "\nedSignature: " + sig.substr(0, 86) + "\nlength: " + n), kSealed},
      {"no seal", text, kNotSigned},
      {"23 bytes", std::string(23, 'x'), kNotSigned},
      {"no end of the comment", text + kSealMarker + "\nedSignature: " + sig + "\nlength: " + n, kSealBroken},
      {"a letter after the end", seal(text, "\nedSignature: " + sig + "\nlength: " + n) + "x", kSealBroken},
      {"a second comment after the end", seal(text, "\nedSignature: " + sig + "\nlength: " + n) + "<!-- -->",
       kSealBroken},
      {"a length one byte short", seal(text, "\nedSignature: " + sig + "\nlength: " + std::to_string(text.size() - 1)),
       kSealBroken},
      {"a length one byte long", seal(text, "\nedSignature: " + sig + "\nlength: " + std::to_string(text.size() + 1)),
       kSealBroken},
      {"a plus sign", seal(text, "\nedSignature: " + sig + "\nlength: +" + n), kSealBroken},
      {"a blank inside", seal(text, "\nedSignature: " + sig + "\nlength: 1 " + n), kSealBroken},
      {"19 digits", seal(text, "\nedSignature: " + sig + "\nlength: 0000000000000000000"), kSealBroken},
      {"a bad length after a good one", seal(text, "\nedSignature: " + sig + "\nlength: " + n + "\nlength: x"),
       kSealBroken},
      {"no length", seal(text, "\nedSignature: " + sig), kSealBroken},
      {"no signature", seal(text, "\nlength: " + n), kSealBroken},
      {"an empty signature", seal(text, "\nedSignature:\nlength: " + n), kSealBroken},
      {"a changed byte", seal(flipped, "\nedSignature: " + sig + "\nlength: " + n), kSealBroken},
      {"another key's signature", seal(text, "\nedSignature: " + signatureOf(text, Seed(9)) + "\nlength: " + n),
       kSealBroken},
      {"the key's name in another case", seal(text, "\nEdSignature: " + sig + "\nlength: " + n), kSealBroken},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Shows whether the out parameter was written: only a sealed document hands its text over, so
    // a caller gets no unproven bytes.
    std::string signedText = "untouched";
    EXPECT_EQ(test::sealOf(c.document, kSeed, &signedText), c.result);
    EXPECT_EQ(signedText, c.result == kSealed ? text : "untouched");
  }
}

TEST(AppcastReader, TheLengthMustBeTheSealsOffsetNotTheDocumentsSize) {
  const std::string text = feedOf("");
  const std::string sig = signatureOf(text);
  // The number has to be where the marker starts, 83 for this empty feed. Sealing it rightly first
  // proves the signature good and gives a whole size to try next.
  std::string document = seal(text, "\nedSignature: " + sig + "\nlength: " + std::to_string(text.size()));
  ASSERT_EQ(test::sealOf(document, kSeed), kSealed);
  const std::string whole = seal(text, "\nedSignature: " + sig + "\nlength: " + std::to_string(document.size()));
  EXPECT_EQ(test::sealOf(whole, kSeed), kSealBroken);
}

TEST(AppcastReader, TheLastMarkerIsTheSealAnEarlierOneIsSignedText) {
  // The comment inside the channel opens like a seal. If the first marker counted, the signed text
  // would end there and neither length nor signature would fit.
  const std::string text = feedOf("<!-- sparkle-signatures: not this one -->");
  const std::string document =
      seal(text, "\nedSignature: " + signatureOf(text) + "\nlength: " + std::to_string(text.size()));
  std::string signedText;
  EXPECT_EQ(test::sealOf(document, kSeed, &signedText), kSealed);
  EXPECT_EQ(signedText, text);
}

TEST(AppcastReader, SignaturesMustBeSixtyFourBytesAndKeysThirtyTwo) {
  const std::string text = "some bytes";
  const std::string sig = signatureOf(text);
  std::vector<uint8_t> raw;
  ASSERT_TRUE(klu::base64DecodeStrict(sig, raw));
  PublicKey key;
  kSeed.publicKey(key);
  EXPECT_TRUE(verifySignature(key, text.data(), text.size(), sig));
  // 63 and 65 bytes, encoded afresh so that the base64 itself is valid and the byte count is the
  // only thing wrong.
  std::vector<uint8_t> shorter(raw.begin(), raw.end() - 1), longer = raw;
  longer.push_back(0);
  EXPECT_FALSE(verifySignature(key, text.data(), text.size(), klu::base64Encode(shorter.data(), shorter.size())));
  EXPECT_FALSE(verifySignature(key, text.data(), text.size(), klu::base64Encode(longer.data(), longer.size())));
  EXPECT_FALSE(verifySignature(key, text.data(), text.size(), sig.substr(0, 80) + "-_-_-_-_"));
  const std::string keyText = kSeed.publicKeyText();
  // 32 bytes make 43 characters and one padding sign; the key is read with or without that sign.
  ASSERT_EQ(keyText.size(), 44u);
  PublicKey read;
  EXPECT_TRUE(decodePublicKey(keyText, read));
  EXPECT_TRUE(decodePublicKey(keyText.substr(0, 43), read)) << "43 characters unpadded";
  const uint8_t thirtyOne[31] = {}, thirtyThree[33] = {};
  EXPECT_FALSE(decodePublicKey(klu::base64Encode(thirtyOne, 31), read));
  EXPECT_FALSE(decodePublicKey(klu::base64Encode(thirtyThree, 33), read));
  EXPECT_FALSE(decodePublicKey("KELTO_UPDATES_PUBLIC_KEY_PLACEHOLDER", read));
}

TEST(AppcastReader, ItemsAreTakenOnlyWhenWholeAndValid) {
  struct Case {
    const char* what;
    std::string inside;
    bool taken;
    uint64_t build;
    const char* version;
  };
  const std::string v5 = "<sparkle:version>5</sparkle:version>";
  // Without a short version the build's digits stand in as written, so 00 gives build 0 but
  // version 00. The 19-digit build would fit in 64 bits; it is refused for its count of digits.
  // Attributes may stand in either kind of quotes but not bare.
  const std::vector<Case> cases = {
      {"build and enclosure", v5 + kGoodEnclosure, true, 5, "5"},
      {"version element wins over the attribute",
       v5 + "<sparkle:shortVersionString>26.8</sparkle:shortVersionString>" +
           enclosure("url='https://a.example/k' length='10' sparkle:edSignature='c2ln' "
                     "sparkle:shortVersionString='other'"),
       true, 5, "26.8"},
      {"build from the enclosure", enclosure("sparkle:version=\"7\" url=\"https://a.example/k\" length=\"3\" "
                                              "sparkle:edSignature=\"c2ln\""),
       true, 7, "7"},
      {"build two zeros", "<sparkle:version>00</sparkle:version>" + kGoodEnclosure, true, 0, "00"},
      {"build with a letter", "<sparkle:version>5a</sparkle:version>" + kGoodEnclosure, false, 0, ""},
      {"build of 19 digits", "<sparkle:version>1234567890123456789</sparkle:version>" + kGoodEnclosure, false, 0, ""},
      {"no enclosure", v5, false, 0, ""},
      {"an unquoted url", v5 + enclosure("url=https://a.example/k length=\"10\" sparkle:edSignature=\"c2ln\""), false, 0,
       ""},
      {"a length of 0", v5 + enclosure("url=\"https://a.example/k\" length=\"0\" sparkle:edSignature=\"c2ln\""), false, 0,
       ""},
      {"no signature", v5 + enclosure("url=\"https://a.example/k\" length=\"10\""), false, 0, ""},
      {"a longer name is no enclosure", v5 + "<enclosures url=\"https://a.example/k\" length=\"1\" sparkle:edSignature=\"x\"/>",
       false, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<Item> items;
    // A bad item does not make the feed fail: the call still returns true and the item is just
    // missing from the list.
    ASSERT_TRUE(parseAppcast(feedOf(itemText(c.inside)), items));
    ASSERT_EQ(items.size(), c.taken ? 1u : 0u);
    if (!c.taken) continue;
    EXPECT_EQ(items[0].build, c.build);
    EXPECT_EQ(items[0].shortVersion, c.version);
  }
  // The list starts with a leftover item to show that a failed read empties it too. A feed needs a
  // channel inside rss, but the closing tags may be missing.
  std::vector<Item> items{Item{}};
  EXPECT_FALSE(parseAppcast("<channel>", items));
  EXPECT_TRUE(items.empty());
  EXPECT_FALSE(parseAppcast("<rss>", items));
  EXPECT_TRUE(parseAppcast("<rss><channel>", items));
  // An item with attributes is not an item of the feed's.
  EXPECT_TRUE(parseAppcast(feedOf("<item id=\"1\">" + v5 + kGoodEnclosure + "</item>"), items));
  EXPECT_TRUE(items.empty());
}

TEST(AppcastReader, ElementsAreFoundByTheirWholeNameAndDecoded) {
  // A self-closing element is empty, even with a later one of that name.
  EXPECT_EQ(elementText("<item><title /><title>Later</title></item>", "title"), "");
  EXPECT_EQ(elementText("<item><titles>No</titles><title> Yes </title></item>", "title"), "Yes");
  // The entity outside CDATA is decoded, the same five characters inside it stay, and the pieces
  // are joined in order.
  EXPECT_EQ(elementText("<item><title>A &amp; <![CDATA[&amp; <b>]]> B</title></item>", "title"), "A & &amp; <b> B");
  // Without its closing tag an element reads as empty. With the tag there, a CDATA section that is
  // not ended runs up to it, as in the next check.
  EXPECT_EQ(elementText("<item><title><![CDATA[open", "title"), "");
  EXPECT_EQ(elementText("<item><title>x<![CDATA[ runs on</title>", "title"), "x runs on");
  EXPECT_EQ(elementText("<item><title>no end", "title"), "");
}

TEST(AppcastReader, EntitiesAndCharacterReferences) {
  // The expected text is a C string and would stop at a zero byte, so the reference that yields
  // one is checked apart, after the loop.
  struct Case {
    const char* text;
    const char* decoded;
  };
  // 1114112 is 0x110000, one past the last Unicode code point, and it vanishes, as a negative
  // number does. Digits count up to the first other character, so 65x is 65. A reference with no
  // digits, an unknown name and a lone ampersand stay as written.
  const Case cases[] = {
      {"&#65;&#x41;", "AA"},          {"&lt;&gt;&amp;&quot;&apos;", "<>&\"'"},
      {"[&#1114112;]", "[]"},          {"&#;", "&#;"},
      {"&foo;", "&foo;"},              {"&abcdefghij;", "&abcdefghij;"},
      {"&#233;&#x20AC;&#x1F600;", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"},
      {"& alone", "& alone"},          {"&#65x;", "A"},
      {"&#-5;", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(decodeEntities(c.text), std::string(c.decoded));
  }
  // An upper-case X reads as base 10, which gives 0: a zero byte.
  EXPECT_EQ(decodeEntities("&#X41;"), std::string(1, '\0'));
}

TEST(AppcastReader, TheNewestItemForThisComputerAboveTheRunningBuildIsOffered) {
  auto item = [](uint64_t build, const char* os, const char* version) {
    Item i;
    i.build = build;
    i.os = os;
    i.shortVersion = version;
    return i;
  };
  // With build 100 running, 300 is for another system and 250 drops out because the system's name
  // is compared with its case. 120 is the greatest left, and of its two items the earlier one is
  // taken.
  const std::vector<Item> items = {item(300, "macos", "mac"),   item(250, "Linux", "case"), item(120, "linux", "first"),
                                   item(120, "", "second"),     item(110, "windows", "w"),  item(90, "linux", "old")};
  const Item* offered = pickItem(items, 100);
  ASSERT_NE(offered, nullptr);
  EXPECT_EQ(offered->shortVersion, "first");
  // The build must be greater than the running one: 120 is not offered to 120, nor 0 to 0 at the
  // end.
  EXPECT_EQ(pickItem(items, 120), nullptr);
  ASSERT_NE(pickItem(items, 0), nullptr);
  EXPECT_EQ(pickItem(items, 0)->build, 120u);
  EXPECT_EQ(pickItem({item(0, "linux", "zero")}, 0), nullptr);
}

TEST(AppcastReader, ReleaseNotesReadAsPlainLines) {
  struct Case {
    const char* html;
    const char* text;
  };
  // Tags are taken out before entities are decoded, so an escaped tag is shown and not removed.
  // Paragraphs are parted by one blank line however many line feeds or empty ones lie between
  // them, list entries by a single line feed. A line feed in the source is only a blank; br makes
  // a real one. A tag that is not closed swallows the rest.
  const Case cases[] = {
      {"<ul><li>One<li>Two</ul><p>Done</p>", "\xE2\x80\xA2 One\n\xE2\x80\xA2 Two\n\nDone"},
      {"<h2>New</h2><ul><li>Updates on Linux.</li><li>Faster &amp; smaller.</li></ul>",
       "New\n\n\xE2\x80\xA2 Updates on Linux.\n\xE2\x80\xA2 Faster & smaller."},
      {"Line\none<br/>two<BR>three", "Line one\ntwo\nthree"},
      {"<div>a</div>\n\n\n<p></p><p>b</p>", "a\n\nb"},
      {"&lt;b&gt;shown&lt;/b&gt;", "<b>shown</b>"},
      {"kept <i unclosed", "kept"},
      {"<P>Up</P><OL><LI>x</OL>end", "Up\n\n\xE2\x80\xA2 x\n\nend"},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.html);
    EXPECT_EQ(releaseNotesText(c.html), c.text);
  }
}

}  // namespace
}  // namespace klshell::updates
