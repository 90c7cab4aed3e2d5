// What a link in a help page leads to: another help page (with an anchor),
// an outside address, or nowhere (net topics).
#include <array>

#include "support/net_topic.h"
#include "ui/help/doc_store.h"

namespace klu::help {
namespace {

constexpr std::array<std::string_view, 7> kLanguageFolders = {"en", "fr", "de", "es", "ja", "ko", "zh-Hans"};

// The text up to its last "/", empty when it has none.
std::string_view parentOf(std::string_view path) {
  const size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? std::string_view() : path.substr(0, slash);
}

std::vector<std::string> linkCandidates(std::string_view base, std::string_view target) {
  if (target.starts_with("/")) {
    target.remove_prefix(1);
    for (std::string_view code : kLanguageFolders)
      if (target.size() > code.size() && target.starts_with(code) && target[code.size()] == '/')
        target.remove_prefix(code.size() + 1);
    if (target == "reference") return {"reference/kelto"};
    return {std::string(target)};
  }
  if (target.starts_with("./")) target.remove_prefix(2);
  std::vector<std::string> candidates{std::string(base) + "/" + std::string(target)};
  std::string_view parent = parentOf(base);
  while (target.starts_with("../")) {
    target.remove_prefix(3);
    parent = parentOf(parent);
  }
  candidates.push_back(parent.empty() ? std::string(target) : std::string(parent) + "/" + std::string(target));
  return candidates;
}

}  // namespace

bool isOutsideAddress(std::string_view link) {
  return link.starts_with("http://") || link.starts_with("https://") || link.starts_with("mailto:");
}

int DocStore::resolveLink(std::string_view current, std::string_view target, std::string& slug,
                          std::string& anchor) {
  slug.clear();
  anchor.clear();
  if (target.empty()) return LinkNowhere;
  if (isOutsideAddress(target)) {
    slug = target;
    return LinkOutside;
  }
  if (const size_t hash = target.find('#'); hash != std::string_view::npos) {
    anchor = target.substr(hash + 1);
    target = target.substr(0, hash);
  }
  const std::string_view base = current.substr(0, current.find('#'));
  if (target.empty()) {
    slug = base;
    return !base.empty() && !isNetTopic(base) ? LinkPage : LinkNowhere;
  }
  if (target.ends_with(".mdx")) target.remove_suffix(4);
  if (target.ends_with(".md")) target.remove_suffix(3);
  while (target.size() > 1 && target.back() == '/') target.remove_suffix(1);

  const std::vector<std::string> candidates = linkCandidates(base, target);
  for (const std::string& candidate : candidates) {
    if (isNetTopic(candidate)) {
      slug.clear();
      return LinkNowhere;
    }
    if (page(candidate)) {
      slug = candidate;
      return LinkPage;
    }
  }
  slug = candidates.back();
  return LinkPage;
}

}  // namespace klu::help
