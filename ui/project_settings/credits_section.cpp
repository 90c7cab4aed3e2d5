// The Credits card of the project settings page, in three groups (the packs
// the game reads, the files copied from packs with whether they changed,
// the mechanics), the person's own thanks typed in a field, and the
// CREDITS.txt page that shows the credits text exactly as a build carries it.
#include <cmath>

#include "project/assets/asset_registry.h"
#include "project/credits/credit_lines.h"
#include "project/credits/credits.h"
#include "project/packs/pack_registry.h"
#include "project/session/session.h"
#include "ui/paint/text_wrapping.h"
#include "ui/project_settings/page_measures.h"
#include "ui/project_settings/project_settings_view.h"
#include "ui/project_settings/settings_texts.h"

namespace klu {

namespace {

constexpr unsigned kMostParagraphLines = 8;
// Shares the editingField numbering with the General page, whose own text fields use 0 to 3, so
// this number must stay clear of those.
constexpr int kThanksField = 5;

// The running column of one credits layout.
struct CreditsColumn {
  ProjectSettingsView& view;
  PageMeasures m;
  // The pen of the layout: each method places its items at y and then moves y down by the height
  // it used, so the order of calls is the order on the page.
  float left, right, y;
  // Line steps for small, body and heading text are B, L and H. They start at 0 and are filled in
  // by layoutCreditsSection right after construction, because they are computed from m; a row laid
  // out before that would not move y down properly.
  float B, L, H, C;

