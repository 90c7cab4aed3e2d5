/*
 * Lays out the work of each AI app as one scrolling column and turns presses into text commands
 * for the host. layout walks the app records from top to bottom and fills two lists: items, which
 * draw replays in order, and elements, which carry ids, labels and press actions. A button item
 * refers to its element by index, so the two lists are cleared and rebuilt together, and layout
 * has to run before draw. Waiting proposals are also remembered from one layout to the next, to
 * hold the scroll position steady and to bring new ones into view. onAction unpacks the pressed
 * element's tag and appends to actions.
 */
#include "ui/mcp/assistant_view.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "project/session/clock.h"
#include "support/fnv1a.h"
#include "support/l10n/l10n.h"
#include "ui/mcp/app_names.h"
#include "ui/mcp/sheet_texts.h"
#include "ui/paint/painter.h"
#include "ui/paint/text_wrapping.h"
#include "ui/theme/theme_colours.h"
#include "ui/theme/ui_fonts.h"
#include "ui/view/frame_record.h"

namespace klu {
namespace {

// Only the latest activity lines are laid out.
constexpr size_t kShownSteps = 40;

using mcp::formatted;
using mcp::tr;

// Borrows the string's characters, so the string must last until formatting is done. A temporary
// made inside the call to formatted does, since it lives to the end of that full expression.
L10nArg textArg(const char* name, const std::string& text) { return {name, false, text.c_str(), 0}; }
L10nArg numberArg(const char* name, uint32_t n) { return {name, true, "", int64_t(n)}; }

// The pattern must hold exactly one %u. The longest in use, "assistant.proposal." with a ten-digit
// number, takes 29 characters of the 48.
std::string elementIdText(const char* pattern, uint32_t n) {
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, pattern, n);
  return buffer;
}

}  // namespace

// Hours and minutes on a 24-hour clock, seconds cut off. Deterministic runs use UTC so the text
// doesn't depend on the machine's time zone: 3660 gives "01:01" there.
std::string assistantClock(double seconds) {
  std::time_t t = std::time_t(seconds);
  std::tm parts{};
  if (isDeterministic())
    gmtime_r(&t, &parts);
  else
    localtime_r(&t, &parts);
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%02d:%02d", parts.tm_hour, parts.tm_min);
  return buffer;
}

const char* AssistantView::title() { return tr("Assistant"); }

// A role is either kStrong or a number handed straight to uiFont, so kStrong must differ from
// every font number used as a role.
static FontSpec fontOf(int role, bool touch) { return role == AssistantView::kStrong ? uiStrongFont(touch) : uiFont(unsigned(role), touch); }

// The painter gets no command list here because it only measures. The other layout helpers do the
// same.
float AssistantView::lineLine(int role) const {
  return mcp::lineBox(Painter(nullptr, theme, measure, touch), fontOf(role, touch)).height;
}

// Items store baselines, so code that knows only the top of a line adds this to it.
float AssistantView::ascentOf(int role) const {
  return mcp::lineBox(Painter(nullptr, theme, measure, touch), fontOf(role, touch)).ascent;
}

// Kinds 0 to 2 are offsets from kText, so the theme entries following kText must keep their order.
// Kind 3 is the assistant's own colour and comes from outside the theme table.
uint32_t AssistantView::colourOf(int kind) const {
  if (kind == 3) return dark ? kAssistantDark : kAssistantLight;
  return theme[kText + unsigned(kind)];
}

// Pushed before the card's contents so that it is painted beneath them. Its bottom isn't known
// yet; the caller sets y1 later through the returned index, which stays valid when items grows and
// moves.
size_t AssistantView::addCard(float top, float right, int colour) {
  Item card;
  card.kind = Item::kCard;
  card.colour = colour;
  card.x0 = 12, card.y0 = top, card.x1 = right;
  items.push_back(card);
  return items.size() - 1;
}

// The time at the card's right edge inside and the room it leaves for the header.
float AssistantView::addCardTime(float inner, float top, double seconds, std::string* text) {
  Painter p(nullptr, theme, measure, touch);
  *text = assistantClock(seconds);
  float width = std::ceil(p.measureString(uiFont(5, touch), text->c_str()).width);
  addText(5, 1, inner - width, top + ascentOf(kStrong), 0, *text);
  // With inner at 300 and a time 30 wide, the time starts at 270 and the header has to end by 262.
  return inner - width - 8;
}

