// Following links and stepping through the Help pane's history.
#include "ui/help/help_history.h"

#include "support/net_topic.h"
#include "ui/help/doc_store.h"

namespace klu::help {

// Turns a link, a Back or Forward step, or search text into a change of HelpHistory, without
// laying out or drawing. A link is first parsed into a separate Location, so one that is ignored
// leaves the history untouched. Real moves save the scroll position in the place being left before
// it goes on a stack. The next layout then gets either a scrollTarget, after a link, or
// restoreScroll with restoreY, after a step or an ended search.
LinkOutcome openLink(HelpHistory& history, std::string_view link, float scrollY, std::string_view readMeSlug) {
  if (isOutsideAddress(link)) return LinkOutcome::Outside;
  Location next;
  if (link == "readme:") {
    if (readMeSlug.empty()) return LinkOutcome::Ignored;
    next.kind = ShowReadMe;
    next.slug = readMeSlug;
  } else if (link.starts_with("search:")) {
    next.query = link.substr(7);
    next.kind = next.query.empty() ? ShowContents : ShowSearch;
  } else if (!link.empty() && link != "contents") {
    next.kind = ShowPage;
    const size_t hash = link.find('#');
    next.slug = link.substr(0, hash);
    if (hash != std::string_view::npos) next.anchor = link.substr(hash + 1);
    // A bare "#setup" keeps the current slug, while "docs/a#setup" gives slug "docs/a" and anchor
    // "setup".
    if (next.slug.empty()) next.slug = history.location.slug;
    if (isNetTopic(next.slug)) return LinkOutcome::Ignored;
  }

  Location& here = history.location;
  // Anchors are not compared, so moving within a page adds no history entry and keeps the forward
  // stack.
  if (next.kind == here.kind && next.slug == here.slug && next.query == here.query) {
    here.anchor = next.anchor;
    history.scrollTarget = next.anchor.empty() ? std::string(kTopMarker) : next.anchor;
    return LinkOutcome::AnchorOnly;
  }
  here.scrollY = scrollY;
  bool closedInput = false;
  // Typing refines a search in place rather than piling up history.
  if (!(next.kind == ShowSearch && here.kind == ShowSearch)) {
    history.backStack.push_back(here);
    if (next.kind != ShowSearch) {
      history.searchExpanded = 0;
      if (history.textInputActive) {
        history.textInputActive = 0;
        closedInput = true;
      }
    }
  }
  history.forwardStack.clear();
  history.scrollTarget = next.anchor.empty() ? std::string(kTopMarker) : next.anchor;
  history.location = std::move(next);
  history.restoreScroll = 0;
  return closedInput ? LinkOutcome::MovedClosing : LinkOutcome::Moved;
}

// With A and B behind and C shown, a step back shows B, leaves A behind and puts C on the forward
// stack.
bool stepHistory(HelpHistory& history, int direction, float scrollY) {
  std::vector<Location>& from = direction < 0 ? history.backStack : history.forwardStack;
  std::vector<Location>& to = direction < 0 ? history.forwardStack : history.backStack;
  if (from.empty()) return false;
  history.location.scrollY = scrollY;
  to.push_back(std::move(history.location));
  history.location = std::move(from.back());
  from.pop_back();
  history.restoreScroll = 1;
  history.restoreY = history.location.scrollY;
  history.scrollTarget.clear();
  return true;
}

bool setSearchText(HelpHistory& history, std::string_view text, float scrollY, std::string_view readMeSlug) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  const bool searching = history.location.kind == ShowSearch;
  if (!text.empty()) {
    if (!searching) {
      // Taken only when a search starts; refining "tr" to "tree" must not overwrite the place to
      // return to.
      history.beforeSearch = history.location;
      history.beforeSearch.scrollY = scrollY;
    }
    const LinkOutcome outcome = openLink(history, "search:" + std::string(text), scrollY, readMeSlug);
    return outcome != LinkOutcome::Ignored;
  }
  if (!searching) return false;
  history.location = history.beforeSearch;
  history.restoreScroll = 1;
  history.restoreY = history.location.scrollY;
  // Starting the search pushed the earlier place on the back stack; now that it is shown again,
  // that entry has to go.
  if (!history.backStack.empty()) history.backStack.pop_back();
  return true;
}

std::string currentPath(const Location& location) {
  switch (location.kind) {
    case ShowPage: return location.anchor.empty() ? location.slug : location.slug + "#" + location.anchor;
    case ShowSearch: return "search:" + location.query;
    case ShowReadMe: return "readme:";
    default: return {};
  }
}

}  // namespace klu::help
