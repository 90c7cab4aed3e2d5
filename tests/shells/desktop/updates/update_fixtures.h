// What the updater's tests share: a fixed seed with its public key, an item
// signed over some installer bytes, sealed feeds made with the writer and
// the check of a feed's seal.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "shells/desktop/updates/appcast_reader.h"
#include "shells/desktop/updates/appcast_writer.h"
#include "support/base64.h"

namespace klshell::test {

struct Seed {
  uint8_t bytes[32];
  explicit Seed(uint8_t fill) {
    for (int i = 0; i < 32; ++i) bytes[i] = uint8_t(fill + i * 7);
  }
  std::string publicKeyText() const {
    updates::PublicKey key;
    updates::publicKeyFromSeed(bytes, key);
    return klu::base64Encode(key, sizeof key);
  }
  void publicKey(updates::PublicKey out) const { updates::publicKeyFromSeed(bytes, out); }
};

inline updates::Item signedItem(const Seed& seed, const std::string& installer, uint64_t build,
                                const std::string& version, const std::string& url) {
  updates::Item item;
  item.title = "Kelto " + version;
  item.shortVersion = version;
  item.build = build;
  item.url = url;
  item.length = installer.size();
  item.edSignature = updates::signBytes(seed.bytes, installer.data(), installer.size());
  item.os = "linux";
  item.description = "<p>Kelto " + version + "</p>";
  return item;
}

// The reader's answer for the document's seal under the seed's public key.
inline int sealOf(const std::string& document, const Seed& seed, std::string* signedText = nullptr) {
  updates::PublicKey key;
  seed.publicKey(key);
  return updates::checkSeal(document, key, signedText);
}

}  // namespace klshell::test