// The y given is the baseline, not the top. A right of 0 means no limit; a positive one makes draw
// fit the text to that edge.
void AssistantView::addText(int role, int colour, float x, float baseline, float right, const std::string& text) {
  Item item;
  item.kind = Item::kText;
  item.role = role;
  item.colour = colour;
  item.x0 = x;
  item.y0 = baseline;
  item.x1 = right;
  item.text = text;
  items.push_back(std::move(item));
}

// Adds one text item per wrapped line and returns the height they take, so callers can advance by
// the result. Empty text adds nothing and returns 0.
float AssistantView::addWrappedText(float x0, float x1, float y, int role, int colour, const std::string& text,
                                    unsigned maxLines) {
  if (text.empty()) return 0;
  Painter p(nullptr, theme, measure, touch);
  FontSpec font = fontOf(role, touch);
  std::vector<uint32_t> starts(maxLines), lengths(maxLines);
  // Fills byte offsets and lengths into the text for at most maxLines lines, which is why both
  // arrays are sized by maxLines.
  unsigned lines = wrapLines(p, font, text.c_str(), x1 - x0, starts.data(), lengths.data(), maxLines);
  const float height = lineLine(role), ascent = ascentOf(role);
  for (unsigned k = 0; k < lines; ++k)
    addText(role, colour, x0, y + float(k) * height + ascent, 0, text.substr(starts[k], lengths[k]));
  return float(lines) * height;
}

// Action 0 makes an element that can't be pressed and only describes an area. Other actions are
// the command numbers onAction understands, with the tag saying what they apply to.
int AssistantView::addElement(int parent, int kind, const std::string& id, const std::string& label, Rect r, int action,
                              int tag) {
  int e = elements.add(parent, kind, id.c_str(), label.c_str(), r.left, r.top, r.right, r.bottom,
                       action != 0 ? kActionPress : 0);
  elements[uint32_t(e)].group = 1;
  elements[uint32_t(e)].command = action;
  elements[uint32_t(e)].tag = tag;
  return e;
}

// Grows leftward from the right edge and returns its width, so the caller can place what stands
// beside it. The visible word is painted, while the longer label, which names the target, goes to
// the element.
float AssistantView::addButton(float right, float y, int style, const char* visible, const std::string& label,
                               int parent, const std::string& id, int action, int tag) {
  Painter p(nullptr, theme, measure, touch);
  float width = std::ceil(p.buttonWidth(style, visible, false, true));
  int e = addElement(parent, kRoleButton, id, label, {right - width, y, right, y + uiMetrics(touch)[0]}, action, tag);
  Item item;
  item.kind = Item::kButton;
  item.element = e;
  item.style = style;
  item.text = visible;
  items.push_back(std::move(item));
  return width;
}

