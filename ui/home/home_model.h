// The home's model, filled by the shell: four lists of items (the person's
// projects, the games, the snippets and the starters), the decoded covers
// of those items and the starters catalogue. The home view reads its rows
// from here and compares the revision to tell when they are stale.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "project/covers/cover_picture.h"
#include "ui/home/starters.h"

namespace klu::home {

enum HomeList : uint32_t { kProjectsList = 0, kGamesList = 1, kSnippetsList = 2, kStartersList = 3, kHomeListCount = 4 };

// Item flags the shell gives.
enum HomeItemFlag : uint32_t {
  kItemInLibrary = 1,
  kItemRecent = 2,
  kItemMissing = 4,
  kItemUnsaved = 8,
  kItemDownloading = 16,
  kItemTestedElsewhere = 32,
  kItemFolder = 128,
  kItemUnreachable = 256,
};

struct HomeItem {
  std::string key;  // a project's location or "unsaved:<id>"; a catalogue id
  std::string title;
  std::string detail;
  std::string category;  // a snippet's script module
  uint32_t flags = 0;
  int32_t coverId = 0;  // 0 for none
};

// An item as the shell describes it: null-terminated UTF-8 texts.
struct HomeItemText {
  const char* key = nullptr;
  const char* title = nullptr;
  const char* detail = nullptr;
  const char* category = nullptr;
  uint32_t flags = 0;
  int32_t coverId = 0;
};

class HomeModel {
 public:
  void clearItems(uint32_t list);
  // Overwrites the first item of that key (keeping its cover) or appends one.
  void putItem(uint32_t list, const HomeItemText& item);
  // The item's cover from PNG bytes; a picture that does not decode leaves it without one.
  void setItemCover(uint32_t list, const char* key, const uint8_t* png, size_t size);
  // The cover already cut from its picture, taken over; none leaves the item without one.
  void setItemCoverImage(uint32_t list, const char* key, CoverImage* picture);
  const HomeItem* findItem(uint32_t list, const char* key) const;
  const HomeItem* firstUnsavedProject() const;
  size_t snippetCount() const { return lists_[kSnippetsList].size(); }
  // The name, or the name with " 2", " 3" ... up to " 9999", that no library
  // project's title matches with ASCII case ignored.
  std::string uniqueProjectName(const std::string& name) const;

  const CoverImage* findCover(int32_t id) const;
  int32_t addCover(int32_t width, int32_t height, std::vector<uint32_t> pixels);
  void dropCovers(const std::vector<int32_t>& ids);

  void setStarters(std::vector<Starter>& starters);
  const Starter* findStarter(const std::string& id) const { return findStarterIn(starters_, id); }
  const std::vector<Starter>& starters() const { return starters_; }

  const std::vector<HomeItem>& items(uint32_t list) const;
  const std::vector<CoverImage>& covers() const { return covers_; }
  uint64_t revision() const { return revision_; }

 private:
  HomeItem* findItemInList(uint32_t list, const char* key);

  std::vector<HomeItem> lists_[kHomeListCount];
  std::vector<CoverImage> covers_;
  int32_t nextCoverId_ = 1;
  uint64_t revision_ = 1;
  std::vector<Starter> starters_;
};

// Ends trimmed of spaces, tabs, CR and LF, "/", ":" and "\" made "-", leading dots removed; may be empty.
std::string safeProjectName(const std::string& name);
// True for an empty query or one found in the text with ASCII letters compared without case.
bool containsIgnoreCase(const std::string& text, const std::string& query);
// At most two ASCII letters from the words' first bytes, capitalised; "P" when none.
std::string initials(const std::string& name);

}  // namespace klu::home
