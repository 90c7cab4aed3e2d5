// The What's New panel: the chosen releases as cards, one shown in full with
// its help links and the others as rows to switch to, a link to every
// release on the maker's web site and, after an update, Got It. The host
// places it, routes input to its hit rectangles and performs what act asks.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ui/home/whats_new.h"
#include "ui/view/geometry.h"
#include "ui/view/view.h"

namespace klu {
class Painter;
}

namespace klu::home {

struct WhatsNewCard {
  std::string heading;
  std::string title;
  std::vector<std::string> lines;
  std::vector<std::string> links;
  bool isNew = false;
  bool inEnglish = false;
  bool isFix = false;
};

enum WhatsNewHitKind : uint8_t { kHitClose = 0, kHitRow = 1, kHitLink = 2, kHitSite = 3, kHitGotIt = 4 };

struct WhatsNewHit {
  uint8_t kind = 0;
  uint32_t index = 0;
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  uint8_t inContent = 0;
};

// The maker's web site, where the release notes live.
inline constexpr const char* kMakerSite = "https://kelto.app/";

// The state of a hit's element as the host knows it.
using WhatsNewStates = std::function<ElementState(uint8_t kind, uint32_t index)>;

class WhatsNewPanel {
 public:
  void open(unsigned platform, bool showGotIt);
  void close() { isOpen = false; }
  // 0 nothing, 1 another release shown, 2 closed, 3 open pendingUrl, 4 open pendingHelpPath.
  int act(uint8_t kind, uint32_t index);
  bool scrollBy(float delta);
  uint64_t stateHash() const;
  std::string elementLabel(uint8_t kind, uint32_t index) const;
  float preferredHeight(const Painter& p, float width, float available) const;
  void layout(const Painter& p, float x, float y, float width, float available);
  void draw(Painter& p, const WhatsNewStates& states) const;
  void drawContent(Painter& p, const WhatsNewStates& states) const;

  bool isOpen = false;
  std::vector<WhatsNewEntry> entries;
  std::vector<WhatsNewCard> cards;
  uint32_t selected = 0;
  bool showGotIt = false;
  bool bottomSheet = false;
  float scroll = 0;
  Rect sheet{};
  Rect content{};
  float contentHeight = 0;
  std::vector<WhatsNewHit> hits;
  std::string pendingUrl;
  std::string pendingHelpPath;

 private:
  // Lays out (and with a painter that draws, draws) the content at the origin; its height.
  float layoutCards(const Painter& p, float x, float y, float w, std::vector<WhatsNewHit>* out, Painter* drawing,
                    const WhatsNewStates* states) const;
  const WhatsNewCard* shownCard() const;
  // The cards' links named by their pages' titles, as the help store has them now.
  void nameLinks();
  int32_t linksNamedAt_ = 0;  // the help store's generation the links were named at
};

// "whats-new." and the kind's name; rows and links with "." and the index.
std::string whatsNewElementId(uint8_t kind, uint32_t index);
// The release notes on the maker's web site, in the person's language.
std::string webNewsUrl(const std::string& version);
std::string updatedToText();
const char* whatsNewTitle();

}  // namespace klu::home