void AssistantView::layout() {
  items.clear();
  elements.clear();
  // In a pane narrower than 144 the right edge stays at 132, leaving 120 of content. layoutApp,
  // layoutProposal and layoutChange repeat this expression, and all four must agree for the edges
  // to line up.
  const float R = std::max(width - 12, 132.0f);
  float y = 12;
  if (apps.empty()) {
    const char* heading = tr("No AI app is working in this project.");
    float h1 = addWrappedText(12, R, 12, 4, 0, heading);
    addElement(-1, kRoleGroup, "assistant.empty", heading, {12, 12, R, 12 + h1}, 0, 0);
    float h2 = addWrappedText(12, R, 12 + h1 + 4, 5, 1,
                              tr("Connect one in Settings \xE2\x80\xBA AI: what it reads, runs and changes shows here, "
                                 "and you can take back each change."));
    contentHeight = 12 + h1 + 4 + h2 + 12;
    // With no apps left the remembered cards are dropped, so a proposal that arrives later counts
    // as new and is scrolled to.
    shownProposals.clear();
    lastCards_.clear();
    return;
  }
  std::vector<Card> cards;
  for (size_t i = 0; i < apps.size(); ++i) layoutApp(i, y, cards);
  contentHeight = y;
  // A card the person sees stays where it is when lines come in above it, so Accept stays under the pointer.
  for (const Card& card : cards) {
    auto before = std::find_if(lastCards_.begin(), lastCards_.end(), [&](const Card& c) { return c.key == card.key; });
    // Only a card that was at least partly in view before this layout can hold the scroll
    // position. New cards and those off screen are passed over.
    if (before == lastCards_.end() || before->bottom <= scrollY || before->top >= scrollY + height) continue;
    // In a pane taller than its lines the lines scroll off the top rather than move the card down, and the
    // extent keeps room for that scroll while the card shows.
    const float target = scrollY + card.top - before->top;
    contentHeight = std::max(contentHeight, target + height);
    scrollTo(target);
    // The first visible card decides; a second one could ask for a different position.
    break;
  }
  // Stored in content coordinates, so the scrolling below doesn't make them wrong for the next
  // layout.
  lastCards_ = cards;
  for (const Card& card : cards) {
    // A proposal is scrolled into view only when it first appears. Later layouts leave the
    // person's own scrolling alone.
    if (std::find(shownProposals.begin(), shownProposals.end(), card.key) != shownProposals.end()) continue;
    // The smaller target wins, so a card too tall for the pane shows its top. In a pane 300 high,
    // a card from 400 to 500 scrolls to 208, but one from 100 to 500 scrolls to 92.
    if (card.bottom + 8 > scrollY + height)
      scrollTo(std::min(card.bottom + 8 - height, card.top - 8));
    else if (scrollY > card.top - 8)
      scrollTo(card.top - 8);
  }
  // Replaced rather than added to, so keys of answered proposals don't pile up.
  shownProposals.clear();
  for (const Card& card : cards) shownProposals.push_back(card.key);
}

