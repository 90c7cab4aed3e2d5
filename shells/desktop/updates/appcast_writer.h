// The writer of the update feed, which the update self-test makes its
// fixtures with: an RSS 2.0 document with Sparkle elements, newest item
// first, closed by the seal that carries the Ed25519 signature and the
// byte count of everything before it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "shells/desktop/updates/appcast_reader.h"

namespace klshell::updates {

// The item's text; an empty date leaves its line out. An empty title gives
// "Kelto " + the version, empty notes "Kelto " + the version + ".", an empty os "linux".
std::string writeItem(const Item& item, const std::string& pubDate);
// A whole unsealed document whose newest item is `item`, followed by the
// items of `previous` but one of the same build.
std::string writeAppcast(const std::string& previous, const Item& item, const std::string& pubDate);
// Base64 of the Ed25519 signature of the bytes under the seed's key pair.
std::string signBytes(const uint8_t seed[32], const void* data, size_t size);
// The bytes before the document's last seal marker; the document when it has none.
std::string stripSeal(const std::string& document);
// The document sealed again under the seed's key pair.
std::string sealAppcast(const std::string& document, const uint8_t seed[32]);

}  // namespace klshell::updates
