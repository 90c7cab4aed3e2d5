// The app settings sheet's two constant tables: its ten sections in sidebar
// order and every row of every section in display order, with the row's
// kind, the platforms it appears on, the app setting it edits, its English
// texts and its target (a command, a shell datum, an address or "reset").
#pragma once

#include <cstdint>
#include <string>

namespace klu::settings {

// Platforms: 0 mac, 1 windows, 2 ipad, 3 web; bit n set for platform n.
enum : uint8_t {
  kOnMac = 1,
  kOnWindows = 2,
  kOnIpad = 4,
  kOnWeb = 8,
  kOnDesktop = kOnMac | kOnWindows,
  kOnAll = 15,
};

struct Section {
  const char* id;
  const char* title;
  const char* help;  // null when none
  uint8_t group;
  uint8_t platforms;
};

enum class RowKind : uint8_t {
  Heading = 0,
  Toggle = 1,
  Segmented = 2,
  Menu = 3,
  Stepper = 4,
  Slider = 5,
  Button = 6,
  Link = 7,
  Value = 8,
  Note = 9,
  Updates = 10,
};

struct CatalogueEntry {
  uint8_t section;
  RowKind kind;
  uint8_t platforms;
  int32_t setting;  // -1 for none
  const char* id;
  const char* label;
  const char* help;
  const char* target;
  const char* const* choices;  // null-terminated, or null
  const uint8_t* choiceOrder;  // display position -> choice value, or null

  bool onPlatform(int platform) const { return platform >= 0 && platform < 4 && (platforms >> platform) & 1; }
  unsigned choiceCount() const;
  // The choice value shown at a display position.
  int choiceAt(unsigned position) const { return choiceOrder ? choiceOrder[position] : int(position); }
};

constexpr unsigned kSectionCount = 10;
enum : int {
  kSectionAi = 0,
  kSectionAccount = 1,
  kSectionUpdates = 2,
  kSectionGeneral = 3,
  kSectionEditor = 4,
  kSectionPixelArt = 5,
  kSectionSound = 6,
  kSectionGamePreview = 7,
  kSectionPrivacy = 8,
  kSectionAbout = 9,
};

const Section& sectionAt(unsigned index);
int sectionIndexOf(const char* id);
bool sectionShown(unsigned section, int platform);
unsigned entryCount();
const CatalogueEntry& entryAt(unsigned index);
// The first entry that is not a heading with the id; "#" in the key reads as ".".
int entryIndexOf(const char* key);

// The about rows' addresses, the maker's web presence, as the shell gives
// them; a link whose address is not given is not shown.
struct MakerPresence {
  std::string site, help, contact, blueskyHandle, bluesky, terms, privacy;
};
// The address an about row opens (a mail link for the contact), "" when not given.
std::string aboutTarget(const CatalogueEntry& entry, const MakerPresence& maker);

}  // namespace klu::settings
