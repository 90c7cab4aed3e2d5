// The store's files, language and page cache.
#include "ui/help/doc_store.h"

#include <array>

#include "support/markdown/markdown_text.h"
#include "support/net_topic.h"

namespace klu::help {
namespace {

// Languages found by their primary tag alone; Chinese is missing because helpLanguage handles it
// first.
constexpr std::array<std::string_view, 6> kPlainLanguages = {"en", "fr", "de", "es", "ja", "ko"};

// The slug up to its first "#", without trailing "/".
std::string_view pageKey(std::string_view slug) {
  // Without a "#", find gives npos and substr takes the whole slug. "guide/setup/#keys" becomes
  // "guide/setup".
  std::string_view key = slug.substr(0, slug.find('#'));
  while (!key.empty() && key.back() == '/') key.remove_suffix(1);
  return key;
}

}  // namespace

DocStore& DocStore::shared() {
  static DocStore store;
  return store;
}

// Changes only A to Z, whatever the locale, so the bytes of UTF-8 characters pass through.
std::string lowerAscii(const char* text, size_t length) {
  std::string out(text, length);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// Reduces a language tag to one of the help folders: "fr_CA" gives "fr", "zh_TW" gives "zh-Hans",
// and an unknown, empty or null code gives "en".
std::string helpLanguage(const char* code) {
  if (!code || !*code) return "en";
  std::string tag = lowerAscii(code, std::string_view(code).size());
  for (char& c : tag)
    if (c == '_') c = '-';
  if (tag.starts_with("zh")) return "zh-Hans";
  const std::string_view primary = std::string_view(tag).substr(0, tag.find('-'));
  for (std::string_view known : kPlainLanguages)
    if (primary == known) return std::string(known);
  return "en";
}

// Must follow each change of files or language. Clearing the cache destroys the pages, so pointers
// returned by page() end here.
void DocStore::changed() {
  ++generation_;
  pages_.clear();
}

// Null bytes remove the file. "/Help/en/a.md" is stored as "en/a.md", the form the lookups expect.
void DocStore::addFile(std::string_view path, const uint8_t* bytes, uint32_t size) {
  while (!path.empty() && path.front() == '/') path.remove_prefix(1);
  if (path.empty()) return;
  if (path.size() >= 5 && path.starts_with("Help/")) {
    path.remove_prefix(5);
    if (path.empty()) return;
  }
  // Skips the metadata folder that macOS puts into zip archives.
  if (path.size() >= 9 && path.find("__MACOSX/") != std::string_view::npos) return;
  if (bytes)
    files_[std::string(path)] = HelpBytes(bytes, bytes + size);
  else
    files_.erase(std::string(path));
  changed();
}

void DocStore::clear() {
  files_.clear();
  changed();
}

void DocStore::setLanguage(const char* code) {
  std::string language = helpLanguage(code);
  // Compared after reduction, so going from "fr_CA" to "fr_FR" keeps the cached pages.
  if (language == language_) return;
  language_ = std::move(language);
  changed();
}

const HelpBytes* DocStore::fileBytes(const std::string& path) const {
  const auto found = files_.find(path);
  return found == files_.end() ? nullptr : &found->second;
}

const HelpBytes* DocStore::localizedFile(const std::string& path) const {
  if (const HelpBytes* bytes = fileBytes(language_ + "/" + path)) return bytes;
  if (language_ == "en") return nullptr;
  return fileBytes("en/" + path);
}

const HelpBytes* DocStore::pageFile(std::string_view slug, std::string_view source) const {
  if (source.empty() || (source.size() >= 4 && source.starts_with("http"))) return nullptr;
  if (source.front() == '/') {
    const std::string rest(source.substr(1));
    if (const HelpBytes* bytes = fileBytes(rest)) return bytes;
    return localizedFile(rest);
  }
  // For "a.png" on page "guide/setup" this tries "guide/a.png", then "guide/setup/a.png", which
  // suits a page stored as an index.md in its own folder. Both are tried in the current language,
  // then in English; last comes "a.png" as a full store path.
  const std::string_view base = slug.substr(0, slug.find('#'));
  const size_t slash = base.rfind('/');
  const std::string dir = slash == std::string_view::npos ? std::string() : std::string(base.substr(0, slash + 1));
  if (const HelpBytes* bytes = localizedFile(dir + std::string(source))) return bytes;
  if (const HelpBytes* bytes = localizedFile(std::string(base) + "/" + std::string(source))) return bytes;
  return fileBytes(std::string(source));
}

// The page belongs to the cache: callers may keep the pointer only until the files or the language
// change.
const HelpPage* DocStore::page(std::string_view slug) {
  const std::string_view key = pageKey(slug);
  if (key.empty() || isNetTopic(key)) return nullptr;
  // A cached entry can be null: a missing page is remembered as well, so it is not searched for
  // again.
  if (const auto cached = pages_.find(key); cached != pages_.end()) return cached->second.get();

  const std::string name(key);
  const auto pageIn = [&](const std::string& language) {
    const HelpBytes* found = fileBytes(language + "/" + name + ".md");
    return found ? found : fileBytes(language + "/" + name + "/index.md");
  };
  std::string from = language_;
  const HelpBytes* bytes = pageIn(from);
  // from changes along with the lookup, so the page records the language it was really found in.
  if (!bytes && from != "en") bytes = pageIn(from = "en");

  std::unique_ptr<HelpPage> built;
  if (bytes) {
    built = std::make_unique<HelpPage>();
    const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    std::string_view body;
    built->slug = name;
    built->language = from;
    built->title = markdownFrontMatter(text, "title", &body);
    built->symbol = markdownFrontMatter(text, "symbol");
    // A page without a title takes the last part of its name, so "guide/setup" is called "setup".
    if (built->title.empty()) {
      const size_t slash = name.rfind('/');
      built->title = slash == std::string::npos ? name : name.substr(slash + 1);
    }
    MarkdownDocument document = parseMarkdown(filterFlaggedText(body, flagEnabled));
    built->blocks = std::move(document.blocks);
    built->links = std::move(document.links);
  }
  // Taken before the move, which leaves built empty.
  const HelpPage* result = built.get();
  pages_.emplace(name, std::move(built));
  return result;
}

}  // namespace klu::help
