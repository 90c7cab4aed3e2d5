// `--selftest-locale DIR`: the desktop's languages read, lists of preferred
// languages resolved to the core's language and the text system's locale,
// every UI language drawing Japanese, Korean, Chinese and Latin text in six
// type roles with no missing glyph, Han forms from a Japanese face under
// Japanese and a Simplified Chinese one under Chinese, the starter's first
// menu following live switches, every row of every translation table drawn
// in its own language's faces with no missing glyph, and the drawn edit field
// with CJK lines in a picture to look at.
#include <algorithm>
#include <cstring>
#include <memory>
#include <set>

#include "shells/cpu_render/cpu_renderer.h"
#include "shells/desktop/base/environment.h"
#include "shells/desktop/base/language.h"
#include "shells/desktop/selftest/look/locale_switch.h"
#include "shells/desktop/selftest/look/look_renders.h"
#include "shells/desktop/selftest/picture_files.h"
#include "shells/desktop/selftest/self_test_checks.h"
#include "shells/desktop/session/session_project.h"
#include "shells/desktop/window/inline_edit_box.h"
#include "shells/desktop/window/own_layer.h"
#include "shells/platform/files/file_posix.h"
#include "shells/platform/services/font_lookup.h"
#include "shells/platform/processes/process_facts.h"
#include "shells/text/text_system.h"
#include "support/l10n/l10n_languages.h"
#include "support/l10n/l10n_table.h"
#include "ui/view/event.h"
#include "ui/c_interface/workspace/klu_chrome.h"

