// The update feed on arbitrary bytes, as the updater reads a downloaded
// document: the seal under a fixed key (the seeds are sealed with it), the
// items of the signed text, the offer for this computer and the release
// notes. A seal that holds gives back exactly the bytes before its marker;
// every item read is a valid one; the offer is the newest for this computer.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "shells/desktop/updates/appcast_reader.h"
#include "shells/desktop/updates/update_client.h"

using namespace klshell::updates;

namespace {

struct FixedKey {
  PublicKey key;
  FixedKey() {
    uint8_t seed[32];
    for (int i = 0; i < 32; ++i) seed[i] = uint8_t(i);
    publicKeyFromSeed(seed, key);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kFeedLimit) return 0;
  static const FixedKey fixed;
  const std::string document(reinterpret_cast<const char*>(data), size);
  std::string signedText = "untouched";
  const int seal = checkSeal(document, fixed.key, &signedText);
  if (seal != kSealed && seal != kNotSigned && seal != kSealBroken) abort();
  if (seal == kSealed) {
    if (signedText.size() + kSealMarkerSize > document.size() || document.compare(0, signedText.size(), signedText) != 0 ||
        document.compare(signedText.size(), kSealMarkerSize, kSealMarker) != 0)
      abort();
  } else if (signedText != "untouched") {
    abort();
  }
  // The items as if the seal held, so unsealed inputs reach the reader too.
  const std::string& text = seal == kSealed ? signedText : document;
  std::vector<Item> items(1);
  const bool feed = parseAppcast(text, items);
  if (!feed && !items.empty()) abort();
  for (const Item& item : items) {
    if (item.length == 0 || item.url.empty() || item.edSignature.empty() || item.shortVersion.empty()) abort();
    (void)releaseNotesText(item.description);
  }
  const Item* offered = pickItem(items, 100);
  for (const Item& item : items) {
    if (!isForThisComputer(item.os) || item.build <= 100) continue;
    if (offered == nullptr || item.build > offered->build) abort();
  }
  if (offered && (offered->build <= 100 || !isForThisComputer(offered->os))) abort();
  (void)releaseNotesText(document);
  PublicKey key;
  if (decodePublicKey(document, key) && size < 43) abort();
  return 0;
}
