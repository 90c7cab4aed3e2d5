/*
 * Describes the pane kinds in fixed tables and answers lookups by number, id, asset kind or file
 * path. A path goes through assetKindOf to an asset kind, and paneKindForAssetKind turns that into
 * a pane kind. kPaneKinds, gTitles and kStartViewKinds are all indexed by the same kind number, so
 * their order has to change together. Lookups that find nothing return -1, an empty string or an
 * empty record. The cached titles are the only state that changes.
 */
#include "ui/workspace/pane_kinds.h"

#include <cstdio>
#include <cstring>

#include "support/fnv1a.h"
#include "support/l10n/l10n.h"
#include "ui/view/element_list.h"

namespace klu {

namespace {

const PaneAction kFilesActions[] = {{"file.new-asset", 26, "New Asset"}};
// Listed as they appear in the header from left to right. The header compares "run.pause" and
// "time.live" as text to choose their special symbols, so renaming either here has to be matched
// there.
const PaneAction kPreviewActions[] = {
    {"run.restart", 27, "Restart"}, {"run.pause", 28, "Pause"}, {"preview.view-settings", 31, "View Settings"}};
const PaneAction kConsoleActions[] = {{"console.clear", 32, "Clear"}};
const PaneAction kTimelineActions[] = {
    {"time.previous", 19, "Previous Frame"}, {"time.next", 20, "Next Frame"}, {"time.live", 29, "Back to Live"}};

const char* const kCodeSections[] = {"Keys", "Find", "Symbols"};
const char* const kSpriteSections[] = {"Tools", "Colour", "Layers", "Frames"};
const char* const kTilemapSections[] = {"Tools", "Tiles"};
const char* const kSfxSections[] = {"Presets", "Shape", "Pitch", "Effects"};

// Both macros fill the same four fields, two counts and then two pointers, so a row has either
// actions or sections.
#define KLU_ACTIONS(a) sizeof(a) / sizeof(a[0]), 0, a, nullptr
#define KLU_SECTIONS(s) 0, sizeof(s) / sizeof(s[0]), nullptr, s

const PaneKindInfo kPaneKinds[kPaneKindCount] = {
    {"Files", "files", 0, 1, 0, 0, KLU_ACTIONS(kFilesActions), 0},
    {"Find", "find", 0, 2, 0, 0, 0, 0, nullptr, nullptr, 0},
    {"Code", "code", 1, 3, 1, 0, KLU_SECTIONS(kCodeSections), 0},
    {"Help", "help", 1, 4, 0, 0, 0, 0, nullptr, nullptr, 0},
    {"Guide", "guide", 1, 5, 0, 0, 0, 0, nullptr, nullptr, 0},
    {"Sprite", "sprite", 2, 6, 1, 0, KLU_SECTIONS(kSpriteSections), 0},
    {"Tilemap", "tilemap", 2, 7, 1, 0, KLU_SECTIONS(kTilemapSections), 0},
    {"Font", "font", 2, 8, 1, 0, 0, 0, nullptr, nullptr, 0},
    {"SFX", "sfx", 3, 9, 1, 0, KLU_SECTIONS(kSfxSections), 0},
    {"Sound Bank", "sound-bank", 3, 10, 1, 0, 0, 0, nullptr, nullptr, 0},
    {"Audio", "audio", 3, 11, 1, 0, 0, 0, nullptr, nullptr, 0},
    {"Preview", "preview", 4, 12, 0, 3, KLU_ACTIONS(kPreviewActions), 0},
    {"Console", "console", 4, 13, 0, 2, KLU_ACTIONS(kConsoleActions), 0},
    {"Timeline", "timeline", 4, 14, 0, 2, KLU_ACTIONS(kTimelineActions), 0},
    {"Outliner", "outliner", 4, 15, 0, 3, 0, 0, nullptr, nullptr, 0},
    {"Inspector", "inspector", 4, 16, 0, 3, 0, 0, nullptr, nullptr, 0},
    {"Assistant", "assistant", 0, 17, 0, 0, 0, 0, nullptr, nullptr, 1},
};

#undef KLU_ACTIONS
#undef KLU_SECTIONS

// Stands in for kinds out of range; its zero action count keeps callers from following the null
// pointer.
const PaneKindInfo kNoPaneKind = {"", "", 0, 0, 0, 0, 0, 0, nullptr, nullptr, 0};

struct AssetKindRoute {
  const char* assetKind;
  uint8_t paneKind;
};
// No suffix below yields "sfx", so that route is reached only by asking for the asset kind by
// name.
const AssetKindRoute kAssetKindRoutes[] = {
    {"script", kPaneCode},       {"image", kPaneSprite}, {"tilemap", kPaneTilemap}, {"sounds", kPaneSoundBank},
    {"sfx", kPaneSfx},           {"audio", kPaneAudio},  {"font", kPaneFont},
};

// Suffixes have to be in lower case, because endsWithNoCase folds only the name. A shortest of 0
// sets no further limit, as a name shorter than its suffix is refused anyway.
struct SuffixKind {
  const char* suffix;
  unsigned shortest;  // the name's least length for the suffix to count
  const char* kind;
};
// In the order they are tried: ".font.json" before the pictures and others.
const SuffixKind kSuffixKinds[] = {
    {".py", 3, "script"},     {".md", 3, "script"},     {".font.json", 10, "font"}, {".png", 0, "image"},
    {".jpg", 0, "image"},     {".jpeg", 0, "image"},    {".tilemap", 0, "tilemap"}, {".soundbank", 0, "sounds"},
    {".wav", 0, "audio"},     {".ogg", 0, "audio"},     {".mp3", 0, "audio"},       {".mod", 0, "audio"},
    {".xm", 0, "audio"},      {".it", 0, "audio"},      {".s3m", 0, "audio"},       {".mid", 0, "audio"},
    {".midi", 0, "audio"},
};

L10nCachedText gTitles[kPaneKindCount];

}  // namespace

// The view kind for each pane kind, in the order of kPaneKinds: Code, row 2, gives 1 and Font, row
// 7, gives 9.
const uint32_t kStartViewKinds[kPaneKindCount] = {40, 71, 1, 70, 72, 7, 8, 9, 20, 21, 22, 2, 6, 3, 4, 5, 82};

const PaneKindInfo& paneKindInfo(unsigned kind) { return kind < kPaneKindCount ? kPaneKinds[kind] : kNoPaneKind; }

// Looks up a key such as "pane.files" and falls back on the title in the table. Each kind has its
// own cache slot, so the range test must come before gTitles is indexed.
const char* paneTitle(unsigned kind) {
  if (kind >= kPaneKindCount) return "";
  char key[48];
  std::snprintf(key, sizeof key, "pane.%s", kPaneKinds[kind].id);
  return l10n_cached_lookup(gTitles[kind], fnv1a64(key), kPaneKinds[kind].title);
}

int paneKindFromId(const char* id) {
  if (!id) return -1;
  for (unsigned k = 0; k < kPaneKindCount; ++k)
    if (std::strcmp(kPaneKinds[k].id, id) == 0) return int(k);
  return -1;
}

int paneKindForAssetKind(const char* assetKind) {
  if (!assetKind) return -1;
  for (const AssetKindRoute& r : kAssetKindRoutes)
    if (std::strcmp(r.assetKind, assetKind) == 0) return r.paneKind;
  return -1;
}

// Compares from the start of the suffix's place in the text and folds only the letters A to Z, so
// "HERO.PNG" ends with ".png" but other alphabets must match exactly.
bool endsWithNoCase(const char* text, const char* suffix) {
  size_t n = std::strlen(text), m = std::strlen(suffix);
  if (n < m) return false;
  for (size_t i = 0; i < m; ++i) {
    char c = text[n - m + i];
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    if (c != suffix[i]) return false;
  }
  return true;
}

const char* assetKindOf(const char* name) {
  if (!name) return "";
  size_t n = std::strlen(name);
  for (const SuffixKind& s : kSuffixKinds)
    if (n >= s.shortest && endsWithNoCase(name, s.suffix)) return s.kind;
  return "";
}

// A last part without a dot opens as code, so "src/notes" gives kPaneCode. "art/hero.PNG" becomes
// "image" and then kPaneSprite, while "data.bin" has no asset kind and gives -1.
int paneKindForPath(const char* path) {
  if (!path || !*path) return -1;
  const char* slash = std::strrchr(path, '/');
  const char* base = slash ? slash + 1 : path;
  if (!std::strchr(base, '.')) return kPaneCode;
  return paneKindForAssetKind(assetKindOf(path));
}

// Of the values in kStartViewKinds this leaves out 9, 70 and 82, the Font, Help and Assistant
// rows.
bool takesSession(int viewKind) {
  return (viewKind >= 1 && viewKind <= 8) || (viewKind >= 20 && viewKind <= 22) || viewKind == 40 ||
         viewKind == 71 || viewKind == 72;
}

// 0 is kept for no document, so null and empty text share it.
uint32_t documentKey(const char* text) { return text && *text ? elementId(text) : 0; }

// These are the start views of Code, Sprite, Tilemap and Font.
bool isDocumentViewKind(int viewKind) { return viewKind == 1 || viewKind == 7 || viewKind == 8 || viewKind == 9; }

}  // namespace klu
