// The lower part of a pack's page: its files by kind, images as a grid of
// tiles with the picture, name and size, the other kinds as rows, and a
// play button on each Ogg or WAV sound that plays it through the session's
// sound preview and stops it again.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <mutex>
#include <utility>

#include "engine/sound/samples/sample_utilities.h"
#include "engine/sound/samples/wav.h"
#include "project/assets/asset_names.h"
#include "project/packs/pack_files.h"
#include "project/packs/pack_registry.h"
#include "project/session/session.h"
#include "ui/project_settings/page_measures.h"
#include "ui/project_settings/project_settings_view.h"
#include "ui/project_settings/settings_texts.h"

namespace klu {

namespace {

constexpr int kRoleListItem = 13;
constexpr int32_t kFirstOwner = 1342177280;  // 5 x 2^28, apart from the sound panes' own numbers
constexpr size_t kMostOwners = 64;

const char* const kGroupNames[] = {"Images", "Sounds", "Fonts", "Tilemaps", "Other Files"};

// Decides which sounds get a play button; sounds with other endings are listed without one.
bool playable(const std::string& name) {
  return packs::endsWithNoCase(name, ".ogg") || packs::endsWithNoCase(name, ".wav");
}

// "packs.<pack>.<what>.<file>": "play" for a play button, "file" for a file's element.
std::string fileElementId(const std::string& pack, const char* what, const std::string& file) {
  char id[256];
  std::snprintf(id, sizeof id, "packs.%s.%s.%s", pack.c_str(), what, file.c_str());
  return id;
}

}  // namespace

// Gives each view address its own number, so that a view can tell its sound from those others
// start on the same player. The lock covers the list and the counter. Numbers are handed out once;
// when a 65th address arrives the oldest entry is dropped, and that view would get a new number if
// it asked again.
int32_t previewOwnerId(const void* view) {
  static std::mutex lock;
  static std::deque<std::pair<const void*, int32_t>> owners;
  static int32_t next = kFirstOwner;
  const std::lock_guard<std::mutex> hold(lock);
  for (const auto& [v, number] : owners)
    if (v == view) return number;
  owners.emplace_back(view, next++);
  if (owners.size() > kMostOwners) owners.pop_front();
  return owners.back().second;
}

// True only while the player is busy with a sound under this view's number. If another owner
// starts one, this turns false although previewPlayId is still set.
bool ProjectSettingsView::isPreviewPlaying() const {
  if (!session || previewPlayId == 0) return false;
  const sound::PreviewPlayer& player = session->previewPlayer();
  return player.isPlaying() && player.owner() == previewOwnerId(this);
}

// Works as a switch: the file now playing is stopped, any other is decoded and played. When
// something fails on the way it returns before play is called, so a sound already running goes on
// and previewFile still names it.
void ProjectSettingsView::previewPackFile(const packs::Pack& pack, const packs::PackFile& file) {
  if (!session) return;
  if (isPreviewPlaying() && previewFile == file.name) {
    session->previewPlayer().stop();
    previewPlayId = 0;
    previewFile.clear();
    redraw = 1;
    return;
  }
  // The pack and file are looked up again in the registry, and the bytes come from there; if
  // either has gone, nothing happens.
  const packs::Pack* found = packs::findPack(pack.id);
  const packs::PackFile* stored = found ? packs::findFile(*found, file.name) : nullptr;
  if (!stored) return;
  sound::SampleBuffer decoded;
  // Whatever doesn't end in .ogg goes to the WAV decoder.
  const bool ogg = stored->name.size() >= 4 && packs::endsWithNoCase(stored->name, ".ogg");
  const bool read =
      ogg ? sound::decodeOgg(stored->bytes.data(), int32_t(std::min<size_t>(stored->bytes.size(), INT32_MAX)), decoded)
          : sound::decodeWav(stored->bytes.data(), stored->bytes.size(), decoded);
  // The conversion below is given only sound with channels, frames and a positive rate.
  if (!read || decoded.channels == 0 || decoded.frames() == 0 || decoded.sampleRate <= 0) return;
  auto stereo = sound::toStereo44k(decoded.samples.data(), uint32_t(decoded.frames()), decoded.channels,
                                   uint32_t(decoded.sampleRate));
  previewPlayId = session->previewPlayer().play(std::move(stereo), 0, previewOwnerId(this));
  previewFile = stored->name;
  redraw = 1;
}

// Lays out the files kind by kind and returns the y below the last group. The kind numbers serve
// both as FileKind values and as indexes of kGroupNames, so the two orders must agree. Kinds
// without files get no heading. Tags are indexes into pack.files, not places within a group.
float ProjectSettingsView::layoutPackFiles(const packs::Pack& pack, float x0, float x1, float top) {
  const Painter p = measurer();
  const PageMeasures m = pageMeasures(p, touch);
  const float Ls = m.small.step(3), H = m.row;
  const float T = touch ? 136 : 112, gap = 12;
  float y = top;
  for (unsigned kind = 0; kind < 5; ++kind) {
    const packs::FileKind fileKind = packs::FileKind(kind);
    if (packs::countFiles(pack, fileKind) == 0) continue;
    addItem(kPageHeading, viewText(kGroupNames[kind]), x0 + 4, y + 12, x1);
    y += 22;
    if (fileKind == packs::FileKind::Image) {
      // The hint names a picture the game can load: a pack's cover.png is
      // its card's picture, not one of the project's assets.
      const auto isImage = [](const packs::PackFile& f) { return f.kind == packs::FileKind::Image; };
      auto first = std::find_if(pack.files.begin(), pack.files.end(),
                                [&](const packs::PackFile& f) { return isImage(f) && !isSupportFile(f.name); });
      // With nothing but support pictures, the hint falls back to the first of them.
      if (first == pack.files.end()) first = std::find_if(pack.files.begin(), pack.files.end(), isImage);
      if (first != pack.files.end())
        addItem(kPageNote, packPathHint(pack.id + "/" + first->name), x0 + 4, y + m.small.ag.ascent, x1);
      y += Ls + 6;
      // The last tile needs no gap after it, so one gap is added to the width before dividing. A
      // width of 500 gives 512 / 124, which is 4 columns taking 484 pixels; on touch 512 / 148
      // gives 3. At least one column is kept however narrow the page.
      const int columns = std::max(1, int(std::floor((x1 - x0 + gap) / (T + gap))));
      const float pitch = T + 4 + 2 * Ls + 12;
      int column = 0;
      for (size_t i = 0; i < pack.files.size(); ++i) {
        const packs::PackFile& file = pack.files[i];
        if (file.kind != packs::FileKind::Image) continue;
        const float tx = x0 + float(column) * (T + gap);
        addItem(kPageCard, "", tx, y, tx + T, y + T);
        // A picture without an id or a size leaves its card empty, but the name, size line and
        // element are still added.
        if (file.pictureId != 0 && file.width > 0 && file.height > 0) {
          // Fits the picture inside the tile with 6 pixels to spare on each side. Enlarging uses
          // whole factors so that pixels stay even: 16 x 16 in a 112 tile could grow 6.25 times
          // and gets 6, so 96 pixels set in by 8. Shrinking keeps the fraction: 200 x 100 becomes
          // 100 x 50.
          float s = std::min((T - 12) / float(file.width), (T - 12) / float(file.height));
          if (s >= 1) s = std::floor(s);
          const float w = std::round(float(file.width) * s), h = std::round(float(file.height) * s);
          const float px = tx + std::round((T - w) / 2), py = y + std::round((T - h) / 2);
          addItem(kPagePicture, "", px, py, px + w, py + h, 0, file.pictureId);
        }
        addItem(kPageLabel, file.name, tx, y + T + 4 + m.small.ag.ascent, tx + T);
        char size[64];
        std::snprintf(size, sizeof size, "%d \xC3\x97 %d", int(file.width), int(file.height));
        addItem(kPageNote, size, tx, y + T + 4 + Ls + m.small.ag.ascent, tx + T);
        const std::string id = fileElementId(pack.id, "file", file.name);
        // The element covers the tile and both text lines, and carries the size as its text.
        const unsigned e = addControl(kRoleListItem, kActPackFile, int(i), id.c_str(), file.name.c_str(), tx, y, tx + T,
                                      y + T + 4 + 2 * Ls, kActionPress, 0);
        elements.setText(int(e), size);
        if (++column == columns) {
          y += pitch;
          column = 0;
        }
      }
      // A full last row has already moved y on; only a part-filled one still needs it. Eight tiles
      // in four columns skip this, nine don't.
      if (column != 0) y += pitch;
    } else {
      const float Rh = std::max(m.row, m.listRow);
      for (size_t i = 0; i < pack.files.size(); ++i) {
        const packs::PackFile& file = pack.files[i];
        if (file.kind != fileKind || packs::isCompanionFile(file)) continue;
        float nx = x0 + 4;
        // The play button is a square of side H centred in the row, and the name moves right by H
        // + 8 to clear it.
        if (fileKind == packs::FileKind::Sound && playable(file.name)) {
          const bool playing = isPreviewPlaying() && previewFile == file.name;
          const std::string id = fileElementId(pack.id, "play", file.name);
          const std::string label = playing ? stopSoundLabel(file.name) : playSoundLabel(file.name);
          addControl(kRoleButton, kActPackPlay, int(i), id.c_str(), label.c_str(), x0 + 4, y + (Rh - H) / 2, x0 + 4 + H,
                     y + (Rh + H) / 2, kActionPress, 0);
          nx = x0 + 4 + H + 8;
        }
        addItem(kPageLabel, file.name, nx, p.centredBaseline(m.body.font, y, y + Rh), x1);
        const std::string id = fileElementId(pack.id, "file", file.name);
        // Starts at nx rather than at the row's edge, so that it doesn't lie over the play button.
        addControl(kRoleListItem, kActPackFile, int(i), id.c_str(), file.name.c_str(), nx, y, x1, y + Rh, kActionPress,
                   0);
        addItem(kPageDivider, "", x0, y + Rh + 0.5f, x1, y + Rh + 0.5f);
        y += Rh + 2;
      }
    }
    y += 14;
  }
  return y;
}

}  // namespace klu
