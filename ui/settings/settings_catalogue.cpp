/*
 * Holds the settings sheet's contents as two constant tables, one of sections and one of rows,
 * with the small lookups that read them. A row names its section by constant, the platforms it
 * appears on as a bit mask, and the setting it edits if it has one. Callers turn an id into an
 * index with the IndexOf functions, which give -1 when nothing matches, and an index into a table
 * line with the At functions, which fall back to the first line when out of range. Nothing here
 * changes at run time, so the references and text pointers handed out stay valid.
 */
#include "ui/settings/settings_catalogue.h"

#include <cstring>
#include <string_view>

#include "project/app_settings/app_settings.h"

namespace klu::settings {
namespace {

// Platform masks combine with a bitwise or, one bit per platform. This one is for the rows about
// the projects folder, which leave out the web.
constexpr uint8_t kDeskIpad = kOnMac | kOnWindows | kOnIpad;

// The position in this table is the section's index, so the order has to match the kSection
// constants that the rows below use. The array size is fixed: a line too many does not compile,
// but a missing one does, and leaves an entry with a null id that sectionIndexOf would hand to
// strcmp. A null text means the section has no introduction.
constexpr Section kSections[kSectionCount] = {
    {"ai", "AI", "Use Kelto from an AI app on this computer.", 0, kOnDesktop},
    {"account", "Account", nullptr, 1, kOnAll},
    {"updates", "Updates", nullptr, 1, kOnDesktop},
    {"general", "General", nullptr, 2, kOnAll},
    {"editor", "Editor", "How code looks and behaves, in every project.", 2, kOnAll},
    {"pixel-art", "Pixel Art", "The sprite and tilemap editors.", 2, kOnAll},
    {"sound", "Sound", "What you hear while you make a game.", 2, kOnAll},
    {"game-preview", "Game Preview", "How your game runs while you make it. Players never see these.", 2, kOnAll},
    {"privacy", "Privacy", nullptr, 3, kOnAll},
    {"about", "About", nullptr, 3, kOnAll},
};

// Each list of choices ends with a null pointer, which is how choiceCount finds its length.
// Without it the count would run past the array.
constexpr const char* kAppearanceChoices[] = {"Automatic", "Dark", "Light", nullptr};
// Languages are written in their own names, so that people can find theirs whatever language Kelto
// is showing. The list counts 8 choices; the closing null is not one of them.
constexpr const char* kLanguageChoices[] = {"System",  "English", "Français", "Deutsch", "Español",
                                            "日本語", "한국어",  "简体中文", nullptr};
constexpr const char* kThemeChoices[] = {"Automatic",    "Kelto Dark", "Kelto Light", "Kelto Deep Dark",
                                         "Kelto Deep Light", "Dracula", "GitHub Light", "One Dark",
                                         "One Light",    "Solarized Dark", "Solarized Light", nullptr};
constexpr const char* kIndentChoices[] = {"4 spaces", "2 spaces", nullptr};
// A permutation of the positions in kIndentChoices: 1 is "2 spaces" and 0 is "4 spaces". It has no
// end marker, so it needs exactly one number per choice and must grow with that list. The indent
// row is the only one that gives an order; the others leave it null.
constexpr uint8_t kIndentOrder[] = {1, 0};
constexpr const char* kKeyboardChoices[] = {"Fold the other rows", "Only the focused pane", "Fold, with a game peek",
                                            nullptr};
constexpr const char* kGridChoices[] = {"Off", "From 400 %", "From 800 %", "From 1600 %", nullptr};
constexpr const char* kScaleChoices[] = {"Whole pixels", "Fill the pane", nullptr};

using K = RowKind;
// Marks a row that is tied to no setting, such as a heading, a note, a button or a link. It is
// negative so that it cannot be mistaken for a setting's index, which starts from 0.
constexpr int kNone = -1;
// Brings a setting's unsigned index to the signed type of the field that also has to hold kNone.
constexpr int S(unsigned index) { return int(index); }

// Each line gives the section, the kind of row, the platform mask, the setting or kNone, the id,
// the title, the help text, the target, the choices and their order. The section constant ties a
// row to its section, not its place here: the AI rows come late although AI is the first section.
// The two "ai.claude-code" lines share an id but have separate platforms, so no platform shows
// both. The links of the About section without a target get theirs from aboutTarget, which knows
// them by id; renaming one there means renaming it here.
constexpr CatalogueEntry kEntries[] = {
    {kSectionAccount, K::Note, kOnAll, kNone, "account.younger", nullptr,
     "A Kelto Account is for people {n} and over. Everything else in Kelto is yours.", nullptr, nullptr, nullptr},
    {kSectionUpdates, K::Updates, kOnDesktop, kNone, "updates.check", "Updates", nullptr, "updates", nullptr, nullptr},
    // In a build without an updater, the page says so rather than stand empty.
    {kSectionUpdates, K::Note, kOnDesktop, kNone, "updates.none", nullptr,
     "This copy of Kelto doesn\u2019t check for updates.", nullptr, nullptr, nullptr},
    {kSectionGeneral, K::Segmented, kOnAll, S(kAppearance), "general.appearance", "Appearance",
     "Automatic follows the system.", nullptr, kAppearanceChoices, nullptr},
    {kSectionGeneral, K::Menu, kOnAll, S(kLanguage), "general.language", "Language",
     "Kelto's own words. Your code and your projects stay as you wrote them.", nullptr, kLanguageChoices, nullptr},
    {kSectionGeneral, K::Heading, kDeskIpad, kNone, "general.projects", "Projects", nullptr, nullptr, nullptr, nullptr},
    {kSectionGeneral, K::Value, kDeskIpad, kNone, "general.projects-folder", "Kept in", nullptr, "projects-folder",
     nullptr, nullptr},
    {kSectionGeneral, K::Button, kDeskIpad, kNone, "general.projects-show", nullptr,
     "Where Save… puts a new project. A project kept anywhere else stays there and opens from the home's Continue.",
     "app.show-projects-folder", nullptr, nullptr},
    {kSectionGeneral, K::Heading, kOnAll, kNone, "general.learning", "Learning", nullptr, nullptr, nullptr, nullptr},
    {kSectionGeneral, K::Button, kOnAll, kNone, "general.tips", "Show Tips Again",
     "The first-run tip, in the project you have open.", "app.show-tips", nullptr, nullptr},
    {kSectionEditor, K::Heading, kOnAll, kNone, "editor.code", "Code", nullptr, nullptr, nullptr, nullptr},
    {kSectionEditor, K::Menu, kOnAll, S(kCodeTheme), "editor.theme", "Theme",
     "Automatic follows the appearance: Kelto Dark or Kelto Light.", nullptr, kThemeChoices, nullptr},
    {kSectionEditor, K::Stepper, kOnAll, S(kCodeFontSize), "editor.font-size", "Font size", "10 to 32 pt.", nullptr,
     nullptr, nullptr},
    {kSectionEditor, K::Segmented, kOnAll, S(kIndentWidth), "editor.indent", "Indent with",
     "Tab inserts this. Kelto Script reads indentation, so it never inserts a tab character.", nullptr,
     kIndentChoices, kIndentOrder},
    {kSectionEditor, K::Heading, kOnAll, kNone, "editor.typing", "Typing", nullptr, nullptr, nullptr, nullptr},
    {kSectionEditor, K::Toggle, kOnAll, S(kCloseBrackets), "editor.brackets", "Close brackets and quotes",
     "Typing ( adds ). Typing ) over one already there steps past it.", nullptr, nullptr, nullptr},
    {kSectionEditor, K::Toggle, kOnAll, S(kAutocomplete), "editor.suggestions", "Suggestions while typing",
     "Names from your code and the Kelto reference, with a line of help.", nullptr, nullptr, nullptr},
    {kSectionEditor, K::Heading, kOnIpad, kNone, "editor.touch-keyboard", "Touch Keyboard", nullptr, nullptr, nullptr,
     nullptr},
    {kSectionEditor, K::Menu, kOnIpad, S(kTouchKeyboardLayout), "editor.touch-keyboard-layout", "When it opens",
     "The pane you type in takes the room. Tap a folded pane's bar to bring it back.", nullptr, kKeyboardChoices,
     nullptr},
    {kSectionEditor, K::Heading, kOnAll, kNone, "editor.running", "Running", nullptr, nullptr, nullptr, nullptr},
    {kSectionEditor, K::Value, kOnAll, kNone, "editor.run", "Run", "The keys that run the game.", "run-keys", nullptr,
     nullptr},
    {kSectionPixelArt, K::Heading, kOnAll, kNone, "pixel-art.canvas", "Canvas", nullptr, nullptr, nullptr, nullptr},
    {kSectionPixelArt, K::Menu, kOnAll, S(kPixelGrid), "pixel-art.grid", "Pixel grid",
     "Drawn between pixels once they are this large.", nullptr, kGridChoices, nullptr},
    {kSectionPixelArt, K::Toggle, kOnAll, S(kPixelSnapZoom), "pixel-art.whole-steps", "Zoom in whole steps",
     "Pinching and scrolling to zoom stop at each step, so every pixel stays the same size.", nullptr, nullptr,
     nullptr},
    {kSectionPixelArt, K::Heading, kOnIpad, kNone, "pixel-art.pencil", "Apple Pencil", nullptr, nullptr, nullptr,
     nullptr},
    {kSectionPixelArt, K::Toggle, kOnIpad, S(kPencilOnly), "pixel-art.pencil-only", "Draw with Apple Pencil only",
     "Fingers pan, zoom and pick colours; only the Pencil draws.", nullptr, nullptr, nullptr},
    {kSectionSound, K::Slider, kOnAll, S(kGameVolume), "sound.volume", "Game volume",
     "Your game's sounds and music in the Preview. Players set their own.", nullptr, nullptr, nullptr},
    {kSectionSound, K::Toggle, kOnAll, S(kMuteInBackground), "sound.mute-background",
     "Mute when Kelto is in the background", nullptr, nullptr, nullptr, nullptr},
    {kSectionGamePreview, K::Segmented, kOnAll, S(kPreviewScale), "game-preview.scale", "Scale",
     "Whole pixels keep every pixel square and sharp.", nullptr, kScaleChoices, nullptr},
    {kSectionGamePreview, K::Toggle, kOnAll, S(kFrameCounter), "game-preview.frame-counter", "Frame counter",
     "The frame number in the Preview's bar.", nullptr, nullptr, nullptr},
    {kSectionGamePreview, K::Toggle, kOnAll, S(kPreviewEffects), "game-preview.effects",
     "Render effects in the preview",
     "The project's bloom, scanlines and the rest. Off shows plain pixels while you work.", nullptr, nullptr,
     nullptr},
    {kSectionGamePreview, K::Toggle, kOnAll, S(kPauseInBackground), "game-preview.pause-background",
     "Pause when Kelto is in the background", nullptr, nullptr, nullptr, nullptr},
    {kSectionGamePreview, K::Heading, kOnAll, kNone, "game-preview.debugger", "Debugger", nullptr, nullptr, nullptr,
     nullptr},
    {kSectionGamePreview, K::Stepper, kOnAll, S(kHistoryMemory), "game-preview.history-memory", "History memory",
     nullptr, nullptr, nullptr, nullptr},
    {kSectionGamePreview, K::Note, kOnAll, kNone, "game-preview.project", nullptr,
     "The project's screen size and its effects' defaults are in Project Settings.", nullptr, nullptr, nullptr},
    {kSectionAi, K::Toggle, kOnDesktop, S(kAiEnabled), "ai.enabled", "Let AI apps on this computer use Kelto",
     "They can read the project you have open, run it and change it. You see every change, and you can undo it.",
     nullptr, nullptr, nullptr},
    {kSectionAi, K::Value, kOnDesktop, kNone, "ai.status", "Status", nullptr, "ai-status", nullptr, nullptr},
    {kSectionAi, K::Heading, kOnDesktop, kNone, "ai.setup", "Set up an AI app", nullptr, nullptr, nullptr, nullptr},
    {kSectionAi, K::Button, kOnDesktop, kNone, "ai.claude-desktop", "Copy Setup for Claude Desktop",
     "In Claude Desktop, open Settings › Developer › Edit Config and paste these lines into the file, then quit "
     "Claude Desktop and open it again. It starts Kelto itself to reach this app, so the file holds no token.",
     "ai.copy-claude-desktop", nullptr, nullptr},
    {kSectionAi, K::Button, kOnMac, kNone, "ai.claude-code", "Copy Command for Claude Code",
     "Paste it in Terminal. It adds Kelto to Claude Code for every folder you work in; /mcp then lists it.",
     "ai.copy-claude-code", nullptr, nullptr},
    {kSectionAi, K::Button, kOnWindows, kNone, "ai.claude-code", "Copy Command for Claude Code",
     "Paste it in a terminal. It adds Kelto to Claude Code for every folder you work in; /mcp "
     "then lists it.",
     "ai.copy-claude-code", nullptr, nullptr},
    {kSectionAi, K::Button, kOnDesktop, kNone, "ai.other", "Copy Address and Token",
     "For another AI app that connects to an address: send the token as Authorization: Bearer. Web pages can't "
     "connect: Kelto refuses any request from a browser.",
     "ai.copy-address", nullptr, nullptr},
    {kSectionAi, K::Heading, kOnDesktop, kNone, "ai.allowed", "Allowed apps", nullptr, nullptr, nullptr, nullptr},
    {kSectionAi, K::Heading, kOnDesktop, kNone, "ai.changes", "Changes", nullptr, nullptr, nullptr, nullptr},
    {kSectionAi, K::Toggle, kOnDesktop, S(kAiAskFirst), "ai.ask-first", "Ask before changing the project",
     "Each change waits for you to accept it. Off: changes go in, and you can revert them.", nullptr, nullptr,
     nullptr},
    {kSectionAi, K::Heading, kOnDesktop, kNone, "ai.advanced", "Advanced", nullptr, nullptr, nullptr, nullptr},
    {kSectionAi, K::Value, kOnDesktop, kNone, "ai.address", "Address", nullptr, "ai-address", nullptr, nullptr},
    {kSectionAi, K::Button, kOnDesktop, kNone, "ai.new-token", "New Token",
     "Disconnects the apps that use this token: Claude Code then needs the new command.", "ai.new-token", nullptr,
     nullptr},
    {kSectionAi, K::Note, kOnDesktop, kNone, "ai.stays", nullptr,
     "The connection stays on this computer; Kelto sends nothing to us. What you ask the AI app follows its own "
     "terms.",
     nullptr, nullptr, nullptr},
    {kSectionPrivacy, K::Note, kOnAll, kNone, "privacy.line", nullptr,
     "Kelto shows no ads and has no tracking. Your projects stay where you save them.", nullptr, nullptr, nullptr},
    {kSectionPrivacy, K::Button, kOnAll, kNone, "privacy.reset", "Reset All Settings…",
     "Every setting here as Kelto came. Your projects are not touched.", "reset", nullptr, nullptr},
    {kSectionAbout, K::Value, kOnAll, kNone, "about.version", "Version", nullptr, "version", nullptr, nullptr},
    {kSectionAbout, K::Link, kOnIpad, kNone, "about.whats-new", "What's New in Kelto", nullptr, "help.whats-new",
     nullptr, nullptr},
    // The maker's addresses come from the shell (MakerPresence).
    {kSectionAbout, K::Link, kOnAll, kNone, "about.website", "Website", nullptr, nullptr, nullptr, nullptr},
    {kSectionAbout, K::Link, kOnAll, kNone, "about.help", "Help and Support", nullptr, nullptr, nullptr, nullptr},
    {kSectionAbout, K::Link, kOnAll, kNone, "about.contact", "Contact", nullptr, nullptr, nullptr, nullptr},
    {kSectionAbout, K::Link, kOnAll, kNone, "about.bluesky", "Bluesky", nullptr, nullptr, nullptr, nullptr},
    {kSectionAbout, K::Link, kOnAll, kNone, "about.terms", "Terms", nullptr, nullptr, nullptr, nullptr},
    {kSectionAbout, K::Link, kOnAll, kNone, "about.privacy", "Privacy Policy", nullptr, nullptr, nullptr, nullptr},
};
// Adding or removing a row stops the build until this number is changed too, so that the table
// does not change size unnoticed.
static_assert(sizeof kEntries / sizeof kEntries[0] == 59);

}  // namespace

// Counts up to the closing null. kGridChoices gives 4: "Off" and three zoom levels. A row without
// choices, such as a toggle, gives 0.
unsigned CatalogueEntry::choiceCount() const {
  unsigned n = 0;
  if (choices)
    while (choices[n]) ++n;
  return n;
}

// An index out of range gives the first section instead of reading past the table. The -1 of
// sectionIndexOf becomes a very large number when converted to unsigned, so it ends up there too;
// a caller that must tell an unknown id apart has to test for -1 first.
const Section& sectionAt(unsigned index) { return kSections[index < kSectionCount ? index : 0]; }

// The match is exact, including case. A null id gives -1 just as an unknown one does.
int sectionIndexOf(const char* id) {
  if (!id) return -1;
  for (unsigned i = 0; i < kSectionCount; ++i)
    if (std::strcmp(kSections[i].id, id) == 0) return int(i);
  return -1;
}

// The platform is the number of a bit in the section's mask. With a mask of binary 0101, platform
// 2 shifts it to 1 and the section shows, while platform 1 shifts it to binary 10, whose lowest
// bit is 0. The range tests must stay in front: they stop the evaluation before a bad section
// reads outside the table or a bad platform becomes an invalid shift.
bool sectionShown(unsigned section, int platform) {
  return section < kSectionCount && platform >= 0 && platform < 4 && (kSections[section].platforms >> platform) & 1;
}

// Taken from the table itself, so the search and the range test below follow when rows are added.
unsigned entryCount() { return sizeof kEntries / sizeof kEntries[0]; }

// Falls back to the first row, as sectionAt does with sections, so a -1 from entryIndexOf would
// quietly give the note on top of the table. Test the index before passing it on.
const CatalogueEntry& entryAt(unsigned index) { return kEntries[index < entryCount() ? index : 0]; }

// Finds a row from its id, or from the same id with a hash sign after the section: "editor#theme"
// becomes "editor.theme" and finds the Theme menu. The first match in table order wins. Null,
// empty and unknown keys give -1.
int entryIndexOf(const char* key) {
  if (!key || !*key) return -1;
  char id[96];
  size_t n = std::strlen(key);
  // Leaves the last of the 96 bytes for the closing zero. A longer key is cut, and since the ids
  // in the table are far shorter than 95 characters it cannot match one by being cut.
  if (n > 95) n = 95;
  std::memcpy(id, key, n);
  id[n] = 0;
  // Works on the copy, because the key belongs to the caller and is constant. Only the first hash
  // sign is replaced; a second one stays and keeps the key from matching.
  if (char* hash = std::strchr(id, '#')) *hash = '.';
  // Headings have ids but are not something to go to, so "editor.code" gives -1 although the table
  // has it.
  for (unsigned i = 0; i < entryCount(); ++i)
    if (kEntries[i].kind != RowKind::Heading && std::strcmp(kEntries[i].id, id) == 0) return int(i);
  return -1;
}

// Gives the address or command a row leads to. Six links take theirs from maker, so an address the
// shell leaves empty comes back empty. The other rows keep the target of the table:
// "about.whats-new" gives "help.whats-new".
std::string aboutTarget(const CatalogueEntry& entry, const MakerPresence& maker) {
  // A string_view makes the comparisons below go by the characters; with plain pointers they would
  // compare addresses. It needs an id that is not null.
  const std::string_view id = entry.id;
  if (id == "about.website") return maker.site;
  if (id == "about.help") return maker.help;
  // Without a contact the result stays empty rather than a bare "mailto:", which would look like a
  // usable target.
  if (id == "about.contact") return maker.contact.empty() ? std::string() : "mailto:" + maker.contact;
  if (id == "about.bluesky") return maker.bluesky;
  if (id == "about.terms") return maker.terms;
  if (id == "about.privacy") return maker.privacy;
  // A std::string must not be built from a null pointer, so a row without a target gives the empty
  // string.
  return entry.target ? entry.target : "";
}

}  // namespace klu::settings
