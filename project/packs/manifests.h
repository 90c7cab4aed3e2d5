// Pack and mechanic manifests with their `.keltopack` archives: reading a
// manifest into a record, reading an archive into files, and registering
// the result, which replaces any earlier record of the same id.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "project/packs/pack_records.h"
#include "support/json/json_value.h"

namespace klu::packs {

// Bounds on what one archive may unpack to: it is read whole into memory.
inline constexpr uint64_t kArchiveMaxEntries = 20000;
inline constexpr uint64_t kArchiveMaxTotalBytes = uint64_t(1) << 30;

enum class ManifestKind : uint8_t { Rejected = 0, Pack = 1, Mechanic = 2 };

// The manifest's object (a top-level array stands for its first element)
// and the kind its "kind" member names, "pack" when absent.
ManifestKind readManifestObject(const uint8_t* data, size_t size, JsonValue& object);
// Fill a fresh record from the object; false when the manifest is rejected.
bool readPackManifest(const JsonValue& object, Pack& out);
bool readMechanicManifest(const JsonValue& object, mechanics::Mechanic& out);
// True when every archive file that the manifest gives a digest for has
// exactly that content; a script may instead match by the digest of its
// canonical text (moduleDigest).
bool digestsMatch(const mechanics::Mechanic& mechanic);

// Appends the archive's files, sorted by name; false, leaving `files`
// untouched, when the bytes are no readable ZIP within the bounds. Entries
// whose names could escape a folder are passed over.
bool importArchive(const uint8_t* data, size_t size, std::vector<PackFile>& files);

// Registers a manifest with its archive (either archive argument may be
// null or 0); false, with the registry unchanged, when rejected.
bool loadManifest(const uint8_t* manifest, size_t manifestSize, const uint8_t* archive, size_t archiveSize);
// Reads the archive into a pack read from its manifest and registers it in
// place of any earlier pack of its id, keeping what only the catalogue knows.
void registerPack(Pack&& pack, const uint8_t* archive, size_t archiveSize);

}  // namespace klu::packs