// Stacks one app's header, activity lines, waiting proposals, rejections and changes, moving y
// past them for the next app. Only waiting proposals are added to cards.
void AssistantView::layoutApp(size_t index, float& y, std::vector<Card>& cards) {
  const AssistantApp& app = apps[index];
  Painter p(nullptr, theme, measure, touch);
  const float R = std::max(width - 12, 132.0f), B = uiMetrics(touch)[0];
  const std::string shortName = mcp::appShortName(app.clientId), display = mcp::appDisplayName(app.clientId);
  // The group is added first so its children can name it as parent. Its bottom is a placeholder
  // until the end of this method, when the height is known.
  int group = addElement(-1, kRoleGroup, elementIdText("assistant.%u", app.id), shortName, {12, y, R, y}, 0, 0);

  // The header row: the state at its right end.
  float N = R;
  // Whatever stands at the right end of the header pulls in the limit for the name by its own
  // width plus a gap of 8. Any other state shows nothing there and leaves the full width.
  if (app.state == "working") {
    std::string label = formatted("Stop {name}\xE2\x80\x99s Work", 160, {textArg("name", shortName)});
    float w = addButton(R, y, 2, tr("Stop"), label, group, elementIdText("assistant.%u.stop", app.id), 1, int(index));
    N = R - (w + 8);
  } else if (app.state == "stopped" || app.state == "gone") {
    const char* text = app.state == "stopped" ? tr("Stopped by you") : tr("Disconnected");
    float w = std::ceil(p.measureString(uiFont(5, touch), text).width);
    addText(5, 1, R - w, p.centredBaseline(uiFont(5, touch), y, y + B), 0, text);
    N = R - (w + 8);
  }
  Item dot;
  dot.kind = Item::kDot;
  dot.colour = app.state == "working" ? 3 : 2;
  dot.x0 = 12, dot.y0 = y + B / 2 - 3, dot.x1 = 18, dot.y1 = y + B / 2 + 3;
  items.push_back(dot);
  addText(kStrong, 0, 24, p.centredBaseline(uiStrongFont(touch), y, y + B), N, shortName);
  float E = 0;
  std::string heading = shortName;
  if (display != shortName) {
    heading += " \xC2\xB7 " + display;
    float X = 24 + std::ceil(p.measureString(uiStrongFont(touch), shortName.c_str()).width);
    std::string second = " \xC2\xB7 " + display;
    // The long name goes beside the short one if it fits before the limit. Otherwise it takes a
    // line of its own below, and E adds that line to the header's height.
    if (X + p.measureString(uiFont(5, touch), second.c_str()).width <= N) {
      addText(5, 1, X, p.centredBaseline(uiFont(5, touch), y, y + B), N, second);
    } else {
      addText(5, 1, 24, y + B + ascentOf(5), R, display);
      E = lineLine(5);
    }
  }
  addElement(group, kRoleGroup, "assistant.name", heading, {12, y, N, y + B + E}, 0, 0);
  y += B + E + 6;

  // With 45 steps this starts at step 5. Comparing first keeps the unsigned subtraction from
  // wrapping when there are fewer than 40.
  size_t first = app.steps.size() > kShownSteps ? app.steps.size() - kShownSteps : 0;
  for (size_t s = first; s < app.steps.size(); ++s) {
    const AssistantStep& step = app.steps[s];
    float H = lineLine(5);
    Item mark;
    mark.kind = Item::kDot;
    // Muted is tested first, so a refused call looks refused even if it also carries a journal
    // entry.
    mark.colour = step.muted ? 2 : step.marked ? 3 : 1;
    mark.x0 = 14, mark.y0 = y + H / 2 - 2, mark.x1 = 18, mark.y1 = y + H / 2 + 2;
    items.push_back(mark);
    float h = addWrappedText(24, R, y, 5, step.muted ? 2 : 1, step.text);
    addElement(group, kRoleGroup, "assistant.step", step.text, {12, y, R, y + h}, 0, 0);
    y += h + 3;
  }

  bool separated = false;
  // Draws the rule between the activity lines and what follows, once, and only when something does
  // follow. Each loop below calls it before adding its first entry.
  auto separate = [&] {
    if (separated) return;
    separated = true;
    y += 8;
    Item line;
    line.kind = Item::kSeparator;
    line.x0 = 12, line.y0 = y, line.x1 = R;
    items.push_back(line);
    y += 8;
  };
  // Runs from the last entry to the first. The test reads k before lowering it, so an empty list
  // ends at once. Accepted proposals match neither this loop nor the next and get no entry.
  for (size_t k = app.proposals.size(); k-- > 0;) {
    if (app.proposals[k].state != "waiting") continue;
    separate();
    y = layoutProposal(app, index, app.proposals[k], group, y, cards);
  }
  for (size_t k = app.proposals.size(); k-- > 0;) {
    const AssistantProposal& proposal = app.proposals[k];
    if (proposal.state != "rejected") continue;
    separate();
    std::string line = formatted("You rejected a change \xC2\xB7 {time}", 240, {textArg("time", assistantClock(proposal.time))});
    float h = addWrappedText(12, R, y, 5, 1, line);
    addElement(group, kRoleGroup, "assistant.rejected", line, {12, y, R, y + h}, 0, 0);
    y += h + 8;
  }
  for (size_t k = app.changes.size(); k-- > 0;) {
    separate();
    const AssistantChange& change = app.changes[k];
    // The person's own revert gets a plain line without a button; everything else becomes a card.
    if (change.personsRevert) {
      std::string line = formatted("You reverted change {number} \xC2\xB7 {time}", 240,
                                   {numberArg("number", change.takenBack), textArg("time", assistantClock(change.time))});
      float h = addWrappedText(12, R, y, 5, 1, line);
      addElement(group, kRoleGroup, "assistant.reverted", line, {12, y, R, y + h}, 0, 0);
      y += h + 8;
    } else {
      y = layoutChange(index, change, group, y);
    }
  }
  elements[uint32_t(group)].rect.bottom = y;
  y += 12;
}

