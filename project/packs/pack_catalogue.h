// The downloadable pack catalogue `Packs.json`: checked as a whole, then
// merged into the pack registry (new packs listed for download, known packs
// given the catalogue's download facts), and the base its addresses follow.
#pragma once

#include <cstdint>
#include <string>

#include "project/packs/pack_records.h"
#include "support/json/json_value.h"

namespace klu::packs {

// True when the text is a valid catalogue, left parsed in `out`.
bool readCatalogue(const uint8_t* bytes, uint32_t size, JsonValue& out);
// Merges a valid catalogue; the number of entries taken.
int applyCatalogue(const JsonValue& catalogue);
// Reads and applies; 0 for an invalid catalogue, which changes nothing.
int applyCatalogueText(const uint8_t* bytes, uint32_t size);
// As applyCatalogueText, keeping an accepted text in `catalogueText`.
int setCatalogue(const uint8_t* bytes, uint32_t size);
Pack packFromCatalogue(const JsonValue& entry, const CatalogueEntry& catalogue);
std::string catalogueContentsText(const JsonValue* contents);

// A base address downloads may come from: "https://" and a host, or
// "http://" to a loopback host (a local test server). Empty is no base.
bool isAllowedBase(const std::string& base);
// Sets the override of the catalogue's base; false, changing nothing, for
// an address isAllowedBase refuses. An empty text clears it.
bool setBaseOverride(const std::string& base);
// The override when set, else the catalogue's base, ending in "/"; empty
// when neither is set.
std::string downloadBase();
// Composes the two download addresses of a pack listed for download into
// the registry's `archiveUrl` and `manifestUrl`; false for any other id.
bool composeDownloadUrls(const std::string& id);

}  // namespace klu::packs
