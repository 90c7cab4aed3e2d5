// Symbol help: the reference page, and the heading on it, that documents an
// API symbol written as an owner (a type or module) and a member name.
#include <algorithm>
#include <array>

#include "support/net_topic.h"
#include "ui/help/doc_store.h"

namespace klu::help {
namespace {

// One row ties a type name as scripts write it to the module documenting it. Both fields are
// views, so rows need text that outlives them, as the string literals below do.
struct OwnerModule {
  std::string_view owner;
  std::string_view module;
};

// Types as scripts see them, and the module whose reference documents them.
constexpr std::array<OwnerModule, 17> kOwnerModules = {{
    {"World", "kelto.world"},
    {"Input", "kelto.input"},
    {"Keyboard", "kelto.input.keyboard"},
    {"Mouse", "kelto.input.mouse"},
    {"MouseButton", "kelto.input.mouse"},
    {"Touches", "kelto.input.touches"},
    {"Gamepads", "kelto.input.gamepads"},
    {"Screen", "kelto.screen"},
    {"Time", "kelto.time"},
    {"Random", "kelto.random"},
    {"Render", "kelto.render"},
    {"RenderEffect", "kelto.render"},
    {"Draw", "kelto.draw"},
    {"TextComponent", "kelto.Text"},
    {"Tweens", "kelto.Entity"},
    {"Animations", "kelto.Entity"},
    {"MusicChannel", "kelto.Music"},
}};

bool isWordByte(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// The table wins over the symbol index. Otherwise the scan runs to the end without stopping, so
// the last matching key in map order is returned: with both kelto.Foo and kelto.foo indexed, owner
// "Foo" gives kelto.foo, because capitals sort first. An empty result means no module matched.
std::string ownerModule(const std::map<std::string, std::string>& symbols, std::string_view owner) {
  for (const OwnerModule& row : kOwnerModules)
    if (row.owner == owner) return std::string(row.module);
  // An empty owner would make the suffix a bare dot, so it is turned away before the scan.
  if (owner.empty()) return {};
  const std::string qualified = "kelto." + std::string(owner);
  const std::string lowered = "kelto." + lowerAscii(owner.data(), owner.size());
  const std::string suffix = "." + std::string(owner);
  std::string module;
  for (const auto& [key, slug] : symbols) {
    const bool endsWithOwner =
        key.size() >= suffix.size() && key.compare(key.size() - suffix.size(), suffix.size(), suffix) == 0;
    if (key == qualified || endsWithOwner || key == lowered) module = key;
  }
  return module;
}

}  // namespace

// Splits on every byte that isn't an ASCII letter, digit or underscore, so "move_to(x, y)" gives
// move_to, x and y. Bytes of non-ASCII letters act as separators too.
std::vector<std::string> identifierWords(std::string_view text) {
  std::vector<std::string> words;
  size_t start = 0;
  while (start < text.size()) {
    while (start < text.size() && !isWordByte(text[start])) ++start;
    size_t end = start;
    while (end < text.size() && isWordByte(text[end])) ++end;
    // Trailing separators leave start and end both at the end of the text, and this check keeps
    // them from adding an empty word.
    if (end > start) words.emplace_back(text.substr(start, end - start));
    start = end;
  }
  return words;
}

// Answers with a page slug, with "#anchor" added when a heading matches, or with an empty string.
// Trailing brackets are stripped from the name first, so "play()" is looked up as "play".
std::string DocStore::symbolDoc(std::string_view owner, std::string_view name) {
  if (files_.empty() || name.empty() || isNetTopic(owner) || isNetTopic(name)) return {};
  // The lookups below and ownerModule read symbols_, so the index is brought up to date first.
  rebuildSymbols();
  while (!name.empty() && (name.back() == '(' || name.back() == ')')) name.remove_suffix(1);
  const auto lookup = [&](const std::string& symbol) {
    const auto found = symbols_.find(symbol);
    return found == symbols_.end() ? std::string() : found->second;
  };
  if (owner.empty()) return lookup("kelto." + std::string(name));
  const std::string module = ownerModule(symbols_, owner);
  if (module.empty()) return {};
  // A member with its own index entry is the most exact answer; the headings are searched when
  // there is none.
  if (std::string member = lookup(module + "." + std::string(name)); !member.empty()) return member;
  const auto moduleSlug = symbols_.find(module);
  if (moduleSlug == symbols_.end()) return {};
  const std::string slug = moduleSlug->second;
  if (const HelpPage* found = page(slug)) {
    for (const MarkdownBlock& block : found->blocks) {
      if (block.kind != MarkdownBlock::Heading) continue;
      // Comparing whole words keeps "size" from matching a heading that says "resize".
      const std::vector<std::string> words = identifierWords(markdownPlainText(block.runs));
      if (std::find(words.begin(), words.end(), name) != words.end()) return slug + "#" + block.anchor;
    }
  }
  // With no matching heading, the top of the module's page still beats no help.
  return slug;
}

}  // namespace klu::help
