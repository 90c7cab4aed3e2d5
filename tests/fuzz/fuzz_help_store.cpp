// The help store on arbitrary files: the first text is the contents file,
// the second a page listed in it under two slugs; the contents, search,
// symbol help and every link of the page are exercised. Contents entries
// must have pages, hits stay within the limit and snippets stay UTF-8 whole.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/net_topic.h"
#include "support/text/utf8.h"
#include "tests/fuzz/fuzz_input.h"
#include "ui/help/doc_store.h"

namespace {

void put(klu::help::DocStore& store, const std::string& path, std::string_view text) {
  store.addFile(path, reinterpret_cast<const uint8_t*>(text.data()), static_cast<uint32_t>(text.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto [toc, page] = kelto_fuzz::twoTexts(data, size);
  klu::help::DocStore store;
  put(store, "help-toc.json", toc);
  put(store, "en/docs/a.md", page);
  put(store, "en/reference/kelto/world.md", page);
  for (const klu::help::TocItem* item : store.allItems())
    if (!store.page(item->slug) || klu::help::isNetTopic(item->slug)) abort();

  // The fixed contents list the fuzzed page, so search and symbols read it.
  put(store, "help-toc.json",
      R"json({"docs":[{"title":"G","pages":[{"slug":"a"}]}],"reference":[{"title":"R","items":[{"slug":"kelto/world","title":"world"}]}]})json");
  const klu::help::HelpPage* parsed = store.page("docs/a");
  if (!parsed) abort();
  const std::string query(page.substr(0, 12));
  // Snippets cut a valid page only at character boundaries.
  const bool valid = klu::isValidUtf8(page);
  for (const klu::help::SearchHit& hit : store.search(query, 3))
    if (valid && !klu::isValidUtf8(hit.snippet)) abort();
  if (store.search(query, 1).size() > 1) abort();
  store.symbolDoc("World", query);
  store.symbolDoc("", query);
  store.symbolDoc(query, "x");
  std::string slug, anchor;
  // Resolving may parse other pages, which leaves this one in place.
  for (const std::string& link : parsed->links) {
    if (store.resolveLink("docs/a", link, slug, anchor) == klu::help::LinkPage && klu::help::isNetTopic(slug)) abort();
    store.pageFile("docs/a", link);
  }
  return 0;
}