namespace klshell {
namespace {

// One row of the resolution check: the preferred languages given, then the core language and the
// text system's locale expected from them.
struct Resolution {
  const char* list;
  const char* core;
  const char* locale;
};
// The two answers are chosen apart. "pt-BR,es-ES,en-US" gives the core es, the first language in
// the list it has, while the locale stays pt-BR. Traditional Chinese gets English words but keeps
// its own locale, so its Han forms can still follow the region.
constexpr Resolution kResolutions[] = {
    {"fr-FR,en-US", "fr", "fr-FR"}, {"fr-CA,en-US", "fr", "fr-CA"},  {"de-CH", "de", "de-CH"},
    {"es-MX", "es", "es-MX"},       {"ja-JP,en-US", "ja", "ja-JP"},  {"ja", "ja", "ja-JP"},
    {"ko-KR", "ko", "ko-KR"},       {"zh-CN", "zh-Hans", "zh-CN"},   {"zh-Hans", "zh-Hans", "zh-CN"},
    {"zh-Hans-CN", "zh-Hans", "zh-CN"}, {"zh-TW,en-US", "en", "zh-TW"}, {"zh-Hant-HK", "en", "zh-HK"},
    {"pt-BR,es-ES,en-US", "es", "pt-BR"}, {"nl-NL", "en", "nl-NL"},
};
// A type role's number as the text system takes it, with the name the report prints for it.
struct Role {
  int role;
  const char* name;
};
constexpr Role kRoles[] = {{0, "body"}, {2, "label"}, {5, "title"}, {3, "caption"}, {7, "code"}, {10, "code small"}};
struct Sample {
  const char* name;
  const char* text;
};
// UTF-8 bytes written as escapes. The Latin literal is split after \x89 and \x9F because a hex
// escape takes in every hex digit that follows, and the next letters, d and e, are hex digits.
constexpr Sample kSamples[] = {
    {"Japanese", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xAE\xE3\x83\x86\xE3\x82\xAD\xE3\x82\xB9\xE3\x83\x88"},
    {"Korean", "\xED\x95\x9C\xEA\xB5\xAD\xEC\x96\xB4 \xED\x85\x8D\xEC\x8A\xA4\xED\x8A\xB8"},
    {"Chinese", "\xE7\xAE\x80\xE4\xBD\x93\xE4\xB8\xAD\xE6\x96\x87 \xE6\x89\x93\xE5\xBC\x80"},
    {"Latin", "\xC3\x89" "dition Gr\xC3\xB6\xC3\x9F" "e Espa\xC3\xB1ol \xC2\xAB \xE2\x80\xA6 \xC2\xBB"},
};
// The same bytes are shaped under every language, so a change of face can come from nothing but
// the language list.
constexpr const char kHan[] = "\xE8\xAA\x9E\xE7\x9B\xB4\xE9\xAA\xA8";
// The faces fontconfig gives for the Parts' Japanese and Simplified Chinese families.
constexpr const char* kJapaneseFonts[] = {"Noto Sans CJK JP", "Noto Sans Mono CJK JP", "Noto Serif CJK JP"};
constexpr const char* kChineseFonts[] = {"Noto Sans CJK SC", "Noto Sans Mono CJK SC", "Noto Serif CJK SC"};

// Compares whole family names. The "(several)" that fontForText returns for mixed faces is in
// neither list, so text drawn from more than one font fails the check.
template <size_t N>
bool oneOf(const std::string& name, const char* const (&list)[N]) {
  return std::find_if(std::begin(list), std::end(list), [&](const char* f) { return name == f; }) != std::end(list);
}

// Needs no text system, since it compares just what applyLanguage and uiLanguage report. It leaves
// the last row's language applied, so the caller must set the language again before going on.
void resolutionChecks(Checks& c) {
  for (const Resolution& r : kResolutions) {
    const std::string core = applyLanguage(r.list);
    const std::string locale = uiLanguage();
    char name[96];
    std::snprintf(name, sizeof name, "%s: the core's %s, the text system's %s", r.list, r.core, r.locale);
    c.check(name, core == r.core && locale == r.locale, core + ", " + locale);
  }
}

// Two passes: first every UI language draws all samples in all roles and the missing glyphs are
// summed, then the Han text is shaped under four languages to see which face each one picks. Both
// passes switch the language and don't restore it; the checks that follow switch to what they need
// themselves.
void fontChecks(Checks& c, TextSystem& text) {
  for (const L10nLanguage& ui : kL10nLanguages) {
    const char* language = ui.code;
    switchLanguage(language, &text);
    // Summed over the whole language, so each language makes one check, and the detail names the
    // role and sample pairs that lacked glyphs, such as "code/Korean".
    int total = 0;
    std::string detail;
    for (const Role& role : kRoles) {
      for (const Sample& sample : kSamples) {
        std::set<std::string> families;
        int missing = 0;
        const std::string names = glyphCensus(text, role.role, sample.text, &missing, families);
        if (missing > 0) {
          total += missing;
          detail += std::string(role.name) + "/" + sample.name + " ";
        }
        // The faces are printed for body and code alone to keep the report short; the other roles
        // still count toward the missing glyphs.
        if (role.role == 0 || role.role == 7)
          c.line("     %-7s %-5s %-8s %s", language, role.name, sample.name, names.c_str());
      }
    }
    char name[120];
    std::snprintf(name, sizeof name, "%s (%s): Japanese, Korean, Chinese and Latin in six type roles, no missing glyph",
                  language, uiLanguage().c_str());
    c.check(name, total == 0, detail);
  }
  // Each fontForText call switches the language before it shapes, so the four results must be kept
  // as strings and compared afterwards.
  for (const Role& role : {Role{0, "UI"}, Role{7, "code"}}) {
    const std::string ja = fontForText(text, kHan, "ja", role.role);
    const std::string zh = fontForText(text, kHan, "zh-Hans", role.role);
    const std::string ko = fontForText(text, kHan, "ko", role.role);
    const std::string tw = fontForText(text, kHan, "zh-TW", role.role);
    char name[96];
    std::snprintf(name, sizeof name, "Han in the %s font: Japanese under ja", role.name);
    c.check(name, oneOf(ja, kJapaneseFonts), ja);
    std::snprintf(name, sizeof name, "Han in the %s font: Simplified Chinese under zh-Hans", role.name);
    c.check(name, oneOf(zh, kChineseFonts), zh);
    // Korean and Traditional Chinese faces are printed for the reader and not checked, so they
    // can't fail the test.
    c.line("     Han in the %s font under ko: %s; under zh-TW (English words, Traditional forms): %s", role.name,
           ko.c_str(), tw.c_str());
  }
}

// Every translated text in the faces its language picks, line by line (a
// tab or a line feed is laid out, never drawn).
void tableGlyphChecks(Checks& c, TextSystem& text) {
  // Starts at index 1, so the first language in the list gets no table check.
  for (int language = 1; language < int(kL10nLanguageCount); ++language) {
    const char* code = kL10nLanguages[language].code;
    switchLanguage(code, &text);
    unsigned count = 0;
    const L10nEntry* rows = l10n_table(language, &count);
    int missing = 0, rowsMissing = 0;
    std::set<std::string> families, used;
    std::string detail;
    for (unsigned r = 0; r < count; ++r) {
      int rowMissing = 0;
      // A row may have a second form in "one"; where that is null the row has just its text.
      for (const char* form : {rows[r].text, rows[r].one}) {
        if (!form) continue;
        const std::string whole = form;
        size_t start = 0;
        // Splits at tabs and line feeds. "a\nb" has size 3: the first piece is 0 to 1, the second
        // 2 to 3, then start is 4 and the loop ends. The min turns "not found" into the end of the
        // text, and stepping past that end is what stops the loop. Empty pieces are shaped too and
        // add nothing.
        while (start <= whole.size()) {
          const size_t end = std::min(whole.find_first_of("\t\n", start), whole.size());
          int lineMissing = 0;
          // glyphCensus clears its family set on each call, so the faces of the whole table are
          // gathered in "used".
          glyphCensus(text, 0, whole.substr(start, end - start).c_str(), &lineMissing, families);
          used.insert(families.begin(), families.end());
          rowMissing += lineMissing;
          start = end + 1;
        }
      }
      if (rowMissing == 0) continue;
      missing += rowMissing;
      // Quotes the first three failing rows at most, while the counts go on over all of them.
      if (++rowsMissing <= 3) detail += std::string(rows[r].text) + " | ";
    }
    std::string faces;
    for (const std::string& family : used) faces += (faces.empty() ? "" : " + ") + family;
    c.line("     %-7s %u rows: %s", code, count, faces.c_str());
    char name[120];
    std::snprintf(name, sizeof name, "%s: every row of the translation table drawn with no missing glyph", code);
    // A table with no rows would have no missing glyphs either, so the count must be above zero to
    // pass.
    c.check(name, count > 0 && missing == 0, detail + std::to_string(missing) + " missing in " +
                                                 std::to_string(rowsMissing) + " rows");
  }
}

// One session stays open through all the switches, which is what makes this a live change: each
// switch invalidates the views, the next tick brings the chrome up to date, and the menu is then
// looked up afresh. The tick times rise from 2 to 5.
void menuChecks(Checks& c, TextSystem& text) {
  switchLanguage("en", &text);
  const klu::TextMeasure hook = text.measureHook();
  const KLUPlatform platform{hook.user, hook.measure};
  std::unique_ptr<ProjectSession> session = openPlatformerStarter(platform);
  c.check("the Platformer starter opened", session != nullptr);
  // Everything below needs the session, so a failed open ends these checks with the one failure
  // already recorded.
  if (!session) return;
  klu_chrome_resize(session->workspace, 1440, 900);
  session->tick(2);
  // The English menu is kept, since the French check compares its id and width with it.
  ChromeMenu english, menu;
  bool found = findChromeMenu(*session, 0, &english);
  c.check("English: the first menu is File", found && english.label == "File", english.label + " " + english.id);
  switchLanguage("fr-FR,en-US", &text);
  session->tick(3);
  found = findChromeMenu(*session, 0, &menu);
  // The equal id shows it is the same menu and not another that moved into first place. The
  // greater width shows the bar was laid out again and not merely relabelled.
  c.check("French, live: the same menu is Fichier, laid out again (wider)",
          found && menu.label == "Fichier" && menu.id == english.id && menu.width > english.width,
          menu.label + ", " + std::to_string(int(english.width)) + " \xE2\x86\x92 " + std::to_string(int(menu.width)) +
              " pt");
  switchLanguage("ja-JP", &text);
  session->tick(4);
  found = findChromeMenu(*session, 0, &menu);
  c.check("Japanese, live: \xE3\x83\x95\xE3\x82\xA1\xE3\x82\xA4\xE3\x83\xAB",
          found && menu.label == "\xE3\x83\x95\xE3\x82\xA1\xE3\x82\xA4\xE3\x83\xAB", menu.label);
  switchLanguage("en", &text);
  session->tick(5);
  found = findChromeMenu(*session, 0, &menu);
  c.check("and back to English", found && menu.label == "File");
}

// The drawn field that stands in for the system's edit control: one field a
// line, four lines a band, one band for each of four languages, in each
// language's UI face, drawn by the CPU renderer into one picture.
void editFieldCheck(Checks& c, TextSystem& text, const std::string& folder) {
  constexpr int kWidth = 900, kBand = 130;
  const std::string path = folder + "/locale-edit-field.png";
  CpuRenderer renderer;
  renderer.setTextSystem(&text);
  // The target is begun once for all four bands, so each drawList adds to the same picture. If it
  // can't be begun, the loop is skipped and the check fails.
  bool drawn = renderer.beginTarget(kWidth, 4 * kBand, 0xFFFFFFFFu);
  const char* languages[] = {"en", "ja", "ko", "zh-Hans"};
  for (int band = 0; band < 4 && drawn; ++band) {
    switchLanguage(languages[band], &text);
    // Shapes a single letter to learn which face the language gives the UI role; the name goes
    // into the band's first line. A null or empty run gives "?".
    const ShapedRun* run = text.shape(0, 0, "A", 1);
    const std::string face = run && !run->glyphs.empty() ? text.familyName(run->glyphs[0].face) : "?";
    const std::string lines[] = {
        std::string("[") + languages[band] + ": " + face + "] Mon jeu \xC3\x89" "dition Gr\xC3\xB6\xC3\x9F" "e",
        "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xAE\xE3\x83\x86\xE3\x82\xAD\xE3\x82\xB9\xE3\x83\x88 "
        "\xE3\x83\x95\xE3\x82\xA1\xE3\x82\xA4\xE3\x83\xAB\xE3\x82\x92\xE9\x96\x8B\xE3\x81\x8F",
        "\xED\x95\x9C\xEA\xB5\xAD\xEC\x96\xB4 \xED\x85\x8D\xEC\x8A\xA4\xED\x8A\xB8 \xED\x8C\x8C\xEC\x9D\xBC "
        "\xEC\x97\xB4\xEA\xB8\xB0",
        "\xE7\xAE\x80\xE4\xBD\x93\xE4\xB8\xAD\xE6\x96\x87 \xE6\x89\x93\xE5\xBC\x80\xE6\x96\x87\xE4\xBB\xB6 "
        "\xE6\x88\x91\xE7\x9A\x84\xE6\xB8\xB8\xE6\x88\x8F",
    };
    OwnLayer layer;
    klu::CommandBuffer& list = layer.begin();
    const klu::TextMeasure measure = text.measureHook();
    for (int line = 0; line < 4; ++line) {
      InlineEditBox field(lines[line], 0, float(band * kBand + line * 32), float(kWidth), 30, false);
      field.key(klu::kKeyEnd, 0, 0);  // the caret after the text, nothing selected
      field.draw(list, false, 0, measure);
    }
    // Each band is drawn at scale 1 under its own layer number, 10 to 13, so no band shares a
    // number with another.
    renderer.drawList(layer.finish(float(kWidth), float(4 * kBand)), 0, 0, 1.0f, unsigned(10 + band));
    c.line("     the edit field under %s: %s", languages[band], face.c_str());
  }
  // Passes when the picture was drawn and saved. Whether the glyphs look right is left to the
  // person who opens it.
  const bool written = drawn && writeRgbaPng(path, renderer.pixels(), kWidth, 4 * kBand);
  c.line("     %s", path.c_str());
  c.check("the edit field drawn with CJK (look at the picture; a drawn field stands in for the system's EDIT)",
          written);
}

}  // namespace

// The resolution checks come first as they need no fonts. English is then applied before the text
// system starts, because init reads the locale from uiLanguage(), and the glyph, table, menu and
// edit field checks share that one text system. English is applied again at the end, since each of
// them leaves another language behind or may do so.
int runLocaleSelfTest(const std::string& folderArgument, FILE* out) {
  const std::string folder = absolutePath(folderArgument);
  ensureFolder(folder);
  Checks c{out};
  const std::string languages = systemLanguages(processEnvironment());
  c.check("the desktop's display languages read (LANGUAGE, LC_ALL, LC_MESSAGES, LANG)", !languages.empty(),
          languages);
  resolutionChecks(c);
  applyLanguage("en");
  TextSystem text;
  // Without a text system none of the later checks can run, so the test ends here with exit code 1
  // and no summary line.
  if (!text.init(makeSystemFontLookup(), uiLanguage())) {
    c.check("DirectWrite", false);
    return 1;
  }
  fontChecks(c, text);
  tableGlyphChecks(c, text);
  menuChecks(c, text);
  editFieldCheck(c, text, folder);
  applyLanguage("en");
  std::fprintf(out, "%s: %d failure%s\n", c.failures == 0 ? "PASS" : "FAIL", c.failures, c.failures == 1 ? "" : "s");
  std::fflush(out);
  return c.exitCode();
}

int runLocaleSelfTestEntry(const ModeCall& call) { return runLocaleSelfTest(call.argv[2], call.out); }

}  // namespace klshell
