// The sound panes' documents: one bank object per .soundbank file, shared by
// every pane that shows it and written back only after it changed, and the
// audio view's file as bytes.
#include <algorithm>

#include "shells/desktop/session/session_documents.h"
#include "ui/c_interface/game/klu_soundbank.h"

namespace klshell {
namespace {

constexpr const char kBankEnding[] = ".soundbank";
constexpr size_t kBankEndingLength = sizeof(kBankEnding) - 1;
constexpr const char kDefaultBank[] = "sounds.soundbank";

bool isBankName(const std::string& path) {
  return path.size() > kBankEndingLength &&
         path.compare(path.size() - kBankEndingLength, kBankEndingLength, kBankEnding) == 0;
}

}  // namespace

void DocumentViews::setSoundBank(KLUView* view, KLUSoundBank* bank) { klu_view_set_soundbank(view, bank); }

void DocumentViews::openAudio(KLUView* view, const std::string& name, const std::vector<uint8_t>& bytes) {
  klu_view_audio_open(view, name.c_str(), bytes.data(), int(bytes.size()));
}

KLUSoundBank* ProjectSession::soundBank(const std::string& path) {
  auto at = soundBanks.find(path);
  if (at != soundBanks.end()) return at->second.bank;
  KLUSoundBank* bank = klu_soundbank_create();
  if (bank == nullptr) return nullptr;
  std::vector<uint8_t> bytes;
  // A file that does not exist yet gives an empty bank, written after its first change.
  const bool found = readFileBytes(path, bytes);
  const bool read =
      klu_soundbank_load(bank, path.c_str(), found ? bytes.data() : nullptr, found ? unsigned(bytes.size()) : 0) != 0;
  soundBanks[path] = {bank, klu_soundbank_generation(bank), !read && !bytes.empty()};
  return bank;
}

KLUSoundBank* ProjectSession::soundBankForPane(int paneId) {
  const PaneInfo* pane = findPane(paneId);
  if (!pane || (pane->viewKind != kSoundEffectView && pane->viewKind != kSoundBankView)) return nullptr;
  const PaneDocument* record = recordOf(*pane);
  return record ? soundBank(record->path) : nullptr;
}

bool ProjectSession::loadSoundPane(const PaneInfo& pane, const std::string& tab, const PaneDocument* current) {
  if (pane.viewKind == kAudioView) {
    // The tab is the file's own project path.
    if (tab.empty() || (current && current->path == tab)) return true;
    std::vector<uint8_t> bytes;
    readFileBytes(tab, bytes);
    // Without an editors' side the session gives the core's view its file itself.
    if (views) {
      views->openAudio(pane.view, tab, bytes);
    } else {
      klu_view_audio_open(pane.view, tab.c_str(), bytes.data(), int(bytes.size()));
    }
    documents[pane.paneId] = {pane.view, tab, {}, 0, false};
    return true;
  }
  if (pane.viewKind != kSoundEffectView && pane.viewKind != kSoundBankView) return false;
  std::string path = isBankName(tab) ? tab : std::string();
  if (path.empty()) {
    std::vector<std::string> names = fileNames();
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
      if (isBankName(name) && name.find('/') == std::string::npos) {
        path = name;
        break;
      }
    }
  }
  if (path.empty()) path = kDefaultBank;
  if (current && current->path == path) return true;
  KLUSoundBank* bank = soundBank(path);
  if (views) {
    views->setSoundBank(pane.view, bank);
  } else {
    klu_view_set_soundbank(pane.view, bank);
  }
  documents[pane.paneId] = {pane.view, path, {}, 0, false, soundBanks[path].unreadable};
  notePane(pane.paneId, soundBanks[path].unreadable);
  return true;
}

void ProjectSession::flushSoundBanks() {
  for (auto& [path, open] : soundBanks) {
    const int generation = klu_soundbank_generation(open.bank);
    if (open.unreadable || generation == open.generation) continue;
    std::vector<char> bytes(klu_soundbank_save(open.bank, nullptr, 0));
    // Bytes that did not come whole are taken on the next flush.
    if (!bytes.empty() && klu_soundbank_save(open.bank, bytes.data(), int(bytes.size())) != bytes.size()) continue;
    open.generation = generation;
    setFile(path, bytes.data(), bytes.size());
  }
}

void ProjectSession::reloadSoundBanks(const std::vector<std::string>& paths) {
  for (const std::string& path : paths) {
    auto at = soundBanks.find(path);
    if (at == soundBanks.end()) continue;
    std::vector<uint8_t> bytes;
    if (readFileBytes(path, bytes))
      at->second.unreadable =
          klu_soundbank_load(at->second.bank, path.c_str(), bytes.data(), unsigned(bytes.size())) == 0 && !bytes.empty();
    // What was just read is not written back.
    at->second.generation = klu_soundbank_generation(at->second.bank);
  }
}

}  // namespace klshell
