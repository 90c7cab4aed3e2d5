/*
 * Holds the home view's data: item lists addressed by number, with items found by key, and a
 * separate store of cover pictures that items refer to by id. Changes to items and covers raise a
 * revision, which the view compares to know when to refresh. Replacing a picture keeps its id but
 * raises its generation, so a cached copy can be told from the new one. Items and covers have
 * separate lifetimes: clearing a list leaves its covers stored, and dropping covers leaves their
 * ids in the items. The free functions at the end prepare names and match text.
 */
#include "ui/home/home_model.h"

#include <algorithm>
#include <string>

namespace klu::home {

namespace {

// items() returns a reference, so an unknown list number needs a lasting empty list to refer to.
const std::vector<HomeItem> kNoItems;

// Only A to Z are changed. Bytes of accented UTF-8 letters pass through, so they match only when
// identical.
char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

bool equalsIgnoreCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (asciiLower(a[i]) != asciiLower(b[i])) return false;
  return true;
}

}  // namespace

const std::vector<HomeItem>& HomeModel::items(uint32_t list) const {
  return list < kHomeListCount ? lists_[list] : kNoItems;
}

void HomeModel::clearItems(uint32_t list) {
  if (list >= kHomeListCount) return;
  lists_[list].clear();
  ++revision_;
}

// The pointer leads into the list's vector and is good only until that list grows or is cleared.
HomeItem* HomeModel::findItemInList(uint32_t list, const char* key) {
  if (list >= kHomeListCount || !key) return nullptr;
  for (HomeItem& item : lists_[list])
    if (item.key == key) return &item;
  return nullptr;
}

const HomeItem* HomeModel::findItem(uint32_t list, const char* key) const {
  return const_cast<HomeModel*>(this)->findItemInList(list, key);
}

// An existing key is updated in place and keeps its position and cover; text.coverId counts only
// for a new item. A missing title falls back to the key, while missing detail or category become
// empty and overwrite the old text.
void HomeModel::putItem(uint32_t list, const HomeItemText& text) {
  if (list >= kHomeListCount || !text.key) return;
  HomeItem* item = findItemInList(list, text.key);
  if (!item) {
    lists_[list].push_back(HomeItem{});
    item = &lists_[list].back();
    item->key = text.key;
    item->coverId = text.coverId;
  }
  item->title = text.title ? text.title : text.key;
  item->detail = text.detail ? text.detail : "";
  item->category = text.category ? text.category : "";
  item->flags = text.flags;
  ++revision_;
}

// The key is checked first to avoid decoding a picture nobody will use. If no thumbnail can be
// made, null is passed on and the item loses its cover.
void HomeModel::setItemCover(uint32_t list, const char* key, const uint8_t* png, size_t size) {
  if (!findItemInList(list, key)) return;
  CoverImage picture;
  const bool cut = coverThumbnail(png, size, picture);
  setItemCoverImage(list, key, cut ? &picture : nullptr);
}

// The pixels are moved out of the given picture, so the caller must not rely on them afterwards.
// Null only resets the item's id to 0.
void HomeModel::setItemCoverImage(uint32_t list, const char* key, CoverImage* given) {
  HomeItem* item = findItemInList(list, key);
  if (!item) return;
  ++revision_;
  if (!given) {
    item->coverId = 0;
    return;
  }
  CoverImage& picture = *given;
  // Overwriting in place changes the picture for every item that shares the id. If the id is 0 or
  // its cover has been dropped, the loop finds nothing and a new cover is added.
  for (CoverImage& cover : covers_)
    if (item->coverId != 0 && cover.id == item->coverId) {
      cover.width = picture.width;
      cover.height = picture.height;
      cover.pixels = std::move(picture.pixels);
      ++cover.generation;
      return;
    }
  item->coverId = addCover(picture.width, picture.height, std::move(picture.pixels));
}

