// The contents built from "help-toc.json", and the symbol index over the
// pages it lists.
#include <array>

#include "support/arena.h"
#include "support/json/json_node.h"
#include "support/l10n/l10n.h"
#include "support/net_topic.h"
#include "ui/help/doc_store.h"

namespace klu::help {
namespace {

// Builds the Help contents on demand: the first request in a store generation parses the table of
// contents, drops entries without a page, and keeps the result until generation_ moves on. The
// symbol index sits on top of it, filled by walking the flattened items and asking each page for
// its symbol. Both stamp their generation before working, so a missing or unparsable contents file
// leaves an empty list that is not retried in the same generation. The references and item
// pointers handed out point into contents_ and last only until it is rebuilt.
constexpr std::array<std::string_view, 6> kBuiltInSections = {
    "Getting Started", "Game Engine", "Graphics & Interaction", "Media & Output", "Kelto Modules", "Kelto Types"};

// Each item of a JSON array in order; a missing or non-array node has none.
template <typename Visit>
void eachItem(const JsonNode* array, Visit visit) {
  if (!array || array->type != JsonNode::kArray) return;
  for (const JsonNode* item = array->child; item; item = item->next) visit(item);
}

std::string member(const JsonNode* object, const char* key) {
  return json_node_string(object, key, "");
}

}  // namespace

// Only an exact match with a built-in name is looked up; another title comes back unchanged.
std::string categoryTitle(const std::string& language, const std::string& title) {
  for (std::string_view builtIn : kBuiltInSections)
    if (title == builtIn) return l10n_lookup_in(language.c_str(), title.c_str());
  return title;
}

const std::vector<TocEntry>& DocStore::contents() {
  if (contentsGeneration_ == generation_) return contents_;
  contentsGeneration_ = generation_;
  contents_.clear();
  const HelpBytes* toc = fileBytes("help-toc.json");
  if (!toc) return contents_;
  // The parsed nodes live in this arena and end with the function, so whatever is kept is copied
  // into strings.
  Arena arena(0x10000);
  const JsonNode* root =
      json_node_parse(reinterpret_cast<const char*>(toc->data()), static_cast<int>(toc->size()), &arena);
  if (!root || root->type != JsonNode::kObject) return contents_;

  eachItem(json_node_member(root, "docs"), [&](const JsonNode* section) {
    TocEntry entry{categoryTitle(language_, member(section, "title")), false, {}};
    eachItem(json_node_member(section, "pages"), [&](const JsonNode* listed) {
      const std::string slug = "docs/" + member(listed, "slug");
      // A docs page is listed under its own title, while a reference entry takes the title written
      // in the JSON.
      if (const HelpPage* found = page(slug)) entry.items.push_back({found->title, slug, false});
    });
    if (!entry.items.empty()) contents_.push_back(std::move(entry));
  });
  // A reference entry is listed only when it is no net topic and has a page.
  const auto listable = [&](const std::string& slug) { return !isNetTopic(slug) && page(slug); };
  eachItem(json_node_member(root, "reference"), [&](const JsonNode* section) {
    TocEntry entry{categoryTitle(language_, member(section, "title")), true, {}};
    eachItem(json_node_member(section, "items"), [&](const JsonNode* item) {
      const std::string slug = "reference/" + member(item, "slug");
      // Returning here skips the children too, so a parent that is not listed hides them even when
      // they have pages.
      if (!listable(slug)) return;
      entry.items.push_back({member(item, "title"), slug, false});
      eachItem(json_node_member(item, "children"), [&](const JsonNode* child) {
        const std::string childSlug = "reference/" + member(child, "slug");
        if (listable(childSlug)) entry.items.push_back({member(child, "title"), childSlug, true});
      });
    });
    if (!entry.items.empty()) contents_.push_back(std::move(entry));
  });
  return contents_;
}

std::vector<const TocItem*> DocStore::allItems() {
  std::vector<const TocItem*> items;
  for (const TocEntry& entry : contents())
    for (const TocItem& item : entry.items) items.push_back(&item);
  return items;
}

void DocStore::rebuildSymbols() {
  if (symbolsGeneration_ == generation_) return;
  symbolsGeneration_ = generation_;
  symbols_.clear();
  for (const TocItem* item : allItems()) {
    const HelpPage* found = page(item->slug);
    // When two pages carry the same symbol, the later one in contents order wins.
    if (found && !found->symbol.empty()) symbols_[found->symbol] = item->slug;
  }
}

}  // namespace klu::help