  void paragraph(const std::string& text) {
    y = view.addParagraph(kPageNote, text, m.small.font, left, right, y, B, m.small.ag.ascent, kMostParagraphLines);
  }
  // Takes the English text and looks it up itself, unlike paragraph, whose callers pass text
  // already looked up.
  void heading(const char* text) {
    y += 6;
    view.addItem(kPageHeading, viewText(text), left, y + m.strong.ag.ascent, right);
    y += H;
  }
  // Lays a row out from the right: the badge takes its width first, and the name and detail must
  // end 8 before it. The `changed` flag only affects the badge, so rows without one just pass
  // false.
  void creditRow(const std::string& name, const std::string& detail, const std::string& second, const char* badge,
                 bool changed) {
    const Painter p = view.measurer();
    const float b = badge ? std::ceil(p.measureString(m.small.font, badge).width) + 16 : 0;
    const float baseline = y + m.body.ag.ascent;
    view.addItem(kPageLabel, name, left, baseline, right - b - 8);
    if (!detail.empty()) {
      const float w = std::ceil(p.measureString(m.body.font, name.c_str()).width);
      // The detail is dropped when its span would be 32 or less. With left 0, right 300 and a
      // badge of 60, a name 150 wide leaves 158 to 232 for the detail, while a name of 192 or more
      // leaves it out.
      if (right - b - 40 > left + w + 8) view.addItem(kPageNote, detail, left + w + 8, baseline, right - b - 8);
    }
    // The last argument picks the pill's look: 0 for a changed file, 1 for an unchanged one.
    if (badge) view.addItem(kPagePill, badge, right - b, y + 1, right, y + L - 1, 0, changed ? 0 : 1);
    y += L;
    // The second line takes height only when there is text for it, so rows without one stay a
    // single line high.
    if (!second.empty()) {
      view.addItem(kPageNote, second, left, y + m.small.ag.ascent, right);
      y += B;
    }
    y += 4;
  }
};

// "by {author} · {licence}", or "by {author}" without a licence label.
std::string byText(const std::string& author, const std::string& licence) {
  // Kept in a local because args holds only a pointer to its characters, which must live until
  // filledText has run. Both arguments are passed even when the pattern names just the author.
  const std::string label = licenceLabel(licence);
  const L10nArg args[] = {{"author", false, author.c_str(), 0}, {"licence", false, label.c_str(), 0}};
  return filledText(label.empty() ? "by {author}" : "by {author} \xC2\xB7 {licence}", args, 2, 256);
}

// The licence's label, with "credit required" where the licence asks for it.
std::string licenceText(const std::string& licence) {
  std::string text = licenceLabel(licence);
  if (licenceRequiresCredit(licence)) appendJoined(text, viewText("credit required"));
  return text;
}

std::string authorAndLicence(const std::string& author, const std::string& licence) {
  std::string line = author;
  if (!licence.empty()) appendJoined(line, licenceText(licence));
  return line;
}

// Falls back to the id so that a pack without a title still has a name in the row.
std::string packName(const CreditSource& source) { return source.title.empty() ? source.id : source.title; }

}  // namespace

// Adds the groups from top to bottom, then the thanks field and the preview button, and returns
// the y under the button with 8 to spare. Without a session only the mechanics, which come from
// the settings, can be listed.
float ProjectSettingsView::layoutCreditsSection(float left, float right, float top) {
  const Painter p = measurer();
  CreditsColumn c{*this, pageMeasures(p, touch), left, right, top, 0, 0, 0, 0};
  c.B = c.m.small.step(3);
  c.L = c.m.body.step(4);
  c.H = c.m.strong.step(6);
  // Set by whichever group adds a row; if it is still false after the last group, the note that
  // nothing was made by someone else is shown.
  bool listed = false;

  c.paragraph(settings.title.empty()
                  ? std::string(viewText("Everything in this game that someone else made. Kelto keeps this list as "
                                         "you work, and puts it in your game when you export it."))
                  : filledText("Everything in {title} that someone else made. Kelto keeps this list as you work, and "
                               "puts it in your game when you export it.",
                               "title", settings.title));
  if (session) {
    // A group's heading is added together with its first row, so a group whose entries are all
    // skipped leaves no heading behind.
    bool first = true;
    for (const CreditLine& line : projectCreditLines(*session)) {
      if (!line.linked) continue;
      if (first) c.heading("Packs your game reads");
      first = false;
      // A line without an author gets no detail at all, so its licence is not shown either.
      c.creditRow(line.title, line.author.empty() ? std::string() : byText(line.author, line.licence), "", nullptr,
                  false);
      listed = true;
    }
    const Credits credits = Credits::load(*session);
    game::AssetRegistry& assets = *session->assets();
    // Refreshed before the lookups by id below, which decide whether an entry is still listed.
    assets.refresh();
    first = true;
    for (const CreditEntry& entry : credits.entries) {
      const game::AssetEntry* asset = assets.findById(entry.assetId);
      const std::vector<uint8_t>* bytes = asset ? session->fileBytes(asset->name) : nullptr;
      // An entry is skipped when its asset or the file's bytes cannot be found, or when it names
      // no source. The last test also guarantees that `contains` has a first element in the else
      // branch below.
      if (!bytes || (!entry.hasFrom && entry.contains.empty())) continue;
      if (first) c.heading("Files you copied from packs");
      first = false;
      std::string detail, second;
      // Stays true for a drawing that merely holds a frame from a pack; only a file copied as a
      // whole is compared, through isEdited on its present bytes.
      bool changed = true;
      if (entry.hasFrom) {
        const std::string pack = packName(entry.from);
        if (entry.from.hasFrame) {
          const L10nArg args[] = {{"pack", false, pack.c_str(), 0},
                                  {"width", true, "", entry.from.frame[2]},
                                  {"height", true, "", entry.from.frame[3]}};
          detail = filledText("from {pack} \xC2\xB7 a {width} \xC3\x97 {height} frame", args, 3, 256);
        } else {
          detail = filledText("from {pack}", "pack", pack, 256);
        }
        second = authorAndLicence(entry.author, entry.licence);
        changed = entry.isEdited(bytes);
      } else {
        // The row names the first piece, and the author and licence on its second line belong to
        // that same piece.
        const CreditSource& piece = entry.contains.front();
        detail = filledText("your drawing, with a frame from {pack}", "pack", packName(piece), 256);
        second = authorAndLicence(piece.author, piece.licence);
      }
      const std::string name = asset->name;
      c.creditRow(name, detail, second, viewText(changed ? "Changed" : "Unchanged"), changed);
      listed = true;
    }
  }
  if (!settings.mechanics.empty()) {
    c.heading("Mechanics");
    for (const MechanicEntry& entry : settings.mechanics) {
      if (const mechanics::Mechanic* m = packs::findMechanic(entry.id)) {
        c.creditRow(m->title + " " + m->version, m->author.empty() ? std::string() : byText(m->author, m->licence), "",
                    nullptr, false);
      } else {
        // A mechanic that findMechanic does not know is still listed, under its bare id.
        c.creditRow(entry.id, "", "", nullptr, false);
      }
    }
    listed = true;
  }
  if (!listed) {
    c.y += 4;
    c.paragraph(viewText("Nothing in this project was made by someone else yet."));
  }

  c.y += 8;
  const char* thanks = viewText("Also thanks");
  const float w = std::ceil(p.measureString(uiFont(4, touch), thanks).width);
  addItem(kPageLabel, thanks, left, p.centredBaseline(c.m.body.font, c.y, c.y + c.m.field), left + w + 12);
  // The field shows the saved thanks; without a session it is empty and disabled.
  const std::string thanksText = session ? Credits::load(*session).thanks : std::string();
  const unsigned field =
      addControl(kRoleTextField, kActCreditsThanks, kThanksField, "settings.credits.thanks", thanks, left + w + 12, c.y,
                 right, c.y + c.m.field, kActionPress | kActionFocus, session ? 0u : uint32_t(kElementDisabled));
  // This value text is what drawCreditsElement paints and what creditsAction hands to the text
  // input as its starting text.
  elements.setText(int(field), thanksText.c_str());
  c.y += c.m.field + 8;
  c.paragraph(viewText("Your own files aren't listed: they're yours."));
  c.y += 4;
  const char* preview = viewText("Preview CREDITS.txt");
  const float bw = std::ceil(p.buttonWidth(1, preview, false, false));
  addControl(kRoleButton, kActCreditsPreview, 0, "settings.credits.preview", preview, left, c.y, left + bw,
             c.y + c.m.row, kActionPress, 0);
  return c.y + c.m.row + 8;
}

// Lays out the credits text one item per line inside a box, or a single note and no box when there
// is no text to show.
float ProjectSettingsView::layoutCreditsPage(float left, float right, float top) {
  const Painter p = measurer();
  const PageMeasures m = pageMeasures(p, touch);
  const float B = m.small.step(3), C = m.code.step(4);
  float y = addParagraph(kPageNote,
                         viewText("What your exported game carries beside it, and at the end of its licenses.txt. "
                                  "In English, as the notices are."),
                         m.small.font, left, right, top, B, m.small.ag.ascent, kMostParagraphLines);
  y += 10;
  const std::string text = session ? projectCreditsText(*session) : std::string();
  if (text.empty()) {
    addItem(kPageNote, viewText("Nothing in this project was made by someone else yet."), left, y + m.small.ag.ascent);
    return y + B;
  }
  // Added with no height, ahead of its lines, because its bottom is known only after the last of
  // them. The index is kept rather than a pointer, since adding items can move the vector's
  // storage.
  const size_t box = addItem(kPageBadge, "", left, y, right, y, 0, 4);
  y += 10;
  const std::string all = "Credits\n\n" + text;
  size_t start = 0;
  // Splits at each line feed and keeps empty lines: "Credits\n\nA\n" gives "Credits", "", "A" and
  // a last "". The break comes after the item is added, so the text behind the last line feed is
  // shown too.
  while (true) {
    const size_t end = all.find('\n', start);
    const std::string line = all.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // The test asks whether the line begins with two spaces; such indented lines get 1 as their
    // last argument, others 0.
    addItem(kPageTinted, line, left + 12, y + m.code.ag.ascent, right - 12, 0, 0, line.rfind("  ", 0) == 0 ? 1 : 0);
    y += C;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  y += 6;
  items[box].y1 = y;
  return y + 12;
}

// Returns true when the press was handled here. A press on the thanks field without a session
// returns false and starts no input.
bool ProjectSettingsView::creditsAction(const Element& e) {
  if (e.command == kActCreditsPreview) {
    showPage(CreditsFile, "");
    return true;
  }
  if (e.command != kActCreditsThanks || !session) return false;
  editingField = kThanksField;
  // The element's rectangle is in page coordinates, so the scroll offset has to be applied before
  // the input is placed over it.
  const Rect r = elements.screenRect(e, scrollY);
  beginTextInput(&r, elements.text(e.valueText), viewText("Also thanks"), 0, true);
  onInsetsChanged(nullptr, 0);
  return true;
}

void ProjectSettingsView::drawCreditsElement(Painter& p, const Element& e) {
  const ElementState state = elementState(e);
  const Rect& r = e.rect;
  if (e.command == kActCreditsPreview) {
    p.button(r.left, r.top, r.right, r.bottom, 1, viewText("Preview CREDITS.txt"), 0, state, false);
  } else if (e.command == kActCreditsThanks) {
    const bool editing = editingField == kThanksField;
    ElementState shown = state;
    if (editing) shown.selected = 1;
    // While the field is being edited both the value and the placeholder are left blank, so
    // neither is painted where the text input is working.
    p.textField(r.left, r.top, r.right, editing ? "" : elements.text(e.valueText),
                editing ? "" : viewText("Thank someone in your own words"), nullptr, shown);
  }
}

}  // namespace klu
