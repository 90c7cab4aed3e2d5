// The reader of the update feed (the appcast): whether a downloaded
// document carries a valid seal for the configured key, its items, the
// newest item meant for this computer, and an item's release notes as plain
// text. Free functions without state, callable from any thread; the reader
// understands only the subset of RSS the feed is written in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace klshell::updates {

// One offered release.
struct Item {
  std::string title;
  std::string shortVersion;  // the version shown to people, else the build's text
  uint64_t build = 0;        // items are compared by it alone
  std::string url;           // the installer's address
  uint64_t length = 0;       // the installer's exact size in bytes; never 0
  std::string edSignature;   // base64 of the installer's Ed25519 signature
  std::string os;            // empty when the enclosure names none
  std::string description;   // HTML release notes
};

using PublicKey = uint8_t[32];

// The comment that seals a feed, and the length of its marker.
inline constexpr const char* kSealMarker = "<!-- sparkle-signatures:";
inline constexpr size_t kSealMarkerSize = 24;

// The seal's results.
enum SealResult : int { kSealed = 0, kNotSigned = 1, kSealBroken = 2 };

// True when the text is 44 characters of base64 (or 43 unpadded) for 32 bytes.
bool decodePublicKey(const std::string& text, PublicKey out);
// True when the base64 text decodes to 64 bytes that are the key's signature over the data.
bool verifySignature(const PublicKey key, const void* data, size_t size, const std::string& signature);
// The public half of the seed's key pair; the caller's seed is untouched.
void publicKeyFromSeed(const uint8_t seed[32], PublicKey out);

// 0 when sealed and the signature verifies (`signedText`, when given, gets
// the bytes before the seal), 1 without a seal, 2 for a broken one.
int checkSeal(const std::string& document, const PublicKey key, std::string* signedText);
// False when the text is no appcast; else every valid item, in order.
bool parseAppcast(const std::string& signedText, std::vector<Item>& items);
// The newest item for this computer above the running build; null when none.
const Item* pickItem(const std::vector<Item>& items, uint64_t runningBuild);
// Whether an item's system is this computer's: none named, or "linux".
bool isForThisComputer(const std::string& os);
// The description's HTML as plain lines, with bullets for list items.
std::string releaseNotesText(const std::string& description);

// Each "<item>" through the next "</item>", in order.
std::vector<std::string> splitItems(const std::string& text);
// The trimmed, decoded text of the block's first element of that name; empty when none.
std::string elementText(const std::string& block, const std::string& name);
// The five named entities and numeric character references, as UTF-8.
std::string decodeEntities(const std::string& text);
// Tabs, line feeds, carriage returns and spaces gone from both ends.
std::string trimWhitespace(const std::string& text);
// The text is 1 to 18 decimal digits; `value` gets their number.
bool readDecimal(const std::string& text, uint64_t* value);

}  // namespace klshell::updates
