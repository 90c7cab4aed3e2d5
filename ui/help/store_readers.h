// The help store as the code editor and the MCP docs tools read it: one
// adapter per reader interface, both over the same store.
#pragma once

#include "ui/code/help_pages.h"
#include "ui/help/doc_store.h"
#include "ui/mcp/doc_pages.h"

namespace klu::help {

class StoreHelpPages : public code::HelpPages {
 public:
  explicit StoreHelpPages(DocStore& store) : store_(store) {}
  const std::vector<MarkdownBlock>* page(const std::string& slug) const override;
  std::string symbolDoc(std::string_view module, std::string_view name) const override;
  int generation() const override { return store_.generation(); }
  std::vector<code::HelpContentsEntry> contents() const override;

 private:
  DocStore& store_;
};

class StoreDocPages : public mcp::DocPages {
 public:
  explicit StoreDocPages(DocStore& store) : store_(store) {}
  std::string language() const override { return store_.language(); }
  bool page(const std::string& slug, mcp::DocPage* out) override;
  const std::vector<uint8_t>* fileBytes(const std::string& path) override { return store_.fileBytes(path); }
  std::vector<mcp::DocHit> search(const std::string& query, size_t limit) override;

 private:
  DocStore& store_;
};

// Readers over the shared store, alive for the whole process.
StoreDocPages& sharedDocPages();
// Installs the shared store as the code editor's help pages (idempotent).
void installSharedHelpPages();

}  // namespace klu::help
