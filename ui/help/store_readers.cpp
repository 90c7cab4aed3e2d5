// The reader adapters over the help store.
#include "ui/help/store_readers.h"

namespace klu::help {

const std::vector<MarkdownBlock>* StoreHelpPages::page(const std::string& slug) const {
  const HelpPage* found = store_.page(slug);
  return found ? &found->blocks : nullptr;
}

std::string StoreHelpPages::symbolDoc(std::string_view module, std::string_view name) const {
  return store_.symbolDoc(module, name);
}

std::vector<code::HelpContentsEntry> StoreHelpPages::contents() const {
  std::vector<code::HelpContentsEntry> out;
  for (const TocEntry& entry : store_.contents()) {
    code::HelpContentsEntry e{entry.title, entry.reference, {}};
    for (const TocItem& item : entry.items) e.items.push_back({item.title, item.slug, item.child});
    out.push_back(std::move(e));
  }
  return out;
}

bool StoreDocPages::page(const std::string& slug, mcp::DocPage* out) {
  const HelpPage* found = store_.page(slug);
  if (!found) return false;
  out->title = found->title;
  out->language = found->language;
  return true;
}

std::vector<mcp::DocHit> StoreDocPages::search(const std::string& query, size_t limit) {
  std::vector<mcp::DocHit> hits;
  for (SearchHit& hit : store_.search(query, limit))
    hits.push_back({std::move(hit.slug), std::move(hit.title), std::move(hit.snippet)});
  return hits;
}

StoreDocPages& sharedDocPages() {
  static StoreDocPages pages(DocStore::shared());
  return pages;
}

void installSharedHelpPages() {
  static const StoreHelpPages pages(DocStore::shared());
  if (code::helpPages() != &pages) code::installHelpPages(&pages);
}

}  // namespace klu::help
