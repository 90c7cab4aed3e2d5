// Where the Help pane is and has been: the location it shows (the contents,
// a page with an anchor, search results or the Read Me), the back and
// forward histories, and the scroll it owes its next layout. Links, history
// steps and the search field's text move it; the view lays out what it says.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace klu::help {

enum LocationKind : uint8_t { ShowContents = 0, ShowPage = 1, ShowSearch = 2, ShowReadMe = 3 };

struct Location {
  uint8_t kind = ShowContents;
  std::string slug;    // a page's slug, or the Read Me page's
  std::string anchor;  // a page's heading, may be empty
  std::string query;   // a search's text
  float scrollY = 0;   // saved when the view leaves the location
};

// The scroll target that no anchor equals, so the layout scrolls to the top.
inline constexpr std::string_view kTopMarker = "\x01top";

// What following a link did.
enum class LinkOutcome : uint8_t {
  Ignored,       // net topic, or "readme:" without a Read Me
  Outside,       // an address for the shell to open
  AnchorOnly,    // same place, another anchor: scroll only
  Moved,         // a new location
  MovedClosing,  // a new location that closed the open text input
};

struct HelpHistory {
  Location location;
  std::vector<Location> backStack;     // last is next
  std::vector<Location> forwardStack;  // last is next
  std::string scrollTarget;            // the anchor the next layout scrolls to
  uint8_t restoreScroll = 0;
  float restoreY = 0;
  Location beforeSearch;
  uint8_t textInputActive = 0;
  uint8_t searchExpanded = 0;
};

// `scrollY` is the view's scroll position now; `readMeSlug` is empty while
// the view holds no Read Me.
LinkOutcome openLink(HelpHistory& history, std::string_view link, float scrollY, std::string_view readMeSlug);
// Back for a negative direction, else forward; false when there is nowhere to go.
bool stepHistory(HelpHistory& history, int direction, float scrollY);
// The search field's text: starts, refines or ends a search. True when the location changed.
bool setSearchText(HelpHistory& history, std::string_view text, float scrollY, std::string_view readMeSlug);
// "" for the contents, "slug#anchor", "search:query" or "readme:".
std::string currentPath(const Location& location);

}  // namespace klu::help
