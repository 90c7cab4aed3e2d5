// `kelto --selftest-pack-downloads DIR`: the shell's pack downloads against
// the local pack host on 127.0.0.1, without the maker's servers: a pack
// listed, downloaded, checked against its digests, kept and found again; a
// damaged archive refused, a server's error and nobody there; the catalogue
// fetched, refused when broken, kept as the last good copy and handed over
// on the next launch.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "shells/desktop/base/mode_call.h"

namespace klshell {

class PackDownloads;

// The pack's latest result once nothing is listed or fetched; 4294967294 after about 30 s.
uint32_t waitForPack(PackDownloads& downloads, const std::string& packId);
// The catalogue's result once nothing is listed or fetched (as PackDownloads::catalogueState).
uint32_t waitForCatalogue(PackDownloads& downloads);

int runPackDownloadsSelfTest(const std::string& folder, FILE* out);
int runPackDownloadsSelfTestEntry(const ModeCall& call);

}  // namespace klshell
