// The Art section of the project settings page: the style, palette and seed
// the project's pictures were made with, how many are still as the style
// made them, which the person drew over, which came from another style and
// which are gone, and "Change Style…", which opens the change-style sheet.
#include <algorithm>
#include <cmath>

#include "project/art/art_settings.h"
#include "project/session/session.h"
#include "project/settings/palettes.h"
#include "support/text/text_join.h"
#include "ui/paint/text_wrapping.h"
#include "ui/project_settings/page_measures.h"
#include "ui/project_settings/project_settings_view.h"
#include "ui/project_settings/settings_texts.h"

namespace klu {

namespace {

constexpr unsigned kMostSummaryLines = 6;
// The note reuses the range arrays sized for the summary, so this must not exceed
// kMostSummaryLines.
constexpr unsigned kMostNoteLines = 4;

std::string countedText(const char* english, int64_t count) {
  const L10nArg arg{"count", true, "", count};
  return filledText(english, &arg, 1, 1024);
}

// The pieces of the "Pictures" row, joined with " · ".
std::string pictureSummary(const game::Session& session, const art::ArtSettings& art) {
  std::vector<std::string> missing, edited;
  int64_t still = 0;
  // Each made file is missing, edited or unchanged. An unchanged file counts as "still" only if
  // its style is the project's; one from another style is left to the overrides below. Of five
  // files with one missing, one edited and one from another style, still ends at 2.
  for (const auto& [file, digest] : art.files) {
    const int state = art.fileState(file, session.fileBytes(file));
    if (state == art::kMissing)
      missing.push_back(file);
    else if (state == art::kEdited)
      edited.push_back(file);
    else if (art.fileStyle(file) == art.style)
      ++still;
  }
  std::string summary = countedText("{count} still the style\xE2\x80\x99s", still);
  if (!edited.empty()) {
    const std::string files = joinWithCommas(edited);
    const L10nArg args[] = {{"count", true, "", int64_t(edited.size())}, {"files", false, files.c_str(), 0}};
    appendJoined(summary, filledText("{count} you made ({files})", args, 2, 1024));
  }
  for (const art::FileOverride& entry : art.overrides) {
    // An override whose file was since edited or is gone is skipped, so the row doesn't claim that
    // the file still comes from that style.
    if (art.fileState(entry.file, session.fileBytes(entry.file)) != art::kUnchanged) continue;
    const std::string style = art::styleName(unsigned(entry.style));
    const L10nArg args[] = {{"file", false, entry.file.c_str(), 0}, {"style", false, style.c_str(), 0}};
    appendJoined(summary, filledText("{file} from {style}", args, 2, 1024));
  }
  if (!missing.empty())
    appendJoined(summary, filledText("Not in the project: {files}", "files", joinWithCommas(missing), 1024));
  return summary;
}

}  // namespace

// Lays out the section from top downwards and returns the y below it, gap included, for whatever
// follows. Without art settings it adds nothing and returns top unchanged.
float ProjectSettingsView::layoutArtSection(float left, float right, float valueX, float top) {
  art::ArtSettings art;
  if (!session || !session->artSettings(art)) return top;
  const Painter p = measurer();
  const PageMeasures m = pageMeasures(p, touch);
  const float L = m.row, G = touch ? 12 : 8, V = m.small.step(4);
  float y = top;
  // Leaves y alone, unlike pair, because the "Pictures" row learns its height only after its
  // summary is wrapped.
  auto labelRow = [&](const char* label) {
    addItem(kPageLabel, viewText(label), left, p.centredBaseline(m.body.font, y, y + L), valueX - 8);
  };
  auto pair = [&](const char* label, const std::string& value) {
    labelRow(label);
    addItem(kPageValue, value, valueX, p.centredBaseline(m.body.font, y, y + L), right);
    y += L + G;
  };
  pair("Style", art::styleName(unsigned(art.style)));
  pair("Palette", viewText(findPalette(art.palette.c_str())->name));
  if (art.style == int(art::kStyleGenerated)) pair("Seed", decimalText(art.seed));

  labelRow("Pictures");
  const std::string summary = pictureSummary(*session, art);
  std::vector<uint32_t> starts(kMostSummaryLines), lengths(kMostSummaryLines);
  const unsigned n =
      wrapLines(p, m.small.font, summary.c_str(), right - valueX, starts.data(), lengths.data(), kMostSummaryLines);
  for (unsigned i = 0; i < n; ++i)
    addItem(kPageNote, summary.substr(starts[i], lengths[i]), valueX,
            y + (L - V) / 2 + m.small.ag.ascent + float(i) * V, right);
  // The first line shares the label's row and each further one adds V, so three lines take L + 2V
  // + G. The test for 0 matters because n is unsigned and n - 1 would wrap round.
  y += L + float(n > 0 ? n - 1 : 0) * V + G;

  const char* change = viewText("Change Style\xE2\x80\xA6");
  const float w = std::ceil(p.buttonWidth(1, change, false, false));
  addControl(kRoleButton, kActArtChange, 0, "settings.art.change", change, right - w, y, right, y + L, kActionPress, 0);
  const std::string note =
      viewText("Change Style makes again only the pictures still the style\xE2\x80\x99s. Yours are kept.");
  const unsigned lines =
      wrapLines(p, m.small.font, note.c_str(), right - w - 12 - left, starts.data(), lengths.data(), kMostNoteLines);
  // A note shorter than the button is centred beside it, and a taller one starts level with the
  // button's top. With L 30 and V 14, two lines start 1 below y, while three start at y and make
  // the row 42 high.
  const float blockTop = y + std::max(0.0f, (L - float(lines) * V) / 2);
  for (unsigned i = 0; i < lines; ++i)
    addItem(kPageNote, note.substr(starts[i], lengths[i]), left, blockTop + m.small.ag.ascent + float(i) * V,
            right - w - 12);
  y += std::max(L, float(lines) * V) + G;
  return y;
}

}  // namespace klu