// Lays out a waiting proposal as a card and returns the y below it, gap included. t runs down
// inside the card, and the card item and its group get their bottoms from it at the end.
float AssistantView::layoutProposal(const AssistantApp& app, size_t index, const AssistantProposal& proposal,
                                    int parent, float y, std::vector<Card>& cards) {
  Painter p(nullptr, theme, measure, touch);
  const float R = std::max(width - 12, 132.0f), I = R - 10, B = uiMetrics(touch)[0];
  size_t cardItem = addCard(y, R, 3);
  float t = y + 8;
  std::string time;
  float L = addCardTime(I, t, proposal.time, &time);
  const char* heading = tr("A change waiting for you");
  // The heading wraps beside the time, to at most four lines. The floor of 40 keeps a usable width
  // when the time leaves almost none.
  std::vector<std::string> lines = wrapAndFit(p, uiStrongFont(touch), heading, std::max(L - 22, 40.0f), 4);
  for (size_t k = 0; k < lines.size(); ++k)
    addText(kStrong, 0, 22, t + float(k) * lineLine(kStrong) + ascentOf(kStrong), L, lines[k]);
  t += float(lines.size()) * lineLine(kStrong) + 2;
  t += addWrappedText(22, I, t, 5, 1, proposal.summary) + 4;
  const char* note = proposal.stale ? tr("You changed one of its files since: it no longer applies as it is.")
                                    : tr("Nothing in your project changes until you accept it.");
  t += addWrappedText(22, I, t, 5, proposal.stale ? 1 : 2, note) + 6;
  std::string label = std::string(heading) + ", " + time + (proposal.summary.empty() ? "" : ", " + proposal.summary) + ", " + note;
  int group = addElement(parent, kRoleGroup, elementIdText("assistant.proposal.%u", proposal.number), label, {12, y, R, y}, 0, 0);
  // Packs the app's index above the low 16 bits, which hold the number: app 2 and proposal 5 give
  // 131077. onAction splits it the same way, so change both together.
  const int tag = int(index) * 65536 + int(proposal.number % 65536);
  const std::string base = elementIdText("assistant.proposal.%u", proposal.number);
  // A stale proposal offers no Accept, and Reject takes its place at the right edge.
  if (!proposal.stale) {
    float acceptWidth = std::ceil(p.buttonWidth(0, tr("Accept"), false, true));
    float rejectWidth = std::ceil(p.buttonWidth(1, tr("Reject"), false, true));
    addButton(I, t, 0, tr("Accept"), tr("Accept the change"), group, base + ".accept", 3, tag);
    float rejectRight = I - (acceptWidth + 8);
    // If both buttons don't fit side by side, Reject moves to a row below. Widths of 60 and 58
    // with the gap need 126, so in 110 of room they stack.
    if (acceptWidth + 8 + rejectWidth > I - 22) {
      t += B + 6;
      rejectRight = I;
    }
    addButton(rejectRight, t, 1, tr("Reject"), tr("Reject the change"), group, base + ".reject", 4, tag);
  } else {
    addButton(I, t, 1, tr("Reject"), tr("Reject the change"), group, base + ".reject", 4, tag);
  }
  t += B + 8;
  items[cardItem].y1 = t;
  elements[uint32_t(group)].rect.bottom = t;
  // The app id fills the upper half of the key, so proposals with the same number from two apps
  // stay distinct when layout compares cards.
  cards.push_back({(uint64_t(app.id) << 32) | proposal.number, y, t});
  return t + 8;
}

// Works like layoutProposal, but its card isn't recorded for scrolling. A nonzero takenBack means
// this change itself undid an earlier one, and the header names that earlier number.
float AssistantView::layoutChange(size_t index, const AssistantChange& change, int parent, float y) {
  Painter p(nullptr, theme, measure, touch);
  const float R = std::max(width - 12, 132.0f), I = R - 10, B = uiMetrics(touch)[0];
  size_t cardItem = addCard(y, R, 0);
  float t = y + 8;
  std::string header = change.takenBack != 0
                           ? formatted("Took back change {number}", 120, {numberArg("number", change.takenBack)})
                           : formatted("Change {number}", 120, {numberArg("number", change.number)});
  std::string time;
  float L = addCardTime(I, t, change.time, &time);
  addText(kStrong, change.reverted ? 1 : 0, 22, t + ascentOf(kStrong), L, header);
  if (change.reverted) {
    Item rule;
    rule.kind = Item::kRule;
    float w = std::ceil(p.measureString(uiStrongFont(touch), header.c_str()).width);
    // The header is cut to fit before L, so the line through it may not run past that point
    // either.
    rule.x0 = 22, rule.y0 = t + lineLine(kStrong) / 2, rule.x1 = 22 + std::min(w, L - 22);
    items.push_back(rule);
  }
  t += lineLine(kStrong) + 2;
  t += addWrappedText(22, I, t, 5, 1, change.description) + 6;
  std::string label = header + ", " + time + (change.description.empty() ? "" : ", " + change.description);
  const std::string base = elementIdText("assistant.change.%u", change.number);
  int group = addElement(parent, kRoleGroup, base, label, {12, y, R, y}, 0, 0);
  if (change.reverted) {
    t += addWrappedText(22, I, t, 5, 1, tr("Reverted")) + 8;
  } else {
    std::string revert = formatted("Revert \xE2\x80\x9C{title}\xE2\x80\x9D", 160, {textArg("title", header)});
    addButton(I, t, 1, tr("Revert"), revert, group, base + ".revert", 2, int(index) * 65536 + int(change.number % 65536));
    t += B + 8;
  }
  items[cardItem].y1 = t;
  elements[uint32_t(group)].rect.bottom = t;
  return t + 8;
}

