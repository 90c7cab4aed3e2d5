// One hint card at a time over the workspace: the first game, a project of
// a newer Kelto, the code change that leads on to the Guide, and a project
// converted between a folder and a .kelto file, settings that could not be
// read; where the card goes, its elements and drawing; and the Guide pane
// the chrome opens and gives back.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "support/fnv1a.h"
#include "ui/c_interface/c_boundary.h"
#include "ui/c_interface/game/klu_game_files.h"
#include "ui/code/code_view.h"
#include "ui/commands/command_table.h"
#include "ui/help/guide_view.h"
#include "ui/paint/painter.h"
#include "ui/paint/text_wrapping.h"
#include "ui/theme/ui_fonts.h"
#include "support/program_version.h"
#include "ui/view/hash_bytes.h"
#include "ui/workspace/chrome.h"
#include "ui/workspace/chrome_text.h"
#include "ui/workspace/pane_kinds.h"
#include "ui/workspace/view_factory.h"

namespace klu {

namespace {

// "Pong.kelto" gives "Pong", and null gives an empty string. At least 7 bytes are needed, so a
// name that is only ".kelto" stays whole instead of becoming empty.
std::string withoutKelto(const char* name) {
  std::string s = name ? name : "";
  if (s.size() >= 7 && s.compare(s.size() - 6, 6, ".kelto") == 0) s.resize(s.size() - 6);
  return s;
}

// Rects that merely share an edge don't overlap.
bool overlaps(const float* a, const float* b) { return a[0] < b[2] && b[0] < a[2] && a[1] < b[3] && b[1] < a[3]; }

// The first line that starts with "HERO " or "HERO=", or -1.
int heroLine(const std::string& text) {
  // Lines count from 0: "SPEED = 4", then "HERO = 1" gives 1. The size test keeps text[at + 4] in
  // range, and that fifth character rules out longer names such as HEROES.
  int line = 0;
  for (size_t at = 0; at < text.size(); ++line) {
    if (text.size() - at >= 5 && text.compare(at, 4, "HERO") == 0 && (text[at + 4] == ' ' || text[at + 4] == '='))
      return line;
    size_t end = text.find('\n', at);
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return -1;
}

// UTF-8 character starts of a text, and its size at the end.
std::vector<size_t> characterStarts(const std::string& s) {
  // Bytes of the form 10xxxxxx continue a character and are skipped: "né" is three bytes and gives
  // 0, 1, 3. There is one entry more than there are characters, so an empty text gives a single 0.
  std::vector<size_t> starts;
  for (size_t i = 0; i < s.size(); ++i)
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) starts.push_back(i);
  starts.push_back(s.size());
  return starts;
}

}  // namespace

// Shows the card for a stage from 1 to 5, or none for 0; higher numbers are ignored. Unlike
// closeHint it posts no event.
void Chrome::setHintStage(unsigned stage) {
  if (stage > 5) return;
  hintStage = int32_t(stage);
  // Stage 1 arms the follow-up card: the scripts are hashed now, and checkHintOnRun compares
  // against that hash. Showing stage 3 directly uses the follow-up, so it disarms.
  if (stage == 1) {
    hintArmed = 1;
    hintBaseline = scriptsHash();
  } else if (stage == 3) {
    hintArmed = 0;
  }
  // The line is marked in stage 3 only; moving to another stage takes the mark away.
  markHeroLine(stage == 3);
  overlay.redraw = 1;
  relayout = redraw = 1;
}

// Replaces whatever card is open. A kind other than 1 counts as 2, and names too long for their
// buffers are cut. hintArmed is left alone, so the card after a code change can still come once
// this one is closed.
void Chrome::noteConversion(int kind, const char* made, const char* from) {
  convertedKind = kind == 1 ? 1 : 2;
  std::snprintf(convertedName, sizeof convertedName, "%s", made ? made : "");
  std::snprintf(convertedFrom, sizeof convertedFrom, "%s", from ? from : "");
  hintStage = 4;
  markHeroLine(false);
  overlay.redraw = 1;
  relayout = redraw = 1;
}

// Called when the game runs. The first card closes, which sets hintStage to 0, so the same call
// can go straight on to stage 3 if the scripts have changed since stage 1.
void Chrome::checkHintOnRun() {
  if (hintStage == 1) closeHint(KLU_CHROME_HINT_CLOSED);
  if (!hintArmed || hintStage != 0) return;
  // Unchanged scripts leave hintArmed set, so a later run checks again.
  if (scriptsHash() == hintBaseline) return;
  for (int i = 0; i < layout.paneCount(); ++i)
    if (layout.paneAt(i)->kind == kPaneGuide) {
      // With a Guide already open the card has nothing to lead to, so it is given up for good and
      // not just put off.
      hintArmed = 0;
      return;
    }
  hintStage = 3;
  hintArmed = 0;
  markHeroLine(true);
  overlay.redraw = 1;
  relayout = redraw = 1;
}

void Chrome::closeHint(int reason) {
  if (hintStage == 0) return;
  // The event reports which card was closed, so the stage is kept before it is cleared.
  int32_t old = hintStage;
  hintStage = 0;
  if (old == 3) markHeroLine(false);
  postEvent(reason, 0, old, nullptr, nullptr);
  overlay.redraw = 1;
  relayout = redraw = 1;
}

void Chrome::markHeroLine(bool mark) {
  const uint32_t mainKey = documentKey("main");
  auto apply = [&](View* view, int32_t viewKind, uint32_t key) {
    // The view kind is what makes the static_cast below valid, so it has to be tested first.
    if (!view || viewKind != kViewCodeEditor || key != mainKey) return;
    auto* code = static_cast<code::CodeView*>(view);
    code->setHintLine(mark ? heroLine(code->text()) : -1);
  };
  for (const PaneRecord& r : panes) apply(r.view, r.viewKind, r.documentKey);
  // Cached views are marked as well, so an editor that is out of its pane now doesn't come back
  // with a stale mark or without one.
  for (const CachedView& c : viewCache) apply(c.view, c.viewKind, c.documentKey);
}

// Hashes path and contents of the .py files only, so changes to other files don't count as a code
// change. Without a session the result is 0.
uint64_t Chrome::scriptsHash() const {
  if (!session) return 0;
  KLUGame* game = capi::handle(session);
  uint64_t h = kFnv1aOffsetBasis;
  int count = klu_game_file_count(game);
  for (int i = 0; i < count; ++i) {
    const char* path = klu_game_file_path(game, unsigned(i));
    size_t n = path ? std::strlen(path) : 0;
    if (n < 3 || std::strcmp(path + n - 3, ".py") != 0) continue;
    // The path goes in with its terminating zero and the contents after their length, so bytes
    // can't move from one file to the next and leave the same input.
    h = fnv1a64(std::string_view(path, n + 1), h);
    int length = 0;
    const uint8_t* bytes = klu_game_file(game, path, &length);
    uint32_t size = bytes && length > 0 ? uint32_t(length) : 0;
    // The length is written low byte first, whatever the machine's byte order: 258 gives 2, 1, 0,
    // 0. A file that is missing or empty counts as length 0.
    uint8_t le[4] = {uint8_t(size), uint8_t(size >> 8), uint8_t(size >> 16), uint8_t(size >> 24)};
    h = fnv1a64(std::string_view(reinterpret_cast<const char*>(le), 4), h);
    if (size) h = fnv1a64(std::string_view(reinterpret_cast<const char*>(bytes), size), h);
  }
  return h;
}

// Shows the Guide at a step, in an existing pane or a new one. An id of 0 means no pane could be
// had, and nothing else happens.
void Chrome::openGuide(unsigned step) {
  uint32_t kept = layout.focused;
  int before = layout.paneCount();
  uint32_t id = ensurePaneBeside(kPaneGuide, 300);
  if (!id) return;
  // A higher pane count means the Guide got a pane of its own. It is recorded with -1, so
  // restoreAfterGuide closes it, and the focus goes back to the pane that had it.
  if (layout.paneCount() > before) {
    rememberGuideSwap(int32_t(id), -1);
    layout.focus(kept);
    layoutChanged(true);
  }
  if (auto* guide = dynamic_cast<GuideView*>(paneView(id))) guide->startAt(step);
  if (compact) compactPane = id;
  relayout = redraw = 1;
}

// Records what a pane showed before the Guide, with -1 for a pane that was added for it. A pane
// has one record at most; a second call overwrites the kind.
void Chrome::rememberGuideSwap(int32_t paneId, int32_t previousKind) {
  guideSwaps.allocator = allocator;
  for (GuideSwap& g : guideSwaps)
    if (g.paneId == paneId) {
      g.previousKind = previousKind;
      return;
    }
  guideSwaps.push({paneId, previousKind});
}

// Undoes openGuide or a swap for one pane. It does nothing if the pane is gone or shows something
// else by now.
void Chrome::restoreAfterGuide(int32_t paneId) {
  const LayoutPane* p = layout.findPane(uint32_t(paneId));
  if (!p || p->kind != kPaneGuide) return;
  int found = -1;
  for (uint32_t i = 0; i < guideSwaps.count; ++i)
    if (guideSwaps[i].paneId == paneId) found = int(i);
  // Nothing is known about what was there before, so the pane gets a default instead of being
  // closed.
  if (found < 0) {
    layout.setKind(uint32_t(paneId), touch ? kPaneHelp : kPaneFiles);
  } else {
    int32_t previous = guideSwaps[uint32_t(found)].previousKind;
    // Closes the gap and keeps the order of the rest: with 3 records and found 1, one record moves
    // down. The previous kind is read first, because the move overwrites it.
    std::memmove(&guideSwaps[uint32_t(found)], &guideSwaps[uint32_t(found) + 1],
                 sizeof(GuideSwap) * (guideSwaps.count - uint32_t(found) - 1));
    --guideSwaps.count;
    if (previous != -1) {
      // A recorded kind outside 0 to 16 falls back to 0.
      layout.setKind(uint32_t(paneId), previous < 0 || previous > 16 ? 0 : unsigned(previous));
    } else if (!layout.close(uint32_t(paneId))) {
      // The layout refused to close the pane, so it stays and shows Files in place of the Guide.
      layout.setKind(uint32_t(paneId), kPaneFiles);
    } else if (compact && compactPane == uint32_t(paneId)) {
      // The compact layout was showing the pane that has just closed, so it moves on to the one
      // the layout focused.
      compactPane = layout.focused;
    }
  }
  layoutChanged(true);
}

// Without a painter the title comes back whole, as the element's name and hintKey use it; with
// one, a long project name is shortened to fit the card.
std::string Chrome::hintTitle(const Painter* painter) const {
  switch (hintStage) {
    case 1: return chromeText("This is your game");
    case 2: return chromeText("Made with a newer Kelto");
    case 3: return chromeText("Twice as fast");
    case 5: return chromeText("Settings couldn\xe2\x80\x99t be read");
    case 4: {
      char out[192];
      const std::string whole = withoutKelto(convertedName);
      const char* pattern = convertedKind == 2 ? "Now a folder: {name}" : "Now a .kelto file: {name}";
      chromeFormat(out, sizeof out, pattern, "name", whole.c_str());
      if (!painter) return out;
      // Keep the card's title to two lines by taking characters out of the middle of the name.
      const FontSpec font = uiFont(1, touch);
      // The card's width less 40 points for the text. The first part must match the width in
      // layoutHint and placeHintInPane: a window 320 wide gives a card of 296 and text of 256.
      const float w = std::min(width - 24, 340.0f) - 40;
      auto fits = [&] {
        // Room for three lines is enough to see that two don't suffice. The width test after it
        // catches a line that is still too wide after wrapping.
        uint32_t starts[3], lengths[3];
        unsigned lines = wrapLines(*painter, font, out, w, starts, lengths, 3);
        if (lines > 2) return false;
        for (unsigned i = 0; i < lines; ++i)
          if (painter->measureText(font, out + starts[i], lengths[i]).width > w) return false;
        return true;
      };
      const std::vector<size_t> at = characterStarts(whole);
      // Each round keeps one character less, split between head and tail. "abcdefgh" starts with n
      // 8, so head 4 and tail 3 give "abcd…fgh"; next comes "abc…fgh". It stops at one character
      // and the ellipsis at the latest. Cutting at character starts keeps UTF-8 sequences whole.
      for (size_t n = at.size() - 1; n > 1 && !fits(); --n) {
        size_t head = n / 2, tail = n - 1 - head;
        std::string name = whole.substr(0, at[head]) + "\xe2\x80\xa6" + whole.substr(at[at.size() - 1 - tail]);
        chromeFormat(out, sizeof out, pattern, "name", name.c_str());
      }
      return out;
    }
    default: return "";
  }
}

// In stage 1 the text still holds {run}; layoutHint puts the command's label there for the
// element's text, while the card is given the placeholder.
std::string Chrome::hintMessage() const {
  char out[512];
  switch (hintStage) {
    case 1:
      return chromeText("Press {run}, then walk with the arrow keys or your finger. Change SPEED and run it again.");
    case 2: {
      const char* needed = session ? klu_game_needed_version(capi::handle(session)) : "";
      L10nArg args[3] = {{"name", false, projectName, 0}, {"version", false, needed ? needed : "", 0},
                         {"this", false, kProgramVersion, 0}};
      l10n_format(out, sizeof out,
                  chromeText("\xe2\x80\x9c{name}\xe2\x80\x9d was made with Kelto {version}, and this is Kelto {this}. "
                             "It opens and runs, but what\xe2\x80\x99s new in {version} may not show or work until you "
                             "update."),
                  args, 3);
      return out;
    }
    case 3:
      return chromeText("You changed SPEED and the game changed with it. Next, the Guide: pick another hero with HERO, then more.");
    case 5:
      return chromeText("settings.keltoproj could not be read, so the project runs with the default settings. Kelto "
                        "keeps the file as it is.");
    case 4: {
      std::string ending;
      if (convertedKind == 2) {
        char e[256];
        chromeFormat(e, sizeof e, "Kelto writes your changes into its files as you work. {from} stays beside it, as it was.",
                     "from", convertedFrom);
        ending = e;
      } else {
        ending = chromeText("The folder stays beside it, as it was.");
      }
      std::string made = withoutKelto(convertedName), from = withoutKelto(convertedFrom);
      // The same name on both sides means the result got the name one would expect, so only the
      // ending is shown.
      if (made == from) return ending;
      // The name that was in use already. Converting the folder "Pong" into "Pong 2.kelto" gives
      // "Pong.kelto was already there, so this one is Pong 2.kelto."
      std::string taken = convertedKind == 2 ? from : from + ".kelto";
      L10nArg args[2] = {{"taken", false, taken.c_str(), 0}, {"made", false, convertedName, 0}};
      l10n_format(out, sizeof out, chromeText("{taken} was already there, so this one is {made}."), args, 2);
      return std::string(out) + " " + ending;
    }
    default: return "";
  }
}

// A null label means the card has no second button. layoutHint and drawHint both ask here, so the
// element and the drawn button agree.
const char* Chrome::hintActionLabel(const char** id) const {
  switch (hintStage) {
    case 2:
      *id = "chrome.hint.update";
      return chromeText("Update Kelto");
    case 3:
      *id = "chrome.hint.guide";
      return chromeText("Open Guide");
    case 4:
      *id = "chrome.hint.show";
      return commandMenuLabel(unsigned(commandIndex("file.show-in-finder")), unsigned(platform));
    default:
      *id = nullptr;
      return nullptr;
  }
}

// Takes counts, scroll position and content height instead of the elements themselves, which keeps
// it cheap enough for draw to call while a card is open.
uint64_t Chrome::paneContentHash() const {
  uint64_t h = kFnv1aOffsetBasis;
  for (const PaneRecord& r : panes) {
    if (!r.laidOut || !r.view) continue;
    h = hashValue(h, r.paneId);
    h = hashValue(h, r.view->elements.count());
    h = hashValue(h, r.view->scrollY);
    h = hashValue(h, r.view->contentHeight);
  }
  return h;
}

// Counts the elements in open panes that a card at this place would cover, for comparing places in
// layoutHint.
unsigned Chrome::coveredCount(const float* card) const {
  float area = (card[2] - card[0]) * (card[3] - card[1]);
  unsigned n = 0;
  for (const PaneRecord& r : panes) {
    if (!r.laidOut || r.folded || !r.view) continue;
    const float* b = r.contentRect;
    for (const Element& e : r.view->elements) {
      // Elements without flags don't count, nor do those at least as large as the card, such as a
      // big text area, which would weigh against nearly every place.
      if (e.flags == 0 || e.rect.width() * e.rect.height() >= area) continue;
      // Scrolling elements are stored in content coordinates: a top of 500 with scrollY 480 lies
      // 20 points below the pane's upper edge.
      float dy = e.scrolls ? -r.view->scrollY : 0;
      float q[4] = {b[0] + e.rect.left, std::max(b[1], b[1] + e.rect.top + dy), std::min(b[2], b[0] + e.rect.right),
                    std::min(b[3], b[1] + e.rect.bottom + dy)};
      if (overlaps(q, card)) ++n;
    }
  }
  return n;
}

// Gives the card room at the bottom of the compact pane by shortening the pane's content. It has
// to run before layoutHint, which takes over hintRect when hintInPane is set.
void Chrome::placeHintInPane(Painter& p) {
  if (!hintStage) return;
  int i = paneIndex(compactPane);
  if (i < 0) return;
  PaneRecord& r = panes[uint32_t(i)];
  float w = std::min(width - 24, 340.0f);
  float h = p.tipCardHeight(w, hintTitle(&p).c_str(), hintMessage().c_str());
  float y = r.contentRect[3] - 16 - h;
  // The pane must keep 120 points; otherwise the card is left for layoutHint to place over the
  // content. With content from 100 to 600 and a card of 140, y is 444 and 336 points remain, so it
  // fits and the content then ends at 436.
  if (y - 8 - r.contentRect[1] < 120) return;
  float x = std::max(12.0f, r.contentRect[2] - 16 - w);
  hintRect[0] = x;
  hintRect[1] = y;
  hintRect[2] = x + w;
  hintRect[3] = y + h;
  r.contentRect[3] = y - 8;
  hintInPane = 1;
}

// Chooses the card's place, then adds its elements. A place from placeHintInPane is kept, stage 2
// goes to the bottom right, and other stages try below a toolbar button before weighing several
// candidates.
void Chrome::layoutHint(Painter& p) {
  std::string title = hintTitle(&p), message = hintMessage();
  float w = std::min(width - 24, 340.0f);
  float h = p.tipCardHeight(w, title.c_str(), message.c_str());
  float x = 0, y = 0;
  auto crossesHeader = [&](const float* c) {
    for (const PaneRecord& r : panes)
      if (r.laidOut && overlaps(c, r.headerRect)) return true;
    return false;
  };
  if (hintInPane) {
    x = hintRect[0];
    y = hintRect[1];
  } else if (hintStage == 2) {
    x = std::max(12.0f, width - 16 - w);
    y = height - 16 - h;
  } else {
    // Used when the toolbar has no element with command 8; otherwise the card hangs 10 points
    // below that element, with right edges aligned.
    float anchorRight = width - 12, anchorBottom = topBarHeight + 8;
    for (const Element& e : elements)
      if (e.command == 8 && e.group == kLayerToolbar) {
        anchorRight = e.rect.right;
        anchorBottom = e.rect.bottom + 10;
      }
    float first[2] = {std::max(12.0f, anchorRight - w), anchorBottom};
    float c0[4] = {first[0], first[1], first[0] + w, first[1] + h};
    // The place by the toolbar wins outright only if it covers nothing. If not, it competes again
    // below as the third candidate.
    if (!crossesHeader(c0) && coveredCount(c0) == 0) {
      x = first[0];
      y = first[1];
    } else {
      float candidates[2 + 1 + 2 * kLayoutMaxPanes][2];
      unsigned n = 0;
      // The order matters: on a tie the earlier candidate stays, so the window's bottom corners
      // come before the places inside panes.
      candidates[n][0] = std::max(12.0f, width - 16 - w);
      candidates[n++][1] = height - 16 - h;
      candidates[n][0] = 16;
      candidates[n++][1] = height - 16 - h;
      candidates[n][0] = first[0];
      candidates[n++][1] = first[1];
      for (const PaneRecord& r : panes) {
        const float* b = r.contentRect;
        // A pane is offered only if the card fits with 16 points on all sides. Two places are
        // added per pane, and the last test stops before n would pass 35.
        if (!r.laidOut || r.folded || b[2] - b[0] < w + 32 || b[3] - b[1] < h + 32 || n + 2 > 35) continue;
        candidates[n][0] = b[2] - 16 - w;
        candidates[n++][1] = b[3] - 16 - h;
        candidates[n][0] = b[2] - 16 - w;
        candidates[n++][1] = b[1] + 16;
      }
      bool chosen = false;
      // Starts at the largest value, so the first candidate clear of the headers is taken whatever
      // it covers. A count of 0 can't be beaten and ends the loop.
      unsigned best = ~0u;
      for (unsigned k = 0; k < n && best != 0; ++k) {
        float c[4] = {candidates[k][0], candidates[k][1], candidates[k][0] + w, candidates[k][1] + h};
        if (crossesHeader(c)) continue;
        unsigned covered = coveredCount(c);
        if (covered < best) {
          best = covered;
          x = c[0];
          y = c[1];
          chosen = true;
        }
      }
      // Each candidate crossed a header, so the bottom right is used all the same; the card has to
      // go somewhere.
      if (!chosen) {
        x = std::max(12.0f, width - 16 - w);
        y = height - 16 - h;
      }
    }
  }
  hintRect[0] = x;
  hintRect[1] = y;
  hintRect[2] = x + w;
  hintRect[3] = y + h;
  hintPaneHash = paneContentHash();
  // The card's buttons come from laying it out on a scratch list.
  CommandBuffer scratch;
  scratch.init(allocator);
  Painter q(&scratch, theme, measure, touch);
  const char* actionId = nullptr;
  const char* actionLabel = hintActionLabel(&actionId);
  Rect gotIt, action;
  // Title, message, width and the stage 3 arguments are the same as in drawHint. They must stay
  // so, or the button elements no longer lie on the drawn buttons.
  q.tipCard(x, y, w, title.c_str(), message.c_str(), ElementState{}, &gotIt, actionLabel, ElementState{}, &action,
            hintStage == 3, hintStage == 3 ? 27 : 0);
  std::string spoken = message;
  const char* runLabel = commandLabel(unsigned(commandIndex("run.run")));
  for (size_t at; (at = spoken.find("{run}")) != std::string::npos;) spoken.replace(at, 5, runLabel);
  // The element gets the whole title, not the one shortened for the card, so a long project name
  // isn't cut when read out.
  int card = addElement(-1, kLayerHint, kRoleDialog, 34, 0, "chrome.hint", hintTitle().c_str(), hintRect, 0, 0);
  elements.setText(card, spoken.c_str());
  if (actionLabel) {
    float r[4] = {action.left, action.top, action.right, action.bottom};
    addElement(card, kLayerHint, kRoleButton, 37, 0, actionId, actionLabel, r, 0, 1);
  }
  float g[4] = {gotIt.left, gotIt.top, gotIt.right, gotIt.bottom};
  addElement(card, kLayerHint, kRoleButton, 33, 0, "chrome.hint.got-it", chromeText("Got It"), g, 0, 1);
  scratch.release();
}

// Elements 33 and 37 come from layoutHint and supply the buttons' current state. Either may be
// missing, and then a plain state is drawn.
void Chrome::drawHint(CommandBuffer* list) {
  Painter p(list, theme, measure, touch);
  const char* actionId = nullptr;
  const char* actionLabel = hintActionLabel(&actionId);
  const Element* gotIt = findElement(33, 0);
  const Element* action = findElement(37, 0);
  Rect a, b;
  p.tipCard(hintRect[0], hintRect[1], hintRect[2] - hintRect[0], hintTitle(&p).c_str(), hintMessage().c_str(),
            gotIt ? elementState(*gotIt) : ElementState{}, &a, actionLabel,
            action ? elementState(*action) : ElementState{}, &b, hintStage == 3, hintStage == 3 ? 27 : 0);
}

uint64_t Chrome::hintKey() const {
  uint64_t h = hashValue(kFnv1aOffsetBasis, hintStage);
  h = hashValue(h, hintRect);
  h = hashValue(h, stateKey(kLayerHint));
  // The text is part of the key because the message can change while stage and rect stay the same,
  // for example after a second conversion.
  std::string m = hintMessage() + hintTitle();
  return fnv1a64(std::string_view(m.c_str(), m.size() + 1), h);
}

}  // namespace klu
