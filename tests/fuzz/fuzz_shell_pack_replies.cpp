// What the packs host answers, on arbitrary bytes: a catalogue reply (up to
// the first NUL), then a manifest and an archive (split at the next NUL)
// that a catalogue lists with their own digests. A catalogue is kept in the
// packs folder only as the registry took it; a pack is kept whole (archive
// and manifest as served) exactly when it was installed, else nothing is.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "shells/desktop/packs/pack_downloads.h"
#include "shells/platform/files/file_posix.h"
#include "support/sha256.h"
#include "tests/fuzz/fuzz_input.h"
#include "ui/c_interface/game/klu_packs.h"

namespace {

const std::string& folder() {
  static const std::string made = [] {
    char pattern[] = "/tmp/fuzz_pack_replies_XXXXXX";
    const char* dir = mkdtemp(pattern);
    if (!dir) abort();
    return std::string(dir) + "/Packs";
  }();
  return made;
}

std::vector<uint8_t> fileBytes(const std::string& path) {
  std::vector<uint8_t> bytes;
  if (!klshell::readWholeFile(path, bytes)) bytes.clear();
  return bytes;
}

void settle(klshell::PackDownloads& d) {
  while (d.busy()) d.takeFinished();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (size_t(1) << 20)) return 0;
  const std::string_view all(reinterpret_cast<const char*>(data), size);
  const size_t cut = all.find('\0');
  const std::string catalogue(all.substr(0, cut));
  const std::string_view rest = cut == std::string_view::npos ? std::string_view() : all.substr(cut + 1);
  const auto [manifest, archive] =
      kelto_fuzz::twoTexts(reinterpret_cast<const uint8_t*>(rest.data()), rest.size());

  klu_packs_clear();
  klu_packs_set_base("http://127.0.0.1:1/");
  klshell::setPacksFolder(folder());
  for (const char* name : {"/Packs.json", "/p.keltopack", "/p.json"}) klshell::removeFile(folder() + name);

  std::map<std::string, std::string> served = {{"http://127.0.0.1:1/Packs.json", catalogue},
                                               {"http://127.0.0.1:1/p.json", std::string(manifest)},
                                               {"http://127.0.0.1:1/p.keltopack", std::string(archive)}};
  klshell::PackDownloads d(nullptr);
  d.fetcher = [&served](const std::string& url, std::vector<uint8_t>& out, const klshell::HttpProgress& progress,
                        const klshell::HttpLimits& limits) {
    out.clear();
    auto found = served.find(url);
    if (found == served.end()) return int(klshell::kHttpRefused);
    if (limits.maxBytes != 0 && found->second.size() > limits.maxBytes) return int(klshell::kHttpRefused);
    out.assign(found->second.begin(), found->second.end());
    if (progress) progress(out.size(), out.size());
    return int(klshell::kHttpDone);
  };

  if (!d.refreshCatalogue(true)) abort();
  settle(d);
  int keptLength = 0;
  const char* kept = klu_packs_catalogue_text(&keptLength);
  const std::vector<uint8_t> keptFile = fileBytes(folder() + "/Packs.json");
  const bool taken = kept && size_t(keptLength) == catalogue.size() &&
                     std::memcmp(kept, catalogue.data(), catalogue.size()) == 0;
  if (taken != !keptFile.empty()) abort();
  if (taken && std::memcmp(keptFile.data(), catalogue.data(), catalogue.size()) != 0) abort();

  // A catalogue that lists the served pack with its digests, so the bytes reach the pack reader.
  klu_packs_clear();
  klu_packs_set_base("http://127.0.0.1:1/");
  const std::string listing =
      R"({"packs":[{"id":"p","path":"p.keltopack","manifest":"p.json","size":)" +
      std::to_string(archive.size() + 1) + R"(,"manifestSize":)" + std::to_string(manifest.size() + 1) +
      R"(,"sha256":")" + klu::sha256Hex(archive.data(), archive.size()) + R"(","manifestSha256":")" +
      klu::sha256Hex(manifest.data(), manifest.size()) + R"("}]})";
  if (klu_packs_set_catalogue(listing.data(), int(listing.size())) != 1) abort();
  if (!d.start("p")) abort();
  settle(d);
  const int code = d.resultOf("p");
  const std::vector<uint8_t> keptArchive = fileBytes(folder() + "/p.keltopack");
  const std::vector<uint8_t> keptManifest = fileBytes(folder() + "/p.json");
  const bool archiveThere = klshell::pathExists(folder() + "/p.keltopack");
  const bool manifestThere = klshell::pathExists(folder() + "/p.json");
  if (code == klshell::kPackInstalled) {
    if (klu_packs_state("p") != 1 || !archiveThere || !manifestThere) abort();
    if (keptArchive != std::vector<uint8_t>(archive.begin(), archive.end())) abort();
    if (keptManifest != std::vector<uint8_t>(manifest.begin(), manifest.end())) abort();
  } else {
    if (code != klshell::kPackDamaged || klu_packs_state("p") != 4 || archiveThere || manifestThere) abort();
  }
  return 0;
}