// Repaints only when the layer's key differs from the last one; otherwise it returns before
// touching the items. Anything new that alters the picture has to reach this key.
void AssistantView::draw(double) {
  background = theme[kSurface];
  uint64_t key = fnv1a64(std::string_view(reinterpret_cast<const char*>(&width), sizeof width));
  key = fnv1a64(std::string_view(reinterpret_cast<const char*>(&height), sizeof height), key);
  // The touch flag starts at bit 8 so it can't be mistaken for the dark flag: both set give 257.
  const uint64_t facts[3] = {uint64_t(dark) | uint64_t(touch) << 8, items.size(), stateKey(1)};
  key = fnv1a64(std::string_view(reinterpret_cast<const char*>(facts), sizeof facts), key);
  bool changed = false;
  CommandBuffer* list = layer(1, key, kLayerFollowsScroll, nullptr, &changed);
  if (!changed) return;
  Painter p(list, theme, measure, touch);
  for (const Item& item : items) {
    switch (item.kind) {
      case Item::kText:
        // Follows addText's rule: a positive right edge fits the text to it, 0 draws it whole.
        if (item.x1 > 0)
          p.stringFitted(item.x0, item.y0, fontOf(item.role, touch), item.text.c_str(), item.x1, colourOf(item.colour));
        else
          list->text(item.x0, item.y0, fontOf(item.role, touch), 0, item.text.c_str(), colourOf(item.colour));
        break;
      case Item::kDot: list->rect(item.x0, item.y0, item.x1, item.y1, (item.x1 - item.x0) / 2, colourOf(item.colour)); break;
      case Item::kCard:
        list->rect(item.x0, item.y0, item.x1, item.y1, 8, theme[kRaised]);
        // Proposal cards carry colour 3 and get the assistant's colour as their outline; change
        // cards get the plain hairline.
        list->rectMarked(item.x0, item.y0, item.x1, item.y1, 8, item.colour == 3 ? colourOf(3) : theme[kHairline]);
        break;
      case Item::kButton: {
        if (item.element < 0 || uint32_t(item.element) >= elements.count()) break;
        const Element& e = elements[uint32_t(item.element)];
        // The rectangle and state come from the element, not the item, so what is painted matches
        // what can be pressed.
        p.button(e.rect.left, e.rect.top, e.rect.right, e.rect.bottom, item.style, item.text.c_str(), 0, elementState(e), true);
        break;
      }
      case Item::kRule: list->rect(item.x0, item.y0, item.x1, item.y0 + 1, 0, theme[kTextSecondary]); break;
      case Item::kSeparator: list->rect(item.x0, item.y0, item.x1, item.y0 + 1, 0, theme[kSeparator]); break;
    }
  }
}

bool AssistantView::onAction(const Element& element, int) {
  // Indexed by the command numbers that layout gives its buttons: 1 stop, 2 revert, 3 accept, 4
  // reject. 0 is the command of elements without an action and is turned away below.
  static const char* const kVerbs[] = {nullptr, "stop", "revert", "accept", "reject"};
  int action = element.command;
  if (action < 1 || action > 4) return false;
  // Stop carries the bare app index, while the other three carry it in the upper 16 bits.
  size_t index = action == 1 ? size_t(element.tag) : size_t(uint32_t(element.tag) >> 16);
  // The index dates from the last layout, so it is checked against the current apps before use.
  if (element.tag < 0 || index >= apps.size()) return false;
  char text[48];
  if (action == 1)
    std::snprintf(text, sizeof text, "stop:%u", apps[index].id);
  else
    std::snprintf(text, sizeof text, "%s:%u:%u", kVerbs[action], apps[index].id, uint32_t(element.tag) & 0xFFFF);
  // Queues the request as text and changes no record here. Accepting proposal 5 of the app with id
  // 7 gives "accept:7:5"; stopping that app gives "stop:7".
  actions.push_back(text);
  redraw = 1;
  return true;
}

}  // namespace klu
