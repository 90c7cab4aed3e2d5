// Snippet packages: the host hands each snippet (a small example project,
// in the ZIP form of a .kelto package) to the server, which keeps its
// catalogue texts and its files for the docs tools.
#include "support/zip/zip_reader.h"
#include "ui/mcp/mcp_server.h"

namespace klu::mcp {

namespace {

// A snippet is a handful of small files; a package past this is not one.
constexpr uint64_t kSnippetBytes = uint64_t(64) << 20;

}  // namespace

bool Server::addSnippet(Snippet snippet, const uint8_t* package, size_t size) {
  if (!package || size == 0) return false;
  UnzipLimits limits;
  limits.maxTotalBytes = kSnippetBytes;
  limits.maxEntryBytes = kSnippetBytes;
  limits.skipBadEntries = true;
  std::vector<ZipEntry> entries;
  if (!unzipAll(package, size, entries, limits)) return false;
  snippet.files.clear();
  for (ZipEntry& entry : entries) {
    if (entry.name.empty() || entry.name.back() == '/') continue;
    snippet.files[entry.name] = std::string(entry.bytes.begin(), entry.bytes.end());
  }
  for (Snippet& kept : snippets) {
    if (kept.id == snippet.id) {
      kept = std::move(snippet);
      return true;
    }
  }
  snippets.push_back(std::move(snippet));
  return true;
}

}  // namespace klu::mcp