const HomeItem* HomeModel::firstUnsavedProject() const {
  for (const HomeItem& item : lists_[kProjectsList])
    if (item.flags & kItemUnsaved) return &item;
  return nullptr;
}

// Only titles of items in the library count, compared without regard to ASCII case. If "Song" and
// "song 2" are there, asking for "Song" gives "Song 3".
std::string HomeModel::uniqueProjectName(const std::string& name) const {
  auto taken = [this](const std::string& candidate) {
    for (const HomeItem& item : lists_[kProjectsList])
      if ((item.flags & kItemInLibrary) && equalsIgnoreCase(item.title, candidate)) return true;
    return false;
  };
  if (!taken(name)) return name;
  std::string candidate;
  for (int n = 2; n <= 9999; ++n) {
    candidate = name + " " + std::to_string(n);
    if (!taken(candidate)) break;
  }
  return candidate;
}

const CoverImage* HomeModel::findCover(int32_t id) const {
  if (id == 0) return nullptr;
  for (const CoverImage& cover : covers_)
    if (cover.id == id) return &cover;
  return nullptr;
}

int32_t HomeModel::addCover(int32_t width, int32_t height, std::vector<uint32_t> pixels) {
  CoverImage cover;
  cover.id = nextCoverId_++;
  cover.generation = 1;
  cover.width = width;
  cover.height = height;
  cover.pixels = std::move(pixels);
  covers_.push_back(std::move(cover));
  ++revision_;
  return covers_.back().id;
}

// The revision moves only if something was really removed, which spares the view a needless
// refresh.
void HomeModel::dropCovers(const std::vector<int32_t>& ids) {
  const size_t before = covers_.size();
  covers_.erase(std::remove_if(covers_.begin(), covers_.end(),
                               [&ids](const CoverImage& c) {
                                 return std::find(ids.begin(), ids.end(), c.id) != ids.end();
                               }),
                covers_.end());
  if (covers_.size() != before) ++revision_;
}

void HomeModel::setStarters(std::vector<Starter>& starters) {
  starters_ = std::move(starters);
  // A moved-from vector has no guaranteed content, so it is cleared to hand the caller an empty
  // one.
  starters.clear();
}

// Trims blanks, turns path separators and colons into dashes, then strips leading dots: "
// ../My:Song " becomes "-My-Song". A name of only blanks or dots comes out empty, so callers have
// to handle that.
std::string safeProjectName(const std::string& name) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  size_t first = 0, last = name.size();
  while (first < last && blank(name[first])) ++first;
  while (last > first && blank(name[last - 1])) --last;
  std::string out = name.substr(first, last - first);
  for (char& c : out)
    if (c == '/' || c == ':' || c == '\\') c = '-';
  const size_t dots = out.find_first_not_of('.');
  return dots == std::string::npos ? std::string() : out.substr(dots);
}

// An empty query matches every text, so an empty search filters nothing out.
bool containsIgnoreCase(const std::string& text, const std::string& query) {
  if (query.empty()) return true;
  if (query.size() > text.size()) return false;
  for (size_t at = 0; at + query.size() <= text.size(); ++at) {
    size_t i = 0;
    while (i < query.size() && asciiLower(text[at + i]) == asciiLower(query[i])) ++i;
    if (i == query.size()) return true;
  }
  return false;
}

// Takes up to two word starts, with only a space separating words: "my big song" gives "MB". A
// word starting with a non-ASCII byte is skipped, since one byte of a UTF-8 letter is not a
// character. If nothing is left, "P" is returned, so the result is never empty.
std::string initials(const std::string& name) {
  std::string out;
  for (size_t i = 0; i < name.size() && out.size() < 2; ++i) {
    const unsigned char c = static_cast<unsigned char>(name[i]);
    const bool wordStart = c != ' ' && (i == 0 || name[i - 1] == ' ');
    if (!wordStart || c >= 128) continue;
    out += c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : char(c);
  }
  return out.empty() ? "P" : out;
}

}  // namespace klu::home
